// Scroll list items: size by distance band from the middle, and the snap on a release.
#include "frontend/DistanceFinder.h"

#include <string>

#include "frontend/Levels.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Builds a canvas, a centre marker and a scrollbar the first time an item is asked for, then hangs
// items on that canvas at a chosen sideways offset from the marker. A test places an item, lets
// time run or sends a press and a lift, and then reads the item's scale, its timers or the bar's
// value. The canvas, marker and bar pointers stay null until Item has run, so a test must call
// Item before it touches the bar.
class DistanceFinderTest : public EngineFixture {
  protected:
    // A 1440x720 screen: reference pixels are screen pixels and a band is 240 of them.
    static constexpr float kBand = 240.0f;
    void SetUp() override {
        EngineFixture::SetUp();
        // The width is static state, so TearDown puts 1280 back; otherwise later tests would run
        // on the wider screen.
        Screen::width = 1440;
    }
    void TearDown() override {
        Screen::width = 1280;
        EngineFixture::TearDown();
    }

    // Item and marker are both anchored to the canvas centre, so offset is the distance between
    // them: 1.5 bands puts the item 360 pixels away. The tag counts from 1, so tag "4" stands for
    // table entry 3.
    DistanceFinder* Item(float offset, const std::string& tag = "3") {
        if (!canvas) {
            canvas = Make({.name = "Canvas"});
            canvas->AddComponent<Canvas>();
            middle = Make({.name = "Mid", .parent = canvas});
            middle->AddComponent<UIRect>(UIRectDef{.anchor = Anchor::Center, .size = {10, 10}});
            GameObject* barObject = Make({.name = "Bar", .parent = canvas});
            barObject->AddComponent<UIRect>(UIRectDef{.size = {400, 20}});
            bar = barObject->AddComponent<Scrollbar>();
        }
        GameObject* o = Make({.name = "Item", .tag = tag, .parent = canvas});
        o->AddComponent<UIRect>(
            UIRectDef{.anchor = Anchor::Center, .position = {offset, 0}, .size = {100, 100}});
        auto* item = o->AddComponent<DistanceFinder>();
        item->secreenMid = middle;
        item->sb = bar;
        return item;
    }
    // The frame between the two events lets the press and the lift arrive in separate updates.
    void Release() {
        Input::Feed().TouchDown(1, {100, 100});
        Frames(1);
        Input::Feed().TouchUp(1, {100, 100});
        Frames(1);
    }

    GameObject* canvas = nullptr;
    GameObject* middle = nullptr;
    Scrollbar* bar = nullptr;
};

struct BandCase {
    const char* name;
    float bands;  // distance in band widths
    float scale;  // reached after two seconds
};

class DistanceFinderBandTest : public DistanceFinderTest,
                               public ::testing::WithParamInterface<BandCase> {};

TEST_P(DistanceFinderBandTest, ItemEasesToTheSizeOfItsBand) {
    DistanceFinder* item = Item(GetParam().bands * kBand);
    // Half size differs from the four band sizes, so an item that reaches one of them must have
    // been eased there.
    item->gameObject->SetLocalScale(Vector3(0.5f));
    Advance(2.0f);
    EXPECT_NEAR(item->gameObject->LocalScale().x, GetParam().scale, 1e-3f);
    EXPECT_NEAR(item->gameObject->LocalScale().z, GetParam().scale, 1e-3f);
}

// At exactly 1 or 3 bands (240 or 720 pixels) no band claims the item. The 0.5 expected there is
// simply the scale the test started it with.
INSTANTIATE_TEST_SUITE_P(DistanceFinder, DistanceFinderBandTest,
                         ::testing::Values(BandCase{"Middle", 0.5f, 1.0f},
                                           BandCase{"Near", 1.5f, 0.9f},
                                           BandCase{"Far", 2.5f, 0.76f},
                                           BandCase{"Farthest", 4.0f, 0.7f},
                                           BandCase{"ExactlyOneBand", 1.0f, 0.5f},
                                           BandCase{"ExactlyThreeBands", 3.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DistanceFinderTest, ItemOnABandEdgeResetsEveryBandTimer) {
    DistanceFinder* item = Item(0.0f);
    // Half a second in the middle makes temp run up, so the zero read after the move proves a
    // reset.
    Advance(0.5f);
    EXPECT_GT(item->temp, 0.0f);
    UIRect* rect = item->gameObject->GetComponent<UIRect>();
    rect->SetPosition({kBand, rect->Position().y});
    Frames(1);
    EXPECT_EQ(item->temp, 0.0f);
    EXPECT_EQ(item->temp1, 0.0f);
    EXPECT_EQ(item->temp2, 0.0f);
    EXPECT_EQ(item->temp3, 0.0f);
}

TEST_F(DistanceFinderTest, ReleaseWithTheItemInTheMiddleSnapsToItsTableValue) {
    Item(20.0f, "4");
    Release();
    Advance(1.2f);
    EXPECT_NEAR(bar->value, kLevelScrollTable[3], 0.01f);
}

TEST_F(DistanceFinderTest, ReleaseWithNoItemInTheMiddleLeavesTheBar) {
    Item(1.5f * kBand, "4");
    // The item is 360 pixels out, beyond the 240 of the middle band. A snap would show as a change
    // from this starting value.
    bar->value = 0.6f;
    Release();
    Advance(1.2f);
    EXPECT_FLOAT_EQ(bar->value, 0.6f);
}

TEST_F(DistanceFinderTest, ItemTaggedOutsideTheTableScalesButNeverSnaps) {
    DistanceFinder* item = Item(0.0f, "11");
    item->gameObject->SetLocalScale(Vector3(0.5f));
    bar->value = 0.3f;
    Release();
    Advance(1.2f);
    EXPECT_FLOAT_EQ(bar->value, 0.3f);
    EXPECT_NEAR(item->gameObject->LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(DistanceFinderTest, ATouchDuringASnapStopsItWhereItIs) {
    Item(0.0f, "10");
    Release();
    Advance(0.1f);
    // The touch lands 0.1 s into the glide, so the bar must be caught part of the way. A further
    // second must then leave its value unchanged.
    Input::Feed().TouchDown(2, {50, 50});
    Frames(1);
    const float stopped = bar->value;
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LT(stopped, 0.5f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(bar->value, stopped);
}

TEST_F(DistanceFinderTest, MouseReleaseSnapsLikeATouch) {
    Item(0.0f, "2");
    // With this off, mouse events no longer arrive as touches, so the item has to notice the mouse
    // release itself. The last line switches it on again for later tests.
    Input::Feed().mouseAsTouch = false;
    Input::Feed().MouseDown({10, 10});
    Frames(1);
    Input::Feed().MouseUp({10, 10});
    Frames(1);
    Advance(1.2f);
    EXPECT_NEAR(bar->value, kLevelScrollTable[1], 0.01f);
    Input::Feed().mouseAsTouch = true;
}

}  // namespace
}  // namespace tb::test
