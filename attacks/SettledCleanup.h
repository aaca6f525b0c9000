#pragma once
// Removes a copy made during a bout (a thrown prop, the pieces of a broken one) once it has
// settled and stayed in view for a while: every rigid body in it has come to rest, or the copy
// has been hidden. A long bout therefore keeps only the last few copies.
#include "platform/Component.h"

namespace tb {

class SettledCleanup : public Component {
  public:
    float keepFor = 5.0f;     // game seconds a settled copy stays before it goes
    float restSpeed = 0.05f;  // metres per second below which a body is at rest
    static constexpr float kCheckEvery = 0.5f;

    // Runs once before the first step: starts the periodic check.
    void Start() override;
    const char* TypeName() const override { return "SettledCleanup"; }

    // Repeating delayed call: measures how long the copy has been settled.
    void CheckSettled();
    bool IsSettled() const;

  private:
    float settledFor_ = 0.0f;
};

}  // namespace tb
