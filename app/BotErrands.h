#pragma once
// The autoplay bot's errands beyond trading blows, decided from what the screen shows: walk to
// a chair, the stairs or the table and press the combo button there, press the hammer button
// whenever it shows, and in a tag-team bout tag the partner in through its portrait once the
// wrestler in the ring is worn down. It decides; the bot's thumbs act.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace tb {

class BoutView;

class BotErrands {
  public:
    // What the thumbs should do this frame. Nothing to do when `busy` is false.
    struct Move {
        bool busy = false;
        Vector2 stick{0.0f};        // joystick: x toward the opponent, y steps to the right
        GameObject* tap = nullptr;  // a control to tap
    };

    // A new bout: the first errand waits a while.
    void Begin(double now);
    // A scripted move is playing (the wrestlers are hidden); the hammer can be taken a while
    // after one.
    void SawSequence(double now) { lastSequenceAt_ = now; }
    Move Decide(double now, const BoutView& view);

    // Health at which the wrestler in the ring goes out for the partner.
    static constexpr float kWornDown = 45.0f;

  private:
    const char* goal_ = nullptr;  // the prop being walked to, by scene name
    double errandUntil_ = 0.0;
    double nextErrandAt_ = 0.0;
    double nextTapAt_ = 0.0;
    double nextTagAt_ = 0.0;
    double lastSequenceAt_ = -1e9;
    // Its own draws, seeded from the run's seed: the game's source stays the game's, so a
    // replay of the bot's touches plays the same bout without the bot.
    RandomStream random_{Random::Seed() ^ 0xE22A5D5ull};
};

}  // namespace tb
