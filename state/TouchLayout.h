#pragma once
// Where the player wants the on-screen fight controls: each control's centre and size, and the
// left-handed mirror. Kept in the settings store one text per control, as the corner the control
// is nearest to and its centre's distance from that corner's two edges ("BR 105 105 100": 105
// reference pixels from the right and from the bottom, at 100 % of its size), so a layout made
// on one screen shape keeps its thumbs' places on another.
//
// A layout is corrected before use: sizes held to 50..200 %, every control pulled inside the
// screen, then overlapping controls moved apart, one at a time in control order, each to the
// free place nearest to where it was wanted. A stored value that cannot be read falls back to
// that control's default.
//
//   TouchLayout layout = LoadTouchLayout(CanvasScaler::ReferenceSize());
//   const TouchLayout shown = PlacedTouchLayout(layout, screen);  // mirrored if asked, corrected
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/UIRect.h"

namespace tb {

class GameObject;

enum class TouchControl { Joystick, Punch, Kick, Block, Dodge, Combo, Hammer, Tag };
inline constexpr size_t kTouchControlCount = 8;

// "Joystick", "Punch", ... (the settings key's suffix).
std::string_view TouchControlName(TouchControl control);
// "JOYSTICK", "PUNCH", ... (what the editor calls it).
std::string_view TouchControlTitle(TouchControl control);
// The control's size at 100 %, in reference pixels. The joystick's is its touch area.
Vector2 TouchControlSize(TouchControl control);

inline constexpr float kTouchMinScale = 0.5f;
inline constexpr float kTouchMaxScale = 2.0f;

struct TouchPlace {
    Vector2 center{0.0f};  // reference pixels, origin top-left
    float scale = 1.0f;    // of TouchControlSize
    friend bool operator==(const TouchPlace&, const TouchPlace&) = default;
};

struct TouchLayout {
    std::array<TouchPlace, kTouchControlCount> places{};
    bool mirrored = false;  // left-handed: the joystick on the right, the buttons on the left

    TouchPlace& operator[](TouchControl c) { return places[static_cast<size_t>(c)]; }
    const TouchPlace& operator[](TouchControl c) const { return places[static_cast<size_t>(c)]; }
    friend bool operator==(const TouchLayout&, const TouchLayout&) = default;
};

// The rect a control covers at its place.
Rect TouchFootprint(TouchControl control, const TouchPlace& place);

// The authored layout on a screen of `screen` reference pixels.
TouchLayout DefaultTouchLayout(Vector2 screen);

// The stored text of a place ("BR 105 105 100"), and back; empty when the text is damaged.
std::string FormatTouchPlace(const TouchPlace& place, Vector2 screen);
std::optional<TouchPlace> ParseTouchPlace(std::string_view text, Vector2 screen);

// The corner a centre is nearest to (TopLeft, TopRight, BottomLeft or BottomRight) and the
// widget offset from it, for anchoring the control so that it stays put when the screen changes.
struct CornerPlace {
    Anchor anchor = Anchor::BottomRight;
    Vector2 position{0.0f};  // UIRect position: the centre's offset from the anchor point
};
CornerPlace CornerOf(Vector2 center, Vector2 screen);

// Puts a control's widget (an object with a UIRect) at its place: anchored to the nearest
// corner, at the control's size, scaled with everything on it.
void PlaceTouchWidget(GameObject* widget, TouchControl control, const TouchPlace& place,
                      Vector2 screen);

// The place moved, if need be, so that the control lies inside the screen (size unchanged).
TouchPlace KeepOnScreen(TouchControl control, const TouchPlace& place, Vector2 screen);

// Sizes into range, every control inside the screen, then no two overlapping, nor over any of
// `keepClear` (the screen's other buttons). Controls are settled in control order;
// `settleLast` (a control the player just dropped) goes after the others, so it is the one
// that gives way.
TouchLayout CorrectTouchLayout(const TouchLayout& layout, Vector2 screen,
                               std::optional<TouchControl> settleLast = std::nullopt,
                               std::span<const Rect> keepClear = {});

// Swaps left and right for the thumb controls; the tag stays by the player's portrait.
TouchLayout MirrorTouchLayout(const TouchLayout& layout, Vector2 screen);

// The layout as the bout shows it: mirrored when asked, then corrected.
TouchLayout PlacedTouchLayout(const TouchLayout& layout, Vector2 screen,
                              std::span<const Rect> keepClear = {});

// The stored layout (as the player arranged it, not mirrored), corrected; unset controls take
// their defaults and damaged ones too, with one line each.
TouchLayout LoadTouchLayout(Vector2 screen);
// Stores every control's place and the mirror.
void SaveTouchLayout(const TouchLayout& layout, Vector2 screen);

}  // namespace tb
