#pragma once
// One object's component of one kind, for a component that reads it every frame. The answer
// of GetComponent is kept with the object and the engine's structure version it was found
// for: it can only change when a component is added or destroyed, which moves that version.
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace tb {

template <class T>
class CachedComponent {
  public:
    // `object.GetComponent<T>()`, looked up again when the object or the structure changed.
    T* Of(const GameObject& object) {
        const unsigned long structure = Engine::Get().StructureVersion();
        if (&object != object_ || structure != structure_) {
            found_ = object.GetComponent<T>();
            object_ = &object;
            structure_ = structure;
        }
        return found_;
    }

  private:
    const GameObject* object_ = nullptr;
    unsigned long structure_ = ~0ul;
    T* found_ = nullptr;
};

}  // namespace tb
