#pragma once
// Behaviour attached to a scene object. Game components derive from Component and override
// the lifecycle hooks they need; the engine calls them in a fixed order every frame.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class GameObject;
class Collider;
struct Collision;

// Argument of an animation event: at most one of these is meaningful.
struct AnimationEvent {
    std::string name;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    // The object this component is attached to; set before any hook runs.
    GameObject* gameObject = nullptr;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the scene.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    // Its destroy hook has run (the memory goes at the end of the frame).
    bool IsDestroyed() const { return destroyed_; }

    // --- Lifecycle hooks -------------------------------------------------------------------
    // Runs when the object becomes active in the scene, or the component is enabled while it is.
    virtual void OnEnable() {}
    // Runs when the object leaves the active scene, the component is disabled, or before destroy.
    virtual void OnDisable() {}
    // Runs once, after the first activation, before the first physics or frame step.
    virtual void Start() {}
    // Runs every fixed 0.02 s of scaled time (zero or several times per frame).
    virtual void FixedUpdate() {}
    // Runs once per frame.
    virtual void Update() {}
    // Runs once per frame after animation has been applied.
    virtual void LateUpdate() {}
    // Runs when the component or its object is destroyed (scene unload included).
    virtual void OnDestroy() {}
    // Physics callbacks, delivered after the physics world step to both objects' components.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    // Runs in the inverse-kinematics pass of the own object's Animator, once per animation update.
    virtual void OnAnimatorIK() {}
    // Lower runs earlier within a phase; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    // Name used in log lines.
    virtual const char* TypeName() const { return "Component"; }

    // --- Delayed calls (scaled time) -------------------------------------------------------
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float rate,
                         std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // --- Timed sequences -------------------------------------------------------------------
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // --- Animation events ------------------------------------------------------------------
    // Registers a handler for an event raised by the object's animation clips.
    void OnAnimationEvent(std::string name, std::function<void(const AnimationEvent&)> handler);
    // Engine entry point: delivers an event; returns true if this component handles it.
    bool DeliverAnimationEvent(const AnimationEvent& event);

    // Convenience lookups on the own object.
    template <class T>
    T* GetComponent() const;

  private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    long serial_ = 0;
    int order_ = 0;
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> eventHandlers_;
};

}  // namespace tb

#include "platform/GameObject.h"

namespace tb {
template <class T>
T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
}  // namespace tb
