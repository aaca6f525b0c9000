#pragma once
// Routes touches and keys to widgets and lays widgets out for drawing.
//
// Runs twice a frame: right after input sampling (settles values written since the last pass,
// then delivers pointer down / drag / up / click, see EventSystem.h, then the keys) and after
// LateUpdate (settles values again, sets button tints and places the keyboard focus, so drawing
// sees this frame's state). The layout (every widget's rect) is worked out only when something
// needs it: a touch that begins or ends, a hit test, the keys, drawing, or a change that may
// move the focus or a tint (see `watched_`).
//
// Keys: a KeyShortcut's input presses its button; the arrows move the focus to the nearest
// button in their direction, Tab and Shift+Tab to the next and previous one in reading order,
// and Enter presses the focused one. Only buttons a tap could reach take part (not those under
// an open panel), so a panel that opens takes the focus: it moves to the event system's
// first-selected object when that is among them, else to the first in reading order.
//
//   auto& ui = Engine::Get().GetSystem<UISystem>();
//   Vector2 tap = ui.ScreenCenterOf(playButton);   // window pixels, for the bot
//   GameObject* under = ui.HitTest(tap);
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UIRect.h"

namespace tb {

class Canvas;
class Image;
class KeyShortcut;
class Scrollbar;
class Selectable;
class Slider;
class Text;
class UIRect;

// One drawable widget, in drawing order (back to front).
struct UIDrawItem {
    GameObject* object = nullptr;
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    Rect rect;             // screen pixels
    Vector2 scale{1.0f};   // screen pixels per reference pixel, object scales included
    int sortingOrder = 0;  // of the canvas
};

class UISystem : public System {
  public:
    // Reference pixels a pointer must move before a drag goes to an enclosing scroll handler.
    static constexpr float kDragThreshold = 10.0f;

    // Runs after input sampling: settles values, delivers pointer events.
    void OnInputSampled() override;
    // Runs after LateUpdate: settles values, sets tints.
    void PlatformUpdate() override;
    // Runs before the scene's objects are destroyed: forgets held pointers.
    void OnSceneUnload() override;

    // Every visible widget of every active canvas, back to front (rebuilt on each call, for
    // drawing: fills written out of range are clamped here).
    const std::vector<UIDrawItem>& WidgetsInDrawOrder();
    // The top-most active widget object that accepts touches at a window-pixel point.
    GameObject* HitTest(Vector2 screenPx);
    // The window-pixel centre of an object's rect (where a tap on it lands).
    Vector2 ScreenCenterOf(const GameObject* object) const;
    // The object currently receiving a held pointer's events, or nullptr.
    GameObject* PressedObject(int pointerId) const;
    // The button the keyboard focus is drawn on: the selection, when the keys can reach it.
    GameObject* FocusedObject() const { return focused_.Get(); }
    // The buttons the keys move the focus between, in reading order (rebuilt on each call).
    const std::vector<GameObject*>& NavigationTargets();
    // A KeyShortcut took this input's press in this frame (KeyShortcut::kBack for the back
    // key), so a screen-wide handler of the same key can leave it alone.
    bool KeyTaken(std::string_view inputButton) const;

    // Engine entry points: canvases, widgets with values or tints and key shortcuts announce
    // themselves when created.
    void RegisterCanvas(Canvas* canvas);
    void RegisterScrollbar(Scrollbar* scrollbar);
    void RegisterSlider(Slider* slider);
    void RegisterSelectable(Selectable* selectable);
    void RegisterShortcut(KeyShortcut* shortcut);

  private:
    struct PointerState {
        int id = 0;
        Ref<GameObject> press;  // got the down; receives the up and the click
        Ref<GameObject> drag;   // receives drags
        Vector2 pressPosition{0.0f};
        Vector2 lastPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = true;
        bool seen = false;  // still among this frame's touches
    };

    void CollectCanvases();
    // On an active object under an enabled outermost canvas.
    bool OnShownCanvas(const GameObject* object) const;
    void SettleValues();
    void SetTints();
    void Build(bool forDrawing);
    void EnsureBuilt();
    void Visit(GameObject* object, const UILayout& layout, int sortingOrder, bool forDrawing);
    GameObject* HitTestBuilt(Vector2 screenPx) const;
    static GameObject* HandlerObject(GameObject* from, unsigned kind);
    void Deliver(GameObject* target, unsigned kind, const PointerEventData& data);
    void Begin(int id, Vector2 screenPx);
    void Move(PointerState& p, Vector2 screenPx);
    void End(PointerState& p, Vector2 screenPx, bool canceled);
    PointerEventData MakeData(const PointerState& p, Vector2 screenPx) const;
    void UpdateSelection(GameObject* press);

    struct Target {
        GameObject* object;
        Vector2 center;  // screen pixels
    };
    // A tap at the object's centre would reach it (nothing on top takes it).
    bool Reachable(const GameObject* object, Vector2 centerPx) const;
    void CollectTargets();
    const Target* FindTarget(const GameObject* object) const;
    GameObject* DefaultTarget() const;
    GameObject* Neighbour(const Target& from, Vector2 direction) const;
    void HandleKeys();
    void HandleShortcuts();
    void HandleNavigation();
    void HandleSubmit();
    void PlaceFocus();
    size_t Watched();

    std::vector<Ref<Canvas>> canvases_;  // creation order
    std::vector<Ref<Scrollbar>> scrollbars_;
    std::vector<Ref<Slider>> sliders_;
    std::vector<Ref<Selectable>> selectables_;
    // The shown outermost canvases by sorting order. Owner: CollectCanvases, which sorts again
    // only when the engine's StructureVersion (a canvas made, destroyed, switched, moved under
    // another) or a fold of the sorting orders moved; a scene unload forgets it.
    std::vector<Canvas*> sorted_;
    unsigned long sortedStructure_ = ~0ul;
    size_t sortedOrders_ = 0;
    // The layout cache: owned here, filled by Build, and stale as soon as components may have
    // run (each pass clears built_), so a pass rebuilds it at most once and only on demand.
    std::vector<UIDrawItem> items_;
    bool built_ = false;
    std::vector<PointerState> pointers_;
    std::vector<Ref<KeyShortcut>> shortcuts_;
    std::vector<Target> targets_;
    std::vector<GameObject*> targetObjects_;
    size_t targetsSignature_ = 0;
    Ref<GameObject> focused_;
    // Tints and the focus placement are redone only when what they read may have changed.
    // Owner: PlatformUpdate. Stale when the engine's StructureVersion moved (an object switched,
    // a component added, enabled, disabled or destroyed), a touch began or ended or a key acted
    // in this frame (`inputActed_`), or `Watched()` differs: the fold of the screen scale, the
    // canvases' sorting orders, the selection, UIRect::HitLayoutVersion (a rect's fields and
    // its object's scale; not those of a rect that only draws, such as the joystick's knob
    // while a thumb drags it: it neither takes touches nor has rects laid out against it, so
    // it cannot move a tint or the focus) and every selectable (interactable, pressed, colours,
    // target image and its raycast flag). A widget without a UIRect fills its parent, so it moves
    // with it.
    unsigned long watchedStructure_ = ~0ul;
    size_t watched_ = 0;
    bool inputActed_ = true;
    Ref<GameObject> submitted_;          // held by Enter until it comes up
    std::array<std::string, 16> taken_;  // inputs a shortcut took in frame `takenFrame_`
    size_t takenCount_ = 0;
    long takenFrame_ = -1;
};

}  // namespace tb
