#include "platform/backend/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

namespace tb::backend {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint16_t Index(size_t i) {
    return static_cast<uint16_t>(i);
}

// Rings of vertices around Y from a profile of (radius, y, v, normal y-part); quads between
// neighbouring rings. The seam vertex is duplicated so uv.x runs 0..1.
void AddLathe(MeshData& m, const std::vector<glm::vec4>& profile, int slices) {
    const size_t base = m.vertices.size();
    for (const glm::vec4& p : profile) {
        const float radius = p.x, y = p.y, v = p.z, ny = p.w;
        const float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
        for (int s = 0; s <= slices; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(slices);
            const float a = u * 2.0f * kPi;
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({{cx * radius, y, cz * radius}, {cx * nr, ny, cz * nr}, {u, v}});
        }
    }
    const size_t ring = static_cast<size_t>(slices) + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (size_t s = 0; s < static_cast<size_t>(slices); ++s) {
            const size_t a = base + r * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Ring r is above ring r + 1 (profiles run top to bottom).
            m.indices.insert(m.indices.end(), {Index(a), Index(c), Index(b)});
            m.indices.insert(m.indices.end(), {Index(b), Index(c), Index(d)});
        }
}

void AddCap(MeshData& m, float y, float radius, bool up, int slices) {
    const size_t centre = m.vertices.size();
    const Vector3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= slices; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(slices) * 2.0f * kPi;
        const float cx = std::sin(a), cz = std::cos(a);
        m.vertices.push_back(
            {{cx * radius, y, cz * radius}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f}});
    }
    for (int s = 0; s < slices; ++s) {
        const size_t a = centre + 1 + static_cast<size_t>(s), b = a + 1;
        if (up)
            m.indices.insert(m.indices.end(), {Index(centre), Index(a), Index(b)});
        else
            m.indices.insert(m.indices.end(), {Index(centre), Index(b), Index(a)});
    }
}

}  // namespace

MeshData MakeBox() {
    MeshData m;
    struct Face {
        Vector3 n, u, v;
    };
    // u x v = n for each face, so the corners (0,0),(1,0),(1,1),(0,1) wind outward.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const size_t base = m.vertices.size();
        const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Vector2& c : corners) {
            const Vector3 p = f.n * 0.5f + f.u * (c.x - 0.5f) + f.v * (c.y - 0.5f);
            m.vertices.push_back({p, f.n, c});
        }
        m.indices.insert(m.indices.end(), {Index(base), Index(base + 1), Index(base + 2),
                                           Index(base), Index(base + 2), Index(base + 3)});
    }
    return m;
}

MeshData MakeMatBox(const MatSplit& split, MatPart part) {
    MeshData m;
    if (part == MatPart::Canvas) {  // the box's sides and bottom; the top is MakeBox's third face
        constexpr uint16_t kTopFace = 2;
        const MeshData box = MakeBox();
        m.vertices = box.vertices;
        for (const uint16_t i : box.indices)
            if (i / 4 != kTopFace) m.indices.push_back(i);
    }
    const float e = split.emblem * 0.5f;
    const float lines[10] = {0.0f,
                             split.band,
                             split.stripeFrom,
                             split.stripeTo,
                             0.5f - e,
                             0.5f + e,
                             1.0f - split.stripeTo,
                             1.0f - split.stripeFrom,
                             1.0f - split.band,
                             1.0f};
    constexpr int kLines = static_cast<int>(std::size(lines)), kCells = kLines - 1;
    const size_t base = m.vertices.size();
    const Vector3 n{0, 1, 0};
    // As the box's top face: u runs along +x, v along -z.
    for (int j = 0; j < kLines; ++j)
        for (int i = 0; i < kLines; ++i)
            m.vertices.push_back(
                {{lines[i] - 0.5f, 0.5f, 0.5f - lines[j]}, n, {lines[i], lines[j]}});
    // Square rings between the outlines at lines k and k + 1 from the edge inward: band, canvas,
    // stripe, canvas; the emblem is the middle square. Each side of a ring is one trapezoid of
    // two triangles, not a row of cells: a software rasteriser shades a block of pixels again
    // for every triangle that touches it, so the fewer edges cross the mat the better. Rings
    // meet only at their outlines' corners, so no corner lies on another triangle's side.
    const auto at = [&](int i, int j) { return Index(base + static_cast<size_t>(j * kLines + i)); };
    // Wound to face up: counter-clockwise in (i, j), as the grid's u and v run.
    const auto triangle = [&](std::array<int, 2> a, std::array<int, 2> b, std::array<int, 2> c) {
        if ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {at(a[0], a[1]), at(b[0], b[1]), at(c[0], c[1])});
    };
    constexpr MatPart kRings[] = {MatPart::Band, MatPart::Canvas, MatPart::Stripe, MatPart::Canvas};
    for (int k = 0; k <= kCells / 2; ++k) {
        const int lo = k, hi = kCells - k;  // the outer outline's lines
        if (k == kCells / 2) {
            if (part != MatPart::Emblem) continue;
            triangle({lo, lo}, {hi, lo}, {hi, hi});
            triangle({lo, lo}, {hi, hi}, {lo, hi});
            continue;
        }
        if (kRings[k] != part) continue;
        const std::array<int, 2> outer[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
        const std::array<int, 2> inner[4] = {
            {lo + 1, lo + 1}, {hi - 1, lo + 1}, {hi - 1, hi - 1}, {lo + 1, hi - 1}};
        for (int c = 0; c < 4; ++c) {
            const int d = (c + 1) % 4;
            triangle(outer[c], outer[d], inner[d]);
            triangle(outer[c], inner[d], inner[c]);
        }
    }
    return m;
}

MeshData MakeSphere(int slices, int stacks) {
    std::vector<glm::vec4> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        const float polar = t * kPi;
        profile.push_back(
            {std::sin(polar) * 0.5f, std::cos(polar) * 0.5f, 1.0f - t, std::cos(polar)});
    }
    MeshData m;
    AddLathe(m, profile, slices);
    return m;
}

MeshData MakeCapsule(float length, int slices, int capStacks) {
    const float half = std::max(0.0f, length * 0.5f - 0.5f);  // half of the straight part
    const float total = half * 2.0f + 1.0f;
    std::vector<glm::vec4> profile;
    auto v = [&](float y) { return (y + total * 0.5f) / total; };
    for (int i = 0; i <= capStacks; ++i) {  // top cap, pole to equator
        const float polar = static_cast<float>(i) / static_cast<float>(capStacks) * kPi * 0.5f;
        const float y = half + std::cos(polar) * 0.5f;
        profile.push_back({std::sin(polar) * 0.5f, y, v(y), std::cos(polar)});
    }
    for (int i = 0; i <= capStacks; ++i) {  // bottom cap, equator to pole
        const float polar =
            kPi * 0.5f + static_cast<float>(i) / static_cast<float>(capStacks) * kPi * 0.5f;
        const float y = -half + std::cos(polar) * 0.5f;
        profile.push_back({std::sin(polar) * 0.5f, y, v(y), std::cos(polar)});
    }
    MeshData m;
    AddLathe(m, profile, slices);
    return m;
}

MeshData MakeCylinder(float height, int slices) {
    const float h = height * 0.5f;
    MeshData m;
    AddLathe(m, {{0.5f, h, 1.0f, 0.0f}, {0.5f, -h, 0.0f, 0.0f}}, slices);
    AddCap(m, h, 0.5f, true, slices);
    AddCap(m, -h, 0.5f, false, slices);
    return m;
}

MeshData MakePlane(float size, float tiles) {
    MeshData m;
    const float h = size * 0.5f;
    const Vector3 n{0, 1, 0};
    m.vertices = {{{-h, 0, -h}, n, {0, 0}},
                  {{h, 0, -h}, n, {tiles, 0}},
                  {{h, 0, h}, n, {tiles, tiles}},
                  {{-h, 0, h}, n, {0, tiles}}};
    // (v3 - v0) x (v2 - v0) points up.
    m.indices = {0, 3, 2, 0, 2, 1};
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    const Vector3 n{0, 0, -1};
    m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                  {{0.5f, -0.5f, 0}, n, {1, 0}},
                  {{0.5f, 0.5f, 0}, n, {1, 1}},
                  {{-0.5f, 0.5f, 0}, n, {0, 1}}};
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

}  // namespace tb::backend
