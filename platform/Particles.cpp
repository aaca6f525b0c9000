/*
 * Tracks a burst by the clock time of its last Play, with no per-frame update.
 */
#include "platform/Particles.h"

#include "platform/Time.h"

namespace tb {

void ParticleSystem::Play() {
    playing_ = true;
    startTime_ = Time::time;
    ++playCount;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    // A burst that does not loop ends by time alone; playing_ stays true until Stop.
    return look.loop || Time::time - startTime_ < static_cast<double>(look.lifetime);
}

float ParticleSystem::TimeSincePlay() const {
    return playCount == 0 ? 0.0f : static_cast<float>(Time::time - startTime_);
}

void ParticleSystem::OnEnable() {
    if (look.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
}

}  // namespace tb
