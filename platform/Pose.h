#pragma once
// Body poses for drawing a figure: Euler angles (degrees) per joint, a pelvis offset and the
// rotation of the whole body. Clips carry pose keyframes at normalised times; the renderer
// asks the object's Animator for the blended pose of the frame.
#include <array>
#include <string_view>

#include "platform/Math.h"

namespace tb {

struct ClipData;

enum class Joint {
    Spine,
    Neck,
    LShoulder,
    LElbow,
    RShoulder,
    RElbow,
    LHip,
    LKnee,
    RHip,
    RKnee,
};
inline constexpr int kJointCount = 10;

// Name used in controller files: "spine", "neck", "lShoulder", ... "rKnee".
std::string_view JointName(Joint joint);
// Joint for a file name; returns false for an unknown name.
bool JointFromName(std::string_view name, Joint& out);

struct Pose {
    std::array<Vector3, kJointCount> joints{};  // Euler degrees per joint, indexed by Joint
    Vector3 pelvisOffset{0.0f};
    Vector3 rootEuler{0.0f};

    Vector3& operator[](Joint j) { return joints[static_cast<size_t>(j)]; }
    const Vector3& operator[](Joint j) const { return joints[static_cast<size_t>(j)]; }
};

// One authored pose at a normalised clip time (0..1).
struct PoseKey {
    float t = 0.0f;
    Pose pose;
};

// Pose of a clip at a normalised time: linear between keys; looping clips wrap (the last key
// blends back into the first), others clamp. A clip without keys gives the zero pose.
Pose SampleClipPose(const ClipData& clip, float normalizedTime);
// Component-wise blend; w = 0 gives a, w = 1 gives b (w is clamped to 0..1).
Pose BlendPoses(const Pose& a, const Pose& b, float w);

}  // namespace tb
