/*
 * Works out where the on-screen controls sit: stored corner-based text becomes centres on the
 * current screen, which are then kept on it and, where room allows, apart. Loading starts from the
 * default layout, replaces each place that parses, and corrects the whole. Mirroring stays a flag
 * until PlacedTouchLayout flips the centres and corrects them again; saving flipped centres with
 * the flag still set would flip them back at the next use. Coordinates start at the top left and
 * grow rightwards and downwards.
 */
#include "state/TouchLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "state/SettingsKeys.h"

namespace tb {

namespace {

struct ControlInfo {
    std::string_view name;
    std::string_view title;
    Vector2 size;
    // The authored place: the corner and the centre's distance from its two edges.
    bool left;
    bool top;
    Vector2 fromCorner;
};

// The joystick's touch area is a square around its ring (210 across), with room for the thumb.
constexpr std::array<ControlInfo, kTouchControlCount> kControls = {{
    {"Joystick", "JOYSTICK", {336, 336}, true, false, {200, 170}},
    {"Punch", "PUNCH", {160, 160}, false, false, {105, 105}},
    {"Kick", "KICK", {160, 160}, false, false, {280, 95}},
    {"Block", "BLOCK", {160, 160}, false, false, {105, 285}},
    {"Dodge", "DODGE", {160, 160}, false, false, {280, 270}},
    {"Combo", "COMBO", {130, 130}, false, false, {470, 100}},
    {"Hammer", "HAMMER", {120, 120}, false, false, {470, 270}},
    {"Tag", "TAG", {58, 58}, true, true, {168, 132}},
}};

// The enum value is the index, so kControls must keep the order of TouchControl, as must the
// stored place keys.
const ControlInfo& Info(TouchControl c) {
    return kControls[static_cast<size_t>(c)];
}

// On a 1920 by 1080 screen, bottom right with distance {105, 105} gives the centre (1815, 975).
Vector2 FromCorner(bool left, bool top, Vector2 distance, Vector2 screen) {
    return {left ? distance.x : screen.x - distance.x, top ? distance.y : screen.y - distance.y};
}

// The strict comparisons let rects share an edge. NearestFree relies on this, since its candidates
// put a control exactly against another.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

float Inside(float c, float half, float extent) {
    // A control larger than the screen sits in its middle.
    if (2.0f * half >= extent) return extent * 0.5f;
    // The return above keeps the bounds in order, as std::clamp requires. With half 80 and extent
    // 1000, a centre of 20 becomes 80.
    return std::clamp(c, half, extent - half);
}

Vector2 InsideScreen(Vector2 center, Vector2 size, Vector2 screen) {
    return {Inside(center.x, size.x * 0.5f, screen.x), Inside(center.y, size.y * 0.5f, screen.y)};
}

// The free centre nearest to `wanted` for a control of `size` among `placed` rects, if any.
// A nearest free place has each coordinate either wanted or against an edge (a placed rect's
// or the screen's), so those are the only candidates; ties go to the first one tried.
std::optional<Vector2> NearestFree(Vector2 wanted, Vector2 size, const std::vector<Rect>& placed,
                                   Vector2 screen) {
    auto free = [&](Vector2 c) {
        const Rect r = Rect::FromCenter(c, size);
        return std::none_of(placed.begin(), placed.end(),
                            [&](const Rect& p) { return Overlap(r, p); });
    };
    // The wanted place itself, on the screen and free, is the first candidate below at distance
    // 0, which none beats: the usual case, without the search.
    if (InsideScreen(wanted, size, screen) == wanted && free(wanted)) return wanted;
    const Vector2 half = size * 0.5f;
    std::vector<float> xs{wanted.x, half.x, screen.x - half.x};
    std::vector<float> ys{wanted.y, half.y, screen.y - half.y};
    for (const Rect& p : placed) {
        // These centres put the control flush against either side of p: for p from x 100 to 200
        // and a half width of 50, they are 50 and 250.
        xs.push_back(p.x - half.x);
        xs.push_back(p.x + p.width + half.x);
        ys.push_back(p.y - half.y);
        ys.push_back(p.y + p.height + half.y);
    }
    std::optional<Vector2> best;
    float bestDistance = 0.0f;
    for (const float x : xs) {
        for (const float y : ys) {
            // Pulling a candidate back onto the screen can push it into a placed rect, so the free
            // test must run on the corrected centre.
            const Vector2 c = InsideScreen({x, y}, size, screen);
            if (!free(c)) continue;
            const Vector2 d = c - wanted;
            const float distance = d.x * d.x + d.y * d.y;
            if (!best || distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Accepts the text only when all of it is one integer that fits: "105" gives 105, while "10.5",
// "+5" and an empty text give nothing.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = std::min(text.find(' ', i), text.size());
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

}  // namespace

std::string_view TouchControlName(TouchControl control) {
    return Info(control).name;
}
std::string_view TouchControlTitle(TouchControl control) {
    return Info(control).title;
}
Vector2 TouchControlSize(TouchControl control) {
    return Info(control).size;
}

Rect TouchFootprint(TouchControl control, const TouchPlace& place) {
    return Rect::FromCenter(place.center, TouchControlSize(control) * place.scale);
}

TouchLayout DefaultTouchLayout(Vector2 screen) {
    TouchLayout layout;
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const ControlInfo& c = kControls[i];
        layout.places[i] = {FromCorner(c.left, c.top, c.fromCorner, screen), 1.0f};
    }
    return layout;
}

// The screen half decides the corner, and a centre exactly on the middle counts as right or
// bottom. Offsets from those edges are negative: (1815, 975) on a 1920 by 1080 screen gives
// BottomRight with (-105, -105).
CornerPlace CornerOf(Vector2 center, Vector2 screen) {
    const bool left = center.x < screen.x * 0.5f;
    const bool top = center.y < screen.y * 0.5f;
    CornerPlace p;
    p.anchor = top ? (left ? Anchor::TopLeft : Anchor::TopRight)
                   : (left ? Anchor::BottomLeft : Anchor::BottomRight);
    p.position = {left ? center.x : center.x - screen.x, top ? center.y : center.y - screen.y};
    return p;
}

void PlaceTouchWidget(GameObject* widget, TouchControl control, const TouchPlace& place,
                      Vector2 screen) {
    auto* rect = widget->GetComponent<UIRect>();
    if (rect == nullptr) return;
    const CornerPlace corner = CornerOf(place.center, screen);
    rect->SetAnchor(corner.anchor);
    rect->SetPosition(corner.position);
    // The size stays the authored one because the scale is set separately; a size already scaled
    // would be enlarged or shrunk twice.
    rect->SetSize(TouchControlSize(control));
    rect->SetScale(Vector2(place.scale));
}

// The sign of the offsets can be dropped because the corner letters imply it for a centre on the
// screen: (1815, 975) at scale 1 on 1920 by 1080 becomes "BR 105 105 100". Rounding means a saved
// place may return slightly moved.
std::string FormatTouchPlace(const TouchPlace& place, Vector2 screen) {
    const CornerPlace corner = CornerOf(place.center, screen);
    const bool left = corner.anchor == Anchor::TopLeft || corner.anchor == Anchor::BottomLeft;
    const bool top = corner.anchor == Anchor::TopLeft || corner.anchor == Anchor::TopRight;
    std::string text;
    text += top ? 'T' : 'B';
    text += left ? 'L' : 'R';
    text += ' ' + std::to_string(std::lround(std::fabs(corner.position.x))) + ' ' +
            std::to_string(std::lround(std::fabs(corner.position.y))) + ' ' +
            std::to_string(std::lround(place.scale * 100.0f));
    return text;
}

std::optional<TouchPlace> ParseTouchPlace(std::string_view text, Vector2 screen) {
    const std::vector<std::string_view> words = Words(text);
    if (words.size() != 4) return std::nullopt;
    const std::string_view corner = words[0];
    if (corner.size() != 2 || (corner[0] != 'T' && corner[0] != 'B') ||
        (corner[1] != 'L' && corner[1] != 'R'))
        return std::nullopt;
    const std::optional<int> dx = Whole(words[1]);
    const std::optional<int> dy = Whole(words[2]);
    const std::optional<int> percent = Whole(words[3]);
    if (!dx || !dy || !percent || *percent <= 0) return std::nullopt;
    // Far-off distances are still a place (pulled back onto the screen), not a damaged value.
    const Vector2 distance{static_cast<float>(*dx), static_cast<float>(*dy)};
    return TouchPlace{FromCorner(corner[1] == 'L', corner[0] == 'T', distance, screen),
                      static_cast<float>(*percent) / 100.0f};
}

TouchPlace KeepOnScreen(TouchControl control, const TouchPlace& place, Vector2 screen) {
    return {InsideScreen(place.center, TouchControlSize(control) * place.scale, screen),
            place.scale};
}

// Settles the controls one by one, each avoiding the keepClear rects and the controls settled
// before it, so earlier ones have priority. The control named by settleLast yields to the rest and
// takes the space they leave.
TouchLayout CorrectTouchLayout(const TouchLayout& layout, Vector2 screen,
                               std::optional<TouchControl> settleLast,
                               std::span<const Rect> keepClear) {
    TouchLayout out = layout;
    std::array<size_t, kTouchControlCount> order{};
    // The counter n moves only for controls that are kept, which leaves the final slot for
    // settleLast: with index 2 of 8, the order is 0, 1, 3, 4, 5, 6, 7, 2.
    for (size_t i = 0, n = 0; i < kTouchControlCount; ++i)
        if (!settleLast || i != static_cast<size_t>(*settleLast)) order[n++] = i;
    if (settleLast) order.back() = static_cast<size_t>(*settleLast);

    std::vector<Rect> placed(keepClear.begin(), keepClear.end());
    placed.reserve(placed.size() + kTouchControlCount);
    for (const size_t i : order) {
        const auto control = static_cast<TouchControl>(i);
        TouchPlace& place = out.places[i];
        // NaN has to go before the clamp, whose comparisons cannot bring it into range. An
        // infinite scale also becomes 1, not the limit.
        if (!std::isfinite(place.scale)) place.scale = 1.0f;
        place.scale = std::clamp(place.scale, kTouchMinScale, kTouchMaxScale);
        if (!std::isfinite(place.center.x) || !std::isfinite(place.center.y))
            place.center = screen * 0.5f;
        // Each smaller size is tried from this original wish, so the place does not drift while
        // the control shrinks.
        const Vector2 wanted = place.center;
        // A screen too full for the control at its size: it shrinks until it fits.
        for (;;) {
            const Vector2 size = TouchControlSize(control) * place.scale;
            if (const std::optional<Vector2> free = NearestFree(wanted, size, placed, screen)) {
                place.center = *free;
                break;
            }
            // At the smallest scale the search ends with a place on the screen that may overlap
            // others.
            if (place.scale <= kTouchMinScale) {
                place.center = InsideScreen(wanted, size, screen);
                Log::Warning("UI: no free place for the %s control on a %.0fx%.0f screen",
                             std::string(TouchControlName(control)).c_str(), screen.x, screen.y);
                break;
            }
            // Each round takes off a tenth (1, 0.9, 0.81), and max lands exactly on the minimum,
            // so the test above ends the loop.
            place.scale = std::max(kTouchMinScale, place.scale * 0.9f);
        }
        // Added once the scale is final, so that later controls avoid the footprint really used.
        placed.push_back(TouchFootprint(control, place));
    }
    return out;
}

// Flips each centre except Tag's across the vertical middle: on a screen 1920 wide, x 200 becomes
// 1720. The mirrored flag is copied unchanged, so passing the result to PlacedTouchLayout could
// flip it again.
TouchLayout MirrorTouchLayout(const TouchLayout& layout, Vector2 screen) {
    TouchLayout out = layout;
    for (size_t i = 0; i < kTouchControlCount; ++i)
        if (static_cast<TouchControl>(i) != TouchControl::Tag)
            out.places[i].center.x = screen.x - out.places[i].center.x;
    return out;
}

// The flip comes before the correction because flipped controls can land on Tag, which stays put,
// or on a keepClear rect.
TouchLayout PlacedTouchLayout(const TouchLayout& layout, Vector2 screen,
                              std::span<const Rect> keepClear) {
    return CorrectTouchLayout(layout.mirrored ? MirrorTouchLayout(layout, screen) : layout, screen,
                              std::nullopt, keepClear);
}

TouchLayout LoadTouchLayout(Vector2 screen) {
    TouchLayout layout = DefaultTouchLayout(screen);
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const std::string text = PlayerPrefs::GetString(kTouchPlaceKeys[i]);
        if (text.empty()) continue;
        if (const std::optional<TouchPlace> place = ParseTouchPlace(text, screen))
            layout.places[i] = *place;
        else
            Log::Warning("UI: %s \"%s\" is not a place; the control keeps its default",
                         std::string(kTouchPlaceKeys[i]).c_str(), text.c_str());
    }
    const int32_t mirror = PlayerPrefs::GetInt(kTouchMirrorKey);
    if (mirror != 0 && mirror != 1)
        Log::Warning("UI: %s is %d, not 0 or 1; the layout is not mirrored",
                     std::string(kTouchMirrorKey).c_str(), mirror);
    layout.mirrored = mirror == 1;
    // The stored distances may come from another screen size, so controls that fitted there can
    // overlap or leave the screen here.
    return CorrectTouchLayout(layout, screen);
}

// The screen must be the one the centres were computed for, because the stored distances are
// measured from its edges.
void SaveTouchLayout(const TouchLayout& layout, Vector2 screen) {
    for (size_t i = 0; i < kTouchControlCount; ++i)
        PlayerPrefs::SetString(kTouchPlaceKeys[i], FormatTouchPlace(layout.places[i], screen));
    PlayerPrefs::SetInt(kTouchMirrorKey, layout.mirrored ? 1 : 0);
}

}  // namespace tb
