#pragma once
// Objects that can die, and references that know when they did.
//
// Every scene object and component carries a shared life token. A Ref<T> keeps the token, so
// after the object is destroyed the reference reads as missing (compares equal to nullptr)
// instead of dangling. Dereferencing a missing Ref throws MissingReference, which the engine
// catches around the callback that did it: that one step stops, the game goes on.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace tb {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

  protected:
    void MarkDestroyed() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};

// Thrown when a step uses a missing object, component or instance.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.Get()), life_(other.Get() ? other.Token() : nullptr) {}

    bool Alive() const { return ptr_ != nullptr && life_ && life_->alive; }
    explicit operator bool() const { return Alive(); }

    // The object, or nullptr when missing.
    T* Get() const { return Alive() ? ptr_ : nullptr; }
    // The object; throws MissingReference when missing.
    T& Expect() const {
        if (!Alive()) throw MissingReference(std::string("missing ") + typeid(T).name());
        return *ptr_;
    }
    T* operator->() const { return &Expect(); }
    T& operator*() const { return Expect(); }

    const std::shared_ptr<LifeToken>& Token() const { return life_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// Bounds-checked element access for authored arrays: an out-of-range index stops the step
// like a missing reference does.
template <class Vec>
auto& At(Vec& v, long index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size())
        throw std::out_of_range("index " + std::to_string(index) + " outside array of " +
                                std::to_string(v.size()));
    return v[static_cast<size_t>(index)];
}

}  // namespace tb
