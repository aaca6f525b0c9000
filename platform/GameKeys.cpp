#include "platform/GameKeys.h"

#include <iterator>

namespace tb {

namespace {

// The named button of each button key, from GameKey::Punch on.
constexpr const char* kButtons[] = {"Punch", "Kick", "Block",  "Dodge",
                                    "Combo", "Tag",  "Submit", "Submit"};
constexpr int kFirstButton = static_cast<int>(GameKey::Punch);
static_assert(std::size(kButtons) == static_cast<int>(GameKey::Count) - kFirstButton);

}  // namespace

void GameKeys::Set(GameKey key, bool down) {
    const int k = static_cast<int>(key);
    if (key == GameKey::Count || held_[k] == down) return;
    held_[k] = down;
    if (k < kFirstButton) {
        UpdateAxes();
    } else if (down) {
        feed_.PressButton(kButtons[k - kFirstButton]);
    } else {
        feed_.ReleaseButton(kButtons[k - kFirstButton]);
    }
}

void GameKeys::ReleaseAll() {
    for (int k = 0; k < static_cast<int>(GameKey::Count); ++k)
        Set(static_cast<GameKey>(k), false);
}

void GameKeys::UpdateAxes() {
    auto held = [this](GameKey k) { return held_[static_cast<int>(k)]; };
    const float h = static_cast<float>((held(GameKey::Right) || held(GameKey::D)) -
                                       (held(GameKey::Left) || held(GameKey::A)));
    const float v = static_cast<float>((held(GameKey::Up) || held(GameKey::W)) -
                                       (held(GameKey::Down) || held(GameKey::S)));
    if (h != horizontal_) {
        horizontal_ = h;
        feed_.SetAxis("Horizontal", h);
    }
    if (v != vertical_) {
        vertical_ = v;
        feed_.SetAxis("Vertical", v);
    }
}

}  // namespace tb
