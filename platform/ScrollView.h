#pragma once
// Lets the player drag a scrolled list by its content: put it on the list's viewport (an
// object with an Image covering the visible area, possibly clear) above the content. Drags that
// start on buttons of the list come here too.
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

namespace tb {

class Scrollbar;

class ScrollView : public Component, public IPointerHandler {
  public:
    ScrollView() = default;
    explicit ScrollView(Scrollbar* bar) : scrollbar(bar) {}

    Ref<Scrollbar> scrollbar;

    // The content follows the finger.
    void OnDrag(const PointerEventData& eventData) override;
    unsigned HandledPointerEvents() const override { return kDragEvent | kPointerUpEvent; }
    const char* TypeName() const override { return "ScrollView"; }
};

}  // namespace tb
