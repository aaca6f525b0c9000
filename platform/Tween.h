#pragma once
// Tweens: move one value of the own object from `from` to `to` over `duration`, linearly, once.
// A tween starts when it is created or enabled (unless startOnEnable is off), waits `delay`,
// and is advanced after LateUpdate on scaled time, or on unscaled time when ignoreTimeScale
// is set. Several tweens on one object all write; the one created last wins.
//
//   auto* pos = cam->AddComponent<PositionTween>(TweenDef{
//       .from = lastToPos, .to = row.position, .duration = 2.0f, .ignoreTimeScale = true});
//   fov->Retarget(40.0f, 2.0f);  // carries on from the current field of view
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace tb {

// Creation parameters of a tween of values of type T.
template <class T>
struct TweenDefOf {
    T from{};
    T to{};
    float duration = 1.0f;
    bool ignoreTimeScale = false;
    bool startOnEnable = true;
    bool local = true;  // values relative to the parent (false: world values)
    float delay = 0.0f;
};
using TweenDef = TweenDefOf<Vector3>;
using FloatTweenDef = TweenDefOf<float>;

// Timing shared by every tween.
class Tween : public Component {
  public:
    float duration = 1.0f;
    bool ignoreTimeScale = false;
    bool startOnEnable = true;
    bool local = true;
    float delay = 0.0f;
    // Set once the value reached `to`; cleared by Begin and Retarget.
    bool finished = false;
    // Called once when the tween finishes.
    std::function<void()> onFinished;

    // Starts again from `from`.
    void Begin();
    bool IsRunning() const { return running_; }
    // Seconds run so far (after the delay).
    float Elapsed() const { return elapsed_; }

    // Runs when the tween becomes active: starts it from `from` when startOnEnable is set.
    void OnEnable() override;
    // Engine entry point: advances the tween (platform phase of the frame).
    void TweenStep();

  protected:
    Tween();
    ~Tween() override;
    // Writes the value at fraction t (0..1) of the way.
    virtual void Apply(float t) = 0;
    // Makes the current value the new start (for Retarget).
    virtual void CaptureCurrentAsFrom() = 0;
    void Restart(float newDuration);

  private:
    bool running_ = false;
    float waited_ = 0.0f;
    float elapsed_ = 0.0f;
};

// Moves the object's position (local or world).
class PositionTween : public Tween {
  public:
    PositionTween() = default;
    explicit PositionTween(const TweenDef& def);
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    // New target and duration, continuing from the current position.
    void Retarget(Vector3 newTo, float newDuration);
    const char* TypeName() const override { return "PositionTween"; }

  protected:
    void Apply(float t) override;
    void CaptureCurrentAsFrom() override;
};

// Turns the object by interpolating each Euler angle (degrees) on its own, as authored: from
// 350 to 10 turns the long way through 180.
class RotationTween : public Tween {
  public:
    RotationTween() = default;
    explicit RotationTween(const TweenDef& def);
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    // New target and duration, continuing from the current angles.
    void Retarget(Vector3 newTo, float newDuration);
    const char* TypeName() const override { return "RotationTween"; }

  protected:
    void Apply(float t) override;
    void CaptureCurrentAsFrom() override;

  private:
    bool written_ = false;
    Vector3 last_{0.0f};  // Euler angles last written (the quaternion loses the authored form)
};

// Changes the field of view of the Camera on the own object.
class FieldOfViewTween : public Tween {
  public:
    FieldOfViewTween() = default;
    explicit FieldOfViewTween(const FloatTweenDef& def);
    float from = 60.0f;
    float to = 60.0f;
    // New target and duration, continuing from the camera's current field of view.
    void Retarget(float newTo, float newDuration);
    const char* TypeName() const override { return "FieldOfViewTween"; }

  protected:
    void Apply(float t) override;
    void CaptureCurrentAsFrom() override;
};

// Advances every running tween after LateUpdate, in creation order.
class TweenSystem : public System {
  public:
    // Engine entry point: phase 8 of the frame.
    void PlatformUpdate() override;

    // Internal: tweens register on construction and leave on destruction.
    void Register(Tween* t);
    void Unregister(Tween* t);

  private:
    ComponentRegistry<Tween> tweens_;
};

}  // namespace tb
