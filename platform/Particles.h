#pragma once
// Particle bursts (hit sparks, dust). Headless runs only record the plays; the renderer draws
// a burst of `look.count` particles flying out at `look.speed` for `look.lifetime` seconds.
//
//   auto* sparks = fx->AddComponent<ParticleSystem>(ParticleDef{.color = Color::Rgb(255, 200,
//   80)}); sparks->Play();
#include "platform/Color.h"
#include "platform/Component.h"

namespace tb {

// Look of a burst and when it plays.
struct ParticleDef {
    Color color = Color::White();
    int count = 20;
    float lifetime = 1.0f;  // scaled seconds a particle lives; also the burst's duration
    float speed = 2.0f;     // metres per second outward
    float size = 0.1f;      // metres
    bool loop = false;      // keeps emitting until stopped
    bool playOnAwake = true;
};

class ParticleSystem : public Component {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleDef& def) : look(def) {}

    ParticleDef look;
    // Number of Play calls so far (playOnAwake included).
    int playCount = 0;

    // Starts a new burst from its beginning.
    void Play();
    void Stop();
    // Playing from Play until Stop, or until the burst's lifetime passed (non-looping).
    bool isPlaying() const;
    // Scaled seconds since the last Play; 0 when never played.
    float TimeSincePlay() const;

    // Runs when the object becomes active: plays when look.playOnAwake is set.
    void OnEnable() override;
    // Runs when the object is switched off: the burst ends.
    void OnDisable() override;
    const char* TypeName() const override { return "ParticleSystem"; }

  private:
    bool playing_ = false;
    double startTime_ = 0.0;
};

}  // namespace tb
