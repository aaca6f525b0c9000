/*
 * Searches a fixed set of yaw turns for the first that puts the camera where no post stands near
 * its sight line to either wrestler, measuring the clearance on the ground plane.
 */
#include "attacks/StagingView.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

constexpr float kTurnStep = 30.0f;
constexpr int kTurnSteps = 6;  // up to 180 either way

float FlatDistanceToSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector2 p{point.x, point.z};
    const Vector2 s{a.x, a.z};
    const Vector2 e{b.x, b.z};
    const Vector2 d = e - s;
    const float length2 = glm::dot(d, d);
    // Clamping keeps the nearest point on the segment, so a post behind the eye counts by its
    // distance to the eye; a near-zero segment uses its start instead of dividing by zero.
    const float t = length2 > 1e-8f ? std::clamp(glm::dot(p - s, d) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s + d * t));
}

}  // namespace

bool ClearOfPosts(Vector3 eye, Vector3 target, std::span<const Vector3> posts, float radius) {
    return std::none_of(posts.begin(), posts.end(), [&](const Vector3& post) {
        return FlatDistanceToSegment(post, eye, target) < radius;
    });
}

Vector3 TurnedViewPosition(Vector3 viewPosition, float degrees) {
    return Euler(0.0f, degrees, 0.0f) * viewPosition;
}

float StagingTurn(const StagingSight& sight, Vector3 viewPosition, std::span<const Vector3> posts) {
    // Tries 0, 30, -30, 60, -60 and so on to 180, twelve views at most.
    for (int step = 0; step <= kTurnSteps; ++step) {
        // The nearer turn first, to the right before the left.
        for (const float sign : {1.0f, -1.0f}) {
            const float turn = sign * kTurnStep * static_cast<float>(step);
            const Vector3 eye =
                sight.pivot + sight.pivotRotation * TurnedViewPosition(viewPosition, turn);
            if (ClearOfPosts(eye, sight.winner, posts) && ClearOfPosts(eye, sight.loser, posts))
                return turn;
            if (step == 0 || step == kTurnSteps) break;  // 0 and 180 have one side
        }
    }
    return 0.0f;
}

}  // namespace tb
