#include "platform/backend/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ClosedRoom.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/ShapeRenderer.h"
#include "platform/backend/Hash.h"
#include "platform/backend/TextureSynth.h"

namespace tb::backend {

namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUV;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uUnlit;
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Normals by the inverse transpose of rotation times scale: divide by the squared scale.
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    vec3 n = normalize(m * (aNormal / s2));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(vec3(0.20, 0.19, 0.23), vec3(0.40, 0.42, 0.48), 0.5 + 0.5 * n.y);
    vec3 light = mix(ambient + vec3(0.78, 0.75, 0.68) * diffuse, vec3(1.0), uUnlit);
    vColor = vec4(iColor.rgb * light, iColor.a);
#ifdef TEXTURED
    vUV = aUV * iUV.xy + iUV.zw;
#endif
    gl_Position = uViewProj * world;
}
)";

// Textured surfaces, shadows and particles.
const char* kTexturedFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = t * vColor;
}
)";

// Plain coloured surfaces (most of the scene, every figure): no texture fetch.
const char* kPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The background: one triangle over the whole viewport at the middle of the depth range, where
// the two halves used on alternate frames meet (see ReuseDepthBetweenFrames).
const char* kBackdropVertex = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kBackdropFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

constexpr Color kEyeColor{0.08f, 0.07f, 0.07f, 1.0f};
constexpr float kFigureDetailDistance = 7.0f;
constexpr float kParticleGravity = 4.0f;
constexpr int kMaxParticlesPerSystem = 256;
// Room for a crowded moment (a burst of sparks) in every batch from the start: a steady frame
// allocates nothing, not even on the first frame that draws more instances than any before it.
constexpr size_t kBatchItems = 256;
// Batches a bout draws (meshes by texture by pass), with room to spare; their lists are made at
// Init.
constexpr size_t kBatchesMade = 48;
// Vertices of the largest merged batch a bout makes, with room to spare (indices: twice as many).
constexpr size_t kMergedVertices = 32768;
// Draws after which an early flush hands the rasteriser its first part of the frame (see
// FlushEarly): the nearest opaque batches, so that what they hide is rejected meanwhile. Three
// measured best among one to twelve: about 2 ms off a 14 ms software frame with a core to spare.
constexpr int kDrawsBeforeEarlyFlush = 3;

glm::vec4 ToVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Arms hanging, for figures without an Animator.
Pose StandingPose() {
    Pose p;
    p[Joint::LShoulder] = {0.0f, 0.0f, 75.0f};
    p[Joint::RShoulder] = {0.0f, 0.0f, -75.0f};
    return p;
}

// Next value of a small hash-driven sequence, 0..1.
float Unit(uint32_t& state) {
    state = MixBits(state + 0x9e3779b9U);
    return UnitFromBits(state);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    Shutdown();
}

bool SceneRenderer::Init(std::string& error) {
    const char* fragments[2] = {kPlainFragment, kTexturedFragment};
    const char* names[2] = {"scene-plain", "scene-textured"};
    for (int i = 0; i < 2; ++i) {
        Program& p = programs_[i];
        const std::string define = i == 1 ? "#define TEXTURED 1\n" : "";
        p.id = gl::BuildProgram(names[i], (define + kVertexShader).c_str(), fragments[i]);
        if (p.id == 0) {
            error = "GL: the scene shaders do not build (see the lines above)";
            return false;
        }
        p.viewProj = gl::GetUniformLocation(p.id, "uViewProj");
        p.lightDir = gl::GetUniformLocation(p.id, "uLightDir");
        p.unlit = gl::GetUniformLocation(p.id, "uUnlit");
        p.tex = gl::GetUniformLocation(p.id, "uTex");
    }

    backdrop_.id = gl::BuildProgram("scene-backdrop", kBackdropVertex, kBackdropFragment);
    if (backdrop_.id == 0) {
        error = "GL: the scene shaders do not build (see the lines above)";
        return false;
    }
    backdrop_.color = gl::GetUniformLocation(backdrop_.id, "uColor");
    gl::GenVertexArrays(1, &backdrop_.vao);  // draws take a vertex array, even without attributes
    gl::GenBuffers(1, &instanceBuffer_);
    gl::GenBuffers(1, &identityInstance_);
    const Instance identity{glm::mat4(1.0f), glm::vec4(1.0f), {1.0f, 1.0f, 0.0f, 0.0f}};
    gl::BindBuffer(GL_ARRAY_BUFFER, identityInstance_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(identity), &identity, GL_STATIC_DRAW);
    Upload(kBox, MakeBox());
    Upload(kSphere, MakeSphere(12, 8));
    Upload(kSphereLow, MakeSphere(6, 4));
    Upload(kCapsule, MakeCapsule(2.0f, 12, 3));
    Upload(kCylinder, MakeCylinder(2.0f, 12));
    Upload(kPlane, MakePlane(10.0f, 1.0f));
    Upload(kShadow, MakePlane(1.0f, 1.0f));
    Upload(kQuad, MakeQuad());
    for (int shape = 0; shape < kMatShapes; ++shape) {
        const MatLayout mat = MatShapeLayout(shape);
        const MatSplit split{mat.band, mat.stripeFrom, mat.stripeTo, mat.emblem};
        for (int part = 0; part < kMatParts; ++part)
            Upload(kMatFirst + shape * kMatParts + part,
                   MakeMatBox(split, static_cast<MatPart>(part)));
    }
    for (size_t i = 0; i < std::size(kLimbAspects); ++i) {
        Upload(kLimbFirst + static_cast<int>(i), MakeCapsule(kLimbAspects[i], 10, 3));
        Upload(kLimbLowFirst + static_cast<int>(i), MakeCapsule(kLimbAspects[i], 5, 1));
    }

    Pixels pixels;
    pixels.Resize(1, 1);
    white_ = MakeTexture(pixels, true);
    SynthesizeSoftDot(64, pixels);
    softDot_ = MakeTexture(pixels, false);
    batches_.reserve(kBatchesMade);
    order_.reserve(kBatchesMade);
    spareItems_.resize(2 * kBatchesMade);  // a batch's instances and its merge's last frame
    for (std::vector<Instance>& items : spareItems_)
        items.reserve(kBatchItems);
    return true;
}

void SceneRenderer::Shutdown() {
    if (programs_[0].id == 0) return;
    for (GpuMesh& m : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }
    for (CachedTexture& cached : textures_)
        gl::DeleteTextures(1, &cached.id);
    textures_.clear();
    batches_.clear();
    gl::DeleteTextures(1, &white_);
    gl::DeleteTextures(1, &softDot_);
    gl::DeleteBuffers(1, &instanceBuffer_);
    gl::DeleteBuffers(1, &identityInstance_);
    stream_.Release();
    gl::DeleteVertexArrays(1, &backdrop_.vao);
    gl::DeleteProgram(backdrop_.id);
    backdrop_ = Backdrop{};
    depthPrimed_ = false;
    for (Program& p : programs_) {
        gl::DeleteProgram(p.id);
        p = Program{};
    }
}

void SceneRenderer::Upload(int id, const MeshData& data) {
    meshData_[id] = data;
    GpuMesh& m = meshes_[id];
    gl::GenVertexArrays(1, &m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::GenBuffers(1, &m.ibo);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 8; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    float radius = 0.0f;
    for (const MeshVertex& v : data.vertices)
        radius = std::max(radius, glm::length(v.position));
    meshRadius_[id] = radius;
}

GLuint SceneRenderer::MakeTexture(const Pixels& pixels, bool repeat, bool sharp) {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, pixels.rgba.data());
    // Mip levels made here: the driver's own mipmap generation costs a software rasteriser
    // over a hundred milliseconds on its first use.
    Pixels level[2];
    const Pixels* from = &pixels;
    for (int i = 1; from->width > 1 || from->height > 1; ++i) {
        Pixels& to = level[i % 2];
        Downsample(*from, to);
        gl::TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, to.width, to.height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, to.rgba.data());
        from = &to;
    }
    // Bilinear within the nearest mip level: trilinear costs a software rasteriser dearly.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      sharp ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sharp ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

GLuint SceneRenderer::TextureFor(const Texture* texture) {
    if (texture == nullptr) return white_;
    for (CachedTexture& cached : textures_) {
        if (cached.Shows(*texture)) {
            cached.used = true;
            return cached.id;
        }
    }
    Pixels pixels;
    SynthesizeTexture(*texture, pixels);
    // The crowd covers much of the screen behind the ring: sampled sharp.
    const GLuint id = MakeTexture(pixels, true, texture->pattern == "crowd");
    textures_.push_back(CachedTexture{texture->pattern, texture->a, texture->b, texture->seed,
                                      texture->tiles, id, true});
    return textures_.back().id;
}

void SceneRenderer::OnSceneUnload() {
    // Batches name GL textures; the next scene builds the ones it needs on its first frame.
    for (Batch& b : batches_) {
        b.items.clear();
        spareItems_.push_back(std::move(b.items));
        spareItems_.push_back(b.merged.Release());
    }
    batches_.clear();
    std::erase_if(textures_, [](CachedTexture& cached) {
        if (cached.used) return false;
        gl::DeleteTextures(1, &cached.id);
        return true;
    });
    for (CachedTexture& cached : textures_)
        cached.used = false;
}

std::vector<SceneRenderer::Instance> SceneRenderer::SpareItems() {
    std::vector<Instance> items;
    if (!spareItems_.empty()) {
        items = std::move(spareItems_.back());
        spareItems_.pop_back();
    } else {
        items.reserve(kBatchItems);
    }
    return items;
}

std::vector<SceneRenderer::Instance>& SceneRenderer::BatchFor(int mesh, GLuint texture, Pass pass,
                                                              bool moving) {
    moving = moving && mergeStill_;  // apart only where that lets the scenery merge
    for (Batch& b : batches_)
        if (b.mesh == mesh && b.texture == texture && b.pass == pass && b.moving == moving)
            return b.items;
    batches_.push_back(Batch{.mesh = mesh,
                             .texture = texture,
                             .pass = pass,
                             .moving = moving,
                             .items = SpareItems(),
                             .merged = MergedBatch(SpareItems()),
                             .use = MergedBatch::Use::Instanced,
                             .streamed = {}});
    return batches_.back().items;
}

int SceneRenderer::LimbMesh(float aspect, bool low, float& meshAspect) const {
    size_t best = 0;
    for (size_t i = 1; i < std::size(kLimbAspects); ++i)
        if (std::abs(kLimbAspects[i] - aspect) < std::abs(kLimbAspects[best] - aspect)) best = i;
    meshAspect = kLimbAspects[best];
    return (low ? kLimbLowFirst : kLimbFirst) + static_cast<int>(best);
}

void SceneRenderer::AddShape(const ShapeRenderer& shape) {
    const Color color = shape.EffectiveColor();
    if (color.a <= 0.0f) return;
    const Texture* texture = shape.material ? shape.material->mainTexture : nullptr;
    int mesh = kBox;
    switch (shape.shape) {
        case Shape::Box:
            mesh = kBox;
            break;
        case Shape::Sphere:
            mesh = kSphere;
            break;
        case Shape::Capsule:
            mesh = kCapsule;
            break;
        case Shape::Cylinder:
            mesh = kCylinder;
            break;
        case Shape::Plane:
            mesh = kPlane;
            break;
    }
    Instance inst{shape.gameObject->LocalToWorld(), ToVec(color), {1.0f, 1.0f, 0.0f, 0.0f}};
    // Crowds repeat at a fixed size in the world, so stands of any length show people, not
    // stretched blobs: one copy of the picture covers 8 m by 4 m.
    if (texture != nullptr && texture->pattern == "crowd") {
        const Vector3 s{glm::length(Vector3(inst.model[0])), glm::length(Vector3(inst.model[1])),
                        glm::length(Vector3(inst.model[2]))};
        switch (shape.shape) {
            case Shape::Plane:
                inst.uv = {s.x * 10.0f / 8.0f, s.z * 10.0f / 4.0f, 0, 0};
                break;
            case Shape::Box:
                inst.uv = {std::max(s.x, s.z) / 8.0f, s.y / 4.0f, 0, 0};
                break;
            default:
                inst.uv = {s.x * 3.14f / 8.0f, s.y * 2.0f / 4.0f, 0, 0};
                break;
        }
        inst.uv.x = std::max(1.0f, std::round(inst.uv.x));
        inst.uv.y = std::max(1.0f, std::round(inst.uv.y));
    }
    Pass pass = color.a < 0.999f ? Pass::Transparent : Pass::Opaque;
    if (pass == Pass::Opaque && shape.shape == Shape::Box && texture != nullptr &&
        texture->pattern == "mat") {
        AddMat(inst, *texture);
        return;
    }
    // Planes are floors under everything else: drawn after the other opaque things, most of
    // their pixels fail the depth test instead of being shaded and then covered.
    if (pass == Pass::Opaque && shape.shape == Shape::Plane) pass = Pass::Ground;
    BatchFor(mesh, TextureFor(texture), pass).push_back(inst);
}

// A mat is mostly plain colours, and a texture fetch over that large area costs a software
// rasteriser dearly: only the square round its emblem is drawn textured, the canvas, the band
// and the stripe each in its own colour. The parts share their edges exactly, so nothing is
// shaded twice.
void SceneRenderer::AddMat(const Instance& inst, const Texture& texture) {
    const MatLayout layout = MatLayoutOf(texture);
    const int first = kMatFirst + layout.shape * kMatParts;
    BatchFor(first + static_cast<int>(MatPart::Emblem), TextureFor(&texture), Pass::Opaque)
        .push_back(inst);
    const std::pair<MatPart, Color> plain[] = {{MatPart::Canvas, layout.canvas},
                                               {MatPart::Band, layout.bandColor},
                                               {MatPart::Stripe, layout.stripeColor}};
    for (const auto& [part, color] : plain) {
        const glm::vec4 c = inst.color * ToVec(color);
        BatchFor(first + static_cast<int>(part), white_, Pass::Opaque)
            .push_back({inst.model, {c.r, c.g, c.b, inst.color.a}, inst.uv});
    }
}

void SceneRenderer::AddFigure(const FigureRenderer& figure) {
    const GameObject& object = *figure.gameObject;
    const glm::mat4 toWorld = object.LocalToWorld();
    const Animator* animator = object.GetComponent<Animator>();
    const bool animated = animator && animator->IsActiveAndEnabled() && animator->Controller();
    const Pose pose = animated ? animator->SamplePose() : StandingPose();
    SolveFigure(pose, animated ? &animator->ik() : nullptr, toWorld, figure.height, rig_);

    const Color palette[] = {figure.skin, figure.trunks, figure.boots, figure.hair, kEyeColor};
    // Figures far from the camera (the crowd) are drawn with coarser meshes and no eyes.
    const bool low = Distance(object.Position(), eye_) > kFigureDetailDistance;
    for (const FigurePart& part : rig_.parts) {
        if (low && part.color == FigureColor::Eyes) continue;
        const glm::vec4 color = ToVec(palette[static_cast<int>(part.color)]);
        glm::mat4 model = toWorld * part.transform;
        int mesh = low ? kSphereLow : kSphere;
        if (part.shape == FigureShape::Box) {
            mesh = kBox;
        } else if (part.shape == FigureShape::Capsule) {
            float meshAspect = 1.0f;
            mesh = LimbMesh(part.aspect, low, meshAspect);
            model = glm::scale(model, Vector3(1.0f, part.aspect / meshAspect, 1.0f));
        }
        BatchFor(mesh, white_, Pass::Opaque, true).push_back({model, color, {1, 1, 0, 0}});
    }
    // A soft shadow on the floor under the pelvis.
    const Vector3 pelvis = Vector3(toWorld * glm::vec4(rig_.points.pelvis, 1.0f));
    const Vector3 feet = object.Position();
    const float size = 0.95f * figure.height / 1.8f;
    glm::mat4 shadow =
        glm::translate(glm::mat4(1.0f), Vector3(pelvis.x, feet.y + 0.015f, pelvis.z));
    shadow = glm::scale(shadow, Vector3(size, 1.0f, size));
    BatchFor(kShadow, softDot_, Pass::Shadow).push_back({shadow, {0, 0, 0, 0.5f}, {1, 1, 0, 0}});
}

void SceneRenderer::AddParticles(const ParticleSystem& ps, Vector3 right, Vector3 up) {
    if (!ps.isPlaying()) return;
    const ParticleDef& look = ps.look;
    const float life = std::max(0.05f, look.lifetime);
    const float t = ps.TimeSincePlay();
    const Vector3 origin = ps.gameObject->Position();
    const int count = std::clamp(look.count, 0, kMaxParticlesPerSystem);
    auto& batch = BatchFor(kQuad, softDot_, Pass::Glow);
    for (int i = 0; i < count; ++i) {
        float age = t;
        uint32_t cycle = 0;
        if (look.loop) {
            const float shifted = t + life * static_cast<float>(i) / static_cast<float>(count);
            cycle = static_cast<uint32_t>(shifted / life);
            age = std::fmod(shifted, life);
        }
        if (age < 0.0f || age >= life) continue;
        uint32_t seed = MixBits(static_cast<uint32_t>(i) * 7919U +
                                static_cast<uint32_t>(ps.playCount) * 104729U + cycle * 1299709U);
        // Directions spread over a sphere, lifted a little so bursts fan upward.
        const float z = Unit(seed) * 2.0f - 1.0f;
        const float a = Unit(seed) * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vector3 dir{r * std::cos(a), z * 0.7f + 0.3f, r * std::sin(a)};
        const float speed = look.speed * (0.45f + 0.55f * Unit(seed));
        const Vector3 p =
            origin + dir * speed * age - Vector3(0.0f, 0.5f * kParticleGravity * age * age, 0.0f);
        const float u = age / life;
        // The soft dot fades well inside its square, so the square is drawn larger than the spark.
        const float size = look.size * 1.5f * (1.0f - 0.6f * u) * (0.7f + 0.6f * Unit(seed));
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right * size, 0.0f);
        m[1] = glm::vec4(up * size, 0.0f);
        m[2] = glm::vec4(glm::cross(right, up) * size, 0.0f);
        m[3] = glm::vec4(p, 1.0f);
        glm::vec4 c = ToVec(look.color);
        c.a *= (1.0f - u) * (1.0f - u);
        batch.push_back({m, c, {1, 1, 0, 0}});
    }
}

void SceneRenderer::Draw(int pixelWidth, int pixelHeight) {
    drawCalls_ = 0;
    instances_ = 0;
    for (Batch& b : batches_)
        b.items.clear();
    gl::Viewport(0, 0, pixelWidth, pixelHeight);
    gl::DepthMask(GL_TRUE);
    Camera* camera = Camera::Main();
    const Color bg = camera ? camera->backgroundColor : Color::Rgb(18, 20, 26);
    if (!reuseDepth_) {
        gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!depthPrimed_ || pixelWidth != primedWidth_ || pixelHeight != primedHeight_ ||
               camera == nullptr) {
        // The buffer's depths are not known: overwrite every pixel with the boundary, which
        // either half's depth test passes.
        DrawBackdrop(bg, GL_ALWAYS);
        depthPrimed_ = true;
        primedWidth_ = pixelWidth;
        primedHeight_ = pixelHeight;
        slice_ = DepthSlice::For(0);
    } else {
        slice_ = DepthSlice::For(slice_.frame + 1);
    }
    if (camera == nullptr) return;

    eye_ = camera->gameObject->Position();
    const Vector3 right = camera->gameObject->Right();
    const Vector3 up = camera->gameObject->Up();
    const ClosedRoom* room = nullptr;
    for (const auto& object : Engine::Get().Objects()) {
        for (const auto& component : object->Components()) {
            const Component* c = component.get();
            if (!c->IsActiveAndEnabled()) continue;
            if (const auto* shape = ComponentCast<ShapeRenderer>(c))
                AddShape(*shape);
            else if (const auto* figure = ComponentCast<FigureRenderer>(c))
                AddFigure(*figure);
            else if (const auto* particles = ComponentCast<ParticleSystem>(c))
                AddParticles(*particles, right, up);
            else if (const auto* r = ComponentCast<ClosedRoom>(c))
                room = r;
        }
    }
    // Only where the background would be drawn instead of cleared: a clear costs a GPU nothing.
    roomCovers_ = reuseDepth_ && room != nullptr &&
                  ViewInsideRoom(room->gameObject->LocalToWorld(), room->centre, room->half, eye_,
                                 2.0f * camera->nearClipPlane);
    if (roomCovers_) {
        const glm::mat4 toWorld = room->gameObject->LocalToWorld();
        auto& sky = BatchFor(kBox, white_, Pass::Sky);
        for (const RoomPanel& panel : room->panels)
            sky.push_back({glm::scale(glm::translate(toWorld, panel.centre), panel.size),
                           ToVec(bg),
                           {1, 1, 0, 0}});
    }
    backdropDrawn_ = false;
    DrawBatches(*camera);
    if (reuseDepth_ && !backdropDrawn_ && !roomCovers_) DrawBackdrop(bg, slice_.depthFunc);
}

bool ViewInsideRoom(const glm::mat4& roomToWorld, Vector3 centre, Vector3 half, Vector3 eye,
                    float margin) {
    const Vector3 p = Vector3(glm::inverse(roomToWorld) * glm::vec4(eye, 1.0f)) - centre;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(p[axis]) > half[axis] - margin) return false;
    return true;
}

bool SphereInView(const glm::mat4& viewProjection, Vector3 centre, float radius) {
    // The view volume's planes are sums and differences of the matrix's rows (clip space
    // keeps -w <= x, y, z <= w).
    const glm::mat4 t = glm::transpose(viewProjection);
    const glm::vec4 point(centre, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec4 plane = t[3] + side * t[axis];
            const float reach = glm::length(Vector3(plane));
            if (glm::dot(plane, point) < -radius * reach) return false;
        }
    return true;
}

DepthSlice DepthSlice::For(uint32_t frame) {
    DepthSlice s;
    s.frame = frame;
    // Clip z is remapped so that window depth runs 0..0.5 (near to far) on even frames and
    // 1..0.5 on odd ones: whatever an earlier frame left lies in the other half or on the
    // boundary, so it counts as farther than anything drawn now.
    const bool odd = (frame & 1U) != 0;
    s.remap[2][2] = odd ? -0.5f : 0.5f;
    s.remap[3][2] = odd ? 0.5f : -0.5f;
    s.depthFunc = odd ? GL_GEQUAL : GL_LEQUAL;
    return s;
}

float DepthSlice::WindowDepth(float ndcZ) const {
    const glm::vec4 clip = remap * glm::vec4(0.0f, 0.0f, ndcZ, 1.0f);
    return clip.z * 0.5f + 0.5f;
}

bool DepthSlice::Passes(float incoming, float stored) const {
    return depthFunc == GL_GEQUAL ? incoming >= stored : incoming <= stored;
}

void SceneRenderer::MergeStillBatches(bool merge, bool streamChanging) {
    mergeStill_ = merge;
    streamChanging_ = merge && streamChanging;
    // Room for a bout's biggest batch from the start: a batch first merged mid-bout allocates
    // nothing.
    if (merge) {
        mergeVertices_.reserve(kMergedVertices);
        mergeIndices_.reserve(kMergedVertices * 2);
    }
    if (streamChanging_) stream_.Reserve(kMergedVertices, kMergedVertices * 2);
}

void SceneRenderer::ReuseDepthBetweenFrames(bool reuse) {
    reuseDepth_ = reuse;
    depthPrimed_ = false;
    slice_ = DepthSlice{};
}

void SceneRenderer::DrawBackdrop(Color color, GLenum depthFunc) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(depthFunc);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::UseProgram(backdrop_.id);
    gl::Uniform4f(backdrop_.color, color.r, color.g, color.b, 1.0f);
    gl::BindVertexArray(backdrop_.vao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    current_ = nullptr;
    backdropDrawn_ = true;
}

void SceneRenderer::UseProgram(const Program& p, const Camera& camera) {
    if (current_ == &p) return;
    current_ = &p;
    gl::UseProgram(p.id);
    const glm::mat4 viewProj = slice_.remap * camera.ViewProjection();
    gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vector3 light = glm::normalize(Vector3(-0.35f, -1.0f, 0.45f));
    gl::Uniform3f(p.lightDir, light.x, light.y, light.z);
    gl::Uniform1i(p.tex, 0);
    gl::Uniform1f(p.unlit, unlit_);
}

void SceneRenderer::SetUnlit(float unlit) {
    unlit_ = unlit;
    for (const Program& p : programs_) {
        gl::UseProgram(p.id);
        gl::Uniform1f(p.unlit, unlit);
    }
    if (current_ != nullptr) gl::UseProgram(current_->id);
}

void SceneRenderer::DrawBatches(const Camera& camera) {
    size_t total = 0;
    culled_ = 0;
    merged_ = 0;
    mergesBuilt_ = 0;
    const glm::mat4 viewProj = camera.ViewProjection();
    auto inView = [&](const Instance& x, float radius) {
        const float scale =
            std::max({glm::length(Vector3(x.model[0])), glm::length(Vector3(x.model[1])),
                      glm::length(Vector3(x.model[2]))});
        return SphereInView(viewProj, Vector3(x.model[3]), radius * scale);
    };
    for (Batch& b : batches_) {
        const float radius = meshRadius_[b.mesh];
        b.use = mergeStill_ ? b.merged.Next(b.items) : MergedBatch::Use::Instanced;
        if (b.use != MergedBatch::Use::Instanced) {
            // Drawn whole, but placed among the batches as the instanced call would be: by its
            // nearest instance in view, and not at all when none is.
            float nearest = -1.0f;
            for (const Instance& x : b.items) {
                if (!inView(x, radius)) {
                    ++culled_;
                    continue;
                }
                const float d = glm::distance(Vector3(x.model[3]), eye_);
                if (nearest < 0.0f || d < nearest) nearest = d;
            }
            if (nearest < 0.0f) {
                b.items.clear();
                continue;
            }
            b.nearest = nearest;
            total += b.items.size();
            if (b.use == MergedBatch::Use::Build) {
                b.merged.Build(meshData_[b.mesh], identityInstance_, mergeVertices_, mergeIndices_);
                ++mergesBuilt_;
            }
            continue;
        }
        const auto outside = std::remove_if(b.items.begin(), b.items.end(),
                                            [&](const Instance& x) { return !inView(x, radius); });
        culled_ += static_cast<int>(b.items.end() - outside);
        b.items.erase(outside, b.items.end());
        total += b.items.size();
        if ((b.pass != Pass::Opaque && b.pass != Pass::Ground) || b.items.empty()) continue;
        // Near to far, so hidden surfaces fail the depth test before they are shaded.
        std::sort(b.items.begin(), b.items.end(), [this](const Instance& x, const Instance& y) {
            return glm::distance(Vector3(x.model[3]), eye_) <
                   glm::distance(Vector3(y.model[3]), eye_);
        });
        b.nearest = glm::distance(Vector3(b.items.front().model[3]), eye_);
    }
    if (total == 0) return;
    order_.clear();
    for (size_t i = 0; i < batches_.size(); ++i)
        if (!batches_[i].items.empty()) order_.push_back(i);
    // std::sort, not stable_sort: the latter allocates. Ties keep creation order by index.
    std::sort(order_.begin(), order_.end(), [this](size_t x, size_t y) {
        const Batch& a = batches_[x];
        const Batch& b = batches_[y];
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.pass <= Pass::Ground && a.nearest != b.nearest) return a.nearest < b.nearest;
        return x < y;
    });

    size_t instanced = 0;
    for (size_t i : order_)
        if (batches_[i].use == MergedBatch::Use::Instanced && !streamChanging_)
            instanced += batches_[i].items.size();
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instanced > instanceCapacity_)
        instanceCapacity_ = std::max(instanced, instanceCapacity_ * 2);
    // Orphan last frame's storage so the driver need not wait for it.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                   nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    if (streamChanging_) stream_.Begin();
    for (size_t i : order_) {
        Batch& b = batches_[i];
        if (b.use != MergedBatch::Use::Instanced) continue;
        if (streamChanging_) {
            b.streamed = stream_.Add(meshData_[b.mesh], b.items);
            continue;
        }
        b.offset = offset;
        gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(Instance)),
                          static_cast<GLsizeiptr>(b.items.size() * sizeof(Instance)),
                          b.items.data());
        offset += b.items.size();
    }

    if (streamChanging_) stream_.Upload(identityInstance_);

    current_ = nullptr;
    SetUnlit(0.0f);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(slice_.depthFunc);
    gl::FrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);

    Pass pass = Pass::Opaque;
    GLuint boundTexture = 0;
    for (size_t i : order_) {
        const Batch& b = batches_[i];
        if (flushEarly_ && drawCalls_ == kDrawsBeforeEarlyFlush) gl::Flush();
        if (b.pass != pass) {
            // Behind everything opaque, before anything blends over it.
            if (reuseDepth_ && b.pass > Pass::Sky && !backdropDrawn_ && !roomCovers_) {
                DrawBackdrop(camera.backgroundColor, slice_.depthFunc);
                gl::Enable(GL_CULL_FACE);
                boundTexture = 0;
            }
            pass = b.pass;
            switch (pass) {
                case Pass::Opaque:
                case Pass::Ground:
                    break;
                case Pass::Sky:
                    SetUnlit(1.0f);  // exactly the background colour
                    break;
                case Pass::Shadow:
                    gl::Enable(GL_BLEND);
                    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    gl::DepthMask(GL_FALSE);
                    SetUnlit(1.0f);
                    break;
                case Pass::Transparent:
                    gl::Enable(GL_BLEND);
                    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    gl::DepthMask(GL_FALSE);
                    SetUnlit(0.0f);
                    break;
                case Pass::Glow:
                    gl::Enable(GL_BLEND);
                    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
                    gl::DepthMask(GL_FALSE);
                    gl::Disable(GL_CULL_FACE);
                    SetUnlit(1.0f);
                    break;
            }
        }
        UseProgram(programs_[b.texture == white_ ? 0 : 1], camera);
        if (b.texture != white_ && b.texture != boundTexture) {
            gl::BindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture = b.texture;
        }
        ++drawCalls_;
        if (b.use != MergedBatch::Use::Instanced) {
            b.merged.Draw();
            ++merged_;
            continue;
        }
        if (streamChanging_) {
            stream_.Draw(b.streamed);
            continue;
        }
        const GpuMesh& mesh = meshes_[b.mesh];
        gl::BindVertexArray(mesh.vao);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const size_t base = b.offset * sizeof(Instance);
        for (GLuint col = 0; col < 4; ++col)
            gl::VertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(base + col * 16));
        gl::VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        gl::VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offsetof(Instance, uv)));
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(b.items.size()));
    }
    instances_ = static_cast<int>(total);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

}  // namespace tb::backend
