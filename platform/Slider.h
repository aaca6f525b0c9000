#pragma once
// A value between minValue and maxValue shown as a bar: the fill image (fillRect's Image) is
// cut to the normalised value and the handle moves along the slider's own rect. Dragging on the
// slider sets the value while interactable. `value` may be written directly (it is clamped,
// rounded when wholeNumbers, and announced at the next user-interface pass); SetValue does the
// same at once.
#include <functional>
#include <vector>

#include "platform/Selectable.h"

namespace tb {

class GameObject;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDef {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
};

class Slider : public Selectable {
  public:
    Slider();
    explicit Slider(const SliderDef& def);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<GameObject> fillRect;    // its Image is filled to the normalised value
    Ref<GameObject> handleRect;  // its UIRect is moved along the slider
    std::vector<std::function<void(float)>> onValueChanged;

    // Clamps (and rounds), shows the value and runs onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // Engine entry point (user-interface pass): settles a directly written value.
    void Refresh();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    const char* TypeName() const override { return "Slider"; }

  private:
    float Settle(float v) const;
    void Show();
    void SetFromPointer(Vector2 referencePx);
    void Announce();
    float announced_ = 0.0f;  // the value listeners last heard of

    // What the fill and the handle were last shown from. Owner: Refresh, which shows again
    // only when the key differs: the value, range or direction, the fill or handle objects,
    // the screen size, or the layout (UIRect::LayoutVersion, the engine's StructureVersion)
    // moved. The key is taken after showing, so the handle's own move does not count.
    struct ShownKey {
        float value = 0.0f, minValue = 0.0f, maxValue = 0.0f;
        SliderDirection direction = SliderDirection::LeftToRight;
        const GameObject* fill = nullptr;
        const GameObject* handle = nullptr;
        unsigned long layout = 0, structure = 0;
        float screenScale = 0.0f;
        Vector2 screenSize{0.0f};
        bool valid = false;
        friend bool operator==(const ShownKey&, const ShownKey&) = default;
    };
    ShownKey CurrentKey() const;
    ShownKey shown_;
};

}  // namespace tb
