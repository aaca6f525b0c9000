/*
 * Turns touches into a movement direction through a ring and knob that jump to the finger. A press
 * sets the origin, drags measure from it and store FinalDirection, and a release sends both
 * widgets back to the rest positions saved by Start and zeroes the direction.
 */
#include "bout/LeftAndroidController.h"

#include "platform/EventTrigger.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

UIRect& RectOf(const GameObject& widget) {
    UIRect* rect = widget.GetComponent<UIRect>();
    if (!rect) throw MissingReference("joystick widget " + widget.name + " has no UIRect");
    return *rect;
}

Vector3 ScreenPositionOf(const GameObject& widget) {
    const Vector2 p = RectOf(widget).ScreenPosition();
    return {p.x, p.y, 0.0f};
}

void MoveTo(const GameObject& widget, Vector3 point) {
    RectOf(widget).SetScreenPosition({point.x, point.y});
}

}  // namespace

void LeftAndroidController::OnEnable() {
    LeftController = this;
}

void LeftAndroidController::Start() {
    // Disabling the component also makes the pointer handlers return early, through their
    // IsActiveAndEnabled checks.
    if (!GetComponent<EventTrigger>()) {
        SetEnabled(false);
        Log::Warning("UI: joystick %s has no event trigger attached; touch movement is off",
                     gameObject->name.c_str());
        return;
    }
    // JoyStickB and joys serve as markers for the rest positions of ring and knob. They must be
    // placed before the first press moves the widgets, because OnPointerUp reads them back.
    MoveTo(*JoyStickB, ScreenPositionOf(*JoyStickBackground));
    MoveTo(*joys, ScreenPositionOf(*JoyStick));
    JoyStickSetup();
}

void LeftAndroidController::JoyStickSetup() {
    JoyStickBackground->SetLocalScale(Vec3::one * JoyStickBackgroundScaleFactor);
    JoyStick->SetLocalScale(Vec3::one * JoyStickScaleFactor);
}

void LeftAndroidController::JoyStickEnabler(bool Enable) {
    JoyStickBackground->SetActive(Enable);
    JoyStick->SetActive(Enable);
}

void LeftAndroidController::OnPointerDown(const PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) return;
    JoyStickSetup();
    JoyStickEnabler(true);
    PointerDownPosition = {eventData.position.x, eventData.position.y, 0.0f};
    // The ring first: the knob may sit below it in the hierarchy.
    MoveTo(*JoyStickBackground, PointerDownPosition);
    MoveTo(*JoyStick, PointerDownPosition);
    FinalDirection = Vec3::zero;
}

void LeftAndroidController::OnDrag(const PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) return;
    const LevelManager& roster = *LevelManager::level_Manager;
    // With the fighters within 0.4 of each other the drag is ignored: knob and FinalDirection keep
    // their last values until a later drag or the release.
    if (Distance(roster.EnemyFighter()->Position(), roster.PlayerFighter()->Position()) <= 0.4f)
        return;
    PointerDragPosition = {eventData.position.x, eventData.position.y, 0.0f};
    const Vector3 offset = PointerDragPosition - PointerDownPosition;
    const float length = glm::length(offset);
    Vector3 knob = PointerDragPosition;
    // Beyond the radius the knob stays on the circle along the drag: with a radius of 100, an
    // offset of (300, 400) has length 500 and becomes (60, 80).
    if (!(length < MaxStickDistance))
        knob = length > 0.0f ? PointerDownPosition + offset / length * MaxStickDistance
                             : PointerDownPosition;
    MoveTo(*JoyStick, knob);
    // Without a travel radius there is no direction to report (and nothing to divide by).
    if (!(MaxStickDistance > 0.0f)) {
        FinalDirection = Vec3::zero;
        return;
    }
    // Reference pixels run y down; the direction runs y up like the keyboard's "Vertical".
    const Vector3 travel = knob - PointerDownPosition;
    // Dividing by the radius keeps the length within 1, so a partial drag gives a smaller value;
    // the (60, 80) travel above yields (0.6, -0.8).
    FinalDirection = Vector3(travel.x, -travel.y, 0.0f) / MaxStickDistance;
}

void LeftAndroidController::OnPointerUp(const PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) return;
    MoveTo(*JoyStickBackground, ScreenPositionOf(*JoyStickB));
    MoveTo(*JoyStick, ScreenPositionOf(*joys));
    JoyStickEnabler(true);
    FinalDirection = Vec3::zero;
}

}  // namespace tb
