#pragma once
// The result panels' offer to watch the bout just fought: a watch button and a speed button
// (1x, 2x, 4x). The program keeps the bout's recording and plays it; this only asks, so the
// buttons stay hidden where nothing can play a bout back (tests, a replay of a file).
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Text;

class ReplayOffer : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<Ref<GameObject>> buttons;  // the watch and speed buttons of every result panel
    std::vector<Ref<Text>> speedLabels;    // the speed buttons' captions

    static constexpr int kSpeeds[] = {1, 2, 4};

    // Set by the program: plays the bout back at `speed` times; false when it cannot (no
    // whole bout on record, or one is being watched already).
    static inline std::function<bool(int speed)> onWatch;

    // Runs once when the bout starts: shows the offer where it can be taken, and the speed.
    void Start() override;
    const char* TypeName() const override { return "ReplayOffer"; }

    // --- Button bindings ---------------------------------------------------------------------
    void OnWatch();
    void OnSpeed();  // the next speed, round from 4x to 1x

    int Speed() const { return kSpeeds[speedIndex_]; }

  private:
    void ShowSpeed();
    int speedIndex_ = 0;
};

}  // namespace tb
