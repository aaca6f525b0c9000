#pragma once
// Behaviour attached to a scene object. Game components derive from Component and override
// the lifecycle hooks they need; the engine calls them in a fixed order every frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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

    // Which per-frame hooks the concrete class overrides (see HookMaskOf); the engine calls a
    // hook only on components that override it.
    enum Hook : unsigned { kFixedUpdateHook = 1u, kUpdateHook = 2u, kLateUpdateHook = 4u };

  private:
    friend class Engine;
    friend class GameObject;
    friend unsigned char WidgetKindOf(const Component& c);
    // The user interface's view of this component (see UIRect.h), worked out at its first look
    // and never invalidated: a component's class never changes. 0 = not looked at yet.
    mutable unsigned char widgetKind_ = 0;
    unsigned hooks_ = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    long serial_ = 0;
    int order_ = 0;
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> eventHandlers_;
};

// The per-frame hooks T overrides, found at compile time: `&T::Update` names Component's own
// member unless T or one of its bases between overrides it.
template <class T>
constexpr unsigned HookMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= Component::kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= Component::kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= Component::kLateUpdateHook;
    return mask;
}

// "Is this component a T?" without a dynamic_cast per call. The answer depends only on the
// component's concrete class, so it is worked out once per (class, T) and kept: the memo of each
// T is owned by ComponentCast<T> and never invalidated (a class's layout never changes). Reading
// typeid of a live object is one load from its virtual table.
namespace detail {
struct CastMemo {
    static constexpr std::size_t kSlots = 64;  // more distinct classes fall back to dynamic_cast
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    const std::type_info* type[kSlots] = {};
    std::ptrdiff_t offset[kSlots] = {};
    static std::size_t SlotOf(const std::type_info* t) {
        return (reinterpret_cast<std::uintptr_t>(t) >> 4) % kSlots;
    }
};
}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    using Plain = std::remove_const_t<T>;
    if (c == nullptr) return nullptr;
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, Plain>)
        if (type == &typeid(Plain)) return static_cast<Plain*>(c);
    static detail::CastMemo memo;
    std::size_t slot = detail::CastMemo::SlotOf(type);
    for (std::size_t probe = 0; probe < detail::CastMemo::kSlots; ++probe) {
        if (memo.type[slot] == type) {
            if (memo.offset[slot] == detail::CastMemo::kNotA) return nullptr;
            return reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + memo.offset[slot]);
        }
        if (memo.type[slot] == nullptr) break;
        slot = (slot + 1) % detail::CastMemo::kSlots;
    }
    Plain* found = dynamic_cast<Plain*>(c);
    if (memo.type[slot] == nullptr) {
        memo.type[slot] = type;
        memo.offset[slot] = found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(c)
                                  : detail::CastMemo::kNotA;
    }
    return found;
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace tb

#include "platform/GameObject.h"

namespace tb {
template <class T>
T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
}  // namespace tb
