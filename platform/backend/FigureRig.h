#pragma once
// Places the parts of a wrestler figure (head, torso, arms, legs) from a pose and the
// Animator's inverse-kinematics requests. Pure math, so bone placement is tested without a
// window.
//
// Pose convention (the zero pose): standing upright facing +Z, arms straight out to the sides
// (left along -X, right along +X), legs straight down. Each joint's Euler angles (degrees,
// applied roll, pitch, yaw like every rotation in the game) turn that joint in its parent's
// frame: spine in the pelvis (the whole body after `rootEuler`), neck in the spine, shoulders
// in the spine, elbows in the upper arm, hips in the pelvis, knees in the thigh. For example
// shoulders at roll +75 (left) / -75 (right) let the arms hang, an elbow yaw of -90 (right) or
// +90 (left) bends the forearm forward, a knee pitch of +60 bends the shin back, a hip pitch of
// -60 lifts the thigh forward. `pelvisOffset` moves the pelvis (metres for a 1.8 m figure) and
// `rootEuler` turns the whole body about the pelvis.
#include <array>

#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Pose.h"

namespace tb::backend {

enum class FigureColor { Skin, Trunks, Boots, Hair, Eyes };
enum class FigureShape { Sphere, Box, Capsule };

// One drawn part: a unit shape (sphere and box 1 m, capsule `aspect` long and 1 m across)
// transformed by `transform` into the figure's object space.
struct FigurePart {
    FigureShape shape = FigureShape::Sphere;
    FigureColor color = FigureColor::Skin;
    float aspect = 1.0f;  // capsules: total length over diameter
    glm::mat4 transform{1.0f};
};

inline constexpr int kFigurePartCount = 21;

struct FigurePoints {
    Vector3 pelvis, chest, head;
    Vector3 leftShoulder, leftElbow, leftHand;
    Vector3 rightShoulder, rightElbow, rightHand;
    Vector3 leftHip, leftKnee, leftFoot;
    Vector3 rightHip, rightKnee, rightFoot;
};

struct FigureRigResult {
    std::array<FigurePart, kFigurePartCount> parts;
    FigurePoints points;  // object space
};

// Poses a figure of `height` metres. `ik` may be null; its targets are world positions and
// `objectToWorld` maps the figure's object space to the world.
void SolveFigure(const Pose& pose, const IKState* ik, const glm::mat4& objectToWorld, float height,
                 FigureRigResult& out);

// Two-bone reach: the joint between `root` and the end, bent on the side of `pole`, so that
// the end lies on the line toward `target` (on it when within reach).
void SolveTwoBone(Vector3 root, float upperLength, float lowerLength, Vector3 target, Vector3 pole,
                  Vector3& joint, Vector3& end);

}  // namespace tb::backend
