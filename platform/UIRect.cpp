/*
 * Works out where widgets sit on the screen, in reference pixels, and converts between those and
 * window pixels. ResolveLayout climbs from an object to its canvas or root, then applies
 * ChildLayout once per level on the way down, passing on the parent's rect and accumulated scale.
 * Code that already walks the tree from the top can call ChildLayout directly and skip the climb.
 * Layouts are not stored, so they follow the current window size, UI scale and fields.
 */
#include "platform/UIRect.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/UISystem.h"

namespace tb {

namespace {

// Fraction of the parent rect where each anchor sits.
Vector2 AnchorFraction(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return {0.0f, 0.0f};
        case Anchor::Top:
            return {0.5f, 0.0f};
        case Anchor::TopRight:
            return {1.0f, 0.0f};
        case Anchor::Left:
            return {0.0f, 0.5f};
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Right:
            return {1.0f, 0.5f};
        case Anchor::BottomLeft:
            return {0.0f, 1.0f};
        case Anchor::Bottom:
            return {0.5f, 1.0f};
        case Anchor::BottomRight:
            return {1.0f, 1.0f};
        case Anchor::Stretch:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

UILayout ScreenLayout() {
    const Vector2 size = CanvasScaler::ReferenceSize();
    return UILayout{Rect{0.0f, 0.0f, size.x, size.y}, Vector2(1.0f)};
}

// Where the centre of `rect` would sit for a given position, before the own scale applies.
Vector2 CenterFor(const UILayout& parent, const UIRect& r, Vector2 position) {
    if (r.AnchorPoint() == Anchor::Stretch) return parent.rect.Center() + position * parent.scale;
    return parent.rect.Min() + AnchorFraction(r.AnchorPoint()) * parent.rect.Size() +
           position * parent.scale;
}

}  // namespace

float CanvasScaler::Scale() {
    // A window with no area would make the scale zero, and ReferenceSize and ToReference divide by
    // it.
    if (Screen::width <= 0 || Screen::height <= 0) return 1.0f;
    // The whole 1280x720 layout always fits: a window narrower than 16:9 scales by its width
    // and gains reference height instead of cutting off (or overlapping) the sides.
    return std::min(static_cast<float>(Screen::width) / kReferenceWidth,
                    static_cast<float>(Screen::height) / kReferenceHeight) *
           uiScale;
}

Vector2 CanvasScaler::ReferenceSize() {
    // At 1024x768 and a UI scale of 1 the scale is min(0.8, 1.07) = 0.8 and the reference screen
    // 1280x960: the height grows and the width stays.
    const float s = Scale();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Vector2 CanvasScaler::ToReference(Vector2 screenPx) {
    return screenPx / Scale();
}

Vector2 CanvasScaler::ToScreen(Vector2 referencePx) {
    return referencePx * Scale();
}

unsigned char WidgetKindOf(const Component& c) {
    // Zero means not yet classified. Other starts at 1, so a component that is no widget also goes
    // through the casts only on its first visit.
    if (c.widgetKind_ == 0) {
        WidgetKind k = WidgetKind::Other;
        if (ComponentCast<Canvas>(&c))
            k = WidgetKind::Canvas;
        else if (ComponentCast<UIRect>(&c))
            k = WidgetKind::Rect;
        else if (ComponentCast<Image>(&c))
            k = WidgetKind::Image;
        else if (ComponentCast<Text>(&c))
            k = WidgetKind::Text;
        c.widgetKind_ = static_cast<unsigned char>(k);
    }
    return c.widgetKind_;
}

UILayout ChildLayout(const UILayout& parent, const GameObject* child) {
    const UIRect* r = nullptr;
    for (const auto& owned : child->Components()) {
        if (!owned->IsAlive()) continue;
        // The loop runs on after a rect is found, because a canvas later in the list still
        // overrides it. Of several rects the first one counts.
        const WidgetKind kind = KindOf(*owned);
        if (kind == WidgetKind::Canvas) return ScreenLayout();
        if (kind == WidgetKind::Rect && r == nullptr) r = static_cast<const UIRect*>(owned.get());
    }
    Vector2 own(child->LocalScale().x, child->LocalScale().y);
    if (r == nullptr) {
        const Vector2 size = parent.rect.Size() * own;
        return UILayout{Rect::FromCenter(parent.rect.Center(), size), parent.scale * own};
    }
    // The own scale goes into the size and into what children inherit, but not into the offset, so
    // the rect grows about its centre. Under a parent scale of 2, a size of 100x50 with an own
    // scale of 0.5 gives 100x50, and children get scale 1.
    own *= r->Scale();
    const Vector2 center = CenterFor(parent, *r, r->Position() + r->ScrollOffset());
    Vector2 size;
    if (r->AnchorPoint() == Anchor::Stretch)
        size = (parent.rect.Size() - 2.0f * r->Margin() * parent.scale) * own;
    else
        size = r->Size() * parent.scale * own;
    return UILayout{Rect::FromCenter(center, size), parent.scale * own};
}

UILayout ResolveLayout(const GameObject* object) {
    if (object == nullptr || object->GetComponent<Canvas>() != nullptr) return ScreenLayout();
    const GameObject* parent = object->Parent();
    return ChildLayout(parent ? ResolveLayout(parent) : ScreenLayout(), object);
}

UIRect::UIRect(const UIRectDef& def)
    : anchor_(def.anchor),
      position_(def.position),
      size_(def.size),
      scale_(def.scale),
      margin_(def.margin) {}

// Answers false in doubt: without an object, or with a touch-taking graphic that is merely
// disabled, the change moves HitLayoutVersion too.
bool UIRect::OnlyDraws() const {
    if (gameObject == nullptr || !gameObject->Children().empty()) return false;
    for (const auto& owned : gameObject->Components()) {
        const WidgetKind kind = KindOf(*owned);
        if (kind == WidgetKind::Canvas) return false;
        if (kind == WidgetKind::Image && static_cast<const Image&>(*owned).raycastTarget)
            return false;
        if (kind == WidgetKind::Text && static_cast<const Text&>(*owned).raycastTarget)
            return false;
    }
    return true;
}

Rect UIRect::ScreenRect() const {
    return ResolveLayout(gameObject).rect;
}

Rect UIRect::PixelRect() const {
    const Rect r = ScreenRect();
    const float s = CanvasScaler::Scale();
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

void UIRect::SetScreenPosition(Vector2 referencePx) {
    if (gameObject == nullptr) return;
    const UILayout parent = ResolveLayout(gameObject->Parent());
    // With a zero scale no position could move the centre along that axis, and the division below
    // has no result.
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
    // Reverses the centre computed by ChildLayout. For a BottomLeft anchor in a 1280x720 parent at
    // scale 1, atZero is (0, 720), so the target (200, 520) gives a position of (200, -200) before
    // the scroll offset comes off.
    const Vector2 atZero = CenterFor(parent, *this, Vector2(0.0f));
    SetPosition((referencePx - atZero) / parent.scale - scrollOffset_);
}

}  // namespace tb
