/*
 * Sends an object along a list of waypoints at a set speed and checks where it ends up and what it
 * announced on the way. The follower reports a waypoint by index through onWaypoint, and by name
 * as an animation event that the EventRecorder on the same object logs. The fast cases cross
 * several waypoints within one frame, so order and early stopping must hold inside a single
 * update.
 */
#include "platform/PathFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Logs the three event names it subscribes to, in the order they arrive; an event with another
// name would not show up here. The handlers capture this, so the component must stay at its
// address.
class EventRecorder : public Component {
  public:
    std::vector<std::string> events;
    EventRecorder() {
        for (const char* name : {"Start", "Turn", "Arrive"})
            OnAnimationEvent(name, [this](const AnimationEvent& e) { events.push_back(e.name); });
    }
};

struct SpeedCase {
    const char* name;
    float speed;
    float seconds;
};

class PathSpeedTest : public EngineFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PathSpeedTest, RaisesWaypointEventsInOrderAndEndsAtTheLastWaypoint) {
    GameObject* car = Make({.name = "Car"});
    auto* recorder = car->AddComponent<EventRecorder>();
    // The car starts at the origin, so the first leg counts too: 2 + 4 + 4 + 4 = 14 m.
    auto* path =
        car->AddComponent<PathFollower>(PathFollowerDef{.waypoints = {{{0, 0, 2}, "Start"},
                                                                      {{4, 0, 2}, ""},
                                                                      {{4, 0, 6}, "Turn"},
                                                                      {{0, 0, 6}, "Arrive"}},
                                                        .speed = GetParam().speed});
    std::vector<int> reached;
    path->onWaypoint = [&](int i) { reached.push_back(i); };

    Advance(GetParam().seconds);

    EXPECT_EQ(recorder->events, (std::vector<std::string>{"Start", "Turn", "Arrive"}));
    // The second waypoint has no event name, so its passing shows in the indices alone.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(path->finished);
    EXPECT_NEAR(car->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car->Position().z, 6.0f, 1e-4f);
    EXPECT_NEAR(car->Forward().x, -1.0f, 1e-4f);  // faces the way of the last leg
}

// 14 m of path: at 4 m/s it takes 3.5 s; at 1000 m/s the whole path passes in one frame.
INSTANTIATE_TEST_SUITE_P(PathSpeeds, PathSpeedTest,
                         ::testing::Values(SpeedCase{"Walk", 4.0f, 4.0f},
                                           SpeedCase{"OneFrame", 1000.0f, 1.0f / 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using PathFollowerTest = EngineFixture;

TEST_F(PathFollowerTest, PositionMidwayMatchesTheDistanceTravelled) {
    GameObject* car = Make({.name = "Car"});
    car->AddComponent<PathFollower>(
        PathFollowerDef{.waypoints = {{{10, 0, 0}, ""}}, .speed = 2.0f});
    Advance(1.0f);
    EXPECT_NEAR(car->Position().x, 2.0f, 1e-3f);
}

TEST_F(PathFollowerTest, StartsMovingOnlyWhenEnabled) {
    GameObject* car = Make({.name = "Car"});
    auto* path = car->AddComponent<PathFollower>(
        PathFollowerDef{.waypoints = {{{0, 0, 10}, ""}}, .speed = 5.0f});
    path->SetEnabled(false);
    Advance(0.5f);
    EXPECT_EQ(car->Position(), Vector3(0.0f));
    path->SetEnabled(true);
    // Time spent disabled is not made up: 5 m/s for this second gives z 5, not the 7.5 of the
    // whole 1.5 s.
    Advance(1.0f);
    EXPECT_NEAR(car->Position().z, 5.0f, 1e-3f);
}

TEST_F(PathFollowerTest, LoopingPathRepeatsItsEventsAndNeverFinishes) {
    GameObject* runner = Make({.name = "Runner"});
    auto* recorder = runner->AddComponent<EventRecorder>();
    auto* path = runner->AddComponent<PathFollower>(PathFollowerDef{
        .waypoints = {{{0, 0, 1}, "Start"}, {{0, 0, 2}, "Turn"}}, .speed = 10.0f, .loop = true});
    Advance(1.0f);  // 10 m on a 1 m loop (after the first 1 m leg)
    EXPECT_FALSE(path->finished);
    // Eight is a loose lower bound; the loop below then checks that the order holds across the
    // wraps.
    ASSERT_GE(recorder->events.size(), 8u);
    for (size_t i = 0; i < recorder->events.size(); ++i)
        EXPECT_EQ(recorder->events[i], i % 2 == 0 ? "Start" : "Turn");
}

TEST_F(PathFollowerTest, HandlerSwitchingTheObjectOffStopsTheRestOfThePath) {
    GameObject* car = Make({.name = "Car"});
    auto* recorder = car->AddComponent<EventRecorder>();
    // At 1000 m/s a frame of 1/60 s covers more than 16 m, so both waypoints fall in the first
    // frame and the move has to stop between them.
    car->AddComponent<PathFollower>(PathFollowerDef{
        .waypoints = {{{0, 0, 1}, "Start"}, {{0, 0, 2}, "Turn"}}, .speed = 1000.0f});
    // This handler joins the recorder's own one for Start and does not replace it, as the log
    // still gets its entry.
    recorder->OnAnimationEvent("Start", [car](const AnimationEvent&) { car->SetActive(false); });
    Frames(3);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"Start"}));
    EXPECT_NEAR(car->Position().z, 1.0f, 1e-4f);
}

TEST_F(PathFollowerTest, EmptyPathDoesNothing) {
    GameObject* car = Make({.name = "Car", .position = {3, 0, 0}});
    auto* path = car->AddComponent<PathFollower>();
    Frames(10);
    EXPECT_EQ(car->Position(), Vector3(3, 0, 0));
    // An empty path is not marked finished, so code should not wait on that flag.
    EXPECT_FALSE(path->finished);
}

}  // namespace
}  // namespace tb::test
