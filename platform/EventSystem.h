#pragma once
// Pointer events and the current selection.
//
// Every finger (the mouse arrives as one more) is routed on its own: when it goes down, the
// top-most active widget under it that accepts touches (an Image, or a Text with
// raycastTarget) is found; the event goes to the nearest object, from that widget up through
// its ancestors, with a component implementing IPointerHandler that takes the event, and every
// such component on that object receives it. Drags and the up go to the object that got the
// down, even after the finger has left it; a click follows the up only when the finger is
// released over that object. A handler that does not take drags (a Button) passes them to the
// nearest ancestor that does (a ScrollView); once such a drag has moved beyond the drag
// threshold, the press no longer ends in a click.
//
//   class LeftAndroidController : public Component, public IPointerHandler {
//       void OnPointerDown(const PointerEventData& e) override { PointerDownPosition = e.position;
//       } void OnDrag(const PointerEventData& e) override { ... }
//   };
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

class AudioSource;
struct AudioClip;
class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};        // reference pixels (see CanvasScaler)
    Vector2 delta{0.0f};           // reference pixels moved since the last event of this pointer
    Vector2 pressPosition{0.0f};   // reference pixels where the pointer went down
    Vector2 screenPosition{0.0f};  // window pixels
    GameObject* pointerPress = nullptr;  // the object that got the down (may be none)
    GameObject* hitObject = nullptr;     // the widget under the pointer at a down or up
    bool dragging = false;               // moved beyond the drag threshold
};

// Bit set of the events a handler takes.
enum PointerEventKind : unsigned {
    kPointerDownEvent = 1u << 0,
    kDragEvent = 1u << 1,
    kPointerUpEvent = 1u << 2,
    kPointerClickEvent = 1u << 3,
    kAllPointerEvents = 0xFu,
};

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    // Runs in the user-interface pass right after input sampling, for the pointer that went down.
    virtual void OnPointerDown(const PointerEventData& eventData) {}
    // Runs in that pass in every frame the pointer moved while held.
    virtual void OnDrag(const PointerEventData& eventData) {}
    // Runs in that pass when the pointer is lifted (or lost).
    virtual void OnPointerUp(const PointerEventData& eventData) {}
    // Runs right after OnPointerUp when the pointer was released over the pressed object.
    virtual void OnPointerClick(const PointerEventData& eventData) {}
    // Which events this handler takes (PointerEventKind bits).
    virtual unsigned HandledPointerEvents() const { return kAllPointerEvents; }
};

// The scene's selection (keyboard and gamepad focus). A pointer going down on a selectable
// widget selects it; going down anywhere else clears the selection. The arrows and Tab move it
// between the buttons a tap could reach (see UISystem), and "Submit" (Enter) clicks it. The
// selection is also there without any EventSystem in the scene.
class EventSystem : public Component {
  public:
    EventSystem();

    // The most recently created active EventSystem, or a detached stand-in when there is none.
    static EventSystem& Get();

    Ref<GameObject> selectedObject;
    // Selected at the first step when nothing is selected yet.
    Ref<GameObject> firstSelectedObject;

    // Played on a button click that does something, through `clickSource` while that source
    // is switched on (the screens' "Sound" switch disables it).
    const AudioClip* clickSound = nullptr;
    Ref<AudioSource> clickSource;

    void SetSelectedGameObject(GameObject* object);
    void PlayClick();

    // Runs once before the first frame step: selects firstSelectedObject when nothing is.
    void Start() override;
    const char* TypeName() const override { return "EventSystem"; }
};

}  // namespace tb
