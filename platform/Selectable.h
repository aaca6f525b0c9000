#pragma once
// Shared base of the interactive widgets (Button, Slider, Scrollbar): the interactable flag,
// the pressed state and the colour tint they put on their target Image.
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

namespace tb {

class Image;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color disabledColor = Color::Rgb(200, 200, 200, 128);
};

class Selectable : public Component, public IPointerHandler {
  public:
    Selectable();

    bool interactable = true;
    // Reached by the arrow and Tab keys. Controls that a key of their own plays (the fight
    // buttons) and the ones that would steal the focus from a panel set it off.
    bool navigable = true;
    ColorBlock colors;
    // The tinted image; the Image on the own object when left empty.
    Ref<Image> targetGraphic;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    // A pointer that went down on it while interactable is still held.
    bool IsPressed() const { return !pressedBy_.empty(); }
    // The tint for the current state.
    Color CurrentTint() const;
    // The image the tint goes to, or nullptr.
    Image* TargetImage() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    // Runs when the object leaves the scene or the component is disabled: drops the press.
    void OnDisable() override;

  protected:
    // Records a press by a pointer when interactable; true when recorded.
    bool BeginPress(int pointerId);
    // Ends a recorded press; true when the pointer had pressed.
    bool EndPress(int pointerId);

  private:
    std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace tb
