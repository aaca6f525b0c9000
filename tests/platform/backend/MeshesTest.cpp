// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tb::test {
namespace {

using backend::MatPart;

// Whether (x, z) lies inside the triangle, on the top face (y = 0.5) alone.
bool TopCovers(const backend::MeshData& m, size_t t, float x, float z) {
    const Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                  c = m.vertices[m.indices[t + 2]].position;
    if (a.y < 0.49f || b.y < 0.49f || c.y < 0.49f) return false;
    auto side = [&](Vector3 p, Vector3 q) {
        return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// The mat's parts are drawn as separate meshes in separate colours: together they must cover
// every point of the top exactly once (no crack shows what lies under, nothing is shaded twice),
// each point by the part its distance from the edge and the centre names, facing up.
TEST(MeshesTest, MatPartsCoverTheTopOnceEachWhereItsSplitSays) {
    const backend::MatSplit split{0.07f, 0.076f, 0.088f, 0.4f};
    backend::MeshData parts[backend::kMatParts];
    for (int p = 0; p < backend::kMatParts; ++p)
        parts[p] = backend::MakeMatBox(split, static_cast<MatPart>(p));
    int wrong = 0;
    constexpr int kSteps = 301;  // odd, so no sample falls on the centre's split lines
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i) {
            const float u = (static_cast<float>(i) + 0.37f) / kSteps;
            const float v = (static_cast<float>(j) + 0.61f) / kSteps;
            const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            const float centre = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f));
            MatPart want = MatPart::Canvas;
            if (edge < split.band) want = MatPart::Band;
            if (edge > split.stripeFrom && edge < split.stripeTo) want = MatPart::Stripe;
            if (centre < split.emblem * 0.5f) want = MatPart::Emblem;
            int covers = 0;
            bool right = false;
            for (int p = 0; p < backend::kMatParts; ++p)
                for (size_t t = 0; t < parts[p].indices.size(); t += 3)
                    if (TopCovers(parts[p], t, u - 0.5f, 0.5f - v)) {
                        ++covers;
                        right = right || static_cast<MatPart>(p) == want;
                    }
            if (covers != 1 || !right) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // Every triangle of the top faces up: one turned the other way is culled, a hole in the mat.
    for (int p = 0; p < backend::kMatParts; ++p)
        for (size_t t = 0; t < parts[p].indices.size(); t += 3) {
            const Vector3 a = parts[p].vertices[parts[p].indices[t]].position;
            const Vector3 b = parts[p].vertices[parts[p].indices[t + 1]].position;
            const Vector3 c = parts[p].vertices[parts[p].indices[t + 2]].position;
            if (a.y < 0.49f || b.y < 0.49f || c.y < 0.49f) continue;
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "part " << p << " triangle " << t / 3;
        }
    // Only the canvas part has the sides and the bottom, so the box stays closed.
    for (int p = 0; p < backend::kMatParts; ++p) {
        int below = 0;
        for (const auto& vertex : parts[p].vertices)
            below += vertex.position.y < 0.0f ? 1 : 0;
        EXPECT_EQ(below > 0, static_cast<MatPart>(p) == MatPart::Canvas) << "part " << p;
    }
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
