// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/FigureRig.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace tb::test {
namespace {

using backend::FigureRigResult;
using backend::SolveFigure;
using backend::SolveTwoBone;

// One centimetre in metres, the slack allowed where positions are compared.
constexpr float kCm = 0.01f;

// The w of 1 makes the matrix's translation count; with w at 0 only its rotation would act on p.
Vector3 ToWorld(const glm::mat4& m, Vector3 p) {
    return Vector3(m * glm::vec4(p, 1.0f));
}

// A figure standing away from the origin, turned, so object and world space differ.
glm::mat4 Placement() {
    // The rotation is multiplied on the right, so it acts first: the figure turns about its own
    // origin and is then moved to (2, 0.5, -3).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), Vector3(2.0f, 0.5f, -3.0f));
    return m * glm::mat4_cast(Euler(0.0f, 130.0f, 0.0f));
}

// In the zero pose the arms point along -X (left) and +X (right), so lowering both takes opposite
// signs about Z. At 75 degrees they hang 15 degrees short of straight down.
Pose Hanging() {
    Pose p;
    p[Joint::LShoulder] = {0, 0, 75};
    p[Joint::RShoulder] = {0, 0, -75};
    return p;
}

TEST(FigureRigTest, ZeroPoseStandsOnTheGroundWithArmsOutToTheSides) {
    FigureRigResult r;
    SolveFigure(Pose{}, nullptr, glm::mat4(1.0f), 1.8f, r);
    const auto& p = r.points;
    EXPECT_LT(p.leftHand.x, p.leftShoulder.x - 0.5f);
    EXPECT_GT(p.rightHand.x, p.rightShoulder.x + 0.5f);
    EXPECT_NEAR(p.leftHand.y, p.leftShoulder.y, kCm);
    EXPECT_NEAR(p.leftFoot.y, 0.07f, 2 * kCm);  // ankle above the sole
    EXPECT_GT(p.head.y, 1.55f);
    EXPECT_LT(p.head.y, 1.75f);
}

TEST(FigureRigTest, JointAnglesTurnLimbsTheDocumentedWay) {
    FigureRigResult r;
    Pose p = Hanging();
    p[Joint::RElbow] = {0, -90, 0};  // right forearm bends forward
    p[Joint::LHip] = {-60, 0, 0};    // left thigh lifts forward
    // Joint angles add up down the limb: the thigh's -60 and the knee's +60 cancel, which leaves
    // the shin upright below the knee.
    p[Joint::LKnee] = {60, 0, 0};    // and its shin hangs back down
    SolveFigure(p, nullptr, glm::mat4(1.0f), 1.8f, r);
    const auto& pt = r.points;
    EXPECT_LT(pt.rightElbow.y, pt.rightShoulder.y - 0.2f);  // arm hangs
    EXPECT_GT(pt.rightHand.z, pt.rightElbow.z + 0.2f);      // forearm points forward
    EXPECT_GT(pt.leftKnee.z, pt.leftHip.z + 0.3f);
    EXPECT_NEAR(pt.leftFoot.z, pt.leftKnee.z, kCm);  // shin vertical again
}

TEST(FigureRigTest, TallerFiguresScaleEveryPart) {
    FigureRigResult a, b;
    SolveFigure(Hanging(), nullptr, glm::mat4(1.0f), 1.8f, a);
    SolveFigure(Hanging(), nullptr, glm::mat4(1.0f), 2.16f, b);
    // The factor is 2.16 / 1.8 = 1.2. Whole coordinates can be scaled, not just bone lengths,
    // because the figure's origin lies on the ground at its centre line.
    EXPECT_NEAR(b.points.head.y, a.points.head.y * 1.2f, kCm);
    EXPECT_NEAR(b.points.rightHand.x, a.points.rightHand.x * 1.2f, kCm);
}

TEST(FigureRigTest, HandWithFullIKWeightReachesItsTarget) {
    const glm::mat4 place = Placement();
    FigureRigResult before;
    SolveFigure(Hanging(), nullptr, place, 1.8f, before);
    // A fist bump: a point in front of the chest, in world space.
    const Vector3 target = ToWorld(place, Vector3(0.1f, 1.3f, 0.45f));

    // Only the left hand's goal is set, so the right hand serves as the control at the end of the
    // test.
    IKState ik;
    ik.goals[static_cast<size_t>(AvatarIKGoal::LeftHand)] = {1.0f, 1.0f, target,
                                                             IdentityRotation()};
    FigureRigResult after;
    SolveFigure(Hanging(), &ik, place, 1.8f, after);
    // Solved points come back in object space while IK targets are given in world space, so the
    // hand must go through the placement before the two are compared.
    EXPECT_LT(Distance(ToWorld(place, after.points.leftHand), target), kCm);
    // Upper arm and forearm keep their lengths.
    const float upper = Distance(before.points.leftShoulder, before.points.leftElbow);
    const float fore = Distance(before.points.leftElbow, before.points.leftHand);
    EXPECT_NEAR(Distance(after.points.leftShoulder, after.points.leftElbow), upper, 1e-3f);
    EXPECT_NEAR(Distance(after.points.leftElbow, after.points.leftHand), fore, 1e-3f);
    // The other hand is untouched.
    EXPECT_LT(Distance(after.points.rightHand, before.points.rightHand), 1e-4f);
}

TEST(FigureRigTest, IKWeightBlendsBetweenAnimationAndTarget) {
    const glm::mat4 place = Placement();
    FigureRigResult animated;
    SolveFigure(Hanging(), nullptr, place, 1.8f, animated);
    const Vector3 target = ToWorld(place, Vector3(0.2f, 1.2f, 0.4f));
    // Returns the distance still left between hand and target, so a smaller result means a closer
    // hand.
    auto reachWith = [&](float w) {
        IKState ik;
        ik.goals[static_cast<size_t>(AvatarIKGoal::RightHand)] = {w, 0.0f, target,
                                                                  IdentityRotation()};
        FigureRigResult r;
        SolveFigure(Hanging(), &ik, place, 1.8f, r);
        return Distance(ToWorld(place, r.points.rightHand), target);
    };
    const float none = Distance(ToWorld(place, animated.points.rightHand), target);
    // A goal with weight 0 must give the same hand position as passing no IK state.
    EXPECT_NEAR(reachWith(0.0f), none, 1e-4f);
    // A straight halfway blend would leave 0.5 of the distance; the bound of 0.75 allows for a
    // hand that takes another path.
    EXPECT_LT(reachWith(0.5f), none * 0.75f);
    EXPECT_GT(reachWith(0.5f), reachWith(1.0f));
}

TEST(FigureRigTest, OutOfReachTargetStretchesTheArmTowardIt) {
    const glm::mat4 place = Placement();
    // More than 3 m from the figure's origin, far beyond the arm of a 1.8 m figure.
    const Vector3 far = ToWorld(place, Vector3(3.0f, 1.4f, 2.0f));
    IKState ik;
    ik.goals[static_cast<size_t>(AvatarIKGoal::RightHand)] = {1.0f, 0.0f, far, IdentityRotation()};
    FigureRigResult r;
    SolveFigure(Hanging(), &ik, place, 1.8f, r);
    const Vector3 shoulder = ToWorld(place, r.points.rightShoulder);
    const Vector3 hand = ToWorld(place, r.points.rightHand);
    const Vector3 toTarget = glm::normalize(far - shoulder);
    // Only the direction can be checked here, as the hand cannot arrive. A dot product of 0.999
    // allows about 2.6 degrees between arm and target.
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), toTarget), 0.999f);
}

TEST(FigureRigTest, LookAtTurnsTheHeadButNotItsPlace) {
    FigureRigResult plain, looking;
    SolveFigure(Hanging(), nullptr, glm::mat4(1.0f), 1.8f, plain);
    IKState ik;
    ik.lookAtWeight = 1.0f;
    ik.lookAtPosition = Vector3(5.0f, 1.6f, 0.0f);  // to the figure's right
    SolveFigure(Hanging(), &ik, glm::mat4(1.0f), 1.8f, looking);
    EXPECT_LT(Distance(plain.points.head, looking.points.head), 1e-4f);
    // The eyes (parts 5 and 6) move toward +X.
    const Vector3 eyePlain = Vector3(plain.parts[5].transform[3]);
    // Column 3 of a glm matrix is its translation, so this reads where the part sits.
    const Vector3 eyeLooking = Vector3(looking.parts[5].transform[3]);
    EXPECT_GT(eyeLooking.x, eyePlain.x + 0.05f);
}

TEST(FigureRigTest, TwoBoneSolveKeepsLengthsAndBendsTowardThePole) {
    const Vector3 root{0, 0, 0};
    const Vector3 targets[] = {{0.3f, 0.1f, 0.2f},
                               {0.0f, -0.5f, 0.1f},
                               {0.05f, 0.0f, 0.0f},
                               {0.0f, 0.0f, 0.0f},
                               {2.0f, 2.0f, 2.0f}};
    // The root is at the origin, so this pole means the same whether taken as a point or as a
    // direction.
    const Vector3 pole{0.0f, 1.0f, 0.0f};
    for (const Vector3& t : targets) {
        Vector3 joint, end;
        SolveTwoBone(root, 0.3f, 0.27f, t, pole, joint, end);
        // Bone lengths must hold for every target, even the one on the root, which gives no
        // direction to aim along, and the one out of reach.
        EXPECT_NEAR(Distance(root, joint), 0.3f, 1e-3f);
        EXPECT_NEAR(Distance(joint, end), 0.27f, 1e-3f);
        const float reach = glm::length(t);
        // The end can lie between 0.3 - 0.27 = 0.03 and 0.3 + 0.27 = 0.57 from the root; the
        // limits stay 0.01 inside that. The first three targets pass, at about 0.37, 0.51 and
        // 0.05.
        if (reach > 0.04f && reach < 0.56f) {
            EXPECT_LT(Distance(end, t), 1e-3f);
            // Skips the target at y = -0.5: the limb is nearly straight there and points away from
            // the pole, so its joint lies below the root even when bent the right way.
            if (std::abs(t.y) < 0.2f) {
                EXPECT_GT(joint.y, 0.0f);  // bent on the pole's side
            }
        }
    }
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
