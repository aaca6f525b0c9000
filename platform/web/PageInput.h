#pragma once
// Turns the browser's touch, mouse and keyboard events (emscripten/html5.h) into the shared
// InputTranslator's calls, as the window build's InputMapper does for SDL: page (CSS) pixels
// become drawing-buffer pixels, the browser's key names become key codes.
#include <emscripten/html5.h>

#include "platform/Input.h"
#include "platform/InputTranslator.h"

namespace tb::web {

class PageInput {
  public:
    explicit PageInput(InputFeed& feed) : translator_(feed) {}

    // Page (CSS) pixels to drawing-buffer pixels.
    void SetScale(float pixelsPerCssPixel) { scale_ = pixelsPerCssPixel; }

    void Touch(int eventType, const EmscriptenTouchEvent& e);
    void Mouse(int eventType, const EmscriptenMouseEvent& e);
    // True when the key is the game's (the page then keeps the browser from acting on it).
    bool Key(int eventType, const EmscriptenKeyboardEvent& e);
    // Lets go of every key, the mouse and every finger (page hidden or blurred).
    void ReleaseAll() { translator_.ReleaseAll(); }

  private:
    Vector2 Pixels(int x, int y) const {
        return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_};
    }

    InputTranslator translator_;
    float scale_ = 1.0f;
};

}  // namespace tb::web
