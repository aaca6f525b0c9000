#pragma once
// The autoplay bot's errands beyond trading blows, decided the way a player watching the
// screen would: walk to a chair, the stairs or the table and press the combo button there,
// press the hammer button whenever it shows, and in a tag-team bout tag the partner in through
// its portrait once the wrestler in the ring is worn down. It decides; the bot's thumbs act.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

class BotErrands {
  public:
    // What the thumbs should do this frame. Nothing to do when `busy` is false.
    struct Move {
        bool busy = false;
        Vector2 stick{0.0f};  // joystick: x toward the opponent, y steps to the right
        Ref<GameObject> tap;  // a control to tap
    };

    // A new bout: the controls are looked up again and the first errand waits a while.
    void Begin(double now);
    Move Decide(double now, const GameObject& me, float myHealth);

    // Health at which the wrestler in the ring goes out for the partner.
    static constexpr float kWornDown = 45.0f;

  private:
    static bool Accepts(const Ref<GameObject>& control);
    Move WalkTo(const GameObject& me, Vector3 goal) const;

    Ref<GameObject> combo_;
    Ref<GameObject> hammer_;
    Ref<GameObject> partner_;
    Ref<GameObject> goal_;  // the prop being walked to
    double errandUntil_ = 0.0;
    double nextErrandAt_ = 0.0;
    double nextTapAt_ = 0.0;
    double nextTagAt_ = 0.0;
    double lastSequenceAt_ = -1e9;  // when a scripted move was last seen playing
};

}  // namespace tb
