#pragma once
// The pointer and keyboard translation every build shares, fed by each build's own events (the
// window's SDL events, the page's DOM events): fingers get small stable touch ids (several at
// once: the joystick under one thumb, the buttons under the other), the left mouse button is a
// touch, keys come as USB HID codes (KeyBindings) and play their actions through GameKeys, the
// arrows and Tab also move the interface focus (held, they repeat), Escape is "back".
#include <cstdint>

#include "platform/GameKeys.h"
#include "platform/Input.h"

namespace tb {

class InputTranslator {
  public:
    explicit InputTranslator(InputFeed& feed) : feed_(feed) {}

    // A finger by the platform's id, at drawing-buffer pixels. A move or lift of a finger that
    // is not down (or found no free slot) is dropped.
    void FingerDown(int64_t id, Vector2 at);
    void FingerMove(int64_t id, Vector2 at);
    void FingerUp(int64_t id, Vector2 at);
    // The left button (the builds drop the others), at drawing-buffer pixels.
    void MouseDown(Vector2 at);
    void MouseMove(Vector2 at);
    void MouseUp(Vector2 at);
    // A key by code going down (`repeat`: the system's auto-repeat of a held key) or up;
    // `shift` turns Tab backwards. True when the game uses the key (the page then keeps the
    // browser from acting on it).
    bool Key(int code, bool down, bool repeat, bool shift);
    // Lets go of every key, the mouse and every finger (focus lost, page hidden: their release
    // events go elsewhere and would leave them held).
    void ReleaseAll();

    // The keys' share of the axes, for a build that adds a game controller's.
    GameKeys& Keys() { return keys_; }

  private:
    static constexpr int kMaxFingers = 10;
    struct Finger {
        int64_t id = 0;
        bool down = false;
        Vector2 position{0.0f};
    };
    // Small touch id for a platform finger; -1 when it is not down and `allocate` is false, or
    // every slot is taken.
    int FingerSlot(int64_t id, bool allocate);

    InputFeed& feed_;
    GameKeys keys_{feed_};
    bool mouseDown_ = false;
    Vector2 mousePosition_{0.0f};
    Finger fingers_[kMaxFingers];
};

}  // namespace tb
