#pragma once
// Scroll position 0..1 of a content object. As the value goes from 0 to 1 the content moves by
// contentExtent reference pixels along the direction: LeftToRight and TopToBottom show the
// content as authored at 0 and move it left / up toward 1; RightToLeft and BottomToTop mirror
// that. Dragging the handle (or the bar) moves the value while interactable; a ScrollView
// lets the content itself be dragged. `value` may be written directly (clamped, applied and
// announced at the next user-interface pass, also while the bar itself is hidden); SetValue does
// it at once.
#include <functional>
#include <vector>

#include "platform/Selectable.h"

namespace tb {

class GameObject;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct ScrollbarDef {
    float value = 0.0f;
    float size = 0.2f;  // handle length as a fraction of the bar
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float contentExtent = 0.0f;
    bool interactable = true;
};

class Scrollbar : public Selectable {
  public:
    Scrollbar();
    explicit Scrollbar(const ScrollbarDef& def);

    float value = 0.0f;
    float size = 0.2f;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<GameObject> content;     // needs a UIRect; its scrollOffset is written
    float contentExtent = 0.0f;  // reference pixels the content moves over from 0 to 1
    Ref<GameObject> handleRect;  // its UIRect is moved along the bar
    std::vector<std::function<void(float)>> onValueChanged;

    // Clamps, moves the content and runs onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    bool IsHorizontal() const;
    // Reference pixels of content movement per unit of value along the axis (signed).
    Vector2 ScrollAxis() const;

    // Engine entry point (user-interface pass): settles a directly written value.
    void Refresh();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    const char* TypeName() const override { return "Scrollbar"; }

  private:
    void Show();
    void Announce();
    float announced_ = 0.0f;  // the value listeners last heard of
    bool warnedNoRect_ = false;
};

}  // namespace tb
