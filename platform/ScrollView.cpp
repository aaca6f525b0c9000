#include "platform/ScrollView.h"

#include "platform/Scrollbar.h"

namespace tb {

void ScrollView::OnDrag(const PointerEventData& eventData) {
    Scrollbar& bar = scrollbar.Expect();
    const Vector2 axis = bar.ScrollAxis();
    const float lengthSquared = glm::dot(axis, axis);
    if (lengthSquared <= 0.0f) return;
    // The content moves by the finger's motion along the scroll axis.
    bar.SetValue(bar.value + glm::dot(eventData.delta, axis) / lengthSquared);
}

}  // namespace tb
