/*
 * Bakes instance placements into world-space vertices on the CPU, so that plain indexed draws
 * replace instanced ones. AppendInstances does the arithmetic for two users: MergedBatch, which
 * keeps a mesh while its instances repeat, and MergeStream, which refills its lists between Begin
 * and Upload. Both hand the result to MergedMesh, which owns the GL objects. For a batch, Next
 * comes first and its answer says whether to call Build before Draw; for a stream the order is
 * Begin, Add, Upload, Draw.
 */
#include "platform/backend/InstanceMerge.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tb::backend {

namespace {

// The scene shader's attributes: the vertex's own from the merged mesh, the instance's from the
// one identity instance. Leaves the vertex array bound.
void MakeVertexArray(GLuint identity, GLuint& vao, GLuint& vbo, GLuint& ibo) {
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    gl::GenBuffers(1, &ibo);
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(MergedVertex));
    const std::pair<GLuint, size_t> own[] = {{0, offsetof(MergedVertex, position)},
                                             {1, offsetof(MergedVertex, normal)},
                                             {2, offsetof(MergedVertex, uv)},
                                             {7, offsetof(MergedVertex, color)}};
    const GLint sizes[] = {3, 3, 2, 4};
    for (size_t i = 0; i < std::size(own); ++i) {
        gl::EnableVertexAttribArray(own[i].first);
        gl::VertexAttribPointer(own[i].first, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(own[i].second));
    }
    // VertexAttribPointer records the buffer bound at that moment, so the switch to the identity
    // buffer must come after the vertex's own attributes.
    gl::BindBuffer(GL_ARRAY_BUFFER, identity);
    const auto instanceStride = static_cast<GLsizei>(sizeof(SceneInstance));
    for (GLuint col = 0; col < 4; ++col) {
        gl::EnableVertexAttribArray(3 + col);
        gl::VertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                reinterpret_cast<const void*>(col * sizeof(glm::vec4)));
        // With divisor 1 a plain draw stays on instance 0, so every vertex reads the single
        // identity instance.
        gl::VertexAttribDivisor(3 + col, 1);
    }
    gl::EnableVertexAttribArray(8);
    gl::VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instanceStride,
                            reinterpret_cast<const void*>(offsetof(SceneInstance, uv)));
    gl::VertexAttribDivisor(8, 1);
}

// Fills the bound buffer with the bytes, growing it (and its recorded size) only when they
// do not fit.
void Fill(GLenum target, size_t& capacity, const void* data, size_t bytes, GLenum usage) {
    // When the data fits, bytes beyond the new end keep their old contents, so draws must stay
    // within the counts last uploaded.
    if (bytes > capacity) {
        capacity = bytes;
        gl::BufferData(target, static_cast<GLsizeiptr>(capacity), data, usage);
    } else {
        gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

}  // namespace

void AppendInstances(const MeshData& mesh, std::span<const SceneInstance> items,
                     std::vector<MergedVertex>& vertices, std::vector<uint32_t>& indices) {
    for (const SceneInstance& inst : items) {
        // Mesh indices count from 0 in each copy: with a 4-vertex mesh the second copy has base 4,
        // and its index 2 becomes 6.
        const auto base = static_cast<uint32_t>(vertices.size());
        // Each column's squared length is that axis's squared scale. With x scaled by 2, normal
        // (1,0,0) is divided by 4 and then doubled, giving 0.5, the inverse scale. The floor keeps
        // a flattened axis from dividing by zero.
        const glm::mat3 m(inst.model);
        // As the vertex shader does: normals by the inverse transpose of rotation times scale,
        // that is divided by the squared scale.
        const Vector3 s2 =
            glm::max(Vector3(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])),
                     Vector3(1e-8f));
        for (const MeshVertex& v : mesh.vertices) {
            const glm::vec4 world = inst.model * glm::vec4(v.position, 1.0f);
            vertices.push_back(
                {Vector3(world), m * (v.normal / s2),
                 v.uv * Vector2(inst.uv.x, inst.uv.y) + Vector2(inst.uv.z, inst.uv.w), inst.color});
        }
        for (const uint16_t i : mesh.indices)
            indices.push_back(base + i);
    }
}

// The source is left with zero names, so its destructor deletes nothing.
MergedMesh& MergedMesh::operator=(MergedMesh&& other) noexcept {
    if (this == &other) return *this;
    Release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    vboBytes_ = std::exchange(other.vboBytes_, 0);
    iboBytes_ = std::exchange(other.iboBytes_, 0);
    return *this;
}

void MergedMesh::Upload(GLuint identity, std::span<const MergedVertex> vertices,
                        std::span<const uint32_t> indices, GLenum usage) {
    if (vao_ == 0)
        MakeVertexArray(identity, vao_, vbo_, ibo_);
    else
        gl::BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and MakeVertexArray leaves the
    // identity buffer bound; without this line the vertices would overwrite it. The index buffer
    // does come with the vertex array.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    Fill(GL_ARRAY_BUFFER, vboBytes_, vertices.data(), vertices.size_bytes(), usage);
    Fill(GL_ELEMENT_ARRAY_BUFFER, iboBytes_, indices.data(), indices.size_bytes(), usage);
    gl::BindVertexArray(0);
}

void MergedMesh::Draw(size_t first, size_t count) const {
    gl::BindVertexArray(vao_);
    // GL wants a byte offset: first = 36 gives 144.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(first * sizeof(uint32_t)));
}

void MergedMesh::Release() {
    if (vao_ != 0) {
        gl::DeleteVertexArrays(1, &vao_);
        gl::DeleteBuffers(1, &vbo_);
        gl::DeleteBuffers(1, &ibo_);
    }
    // Zero capacities make the next Upload allocate storage for its new buffers.
    vao_ = vbo_ = ibo_ = 0;
    vboBytes_ = iboBytes_ = 0;
}

MergedBatch::MergedBatch(std::vector<SceneInstance> spare) : last_(std::move(spare)) {
    last_.clear();
}

// Frames with instances A, A, A, B give Instanced, Build, Kept, Instanced, provided Build is
// called when asked; until then Build is returned again.
MergedBatch::Use MergedBatch::Next(std::span<const SceneInstance> items) {
    // Instance holds floats only, so equal bytes are equal instances (and a NaN stays "the same").
    const bool same =
        seen_ && items.size() == last_.size() &&
        (items.empty() || std::memcmp(items.data(), last_.data(), items.size_bytes()) == 0);
    if (same) return built_ ? Use::Kept : Use::Build;
    last_.assign(items.begin(), items.end());
    seen_ = true;
    built_ = false;
    return Use::Instanced;
}

// Places last_, so Next must have run. Next compares instances only, so the caller must keep
// passing the same mesh.
void MergedBatch::Build(const MeshData& mesh, GLuint identity, std::vector<MergedVertex>& vertices,
                        std::vector<uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    AppendInstances(mesh, last_, vertices, indices);
    mesh_.Upload(identity, vertices, indices, GL_STATIC_DRAW);
    indexCount_ = indices.size();
    built_ = true;
}

std::vector<SceneInstance> MergedBatch::Release() {
    mesh_.Release();
    indexCount_ = 0;
    seen_ = built_ = false;
    std::vector<SceneInstance> storage = std::move(last_);
    storage.clear();
    last_ = {};
    return storage;
}

void MergeStream::Begin() {
    vertices_.clear();
    indices_.clear();
}

// The range is in indices: after a batch of 36, one adding 12 gets {36, 12}. It holds until the
// next Begin.
MergeStream::Range MergeStream::Add(const MeshData& mesh, std::span<const SceneInstance> items) {
    const size_t first = indices_.size();
    AppendInstances(mesh, items, vertices_, indices_);
    return {first, indices_.size() - first};
}

}  // namespace tb::backend
