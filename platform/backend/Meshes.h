#pragma once
// Triangle meshes made in code for the shapes the renderer draws. All are centred on the
// origin; sizes are chosen so that an object's scale is the shape's size.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace tb::backend {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    // Triangles wound so that (b - a) x (c - a) points outward. The world is left-handed (X
    // right, Y up, Z forward), so on screen front faces run clockwise.
    std::vector<uint16_t> indices;
};

// Unit cube, edges 1 long; each face has its own uv square.
MeshData MakeBox();
// Sphere of diameter 1 (`slices` around, `stacks` pole to pole).
MeshData MakeSphere(int slices = 12, int stacks = 8);
// Capsule along Y with diameter 1 and total length `length` (>= 1, caps included).
MeshData MakeCapsule(float length = 2.0f, int slices = 12, int capStacks = 3);
// Closed cylinder along Y, diameter 1, height `height`.
MeshData MakeCylinder(float height = 2.0f, int slices = 12);
// Square in the XZ plane facing +Y, `size` wide, uv 0..`tiles`.
MeshData MakePlane(float size = 1.0f, float tiles = 1.0f);
// Square in the XY plane facing -Z (toward a camera looking along +Z), 1 wide, uv 0..1.
MeshData MakeQuad();
// The unit box split for a mat into parts of one look each, on one grid of the top's corners
// (fractions of its side): an apron band `band` wide along each edge, a stripe from
// `stripeFrom` to `stripeTo` inside it, and a centred square `emblem` wide. The canvas part
// holds the rest of the top and the box's sides and bottom. Parts share the grid's corners
// exactly, so together they leave no crack and cover nothing twice.
enum class MatPart { Canvas, Band, Stripe, Emblem };
constexpr int kMatParts = 4;
struct MatSplit {
    float band = 0.0f, stripeFrom = 0.0f, stripeTo = 0.0f, emblem = 0.0f;
};
MeshData MakeMatBox(const MatSplit& split, MatPart part);

}  // namespace tb::backend
