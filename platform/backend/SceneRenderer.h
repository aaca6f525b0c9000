#pragma once
// Draws the 3D scene through the main camera: every active ShapeRenderer, the wrestler
// figures posed from their Animators, blob shadows under the figures and particle bursts.
// Instances are batched by mesh and texture and drawn with one instanced call per batch, or
// (MergeStillBatches) as one merged mesh while the batch stays as it was.
#include <string>
#include <vector>

#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/backend/FigureRig.h"
#include "platform/backend/GL.h"
#include "platform/backend/InstanceMerge.h"
#include "platform/backend/Meshes.h"
#include "platform/backend/TextureSynth.h"

namespace tb {
class Camera;
class FigureRenderer;
class ParticleSystem;
class ShapeRenderer;
}  // namespace tb

namespace tb::backend {

struct Pixels;

// Which half of the depth range a frame draws into when the depth buffer is kept between
// frames, and the test that makes nearer win there.
struct DepthSlice {
    uint32_t frame = 0;
    glm::mat4 remap{1.0f};  // applied after the camera's projection
    GLenum depthFunc = GL_LEQUAL;

    static DepthSlice For(uint32_t frame);
    // Window depth (0..1) of a point at the given normalised device depth (-1 near, 1 far).
    float WindowDepth(float ndcZ) const;
    // Whether a fragment at the incoming depth replaces the stored one.
    bool Passes(float incoming, float stored) const;
};

// Whether a sphere (world centre and radius) reaches into the view volume of a camera's
// view-projection matrix. Instances wholly outside are not sent: a software renderer shades
// every vertex on the main thread before it clips.
bool SphereInView(const glm::mat4& viewProjection, Vector3 centre, float radius);

// Whether the eye lies inside a room's volume (room space: centre and half extents) by at least
// the margin on every side, so that the near plane's corners stay inside too.
bool ViewInsideRoom(const glm::mat4& roomToWorld, Vector3 centre, Vector3 half, Vector3 eye,
                    float margin);

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    void Shutdown();
    // Clears the frame and draws the scene seen by Camera::Main() into a viewport of the size.
    void Draw(int pixelWidth, int pixelHeight);

    // Software rasterisers pay for every cleared pixel: instead of clearing, alternate frames
    // draw into the two halves of the depth range, and the background is drawn behind the
    // opaque passes, where nothing else drew. Off by default: a GPU clears for nothing.
    void ReuseDepthBetweenFrames(bool reuse);
    // A software rasteriser fills what was flushed on its own threads while the caller goes on
    // preparing the rest, but only starts at a flush: flushing once after the nearest few
    // batches lets the two overlap instead of running one after the other. Off by default.
    void FlushEarly(bool flush) { flushEarly_ = flush; }

    // A batch whose instances are the same as the last frame's is drawn as one mesh placed in
    // the world, built once: for a rasteriser that runs an instanced call as one draw per
    // instance. Figures get batches of their own, apart from the still scenery. Off by default.
    void MergeStillBatches(bool merge, bool streamChanging = false);

    // Runs when the engine unloads the scene (through the window's drawing system): forgets the
    // scene's batches and the texture images no frame has used since the previous unload.
    void OnSceneUnload();

    // Counters of the last frame, for the benchmark's diagnostics.
    int DrawCallsLastFrame() const { return drawCalls_; }
    int InstancesLastFrame() const { return instances_; }
    // Instances left out of the last frame for lying outside the view.
    int CulledLastFrame() const { return culled_; }
    // Batches drawn as merged meshes in the last frame, and merged meshes built in it.
    int MergedLastFrame() const { return merged_; }
    int MergesBuiltLastFrame() const { return mergesBuilt_; }
    size_t StreamedVerticesLastFrame() const { return stream_.VertexCount(); }
    // Batches and texture images held, drawn from or not.
    size_t BatchCount() const { return batches_.size(); }
    size_t TextureCount() const { return textures_.size(); }

  private:
    enum MeshId {
        kBox,
        kSphere,
        kCapsule,
        kCylinder,
        kPlane,
        kShadow,  // 1 m square facing up
        kQuad,
        kSphereLow,
        kMatFirst,  // a mat's parts (MakeMatBox) for each emblem shape, kMatParts a shape
        // Capsules of several length-to-width ratios for figure limbs.
        kLimbFirst = kMatFirst + kMatShapes * kMatParts,
    };
    static constexpr float kLimbAspects[] = {1.25f, 1.6f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 5.0f, 6.5f};
    static constexpr int kLimbLowFirst = kLimbFirst + static_cast<int>(std::size(kLimbAspects));
    static constexpr int kMeshCount = kLimbLowFirst + static_cast<int>(std::size(kLimbAspects));

    // Sky: a closed room's panels in the background colour, after everything opaque.
    enum class Pass { Opaque, Ground, Sky, Shadow, Transparent, Glow };

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    using Instance = SceneInstance;
    struct Batch {
        int mesh = 0;
        GLuint texture = 0;
        Pass pass = Pass::Opaque;
        bool moving = false;  // figures' parts, kept apart from the scenery when merging
        std::vector<Instance> items;
        float nearest = 0.0f;  // distance of the nearest instance to the camera
        size_t offset = 0;     // first instance in this frame's buffer
        MergedBatch merged;
        MergedBatch::Use use = MergedBatch::Use::Instanced;  // this frame
        MergeStream::Range streamed;                         // this frame, when streamed
    };
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, lightDir = -1, unlit = -1, tex = -1;
    };
    // An image is a function of the texture's look alone, so that is the key: a texture made
    // again with the same look (every scene load) finds its image, and no address that the
    // allocator may hand to another texture is ever trusted.
    struct CachedTexture {
        std::string pattern;
        Color a, b;
        int seed = 0;
        int tiles = 0;
        GLuint id = 0;
        bool used = false;  // drawn from since the last scene unload

        bool Shows(const Texture& t) const {
            return seed == t.seed && tiles == t.tiles && a == t.a && b == t.b &&
                   pattern == t.pattern;
        }
    };

    void Upload(int id, const MeshData& data);
    GLuint TextureFor(const Texture* texture);
    // sharp: one texel fetch per pixel instead of four (for pictures seen at about one texel
    // per pixel, where filtering shows little and costs a software rasteriser much).
    GLuint MakeTexture(const Pixels& pixels, bool repeat, bool sharp = false);
    std::vector<Instance>& BatchFor(int mesh, GLuint texture, Pass pass, bool moving = false);
    std::vector<Instance> SpareItems();
    void AddShape(const ShapeRenderer& shape);
    void AddMat(const Instance& inst, const Texture& texture);
    void AddFigure(const FigureRenderer& figure);
    void AddParticles(const ParticleSystem& particles, Vector3 cameraRight, Vector3 cameraUp);
    int LimbMesh(float aspect, bool low, float& meshAspect) const;
    void DrawBatches(const Camera& camera);
    void UseProgram(const Program& program, const Camera& camera);
    void SetUnlit(float unlit);
    // A triangle over the viewport at the depth boundary, in the colour, writing depth.
    void DrawBackdrop(Color color, GLenum depthFunc);

    struct Backdrop {
        GLuint id = 0, vao = 0;
        GLint color = -1;
    };

    GpuMesh meshes_[kMeshCount];
    float meshRadius_[kMeshCount] = {};  // of the sphere about the origin that holds the mesh
    Backdrop backdrop_;
    bool reuseDepth_ = false;
    bool flushEarly_ = false;
    bool mergeStill_ = false;
    bool streamChanging_ = false;  // batches that changed are streamed, not instanced
    MergeStream stream_;
    MeshData meshData_[kMeshCount];  // kept for merging
    GLuint identityInstance_ = 0;  // one instance that leaves a merged mesh's vertices as they are
    std::vector<MergedVertex> mergeVertices_;  // scratch of the merged meshes' builds
    std::vector<uint32_t> mergeIndices_;
    bool depthPrimed_ = false;  // every pixel's depth is one a frame left (see DepthSlice)
    int primedWidth_ = 0, primedHeight_ = 0;
    bool backdropDrawn_ = false;  // this frame
    bool roomCovers_ = false;     // this frame: a closed room's panels stand in for the backdrop
    DepthSlice slice_;
    Program programs_[2];  // plain, textured
    const Program* current_ = nullptr;
    float unlit_ = 0.0f;
    Vector3 eye_{0.0f};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint white_ = 0, softDot_ = 0;
    std::vector<CachedTexture> textures_;  // a handful: searched in order
    std::vector<Batch> batches_;
    std::vector<size_t> order_;  // batches in drawing order
    // Instance lists made at Init and kept from forgotten batches: a batch first drawn mid-bout
    // (the first burst of sparks) takes one instead of allocating.
    std::vector<std::vector<Instance>> spareItems_;
    FigureRigResult rig_;
    int drawCalls_ = 0;
    int instances_ = 0;
    int culled_ = 0;
    int merged_ = 0;
    int mergesBuilt_ = 0;
};

}  // namespace tb::backend
