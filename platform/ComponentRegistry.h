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
    void Add(T* member) {
        members_.push_back(member);
        liveKey_ = ~0ul;
    }

    void Remove(T* member) {
        auto it = std::find(members_.begin(), members_.end(), member);
        if (it == members_.end()) return;
        liveKey_ = ~0ul;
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
        PassScope scope(*this);
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i)
            if (T* member = members_[i]) step(*member);
    }

    // Pass for members that are mostly idle. `key()` must move whenever `runs(member)` may have
    // changed for any member (the engine's StructureVersion, for the active-and-enabled flags).
    // While it stays, only the members `runs` held for when it last moved are stepped; once it
    // moves during the pass, the rest are walked as Pass walks them. `step` still decides.
    template <class Key, class Runs, class Step>
    void PassLive(Key&& key, Runs&& runs, Step&& step) {
        const unsigned long built = key();
        if (liveKey_ != built) {
            live_.clear();
            for (size_t i = 0; i < members_.size(); ++i)
                if (members_[i] && runs(*members_[i])) live_.push_back(i);
            liveKey_ = built;
        }
        PassScope scope(*this);
        const size_t count = members_.size();
        size_t from = 0;
        for (const size_t i : live_) {
            if (key() != built) break;
            from = i + 1;
            if (T* member = members_[i]) step(*member);
        }
        if (key() == built) return;
        for (size_t i = from; i < count; ++i)
            if (T* member = members_[i]) step(*member);
    }

    size_t Count() const {
        return static_cast<size_t>(std::count_if(members_.begin(), members_.end(),
                                                 [](const T* m) { return m != nullptr; }));
    }

  private:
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
    };

    std::vector<T*> members_;
    // Owned by PassLive: the positions in members_ of those that could run when liveKey_ was
    // read. Stale when the key moved or a member joined or left (Add and Remove forget it).
    std::vector<size_t> live_;
    unsigned long liveKey_ = ~0ul;
    bool passing_ = false;
    bool holes_ = false;
};

}  // namespace tb
