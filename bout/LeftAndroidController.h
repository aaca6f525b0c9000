#pragma once
// On-screen joystick of the touch scheme: shown where the thumb lands, the knob follows the
// drag within MaxStickDistance, and FinalDirection is the knob offset scaled to -1..1 (x to
// the right, y up, like the keyboard axes). The match director copies it into the player's
// fighter every frame.
//
// Pointer events reach it directly as an IPointerHandler on the joystick area's object. That
// object must also carry an EventTrigger (it marks the area as wired for touch); leave the
// trigger's entries empty, or the joystick would get every event twice. Base ring, knob and
// the two home markers are widgets with a UIRect; positions are reference pixels.
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

class LeftAndroidController : public Component, public IPointerHandler {
  public:
    static inline Ref<LeftAndroidController> LeftController;

    Ref<GameObject> JoyStickBackground;
    Ref<GameObject> JoyStick;
    Ref<GameObject> JoyStickB;
    Ref<GameObject> joys;
    float MaxStickDistance = 80.0f;
    float MinStickDistance = 0.0f;
    float JoyStickBackgroundScaleFactor = 1.0f;
    float JoyStickScaleFactor = 1.0f;
    Vector3 PointerDownPosition{0.0f};
    Vector3 PointerDragPosition{0.0f};
    Vector3 FinalDirection{0.0f};

    // Runs when the joystick becomes active: publishes it as the bout's joystick.
    void OnEnable() override;
    // Runs once: checks the event trigger, records the home positions, applies the scales.
    void Start() override;
    const char* TypeName() const override { return "LeftAndroidController"; }

    void JoyStickSetup();
    void JoyStickEnabler(bool Enable);

    // Pointer events on the joystick area, delivered by the user-interface pass.
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    unsigned HandledPointerEvents() const override {
        return kPointerDownEvent | kDragEvent | kPointerUpEvent;
    }
};

}  // namespace tb
