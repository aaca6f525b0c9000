#pragma once
// Scene object: name, tag, layer, active flag, parent and ordered children, a transform and
// components. Objects are created and destroyed through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

class Component;
class GameObject;
template <class T>
T* ComponentCast(Component* c);
template <class T>
constexpr unsigned HookMaskOf();

// Creation parameters of a scene object; pose values are local to the parent.
struct GameObjectDef {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    GameObject* parent = nullptr;
    Vector3 position{0.0f};
    Vector3 euler{0.0f};
    Vector3 scale{1.0f};
    bool active = true;
};

enum class Space { Self, World };

class GameObject : public Object {
  public:
    // Use Engine::CreateObject.
    explicit GameObject(const GameObjectDef& def);
    ~GameObject() override;

    const std::string name;  // fixed at creation: the engine finds objects by it
    std::string tag;
    int layer = 0;

    // --- Activation ------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Switches the own flag; activation or deactivation hooks run at once for the subtree.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // --- Hierarchy -------------------------------------------------------------------------
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Re-parents; keeps the world pose unless worldPositionStays is false.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Child by name, or a path of names separated by '/'; nullptr when absent.
    GameObject* FindChild(std::string_view path) const;
    // Depth-first search of the subtree (self excluded) by name.
    GameObject* FindDescendant(std::string_view name) const;

    // --- Transform -------------------------------------------------------------------------
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAnglesWorld() const;
    void SetEulerAngles(Vector3 worldDegrees);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    // Moves by delta, in the own frame (Space::Self) or in world axes.
    void Translate(Vector3 delta, Space space = Space::Self);
    // Rotates by Euler degrees about the own axes (Self) or world axes.
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    // Turns the forward axis toward a world point, keeping world up as up.
    void LookAt(Vector3 worldPoint, Vector3 up = Vec3::up);
    void SetPositionAndRotation(Vector3 position, const Quaternion& rotation);
    const glm::mat4& LocalToWorld() const;
    // Changes whenever the world pose was worked out anew (unique across objects), so a cache
    // built from the pose can tell it is stale.
    unsigned long WorldVersion() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;

    // --- Components ------------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Own object first, then children depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same components in the same order, handed to `fn` without making a list; `fn`
    // returns false to stop. Returns false when stopped.
    template <class T, class Fn>
    bool ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroyRequested() const { return destroyRequested_; }

  private:
    friend class Engine;
    Component* Attach(std::unique_ptr<Component> c, unsigned hooks);

    // Marks this object's world pose and its whole subtree's as stale.
    void MarkWorldDirty();
    // Forgets the cached ActiveInHierarchy of this object and its subtree.
    void ForgetActiveState();
    void UpdateWorld() const;
    const glm::mat4& WorldToLocal() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    // World pose cache, owned by the object and valid while worldDirty_ is false. A change of
    // the local pose or of the parent marks the object and its subtree dirty; a dirty object's
    // descendants are always dirty too (reads clean from the root down), so marking stops at
    // the first object already dirty.
    mutable glm::mat4 world_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    mutable glm::mat4 worldInverse_{1.0f};  // valid while inverseValid_, same owner and rule
    mutable bool inverseValid_ = false;
    mutable unsigned long worldVersion_ = 0;
    static inline unsigned long worldVersions_ = 0;

    bool activeSelf_ = true;
    // ActiveInHierarchy cache, owned by the object: -1 unknown, else 0 / 1. Forgotten for the
    // subtree when an own flag or a parent changes; like the pose, an unknown object's
    // descendants are unknown too.
    mutable signed char activeState_ = -1;
    bool destroyRequested_ = false;
    bool dying_ = false;  // its destroy is running
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), HookMaskOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && t->IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T, class Fn>
bool GameObject::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()))
            if (!fn(t)) return false;
    for (GameObject* child : children_)
        if (!child->ForEachComponentInChildren<T>(fn, includeInactive)) return false;
    return true;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(
        [&out](T* t) {
            out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace tb

#include "platform/Component.h"
