#pragma once
// Screen-space layout of user-interface widgets.
//
// Widgets are laid out in pixels of a 1280x720 reference screen, scaled to the window so that
// the whole reference screen fits (scale = min(width / 1280, height / 720)), times the player's
// `CanvasScaler::uiScale`. The reference size follows the window's shape (window size / scale,
// never below 1280x720 at a UI scale of 1), so anchored widgets stay glued to their edges on
// wider or taller screens and nothing overlaps. Reference pixels have
// their origin at the top-left corner, y down.
//
// A UIRect places its object relative to the rect of its parent: `anchor` picks a point of the
// parent rect, `position` is the offset of this rect's centre from that point, `size` is the
// rect's size. An object under a Canvas without a UIRect fills its parent. The object's own
// local scale (x, y) and `scale` both scale the rect about its centre, and everything below it.
// The object's local position is not used by the layout.
//
//   auto* rect = knob->AddComponent<UIRect>(UIRectDef{
//       .anchor = Anchor::BottomLeft, .position = {200, -200}, .size = {120, 120}});
//   rect->SetScreenPosition(eventData.position);  // centre under the finger
#include "platform/Component.h"
#include "platform/Math.h"

namespace tb {

class GameObject;

// Axis-aligned rectangle, origin top-left, y down.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    // Min edges inclusive, max edges exclusive, so neighbouring rects never both contain a point.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    static Rect FromCenter(Vector2 center, Vector2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Anchor point in the parent rect. Stretch fills the parent instead: `size` is ignored,
// `margin` insets each side and `position` shifts the centre.
enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch
};

// Reference resolution and the conversions between reference and screen pixels.
struct CanvasScaler {
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    // The player's size for every widget (1 = as authored); above 1 the reference screen is
    // smaller than 1280x720, below 1 larger. Changing it lays everything out again.
    static inline float uiScale = 1.0f;
    // Screen pixels per reference pixel.
    static float Scale();
    // The screen in reference pixels: (Screen::width, Screen::height) / Scale().
    static Vector2 ReferenceSize();
    static Vector2 ToReference(Vector2 screenPx);
    static Vector2 ToScreen(Vector2 referencePx);
};

// A resolved rect plus the accumulated scale that applies to its children.
struct UILayout {
    Rect rect;            // reference pixels
    Vector2 scale{1.0f};  // product of the scales of this object and its ancestors
};

// What a component is to the layout and drawing of widgets, cached on the component.
enum class WidgetKind : unsigned char { Other = 1, Canvas, Rect, Image, Text };
unsigned char WidgetKindOf(const Component& c);
inline WidgetKind KindOf(const Component& c) {
    return static_cast<WidgetKind>(WidgetKindOf(c));
}

// Resolves any object's rect (with or without a UIRect); the canvas object is the whole screen.
UILayout ResolveLayout(const GameObject* object);
// Lays out `child` inside an already resolved parent.
UILayout ChildLayout(const UILayout& parent, const GameObject* child);

struct UIRectDef {
    Anchor anchor = Anchor::Center;
    Vector2 position{0.0f};
    Vector2 size{100.0f, 100.0f};
    Vector2 scale{1.0f};
    Vector2 margin{0.0f};
};

class UIRect : public Component {
  public:
    UIRect() = default;
    explicit UIRect(const UIRectDef& def);

    // The fields are written through setters, so that a change moves LayoutVersion().
    Anchor AnchorPoint() const { return anchor_; }
    void SetAnchor(Anchor anchor) { Write(anchor_, anchor); }
    Vector2 Position() const { return position_; }  // reference pixels, in the parent's frame
    void SetPosition(Vector2 position) { Write(position_, position); }
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { Write(size_, size); }
    Vector2 Scale() const { return scale_; }
    void SetScale(Vector2 scale) { Write(scale_, scale); }
    // Stretch only: inset of the left/right (x) and top/bottom (y) sides.
    Vector2 Margin() const { return margin_; }
    void SetMargin(Vector2 margin) { Write(margin_, margin); }
    // Written by a Scrollbar whose content this is; added to the position.
    Vector2 ScrollOffset() const { return scrollOffset_; }
    void SetScrollOffset(Vector2 offset) { Write(scrollOffset_, offset); }

    // Moves on whenever a field of any rect changes, or the local scale of an object that has
    // a rect (GameObject::SetLocalScale tells it), so a cache built from the layout can tell
    // it is stale. Rects made, destroyed, switched or re-parented move the engine's
    // StructureVersion instead.
    static unsigned long LayoutVersion() { return layoutVersion_ + drawnOnlyVersion_; }
    // Moves on with LayoutVersion, except for changes to a rect that only draws: one whose
    // object has no children (nothing is laid out against it) and no graphic that takes
    // touches (no hit test can find it). A cache of hit areas and of where the other rects
    // are (the keyboard focus) reads this one; a cache of what is drawn reads LayoutVersion.
    static unsigned long HitLayoutVersion() { return layoutVersion_; }
    static void NoteLayoutChange() { ++layoutVersion_; }

    // The rect in reference pixels.
    Rect ScreenRect() const;
    // The rect in screen pixels.
    Rect PixelRect() const;
    // Centre in reference pixels.
    Vector2 ScreenPosition() const { return ScreenRect().Center(); }
    // Moves the rect so that its centre lands on a reference-pixel point (keeps the anchor).
    void SetScreenPosition(Vector2 referencePx);

    const char* TypeName() const override { return "UIRect"; }

  private:
    template <class T>
    void Write(T& field, T value) {
        if (field == value) return;
        field = value;
        NoteFieldChange();
    }
    // True when a change of this rect moves nothing but its own drawing.
    bool OnlyDraws() const;
    void NoteFieldChange() { OnlyDraws() ? ++drawnOnlyVersion_ : ++layoutVersion_; }

    Anchor anchor_ = Anchor::Center;
    Vector2 position_{0.0f};
    Vector2 size_{100.0f, 100.0f};
    Vector2 scale_{1.0f};
    Vector2 margin_{0.0f};
    Vector2 scrollOffset_{0.0f};
    static inline unsigned long layoutVersion_ = 0;
    static inline unsigned long drawnOnlyVersion_ = 0;
};

}  // namespace tb
