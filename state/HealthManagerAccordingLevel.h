#pragma once
// Per-level tuning of the bout: the opponent AI's pause between attacks, the health taken by
// combo, hammer and furniture blows, and the coins the level pays. Looked up once from the
// stored mode and level when the bout scene starts.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class HealthManagerAccordingLevel : public Component {
  public:
    // The tuning of the running bout scene.
    static inline Ref<HealthManagerAccordingLevel> h_Instance;

    // Scene values; the level table overwrites them where it has a value.
    float delayTime = 3.0f;        // seconds the AI pauses before it may attack again
    float comboPowerLess = 8.0f;   // health per combo blow
    float hammerPowerLess = 8.0f;  // health per hammer blow
    float chairPowerLess = 5.0f;   // health per chair, table or stairs blow
    int coins = 100;               // paid when the level is won
    int levelNumber = 0;           // not used by the game logic

    // Runs once when the bout scene starts: publishes the instance and applies the level row.
    void Start() override;
    const char* TypeName() const override { return "HealthManagerAccordingLevel"; }
};

}  // namespace tb
