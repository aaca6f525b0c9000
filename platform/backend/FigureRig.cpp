/*
 * Turns a joint pose into the points and drawn parts of a wrestler. SolveFigure walks outward from
 * the pelvis, each joint's rotation built on its parent's and each length scaled to the figure's
 * height. If IK requests are given, Reach then pulls hands and feet toward their goals through
 * SolveTwoBone, and the head may turn to look at a target. The parts are placed last, from the
 * corrected points, so anything that moves a point has to run before them.
 */
#include "platform/backend/FigureRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tb::backend {

namespace {

// Proportions of a 1.8 m figure, metres.
constexpr float kReferenceHeight = 1.8f;
// The leg chain adds up to the pelvis height: 0.98 - 0.04 hip drop - 0.44 thigh - 0.43 shin leaves
// the ankle at 0.07, exactly the foot's height, so the zero pose stands with its soles at y = 0.
// Changing one of these lengths alone makes the figure float or sink.
constexpr float kPelvisHeight = 0.98f;
constexpr float kSpine = 0.48f;
constexpr float kNeck = 0.08f;
constexpr float kHeadDiameter = 0.24f;
constexpr float kShoulderHalf = 0.2f;
constexpr float kShoulderDrop = 0.06f;
constexpr float kUpperArm = 0.29f;
constexpr float kForearm = 0.27f;  // elbow to the centre of the fist
constexpr float kHipHalf = 0.1f;
constexpr float kHipDrop = 0.04f;
constexpr float kThigh = 0.44f;
constexpr float kShin = 0.43f;  // knee to ankle
constexpr float kFootHeight = 0.07f;

// Shortest rotation taking one unit vector onto another. The quaternion (1 + dot, cross) points
// along the half angle once normalised, so no trigonometry is needed. Both inputs must have length
// 1.
Quaternion FromTo(Vector3 from, Vector3 to) {
    const float d = glm::dot(from, to);
    if (d < -0.9999f) {
        // For opposite vectors 1 + dot and the cross product both approach zero and cannot be
        // normalised, so a half turn about some perpendicular axis is used; the second choice
        // covers a vector lying along the first axis.
        Vector3 axis = glm::cross(Vec3::right, from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3::up, from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vector3 c = glm::cross(from, to);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

// Scale applies first, then rotation, then translation, so the size is measured along the part's
// own axes.
glm::mat4 Place(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

FigurePart Ball(FigureColor color, Vector3 centre, const Quaternion& rotation, Vector3 size) {
    return {FigureShape::Sphere, color, 1.0f, Place(centre, rotation, size)};
}

// Capsule whose rounded ends are centred on the two points.
FigurePart Limb(FigureColor color, Vector3 from, Vector3 to, float radius) {
    Vector3 axis = to - from;
    const float length = glm::length(axis);
    const Quaternion rotation =
        length > 1e-6f ? FromTo(Vec3::up, axis / length) : IdentityRotation();
    // The length between the points excludes the two caps, which add one diameter. An upper arm of
    // 0.29 with radius 0.058 has diameter 0.116 and aspect (0.29 + 0.116) / 0.116 = 3.5. Scaling
    // evenly by the diameter keeps the caps round.
    const float diameter = radius * 2.0f;
    return {FigureShape::Capsule, color, (length + diameter) / diameter,
            Place((from + to) * 0.5f, rotation, Vector3(diameter))};
}

// Moves the end of a two-bone chain toward an IK goal by its weight.
void Reach(const IKGoal* goal, const glm::mat4& worldToObject, Vector3 root, float upper,
           float lower, Vector3 poleBias, Vector3& joint, Vector3& end) {
    // Without a goal or weight, joint and end keep their animated values untouched.
    if (goal == nullptr || goal->positionWeight <= 0.0f) return;
    const Vector3 target = Vector3(worldToObject * glm::vec4(goal->position, 1.0f));
    const Vector3 wanted = Lerp(end, target, goal->positionWeight);
    // The animated joint plus a small bias serves as the pole, so the limb goes on bending the way
    // the animation bent it. The pole is passed by value, so overwriting the joint does not
    // disturb it.
    SolveTwoBone(root, upper, lower, wanted, joint + poleBias, joint, end);
}

}  // namespace

// Solves the triangle of both bones and the reach with the law of cosines, which gives the angle
// at the root. With bones 0.44 and 0.43 and a target 0.6 away, cosA is about 0.698, so the joint
// sits 0.307 along the line and 0.315 to its side.
void SolveTwoBone(Vector3 root, float upperLength, float lowerLength, Vector3 target, Vector3 pole,
                  Vector3& joint, Vector3& end) {
    Vector3 toTarget = target - root;
    float distance = glm::length(toTarget);
    // A target on the root gives no direction, so straight down is taken.
    Vector3 dir = distance > 1e-6f ? toTarget / distance : Vector3(0.0f, -1.0f, 0.0f);
    // The limits stop just short of fully folded and fully straight: bones of 0.44 and 0.43 reach
    // from 0.0101 to 0.8699. They also keep the reach above zero for the division below.
    const float minReach = std::abs(upperLength - lowerLength) + 1e-4f;
    const float maxReach = upperLength + lowerLength - 1e-4f;
    // The inner max keeps the bounds in order for tiny bones, as clamp requires.
    const float reach = std::clamp(distance, minReach, std::max(minReach, maxReach));
    float cosA = (upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                 (2.0f * upperLength * reach);
    // Rounding could push the cosine past 1 and make the square root NaN.
    cosA = std::clamp(cosA, -1.0f, 1.0f);
    const float sinA = std::sqrt(1.0f - cosA * cosA);
    Vector3 bend = pole - root;
    // Removing the share along the line leaves only the sideways direction to the pole.
    bend -= dir * glm::dot(bend, dir);
    // A pole on the line itself gives no side, so any perpendicular must do; the second cross
    // product covers a limb lying along the right axis.
    if (glm::dot(bend, bend) < 1e-10f) {
        bend = glm::cross(dir, Vec3::right);
        if (glm::dot(bend, bend) < 1e-10f) bend = glm::cross(dir, Vec3::forward);
    }
    bend = glm::normalize(bend);
    joint = root + dir * (upperLength * cosA) + bend * (upperLength * sinA);
    end = root + dir * reach;
}

void SolveFigure(const Pose& pose, const IKState* ik, const glm::mat4& objectToWorld, float height,
                 FigureRigResult& out) {
    // A height of zero or less falls back to 1.8 m, a scale of 1; a 0.9 m figure gets 0.5.
    const float s = (height > 0.0f ? height : kReferenceHeight) / kReferenceHeight;
    FigurePoints& p = out.points;

    const Quaternion root = Euler(pose.rootEuler);
    // The offset is added before scaling because poses state it for a 1.8 m figure.
    p.pelvis = (Vector3(0.0f, kPelvisHeight, 0.0f) + pose.pelvisOffset) * s;
    // The parent's rotation stands on the left, so a joint's angles act within its parent's frame.
    // Swapping the factors would turn the joint about the parent's axes wrongly.
    const Quaternion spine = root * Euler(pose[Joint::Spine]);
    p.chest = p.pelvis + spine * Vector3(0.0f, kSpine * s, 0.0f);
    const Quaternion neck = spine * Euler(pose[Joint::Neck]);
    const Vector3 neckEnd = p.chest + neck * Vector3(0.0f, kNeck * s, 0.0f);
    Quaternion head = neck;
    p.head = neckEnd + neck * Vector3(0.0f, 0.1f * s, 0.01f * s);

    p.leftShoulder = p.chest + spine * Vector3(-kShoulderHalf * s, -kShoulderDrop * s, 0.0f);
    p.rightShoulder = p.chest + spine * Vector3(kShoulderHalf * s, -kShoulderDrop * s, 0.0f);
    const Quaternion lUpper = spine * Euler(pose[Joint::LShoulder]);
    const Quaternion rUpper = spine * Euler(pose[Joint::RShoulder]);
    p.leftElbow = p.leftShoulder + lUpper * Vector3(-kUpperArm * s, 0.0f, 0.0f);
    p.rightElbow = p.rightShoulder + rUpper * Vector3(kUpperArm * s, 0.0f, 0.0f);
    p.leftHand = p.leftElbow + lUpper * Euler(pose[Joint::LElbow]) * Vector3(-kForearm * s, 0, 0);
    p.rightHand = p.rightElbow + rUpper * Euler(pose[Joint::RElbow]) * Vector3(kForearm * s, 0, 0);

    // Hips hang from the root rotation rather than the spine, so bending the torso leaves the legs
    // where they are.
    p.leftHip = p.pelvis + root * Vector3(-kHipHalf * s, -kHipDrop * s, 0.0f);
    p.rightHip = p.pelvis + root * Vector3(kHipHalf * s, -kHipDrop * s, 0.0f);
    const Quaternion lThigh = root * Euler(pose[Joint::LHip]);
    const Quaternion rThigh = root * Euler(pose[Joint::RHip]);
    Quaternion lShin = lThigh * Euler(pose[Joint::LKnee]);
    Quaternion rShin = rThigh * Euler(pose[Joint::RKnee]);
    p.leftKnee = p.leftHip + lThigh * Vector3(0.0f, -kThigh * s, 0.0f);
    p.rightKnee = p.rightHip + rThigh * Vector3(0.0f, -kThigh * s, 0.0f);
    p.leftFoot = p.leftKnee + lShin * Vector3(0.0f, -kShin * s, 0.0f);
    p.rightFoot = p.rightKnee + rShin * Vector3(0.0f, -kShin * s, 0.0f);

    if (ik != nullptr) {
        const glm::mat4 worldToObject = glm::inverse(objectToWorld);
        // Elbows bend down and back, knees forward, when the animated limb is straight.
        const Vector3 elbowBias = Vector3(0.0f, -0.05f, -0.05f) * s;
        const Vector3 kneeBias = Vector3(0.0f, 0.0f, 0.05f) * s;
        Reach(&(*ik)[AvatarIKGoal::LeftHand], worldToObject, p.leftShoulder, kUpperArm * s,
              kForearm * s, elbowBias, p.leftElbow, p.leftHand);
        Reach(&(*ik)[AvatarIKGoal::RightHand], worldToObject, p.rightShoulder, kUpperArm * s,
              kForearm * s, elbowBias, p.rightElbow, p.rightHand);
        // Reach does not write the foot when it has no work, so the exact comparisons below tell
        // whether IK moved it.
        const Vector3 lFootBefore = p.leftFoot, rFootBefore = p.rightFoot;
        Reach(&(*ik)[AvatarIKGoal::LeftFoot], worldToObject, p.leftHip, kThigh * s, kShin * s,
              kneeBias, p.leftKnee, p.leftFoot);
        Reach(&(*ik)[AvatarIKGoal::RightFoot], worldToObject, p.rightHip, kThigh * s, kShin * s,
              kneeBias, p.rightKnee, p.rightFoot);
        // A moved foot keeps the shin's turn toward its new direction.
        if (p.leftFoot != lFootBefore)
            lShin =
                FromTo(lShin * Vector3(0, -1, 0), glm::normalize(p.leftFoot - p.leftKnee)) * lShin;
        if (p.rightFoot != rFootBefore)
            rShin = FromTo(rShin * Vector3(0, -1, 0), glm::normalize(p.rightFoot - p.rightKnee)) *
                    rShin;
        // Looking turns only the head's rotation, not its position; hair and eyes follow because
        // they are placed with that rotation. The neck's up vector keeps the head's tilt, and a
        // target within a millimetre is skipped for want of a direction.
        if (ik->lookAtWeight > 0.0f) {
            const Vector3 target = Vector3(worldToObject * glm::vec4(ik->lookAtPosition, 1.0f));
            const Vector3 toTarget = target - p.head;
            if (glm::dot(toTarget, toTarget) > 1e-6f)
                head = Slerp(head, LookRotation(toTarget, neck * Vec3::up), ik->lookAtWeight);
        }
    }

    auto& parts = out.parts;
    // The parts written below must add up to kFigurePartCount: seven for torso and head, three for
    // each arm and four for each leg make 21.
    int i = 0;
    // Torso: a broad capsule from just above the pelvis to the base of the neck.
    {
        // The torso takes the spine's rotation directly, so its uneven scale stays broad across
        // the shoulders: 0.416 wide and 0.256 deep at full size.
        const float r = 0.16f * s;
        const Vector3 from = p.pelvis + spine * Vector3(0.0f, 0.1f * s, 0.0f);
        const float length = glm::distance(from, p.chest);
        parts[i++] = {
            FigureShape::Capsule, FigureColor::Skin, (length + 2 * r) / (2 * r),
            Place((from + p.chest) * 0.5f, spine, Vector3(2 * r * 1.3f, 2 * r, 2 * r * 0.8f))};
    }
    parts[i++] = Ball(FigureColor::Trunks, p.pelvis, root, Vector3(0.38f, 0.27f, 0.26f) * s);
    // The neck starts a little below the chest point so that its lower end is buried in the torso.
    parts[i++] =
        Limb(FigureColor::Skin, p.chest - spine * Vector3(0, 0.04f * s, 0), neckEnd, 0.055f * s);
    parts[i++] = Ball(FigureColor::Skin, p.head, head, Vector3(kHeadDiameter * s));
    // Slightly wider than the head but shifted up and back, which leaves the face uncovered.
    parts[i++] = Ball(FigureColor::Hair, p.head + head * Vector3(0.0f, 0.035f, -0.012f) * s, head,
                      Vector3(0.25f, 0.2f, 0.25f) * s);
    parts[i++] = Ball(FigureColor::Eyes, p.head + head * Vector3(-0.042f, 0.015f, 0.1f) * s, head,
                      Vector3(0.035f * s));
    parts[i++] = Ball(FigureColor::Eyes, p.head + head * Vector3(0.042f, 0.015f, 0.1f) * s, head,
                      Vector3(0.035f * s));

    // Each forearm capsule is pulled back from the hand by one fist radius, so its rounded end
    // finishes inside the fist ball.
    const float fist = 0.06f * s;
    parts[i++] = Limb(FigureColor::Skin, p.leftShoulder, p.leftElbow, 0.058f * s);
    parts[i++] = Limb(FigureColor::Skin, p.leftElbow,
                      p.leftHand + glm::normalize(p.leftElbow - p.leftHand) * fist, 0.048f * s);
    parts[i++] = Ball(FigureColor::Skin, p.leftHand, lUpper, Vector3(fist * 2.0f));
    parts[i++] = Limb(FigureColor::Skin, p.rightShoulder, p.rightElbow, 0.058f * s);
    parts[i++] = Limb(FigureColor::Skin, p.rightElbow,
                      p.rightHand + glm::normalize(p.rightElbow - p.rightHand) * fist, 0.048f * s);
    parts[i++] = Ball(FigureColor::Skin, p.rightHand, rUpper, Vector3(fist * 2.0f));

    // Appends one leg through the shared index. The boot shaft covers the shin from 45% of the way
    // down and is thicker, so it hides the skin beneath; the foot box follows the shin's rotation,
    // as there is no ankle joint.
    auto leg = [&](Vector3 hip, Vector3 knee, Vector3 ankle, const Quaternion& shin) {
        parts[i++] = Limb(FigureColor::Skin, hip, knee, 0.08f * s);
        parts[i++] = Limb(FigureColor::Skin, knee, ankle, 0.065f * s);
        parts[i++] = Limb(FigureColor::Boots, Lerp(knee, ankle, 0.45f), ankle, 0.074f * s);
        parts[i++] = {FigureShape::Box, FigureColor::Boots, 1.0f,
                      Place(ankle + shin * Vector3(0.0f, -kFootHeight * 0.5f, 0.05f) * s, shin,
                            Vector3(0.12f, kFootHeight, 0.25f) * s)};
    };
    leg(p.leftHip, p.leftKnee, p.leftFoot, lShin);
    leg(p.rightHip, p.rightKnee, p.rightFoot, rShin);
}

}  // namespace tb::backend
