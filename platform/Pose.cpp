/*
 * Turns a clip's keys into the pose for one moment, and blends two poses, by linear interpolation
 * of angles and offsets. The search for the surrounding keys relies on them being sorted by rising
 * t. Joint names are looked up by enum value, so the name table and the enum must keep the same
 * order.
 */
#include "platform/Pose.h"

#include <cmath>

#include "platform/ControllerAsset.h"

namespace tb {

namespace {
constexpr std::string_view kJointNames[kJointCount] = {
    "spine", "neck", "lShoulder", "lElbow", "rShoulder", "rElbow", "lHip", "lKnee", "rHip", "rKnee",
};

// Angles blend as plain numbers, not the shorter way round: 350 and 10 at w = 0.5 give 180.
Pose Mix(const Pose& a, const Pose& b, float w) {
    Pose out;
    for (size_t i = 0; i < out.joints.size(); ++i)
        out.joints[i] = a.joints[i] + (b.joints[i] - a.joints[i]) * w;
    out.pelvisOffset = a.pelvisOffset + (b.pelvisOffset - a.pelvisOffset) * w;
    out.rootEuler = a.rootEuler + (b.rootEuler - a.rootEuler) * w;
    return out;
}
}  // namespace

std::string_view JointName(Joint joint) {
    const auto i = static_cast<size_t>(joint);
    return i < static_cast<size_t>(kJointCount) ? kJointNames[i] : std::string_view("?");
}

bool JointFromName(std::string_view name, Joint& out) {
    for (int i = 0; i < kJointCount; ++i)
        if (kJointNames[i] == name) {
            out = static_cast<Joint>(i);
            return true;
        }
    return false;
}

Pose BlendPoses(const Pose& a, const Pose& b, float w) {
    return Mix(a, b, Clamp01(w));
}

Pose SampleClipPose(const ClipData& clip, float normalizedTime) {
    const auto& keys = clip.pose;
    if (keys.empty()) return Pose{};
    if (keys.size() == 1) return keys.front().pose;
    float t = normalizedTime;
    // NaN would fail every comparison below, so a non-finite time counts as the start of the clip.
    if (!std::isfinite(t)) t = 0.0f;
    if (!clip.loop) {
        t = Clamp01(t);
        if (t <= keys.front().t) return keys.front().pose;
        if (t >= keys.back().t) return keys.back().pose;
    } else {
        t -= std::floor(t);
        // Outside the authored span a loop blends from the last key round into the first.
        const PoseKey& first = keys.front();
        const PoseKey& last = keys.back();
        if (t < first.t || t > last.t) {
            // With keys from 0.2 to 0.9 the gap is 0.3; t = 0.1 lies 0.2 past the last key, so the
            // weight is 2/3.
            const float gap = first.t + 1.0f - last.t;
            const float along = t > last.t ? t - last.t : t + 1.0f - last.t;
            return gap > 0.0f ? Mix(last.pose, first.pose, along / gap) : first.pose;
        }
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& a = keys[i - 1];
        const PoseKey& b = keys[i];
        if (t > b.t) continue;
        const float span = b.t - a.t;
        return span > 0.0f ? Mix(a.pose, b.pose, (t - a.t) / span) : b.pose;
    }
    return keys.back().pose;
}

}  // namespace tb
