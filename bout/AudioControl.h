#pragma once
// Plays a wrestler's swing, get-up and pain sounds when its animation clips raise the matching
// events, each at the wrestler's position.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

struct AudioClip;

class AudioControl : public Component {
  public:
    AudioControl();

    Ref<Animator> anim;  // own, taken at the first step; not used otherwise
    bool MovementSounds = true;
    const AudioClip* getupSFX = nullptr;
    bool WeaponSounds = true;
    const AudioClip* swishSFX = nullptr;
    const AudioClip* swashSFX = nullptr;
    bool PainSounds = true;
    const AudioClip* pain1 = nullptr;
    const AudioClip* pain2 = nullptr;
    const AudioClip* pain3 = nullptr;

    // Runs once before the first step: takes the own controller.
    void Start() override;
    const char* TypeName() const override { return "AudioControl"; }

    // Animation events (no arguments).
    void SwishSFX();
    void SwashSFX();
    void GetUpSFX();
    void PainSFX1();
    void PainSFX2();
    void PainSFX3();

  private:
    void PlayHere(const AudioClip* clip, float volume);
};

}  // namespace tb
