#pragma once
// The members of one kind of component that a system steps each frame, in creation order.
// Members join on construction and leave on destruction. A member leaving during a pass leaves
// a hole that is closed after the pass (the pass walks by index); a member joining during a pass
// waits for the next one.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tb {

template <class T>
class ComponentRegistry {
  public:
    void Add(T* member) { members_.push_back(member); }

    void Remove(T* member) {
        auto it = std::find(members_.begin(), members_.end(), member);
        if (it == members_.end()) return;
        if (passing_) {
            *it = nullptr;
            holes_ = true;
        } else {
            members_.erase(it);
        }
    }

    // Calls `step(member)` for every member present when the pass began and still there.
    template <class Step>
    void Pass(Step&& step) {
        struct PassScope {
            ComponentRegistry& registry;
            explicit PassScope(ComponentRegistry& r) : registry(r) { registry.passing_ = true; }
            ~PassScope() {
                registry.passing_ = false;
                if (registry.holes_) {
                    std::erase(registry.members_, nullptr);
                    registry.holes_ = false;
                }
            }
        } scope(*this);
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i)
            if (T* member = members_[i]) step(*member);
    }

    size_t Count() const {
        return static_cast<size_t>(std::count_if(members_.begin(), members_.end(),
                                                 [](const T* m) { return m != nullptr; }));
    }

  private:
    std::vector<T*> members_;
    bool passing_ = false;
    bool holes_ = false;
};

}  // namespace tb
