/*
 * Drives the UI with fed touches and input buttons, frame by frame, and checks what widgets
 * receive, where they lie, how they are drawn and which one holds the keyboard focus. The suites
 * build on UIWidgetTest, which sets the screen size, makes canvases and image widgets, and follows
 * a fed touch with a frame that delivers it. PointerLog components or listener lambdas record what
 * happened in order, and the test compares that record. Table suites take their scene, input or
 * expected numbers from a row, and UIKeysTest adds buttons that write their clicks to one string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/PressAnimation.h"
#include "platform/UI.h"
#include "tests/support/EngineFixture.h"

namespace tb::test {
namespace {

// Records every pointer event it receives as "kind#pointerId".
class PointerLog : public Component, public IPointerHandler {
  public:
    // In order of arrival, with all pointers mixed. A test clears it to look at a later stretch on
    // its own.
    std::vector<std::string> events;
    // A copy of the newest event of whatever kind, so after a release it holds the up or the click
    // and no longer the drag.
    PointerEventData last;

    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

  private:
    void Note(const char* kind, const PointerEventData& e) {
        events.push_back(std::string(kind) + "#" + std::to_string(e.pointerId));
        last = e;
    }
};

using Events = std::vector<std::string>;

// Helpers are public so that table rows can build scenes with them.
class UIWidgetTest : public EngineFixture {
  public:
    using EngineFixture::Make;

    // At 1280x720 one reference pixel is one screen pixel, so tests that keep this size can use
    // the same numbers for touches and for rects.
    void SetUp() override {
        EngineFixture::SetUp();
        SetScreen(1280, 720);
    }
    // The screen size is static and outlives the fixture, so a test that changed it must not hand
    // it on to the next one.
    void TearDown() override {
        SetScreen(1280, 720);
        EngineFixture::TearDown();
    }

    static void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }

    // Canvases stack by sortingOrder, and among equal orders the one made later lies on top.
    // Widgets need a canvas above them to be touched.
    GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* o = Make({.name = "Canvas"});
        o->AddComponent<Canvas>(CanvasDef{.sortingOrder = sortingOrder});
        return o;
    }
    // An image widget with a rect.
    GameObject* Widget(GameObject* parent, const std::string& name, UIRectDef rect,
                       ImageDef image = {}) {
        GameObject* o = Make({.name = name, .parent = parent});
        o->AddComponent<UIRect>(rect);
        o->AddComponent<Image>(std::move(image));
        return o;
    }
    // A 200x200 image in the middle of the screen carrying a PointerLog.
    PointerLog* LoggedWidget(GameObject* parent, const std::string& name, ImageDef image = {}) {
        return Widget(parent, name, {.size = {200, 200}}, std::move(image))
            ->AddComponent<PointerLog>();
    }

    // The frame run here delivers the touch, so handlers have been called when this returns. To
    // put two fingers into the same frame, feed Input directly and call Frames once, as the
    // two-finger test does.
    void Down(int id, Vector2 p) {
        Input::Feed().TouchDown(id, p);
        Frames(1);
    }
    void MoveTo(int id, Vector2 p) {
        Input::Feed().TouchMove(id, p);
        Frames(1);
    }
    void Up(int id, Vector2 p) {
        Input::Feed().TouchUp(id, p);
        Frames(1);
    }
    // Down and up fall into two separate frames at the same point, which is what a button needs to
    // count a click.
    void Tap(int id, Vector2 p) {
        Down(id, p);
        Up(id, p);
    }

    // A widget without anchor or position is centred here; at 200x200 it spans x 540 to 740 and y
    // 260 to 460.
    static constexpr Vector2 kMiddle{640, 360};
    // Outside such a centred widget, for taps that must miss it.
    static constexpr Vector2 kFarAway{100, 100};
};

// --- Which widget a touch reaches -----------------------------------------------------------

struct HitCase {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores, as gtest demands.
    const char* name;
    // Builds a scene under the fixture and returns the name of the object expected to get the
    // down at the screen's middle ("" for none).
    std::function<std::string(UIWidgetTest&, GameObject* canvas)> build;
};
// gtest finds this overload by argument type and prints the row's name in failures; without it a
// struct is shown as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class UIHitTest : public UIWidgetTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UIHitTest, DownGoesToTopMostAcceptingWidget) {
    GameObject* canvas = MakeCanvas();
    // The scene must be complete before the touch, because the down is aimed at whatever lies
    // there in that frame.
    const std::string expected = GetParam().build(*this, canvas);
    Down(0, kMiddle);

    std::string got;
    // Looks through the logs of all objects, not just the expected one, so an event that also
    // leaked to a second widget fails the test.
    for (const auto& o : Engine::Get().Objects())
        if (auto* log = o->GetComponent<PointerLog>(); log && !log->events.empty()) {
            EXPECT_TRUE(got.empty()) << "both " << got << " and " << o->name << " got events";
            // Exactly one down: a drag, an up or a doubled call would make the list differ.
            EXPECT_EQ(log->events, Events{"down#0"}) << o->name;
            got = o->name;
        }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    UI, UIHitTest,
    ::testing::Values(
        HitCase{"LaterSiblingLiesOnTop",
                [](UIWidgetTest& t, GameObject* c) {
                    // Both widgets cover the same square, so nothing but their order under the
                    // canvas can decide.
                    t.LoggedWidget(c, "below");
                    t.LoggedWidget(c, "above");
                    return std::string("above");
                }},
        HitCase{"ChildLiesOnItsParent",
                [](UIWidgetTest& t, GameObject* c) {
                    PointerLog* parent = t.LoggedWidget(c, "parent");
                    // The child has the same rect as its parent. The parent also has a handler,
                    // yet gets no event: the touch stops at the nearest object that handles it.
                    t.LoggedWidget(parent->gameObject, "child");
                    return std::string("child");
                }},
        HitCase{"NonRaycastImageLetsTouchesThrough",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "below");
                    // "glass" is on top and has a working handler, but its image does not take
                    // touches, so the hit test goes on to the widget beneath.
                    t.LoggedWidget(c, "glass", {.raycastTarget = false});
                    return std::string("below");
                }},
        HitCase{"CaptionDoesNotBlock",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "below");
                    GameObject* label = t.Make({.name = "label", .parent = c});
                    label->AddComponent<Text>(TextDef{.text = "Timer"});
                    // The label is later than "below" and could record the touch, so an empty log
                    // here shows that text does not take part in the hit test.
                    label->AddComponent<PointerLog>();
                    return std::string("below");
                }},
        HitCase{"InactiveWidgetGetsNothing",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "below");
                    // Made last, this one would win if its active flag were not looked at.
                    t.LoggedWidget(c, "hidden")->gameObject->SetActive(false);
                    return std::string("below");
                }},
        HitCase{"WidgetUnderInactiveParentGetsNothing",
                [](UIWidgetTest& t, GameObject* c) {
                    GameObject* panel = t.Make({.name = "panel", .parent = c, .active = false});
                    // The widget itself stays active; the inactive parent is enough to take it out
                    // of the hit test.
                    t.LoggedWidget(panel, "insideHiddenPanel");
                    return std::string("");
                }},
        HitCase{"DisabledImageGetsNothing",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "below");
                    // Just the Image component is off. The object and its PointerLog still work,
                    // so it is the enabled image that makes a widget touchable.
                    t.LoggedWidget(c, "disabled")->GetComponent<Image>()->SetEnabled(false);
                    return std::string("below");
                }},
        HitCase{"DisabledHandlerGetsNothing",
                [](UIWidgetTest& t, GameObject* c) {
                    // Here the handler is off and the image is not. The image is still hit, but
                    // with no enabled handler on it or above it the down goes nowhere.
                    t.LoggedWidget(c, "muted")->SetEnabled(false);
                    return std::string("");
                }},
        HitCase{"HigherSortingOrderWinsOverLaterCanvas",
                [](UIWidgetTest& t, GameObject* c) {
                    // The winning canvas is made before the one with order 1, so being later
                    // cannot explain the result: 5 beats 1 and the default 0.
                    GameObject* front = t.MakeCanvas(5);
                    GameObject* back = t.MakeCanvas(1);
                    t.LoggedWidget(front, "onFrontCanvas");
                    t.LoggedWidget(back, "onBackCanvas");
                    t.LoggedWidget(c, "onDefaultCanvas");
                    return std::string("onFrontCanvas");
                }},
        HitCase{"EqualSortingOrderLaterCanvasWins",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "first");
                    // Both canvases have order 0, which leaves the order of creation to break the
                    // tie.
                    t.LoggedWidget(t.MakeCanvas(0), "second");
                    return std::string("second");
                }},
        HitCase{"DisabledCanvasGetsNothing",
                [](UIWidgetTest& t, GameObject* c) {
                    t.LoggedWidget(c, "below");
                    GameObject* off = t.MakeCanvas(9);
                    // Order 9 would put this canvas in front of the other one if being disabled
                    // did not remove it with all it holds.
                    off->GetComponent<Canvas>()->SetEnabled(false);
                    t.LoggedWidget(off, "onDisabledCanvas");
                    return std::string("below");
                }},
        HitCase{"WidgetOutsideEveryCanvasGetsNothing",
                [](UIWidgetTest& t, GameObject*) {
                    GameObject* loose = t.Make({.name = "loose"});
                    // The object has an image and a handler but no canvas among its parents, and
                    // that alone keeps touches away.
                    loose->AddComponent<Image>();
                    loose->AddComponent<PointerLog>();
                    return std::string("");
                }}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(UIWidgetTest, DownBubblesToNearestHandlerAndReachesEveryHandlerThere) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = Widget(canvas, "area", {.size = {400, 400}});
    auto* first = area->AddComponent<PointerLog>();
    area->AddComponent<EventTrigger>();  // no entries: takes nothing, blocks nothing
    auto* second = area->AddComponent<PointerLog>();
    GameObject* middle = Make({.name = "plain", .parent = area});  // no handler here
    // The knob takes the touch but handles nothing. The search for a handler climbs through
    // "plain", which has none either, and ends at "area".
    Widget(middle, "knob", {.size = {50, 50}});

    Down(3, kMiddle);
    EXPECT_EQ(first->events, Events{"down#3"});
    // Both logs on the object get the down, so one handler does not use the event up for the next
    // on the same object.
    EXPECT_EQ(second->events, Events{"down#3"});
    // hitObject stays the widget that was touched, while pointerPress is the ancestor that handled
    // the press and will get the drags and the up.
    EXPECT_EQ(first->last.hitObject->name, "knob");
    EXPECT_EQ(first->last.pointerPress, area);
}

// --- Drag, up and click ----------------------------------------------------------------------

TEST_F(UIWidgetTest, DragAndUpStayWithThePressedWidgetAfterTheFingerLeaves) {
    GameObject* canvas = MakeCanvas();
    // Centred at x = 640 - 300 = 340 and 200 wide, so it covers 240 to 440. "other" covers 840 to
    // 1040, with a gap between them.
    auto* pressed = Widget(canvas, "pressed", {.position = {-300, 0}, .size = {200, 200}})
                        ->AddComponent<PointerLog>();
    auto* other = Widget(canvas, "other", {.position = {300, 0}, .size = {200, 200}})
                      ->AddComponent<PointerLog>();

    Down(0, {340, 360});
    // In the gap, over neither widget: the drag still goes to the pressed one.
    MoveTo(0, {600, 360});
    MoveTo(0, {940, 360});  // over `other`
    Up(0, {940, 360});

    // There is no click at the end, since the finger was lifted outside the pressed widget.
    EXPECT_EQ(pressed->events, (Events{"down#0", "drag#0", "drag#0", "up#0"}));
    EXPECT_TRUE(other->events.empty());
    // pressPosition keeps the point of the down through the whole gesture, while position follows
    // the finger.
    EXPECT_EQ(pressed->last.pressPosition, Vector2(340, 360));
    EXPECT_EQ(pressed->last.position, Vector2(940, 360));
}

TEST_F(UIWidgetTest, PointerPositionsAreReferencePixels) {
    // This screen is 1.5 times the 1280x720 reference size, so screen and reference pixels now
    // differ.
    SetScreen(1920, 1080);
    auto* log = LoggedWidget(MakeCanvas(), "area");
    Down(0, {960, 540});
    MoveTo(0, {990, 540});
    // 990 / 1.5 = 660 and 540 / 1.5 = 360. The move of 30 screen pixels becomes a delta of 20, and
    // screenPosition alone keeps the raw numbers.
    EXPECT_EQ(log->last.position, Vector2(660, 360));
    EXPECT_EQ(log->last.delta, Vector2(20, 0));
    EXPECT_EQ(log->last.screenPosition, Vector2(990, 540));
}

struct ReleaseCase {
    const char* name;
    // An empty path means the up comes where the down was.
    std::vector<Vector2> path;  // moves after the down at the middle; the up is at the last
    bool clicks;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class UIReleaseTest : public UIWidgetTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(UIReleaseTest, ClickOnlyWhenReleasedOverThePressedWidget) {
    GameObject* canvas = MakeCanvas();
    // Covers x 540 to 740 and y 260 to 460, which the rows of this suite are measured against.
    GameObject* buttonObject = Widget(canvas, "button", {.size = {200, 200}});
    // It lies on the pressed point, so the down first hits the icon and climbs to the button. The
    // click has to accept a release over the icon or the bare button alike.
    Widget(buttonObject, "icon", {.size = {50, 50}});  // a child counts as the button
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.push_back([&] { ++clicks; });

    Down(0, kMiddle);
    // Keeps the last point visited, so that the up happens where the path ended and not back at
    // the middle.
    Vector2 at = kMiddle;
    for (Vector2 p : GetParam().path)
        MoveTo(0, at = p);
    Up(0, at);
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
    // The pressed state must end with the up in all rows, those without a click included.
    EXPECT_FALSE(button->IsPressed());
}

// What counts is where the finger is at the release, not where it has been: leaving and coming
// back still clicks. At x = 740 the finger is on the right edge itself, and that edge is already
// outside.
INSTANTIATE_TEST_SUITE_P(
    UI, UIReleaseTest,
    ::testing::Values(ReleaseCase{"InPlace", {}, true},
                      ReleaseCase{"OnItsChild", {{640, 360}}, true},
                      ReleaseCase{"InsideAfterSmallSlide", {{700, 400}}, true},
                      ReleaseCase{"Outside", {{100, 100}}, false},
                      ReleaseCase{"JustPastTheEdge", {{740, 360}}, false},
                      ReleaseCase{"BackInsideAfterLeaving", {{100, 100}, {650, 350}}, true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(UIWidgetTest, NonInteractableButtonFiresNothing) {
    GameObject* canvas = MakeCanvas();
    auto* button = Widget(canvas, "combo", {.size = {200, 200}})
                       ->AddComponent<Button>(ButtonDef{.interactable = false});
    Events fired;
    button->onClick.push_back([&] { fired.push_back("click"); });
    button->onPress.push_back([&] { fired.push_back("press"); });
    button->onRelease.push_back([&] { fired.push_back("release"); });

    Tap(0, kMiddle);
    // Clicking from code obeys the same flag as a touch.
    button->Click();
    EXPECT_TRUE(fired.empty());
    // The tint is the disabled one even after a tap, so the touch did not leave the pressed or
    // normal colour behind.
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.disabledColor);

    // Switched off while held: the release still comes, the click does not.
    button->interactable = true;
    Down(0, kMiddle);
    EXPECT_TRUE(button->IsPressed());
    // Turned off between down and up. Whatever onPress started must get its onRelease, or a held
    // action would stay on.
    button->interactable = false;
    Up(0, kMiddle);
    EXPECT_EQ(fired, (Events{"press", "release"}));
}

TEST_F(UIWidgetTest, ButtonPressAndReleaseBracketTheHold) {
    auto* button = Widget(MakeCanvas(), "punch", {.size = {200, 200}})->AddComponent<Button>();
    Events fired;
    button->onPress.push_back([&] { fired.push_back("press"); });
    button->onRelease.push_back([&] { fired.push_back("release"); });
    button->onClick.push_back([&] { fired.push_back("click"); });

    Down(0, kMiddle);
    EXPECT_EQ(fired, Events{"press"});
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.pressedColor);
    // Holding does not repeat the press; ten frames later the list still has one entry.
    Frames(10);
    EXPECT_EQ(fired, Events{"press"});
    Up(0, kMiddle);
    // The release comes before the click, so a click listener already finds the hold ended.
    EXPECT_EQ(fired, (Events{"press", "release", "click"}));
    // The colour is back to normal in the same frame as the up.
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.normalColor);
}

TEST_F(UIWidgetTest, ThrowingListenerDoesNotStopTheOthers) {
    auto* button = Widget(MakeCanvas(), "b", {.size = {200, 200}})->AddComponent<Button>();
    int later = 0;
    // Listeners run in the order they were added, so this one throws before the counting one gets
    // its turn. The exception must neither end the loop over listeners nor leave the frame.
    button->onClick.push_back([] { throw MissingReference("gone"); });
    button->onClick.push_back([&] { ++later; });
    Tap(0, kMiddle);
    EXPECT_EQ(later, 1);
}

TEST_F(UIWidgetTest, TwoFingersWorkTwoWidgetsIndependently) {
    GameObject* canvas = MakeCanvas();
    // Centred 200 from the left edge and 400 wide, so it covers x 0 to 400 over the full height.
    // The button covers x 1055 to 1205, so the two do not touch.
    auto* stick = Widget(canvas, "joystick",
                         {.anchor = Anchor::Left, .position = {200, 0}, .size = {400, 720}})
                      ->AddComponent<PointerLog>();
    auto* punch = Widget(canvas, "punch",
                         {.anchor = Anchor::Right, .position = {-150, 0}, .size = {150, 150}})
                      ->AddComponent<Button>();
    int punches = 0;
    punch->onClick.push_back([&] { ++punches; });

    Down(1, {200, 360});
    MoveTo(1, {230, 360});
    // The second finger presses while the first rests. The stick gets no drag in this frame, since
    // finger 1 did not move.
    Down(2, {1130, 360});
    // Both fingers act in one frame here, which the helpers cannot do because each of them runs a
    // frame of its own. The drag must reach the stick and the up must reach the button.
    Input::Feed().TouchMove(1, {260, 340});
    Input::Feed().TouchUp(2, {1130, 360});
    Frames(1);
    MoveTo(1, {280, 330});

    EXPECT_EQ(punches, 1);
    EXPECT_EQ(stick->events, (Events{"down#1", "drag#1", "drag#1", "drag#1"}));
    // From (260, 340) to (280, 330): the delta is measured from the finger's own previous point,
    // untouched by the other finger.
    EXPECT_EQ(stick->last.delta, Vector2(20, -10));
    Up(1, {280, 330});
    // The finger was lifted within the stick's rect, so a click follows the up even after the
    // drags.
    EXPECT_EQ(stick->events, (Events{"down#1", "drag#1", "drag#1", "drag#1", "up#1", "click#1"}));
    EXPECT_EQ(punches, 1);
}

TEST_F(UIWidgetTest, LostPointerEndsWithoutClick) {
    auto* button = Widget(MakeCanvas(), "b", {.size = {200, 200}})->AddComponent<Button>();
    int clicks = 0, releases = 0;
    button->onClick.push_back([&] { ++clicks; });
    button->onRelease.push_back([&] { ++releases; });
    Down(0, kMiddle);
    Input::Reset();  // the window lost its touches
    // The press is found to have lost its touch in this frame. It ends like a release, so held
    // actions stop, but nothing counts as clicked.
    Frames(1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

// --- Layout ---------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    // In screen pixels. The rows use 1280x720 (scale 1), 1920x1080 (scale 1.5) and 1600x720 (scale
    // 1 with a reference area 1600 wide).
    int screenWidth, screenHeight;
    UIRectDef rect;
    Rect reference;  // expected ScreenRect
    Rect pixels;     // expected PixelRect
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class UILayoutTest : public UIWidgetTest, public ::testing::WithParamInterface<LayoutCase> {};

// Checks one widget in both units. ScreenRect is in reference pixels and PixelRect is the same
// rect times the screen's scale.
TEST_P(UILayoutTest, AnchorsResolveAgainstTheScaledScreen) {
    const LayoutCase& c = GetParam();
    // The size must be set before the rects are read, because anchors resolve against it.
    SetScreen(c.screenWidth, c.screenHeight);
    GameObject* o = Widget(MakeCanvas(), "w", c.rect);
    const UIRect* r = o->GetComponent<UIRect>();
    EXPECT_EQ(r->ScreenRect(), c.reference);
    EXPECT_EQ(r->PixelRect(), c.pixels);
    // ScreenCenterOf answers in screen pixels, the unit touches are fed in, and not in reference
    // pixels.
    EXPECT_EQ(Engine::Get().GetSystem<UISystem>().ScreenCenterOf(o), c.pixels.Center());
}

// The position is that of the widget's centre, measured from the anchor point with y growing
// downwards. A centre at (100, 50) with size 200x100 puts the corner at (0, 0).
constexpr UIRectDef kTopLeft{.anchor = Anchor::TopLeft, .position = {100, 50}, .size = {200, 100}};
// Negative offsets lead inwards from the right and bottom edges. On the 1280x720 area the centre
// is (1180, 670), so the rect starts at (1080, 620).
constexpr UIRectDef kBottomRight{
    .anchor = Anchor::BottomRight, .position = {-100, -50}, .size = {200, 100}};
constexpr UIRectDef kCenter{.anchor = Anchor::Center, .position = {0, -100}, .size = {300, 60}};
constexpr UIRectDef kRight{.anchor = Anchor::Right, .position = {-60, 0}, .size = {120, 120}};
// The size comes from the parent less the margin on both sides: 1280 - 2 * 20 = 1240 by 720 - 2 *
// 10 = 700.
constexpr UIRectDef kStretch{.anchor = Anchor::Stretch, .margin = {20, 10}};

// On 1920x1080 the reference rects equal those of 1280x720 and the pixel rects are 1.5 times as
// large, for example 1080 * 1.5 = 1620. On 1600x720 the scale stays 1, so right-anchored widgets
// move out with the edge, from 1080 to 1400, and centred ones move to the new middle.
INSTANTIATE_TEST_SUITE_P(
    UI, UILayoutTest,
    ::testing::Values(
        LayoutCase{"TopLeft720", 1280, 720, kTopLeft, {0, 0, 200, 100}, {0, 0, 200, 100}},
        LayoutCase{"TopLeft1080", 1920, 1080, kTopLeft, {0, 0, 200, 100}, {0, 0, 300, 150}},
        LayoutCase{"TopLeftWide", 1600, 720, kTopLeft, {0, 0, 200, 100}, {0, 0, 200, 100}},
        LayoutCase{"BottomRight720",
                   1280,
                   720,
                   kBottomRight,
                   {1080, 620, 200, 100},
                   {1080, 620, 200, 100}},
        LayoutCase{"BottomRight1080",
                   1920,
                   1080,
                   kBottomRight,
                   {1080, 620, 200, 100},
                   {1620, 930, 300, 150}},
        LayoutCase{"BottomRightWide",
                   1600,
                   720,
                   kBottomRight,
                   {1400, 620, 200, 100},
                   {1400, 620, 200, 100}},
        LayoutCase{"CenterWide", 1600, 720, kCenter, {650, 230, 300, 60}, {650, 230, 300, 60}},
        LayoutCase{"Center1080", 1920, 1080, kCenter, {490, 230, 300, 60}, {735, 345, 450, 90}},
        LayoutCase{"RightWide", 1600, 720, kRight, {1480, 300, 120, 120}, {1480, 300, 120, 120}},
        LayoutCase{"Stretch1080", 1920, 1080, kStretch, {20, 10, 1240, 700}, {30, 15, 1860, 1050}},
        LayoutCase{"StretchWide", 1600, 720, kStretch, {20, 10, 1560, 700}, {20, 10, 1560, 700}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(UIWidgetTest, ChildrenLayOutInTheirParentAndFollowItsScale) {
    SetScreen(1600, 720);
    GameObject* panel =
        Widget(MakeCanvas(), "panel",
               {.anchor = Anchor::TopRight, .position = {-200, 150}, .size = {400, 300}});
    // The anchor is the panel's bottom left corner, (1200, 300). Adding (50, -25) gives the centre
    // (1250, 275), and half the size off that gives (1200, 250).
    GameObject* corner = Widget(
        panel, "corner", {.anchor = Anchor::BottomLeft, .position = {50, -25}, .size = {100, 50}});
    GameObject* fill = Make({.name = "fill", .parent = corner});  // no UIRect: fills its parent
    fill->AddComponent<Image>();

    EXPECT_EQ(panel->GetComponent<UIRect>()->ScreenRect(), (Rect{1200, 0, 400, 300}));
    EXPECT_EQ(corner->GetComponent<UIRect>()->ScreenRect(), (Rect{1200, 250, 100, 50}));
    EXPECT_EQ(ResolveLayout(fill).rect, (Rect{1200, 250, 100, 50}));

    // The object's scale grows the panel about its centre and spreads its children with it.
    panel->SetLocalScale(Vector3(2.0f));
    // The centre stays at (1400, 150) while 400x300 becomes 800x600, so the corner moves to (1000,
    // -150) and the panel reaches past the top of the screen.
    EXPECT_EQ(panel->GetComponent<UIRect>()->ScreenRect(), (Rect{1000, -150, 800, 600}));
    // The child's offset doubles with its size: from the new corner (1000, 450) by (100, -50) to
    // the centre (1100, 400), then back by half of 200x100.
    EXPECT_EQ(corner->GetComponent<UIRect>()->ScreenRect(), (Rect{1000, 350, 200, 100}));
}

TEST_F(UIWidgetTest, SetScreenPositionPutsTheCentreUnderThePoint) {
    GameObject* panel =
        Widget(MakeCanvas(), "panel",
               {.anchor = Anchor::BottomLeft, .position = {300, -200}, .size = {400, 400}});
    // The scale makes the conversion matter: the panel now spans (200, 420) to (400, 620), and an
    // offset inside it counts half on the screen.
    panel->SetLocalScale(Vector3(0.5f));
    auto* knob = Widget(panel, "knob", {.anchor = Anchor::TopLeft, .size = {80, 80}})
                     ->GetComponent<UIRect>();
    // The knob starts centred on the panel's top left corner, (200, 420). To reach (333, 444) it
    // moves (133, 24) on the screen, which is (266, 48) in the panel's own units.
    knob->SetScreenPosition({333, 444});
    EXPECT_NEAR(knob->ScreenPosition().x, 333.0f, 1e-3f);
    EXPECT_NEAR(knob->ScreenPosition().y, 444.0f, 1e-3f);
}

// --- Scrollbar and slider ------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    // Decides the axis, and which end of the range leaves the content unshifted.
    ScrollbarDirection direction;
    Vector2 shiftAtZero;     // content shift in reference px at value 0
    Vector2 shiftAtQuarter;  // and at 0.25
};
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class UIScrollTest : public UIWidgetTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(UIScrollTest, ScrollbarValueMovesContent) {
    GameObject* canvas = MakeCanvas();
    GameObject* content = Widget(canvas, "strip", {.size = {2000, 200}});
    // Read before a bar is attached, since the bar shifts the content from its first frame on.
    const Vector2 authored = content->GetComponent<UIRect>()->ScreenPosition();
    GameObject* barObject = Widget(canvas, "bar", {.anchor = Anchor::Bottom, .size = {600, 20}});
    auto* bar = barObject->AddComponent<Scrollbar>(
        ScrollbarDef{.direction = GetParam().direction, .contentExtent = 400});
    bar->content = content;
    // Value 0 can already mean a shift: the reversed directions start at the full extent of 400,
    // and this frame applies it.
    Frames(1);
    EXPECT_EQ(content->GetComponent<UIRect>()->ScreenPosition(), authored + GetParam().shiftAtZero);

    // No frame runs between this call and the check, so SetValue has to move the content itself.
    bar->SetValue(0.25f);  // at once
    EXPECT_EQ(content->GetComponent<UIRect>()->ScreenPosition(),
              authored + GetParam().shiftAtQuarter);
}

// With an extent of 400 the forward directions shift by -value * 400, so 0.25 gives -100. The
// reversed ones shift by -(1 - value) * 400, so 0 gives -400 and 0.25 gives -300.
INSTANTIATE_TEST_SUITE_P(
    UI, UIScrollTest,
    ::testing::Values(
        ScrollCase{"LeftToRight", ScrollbarDirection::LeftToRight, {0, 0}, {-100, 0}},
        ScrollCase{"RightToLeft", ScrollbarDirection::RightToLeft, {-400, 0}, {-300, 0}},
        ScrollCase{"TopToBottom", ScrollbarDirection::TopToBottom, {0, 0}, {0, -100}},
        ScrollCase{"BottomToTop", ScrollbarDirection::BottomToTop, {0, -400}, {0, -300}}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(UIWidgetTest, WrittenScrollValueIsClampedAppliedAndAnnouncedOnce) {
    GameObject* canvas = MakeCanvas();
    GameObject* content = Widget(canvas, "strip", {.size = {2000, 200}});
    GameObject* barObject = Widget(canvas, "bar", {.size = {600, 20}});
    auto* bar = barObject->AddComponent<Scrollbar>(ScrollbarDef{.contentExtent = 1000});
    bar->content = content;
    std::vector<float> heard;
    bar->onValueChanged.push_back([&](float v) { heard.push_back(v); });
    barObject->SetActive(false);  // a hidden bar still scrolls its list

    // Written straight into the field, past SetValue, so the range is not enforced until a frame
    // picks the value up.
    bar->value = 1.7f;
    // The second frame would show a value that is announced again although it no longer changes.
    Frames(2);
    EXPECT_EQ(bar->value, 1.0f);
    // Listeners hear the clamped 1.0, not the 1.7 that was written.
    EXPECT_EQ(heard, std::vector<float>{1.0f});
    EXPECT_EQ(content->GetComponent<UIRect>()->ScreenPosition().x, 640.0f - 1000.0f);
}

TEST_F(UIWidgetTest, DraggingTheScrollbarMovesTheValueByTheHandleTravel) {
    GameObject* barObject = Widget(MakeCanvas(), "bar", {.size = {600, 40}});
    // The handle takes 0.2 of the 600 px bar, which is 120 px, and leaves 480 px of travel. The
    // width of 10 given to the handle widget is replaced by this.
    auto* bar = barObject->AddComponent<Scrollbar>(ScrollbarDef{.size = 0.2f});
    GameObject* handle = Widget(barObject, "handle", {.size = {10, 40}});
    bar->handleRect = handle;

    // The bar starts at x = 340, so at value 0 the centre of the 120 px handle is at 400: the
    // touch grabs it in the middle.
    Down(0, {400, 360});
    MoveTo(0, {520, 360});  // 120 px of the 480 px the handle can travel
    EXPECT_NEAR(bar->value, 0.25f, 1e-5f);
    // The value changes with the drag, but the handle's rect is read after one more frame that
    // places it.
    Frames(1);
    // A 120 px handle whose centre goes from 400 to 880 as the value goes from 0 to 1.
    const Rect h = handle->GetComponent<UIRect>()->ScreenRect();
    EXPECT_NEAR(h.width, 120.0f, 1e-3f);
    EXPECT_NEAR(h.Center().x, 520.0f, 1e-3f);
    // Far past the end of the bar; the value stops at 1 and does not run on with the finger.
    MoveTo(0, {2000, 360});
    EXPECT_EQ(bar->value, 1.0f);
}

TEST_F(UIWidgetTest, DraggingAListFromAButtonScrollsInsteadOfClicking) {
    GameObject* canvas = MakeCanvas();
    // Fills the screen and carries the ScrollView. Its colour is clear, so it shows nothing
    // itself.
    GameObject* viewport =
        Widget(canvas, "viewport", {.anchor = Anchor::Stretch}, {.color = Color::Clear()});
    // The strip has a rect but no image. It exists to be shifted by the bar, with its level
    // buttons moving along.
    GameObject* strip = Make({.name = "strip", .parent = viewport});
    strip->AddComponent<UIRect>(UIRectDef{.size = {2000, 300}});
    auto* level = Widget(strip, "level1", {.size = {200, 200}})->AddComponent<Button>();
    GameObject* barObject = Widget(canvas, "bar", {.anchor = Anchor::Bottom, .size = {600, 20}});
    auto* bar = barObject->AddComponent<Scrollbar>(ScrollbarDef{.contentExtent = 1000});
    bar->content = strip;
    // The view sits above the button in the hierarchy, so it has to take the drag over from a
    // press that began on the button.
    viewport->AddComponent<ScrollView>(bar);
    Events fired;
    level->onPress.push_back([&] { fired.push_back("press"); });
    level->onRelease.push_back([&] { fired.push_back("release"); });
    level->onClick.push_back([&] { fired.push_back("click"); });

    Down(0, kMiddle);
    MoveTo(0, {635, 360});  // within the threshold: still a press
    EXPECT_EQ(bar->value, 0.0f);
    // 100 px from the press is past the threshold. The button gets its release here, which is why
    // the later up cannot click it.
    MoveTo(0, {540, 360});  // the list takes over
    MoveTo(0, {440, 360});
    Up(0, {440, 360});
    // The press is closed by a release, but there is no click, although the gesture began on the
    // button.
    EXPECT_EQ(fired, (Events{"press", "release"}));
    // The list follows the finger from the frame it took over: (95 + 100) px / 1000 px.
    EXPECT_NEAR(bar->value, 0.195f, 1e-5f);
}

struct SliderCase {
    const char* name;
    // Rows that leave out the value start at the bottom of their range.
    SliderDef def;
    float written;
    float expected;
    // Counts changes of the settled value, not writes. With a start of 50, writing -5 gives 0 and
    // is heard once; the minimum and the second -5 leave it at 0 and are silent, so the row
    // expects 1.
    size_t announcements;  // over SetValue(written), SetValue(min), then writing the field
};
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

class UISliderTest : public UIWidgetTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_F(UIWidgetTest, TouchFindsAWidgetWhereItNowIs) {
    GameObject* canvas = MakeCanvas();
    PointerLog* log = LoggedWidget(canvas, "w");
    Tap(0, kMiddle);
    // Establishes that the widget is found at its first place, so that whatever was remembered
    // from this tap would be out of date after the move.
    ASSERT_EQ(log->events, (Events{"down#0", "up#0", "click#0"}));
    log->events.clear();
    // Moved, then switched off and on, between touches: the next touches see where it is now.
    log->GetComponent<UIRect>()->SetPosition({-400, 0});
    // Gives the UI a frame to notice the new position before the next touch.
    Frames(1);
    Tap(0, kMiddle);
    EXPECT_TRUE(log->events.empty());
    // The centre is now at 640 - 400 = 240, and the old place no longer answers.
    Tap(0, {240, 360});
    EXPECT_EQ(log->events, (Events{"down#0", "up#0", "click#0"}));
    log->events.clear();
    // Here no frame runs between the change and the next down; the touch's own frame must already
    // leave the widget out.
    log->gameObject->SetActive(false);
    Tap(0, {240, 360});
    EXPECT_TRUE(log->events.empty());
}

TEST_F(UIWidgetTest, SliderOnASwitchedOffCanvasWaitsUntilItIsShown) {
    GameObject* canvas = MakeCanvas();
    auto* slider = Widget(canvas, "bar", {.size = {400, 40}})->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.push_back([&](float v) { heard.push_back(v); });
    // The canvas component is off, not the slider's object. The written value is then neither
    // settled nor announced. A scrollbar on an inactive object differs: it goes on applying its
    // value.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    slider->value = 0.5f;
    Frames(2);
    EXPECT_TRUE(heard.empty());
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    // The value waited in the field and is announced once, in the first frame after the canvas is
    // back.
    Frames(1);
    EXPECT_EQ(heard, std::vector<float>{0.5f});
}

TEST_P(UISliderTest, SliderKeepsItsValueInRange) {
    const SliderCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* track = Widget(canvas, "health", {.size = {400, 40}});
    auto* slider = track->AddComponent<Slider>(c.def);
    GameObject* fill = Widget(track, "fill", {.anchor = Anchor::Stretch});
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.push_back([&](float v) { heard.push_back(v); });

    slider->SetValue(c.written);
    EXPECT_EQ(slider->value, c.expected);
    // Returns to the minimum so that the write to the field below is a real change again, except
    // in rows that already settled there.
    slider->SetValue(c.def.minValue);
    slider->value = c.written;  // straight into the field: settled by the next pass
    Frames(1);
    EXPECT_EQ(slider->value, c.expected);
    // The fill follows the settled value: 4 on a range of 0 to 10 fills 0.4 of the image.
    EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, slider->NormalizedValue());
    EXPECT_EQ(heard.size(), c.announcements);
}

// Out-of-range values go to the nearer end, and whole-number sliders round, 3.6 to 4. Not-a-number
// settles at the minimum; in that row the slider already stands at 2, so nothing is announced.
INSTANTIATE_TEST_SUITE_P(
    UI, UISliderTest,
    ::testing::Values(
        SliderCase{"AboveMax", {.minValue = 0, .maxValue = 100}, 150, 100, 3},
        SliderCase{"BelowMin", {.minValue = 0, .maxValue = 100, .value = 50}, -5, 0, 1},
        SliderCase{"Inside", {.minValue = 0, .maxValue = 100}, 42.5f, 42.5f, 3},
        SliderCase{
            "WholeNumbersRound", {.minValue = 0, .maxValue = 10, .wholeNumbers = true}, 3.6f, 4, 3},
        SliderCase{"NotANumber", {.minValue = 2, .maxValue = 5}, std::nanf(""), 2, 0}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

// The handle sits at the value along the track after the next pass, whatever moved.
TEST_F(UIWidgetTest, SliderHandleFollowsTheValueTheRangeAndTheTrack) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything and get
        // the slider and its track as arguments.
        void (*change)(Slider& slider, GameObject& track);
        float handleX;  // reference pixels, afterwards
    };
    // The track spans 440 to 840, so value 25 of 100 puts the handle at 540. At 75 it is 740, with
    // a maximum of 50 it is half-way at 640, and turned round it is 840 - 100 = 740. A track at
    // half width starts at 540 and gives 540 + 50 = 590. The handle's own width does not shorten
    // the travel, unlike on a scrollbar.
    const Case cases[] = {
        {"nothing", [](Slider&, GameObject&) {}, 540},
        {"the value is written", [](Slider& s, GameObject&) { s.value = 75; }, 740},
        {"the range widens", [](Slider& s, GameObject&) { s.maxValue = 50; }, 640},
        {"the direction turns",
         [](Slider& s, GameObject&) { s.direction = SliderDirection::RightToLeft; }, 740},
        {"the track moves",
         [](Slider&, GameObject& t) {
             t.GetComponent<UIRect>()->SetPosition({100, 0});
         },
         640},
        {"the track is scaled",
         [](Slider&, GameObject& t) {
             t.SetLocalScale({0.5f, 1, 1});
         },
         590},
        {"the handle is dragged off by hand",
         [](Slider& s, GameObject&) {
             s.handleRect->GetComponent<UIRect>()->SetPosition({0, 0});
         },
         540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas();
        GameObject* track = Widget(canvas, "track", {.size = {400, 40}});
        auto* slider =
            track->AddComponent<Slider>(SliderDef{.minValue = 0, .maxValue = 100, .value = 25});
        GameObject* handle = Widget(track, "handle", {.size = {20, 40}});
        slider->handleRect = handle;
        // Lets the handle settle at its first place, so that the change is the sole reason for it
        // to move afterwards.
        Frames(2);
        c.change(*slider, *track);
        Frames(1);
        EXPECT_FLOAT_EQ(handle->GetComponent<UIRect>()->ScreenPosition().x, c.handleX);
        // Each case builds its own canvas. Removing it and running a frame keeps its widgets out
        // of the next case.
        Engine::Get().Destroy(canvas);
        Frames(1);
    }
}

TEST_F(UIWidgetTest, DraggingASliderSetsItsValue) {
    auto* slider = Widget(MakeCanvas(), "volume", {.size = {400, 40}})
                       ->AddComponent<Slider>(SliderDef{.minValue = 0, .maxValue = 100});
    // The track starts at 440 and is 400 wide, so (540 - 440) / 400 gives 0.25. The down alone
    // sets the value; no drag is needed.
    Down(0, {540, 360});  // a quarter along the track
    EXPECT_FLOAT_EQ(slider->value, 25.0f);
    MoveTo(0, {2000, 360});
    EXPECT_FLOAT_EQ(slider->value, 100.0f);
    // Switched off in the middle of a drag. The finger at 640 would mean 50, but the value must
    // stay where it was.
    slider->interactable = false;
    MoveTo(0, {640, 360});
    EXPECT_FLOAT_EQ(slider->value, 100.0f);
}

// --- Selection -----------------------------------------------------------------------------

TEST_F(UIWidgetTest, SelectionFollowsPressesAndSubmitClicksIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* play = Widget(canvas, "play", {.size = {200, 200}});
    int clicks = 0;
    play->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
    // Lies under kFarAway and takes touches, but has nothing to select.
    Widget(canvas, "backdrop", {.anchor = Anchor::TopLeft, .position = {100, 100}});
    GameObject* esObject = Make({.name = "EventSystem"});
    auto* es = esObject->AddComponent<EventSystem>();
    // Taken up in the next frame, without any input.
    es->firstSelectedObject = play;
    Frames(1);
    EXPECT_EQ(EventSystem::Get().selectedObject, play);

    Tap(0, kFarAway);  // on a plain image: nothing selected
    EXPECT_EQ(EventSystem::Get().selectedObject, nullptr);
    // One tap both selects the button and clicks it.
    Tap(0, kMiddle);
    EXPECT_EQ(EventSystem::Get().selectedObject, play);
    EXPECT_EQ(clicks, 1);
    // Submit acts on the selected object, so this second click depends on the selection left by
    // the tap.
    Input::Feed().TapButton("Submit");
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIWidgetTest, SelectionQueriesAreSafeWithoutAnEventSystem) {
    // No EventSystem component exists in this scene, so Get has to return something usable with an
    // empty selection.
    EXPECT_EQ(EventSystem::Get().selectedObject, nullptr);
    EventSystem::Get().SetSelectedGameObject(nullptr);
}

// --- Drawing order -------------------------------------------------------------------------

TEST_F(UIWidgetTest, WidgetsDrawBackToFrontAcrossCanvases) {
    // Made first but with the higher order, so its button must come last in the list: the list
    // runs from back to front.
    GameObject* top = MakeCanvas(2);
    GameObject* base = MakeCanvas(0);
    Widget(top, "hudButton", {});
    GameObject* panel = Widget(base, "panel", {});
    panel->AddComponent<Text>(TextDef{.text = "Pause"});
    Widget(panel, "icon", {});
    Widget(base, "hiddenPanel", {})->SetActive(false);

    std::vector<std::string> order;
    // An object can yield two items, its image and its text; the suffix tells them apart. The
    // image comes before the text, and both before the children. Inactive widgets are left out.
    for (const UIDrawItem& item : Engine::Get().GetSystem<UISystem>().WidgetsInDrawOrder())
        order.push_back(item.object->name + (item.text ? ":text" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "panel:text", "icon", "hudButton"}));

    // A sorting order written between frames reorders the canvases.
    base->GetComponent<Canvas>()->sortingOrder = 3;
    Frames(1);
    order.clear();
    for (const UIDrawItem& item : Engine::Get().GetSystem<UISystem>().WidgetsInDrawOrder())
        order.push_back(item.object->name + (item.text ? ":text" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"hudButton", "panel", "panel:text", "icon"}));
}

}  // namespace
}  // namespace tb::test

// --- Keyboard focus and keys --------------------------------------------------------------------

namespace tb::test {
namespace {

// A screen of buttons that note their clicks, for the keys to move between.
class UIKeysTest : public UIWidgetTest {
  public:
    // The listener adds the name and a space to the shared string, so two clicks on "ok" read "ok
    // ok ". It holds a pointer to the fixture and its own copy of the name, so it may outlive this
    // call.
    GameObject* Button_(GameObject* parent, const std::string& name, Vector2 at,
                        ButtonDef def = {}) {
        GameObject* o = Widget(parent, name, {.position = at, .size = {160, 60}});
        o->AddComponent<Button>(def)->onClick.push_back([this, name] { clicks += name + " "; });
        return o;
    }
    // A full-screen panel (a dimmed backdrop that takes every touch) with its own buttons.
    GameObject* Panel(GameObject* canvas, const std::string& name) {
        // Its default image takes touches, and that is what puts the buttons beneath it out of
        // reach of both taps and keys.
        GameObject* p = Widget(canvas, name, {.anchor = Anchor::Stretch});
        p->GetComponent<Image>()->color = Color::Rgb(0, 0, 0, 150);
        return p;
    }
    void Key(const char* inputButton) {
        Input::Feed().TapButton(inputButton);
        // Focus and clicks are looked at after these two frames, when the button has been handled.
        Frames(2);
    }
    // Null when nothing has the focus, so callers check before they read the name.
    GameObject* Focused() { return Engine::Get().GetSystem<UISystem>().FocusedObject(); }
    // Shared by all buttons of the test and kept until cleared; what it holds is the order of the
    // clicks.
    std::string clicks;
};

TEST_F(UIKeysTest, ArrowsGoToTheNearestButtonTheirWayAndTabGoesInReadingOrder) {
    GameObject* canvas = MakeCanvas();
    // a b
    // c d
    //  e
    GameObject* a = Button_(canvas, "a", {-100, -100});
    GameObject* b = Button_(canvas, "b", {100, -100});
    GameObject* c = Button_(canvas, "c", {-100, 0});
    GameObject* d = Button_(canvas, "d", {100, 0});
    GameObject* e = Button_(canvas, "e", {0, 100});
    Frames(1);
    ASSERT_EQ(Focused(), a) << "a new screen focuses its first button";
    struct Step {
        const char* key;
        GameObject* focus;
    };
    // The steps form one walk: each key starts from where the step before ended, so a wrong stop
    // also upsets those after it. Left from e reaches c although it lies diagonally, because it is
    // nearer than a. Up from the top row wraps to e, as Down from e wraps to a.
    const Step steps[] = {
        {ui_input::kRight, b},    {ui_input::kDown, d}, {ui_input::kDown, e},
        {ui_input::kDown, a},  // past the last one down: round to the top
        {ui_input::kUp, e},       {ui_input::kLeft, c}, {ui_input::kNext, d},
        {ui_input::kNext, e},     {ui_input::kNext, a},  // Tab wraps
        {ui_input::kPrevious, e},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focus) << s.key << " should reach " << s.focus->name << " got "
                                      << (Focused() ? Focused()->name : "none");
    }
    // The walk ended on e, so Submit must click that button and no other.
    Key(ui_input::kSubmit);
    EXPECT_EQ(clicks, "e ");
}

TEST_F(UIKeysTest, APanelTakesTheFocusAndTheButtonsUnderItAreOutOfReach) {
    GameObject* canvas = MakeCanvas();
    GameObject* play = Button_(canvas, "play", {0, -100});
    Button_(canvas, "quit", {0, 100});
    GameObject* panel = Panel(canvas, "pause");
    GameObject* resume = Button_(panel, "resume", {0, 0});
    // Hidden with its button inside, so the screen first focuses "play" as if there were no panel.
    panel->SetActive(false);
    Frames(1);
    ASSERT_EQ(Focused(), play);

    // No key is pressed: showing the panel is enough to move the focus to its first button in the
    // next frame.
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(Focused(), resume);
    EXPECT_EQ(Engine::Get().GetSystem<UISystem>().NavigationTargets(),
              std::vector<GameObject*>{resume});
    // With a single target there is nowhere to go, and the key must not reach through the panel to
    // "quit".
    Key(ui_input::kDown);
    EXPECT_EQ(Focused(), resume) << "quit lies under the panel";
    Key(ui_input::kSubmit);
    EXPECT_EQ(clicks, "resume ");

    // Selected by code under the panel: Enter does not reach it.
    EventSystem::Get().SetSelectedGameObject(play);
    Key(ui_input::kSubmit);
    EXPECT_EQ(clicks, "resume ");
    // A selection that is covered counts as no focus; it is not passed on to a button of the
    // panel.
    EXPECT_EQ(Focused(), nullptr);

    panel->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), play) << "back on the screen, the selection there counts again";
}

TEST_F(UIKeysTest, TheFocusSkipsButtonsThatAreNotNavigableOrNotInteractable) {
    GameObject* canvas = MakeCanvas();
    Button_(canvas, "punch", {0, -100}, ButtonDef{.navigable = false});
    // Two separate flags keep a button out of reach: "punch" still works by touch but is not
    // navigable, "locked" does not work at all for now.
    GameObject* locked = Button_(canvas, "locked", {0, 0}, ButtonDef{.interactable = false});
    GameObject* next = Button_(canvas, "next", {0, 100});
    Frames(1);
    EXPECT_EQ(Focused(), next);
    EXPECT_EQ(Engine::Get().GetSystem<UISystem>().NavigationTargets(),
              std::vector<GameObject*>{next});
    locked->GetComponent<Button>()->interactable = true;
    Frames(1);
    // Unlocking alone leaves the focus on "next"; had it moved to "locked", Up would not end
    // there.
    Key(ui_input::kUp);
    EXPECT_EQ(Focused(), locked);
}

// Changes that switch nothing on or off and press no key still move the focus and the tints
// in the next frame.
TEST_F(UIKeysTest, FocusAndTintsFollowRectsAndFlagsChangedWithoutInput) {
    struct Case {
        const char* what;
        Vector2 panelAt;
        Vector2 panelSize;
        float panelScale;
        // Receives both objects so that a row can move the panel or lock the button; the lambdas
        // must not capture, as this is a plain pointer.
        void (*change)(GameObject* play, GameObject* panel);
        const char* focus;  // expected afterwards
    };
    // 3000 to the right of the centre is well off a 1280 wide screen.
    constexpr Vector2 kAway{3000, 0}, kScreen{1280, 720};
    const Case cases[] = {
        {"the panel slides over the screen", kAway, kScreen, 1.0f,
         [](GameObject*, GameObject* panel) {
             panel->GetComponent<UIRect>()->SetPosition({0, 0});
         },
         "resume"},
        {"the panel is scrolled over the screen", kAway, kScreen, 1.0f,
         [](GameObject*, GameObject* panel) {
             // Leaves the position at 3000 and cancels it with the scroll offset, so the focus has
             // to follow the resulting rect and not just the position.
             panel->GetComponent<UIRect>()->SetScrollOffset({-3000, 0});
         },
         "resume"},
        {"the panel is sized to the screen",
         {0, 0},
         {0, 0},
         1.0f,
         [](GameObject*, GameObject* panel) { panel->GetComponent<UIRect>()->SetSize(kScreen); },
         "resume"},
        {"the panel is stretched over the screen",
         {0, 0},
         {0, 0},
         1.0f,
         [](GameObject*, GameObject* panel) {
             panel->GetComponent<UIRect>()->SetAnchor(Anchor::Stretch);
         },
         "resume"},
        {"the panel grows over the screen",
         {0, 0},
         kScreen,
         0.0f,
         [](GameObject*, GameObject* panel) {
             panel->SetLocalScale({1, 1, 1});
         },
         "resume"},
        {"the focused button is locked", kAway, kScreen, 0.0f,
         [](GameObject* play, GameObject*) { play->GetComponent<Button>()->interactable = false; },
         "quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas();
        GameObject* play = Button_(canvas, "play", {0, -100});
        Button_(canvas, "quit", {0, 100});
        // Off screen or shrunk to nothing until the change brings it in.
        GameObject* panel = Widget(canvas, "panel", {.position = c.panelAt, .size = c.panelSize});
        panel->SetLocalScale({c.panelScale, c.panelScale, 1});
        Button_(panel, "resume", {0, 0});
        Frames(2);
        // The start must be the same in all rows: the panel's button does not get the focus while
        // the panel covers nothing.
        ASSERT_EQ(Focused(), play);

        c.change(play, panel);
        // A single frame has to be enough to see the new rects or flags and to move the focus.
        Frames(1);
        EXPECT_EQ(Focused() ? Focused()->name : "none", c.focus);
        // Compared as string_view so that the text is compared and not the pointers. In this row
        // the locked button must also show its disabled tint by the same frame.
        if (std::string_view(c.focus) == "quit") {
            EXPECT_EQ(play->GetComponent<Image>()->tint,
                      play->GetComponent<Button>()->colors.disabledColor);
        }
        Engine::Get().Destroy(canvas);
        Frames(1);
    }
}

// Covering a button matters to the focus in the same way as to a touch: the tap at the end of each
// case must agree with where the focus went.
TEST_F(UIKeysTest, ALeafSlidOverTheFocusedButtonTakesItOutOfReachOnlyIfItTakesTouches) {
    struct Case {
        const char* what;
        bool takesTouches;
        bool touchTakingChild;  // a child filling the leaf takes touches
        const char* focus;      // expected after the leaf covers "play"
        const char* click;      // what a tap on play's centre clicks then
    };
    const Case cases[] = {
        {"a drawn-only leaf (a joystick knob) passes over it", false, false, "play", "play "},
        {"a touch-taking leaf covers it", true, false, "quit", ""},
        {"a drawn-only rect brings a touch-taking child over it", false, true, "quit", ""},
    };
    UISystem& ui = Engine::Get().GetSystem<UISystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas();
        GameObject* play = Button_(canvas, "play", {0, -100});
        Button_(canvas, "quit", {0, 100});
        // 300x120 against the button's 160x60, so once centred on it the leaf hides the button
        // completely.
        GameObject* cover = Widget(canvas, "cover", {.position = {3000, 0}, .size = {300, 120}},
                                   ImageDef{.raycastTarget = c.takesTouches});
        // Stretched over the leaf, with the default image that takes touches: the leaf lets
        // touches through and its child does not.
        if (c.touchTakingChild) Widget(cover, "inside", {.anchor = Anchor::Stretch});
        EventSystem::Get().SetSelectedGameObject(play);
        Frames(2);
        ASSERT_EQ(Focused(), play);

        // ScreenCenterOf is in screen pixels and SetScreenPosition in reference pixels. The number
        // can be passed on unchanged because the scale is 1 on this screen.
        cover->GetComponent<UIRect>()->SetScreenPosition(ui.ScreenCenterOf(play));
        Frames(1);
        EXPECT_EQ(Focused() ? Focused()->name : "none", c.focus);
        // Drawing sees the leaf where it is now, whichever way it was classed.
        const Rect expected = Rect::FromCenter(ui.ScreenCenterOf(play), {300, 120});
        bool drawn = false;
        for (const UIDrawItem& item : ui.WidgetsInDrawOrder())
            if (item.object == cover) drawn = item.rect == expected;
        EXPECT_TRUE(drawn);
        // The string is shared by all cases of the loop, so the clicks of the case before must go
        // first.
        clicks.clear();
        Tap(0, ui.ScreenCenterOf(play));
        // An empty string means the cover swallowed the tap, which goes with the focus having
        // moved to "quit".
        EXPECT_EQ(clicks, c.click);
        Engine::Get().Destroy(canvas);
        Frames(1);
    }
}

TEST_F(UIKeysTest, ATapElsewhereClearsTheFocusUntilAKeyBringsItBack) {
    GameObject* canvas = MakeCanvas();
    GameObject* play = Button_(canvas, "play", {0, -100});
    Button_(canvas, "quit", {0, 100});
    Widget(canvas, "backdrop", {.anchor = Anchor::TopLeft, .position = {100, 100}});
    Frames(1);
    // Hits the backdrop, which is no button, so the selection is dropped and no other button steps
    // in by itself.
    Tap(0, kFarAway);
    EXPECT_EQ(Focused(), nullptr);
    Key(ui_input::kSubmit);
    EXPECT_EQ(clicks, "") << "Enter without a focus presses nothing";
    Key(ui_input::kDown);
    // The key does not move on to "quit": without a focus there is nothing to move from, so it
    // just restores the starting one.
    EXPECT_EQ(Focused(), play) << "the first key shows the focus where it starts";
}

TEST_F(UIKeysTest, EnterHoldsTheFocusedButtonLikeAThumbAndSoundsTheClick) {
    GameObject* canvas = MakeCanvas();
    GameObject* ok = Button_(canvas, "ok", {0, 0});
    auto* button = ok->GetComponent<Button>();
    auto* animation = ok->AddComponent<PressAnimation>();
    auto* es = Make({.name = "EventSystem"})->AddComponent<EventSystem>();
    es->clickSound = AudioClip::Get("click");
    es->clickSource = Make({.name = "Effects"})->AddComponent<AudioSource>();
    Frames(1);
    // Clears what was logged while the scene was set up, so the counts below belong to Submit.
    AudioLog::Clear();
    Input::Feed().PressButton(ui_input::kSubmit);
    Frames(1);
    // By key the click comes with the press, while the button is still held; by touch it waits for
    // the release.
    EXPECT_EQ(clicks, "ok ");
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(animation->IsAnimating());
    EXPECT_EQ(AudioLog::Count("click"), 1);
    Input::Feed().ReleaseButton(ui_input::kSubmit);
    Frames(1);
    // The pressed state lasts as long as the key is down and ends without a second click.
    EXPECT_FALSE(button->IsPressed());

    es->clickSource->SetEnabled(false);  // the "Sound" switch off
    Key(ui_input::kSubmit);
    // The click itself does not depend on the sound: the string grows while the sound count stays
    // at 1.
    EXPECT_EQ(clicks, "ok ok ");
    EXPECT_EQ(AudioLog::Count("click"), 1);
}

}  // namespace
}  // namespace tb::test
