/*
 * Ties six animation event names to sound handlers in the constructor, so they are registered
 * before Start runs. Each handler checks the switch of its sound group and hands its clip to
 * PlayHere, which plays it at the object's current position.
 */
#include "bout/AudioControl.h"

#include "platform/Audio.h"

namespace tb {

AudioControl::AudioControl() {
    // The names must match those raised by the animation clips exactly, or the sound is not
    // triggered.
    OnAnimationEvent("SwishSFX", [this](const AnimationEvent&) { SwishSFX(); });
    OnAnimationEvent("SwashSFX", [this](const AnimationEvent&) { SwashSFX(); });
    OnAnimationEvent("GetUpSFX", [this](const AnimationEvent&) { GetUpSFX(); });
    OnAnimationEvent("PainSFX1", [this](const AnimationEvent&) { PainSFX1(); });
    OnAnimationEvent("PainSFX2", [this](const AnimationEvent&) { PainSFX2(); });
    OnAnimationEvent("PainSFX3", [this](const AnimationEvent&) { PainSFX3(); });
}

void AudioControl::Start() {
    anim = GetComponent<Animator>();
}

void AudioControl::PlayHere(const AudioClip* clip, float volume) {
    // An unassigned clip is simply silent.
    if (clip) AudioSource::PlayClipAtPoint(clip, gameObject->Position(), volume);
}

void AudioControl::SwishSFX() {
    // Swish and swash share one switch, so they are muted together.
    if (WeaponSounds) PlayHere(swishSFX, 0.8f);
}
void AudioControl::SwashSFX() {
    if (WeaponSounds) PlayHere(swashSFX, 0.8f);
}
void AudioControl::GetUpSFX() {
    if (MovementSounds) PlayHere(getupSFX, 0.8f);
}
void AudioControl::PainSFX1() {
    // Pain sounds play at full volume, the other groups at 0.8.
    if (PainSounds) PlayHere(pain1, 1.0f);
}
void AudioControl::PainSFX2() {
    if (PainSounds) PlayHere(pain2, 1.0f);
}
void AudioControl::PainSFX3() {
    if (PainSounds) PlayHere(pain3, 1.0f);
}

}  // namespace tb
