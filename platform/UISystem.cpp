/*
 * Flattens the canvas trees into one list of widgets in drawing order and routes touches and keys
 * to the objects in it. Build fills items_ from the sorted canvases; hit tests read it from the
 * back, so the top-most widget wins, and CollectTargets picks from it the buttons the keyboard can
 * reach. OnInputSampled settles values, then delivers touches, then keys. PlatformUpdate settles
 * values again after the frame's other code ran, and sets tints and focus only when input acted or
 * something they depend on changed. Handlers may create, hide or destroy objects, which is why
 * many loops go by index and state is written before a call rather than after it.
 */
#include "platform/UISystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/KeyShortcut.h"
#include "platform/Scrollbar.h"
#include "platform/Selectable.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace tb {

namespace {

// An object that takes only one of the two still becomes the pressed object, so a handler that
// wants just the click is found when the finger goes down.
constexpr unsigned kPressKinds = kPointerDownEvent | kPointerClickEvent;

// Looks at the component alone; callers that need its object to be active check that themselves.
bool Usable(const Component* c) {
    return c->IsAlive() && c->IsEnabled();
}

// Starts at the parent, so the object's own canvas does not count. A disabled canvas above does
// count.
bool HasCanvasAbove(const GameObject* o) {
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        for (const auto& owned : p->Components())
            if (owned->IsAlive() && KindOf(*owned) == WidgetKind::Canvas) return true;
    return false;
}

// Items are kept in screen pixels, so a touch position can be tested against them without
// conversion.
Rect ToPixels(const Rect& r, float s) {
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace

// There is no matching removal: a destroyed canvas leaves a null reference, which CollectCanvases
// erases. The other lists work the same way, each cleaned by a pass that walks it.
void UISystem::RegisterCanvas(Canvas* canvas) {
    canvases_.emplace_back(canvas);
}

void UISystem::RegisterScrollbar(Scrollbar* scrollbar) {
    scrollbars_.emplace_back(scrollbar);
}

void UISystem::RegisterSlider(Slider* slider) {
    sliders_.emplace_back(slider);
}

void UISystem::RegisterSelectable(Selectable* selectable) {
    selectables_.emplace_back(selectable);
}

void UISystem::RegisterShortcut(KeyShortcut* shortcut) {
    shortcuts_.emplace_back(shortcut);
}

// --- Values, tints, layout and drawing order --------------------------------------------------

void UISystem::CollectCanvases() {
    // The sorted list is reused until the structure version or a sorting order changes. Both are
    // compared because sortingOrder is a plain field, and writing it does not announce itself.
    const unsigned long structure = Engine::Get().StructureVersion();
    // Multiplying by 31 makes the place in the list matter: two canvases with orders 1 and 2 give
    // 1955, with 2 and 1 they give 1985.
    size_t orders = canvases_.size();
    for (const Ref<Canvas>& ref : canvases_)
        if (const Canvas* c = ref.Get())
            orders = orders * 31 + static_cast<size_t>(static_cast<unsigned>(c->sortingOrder));
    if (structure == sortedStructure_ && orders == sortedOrders_) return;
    sortedStructure_ = structure;
    sortedOrders_ = orders;
    // Goes before the loop below, which uses the references without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c == nullptr; });
    sorted_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c->IsEnabled() || c->gameObject == nullptr || !c->gameObject->ActiveInHierarchy())
            continue;
        if (HasCanvasAbove(c->gameObject)) continue;  // drawn inside the outer canvas
        // Insertion keeps creation order among equal sorting orders (and allocates nothing).
        auto at = std::upper_bound(
            sorted_.begin(), sorted_.end(), c,
            [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        sorted_.insert(at, c);
    }
}

// Relies on sorted_ being current, so CollectCanvases has to run first. An object under a nested
// canvas is found through the outermost one.
bool UISystem::OnShownCanvas(const GameObject* object) const {
    // sorted_ holds exactly the enabled, active outermost canvases.
    if (!object->ActiveInHierarchy()) return false;
    for (const GameObject* o = object; o; o = o->Parent())
        for (const Canvas* c : sorted_)
            if (c->gameObject == o) return true;
    return false;
}

void UISystem::SettleValues() {
    CollectCanvases();
    // Scrollbars move their content even while the bar itself is hidden.
    std::erase_if(scrollbars_, [](const Ref<Scrollbar>& b) { return b == nullptr; });
    // By index, reading the reference anew each round: a Refresh may run code that adds to the
    // list or destroys a bar further on.
    for (size_t i = 0; i < scrollbars_.size(); ++i)
        if (Scrollbar* bar = scrollbars_[i].Get(); bar && bar->IsEnabled())
            Engine::Get().Guarded("UI scrollbar", bar, [bar] { bar->Refresh(); });
    // A value written straight into a shown slider's field is clamped, shown and announced.
    std::erase_if(sliders_, [](const Ref<Slider>& s) { return s == nullptr; });
    // Unlike scrollbars, hidden sliders are skipped; a value written to one is settled once the
    // slider is shown.
    for (size_t i = 0; i < sliders_.size(); ++i)
        if (Slider* slider = sliders_[i].Get();
            slider && Usable(slider) && slider->gameObject && OnShownCanvas(slider->gameObject))
            Engine::Get().Guarded("UI slider", slider, [slider] { slider->Refresh(); });
}

// Uses sorted_ as SettleValues left it. When two selectables share a target image, the one
// registered later decides the tint.
void UISystem::SetTints() {
    std::erase_if(selectables_, [](const Ref<Selectable>& s) { return s == nullptr; });
    for (const Ref<Selectable>& ref : selectables_) {
        Selectable* selectable = ref.Get();
        if (!Usable(selectable) || !selectable->gameObject ||
            !OnShownCanvas(selectable->gameObject))
            continue;
        if (Image* target = selectable->TargetImage()) target->tint = selectable->CurrentTint();
    }
}

// Goes depth first, an object's own graphics before its children, so children draw over their
// parent and later siblings over earlier ones. Handing the layout down lays out each object once
// instead of climbing to the root for every widget.
void UISystem::Visit(GameObject* object, const UILayout& layout, int sortingOrder,
                     bool forDrawing) {
    // The object's own flag is enough: the root was checked through the whole hierarchy by
    // CollectCanvases, and an inactive parent returns here before its children are reached.
    if (!object->ActiveSelf()) return;
    const float s = CanvasScaler::Scale();
    for (const auto& owned : object->Components()) {
        Component* c = owned.get();
        if (!Usable(c)) continue;
        // One item per graphic, so an object with both an image and a text appears twice with the
        // same rect.
        UIDrawItem item{object,           nullptr,     nullptr, ToPixels(layout.rect, s),
                        layout.scale * s, sortingOrder};
        const WidgetKind kind = KindOf(*c);
        if (kind == WidgetKind::Image) {
            auto* image = static_cast<Image*>(c);
            // Only the drawing pass corrects the field; a hit test leaves component values as they
            // are.
            if (forDrawing) image->fillAmount = Clamp01(image->fillAmount);
            item.image = image;
        } else if (kind == WidgetKind::Text) {
            item.text = static_cast<const Text*>(c);
        } else {
            continue;
        }
        items_.push_back(item);
    }
    // A nested canvas is laid out against the whole screen by ChildLayout, yet keeps the sorting
    // order of the outer one.
    for (GameObject* child : object->Children())
        Visit(child, ChildLayout(layout, child), sortingOrder, forDrawing);
}

// The list holds plain pointers to objects and components, so it describes the moment it was built
// and is made anew for each new use.
void UISystem::Build(bool forDrawing) {
    CollectCanvases();
    items_.clear();
    const Vector2 screen = CanvasScaler::ReferenceSize();
    const UILayout full{Rect{0.0f, 0.0f, screen.x, screen.y}, Vector2(1.0f)};
    for (Canvas* c : sorted_)
        Visit(c->gameObject, full, c->sortingOrder, forDrawing);
    // Lets EnsureBuilt reuse the list for further touches of the same input pass; OnInputSampled
    // clears the flag.
    built_ = true;
}

void UISystem::EnsureBuilt() {
    if (!built_) Build(false);
}

// The returned reference is to the shared list, so the next Build or hit test overwrites what the
// caller sees.
const std::vector<UIDrawItem>& UISystem::WidgetsInDrawOrder() {
    Build(true);
    return items_;
}

// A graphic that is no raycast target lets the point through to whatever lies beneath. The result
// is the object of the graphic itself; HandlerObject then finds who reacts.
GameObject* UISystem::HitTestBuilt(Vector2 screenPx) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const bool accepts =
            (it->image && it->image->raycastTarget) || (it->text && it->text->raycastTarget);
        if (accepts && it->rect.Contains(screenPx)) return it->object;
    }
    return nullptr;
}

// Builds afresh because a caller may have moved or switched widgets since the last list was made.
GameObject* UISystem::HitTest(Vector2 screenPx) {
    Build(false);
    return HitTestBuilt(screenPx);
}

// Climbs the tree instead of searching items_, so it works for objects that draw nothing.
Vector2 UISystem::ScreenCenterOf(const GameObject* object) const {
    return CanvasScaler::ToScreen(ResolveLayout(object).rect.Center());
}

// Once a drag has taken over, press is empty and the dragged object is reported instead. An
// unknown id gives null.
GameObject* UISystem::PressedObject(int pointerId) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointerId) return p.press.Get() ? p.press.Get() : p.drag.Get();
    return nullptr;
}

// --- Pointer delivery --------------------------------------------------------------------------

GameObject* UISystem::HandlerObject(GameObject* from, unsigned kinds) {
    // The search starts at the object itself and stops at the nearest one that takes one of the
    // kinds, so a touch on a button's label ends up at the button.
    for (GameObject* o = from; o; o = o->Parent())
        for (const auto& owned : o->Components()) {
            if (!Usable(owned.get())) continue;
            if (auto* h = ComponentCast<IPointerHandler>(owned.get());
                h && (h->HandledPointerEvents() & kinds) != 0)
                return o;
        }
    return nullptr;
}

void UISystem::Deliver(GameObject* target, unsigned kind, const PointerEventData& data) {
    if (target == nullptr) return;
    const auto& components = target->Components();
    // By index: a handler may add components.
    for (size_t i = 0; i < components.size(); ++i) {
        // Asked again before every component, because the handler before it may have destroyed or
        // hidden the object.
        if (!target->IsAlive() || !target->ActiveInHierarchy()) return;
        Component* c = components[i].get();
        if (!Usable(c)) continue;
        auto* h = ComponentCast<IPointerHandler>(c);
        if (h == nullptr || (h->HandledPointerEvents() & kind) == 0) continue;
        Engine::Get().Guarded("UI pointer event", c, [&] {
            switch (kind) {
                case kPointerDownEvent:
                    h->OnPointerDown(data);
                    break;
                case kDragEvent:
                    h->OnDrag(data);
                    break;
                case kPointerUpEvent:
                    h->OnPointerUp(data);
                    break;
                case kPointerClickEvent:
                    h->OnPointerClick(data);
                    break;
                default:
                    break;
            }
        });
    }
}

// Expects lastPosition to be still the previous one: from (100, 50) to (104, 50) the delta is (4,
// 0), and updating it first would give zero. hitObject is left to the caller.
PointerEventData UISystem::MakeData(const PointerState& p, Vector2 screenPx) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = CanvasScaler::ToReference(screenPx);
    d.delta = d.position - p.lastPosition;
    d.pressPosition = p.pressPosition;
    d.screenPosition = screenPx;
    d.pointerPress = p.press.Get();
    d.dragging = p.dragging;
    return d;
}

// The nearest Selectable decides alone. If it is not interactable the selection is cleared rather
// than passed further up, and a touch that meets no Selectable clears it as well.
void UISystem::UpdateSelection(GameObject* hit) {
    GameObject* selected = nullptr;
    for (GameObject* o = hit; o; o = o->Parent())
        if (const Selectable* s = o->GetComponent<Selectable>()) {
            if (s->IsInteractable()) selected = o;
            break;
        }
    EventSystem::Get().SetSelectedGameObject(selected);
}

void UISystem::Begin(int id, Vector2 screenPx) {
    // Touches that begin in the same input pass share one list, unless something has rebuilt it in
    // between.
    EnsureBuilt();
    GameObject* hit = HitTestBuilt(screenPx);
    PointerState p;
    p.id = id;
    p.press = HandlerObject(hit, kPressKinds);
    p.drag = HandlerObject(hit, kDragEvent);
    p.pressPosition = CanvasScaler::ToReference(screenPx);
    p.lastPosition = p.pressPosition;
    // A handler that takes both gets every movement; otherwise the drag waits for the threshold.
    p.dragging = p.drag != nullptr && p.drag == p.press;
    // Without this the sweep at the end of OnInputSampled would take the new pointer for a
    // vanished one and cancel it in its first frame.
    p.seen = true;
    // Stored before the event goes out, so a down handler that asks PressedObject gets an answer,
    // and the selection has already moved too.
    pointers_.push_back(p);
    UpdateSelection(hit);
    PointerEventData d = MakeData(p, screenPx);
    d.hitObject = hit;
    // The finger has not moved yet, so the down event reports no drag even when the pointer state
    // starts out dragging.
    d.dragging = false;
    Deliver(p.press.Get(), kPointerDownEvent, d);
}

void UISystem::Move(PointerState& p, Vector2 screenPx) {
    const Vector2 at = CanvasScaler::ToReference(screenPx);
    // A finger that rests produces no drag events.
    if (at == p.lastPosition) return;
    // Both points are in reference pixels, so the distance a finger has to travel on the screen
    // grows with the canvas scale.
    if (!p.dragging && p.drag != nullptr && glm::distance(at, p.pressPosition) >= kDragThreshold) {
        // A scroll handler takes over: the pressed control is let go and will not click.
        p.dragging = true;
        p.eligibleForClick = false;
        if (GameObject* pressed = p.press.Get()) {
            const PointerEventData up = MakeData(p, screenPx);
            // Cleared between making the event and sending it: the event still names the pressed
            // object, while PressedObject already reports the dragged one.
            p.press = nullptr;
            Deliver(pressed, kPointerUpEvent, up);
        }
    }
    // Made anew after a takeover, so the drag event says dragging and names no pressed object. Its
    // delta covers only the latest movement, not the way since the press.
    const PointerEventData d = MakeData(p, screenPx);
    p.lastPosition = at;
    if (p.dragging) Deliver(p.drag.Get(), kDragEvent, d);
}

// Takes screen pixels, so callers that have only lastPosition multiply it by the scale first.
void UISystem::End(PointerState& p, Vector2 screenPx, bool canceled) {
    // The last stretch of the movement counts too: it reaches the drag handler, and if it crosses
    // the threshold the release no longer clicks.
    Move(p, screenPx);
    if (!canceled) EnsureBuilt();
    GameObject* hit = canceled ? nullptr : HitTestBuilt(screenPx);
    PointerEventData d = MakeData(p, screenPx);
    d.hitObject = hit;
    GameObject* pressed = p.press.Get();
    GameObject* dragged = p.dragging ? p.drag.Get() : nullptr;
    // The release has to lead to the same handler as the press, not to the same graphic: pressing
    // a button's label and letting go on its icon clicks. Sliding off the button and letting go
    // elsewhere does not.
    const bool click = !canceled && p.eligibleForClick && pressed != nullptr &&
                       HandlerObject(hit, kPressKinds) == pressed;
    // Emptied before the events, so the pointer no longer counts as pressing while the handlers
    // run; the data made above still names the object.
    p.press = nullptr;
    p.drag = nullptr;
    Deliver(pressed, kPointerUpEvent, d);
    // An object that was both pressed and dragged gets a single up event.
    if (dragged != nullptr && dragged != pressed) Deliver(dragged, kPointerUpEvent, d);
    // The click follows the up event, so a control is let go before it acts.
    if (click) Deliver(pressed, kPointerClickEvent, d);
}

// Frame phase 1, right after input sampling.
void UISystem::OnInputSampled() {
    SettleValues();
    built_ = false;  // the layout is built on demand, by the first hit test of this pass
    // Whatever is still unmarked after the touches have been read has no touch behind it any more.
    for (PointerState& p : pointers_)
        p.seen = false;

    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const Touch& t = Input::GetTouch(i);
        // Touches that begin or end force the late pass in PlatformUpdate; a finger that moves or
        // rests does so only if it changes something watched.
        if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) inputActed_ = true;
        auto it = std::find_if(pointers_.begin(), pointers_.end(),
                               [&](const PointerState& p) { return p.id == t.fingerId; });
        if (it != pointers_.end() && t.phase == TouchPhase::Began) {
            // A new touch under an id we still held: the old one was lost.
            End(*it, it->lastPosition * CanvasScaler::Scale(), true);
            pointers_.erase(it);
            it = pointers_.end();
        }
        if (it == pointers_.end()) {
            // A touch first met in the middle, such as one held across a scene unload, is ignored
            // until the finger is lifted and put down again.
            if (t.phase == TouchPhase::Began) Begin(t.fingerId, t.position);
            continue;
        }
        it->seen = true;
        const size_t index = static_cast<size_t>(it - pointers_.begin());
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            End(pointers_[index], t.position, t.phase == TouchPhase::Canceled);
            // The id -1 keeps the sweep from ending this pointer a second time, and a new touch
            // with the same finger id later in this pass starts fresh.
            pointers_[index].id = -1;  // removed below
            pointers_[index].seen = false;
        } else {
            Move(pointers_[index], t.position);
        }
    }
    // Pointers that vanished without an end (input reset) are let go without a click.
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (!pointers_[i].seen && pointers_[i].id != -1)
            End(pointers_[i], pointers_[i].lastPosition * CanvasScaler::Scale(), true);
    std::erase_if(pointers_, [](const PointerState& p) { return !p.seen; });

    // Keys come after touches, so they act on what the pointer handlers have left behind.
    HandleKeys();
}

// Frame phase 8, after LateUpdate and before drawing.
void UISystem::PlatformUpdate() {
    SettleValues();
    const unsigned long structure = Engine::Get().StructureVersion();
    const size_t watched = Watched();
    // In a quiet frame the tints and the focus are still right, and building the list is skipped.
    if (!inputActed_ && structure == watchedStructure_ && watched == watched_) return;
    const GameObject* selected = EventSystem::Get().selectedObject.Get();
    SetTints();
    Build(false);  // the keyboard focus goes by where the buttons are
    PlaceFocus();
    // Of what is watched, only the selection can have moved since the fold above (tints are
    // not watched, and no component ran): fold again only when the focus moved it.
    watchedStructure_ = Engine::Get().StructureVersion();
    watched_ = EventSystem::Get().selectedObject.Get() == selected ? watched : Watched();
    inputActed_ = false;
}

namespace {

// Folds one word into the watch: the multiply stays off the dependency chain, so the few dozen
// selectables cost well under a microsecond.
void Fold(size_t& h, std::uint64_t word) {
    // The rotation makes the order of the words matter, so two values that trade places change the
    // result.
    h = std::rotl(h, 7) + word * 0x9E3779B97F4A7C15ull;
}

void Fold(size_t& h, float v) {
    // Compares bit patterns, not values: 0.0 and -0.0 count as different, which costs no more than
    // one extra pass.
    Fold(h, std::uint64_t{std::bit_cast<std::uint32_t>(v)});
}

void Fold(size_t& h, Vector2 v) {
    // Packs x into the upper and y into the lower 32 bits, so two floats take a single multiply.
    Fold(h, std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32 |
                std::bit_cast<std::uint32_t>(v.y));
}

void Fold(size_t& h, const void* p) {
    Fold(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

void Fold(size_t& h, const Color& c) {
    Fold(h, Vector2(c.r, c.g));
    Fold(h, Vector2(c.b, c.a));
}

}  // namespace

// Gathers what tints and focus depend on and what can change without moving the structure version.
// A new input to either has to be folded in here, or PlatformUpdate will not notice its changes.
size_t UISystem::Watched() {
    size_t h = 0;
    Fold(h, CanvasScaler::Scale());
    Fold(h, CanvasScaler::ReferenceSize());
    for (const Ref<Canvas>& c : canvases_)
        if (const Canvas* canvas = c.Get())
            Fold(h, static_cast<std::uint64_t>(static_cast<unsigned>(canvas->sortingOrder)));
    const EventSystem& events = EventSystem::Get();
    Fold(h, events.selectedObject.Get());
    Fold(h, events.firstSelectedObject.Get());
    // The narrower version is read on purpose: moving a label that takes no touches cannot affect
    // the focus and should not trigger a build.
    Fold(h, static_cast<std::uint64_t>(UIRect::HitLayoutVersion()));
    for (const Ref<Selectable>& ref : selectables_) {
        const Selectable* sel = ref.Get();
        // A hidden one counts again when it is shown, which moves the structure version.
        if (sel == nullptr || sel->gameObject == nullptr || !sel->gameObject->ActiveInHierarchy())
            continue;
        const Image* target = sel->targetGraphic.Get();
        // Three flags in one word, at bits 0, 1 and 2: interactable and pressed without a raycast
        // target gives 3.
        Fold(h, static_cast<std::uint64_t>(sel->interactable) |
                    static_cast<std::uint64_t>(sel->IsPressed()) << 1 |
                    static_cast<std::uint64_t>(target && target->raycastTarget) << 2);
        Fold(h, target);
        // A colour changed in code has to reach the image through SetTints, so the colours are
        // part of the watch.
        Fold(h, sel->colors.normalColor);
        Fold(h, sel->colors.pressedColor);
        Fold(h, sel->colors.disabledColor);
    }
    return h;
}

// Before a scene's objects are destroyed.
void UISystem::OnSceneUnload() {
    // Pointers are dropped without up events. The sorted canvases and targets are plain pointers
    // and would outlive the objects they name.
    pointers_.clear();
    sorted_.clear();
    // Differs from the version a normal count would reach, so the next CollectCanvases sorts
    // again.
    sortedStructure_ = ~0ul;
    targets_.clear();
    // Zero is the signature of an empty target list, so the first buttons of the next scene count
    // as a change and receive the focus.
    targetsSignature_ = 0;
    inputActed_ = true;
}

// --- Keys --------------------------------------------------------------------------------------

namespace {

// A shortcut works through the Button beside it, so without one it is passed over.
bool ShortcutUsable(const KeyShortcut* s) {
    return s->IsEnabled() && s->gameObject != nullptr && s->gameObject->ActiveInHierarchy() &&
           s->GetComponent<Button>() != nullptr;
}

bool WentDown(const KeyShortcut* s) {
    return s->inputButton == KeyShortcut::kBack ? Input::BackPressed()
                                                : Input::GetButtonDown(s->inputButton);
}

// For the back key this is true in every frame, so callers combine it with IsHeld.
bool WentUp(const KeyShortcut* s) {
    // The back key is a single press: it lets go in the frame it went down.
    return s->inputButton == KeyShortcut::kBack ? true : Input::GetButtonUp(s->inputButton);
}

// Has to cover the keys of the table in HandleNavigation: HandleKeys returns early when none of
// these went down, and a key missing here would do nothing on its own.
constexpr const char* kNavigationKeys[] = {ui_input::kUp,    ui_input::kDown, ui_input::kLeft,
                                           ui_input::kRight, ui_input::kNext, ui_input::kPrevious};

}  // namespace

// Judges by the centre alone: a button whose middle lies under another touch-taking panel is out
// of reach even if its edge shows. It reads items_, so the list has to be built.
bool UISystem::Reachable(const GameObject* object, Vector2 centerPx) const {
    return HandlerObject(HitTestBuilt(centerPx), kPressKinds) == object;
}

void UISystem::CollectTargets() {
    targets_.clear();
    for (const UIDrawItem& item : items_) {
        if (item.image == nullptr || !item.image->raycastTarget) continue;
        GameObject* o = item.object;
        const Button* b = o->GetComponent<Button>();
        if (b == nullptr || !Usable(b) || !b->navigable || !b->IsInteractable()) continue;
        // A button with several images is entered once, at the first image that made it a target.
        if (FindTarget(o) != nullptr) continue;
        const Vector2 center = item.rect.Center();
        if (Reachable(o, center)) targets_.push_back(Target{o, center});
    }
    // Reading order: rows top to bottom (a few pixels of slack), left to right within a row.
    // An insertion sort: a handful of buttons, sorted every frame without allocating.
    const auto before = [](const Target& a, const Target& b) {
        // Rows are bands of 8 pixels: centres at 100 and 103 both fall in band 12, while 104
        // starts band 13. Fixed bands keep the order consistent, which comparing pairs by distance
        // would not.
        const float rowA = std::floor(a.center.y / 8.0f), rowB = std::floor(b.center.y / 8.0f);
        return rowA != rowB ? rowA < rowB : a.center.x < b.center.x;
    };
    // Equal neighbours are not swapped, so buttons with the same row and x stay in drawing order.
    for (size_t i = 1; i < targets_.size(); ++i)
        for (size_t j = i; j > 0 && before(targets_[j], targets_[j - 1]); --j)
            std::swap(targets_[j], targets_[j - 1]);
}

// Returns a member that is refilled on every call; a caller that keeps the list longer has to copy
// it.
const std::vector<GameObject*>& UISystem::NavigationTargets() {
    Build(false);
    CollectTargets();
    targetObjects_.clear();
    for (const Target& t : targets_)
        targetObjects_.push_back(t.object);
    return targetObjects_;
}

// The result points into targets_ and is lost with the next CollectTargets.
const UISystem::Target* UISystem::FindTarget(const GameObject* object) const {
    if (object == nullptr) return nullptr;
    for (const Target& t : targets_)
        if (t.object == object) return &t;
    return nullptr;
}

// The scene's first selected object is used only while it is reachable; otherwise the first button
// in reading order takes its place.
GameObject* UISystem::DefaultTarget() const {
    if (targets_.empty()) return nullptr;
    if (const Target* first = FindTarget(EventSystem::Get().firstSelectedObject.Get()))
        return first->object;
    return targets_.front().object;
}

GameObject* UISystem::Neighbour(const Target& from, Vector2 direction) const {
    // The nearest button ahead, straying sideways counting double; past the last one in a
    // direction, round to the farthest one back along the same line.
    const Target* ahead = nullptr;
    const Target* back = nullptr;
    float bestAhead = 0.0f, bestBack = 0.0f, backAside = 0.0f;
    for (const Target& t : targets_) {
        if (t.object == from.object) continue;
        const Vector2 v = t.center - from.center;
        // Splits the way to the other button into the part along the direction and the part across
        // it; direction has length 1, so both are in pixels.
        const float along = glm::dot(v, direction);
        const float aside = std::fabs(v.x * direction.y - v.y * direction.x);
        if (along > 0.5f && aside <= along * 2.0f) {
            // Going right from (0, 0), a button at (100, 0) scores 100 and one at (60, 30) scores
            // 120, so the straight one wins although the other is nearer.
            const float score = along + 2.0f * aside;
            if (ahead == nullptr || score < bestAhead) {
                ahead = &t;
                bestAhead = score;
            }
        } else if (along < -0.5f && aside <= -along * 0.5f) {
            // With buttons at x = 0, 100 and 200, going right from 200 finds nothing ahead and
            // takes the one at 0, the farthest back. At equal distance the one less to the side
            // wins.
            if (back == nullptr || -along > bestBack || (-along == bestBack && aside < backAside)) {
                back = &t;
                bestBack = -along;
                backAside = aside;
            }
        }
    }
    if (ahead) return ahead->object;
    // With no button in either direction the focus stays where it is.
    return back ? back->object : from.object;
}

void UISystem::HandleKeys() {
    // A cheap look at the keys first, so a frame without a relevant one builds no list.
    bool any = Input::BackPressed() || Input::GetButtonDown(ui_input::kSubmit) ||
               Input::GetButtonUp(ui_input::kSubmit);
    for (const char* key : kNavigationKeys)
        any = any || Input::GetButtonDown(key);
    for (size_t i = 0; i < shortcuts_.size() && !any; ++i)
        if (const KeyShortcut* s = shortcuts_[i].Get())
            any = WentDown(s) || (s->IsHeld() && WentUp(s));
    if (!any) return;
    inputActed_ = true;
    // Pointer events of this frame may have opened or closed a panel.
    Build(false);
    HandleShortcuts();
    CollectTargets();
    // Comes before the submit key, so a direction and submit in the same frame activate the button
    // just moved to.
    HandleNavigation();
    HandleSubmit();
}

void UISystem::HandleShortcuts() {
    std::erase_if(shortcuts_, [](const Ref<KeyShortcut>& s) { return s == nullptr; });
    // One key press acts once: every shortcut of an input is weighed before any of them acts.
    std::array<std::string_view, 16> decided{};
    size_t decidedCount = 0;
    KeyShortcut* chosen[16] = {};
    for (size_t i = 0; i < shortcuts_.size() && decidedCount < decided.size(); ++i) {
        KeyShortcut* s = shortcuts_[i].Get();
        if (s == nullptr || !ShortcutUsable(s) || !WentDown(s)) continue;
        const std::string_view key = s->inputButton;
        // This input was already weighed for an earlier shortcut in the list.
        if (std::find(decided.begin(), decided.begin() + static_cast<long>(decidedCount), key) !=
            decided.begin() + static_cast<long>(decidedCount))
            continue;
        // The top-most reachable one: the one drawn last.
        KeyShortcut* best = nullptr;
        long bestOrder = -1;
        for (const Ref<KeyShortcut>& ref : shortcuts_) {
            KeyShortcut* other = ref.Get();
            if (other == nullptr || other->inputButton != key || !ShortcutUsable(other)) continue;
            GameObject* o = other->gameObject;
            if (!Reachable(o, ScreenCenterOf(o))) continue;
            // Searches from the top down and stops at the best place so far, so a later candidate
            // replaces the current one only if it is drawn above it.
            for (long k = static_cast<long>(items_.size()) - 1; k > bestOrder; --k)
                if (items_[static_cast<size_t>(k)].object == o) {
                    best = other;
                    bestOrder = k;
                    break;
                }
        }
        // Stored even when nothing was reachable, so the other shortcuts of this input do not
        // repeat the search.
        chosen[decidedCount] = best;
        decided[decidedCount++] = key;
    }
    // Let go first (a key that came up), then press: a press may switch objects on and off.
    for (size_t i = 0; i < shortcuts_.size(); ++i)
        if (KeyShortcut* s = shortcuts_[i].Get(); s && s->IsHeld() && WentUp(s) && !WentDown(s))
            Engine::Get().Guarded("UI key up", s, [s] { s->KeyUp(); });
    // The list of taken inputs is emptied on first use in a frame; until then the old frame number
    // keeps KeyTaken from believing it.
    if (takenFrame_ != Engine::Get().FrameIndex()) {
        takenCount_ = 0;
        takenFrame_ = Engine::Get().FrameIndex();
    }
    for (size_t i = 0; i < decidedCount; ++i) {
        KeyShortcut* s = chosen[i];
        // An input whose shortcuts are out of reach is not marked as taken and stays free for
        // other code.
        if (s == nullptr) continue;
        // Marked before the press, so code that runs inside KeyDown already sees the input as
        // used.
        if (takenCount_ < taken_.size()) taken_[takenCount_++].assign(decided[i]);
        // KeyDown may destroy the shortcut; this reference tells whether it can still be let go
        // below.
        const Ref<KeyShortcut> alive(s);
        Engine::Get().Guarded("UI key down", s, [s] { s->KeyDown(); });
        if (alive != nullptr && s->inputButton == KeyShortcut::kBack)
            Engine::Get().Guarded("UI key up", s, [s] { s->KeyUp(); });
    }
}

// True only within the frame in which a shortcut took the input.
bool UISystem::KeyTaken(std::string_view inputButton) const {
    return takenFrame_ == Engine::Get().FrameIndex() &&
           std::find(taken_.begin(), taken_.begin() + static_cast<long>(takenCount_),
                     inputButton) != taken_.begin() + static_cast<long>(takenCount_);
}

void UISystem::HandleNavigation() {
    struct Move {
        const char* key;
        Vector2 direction;  // screen pixels, y down; zero for Tab order
        int step;
    };
    static constexpr Move kMoves[] = {
        {ui_input::kUp, {0, -1}, 0},   {ui_input::kDown, {0, 1}, 0},
        {ui_input::kLeft, {-1, 0}, 0}, {ui_input::kRight, {1, 0}, 0},
        {ui_input::kNext, {0, 0}, 1},  {ui_input::kPrevious, {0, 0}, -1},
    };
    if (targets_.empty()) return;
    EventSystem& events = EventSystem::Get();
    // Several keys in one frame act in table order, each starting from where the one before it
    // left the selection.
    for (const Move& m : kMoves) {
        if (!Input::GetButtonDown(m.key)) continue;
        const Target* current = FindTarget(events.selectedObject.Get());
        if (current == nullptr) {
            // The first key shows where the focus is before it moves it.
            events.SetSelectedGameObject(DefaultTarget());
        } else if (m.step != 0) {
            // Adding n keeps the index from going negative: with 4 targets, one step back from 0
            // gives (0 - 1 + 4) % 4 = 3, and one step on from 3 gives 0.
            const long n = static_cast<long>(targets_.size());
            const long at = current - targets_.data();
            events.SetSelectedGameObject(
                targets_[static_cast<size_t>((at + m.step + n) % n)].object);
        } else {
            events.SetSelectedGameObject(Neighbour(*current, m.direction));
        }
        focused_ = events.selectedObject.Get();
    }
}

void UISystem::HandleSubmit() {
    // A second press also lets go of the button still held, in case its key-up never arrived.
    if (Input::GetButtonUp(ui_input::kSubmit) || Input::GetButtonDown(ui_input::kSubmit))
        if (GameObject* held = submitted_.Get()) {
            submitted_ = nullptr;
            if (Button* b = held->GetComponent<Button>()) b->Release();
        }
    if (!Input::GetButtonDown(ui_input::kSubmit)) return;
    // The selection counts only while it is a target, so a hidden, covered or disabled button does
    // not react to the key.
    const Target* target = FindTarget(EventSystem::Get().selectedObject.Get());
    if (target == nullptr) return;
    Button* b = target->object->GetComponent<Button>();
    submitted_ = target->object;
    // The click comes with the key going down, not up as for a pointer; the button stays pressed
    // until the key is released.
    b->Press();
    b->Click();
}

// Reads items_, so Build has to come first.
void UISystem::PlaceFocus() {
    CollectTargets();
    // A sum does not depend on order, so buttons that only move leave the signature alone; one
    // that appears or disappears changes it.
    size_t signature = targets_.size();
    for (const Target& t : targets_)
        signature += std::hash<const void*>{}(t.object) * 0x9E3779B97F4A7C15ull;
    EventSystem& events = EventSystem::Get();
    const Target* current = FindTarget(events.selectedObject.Get());
    // A panel opened or closed: the focus goes to it, unless it is already among its buttons.
    if (signature != targetsSignature_) {
        targetsSignature_ = signature;
        if (current == nullptr && !targets_.empty()) {
            events.SetSelectedGameObject(DefaultTarget());
            current = FindTarget(events.selectedObject.Get());
        }
    }
    // Null when the selected object is no reachable button, even though it remains selected.
    focused_ = current ? current->object : nullptr;
}

}  // namespace tb
