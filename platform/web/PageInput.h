#pragma once
// Turns the browser's touch, mouse and keyboard events (emscripten/html5.h) into InputFeed
// calls, as the window build's InputMapper does for SDL: every finger is a touch (several at
// once: the joystick under one thumb, the buttons under the other), the mouse acts as a
// touch, the keyboard drives the named axes and buttons, Escape is "back".
#include <emscripten/html5.h>

#include "platform/GameKeys.h"
#include "platform/Input.h"

namespace tb::web {

class PageInput {
  public:
    explicit PageInput(InputFeed& feed) : feed_(feed) {}

    // Page (CSS) pixels to drawing-buffer pixels.
    void SetScale(float pixelsPerCssPixel) { scale_ = pixelsPerCssPixel; }

    void Touch(int eventType, const EmscriptenTouchEvent& e);
    void Mouse(int eventType, const EmscriptenMouseEvent& e);
    // True when the key is the game's (the page then keeps the browser from acting on it).
    bool Key(int eventType, const EmscriptenKeyboardEvent& e);
    // Lets go of every key, the mouse and every finger (page hidden or blurred: their release
    // events go elsewhere).
    void ReleaseAll();

  private:
    static constexpr int kMaxFingers = 10;
    struct Finger {
        long id = 0;
        bool down = false;
        Vector2 position{0.0f};
    };
    int FingerSlot(long id, bool allocate);

    InputFeed& feed_;
    float scale_ = 1.0f;
    Finger fingers_[kMaxFingers];
    bool mouseDown_ = false;
    Vector2 mousePosition_{0.0f};
    GameKeys keys_{feed_};
};

}  // namespace tb::web
