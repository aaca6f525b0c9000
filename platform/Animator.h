#pragma once
// Animation controller component: runs a ControllerAsset's state machine on its object, raises
// clip events on the object's components, writes curve-driven parameters, moves the object by
// root motion and hosts the inverse-kinematics pass. Updated by AnimationSystem in the
// engine's animation phase (after delayed calls and timed sequences, before LateUpdate).
//
//   auto* anim = fighter->AddComponent<Animator>(AnimatorDef{
//       .controller = ControllerAssets::Get("fighter")});
//   anim->SetTrigger("Punch");
//   if (anim->GetCurrentAnimatorStateInfo(0).IsName("Idle")) ...
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Pose.h"

namespace tb {

// Layer-0 state snapshot. `name` points into the controller asset and stays valid while the
// Animator keeps that controller.
struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0.0f;  // elapsed / length; keeps counting past 1
    float length = 0.0f;          // seconds
    bool loop = false;
    float speed = 1.0f;  // the state's own speed multiplier

    // True for the state's name, also written "Base Layer.<name>".
    bool IsName(std::string_view stateName) const;
};

struct AnimatorClipInfo {
    std::string_view clipName;
    float length = 0.0f;
    float frameRate = 0.0f;
    float weight = 0.0f;  // 1 when playing alone; falls toward 0 while fading out
};

enum class AvatarIKGoal { LeftHand, RightHand, LeftFoot, RightFoot };
inline constexpr int kIKGoalCount = 4;

struct IKGoal {
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the last inverse-kinematics pass asked for; weights are cleared before every pass.
struct IKState {
    float lookAtWeight = 0.0f;
    Vector3 lookAtPosition{0.0f};
    std::array<IKGoal, kIKGoalCount> goals{};

    const IKGoal& operator[](AvatarIKGoal g) const { return goals[static_cast<size_t>(g)]; }
};

// Creation parameters of an Animator.
struct AnimatorDef {
    std::shared_ptr<const ControllerAsset> controller;
    float speed = 1.0f;
    bool applyRootMotion = true;
    // Only drawing looks at it (a spectator): stepped only while something draws.
    bool onlyForDrawing = false;
};

class Animator : public Component {
  public:
    Animator();
    explicit Animator(const AnimatorDef& def);
    ~Animator() override;

    // Playback speed of the whole controller (multiplies the scaled frame time).
    float speed = 1.0f;
    // Moves the object by the clips' root motion when set.
    bool applyRootMotion = true;
    // Stepped only while something draws (see AnimationSystem::SetDrawing).
    bool onlyForDrawing = false;

    // --- Controller ------------------------------------------------------------------------
    // Swaps the asset and restarts in its default state with its parameter defaults.
    void SetController(std::shared_ptr<const ControllerAsset> controller);
    const std::shared_ptr<const ControllerAsset>& Controller() const { return controller_; }

    // --- Parameters (unknown names or wrong types are ignored with a debug log) ------------
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- Queries (layer 0 only) ------------------------------------------------------------
    // The state playing, or the source state while a transition runs.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination state during a transition; empty otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorClipInfo GetCurrentAnimatorClipInfo(int layer) const;
    AnimatorClipInfo GetNextAnimatorClipInfo(int layer) const;

    // --- Playback --------------------------------------------------------------------------
    // Jumps to a state at a normalised time, cancelling any transition.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, int layer, float normalizedTime);
    // Starts a cross-fade of `seconds` into a state from its start.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds);

    // --- Inverse kinematics (call from OnAnimatorIK) ---------------------------------------
    void SetLookAtWeight(float weight);
    void SetLookAtPosition(Vector3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    const IKState& ik() const { return ik_; }

    // --- Drawing ---------------------------------------------------------------------------
    // Pose of the current state, blended with the next one by the cross-fade weight.
    Pose SamplePose() const;

    // --- Engine entry points ---------------------------------------------------------------
    // Runs once per frame in the animation phase for an enabled Animator on an active object.
    void AnimationStep();
    // Runs when the Animator becomes active; restarts the controller after a switch-off.
    void OnEnable() override;
    // Runs when the Animator or its object is switched off.
    void OnDisable() override;
    const char* TypeName() const override { return "Animator"; }

  private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // seconds since the state was entered (scaled by its speed)
        bool fresh = true;  // not advanced yet: an event at the entry time still counts
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void Restart();
    const StateDef& State(const Playback& p) const;
    bool TryTransitions(const std::vector<TransitionDef>& transitions, bool anyState);
    bool ConditionsHold(const TransitionDef& t) const;
    void StartTransition(int state, float duration);
    double Advance(Playback& p, float baseDelta);
    void CollectEvents(const ClipData& clip, double from, double to, bool inclusive);
    void DeliverEvents(const std::shared_ptr<LifeToken>& life);
    Vector3 RootDelta(const Playback& p, double clipDelta) const;
    void WriteCurves();
    void RunIKPass(const std::shared_ptr<LifeToken>& life);
    float NextWeight() const;
    float NormalizedTime(const Playback& p) const;
    AnimatorStateInfo StateInfo(const Playback& p) const;
    AnimatorClipInfo ClipInfo(const Playback& p, float weight) const;
    // Index of a parameter usable as `type`, or -1 after logging why not.
    int ParameterIndex(std::string_view name, ParameterType type, const char* op) const;
    IKGoal& Goal(AvatarIKGoal goal) { return ik_.goals[static_cast<size_t>(goal)]; }

    std::shared_ptr<const ControllerAsset> controller_;
    std::vector<ParameterValue> values_;  // parallel to the asset's parameters
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    bool restartOnEnable_ = false;
    IKState ik_;
    std::vector<const ClipEvent*> pendingEvents_;  // reused every step
};

// Runs every Animator's step in the animation phase, in creation order.
class AnimationSystem : public System {
  public:
    // Engine entry point: phase 6 of the frame.
    void AnimationUpdate() override;

    // Internal: Animators register on construction and leave on destruction.
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t Count() const;
    // Set by the window build: animators made only for drawing are stepped from now on.
    void SetDrawing(bool on) { drawing_ = on; }

  private:
    ComponentRegistry<Animator> animators_;
    bool drawing_ = false;
};

}  // namespace tb
