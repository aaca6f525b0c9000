#pragma once
// The keyboard controls every build shares: arrows and WASD drive the "Horizontal" and
// "Vertical" axes, and a key per named button presses it once per hold ("Block", "Dodge",
// "Combo" and "Tag" are mapped to on-screen buttons by the scene; "Submit" clicks the selected
// widget). Each build names its keys in its own terms and passes them here.
#include "platform/Input.h"

namespace tb {

enum class GameKey {
    Left,
    Right,
    Up,
    Down,  // arrows
    A,
    D,
    W,
    S,
    Punch,
    Kick,
    Block,
    Dodge,
    Combo,
    Tag,
    Submit,
    SubmitKeypad,
    Count
};

class GameKeys {
  public:
    explicit GameKeys(InputFeed& feed) : feed_(feed) {}

    // A key went down or up; repeats of a held key change nothing.
    void Set(GameKey key, bool down);
    // Lets go of every held key (focus lost: their release goes elsewhere).
    void ReleaseAll();

  private:
    void UpdateAxes();

    InputFeed& feed_;
    bool held_[static_cast<int>(GameKey::Count)] = {};
    float horizontal_ = 0.0f, vertical_ = 0.0f;
};

}  // namespace tb
