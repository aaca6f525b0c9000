// The round-end view's choice: a sight line is blocked only where it passes a post, and the
// chosen turn is the smallest one from which both wrestlers are seen.
#include "attacks/StagingView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tb::test {
namespace {

// The posts stand on a square, 3.6 from the centre along x and z.
constexpr float kCorner = 3.6f;
const std::array<Vector3, 4> kPosts = {Vector3{-kCorner, 0, kCorner}, Vector3{kCorner, 0, kCorner},
                                       Vector3{kCorner, 0, -kCorner},
                                       Vector3{-kCorner, 0, -kCorner}};
constexpr Vector3 kView{0.35f, 1.25f, -2.71f};

// The rows enclose the blocking width. A line along x = 3.3 passes 0.3 from the post at (3.6, 3.6)
// and is blocked, while the one wide of the corner passes it at about 1.06 and is clear. The last
// row points straight at the post but stops about 0.85 before it, which shows that only the
// stretch between eye and target counts.
TEST(StagingView, SightIsBlockedOnlyWherePassingAPost) {
    struct Case {
        const char* what;
        Vector3 eye;
        Vector3 target;
        bool clear;
    };
    const Case cases[] = {
        {"across the ring", {0, 1.2f, -2.7f}, {0, 0, 2.0f}, true},
        {"through a corner", {4.5f, 1.2f, 4.5f}, {2.5f, 0, 2.5f}, false},
        {"past a corner, wide of it", {4.5f, 1.2f, 3.0f}, {2.5f, 0, 1.0f}, true},
        {"grazing within a shoulder", {3.3f, 1.2f, 5.0f}, {3.3f, 0, 2.0f}, false},
        {"ending short of the post", {2.0f, 1.2f, 2.0f}, {3.0f, 0, 3.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearOfPosts(c.eye, c.target, kPosts), c.clear) << c.what;
}

// Stage positions over the ring and turns of the view's carrier: the chosen view always sees both
// wrestlers, and is the authored one wherever that already does.
TEST(StagingView, ChosenTurnSeesBothWrestlersAndIsNoneWhenTheAuthoredViewDoes) {
    struct Case {
        const char* where;
        Vector3 loser;
        Vector3 winner;
        float yaw;
        bool authoredClear;
    };
    const Case cases[] = {
        {"centre", {0.4f, 0, 0}, {-0.6f, 0, 0}, 90.0f, true},
        {"centre, facing away", {0, 0, 0.5f}, {0, 0, -0.5f}, 180.0f, true},
        {"near right corner, from the ring", {3.0f, 0, 3.0f}, {2.3f, 0, 2.3f}, 45.0f, true},
        {"near right corner, from outside", {2.4f, 0, 2.4f}, {3.1f, 0, 3.1f}, -135.0f, false},
        {"far left corner, from outside", {-2.4f, 0, -2.4f}, {-3.1f, 0, -3.1f}, 45.0f, false},
        {"near left corner, side on", {-3.0f, 0, 2.5f}, {-2.5f, 0, 3.1f}, 135.0f, false},
        {"along the ropes", {0.5f, 0, 3.0f}, {-0.5f, 0, 3.0f}, 90.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        StagingSight sight;
        sight.loser = c.loser;
        sight.winner = c.winner;
        // The view turns about the middle between the two wrestlers.
        sight.pivot = (c.loser + c.winner) * 0.5f;
        sight.pivotRotation = Euler(0.0f, c.yaw, 0.0f);
        // Works out the eye for any turn and asks for a clear line to both wrestlers. The chosen
        // turn is thus judged by what it shows, not against a stored angle.
        const auto seen = [&](float turn) {
            const Vector3 eye = sight.pivot + sight.pivotRotation * TurnedViewPosition(kView, turn);
            return ClearOfPosts(eye, sight.winner, kPosts) &&
                   ClearOfPosts(eye, sight.loser, kPosts);
        };
        // Stops the row if its authoredClear value does not fit the geometry, for instance after
        // kView or the posts have been changed; the checks below would then prove nothing.
        ASSERT_EQ(seen(0.0f), c.authoredClear) << "the case's premise";
        const float turn = StagingTurn(sight, kView, kPosts);
        EXPECT_TRUE(seen(turn)) << "turn " << turn;
        // Where the authored view works the turn must be exactly zero, not merely small.
        if (c.authoredClear) {
            EXPECT_EQ(turn, 0.0f);
        }
        EXPECT_LE(std::abs(turn), 180.0f);
    }
}

// A turn may move the camera only on a circle about the vertical axis, so y and the distance in
// the x-z plane must stay the same.
TEST(StagingView, TurningTheViewKeepsItsHeightAndDistance) {
    for (const float degrees : {0.0f, 30.0f, -90.0f, 180.0f}) {
        const Vector3 turned = TurnedViewPosition(kView, degrees);
        EXPECT_FLOAT_EQ(turned.y, kView.y) << degrees;
        EXPECT_NEAR(glm::length(Vector2(turned.x, turned.z)),
                    glm::length(Vector2(kView.x, kView.z)), 1e-5f)
            << degrees;
    }
    // Half a turn negates x and z, which pins the centre of the circle at the carrier's origin.
    // The tolerance covers the rounding of the sine and cosine.
    const Vector3 half = TurnedViewPosition(kView, 180.0f);
    EXPECT_NEAR(half.x, -kView.x, 1e-5f);
    EXPECT_NEAR(half.z, -kView.z, 1e-5f);
}

}  // namespace
}  // namespace tb::test
