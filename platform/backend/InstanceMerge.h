#pragma once
// A batch whose instances stay put from frame to frame (the hall, the stands, the ring) drawn as
// one mesh already placed in the world. A software rasteriser may run an instanced call as one
// draw per instance, each with its own set-up, so hundreds of unchanging instances cost like
// hundreds of draw calls; the merged mesh is one draw, built once and kept while the batch's
// instances stay byte for byte the same.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/backend/GL.h"
#include "platform/backend/Meshes.h"

namespace tb::backend {

// One drawn copy of a mesh: where it stands, its colour and its texture window.
struct SceneInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uv;  // scale xy, offset zw
};

// A vertex of a merged mesh, with its instance's placement, colour and texture window applied
// as the scene's vertex shader applies them to an instanced one.
struct MergedVertex {
    Vector3 position;  // world
    Vector3 normal;    // world, not normalised: the shader normalises it
    Vector2 uv;
    glm::vec4 color;
};

// Appends one copy of the mesh per instance, in the instances' order, each copy's triangles in
// the mesh's order.
void AppendInstances(const MeshData& mesh, std::span<const SceneInstance> items,
                     std::vector<MergedVertex>& vertices, std::vector<uint32_t>& indices);

// The GL side of merged vertices: a vertex array over them, with the scene shader's instance
// attributes taken from one identity instance.
class MergedMesh {
  public:
    MergedMesh() = default;
    ~MergedMesh() { Release(); }
    MergedMesh(MergedMesh&& other) noexcept { *this = std::move(other); }
    MergedMesh& operator=(MergedMesh&& other) noexcept;
    MergedMesh(const MergedMesh&) = delete;
    MergedMesh& operator=(const MergedMesh&) = delete;

    // Sends the vertices; the buffers are made on the first call and grow only when they do
    // not fit.
    void Upload(GLuint identity, std::span<const MergedVertex> vertices,
                std::span<const uint32_t> indices, GLenum usage);
    // Draws `count` indices from `first` with the bound program of the scene's vertex shader.
    void Draw(size_t first, size_t count) const;
    void Release();

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
};

// Follows one batch across frames and keeps its merged mesh.
class MergedBatch {
  public:
    enum class Use {
        Instanced,  // the instances changed since the last frame (or this is the first)
        Build,      // unchanged for the first time: build the merged mesh and draw it
        Kept,       // unchanged: draw the mesh built before
    };

    // The list of the last frame's instances takes its storage from `spare` (no allocation for
    // a batch first drawn mid-bout).
    explicit MergedBatch(std::vector<SceneInstance> spare = {});

    // Runs once a frame with the batch's instances as collected, before any is left out.
    Use Next(std::span<const SceneInstance> items);

    // Places the last frame's instances into the mesh. `identity` holds one SceneInstance that
    // leaves a vertex as it is; vertices and indices are the caller's scratch lists.
    void Build(const MeshData& mesh, GLuint identity, std::vector<MergedVertex>& vertices,
               std::vector<uint32_t>& indices);
    void Draw() const { mesh_.Draw(0, indexCount_); }
    // Frees the GL objects and hands back the instance list's storage.
    std::vector<SceneInstance> Release();

  private:
    std::vector<SceneInstance> last_;
    bool seen_ = false;   // last_ holds a frame's instances
    bool built_ = false;  // the mesh shows last_
    MergedMesh mesh_;
    size_t indexCount_ = 0;
};

// Batches that change every frame, placed on the CPU into one buffer refilled each frame and
// drawn with one plain call each.
class MergeStream {
  public:
    // Where a batch's triangles lie in this frame's buffer.
    struct Range {
        size_t first = 0;  // index
        size_t count = 0;
    };

    void Reserve(size_t vertices, size_t indices) {
        vertices_.reserve(vertices);
        indices_.reserve(indices);
    }
    void Begin();
    size_t VertexCount() const { return vertices_.size(); }
    Range Add(const MeshData& mesh, std::span<const SceneInstance> items);
    // Sends this frame's vertices.
    void Upload(GLuint identity) { mesh_.Upload(identity, vertices_, indices_, GL_STREAM_DRAW); }
    void Draw(Range range) const { mesh_.Draw(range.first, range.count); }
    void Release() { mesh_.Release(); }

  private:
    std::vector<MergedVertex> vertices_;
    std::vector<uint32_t> indices_;
    MergedMesh mesh_;
};

}  // namespace tb::backend
