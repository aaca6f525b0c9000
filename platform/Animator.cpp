/*
 * Plays a controller asset's state machine one frame at a time. A step tests transitions, advances
 * the current clip and, during a fade, the next one, gathers the clip events crossed, delivers
 * them to the object's components, and then writes curve parameters, root motion and the
 * inverse-kinematics pass. Parameters live in `values_`, indexed like the asset's parameter list;
 * setters, transition conditions, curves and root motion share them. Event handlers can change
 * state, swap the controller or destroy the Animator, so the step settles its own state before
 * delivery and checks again afterwards. AnimationSystem drives the steps of the animators
 * registered with it.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb {

namespace {
constexpr std::string_view kLayerPrefix = "Base Layer.";
// A tiny looping clip under a huge frame must not raise thousands of events in one step.
constexpr long kMaxLoopsPerStep = 64;
// Summed frame times miss round durations by rounding; a fade due now must not wait a frame.
constexpr float kTimeEpsilon = 1e-5f;

// The pointer aims into the object's own name, so use it at once, as the log calls do. "?" stands
// for a component not attached to an object.
const char* ObjectName(const Component& c) {
    return c.gameObject ? c.gameObject->name.c_str() : "?";
}

// Returns null when the clip has no curve for the parameter; WriteCurves tells that apart from a
// curve whose value is 0.
const ClipCurve* FindCurve(const ClipData& clip, int parameter) {
    for (const ClipCurve& c : clip.curves)
        if (c.parameterIndex == parameter) return &c;
    return nullptr;
}

// Clip-local seconds for sampling: loops wrap, one-shots hold their last frame.
float ClipSeconds(const ClipData& clip, double time) {
    // With a length of 2 s, time 5 gives 5 - floor(2.5) * 2 = 1 s for a loop and 2 s for a
    // one-shot. The loop branch divides by the length, which must not be zero.
    const double length = clip.length;
    if (clip.loop) return static_cast<float>(time - std::floor(time / length) * length);
    return static_cast<float>(std::min(time, length));
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // A default snapshot (no controller, wrong layer, no fade) has an empty name and must match
    // nothing, not even an empty query.
    if (name.empty()) return false;
    if (stateName.starts_with(kLayerPrefix)) stateName.remove_prefix(kLayerPrefix.size());
    return stateName == name;
}

// --- Life --------------------------------------------------------------------------------------

Animator::Animator() {
    pendingEvents_.reserve(8);
    Engine::Get().GetSystem<AnimationSystem>().Register(this);
}

// Delegates first, so the Animator is already registered when the controller is set. Restart
// inside SetController then puts it in the default state.
Animator::Animator(const AnimatorDef& def) : Animator() {
    speed = def.speed;
    applyRootMotion = def.applyRootMotion;
    onlyForDrawing = def.onlyForDrawing;
    SetController(def.controller);
}

Animator::~Animator() {
    // The engine may already have dropped its systems (reset), so only look, never create.
    if (auto* system = Engine::Get().FindSystem<AnimationSystem>()) system->Unregister(this);
}

void Animator::OnEnable() {
    // The first activation finds the flag clear and keeps whatever was set up since construction,
    // such as a Play call or parameter values. A restart follows only a real switch-off.
    if (!restartOnEnable_) return;
    restartOnEnable_ = false;
    Restart();
}

void Animator::OnDisable() {
    // Only marks the restart, so state and parameters stay readable while switched off. Values set
    // in that time are lost, because Restart writes the defaults over them on the next OnEnable.
    restartOnEnable_ = true;
}

// May be called from an event handler: AnimationStep holds its own reference to the old asset, so
// the events still being delivered stay valid.
void Animator::SetController(std::shared_ptr<const ControllerAsset> controller) {
    controller_ = std::move(controller);
    Restart();
}

// Ends any fade, clears the IK requests and resets every parameter to its default. `speed` and the
// other public settings are left alone.
void Animator::Restart() {
    inTransition_ = false;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = 0.0f;
    next_ = Playback{};
    ik_ = IKState{};
    // Without an asset `current_.state` falls back to -1, the mark that queries, sampling and the
    // step test before they index into the states.
    if (!controller_) {
        values_.clear();
        current_ = Playback{};
        return;
    }
    // Keeps `values_` as long as the asset's parameter list. Conditions, curves and root motion
    // index it without a bounds check, so the two must change together.
    values_.resize(controller_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const ParameterDef& p = controller_->parameters[i];
        values_[i] = ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    current_ = Playback{controller_->defaultState, 0.0, true};
}

// Does no checking: the caller must have made sure that a controller is set and that `p.state` is
// not negative.
const StateDef& Animator::State(const Playback& p) const {
    return controller_->states[static_cast<size_t>(p.state)];
}

// --- Parameters --------------------------------------------------------------------------------

int Animator::ParameterIndex(std::string_view name, ParameterType type, const char* op) const {
    if (!controller_) {
        Log::Debug("ANIM: %s('%.*s') on '%s' ignored: no controller", op,
                   static_cast<int>(name.size()), name.data(), ObjectName(*this));
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Log::Debug("ANIM: %s('%.*s') on '%s' ignored: controller '%s' has no such parameter", op,
                   static_cast<int>(name.size()), name.data(), ObjectName(*this),
                   controller_->name.c_str());
        return -1;
    }
    // The leniency runs one way: SetBool and GetBool work on a trigger, but SetTrigger on a plain
    // boolean is refused and logged.
    const ParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
    // Booleans and triggers share their storage, as in the usual engines.
    const bool compatible =
        actual == type || (type == ParameterType::Bool && actual == ParameterType::Trigger);
    if (!compatible) {
        Log::Debug("ANIM: %s('%.*s') on '%s' ignored: parameter is %s", op,
                   static_cast<int>(name.size()), name.data(), ObjectName(*this),
                   ParameterTypeName(actual));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, ParameterType::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, ParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, ParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, ParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, ParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = ParameterIndex(name, ParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
bool Animator::HasParameter(std::string_view name) const {
    // Asks the asset directly rather than through ParameterIndex, so probing for an optional
    // parameter leaves no log line.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// --- Queries -----------------------------------------------------------------------------------

float Animator::NormalizedTime(const Playback& p) const {
    // Not wrapped: 3 s into a 2 s clip gives 1.5, for loops and one-shots alike. Exit times are
    // compared with this value.
    return static_cast<float>(p.time / static_cast<double>(State(p).clip.length));
}

float Animator::NextWeight() const {
    // Share of the incoming state: 0 without a fade, and 0.1 s into a 0.4 s fade 0.25. The
    // zero-duration case returns 1 and avoids a division by zero.
    if (!inTransition_) return 0.0f;
    return transitionDuration_ > 0.0f ? Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
}

AnimatorStateInfo Animator::StateInfo(const Playback& p) const {
    if (!controller_ || p.state < 0) return {};
    const StateDef& s = State(p);
    return AnimatorStateInfo{.name = s.name,
                             .normalizedTime = NormalizedTime(p),
                             .length = s.clip.length,
                             .loop = s.clip.loop,
                             .speed = s.speed};
}

AnimatorClipInfo Animator::ClipInfo(const Playback& p, float weight) const {
    if (!controller_ || p.state < 0) return {};
    const ClipData& c = State(p).clip;
    return AnimatorClipInfo{
        .clipName = c.name, .length = c.length, .frameRate = c.frameRate, .weight = weight};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    return StateInfo(current_);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || !inTransition_) return {};
    return StateInfo(next_);
}
bool Animator::IsInTransition(int layer) const {
    return layer == 0 && inTransition_;
}
AnimatorClipInfo Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer != 0) return {};
    return ClipInfo(current_, 1.0f - NextWeight());
}
AnimatorClipInfo Animator::GetNextAnimatorClipInfo(int layer) const {
    if (layer != 0 || !inTransition_) return {};
    return ClipInfo(next_, NextWeight());
}

// --- Playback controls -------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) {
        Log::Debug("ANIM: Play('%.*s') on '%s' ignored: no controller",
                   static_cast<int>(stateName.size()), stateName.data(), ObjectName(*this));
        return;
    }
    if (stateName.starts_with(kLayerPrefix)) stateName.remove_prefix(kLayerPrefix.size());
    const int state = controller_->FindState(stateName);
    if (state < 0) {
        Log::Debug("ANIM: Play('%.*s') on '%s' ignored: controller '%s' has no such state",
                   static_cast<int>(stateName.size()), stateName.data(), ObjectName(*this),
                   controller_->name.c_str());
        return;
    }
    inTransition_ = false;
    next_ = Playback{};
    // Turns the normalised start into seconds: 0.5 in a 2 s clip starts at 1 s. Negative and
    // non-finite starts become 0, while values above 1 are kept. The new playback is fresh, so an
    // event exactly at the start time still fires.
    const double length = controller_->states[static_cast<size_t>(state)].clip.length;
    const double time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    current_ = Playback{state, time * length, true};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // -1 is accepted as well as 0; both mean the single layer there is.
    if (layer != 0 && layer != -1) {
        Log::Debug("ANIM: Play('%.*s') on '%s' ignored: no layer %d",
                   static_cast<int>(stateName.size()), stateName.data(), ObjectName(*this), layer);
        return;
    }
    Play(stateName, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
    // Written as a negated comparison so that NaN also ends up in Play. A missing controller goes
    // the same way, and Play logs it.
    if (!(seconds > 0.0f) || !controller_) {
        Play(stateName, 0.0f);
        return;
    }
    const int state = controller_->FindState(stateName);
    // Tested before the running fade is settled, so a wrong name does not cut that fade short.
    if (state < 0) {
        Log::Debug("ANIM: CrossFadeInFixedTime('%.*s') on '%s' ignored: no such state",
                   static_cast<int>(stateName.size()), stateName.data(), ObjectName(*this));
        return;
    }
    if (inTransition_) {  // settle the running fade first; no blending of three clips
        current_ = next_;
        inTransition_ = false;
    }
    StartTransition(state, seconds);
}

// --- Inverse kinematics ------------------------------------------------------------------------

void Animator::SetLookAtWeight(float weight) {
    ik_.lookAtWeight = Clamp01(weight);
}
void Animator::SetLookAtPosition(Vector3 position) {
    ik_.lookAtPosition = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = Clamp01(weight);
}
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    Goal(goal).position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    Goal(goal).rotation = rotation;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return ik_[goal].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return ik_[goal].rotation;
}

// --- Pose --------------------------------------------------------------------------------------

Pose Animator::SamplePose() const {
    // Changes nothing, so it can be called any number of times between steps. During a fade both
    // clips are sampled at their own times and mixed by NextWeight.
    if (!controller_ || current_.state < 0) return Pose{};
    const Pose now = SampleClipPose(State(current_).clip, NormalizedTime(current_));
    if (!inTransition_) return now;
    return BlendPoses(now, SampleClipPose(State(next_).clip, NormalizedTime(next_)), NextWeight());
}

// --- The animation step ------------------------------------------------------------------------

bool Animator::ConditionsHold(const TransitionDef& t) const {
    // All conditions must hold, so an empty list passes; such a transition depends on its exit
    // time alone, if it has one.
    for (const Condition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<size_t>(c.parameterIndex)];
        const ParameterType type =
            controller_->parameters[static_cast<size_t>(c.parameterIndex)].type;
        // Lets Greater and Less serve both number types. Equals and NotEqual below read the
        // integer slot and cut the threshold to a whole number.
        const float value = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case ConditionMode::Less:
                holds = value < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
            case ConditionMode::True:
            case ConditionMode::Set:
                holds = v.b;
                break;
            case ConditionMode::False:
                holds = !v.b;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TryTransitions(const std::vector<TransitionDef>& transitions, bool anyState) {
    // List order is priority: the first transition that passes is taken and the rest are not
    // looked at. No transition is tested while a fade runs, so a trigger set during a fade stays
    // set until a later step can use it.
    for (const TransitionDef& t : transitions) {
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target again and again.
        if (anyState && t.to == current_.state && !t.canTransitionToSelf) continue;
        // The time is not wrapped, so an exit time of 0.9 on a loop also holds at 1.2, in the
        // second round. It is the time reached in the previous step, since transitions are tested
        // before clips advance.
        if (t.hasExitTime && NormalizedTime(current_) < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are consumed only here, once the whole transition has passed. One that fails on
        // another condition or on its exit time leaves them set.
        for (const Condition& c : t.conditions)
            if (c.mode == ConditionMode::Set)
                values_[static_cast<size_t>(c.parameterIndex)].b = false;
        StartTransition(t.to, t.duration);
        return true;
    }
    return false;
}

void Animator::StartTransition(int state, float duration) {
    // No fade: the target becomes current at once, and a step that called this advances it in the
    // same frame.
    if (duration <= 0.0f) {
        current_ = Playback{state, 0.0, true};
        inTransition_ = false;
        return;
    }
    next_ = Playback{state, 0.0, true};
    inTransition_ = true;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = duration;
}

// Returns the clip seconds moved, which RootDelta turns into distance. Events are collected before
// `p.time` moves, because the old and new times bound the search.
double Animator::Advance(Playback& p, float baseDelta) {
    const StateDef& s = State(p);
    const double delta = static_cast<double>(baseDelta) * static_cast<double>(s.speed);
    // Negative and NaN deltas stop here too, so clips do not run backwards. `fresh` is kept, so an
    // event at the entry time still fires once time runs again.
    if (!(delta > 0.0)) return 0.0;  // frozen (time scale 0) or paused: nothing is crossed
    CollectEvents(s.clip, p.time, p.time + delta, p.fresh);
    p.time += delta;
    p.fresh = false;
    return delta;
}

void Animator::CollectEvents(const ClipData& clip, double from, double to, bool inclusive) {
    if (clip.events.empty()) return;
    const double length = clip.length;
    // Walk loop by loop so events across a wrap come out in playback order. The loop before
    // `from` is included for an event at the very end of a clip entered at a loop boundary.
    long first = 0;
    long last = 0;
    // A one-shot stays in round 0: its time runs on past the end, so its events are not met again.
    // For a 1 s loop going from 0.9 to 1.1, rounds -1 to 1 are searched, and an event at 0 is
    // found at 1.0.
    if (clip.loop) {
        first = static_cast<long>(std::floor(from / length)) - 1;
        last = std::min(static_cast<long>(std::floor(to / length)), first + kMaxLoopsPerStep);
    }
    for (long k = first; k <= last; ++k) {
        const double offset = static_cast<double>(k) * length;
        for (const ClipEvent& e : clip.events) {
            const double at = static_cast<double>(e.time) + offset;
            // The start is excluded and the end included, so an event on the border of two steps
            // fires once: at 0.5 it belongs to the step 0 to 0.5, not to 0.5 to 1. A fresh
            // playback has no earlier step, so its start counts.
            if ((inclusive ? at >= from : at > from) && at <= to) pendingEvents_.push_back(&e);
        }
    }
}

void Animator::DeliverEvents(const std::shared_ptr<LifeToken>& life) {
    for (size_t i = 0; i < pendingEvents_.size(); ++i) {
        const AnimationEvent& event = pendingEvents_[i]->event;
        // Index walks: a handler may add components.
        for (size_t c = 0; c < gameObject->Components().size(); ++c) {
            gameObject->Components()[c]->DeliverAnimationEvent(event);
            // The handler may have destroyed this Animator. The token is kept alive by the caller,
            // so it can be read when members no longer can; the loops must not touch `gameObject`
            // before this test.
            if (!life->alive) return;
        }
    }
}

// Velocity times clip seconds, each axis optionally scaled by a float parameter; a negative index
// means unscaled. A velocity of 2 with a parameter of 0.5 over 0.1 s moves 0.1. It runs before
// WriteCurves, so a curve-driven scale is the one from the step before.
Vector3 Animator::RootDelta(const Playback& p, double clipDelta) const {
    const RootMotion& rm = State(p).clip.rootMotion;
    if (!rm.Moves() || clipDelta <= 0.0) return Vector3(0.0f);
    Vector3 v = rm.velocity;
    for (size_t axis = 0; axis < 3; ++axis)
        if (rm.scaleParameter[axis] >= 0)
            v[static_cast<int>(axis)] *= values_[static_cast<size_t>(rm.scaleParameter[axis])].f;
    return v * static_cast<float>(clipDelta);
}

void Animator::WriteCurves() {
    const float wNext = NextWeight();
    // These parameters are overwritten in each step that gets this far, so a SetFloat on one does
    // not last. The default applies when neither clip has a curve for it.
    for (int param : controller_->curveParameters) {
        const ClipCurve* a = FindCurve(State(current_).clip, param);
        const ClipCurve* b = inTransition_ ? FindCurve(State(next_).clip, param) : nullptr;
        float value = controller_->parameters[static_cast<size_t>(param)].defaultFloat;
        if (a || b) {
            // In a fade, a clip without the curve counts as 0, not as the default: an outgoing 0.8
            // at a next weight of 0.25 gives 0.75 * 0.8 = 0.6.
            value = 0.0f;
            if (a)
                value +=
                    (1.0f - wNext) * a->Sample(ClipSeconds(State(current_).clip, current_.time));
            if (b) value += wNext * b->Sample(ClipSeconds(State(next_).clip, next_.time));
        }
        values_[static_cast<size_t>(param)].f = value;
    }
}

void Animator::RunIKPass(const std::shared_ptr<LifeToken>& life) {
    // Handlers must ask for their weights again in each pass, or the influence ends. Target
    // positions and rotations keep their last values.
    ik_.lookAtWeight = 0.0f;
    for (IKGoal& g : ik_.goals) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
    // Walks by index and reads the size anew each round, because a handler may add components and
    // move the list's storage.
    for (size_t i = 0; i < gameObject->Components().size(); ++i) {
        Component* c = gameObject->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        Engine::Get().Guarded("inverse kinematics", c, [c] { c->OnAnimatorIK(); });
        if (!life->alive) return;
    }
}

void Animator::AnimationStep() {
    if (!controller_ || current_.state < 0 || !gameObject) return;
    // Handlers may swap the controller or unload the scene under us: keep the asset whose
    // events we hold, and watch our own life.
    const std::shared_ptr<const ControllerAsset> asset = controller_;
    const std::shared_ptr<LifeToken> life = Life();
    // A zero time scale or zero `speed` makes this 0: clips, fade and root motion then stand
    // still, but transitions, curves and the IK pass still run.
    const float base = Time::deltaTime * speed;

    // State machine: a new transition only when none runs; any-state ones first.
    if (!inTransition_ && !TryTransitions(asset->anyStateTransitions, true))
        TryTransitions(State(current_).transitions, false);

    // The list holds pointers into the asset, so it is emptied before new events are gathered. The
    // current clip's events go in ahead of those of the incoming clip.
    pendingEvents_.clear();
    const double currentDelta = Advance(current_, base);
    double nextDelta = 0.0;
    if (inTransition_) {
        nextDelta = Advance(next_, base);
        // The fade runs on `base`, without the states' own speeds: a state at speed 2 does not
        // shorten a 0.3 s fade.
        if (base > 0.0f) transitionElapsed_ += base;
    }
    const float wNext = NextWeight();
    // Worked out before the fade is closed, since it needs both playbacks and the weight that goes
    // with them, and before handlers can change the state. It is applied after delivery.
    const Vector3 motion = RootDelta(current_, currentDelta) * (1.0f - wNext) +
                           (inTransition_ ? RootDelta(next_, nextDelta) * wNext : Vector3(0.0f));
    // The incoming state becomes current with the time it has already played, so nothing jumps.
    // This comes before delivery, so handlers already see the new state and may start another
    // fade.
    if (inTransition_ && transitionElapsed_ + kTimeEpsilon >= transitionDuration_) {
        current_ = next_;
        next_ = Playback{};
        inTransition_ = false;
    }

    DeliverEvents(life);
    // The token goes first, because the other tests read members. After a controller swap the
    // remaining work uses the new asset, whose parameters Restart has already laid out.
    if (!life->alive || !IsActiveAndEnabled() || !controller_ || current_.state < 0) return;

    WriteCurves();
    // The object moves before the IK pass, so OnAnimatorIK handlers see its position for this
    // frame.
    if (applyRootMotion && motion != Vector3(0.0f)) gameObject->Translate(motion);
    RunIKPass(life);
}

// --- System ------------------------------------------------------------------------------------

void AnimationSystem::AnimationUpdate() {
    const Engine& engine = Engine::Get();
    animators_.PassLive([&engine] { return engine.StructureVersion(); },
                        [](const Animator& a) { return a.gameObject && a.IsActiveAndEnabled(); },
                        [this](Animator& a) {
                            // Repeats the filter at the moment of the visit, since the handlers of
                            // an animator stepped earlier in the pass can switch this one off.
                            if (!a.gameObject || !a.IsActiveAndEnabled()) return;
                            // A skipped animator stands still: no events, no root motion, no
                            // transitions. Nothing is caught up later; once drawing is on, it goes
                            // on from where it stopped.
                            if (a.onlyForDrawing && !drawing_) return;
                            Engine::Get().Guarded("animation step", &a,
                                                  [&a] { a.AnimationStep(); });
                        });
}

// Keeps a plain pointer without owning it. The Animator's constructor and destructor make the
// matching calls, so an entry does not outlive its object.
void AnimationSystem::Register(Animator* animator) {
    animators_.Add(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    animators_.Remove(animator);
}

size_t AnimationSystem::Count() const {
    return animators_.Count();
}

}  // namespace tb
