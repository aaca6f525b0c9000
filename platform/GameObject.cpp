/*
 * Keeps a tree of objects whose world placement and active state are worked out on demand from
 * each object's local values and its parent. Local setters mark the object and its descendants
 * dirty; the first read afterwards, through LocalToWorld, Rotation or WorldVersion, refreshes any
 * dirty ancestors and then the object itself. World setters convert into the parent's space and
 * end in the local setters, so they need no invalidation of their own. Engine is told of activity
 * changes, new parents and new components once the object's own fields are updated.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/UIRect.h"

namespace tb {

GameObject::GameObject(const GameObjectDef& def)
    : name(def.name),
      tag(def.tag),
      layer(def.layer),
      localPosition_(def.position),
      localRotation_(Euler(def.euler)),
      localScale_(def.scale),
      activeSelf_(def.active) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    // Negative means unknown, otherwise 0 or 1. An object switched off itself is settled as 0
    // without asking its parent.
    if (activeState_ < 0)
        activeState_ = activeSelf_ && (parent_ == nullptr || parent_->ActiveInHierarchy()) ? 1 : 0;
    return activeState_ == 1;
}

void GameObject::ForgetActiveState() {
    // A child can still hold a known 0 below an unknown parent, but only when it is switched off
    // itself, and no change further up alters that.
    if (activeState_ < 0) return;  // the subtree is unknown already
    activeState_ = -1;
    for (GameObject* child : children_)
        child->ForgetActiveState();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // The cached states must go before Engine is told, or a query from there would get the old
    // answer.
    ForgetActiveState();
    Engine::Get().OnActiveChanged(this);
}

// A null parent makes the object a root. With worldPositionStays off, the local values are kept
// and the object moves with its new parent.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, because these values depend on the old parent. The matrix is
    // copied, since LocalToWorld returns a reference to the cache that is about to be recomputed.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const glm::mat4 oldWorld = LocalToWorld();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkWorldDirty();
    ForgetActiveState();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 worldScale(glm::length(glm::vec3(oldWorld[0])),
                                 glm::length(glm::vec3(oldWorld[1])),
                                 glm::length(glm::vec3(oldWorld[2])));
        Vector3 parentScale(1.0f);
        if (parent_) {
            const glm::mat4 pm = parent_->LocalToWorld();
            parentScale = Vector3(glm::length(glm::vec3(pm[0])), glm::length(glm::vec3(pm[1])),
                                  glm::length(glm::vec3(pm[2])));
        }
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. The floor avoids
        // dividing by zero under a parent flattened to scale 0.
        SetLocalScale(worldScale / glm::max(parentScale, Vector3(1e-6f)));
    }
    // Sent after a move as well, because the new parent may be active where the old one was not,
    // or the reverse.
    Engine::Get().OnActiveChanged(this);
}

// Takes one level per path part: "a/b" looks for b among the children of the first child named a.
// Later siblings with the same name are not tried when the rest of the path fails. An empty path
// returns the object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : current->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// Depth first: a match deep below the first child wins over a direct second child of that name.
GameObject* GameObject::FindDescendant(std::string_view n) const {
    for (GameObject* c : children_) {
        if (c->name == n) return c;
        if (GameObject* d = c->FindDescendant(n)) return d;
    }
    return nullptr;
}

void GameObject::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void GameObject::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation;
    MarkWorldDirty();
}

void GameObject::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    MarkWorldDirty();
    // A rect's object scales its rect and everything laid out below it.
    for (const auto& c : components_)
        if (KindOf(*c) == WidgetKind::Rect) UIRect::NoteLayoutChange();
}

void GameObject::MarkWorldDirty() {
    // This shortcut needs every descendant of a dirty object to be dirty too. UpdateWorld keeps to
    // that by refreshing the parent before it clears the child's flag.
    if (worldDirty_) return;  // the subtree is dirty already
    worldDirty_ = true;
    for (GameObject* child : children_)
        child->MarkWorldDirty();
}

void GameObject::UpdateWorld() const {
    // translate * rotate * scale, written out: the same floats (the "+ 0.0f" keeps the
    // products' zeros unsigned, as the sums of the full products make them).
    const glm::mat4 rotation = glm::mat4_cast(localRotation_);
    glm::mat4 local(1.0f);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            local[j][k] = rotation[j][k] * localScale_[j] + 0.0f;
    for (int k = 0; k < 3; ++k)
        local[3][k] = localPosition_[k] + 0.0f;
    if (parent_) {
        world_ = parent_->LocalToWorld() * local;
        // Carried separately from the matrix, so scale never enters it; normalizing stops rounding
        // errors from building up down the tree.
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    inverseValid_ = false;
    // Each recomputation takes a new number, so a caller that kept an old one can tell that its
    // derived data may be stale.
    worldVersion_ = ++worldVersions_;
}

const glm::mat4& GameObject::WorldToLocal() const {
    // Must come before the flag is tested, since a refresh here marks the inverse as outdated.
    const glm::mat4& world = LocalToWorld();
    if (!inverseValid_) {
        worldInverse_ = glm::inverse(world);
        inverseValid_ = true;
    }
    return worldInverse_;
}

unsigned long GameObject::WorldVersion() const {
    if (worldDirty_) UpdateWorld();
    return worldVersion_;
}

const glm::mat4& GameObject::LocalToWorld() const {
    if (worldDirty_) UpdateWorld();
    return world_;
}

// Needs only the parent's matrix, so reading a position does not refresh the object's own.
Vector3 GameObject::Position() const {
    return parent_ ? Vector3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void GameObject::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? Vector3(parent_->WorldToLocal() * glm::vec4(world, 1.0f)) : world);
}

Quaternion GameObject::Rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
}

void GameObject::SetRotation(const Quaternion& world) {
    // Undoes the parent's turn first: under a parent turned by 90 degrees, a world turn of 90
    // about the same axis leaves a local turn of 0.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world)
                             : glm::normalize(world));
}

Vector3 GameObject::EulerAnglesWorld() const {
    return EulerAngles(Rotation());
}
void GameObject::SetEulerAngles(Vector3 d) {
    SetRotation(Euler(d));
}
Vector3 GameObject::LocalEulerAngles() const {
    return EulerAngles(localRotation_);
}
void GameObject::SetLocalEulerAngles(Vector3 d) {
    SetLocalRotation(Euler(d));
}

Vector3 GameObject::Forward() const {
    return Rotation() * Vec3::forward;
}
Vector3 GameObject::Right() const {
    return Rotation() * Vec3::right;
}
Vector3 GameObject::Up() const {
    return Rotation() * Vec3::up;
}

void GameObject::Translate(Vector3 delta, Space space) {
    // In Self space the delta is rotated but not scaled, so a step of 1 covers 1 world unit even
    // on an object of scale 3.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void GameObject::Rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion r = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * r));
    else
        SetRotation(r * Rotation());
}

void GameObject::LookAt(Vector3 worldPoint, Vector3 up) {
    const Vector3 dir = worldPoint - Position();
    // The point coincides with the object and gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void GameObject::SetPositionAndRotation(Vector3 position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    return Vector3(LocalToWorld() * glm::vec4(local, 1.0f));
}
Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    return Vector3(WorldToLocal() * glm::vec4(world, 1.0f));
}
// Applies rotation only, so length is kept; TransformPoint also scales and moves.
Vector3 GameObject::TransformDirection(Vector3 local) const {
    return Rotation() * local;
}

// Takes ownership and returns a plain pointer for the caller. The back pointer and hooks are set
// before Engine hears of the component, so it finds them filled in.
Component* GameObject::Attach(std::unique_ptr<Component> c, unsigned hooks) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    Engine::Get().OnComponentAttached(raw);
    return raw;
}

}  // namespace tb
