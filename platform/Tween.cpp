/*
 * Moves positions, rotations and fields of view from one value to another over time. The base
 * class keeps the clock: a step adds frame time, turns it into a fraction from 0 to 1 and hands
 * that to Apply, where the derived tweens write their value. TweenSystem holds the tweens, which
 * register in their constructor, and steps the running ones once a frame. Retarget takes the
 * present value as the new start before it restarts the clock, so a change of goal causes no jump.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb {

namespace {
constexpr float kEndEpsilon = 1e-5f;
}

// --- Timing ------------------------------------------------------------------------------------

Tween::Tween() {
    Engine::Get().GetSystem<TweenSystem>().Register(this);
}

Tween::~Tween() {
    if (auto* system = Engine::Get().FindSystem<TweenSystem>()) system->Unregister(this);
}

void Tween::Begin() {
    Restart(duration);
}

// Leaves delay alone, so a tween begun again waits in full once more.
void Tween::Restart(float newDuration) {
    duration = newDuration;
    running_ = true;
    finished = false;
    waited_ = 0.0f;
    elapsed_ = 0.0f;
}

void Tween::OnEnable() {
    if (startOnEnable) Begin();
}

void Tween::TweenStep() {
    if (!running_) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (waited_ < delay) {
        // With a delay of 0.10 and frames of 0.06, the first frame returns at 0.06; the second
        // reaches 0.12 and passes 0.02 on to elapsed_.
        waited_ += dt;
        if (waited_ < delay) return;
        dt = waited_ - delay;  // the rest of the frame after the delay ran out
    }
    elapsed_ += dt;
    // Summed frame times fall a hair short of a round duration; that still counts as the end.
    const float t = elapsed_ + kEndEpsilon >= duration ? 1.0f : Clamp01(elapsed_ / duration);
    // A duration of zero takes the 1.0 branch above, so nothing is divided by it and the first
    // step writes the final value.
    Apply(t);
    if (t < 1.0f) return;
    // The state is settled before the callback runs, so a callback that calls Begin or Retarget
    // leaves the tween running again.
    running_ = false;
    finished = true;
    if (onFinished) {
        auto call = onFinished;  // the callback may replace itself
        Engine::Get().Guarded("tween finished", this, call);
    }
}

// --- Position ----------------------------------------------------------------------------------

PositionTween::PositionTween(const TweenDef& def) : from(def.from), to(def.to) {
    duration = def.duration;
    ignoreTimeScale = def.ignoreTimeScale;
    startOnEnable = def.startOnEnable;
    local = def.local;
    delay = def.delay;
}

void PositionTween::Retarget(Vector3 newTo, float newDuration) {
    CaptureCurrentAsFrom();
    to = newTo;
    Restart(newDuration);
    // Restart has just set waited_ to zero, so without this the new move would wait again. A later
    // Begin no longer waits either.
    delay = 0.0f;
}

void PositionTween::Apply(float t) {
    const Vector3 v = from + (to - from) * t;
    if (local)
        gameObject->SetLocalPosition(v);
    else
        gameObject->SetPosition(v);
}

void PositionTween::CaptureCurrentAsFrom() {
    if (gameObject) from = local ? gameObject->LocalPosition() : gameObject->Position();
}

// --- Rotation ----------------------------------------------------------------------------------

RotationTween::RotationTween(const TweenDef& def) : from(def.from), to(def.to) {
    duration = def.duration;
    ignoreTimeScale = def.ignoreTimeScale;
    startOnEnable = def.startOnEnable;
    local = def.local;
    delay = def.delay;
}

void RotationTween::Retarget(Vector3 newTo, float newDuration) {
    CaptureCurrentAsFrom();
    to = newTo;
    Restart(newDuration);
    delay = 0.0f;
}

void RotationTween::Apply(float t) {
    last_ = from + (to - from) * t;
    written_ = true;
    if (local)
        gameObject->SetLocalRotation(Euler(last_));
    else
        gameObject->SetRotation(Euler(last_));
}

// A turn from 0 to 370 leaves last_ at 370. Retargeting to 360 then turns back 10 degrees; read
// from the quaternion, the start would be 10 and the turn 350.
void RotationTween::CaptureCurrentAsFrom() {
    if (!gameObject) return;
    const Quaternion now = local ? gameObject->LocalRotation() : gameObject->Rotation();
    // Keep the angles as written when nothing else turned the object since: reading them back
    // from the rotation would fold them into 0..360 and change the way the next turn goes.
    if (written_ && AngleBetween(now, Euler(last_)) < 0.01f)
        from = last_;
    else
        from = EulerAngles(now);
}

// --- Field of view -----------------------------------------------------------------------------

FieldOfViewTween::FieldOfViewTween(const FloatTweenDef& def) : from(def.from), to(def.to) {
    duration = def.duration;
    ignoreTimeScale = def.ignoreTimeScale;
    startOnEnable = def.startOnEnable;
    local = def.local;
    delay = def.delay;
}

void FieldOfViewTween::Retarget(float newTo, float newDuration) {
    CaptureCurrentAsFrom();
    to = newTo;
    Restart(newDuration);
    delay = 0.0f;
}

void FieldOfViewTween::Apply(float t) {
    Camera* camera = GetComponent<Camera>();
    if (!camera)
        throw MissingReference("field-of-view tween on '" + gameObject->name +
                               "' has no camera on its object");
    camera->fieldOfView = from + (to - from) * t;
}

void FieldOfViewTween::CaptureCurrentAsFrom() {
    // Without a camera the old start is kept; it is Apply that reports the missing one.
    if (Camera* camera = GetComponent<Camera>()) from = camera->fieldOfView;
}

// --- System ------------------------------------------------------------------------------------

void TweenSystem::PlatformUpdate() {
    // Tweens created during the pass (in a finish callback) start next frame.
    tweens_.Pass([](Tween& t) {
        // Checked at the moment of the step, since a callback earlier in the pass may have
        // switched this tween off.
        if (!t.gameObject || !t.IsActiveAndEnabled() || !t.IsRunning()) return;
        Engine::Get().Guarded("tween step", &t, [&t] { t.TweenStep(); });
    });
}

void TweenSystem::Register(Tween* t) {
    tweens_.Add(t);
}

void TweenSystem::Unregister(Tween* t) {
    tweens_.Remove(t);
}

}  // namespace tb
