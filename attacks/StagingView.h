#pragma once
// The round-end camera's view: the authored view, turned about the object that carries it as
// little as it takes for no ring post to stand between the camera and the two wrestlers. The posts
// (and their pads) are taller than the camera, so a sight line is blocked wherever it passes a post
// closer than a post's half-width and a wrestler's.
#include <span>

#include "platform/Math.h"

namespace tb {

// Where the view's carrier will stand while the wrestlers take their poses, and where they
// will be.
struct StagingSight {
    Vector3 pivot{0.0f};
    Quaternion pivotRotation = IdentityRotation();
    Vector3 winner{0.0f};  // feet
    Vector3 loser{0.0f};
};

// Post half-width and pad, plus half a wrestler's shoulders.
inline constexpr float kPostSightRadius = 0.45f;

// No post's foot, seen from above, lies within `radius` of the line from eye to target.
bool ClearOfPosts(Vector3 eye, Vector3 target, std::span<const Vector3> posts,
                  float radius = kPostSightRadius);

// A view position relative to its carrier, turned about the carrier's vertical axis (the
// view's rotation turns with it by the same yaw).
Vector3 TurnedViewPosition(Vector3 viewPosition, float degrees);

// Degrees to turn the view by: the smallest turn, in steps of 30, from which both wrestlers
// are seen past every post; 0 when none is clear (the authored view then stands).
float StagingTurn(const StagingSight& sight, Vector3 viewPosition, std::span<const Vector3> posts);

}  // namespace tb
