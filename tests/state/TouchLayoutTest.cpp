// The touch layout as stored and as corrected before a bout or the editor shows it: every
// control on the screen, none over another, damaged values back to their control's default.
#include "state/TouchLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "state/SettingsKeys.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Exercises the layout functions on three screen shapes. A default layout is spoiled and
// corrected, mirrored, turned to text and back, or written to the store and loaded again.
// ExpectUsable() holds what every corrected layout has to satisfy, and the tests add exact places
// where the outcome is fixed. A place is a centre and a scale, with y growing downwards from the
// top of the screen.
constexpr Vector2 kWide{1280, 720};
// Scaled so that the height is 720 like kWide, which makes the width about 1558.15. Expected
// values are therefore computed from kPhone.x rather than written out.
constexpr Vector2 kPhone{844.0f * 720.0f / 390.0f, 720};  // an 844x390 phone
constexpr Vector2 kTall{1280, 960};                       // 4:3

std::string Describe(const TouchLayout& layout) {
    std::string s;
    // The loop index doubles as the control's number, so places has to stay in the order of the
    // enumeration.
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const TouchPlace& p = layout.places[i];
        s += std::string(TouchControlName(static_cast<TouchControl>(i))) + " (" +
             std::to_string(p.center.x) + ", " + std::to_string(p.center.y) + ") x" +
             std::to_string(p.scale) + "\n";
    }
    return s;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. Correction
// relies on this when it leaves one control flush against another.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// What a corrected layout promises, whatever it was made from.
void ExpectUsable(const TouchLayout& layout, Vector2 screen) {
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        const Rect r = TouchFootprint(c, layout[c]);
        EXPECT_GE(layout[c].scale, kTouchMinScale) << TouchControlName(c);
        EXPECT_LE(layout[c].scale, kTouchMaxScale) << TouchControlName(c);
        EXPECT_GE(r.x, 0.0f) << TouchControlName(c) << "\n" << Describe(layout);
        EXPECT_GE(r.y, 0.0f) << TouchControlName(c) << "\n" << Describe(layout);
        // The far edges get a small tolerance because position plus size can round just past a
        // fractional screen width.
        EXPECT_LE(r.x + r.width, screen.x + 1e-3f) << TouchControlName(c);
        EXPECT_LE(r.y + r.height, screen.y + 1e-3f) << TouchControlName(c);
        // Looking only at earlier controls checks each pair once and never a control against
        // itself.
        for (size_t j = 0; j < i; ++j) {
            const auto d = static_cast<TouchControl>(j);
            EXPECT_FALSE(Overlap(r, TouchFootprint(d, layout[d])))
                << TouchControlName(c) << " over " << TouchControlName(d) << "\n"
                << Describe(layout);
        }
    }
}

// spoil changes a default layout in place. check receives the spoiled layout as before and the
// corrected one as after, and may be empty when the general promises are all a case needs.
struct CorrectionCase {
    const char* name;
    Vector2 screen;
    std::function<void(TouchLayout&, Vector2)> spoil;  // made from the default layout
    std::function<void(const TouchLayout& before, const TouchLayout& after)> check;
};

// GoogleTest finds this by its name and uses it in failure messages; without it the struct would
// be printed as raw bytes.
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

// Correction works on its arguments alone, so no engine or store fixture is needed.
class TouchLayoutCorrectionTest : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(TouchLayoutCorrectionTest, CorrectedLayoutIsOnTheScreenWithNoControlOverAnother) {
    const CorrectionCase& c = GetParam();
    TouchLayout layout = DefaultTouchLayout(c.screen);
    c.spoil(layout, c.screen);
    const TouchLayout corrected = CorrectTouchLayout(layout, c.screen);
    ExpectUsable(corrected, c.screen);
    // Calling an empty std::function throws, so cases without a check of their own are skipped
    // here.
    if (c.check) c.check(layout, corrected);
    EXPECT_EQ(CorrectTouchLayout(layout, c.screen), corrected) << "the same layout twice";
    // Correcting twice must change nothing, otherwise controls would creep a little each time a
    // corrected layout is corrected again.
    EXPECT_EQ(CorrectTouchLayout(corrected, c.screen), corrected) << "a sound layout stays";
}

// The loops over controls use this list, while ExpectUsable() counts by kTouchControlCount. A new
// control has to be added here too, or those loops pass it by.
const TouchControl kAll[] = {TouchControl::Joystick, TouchControl::Punch, TouchControl::Kick,
                             TouchControl::Block,    TouchControl::Dodge, TouchControl::Combo,
                             TouchControl::Hammer,   TouchControl::Tag};

// The first three cases require the default layouts to come back exactly as they were, so the
// defaults themselves must already fit and keep apart on each shape.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TouchLayoutCorrectionTest,
    ::testing::Values(
        CorrectionCase{
            "DefaultWideIsLeftAlone", kWide, [](TouchLayout&, Vector2) {},
            [](const TouchLayout& before, const TouchLayout& after) { EXPECT_EQ(after, before); }},
        CorrectionCase{
            "DefaultPhoneIsLeftAlone", kPhone, [](TouchLayout&, Vector2) {},
            [](const TouchLayout& before, const TouchLayout& after) { EXPECT_EQ(after, before); }},
        CorrectionCase{
            "DefaultTallIsLeftAlone", kTall, [](TouchLayout&, Vector2) {},
            [](const TouchLayout& before, const TouchLayout& after) { EXPECT_EQ(after, before); }},
        CorrectionCase{"PastTheRightEdgeComesBackAgainstIt", kWide,
                       [](TouchLayout& l, Vector2) {
                           l[TouchControl::Punch].center = {1500, 615};
                       },
                       [](const TouchLayout&, const TouchLayout& after) {
                           // Punch is 160 wide, so its centre stops 80 short of the edge at 1280.
                           // The height was fine and stays 615.
                           EXPECT_EQ(after[TouchControl::Punch].center, Vector2(1200, 615));
                       }},
        CorrectionCase{"AboveAndLeftOfTheScreenComesIntoTheCorner", kWide,
                       [](TouchLayout& l, Vector2) {
                           l[TouchControl::Tag].center = {-400, -90};
                       },
                       [](const TouchLayout&, const TouchLayout& after) {
                           // Each axis is brought in separately. The tag reaches 29 from its
                           // centre, so it ends touching both edges.
                           EXPECT_EQ(after[TouchControl::Tag].center, Vector2(29, 29));
                       }},
        CorrectionCase{"NotANumberGoesToTheMiddleThenApart", kWide,
                       [](TouchLayout& l, Vector2) {
                           // Every comparison with a NaN is false, so a plain range clamp would
                           // let it through.
                           l[TouchControl::Combo].center = {std::nanf(""), 10};
                           l[TouchControl::Combo].scale = std::nanf("");
                       },
                       [](const TouchLayout&, const TouchLayout& after) {
                           // One bad coordinate discards the whole centre: the valid 10 is not
                           // kept, and y becomes 360.
                           EXPECT_EQ(after[TouchControl::Combo].center, Vector2(640, 360));
                           EXPECT_EQ(after[TouchControl::Combo].scale, 1.0f);
                       }},
        CorrectionCase{"SizesAreHeldToTheirRange", kWide,
                       [](TouchLayout& l, Vector2) {
                           l[TouchControl::Block].scale = 40.0f;
                           l[TouchControl::Dodge].scale = 0.01f;
                       },
                       [](const TouchLayout&, const TouchLayout& after) {
                           // The tiny size is raised to exactly the minimum. For the huge one only
                           // the upper limit is asked.
                           EXPECT_EQ(after[TouchControl::Dodge].scale, kTouchMinScale);
                           EXPECT_LE(after[TouchControl::Block].scale, kTouchMaxScale);
                       }},
        CorrectionCase{"KickOverPunchStepsBesideIt", kWide,
                       [](TouchLayout& l, Vector2) {
                           // 40 px into punch from the left: the shortest way out is left.
                           l[TouchControl::Kick].center =
                               l[TouchControl::Punch].center - Vector2(120, 0);
                       },
                       [](const TouchLayout& before, const TouchLayout& after) {
                           EXPECT_EQ(after[TouchControl::Punch], before[TouchControl::Punch])
                               << "the earlier control keeps its place";
                           // At 120 apart, two controls 160 wide overlap by 40. Moving kick 40
                           // further left puts the centres 160 apart, with the edges just
                           // touching.
                           EXPECT_EQ(after[TouchControl::Kick].center,
                                     before[TouchControl::Punch].center - Vector2(160, 0));
                       }},
        CorrectionCase{"EveryControlOnOnePointSpreadsOut", kPhone,
                       [](TouchLayout& l, Vector2 screen) {
                           for (const TouchControl c : kAll)
                               l[c].center = screen * 0.5f;
                       },
                       [](const TouchLayout&, const TouchLayout& after) {
                           // All the other controls have to find free room around the joystick,
                           // which ExpectUsable() has already checked by this point.
                           EXPECT_EQ(after[TouchControl::Joystick].center, kPhone * 0.5f)
                               << "the first control keeps the point";
                       }},
        CorrectionCase{"AllAtTheLargestSizeStillFit",
                       kWide,
                       [](TouchLayout& l, Vector2) {
                           for (const TouchControl c : kAll)
                               l[c].scale = kTouchMaxScale;
                       },
                       {}},
        CorrectionCase{"EveryControlInTheSameCornerAtTheLargestSize",
                       kWide,
                       [](TouchLayout& l, Vector2) {
                           // Combines the three corrections: too large a size, a point off the
                           // screen on both axes, and all controls competing for one spot.
                           for (const TouchControl c : kAll) {
                               l[c].center = {5000, 5000};
                               l[c].scale = kTouchMaxScale;
                           }
                       },
                       {}}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) {
        return std::string(info.param.name);
    });

TEST(TouchLayoutCorrection, DroppedControlGivesWayToTheOneItLandedOn) {
    TouchLayout layout = DefaultTouchLayout(kWide);
    const TouchPlace punch = layout[TouchControl::Punch];
    // With centres 100 apart and both controls 160 wide, punch covers 60 of kick.
    layout[TouchControl::Punch].center = layout[TouchControl::Kick].center + Vector2(100, 0);

    // Without a dropped control, order decides: punch comes before kick, so kick is the one to
    // move.
    const TouchLayout inOrder = CorrectTouchLayout(layout, kWide);
    EXPECT_EQ(inOrder[TouchControl::Punch], layout[TouchControl::Punch])
        << "without a dropped control, the earlier one keeps its place";

    // Naming punch as the dropped control reverses that. Kick stays put and punch moves the
    // remaining 60 to the right, to 160 from kick's centre.
    const TouchLayout dropped = CorrectTouchLayout(layout, kWide, TouchControl::Punch);
    ExpectUsable(dropped, kWide);
    EXPECT_EQ(dropped[TouchControl::Kick], layout[TouchControl::Kick]);
    EXPECT_EQ(dropped[TouchControl::Punch].center,
              layout[TouchControl::Kick].center + Vector2(160, 0))
        << "moved right, against kick";
    // Giving way must not send the control back to where it was before the drag.
    EXPECT_NE(dropped[TouchControl::Punch], punch);
}

TEST(TouchLayoutCorrection, ControlsKeepClearOfTheScreensOtherButtons) {
    // Spans y 90 to 146. Combo reaches 65 from its centre, so going down puts the centre at 146 +
    // 65 = 211. Going up is just as short, but would put it at 25, with its top off the screen.
    const Rect pause = Rect::FromCenter({640, 118}, {76, 56});
    const Rect zoom = Rect::FromCenter({1236, 212}, {60, 60});
    TouchLayout layout = DefaultTouchLayout(kWide);
    layout[TouchControl::Combo].center = pause.Center();
    layout[TouchControl::Joystick].center = zoom.Center();
    const Rect clear[] = {pause, zoom};
    // The fixed buttons are passed as rectangles to avoid; nullopt means that no control was just
    // dropped.
    const TouchLayout corrected = CorrectTouchLayout(layout, kWide, std::nullopt, clear);
    ExpectUsable(corrected, kWide);
    for (const TouchControl c : kAll) {
        // ExpectUsable() knows only the controls and the screen, so the fixed buttons need their
        // own check.
        EXPECT_FALSE(Overlap(TouchFootprint(c, corrected[c]), pause)) << TouchControlName(c);
        EXPECT_FALSE(Overlap(TouchFootprint(c, corrected[c]), zoom)) << TouchControlName(c);
    }
    // Nearest way off the pause button: straight down, under it.
    EXPECT_EQ(corrected[TouchControl::Combo].center, Vector2(640, 146 + 65));
}

TEST(TouchLayoutMirror, ThumbControlsSwapSidesAndTheTagStaysByThePortrait) {
    const TouchLayout layout = DefaultTouchLayout(kPhone);
    const TouchLayout mirrored = MirrorTouchLayout(layout, kPhone);
    for (const TouchControl c : kAll) {
        const float x = layout[c].center.x;
        // Mirroring takes x to the screen's width minus x and leaves y alone. The tag is the one
        // control whose x stays.
        EXPECT_EQ(mirrored[c].center.x, c == TouchControl::Tag ? x : kPhone.x - x)
            << TouchControlName(c);
        EXPECT_EQ(mirrored[c].center.y, layout[c].center.y) << TouchControlName(c);
    }
    TouchLayout asked = layout;
    // The flag only asks for mirroring. The places keep their unmirrored values, and
    // PlacedTouchLayout() does the swap and the correction.
    asked.mirrored = true;
    const TouchLayout placed = PlacedTouchLayout(asked, kPhone);
    ExpectUsable(placed, kPhone);
    EXPECT_LT(placed[TouchControl::Punch].center.x, kPhone.x * 0.5f);
    EXPECT_GT(placed[TouchControl::Joystick].center.x, kPhone.x * 0.5f);
}

// The text holds a corner, the distances from its two edges and the size in percent. "BR 105 105
// 100" on 1280x720 is the centre (1280 - 105, 720 - 105) = (1175, 615) at scale 1.
struct PlaceTextCase {
    const char* text;
    Vector2 screen;
    Vector2 center;
    float scale;
};

void PrintTo(const PlaceTextCase& c, std::ostream* os) {
    *os << c.text;
}

class TouchPlaceTextTest : public ::testing::TestWithParam<PlaceTextCase> {};

TEST_P(TouchPlaceTextTest, PlaceIsKeptFromItsNearestCorner) {
    const PlaceTextCase& c = GetParam();
    const std::optional<TouchPlace> place = ParseTouchPlace(c.text, c.screen);
    ASSERT_TRUE(place.has_value()) << c.text;
    EXPECT_EQ(place->center, c.center);
    EXPECT_FLOAT_EQ(place->scale, c.scale);
    // Formatting picks the nearest corner itself, so a case's text only survives the round trip if
    // it already names that corner. (200, 550) on 1280x720 is 200 from the left and 170 from the
    // bottom, hence "BL 200 170".
    EXPECT_EQ(FormatTouchPlace(*place, c.screen), c.text);
}

// The first two cases share one text: on the taller screen the distances from the corner stay and
// y moves from 615 to 855.
INSTANTIATE_TEST_SUITE_P(Texts, TouchPlaceTextTest,
                         ::testing::Values(PlaceTextCase{"BR 105 105 100", kWide, {1175, 615}, 1},
                                           PlaceTextCase{"BR 105 105 100", kTall, {1175, 855}, 1},
                                           PlaceTextCase{"BL 200 170 150", kWide, {200, 550}, 1.5f},
                                           PlaceTextCase{"TL 168 132 50", kTall, {168, 132}, 0.5f},
                                           PlaceTextCase{"TR 300 40 200", kWide, {980, 40}, 2}));

class TouchLayoutStoreTest : public EngineFixture {};

TEST_F(TouchLayoutStoreTest, DamagedPlaceFallsBackToItsControlsDefaultAndTheRestAreKept) {
    const std::vector<std::string> damaged = {
        "",                     // unset
        "BR 105 105",           // a word short
        "BR 105 105 100 7",     // a word over
        "XX 105 105 100",       // no such corner
        "BRR 105 105 100",      // nor this one
        "BR ten 105 100",       // not a number
        "BR 105 105 1e2",       // not a whole number
        "BR 105 105 0",         // no size
        "BR 105 105 -80",       // a negative size
        "BR 99999999999 5 100"  // beyond any screen's number
    };
    const TouchLayout defaults = DefaultTouchLayout(kWide);
    for (const std::string& text : damaged) {
        // A new store for each text, so nothing from the previous pass remains.
        SettingsStore::Get().OpenInMemory();
        PlayerPrefs::SetString(kTouchPlaceKeys[static_cast<size_t>(TouchControl::Punch)], text);
        // A sound place beside the damaged one, away from its default, shows that only the damaged
        // control is reset.
        PlayerPrefs::SetString(kTouchPlaceKeys[static_cast<size_t>(TouchControl::Hammer)],
                               "TL 300 300 100");
        // GoogleTest allows one stderr capture at a time, so it is ended right after the load and
        // before any check.
        testing::internal::CaptureStderr();
        const TouchLayout layout = LoadTouchLayout(kWide);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(layout[TouchControl::Punch], defaults[TouchControl::Punch]) << text;
        EXPECT_EQ(layout[TouchControl::Hammer].center, Vector2(300, 300)) << text;
        // An unset place is ordinary and needs no message, while a damaged one must be reported
        // under its key.
        if (!text.empty()) {
            EXPECT_NE(log.find("TouchLayout.Punch"), std::string::npos) << text << ": " << log;
        }
    }
}

TEST_F(TouchLayoutStoreTest, SavedLayoutLoadsOnAnotherScreenShapeFromTheSameCorners) {
    TouchLayout layout = DefaultTouchLayout(kWide);
    // Nearest the bottom right corner: 1280 - 1100 = 180, 720 - 500 = 220, and scale 1.25 is
    // stored as 125.
    layout[TouchControl::Punch] = {{1100, 500}, 1.25f};
    layout[TouchControl::Joystick] = {{250, 520}, 0.75f};
    layout.mirrored = true;
    SaveTouchLayout(layout, kWide);
    EXPECT_EQ(PlayerPrefs::GetString("TouchLayout.Punch"), "BR 180 220 125");
    EXPECT_EQ(PlayerPrefs::GetInt("TouchLayout.Mirror"), 1);

    const TouchLayout phone = LoadTouchLayout(kPhone);
    EXPECT_TRUE(phone.mirrored);
    // Punch keeps its 180 from the right edge, so x grows with the screen, while y stays 500
    // because both screens are 720 high.
    EXPECT_EQ(phone[TouchControl::Punch].center, Vector2(kPhone.x - 180, 500));
    EXPECT_FLOAT_EQ(phone[TouchControl::Punch].scale, 1.25f);
    // Stored from the left, so the wider screen does not move it.
    EXPECT_EQ(phone[TouchControl::Joystick].center, Vector2(250, 520));
    ExpectUsable(phone, kPhone);
}

TEST_F(TouchLayoutStoreTest, StoredOverlapIsCorrectedOnLoadWithoutRewritingTheStore) {
    // Hand-edited: block right on top of punch, and dodge off the screen.
    PlayerPrefs::SetString("TouchLayout.Block", "BR 105 105 100");
    // Well formed as text, but it means the point (1580, -1280) on this screen.
    PlayerPrefs::SetString("TouchLayout.Dodge", "BR -300 2000 100");
    const TouchLayout layout = LoadTouchLayout(kWide);
    ExpectUsable(layout, kWide);
    EXPECT_EQ(layout[TouchControl::Punch], DefaultTouchLayout(kWide)[TouchControl::Punch]);
    // Loading corrects only the returned layout. The stored text stays as the player wrote it.
    EXPECT_EQ(PlayerPrefs::GetString("TouchLayout.Block"), "BR 105 105 100");
}

TEST_F(TouchLayoutStoreTest, MirrorOtherThanZeroOrOneIsOff) {
    for (const auto& [value, mirrored] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {7, false}, {-1, false}}) {
        // The flag is not read as "anything but zero": 7 and -1 both mean off.
        PlayerPrefs::SetInt("TouchLayout.Mirror", value);
        // Captured and discarded so that messages about the odd values stay out of the test
        // output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadTouchLayout(kWide).mirrored, mirrored) << value;
        testing::internal::GetCapturedStderr();
    }
}

}  // namespace
}  // namespace tb::test
