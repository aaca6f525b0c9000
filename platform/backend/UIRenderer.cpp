/*
 * Turns the widgets of a UI frame into instanced quads and draws them with OpenGL; corners, rims,
 * fills and faces are computed in the fragment shader instead of being read from pictures. Init
 * must succeed before Draw, which walks the items of UISystem and lets AddImage, AddText and
 * AddFocus reduce them to Quad records. These go through Push, which groups them into runs sharing
 * a program, texture and blend mode while keeping overlapping quads in painting order. Submit then
 * lays the quads out run by run in one buffer and issues one draw call per run. The quad and run
 * lists are rebuilt on each Draw, while programs, meshes and cached initials last between frames.
 */
#include "platform/backend/UIRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Portraits.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"

namespace tb::backend {

namespace {

// Attributes 1 to 5 are the five vec4s of a Quad and advance once per instance; attribute 0 walks
// the mesh. For a 100 x 100 disc with a rim of 4, k is 5.5 / 50 = 0.11, so the inner edge lies
// 44.5 pixels from the centre. Fill methods other than 1 and 2 get a fill coordinate of 0, which
// the fragment shader's cut lets through whole. Rects are in pixels with y downwards, hence the
// flipped y in gl_Position.
const char* kVertexShader = R"(
#if defined(ELLIPSE) || defined(CORE)
// A point of an ellipse mesh: its direction from the centre, and 0 on the inner edge or 1 on
// the outer one.
layout(location = 0) in vec3 aRing;
#else
layout(location = 0) in vec2 aCorner;
#endif
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iShape;
layout(location = 4) in vec4 iFill;
layout(location = 5) in vec4 iUV;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUV;
out float vFillCoord;
flat out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vExtra;
void main() {
#if defined(ELLIPSE) || defined(CORE)
    // The inner edge lies where the distance to the outline is the rim width and a pixel and a
    // half (the shading there no longer changes); the outer one a pixel outside the outline,
    // pushed out so that the polygon's straight sides still hold the whole curve.
    vec2 halfSize = iRect.zw * 0.5;
    float k = clamp((iShape.z + 1.5) / max(min(halfSize.x, halfSize.y), 1e-3), 0.0, 1.0);
    vec2 radius = mix(halfSize * (1.0 - k), (halfSize + 1.0) * SEGMENT_STRETCH, aRing.z);
    vec2 aCorner = (halfSize + aRing.xy * radius) / max(iRect.zw, vec2(1e-3));
#endif
    vec2 p = iRect.xy + aCorner * iRect.zw;
    vLocal = aCorner * iRect.zw;
    vUV = mix(iUV.xy, iUV.zw, aCorner);
    vColor = iColor;
    vSize = iRect.zw;
    vShape = iShape;
    vFill = iFill;
    vExtra = iUV;
    // Horizontal and vertical fills cut along a coordinate that runs 0..1 from the origin.
    float method = iFill.x;
    bool flip = iFill.z > 0.5;
    float u = flip ? 1.0 - aCorner.x : aCorner.x;
    float v = flip ? aCorner.y : 1.0 - aCorner.y;
    vFillCoord = method > 0.5 && method < 1.5 ? u : method > 1.5 && method < 2.5 ? v : 0.0;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One source, seven programs (BOX, ELLIPSE, RADIAL, TEXT, PORTRAIT, FACE, CORE): a software
// rasteriser runs both sides of every branch, so each program holds only the arithmetic its
// widgets need.
const char* kFragmentShader = R"(
in vec2 vLocal;
in vec2 vUV;
in float vFillCoord;
flat in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vExtra;
uniform sampler2D uTex;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ellipse(vec2 p, vec2 halfSize) {
    return (length(p / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
}
#ifdef FACE
// 1 inside a signed distance (in portrait heights), smoothed over about a pixel.
float Inside(float d) {
    return clamp(0.5 - d * vSize.y, 0.0, 1.0);
}
float Oval(vec2 q, vec2 c, vec2 r) {
    return (length((q - c) / r) - 1.0) * min(r.x, r.y);
}
#endif
void main() {
    float cut = step(vFillCoord, vFill.y);
#if defined(FACE)
    // A wrestler's head and shoulders. vColor: backdrop; vShape: skin, corner radius;
    // vFill: hair, style (0 cap, 1 mohawk, 2 long, 3 bald, 4 bearded); vExtra: rim colour.
    vec2 halfSize = vSize * 0.5;
    vec2 p = vLocal - halfSize;
    vec2 q = p / vSize.y;
    float style = vFill.w;
    vec3 skin = vShape.rgb;
    vec3 hair = vFill.rgb;
    float box = RoundedBox(p, halfSize, min(vShape.w, min(halfSize.x, halfSize.y)));
    float alpha = clamp(0.5 - box, 0.0, 1.0);
    vec3 rgb = vColor.rgb * (1.15 - 0.55 * (q.y + 0.5)) + 0.25 * exp(-8.0 * dot(q, q));
    // Long hair falls behind the shoulders.
    float longHair = max(Oval(q, vec2(0.0, 0.02), vec2(0.25, 0.3)), -(0.24 - q.y));
    rgb = mix(rgb, hair * 0.8, Inside(longHair) * step(1.5, style) * step(style, 2.5));
    float body = Oval(q, vec2(0.0, 0.66), vec2(0.46, 0.3));
    float neck = RoundedBox(q - vec2(0.0, 0.26), vec2(0.085, 0.12), 0.02);
    rgb = mix(rgb, skin * 0.82, Inside(min(body, neck)));
    rgb = mix(rgb, skin * 0.68, Inside(neck) * clamp((0.3 - q.y) * 6.0, 0.0, 1.0) * 0.5);
    float head = Oval(q, vec2(0.0, -0.02), vec2(0.19, 0.235));
    float ears = min(Oval(q, vec2(-0.19, 0.0), vec2(0.035, 0.055)),
                     Oval(q, vec2(0.19, 0.0), vec2(0.035, 0.055)));
    rgb = mix(rgb, skin * 0.9, Inside(ears));
    rgb = mix(rgb, skin * (1.05 - 0.25 * clamp(q.x * 2.5 + 0.3, 0.0, 1.0)), Inside(head));
    // Hair on top of the head.
    float cap = max(Oval(q, vec2(0.0, -0.1), vec2(0.205, 0.17)), q.y + 0.1 - 0.06 * abs(q.x) * 4.0);
    float mohawk = RoundedBox(q - vec2(0.0, -0.2), vec2(0.045, 0.11), 0.03);
    float beard = max(Oval(q, vec2(0.0, 0.1), vec2(0.18, 0.15)), -(q.y - 0.06));
    float hairD = style < 0.5 ? cap : style < 1.5 ? mohawk : style < 2.5 ? cap : style < 3.5 ? 1.0
                                                                          : min(cap, beard);
    rgb = mix(rgb, hair, Inside(hairD));
    // Eyes, brows and mouth.
    float eyes = min(length(q - vec2(-0.072, -0.01)), length(q - vec2(0.072, -0.01))) - 0.026;
    rgb = mix(rgb, vec3(0.96), Inside(eyes));
    float pupils = min(length(q - vec2(-0.068, -0.006)), length(q - vec2(0.076, -0.006))) - 0.014;
    rgb = mix(rgb, vec3(0.08, 0.06, 0.05), Inside(pupils));
    float brows = min(RoundedBox(q - vec2(-0.075, -0.06), vec2(0.045, 0.011), 0.01),
                      RoundedBox(q - vec2(0.075, -0.06), vec2(0.045, 0.011), 0.01));
    rgb = mix(rgb, hair * 0.7, Inside(brows));
    float mouth = RoundedBox(q - vec2(0.0, 0.11), vec2(0.055, 0.008), 0.008);
    rgb = mix(rgb, vec3(0.35, 0.12, 0.1), Inside(mouth) * step(style, 3.5));
    // A coloured rim frames the card.
    rgb = mix(rgb, vExtra.rgb, clamp(box + 0.05 * vSize.y + 0.5, 0.0, 1.0));
    fragColor = vec4(rgb, vColor.a * alpha);
#elif defined(TEXT)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUV).r * cut);
#elif defined(CORE)
    // Inside an ellipse's rim: a filled one is opaque there, a ring shows its under-opacity.
    float inside = mix(1.0, vShape.y, vShape.x);
    vec3 rgb = vColor.rgb * (1.0 + vShape.w * (0.5 - vLocal.y / vSize.y));
    fragColor = vec4(rgb, vColor.a * inside * cut);
#else
    vec2 halfSize = vSize * 0.5;
    vec2 p = vLocal - halfSize;
    vec3 rgb = vColor.rgb;
    float rim = vShape.z;
#if defined(ELLIPSE)
    // vShape: x = ring (0/1), y = opacity inside a ring, z = rim width, w = shade.
    float d = Ellipse(p, halfSize);
    float ringD = abs(d + rim * 0.5) - rim * 0.5;
    float alpha = mix(clamp(0.5 - d, 0.0, 1.0),
                      max(clamp(0.5 - ringD, 0.0, 1.0), vShape.y * clamp(0.5 - d, 0.0, 1.0)),
                      vShape.x);
    rgb *= mix(1.0, 0.62, clamp(d + rim + 0.5, 0.0, 1.0) * step(0.001, rim) * (1.0 - vShape.x));
#elif defined(RADIAL)
    // vShape: x = ellipse (0/1), y = corner radius, z = rim width, w = shade.
    float d = mix(RoundedBox(p, halfSize, min(vShape.y, min(halfSize.x, halfSize.y))),
                  Ellipse(p, halfSize), vShape.x);
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    rgb *= mix(1.0, 0.62, clamp(d + rim + 0.5, 0.0, 1.0) * step(0.001, rim));
    float a = atan(-p.y, p.x);
    int origin = int(vFill.z + 0.5);
    float start = origin == 0 ? -1.5707963 : origin == 1 ? 0.0 : origin == 2 ? 1.5707963 : 3.1415927;
    float rel = mod((vFill.w > 0.5 ? start - a : a - start) + 12.566371, 6.2831853);
    alpha *= step(rel, vFill.y * 6.2831853);
#else
    // Rounded rects and portraits. vShape: y = corner radius, z = rim width, w = shade.
    float d = RoundedBox(p, halfSize, min(vShape.y, min(halfSize.x, halfSize.y)));
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    rgb *= mix(1.0, 0.62, clamp(d + rim + 0.5, 0.0, 1.0) * step(0.001, rim));
#ifdef PORTRAIT
    vec2 q = p / vSize.y;
    float head = length(q - vec2(0.0, -0.1)) - 0.2;
    float body = (length((q - vec2(0.0, 0.5)) / vec2(0.4, 0.3)) - 1.0) * 0.3;
    rgb = mix(rgb * 0.3, rgb, clamp(min(head, body) * vSize.y + 0.5, 0.0, 1.0));
#endif
#endif
    rgb *= 1.0 + vShape.w * (0.5 - vLocal.y / vSize.y);
    fragColor = vec4(rgb, vColor.a * alpha * cut);
#endif
}
)";

// Searching backwards from position 0 can match only there, so the rest of the string is not
// scanned.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

glm::vec4 ToVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Stable colour for a name, so each wrestler's portrait keeps its look.
Color NameColor(const std::string& name) {
    // A 32-bit FNV-1a hash: unlike std::hash it is fixed by this code, so a name gives the same
    // colour on every platform. The unsigned multiplication is meant to wrap.
    uint32_t h = 2166136261U;
    for (unsigned char ch : name)
        h = (h ^ ch) * 16777619U;
    // Hue in sixths of the colour circle, 0 up to just under 6. A remainder of 90 gives hue 1.5
    // and x = 0.5, so case 1 yields red 0.6, green 0.9, blue 0.3.
    const float hue = static_cast<float>(h % 360U) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    // Channels stay between m = 0.3 and m + c = 0.9, so no name comes out black or glaring.
    const float c = 0.6f, m = 0.3f;
    Color out{m, m, m, 1.0f};
    switch (static_cast<int>(hue)) {
        case 0:
            out.r += c;
            out.g += x * c;
            break;
        case 1:
            out.r += x * c;
            out.g += c;
            break;
        case 2:
            out.g += c;
            out.b += x * c;
            break;
        case 3:
            out.g += x * c;
            out.b += c;
            break;
        case 4:
            out.r += x * c;
            out.b += c;
            break;
        // Sector 5, the last one: the hue is at most 359 / 60, so nothing else gets here.
        default:
            out.r += c;
            out.b += x * c;
            break;
    }
    return out;
}

// Multiplies alpha as well, so a tint that fades out takes the tinted colour with it.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The first match wins, and a name that matches nothing counts as a portrait, so a new sprite name
// needs its line here before the last return. Radius and border are in canvas units and are scaled
// to pixels by AddImage. The shade lights the top and darkens the bottom: 0.3 means a factor of
// 1.15 at the top edge falling to 0.85 at the bottom.
SpriteLook LookOfSprite(const std::string& s) {
    if (s.empty() || s == "rect" || s == "white" || s == "fill") return {SpriteKind::Rect};
    // A plain rectangle lit from the top: a whole backdrop in one layer.
    if (s == "gradient") return {SpriteKind::Rect, 0, 0, 0.9f};
    if (s == "round" || s == "circle" || s == "dot" || s == "knob")
        return {SpriteKind::Ellipse, 0, 0, 0.15f};
    if (s == "joystick_base") return {SpriteKind::Ring, 0, 5, 0, true};
    if (s == "joystick_knob") return {SpriteKind::Ellipse, 0, 4, 0.3f};
    if (s == "ring") return {SpriteKind::Ring, 0, 5};
    if (StartsWith(s, "button")) return {SpriteKind::RoundedRect, 18, 3, 0.3f};
    // A negative radius stands for half the shorter side, which gives bars fully round ends at
    // whatever size they are drawn.
    if (StartsWith(s, "bar")) return {SpriteKind::RoundedRect, -1, 0, 0.25f};
    if (StartsWith(s, "panel") || s == "frame" || s == "background")
        return {SpriteKind::RoundedRect, 20, 3, 0.12f};
    if (s == "rounded" || s == "card" || s == "tile") return {SpriteKind::RoundedRect, 14, 2, 0.1f};
    return {SpriteKind::Portrait};
}

UIRenderer::~UIRenderer() {
    Shutdown();
}

// Needs a current GL context. On failure it returns false with the reason in error, and programs
// built up to then stay in programs_ until Shutdown deletes them.
bool UIRenderer::Init(std::string& error) {
    if (!text_.Open(error)) return false;
    // The position in this list is the program number that Push and Submit use (kBox, kEllipse and
    // so on), so the list and those constants must keep the same order.
    const char* variants[kProgramCount] = {
        "#define BOX 1\n",      "#define ELLIPSE 1\n", "#define RADIAL 1\n", "#define TEXT 1\n",
        "#define PORTRAIT 1\n", "#define FACE 1\n",    "#define CORE 1\n"};
    const double pi = 3.14159265358979;
    // The sides of a polygon cut inside the circle through its corners, by a factor of cos(pi / n)
    // at their middles. Pushing the corners out by the inverse makes the sides touch the circle
    // instead: with 32 segments it would be about 1.0048. The decimal text also makes it a float
    // literal in the shader.
    const std::string stretch =
        "#define SEGMENT_STRETCH " + std::to_string(1.0 / std::cos(pi / kEllipseSegments)) + "\n";
    for (int i = 0; i < kProgramCount; ++i) {
        // The defines have to come before the source, as its #if lines choose the variant by them.
        const std::string vertex = variants[i] + stretch + kVertexShader;
        const std::string fragment = std::string(variants[i]) + kFragmentShader;
        Program& p = programs_[i];
        p.id = gl::BuildProgram("ui", vertex.c_str(), fragment.c_str());
        if (p.id == 0) {
            error = "GL: the interface shaders do not build (see the lines above)";
            return false;
        }
        // A program that does not use a uniform may report location -1, and GL ignores values sent
        // there, so Submit can set both uniforms on every program.
        p.screen = gl::GetUniformLocation(p.id, "uScreen");
        p.tex = gl::GetUniformLocation(p.id, "uTex");
    }

    // Two triangles over the unit square; the vertex shader stretches them to each quad's rect.
    const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &corners_);
    gl::GenBuffers(1, &instances_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, corners_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    // The pointer remembers the buffer bound at this moment, so corners_ must be bound before this
    // call.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Only enabled and set to step per instance here; their pointers depend on where a run starts
    // and are set in Submit.
    for (GLuint a = 1; a <= 5; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);

    // The ellipse meshes, as triangles: the inside polygon and a strip around it.
    std::vector<float> core, band;
    // The third number tells the vertex shader which edge the point belongs to, 0 for the inner
    // and 1 for the outer. The radius itself comes from each instance, so one mesh serves ellipses
    // of every size.
    auto point = [pi](std::vector<float>& to, int segment, float edge) {
        const double a = 2.0 * pi * segment / kEllipseSegments;
        to.insert(to.end(),
                  {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), edge});
    };
    // The corners all lie on the inner edge, the same polygon from which the band starts. Both
    // programs compute it from the same quad, so the inside and the band meet without a gap or a
    // doubly blended strip.
    for (const std::array<int, 3>& t : CoreTriangles())
        for (const int corner : t)
            point(core, corner, 0.0f);
    // Two triangles per segment, six vertices in all, which is the count Submit draws for the
    // band.
    for (int i = 0; i < kEllipseSegments; ++i) {
        for (const auto& [segment, edge] : {std::pair{i, 0.0f},
                                            {i, 1.0f},
                                            {i + 1, 1.0f},
                                            {i, 0.0f},
                                            {i + 1, 1.0f},
                                            {i + 1, 0.0f}})
            point(band, segment, edge);
    }
    const std::pair<GLuint*, GLuint*> meshes[2] = {{&coreVao_, &coreMesh_},
                                                   {&bandVao_, &bandMesh_}};
    // Each mesh has its own vertex array because attribute 0 differs: three floats from its own
    // buffer, against two for the plain quad. The instance attributes are set up alike in all
    // three.
    for (int m = 0; m < 2; ++m) {
        const std::vector<float>& data = m == 0 ? core : band;
        gl::GenVertexArrays(1, meshes[m].first);
        gl::GenBuffers(1, meshes[m].second);
        gl::BindVertexArray(*meshes[m].first);
        gl::BindBuffer(GL_ARRAY_BUFFER, *meshes[m].second);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                       data.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (GLuint a = 1; a <= 5; ++a) {
            gl::EnableVertexAttribArray(a);
            gl::VertexAttribDivisor(a, 1);
        }
    }
    gl::BindVertexArray(0);

    // Programs that sample nothing are all pushed with this one texture, so a difference in
    // texture never splits their runs.
    const uint8_t pixel[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mip levels, and a texture without them would count as
    // incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A frame's lists at their full size from the start: a screen busier than any before it
    // (a result panel over the bout's controls) then allocates nothing either.
    quads_.reserve(kQuadRoom);
    runOf_.reserve(kQuadRoom);
    ordered_.reserve(kQuadRoom);
    runs_.reserve(kQuadRoom);
    return true;
}

// Can be called repeatedly, and also after an Init that failed: the text cache is closed first,
// since Init opens it before anything else, and the rest is skipped when there is no first
// program.
void UIRenderer::Shutdown() {
    // Programs built by a later Init start with unset uniforms. Forgetting the size makes the next
    // Submit send them again even if the screen has not changed.
    uniformWidth_ = uniformHeight_ = 0;
    text_.Close();
    // Init builds program 0 before it creates any other GL object, so a zero id here means there
    // is nothing to delete.
    if (programs_[0].id == 0) return;
    gl::DeleteTextures(1, &white_);
    gl::DeleteBuffers(1, &instances_);
    gl::DeleteBuffers(1, &corners_);
    gl::DeleteVertexArrays(1, &vao_);
    gl::DeleteBuffers(1, &coreMesh_);
    gl::DeleteBuffers(1, &bandMesh_);
    gl::DeleteVertexArrays(1, &coreVao_);
    gl::DeleteVertexArrays(1, &bandVao_);
    for (Program& p : programs_) {
        gl::DeleteProgram(p.id);
        // Clears the id, which is what stops a second Shutdown from deleting the objects again.
        p = Program{};
    }
}

// Takes up to two letters or digits that start a word and caches them under the full sprite name.
// A word starts at the beginning, after a space or underscore, at a capital, or at the first digit
// of a number: "portrait_big_joe" gives "BJ" and "portrait_rival42" gives "R4". A name without
// letters or digits gives an empty string.
const std::string& UIRenderer::InitialsOf(const std::string& sprite) {
    auto it = initials_.find(sprite);
    if (it != initials_.end()) return it->second;
    std::string name = StartsWith(sprite, "portrait_") ? sprite.substr(9) : sprite;
    std::string initials;
    for (size_t i = 0; i < name.size() && initials.size() < 2; ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        // The test for the first position must stay in front, since the others look at the
        // character before.
        const bool wordStart =
            i == 0 || name[i - 1] == ' ' || name[i - 1] == '_' || std::isupper(ch) ||
            (std::isdigit(ch) && !std::isdigit(static_cast<unsigned char>(name[i - 1])));
        if (std::isalnum(ch) && wordStart) initials += static_cast<char>(std::toupper(ch));
    }
    return initials_.emplace(sprite, std::move(initials)).first->second;
}

// Splits the inner polygon into a square of two triangles and four arcs, each filled by halving it
// again and again. With 32 segments a quarter spans 8, an arc needs 7 triangles and the total is 2
// + 4 * 7 = 30, two fewer than the segments. kCoreTriangles must equal that total, or out is
// overrun or left with empty triangles, and a quarter must be a power of two for the halving to
// work out.
std::array<std::array<int, 3>, UIRenderer::kCoreTriangles> UIRenderer::CoreTriangles() {
    std::array<std::array<int, 3>, kCoreTriangles> out{};
    size_t n = 0;
    // The arc from corner a to corner b (b - a a power of two) cut off by the chord a-b.
    auto cap = [&out, &n](auto& self, int a, int b) -> void {
        // Neighbouring corners are joined by a side of the polygon itself, so nothing is left to
        // fill between them.
        if (b - a < 2) return;
        const int m = (a + b) / 2;
        // The last arc runs past the final corner, with 32 segments from 28 to 36, so indices wrap
        // round to the start.
        out[n++] = {a % kEllipseSegments, m % kEllipseSegments, b % kEllipseSegments};
        self(self, a, m);
        self(self, m, b);
    };
    constexpr int q = kEllipseSegments / 4;
    const int s0 = q / 2, s1 = s0 + q, s2 = s1 + q, s3 = s2 + q;
    out[n++] = {s0, s1, s2};
    out[n++] = {s0, s2, s3};
    // The lambda cannot name itself, so it is handed itself as its first argument.
    for (const int a : {s0, s1, s2, s3})
        cap(cap, a, a + q);
    return out;
}

// Adds a quad to an existing run where painting order allows it, to save draw calls. Take a box, a
// text on it and a second box elsewhere: the second box joins run 0 and two draws suffice. If that
// box overlapped the text in run 1, blocking would be 1, run 0 would be out of reach and a third
// run would start. Overlapping a quad of the same run is fine, since Submit keeps the order within
// a run.
void UIRenderer::Push(const Quad& quad, int program, GLuint texture, bool opaque) {
    // Ellipse bands reach a pixel and a bit past their rect.
    constexpr float kMargin = 2.0f;
    auto boxOf = [](const Quad& q) {
        return glm::vec4{q.rect.x - kMargin, q.rect.y - kMargin, q.rect.x + q.rect.z + kMargin,
                         q.rect.y + q.rect.w + kMargin};
    };
    const glm::vec4 box = boxOf(quad);
    // The latest run holding a quad this one overlaps: it may join no run before that one.
    // Quad by quad rather than by each run's bounds, which for a run of discs on both sides
    // of the screen would cover everything between them.
    long blocking = -1;
    for (size_t i = 0; i < quads_.size(); ++i) {
        // A quad in this run or an earlier one could not raise blocking, so its overlap test is
        // skipped.
        if (static_cast<long>(runOf_[i]) <= blocking) continue;
        const glm::vec4 b = boxOf(quads_[i]);
        // Strict comparisons: boxes that merely touch do not block each other.
        if (box.x < b.z && b.x < box.z && box.y < b.w && b.y < box.w)
            blocking = static_cast<long>(runOf_[i]);
    }
    size_t target = runs_.size();
    // Goes from the newest run down to the blocking one, inclusive. The index is lowered inside
    // the test, so the unsigned r never wraps within the loop body, and with blocking at -1 every
    // run is considered.
    for (size_t r = runs_.size(); r-- > 0 && static_cast<long>(r) >= blocking;) {
        if (runs_[r].program == program && runs_[r].texture == texture &&
            runs_[r].opaque == opaque) {
            target = r;
            break;
        }
    }
    // The start is a placeholder, as the offsets are known only once all quads are in; Submit
    // fills it.
    if (target == runs_.size()) runs_.push_back(Run{0, 0, program, texture, opaque});
    ++runs_[target].count;
    quads_.push_back(quad);
    // quads_ and runOf_ run in parallel: entry i of one belongs to entry i of the other.
    runOf_.push_back(static_cast<uint32_t>(target));
}

void UIRenderer::PushEllipse(const Quad& quad, bool inside) {
    // The inside of a filled, solid, uncut ellipse covers what is under it whole: without
    // blending the rasteriser does not read the pixels it replaces.
    const bool solid = quad.shape.x == 0.0f && quad.color.a >= 1.0f &&
                       (quad.fill.x == 0.0f || quad.fill.y >= 1.0f);
    // With inside false the middle yields no fragments at all, which spares a hollow ring the cost
    // of its empty centre.
    if (inside) Push(quad, kCore, white_, solid);
    Push(quad, kEllipse, white_);
}

// Settles the rect first (pressed, then square), then the look, and then pushes the quads.
// Portraits are handled before the radial and plain shapes. The meaning of Quad's shape vector
// depends on the program, so each push must follow the layout noted in the fragment shader for its
// program.
void UIRenderer::AddImage(const UIDrawItem& item) {
    const Image& image = *item.image;
    Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    Rect r = item.rect;
    // A held button sinks a little under the finger.
    if (const auto* button = item.object->GetComponent<Button>();
        button && button->IsPressed() && button->TargetImage() == &image) {
        // Four percent of the shorter side, taken off all round: a 200 x 50 button shrinks by 2
        // pixels per side to 196 x 46. Only this copy of the rect changes, so labels and the focus
        // frame keep their place.
        const float inset = std::min(r.width, r.height) * 0.04f;
        r = {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    }
    if (image.preserveAspect && r.width > 0 && r.height > 0) {
        // Sprites count as square pictures, so keeping the aspect means a centred square: a 300 x
        // 100 rect draws as 100 x 100 in its middle.
        const float side = std::min(r.width, r.height);
        r = Rect::FromCenter(r.Center(), {side, side});
    }
    SpriteLook look = LookOfSprite(image.sprite);
    // The radial program fills a ring whole, and so must its stand-in for a full fill.
    if (image.fillMethod == FillMethod::Radial360 && look.kind == SpriteKind::Ring)
        look.kind = SpriteKind::Ellipse;
    // Pixels per canvas unit, for borders and corner radii; the larger axis is used when a widget
    // is stretched unevenly.
    const float px = std::max(item.scale.x, item.scale.y);
    // The shaders compare these as numbers: method 1 cuts horizontally and 2 vertically, and
    // PushEllipse takes 0 for no fill. Reordering the enums would change what is drawn.
    const glm::vec4 fill{static_cast<float>(image.fillMethod), image.FillFraction(),
                         static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f};
    // A full radial fill cuts nothing: the plain programs draw it without an angle per pixel.
    const int program =
        image.fillMethod == FillMethod::Radial360 && image.FillFraction() < 1.0f ? kRadial : kBox;
    const glm::vec4 rect{r.x, r.y, r.width, r.height};
    const float minHalf = std::min(r.width, r.height) * 0.5f;
    if (look.kind == SpriteKind::Portrait) {
        // The face program uses the fill slot for hair colour and style, so a face is drawn whole
        // whatever the image's fill says.
        if (const PortraitLook* face = Portraits::Find(image.sprite)) {
            const Color bg = Times(face->outfit, color);
            const Color rim = Times(
                Color{face->outfit.r * 0.5f, face->outfit.g * 0.5f, face->outfit.b * 0.5f, 1.0f},
                color);
            // The shader picks the hair by this number, so the order of the hair styles must match
            // the list in its comment.
            const auto style = static_cast<float>(static_cast<int>(face->hairStyle));
            Push({rect,
                  ToVec(bg),
                  {face->skin.r * color.r, face->skin.g * color.g, face->skin.b * color.b,
                   minHalf * 0.3f},
                  {face->hair.r * color.r, face->hair.g * color.g, face->hair.b * color.b, style},
                  {rim.r, rim.g, rim.b, 1.0f}},
                 kFace, white_);
            return;
        }
        const Color bg = Times(NameColor(image.sprite), color);
        Push({rect, ToVec(bg), {0, minHalf * 0.36f, 0, 0.15f}, fill, {0, 0, 1, 1}}, kPortrait,
             white_);
        const std::string& initials = InitialsOf(image.sprite);
        // Initials are 22 percent of the card's height, 22 pixels on a card of 100, but not below
        // 8, where letters would no longer be readable.
        const auto size = static_cast<int>(std::lround(r.height * 0.22f));
        if (const TextImage* t = text_.GetString(initials, std::max(8, size), true)) {
            // Rounded to whole pixels so the letters' texels fall on screen pixels and stay sharp.
            const float x = std::round(r.x + (r.width - static_cast<float>(t->width)) * 0.5f);
            const float y = std::round(r.y + r.height * 0.97f - static_cast<float>(t->height));
            // White whatever the tint, but with the image's alpha, so the initials fade together
            // with the card.
            PushText(*t, x, y, 1.0f, {1, 1, 1, color.a});
        }
        return;
    }
    const float rim = look.border * px;
    if (program == kRadial) {
        const float ellipse = look.kind == SpriteKind::Ellipse || look.kind == SpriteKind::Ring;
        const float radius = look.radius < 0.0f ? minHalf : look.radius * px;
        Push({rect, ToVec(color), {ellipse, radius, rim, look.shade}, fill, {0, 0, 1, 1}}, kRadial,
             white_);
        return;
    }
    switch (look.kind) {
        case SpriteKind::Ellipse:
            PushEllipse({rect, ToVec(color), {0, 0, rim, look.shade}, fill, {0, 0, 1, 1}}, true);
            break;
        case SpriteKind::Ring:
            // The rim is kept at one pixel or more, so that a ring does not vanish on a small
            // screen. Only a ring with a tinted middle, at 0.3 of its opacity, has its inside
            // drawn.
            PushEllipse({rect,
                         ToVec(color),
                         {1, look.ringUnder ? 0.3f : 0.0f, std::max(1.0f, rim), look.shade},
                         fill,
                         {0, 0, 1, 1}},
                        look.ringUnder);
            break;
        default: {
            // Plain rectangles get square corners, and a negative radius becomes half the shorter
            // side: 20 for a bar of 200 x 40. The shader caps larger values at that same half.
            const float radius = look.kind != SpriteKind::RoundedRect ? 0.0f
                                 : look.radius < 0.0f                 ? minHalf
                                                                      : look.radius * px;
            Push({rect, ToVec(color), {0, radius, rim, look.shade}, fill, {0, 0, 1, 1}}, kBox,
                 white_);
            break;
        }
    }
}

void UIRenderer::AddText(const UIDrawItem& item, float screenScale) {
    const Text& label = *item.text;
    if (label.color.a <= 0.0f || label.text.empty()) return;
    // Rasterise at the canvas scale only; object scales (pulsing buttons) stretch the picture
    // instead of redrawing the text every frame.
    const float objectScale = screenScale > 0.0f ? item.scale.y / screenScale : 1.0f;
    // A font size of 24 at a canvas scale of 1.5 is rasterised at 36 pixels. If the label also
    // pulses, with item.scale.y at 1.65, objectScale is 1.1 and only the finished picture is
    // stretched.
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(label.fontSize) * screenScale));
    // Takes the object's scale back out of the width, or a pulsing label would change its line
    // breaks as it grows.
    const float widthAtCanvas =
        objectScale > 0.0f ? item.rect.width / objectScale : item.rect.width;
    // Wrap widths are rounded so a rect moving by a pixel does not redraw the text.
    const int wrap = std::max(0, static_cast<int>(widthAtCanvas) / 8 * 8);
    const TextImage* t = text_.Get(label, pixelSize, wrap);
    if (t == nullptr) return;
    const float w = static_cast<float>(t->width) * objectScale;
    const float h = static_cast<float>(t->height) * objectScale;
    const Rect& r = item.rect;
    float x = r.x, y = r.y;
    // Horizontal placement only; the left alignments fall to the default and keep r.x. The second
    // switch does the same for the vertical, with the top ones as its default. Text larger than
    // its rect is not clipped: when centred it sticks out equally on both sides.
    switch (label.alignment) {
        case TextAlign::Top:
        case TextAlign::Center:
        case TextAlign::Bottom:
            x = r.x + (r.width - w) * 0.5f;
            break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            x = r.x + r.width - w;
            break;
        default:
            break;
    }
    switch (label.alignment) {
        case TextAlign::Left:
        case TextAlign::Center:
        case TextAlign::Right:
            y = r.y + (r.height - h) * 0.5f;
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            y = r.y + r.height - h;
            break;
        default:
            break;
    }
    // Snapping keeps unscaled text sharp. Stretched text is left alone, since rounding during a
    // pulse would make it jump from pixel to pixel.
    if (objectScale == 1.0f) {
        x = std::round(x);
        y = std::round(y);
    }
    PushText(*t, x, y, objectScale, ToVec(label.color));
}

// Draws only the part of the picture that holds ink, to which t.uv belongs, and nothing for text
// without any, such as spaces. The offsets are in texels and scale with the text: ink starting at
// 3 with scale 2 begins 6 pixels right of x.
void UIRenderer::PushText(const TextImage& t, float x, float y, float scale, glm::vec4 color) {
    if (t.inkWidth == 0) return;
    const glm::vec4 rect{
        x + static_cast<float>(t.inkX) * scale, y + static_cast<float>(t.inkY) * scale,
        static_cast<float>(t.inkWidth) * scale, static_cast<float>(t.inkHeight) * scale};
    // No fill method and a full fraction, so the shader's cut leaves the text whole.
    Push({rect, color, {}, {0, 1, 0, 0}, t.uv}, kText, t.texture);
}

void UIRenderer::AddFocus(const UIDrawItem& item, float screenScale) {
    // Swings between 0.4 and 1.0 and never reaches zero, so the focus stays visible throughout.
    const float pulse =
        0.7f + 0.3f * static_cast<float>(std::sin(Time::unscaledTime * 6.0));  // ~1 Hz
    const glm::vec4 color{1.0f, 0.88f, 0.3f, pulse};
    const float gap = 5.0f * screenScale;
    // At least 2 pixels, so that the frame does not thin away on small screens.
    const float width = std::max(2.0f, 4.0f * screenScale);
    const Rect& r = item.rect;
    // The frame lies wholly outside the widget: at scale 1 a 100 x 40 button gets one of 118 x 58,
    // with 5 pixels of gap and 4 of line on each side.
    const float x = r.x - gap - width, y = r.y - gap - width;
    const float w = r.width + 2.0f * (gap + width), h = r.height + 2.0f * (gap + width);
    const glm::vec4 noFill{0, 1, 0, 0}, uv{0, 0, 1, 1};
    const SpriteKind kind = LookOfSprite(item.image->sprite).kind;
    if (kind == SpriteKind::Ellipse || kind == SpriteKind::Ring) {
        // Pushed as a ring without its inside, so the button shows through undimmed.
        PushEllipse({{x, y, w, h}, color, {1, 0, width, 0}, noFill, uv}, false);
        return;
    }
    // The top and bottom bars take the corners and the side bars fit between them. Overlapping
    // corners would be blended twice and look brighter while the pulse is translucent.
    Push({{x, y, w, width}, color, {}, noFill, uv}, kBox, white_);
    Push({{x, y + h - width, w, width}, color, {}, noFill, uv}, kBox, white_);
    Push({{x, y + width, width, h - 2.0f * width}, color, {}, noFill, uv}, kBox, white_);
    Push({{x + w - width, y + width, width, h - 2.0f * width}, color, {}, noFill, uv}, kBox,
         white_);
}

void UIRenderer::Draw(int pixelWidth, int pixelHeight) {
    // Clearing keeps the memory reserved in Init, so an ordinary frame allocates nothing for these
    // lists.
    quads_.clear();
    runOf_.clear();
    runs_.clear();
    drawCalls_ = 0;
    auto* ui = Engine::Get().FindSystem<UISystem>();
    if (ui != nullptr) {
        const float screenScale = CanvasScaler::Scale();
        const GameObject* focus = ui->FocusedObject();
        const UIDrawItem* focusItem = nullptr;
        for (const UIDrawItem& item : ui->WidgetsInDrawOrder()) {
            if (item.image != nullptr) {
                AddImage(item);
                // If the focused object turns up with several images, the first one drawn gets the
                // frame.
                if (item.object == focus && focusItem == nullptr) focusItem = &item;
            } else if (item.text != nullptr) {
                AddText(item, screenScale);
            }
        }
        // On top of everything: nothing covers a button the keys can reach.
        if (focusItem != nullptr) AddFocus(*focusItem, screenScale);
    }
    Submit(pixelWidth, pixelHeight);
    // Comes after Submit because the quads refer to textures handed out by text_ until they are
    // drawn. It also runs when there was no UISystem.
    text_.EndFrame();
}

// Returns without touching GL when there is nothing to draw. Otherwise it leaves blending off and
// depth writes on, but the depth test and face culling stay disabled and the viewport changed, so
// whatever draws next must set those itself.
void UIRenderer::Submit(int pixelWidth, int pixelHeight) {
    if (quads_.empty()) return;
    gl::Viewport(0, 0, pixelWidth, pixelHeight);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage. Half-transparent paint over an
    // opaque target gives 0.5 + 1 * 0.5 = 1; with the colour factors it would drop to 0.75 and
    // leave the target see-through.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms keep their values in their program: sent again only when the screen changed
    // (the browser sends each call on to its GPU process).
    if (pixelWidth != uniformWidth_ || pixelHeight != uniformHeight_) {
        uniformWidth_ = pixelWidth;
        uniformHeight_ = pixelHeight;
        for (const Program& p : programs_) {
            // A uniform is set on the program in use, so each has to be made current in turn.
            gl::UseProgram(p.id);
            gl::Uniform2f(p.screen, static_cast<float>(pixelWidth),
                          static_cast<float>(pixelHeight));
            gl::Uniform1i(p.tex, 0);
        }
    }
    gl::ActiveTexture(GL_TEXTURE0);
    // These track the GL state to skip repeated calls. They start at values no run carries, so the
    // first run binds everything, and blending starts true to match the Enable above.
    int current = -1;
    GLuint vao = 0, texture = 0;
    bool blending = true;

    // Each run's quads side by side, in the order they were added.
    size_t start = 0;
    // A counting sort. Counts of 3, 1 and 2 become starts of 0, 3 and 4; each count then restarts
    // from zero as the write position of its run and is back at its full value after the loop
    // below. Quads of a run keep their order, which Push relies on when they overlap.
    for (Run& run : runs_) {
        run.start = start;
        start += run.count;
        run.count = 0;
    }
    ordered_.resize(quads_.size());
    for (size_t i = 0; i < quads_.size(); ++i) {
        Run& run = runs_[runOf_[i]];
        ordered_[run.start + run.count++] = quads_[i];
    }

    // Must stay bound through the draw loop, because the attribute pointers set there take
    // whichever buffer is bound. Binding a vertex array does not change it.
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
    // At least doubles when it grows and never shrinks, so the buffer's size settles after a few
    // busy frames.
    if (ordered_.size() > capacity_) capacity_ = std::max(ordered_.size(), capacity_ * 2);
    // Passing no data asks for fresh storage, so the driver need not wait for draws still reading
    // last frame's quads. The real quads follow in the next call.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Quad)), nullptr,
                   GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ordered_.size() * sizeof(Quad)),
                      ordered_.data());
    const auto stride = static_cast<GLsizei>(sizeof(Quad));
    for (const Run& run : runs_) {
        const bool core = run.program == kCore, band = run.program == kEllipse;
        // The vertex array must be bound before the pointers below are set, since it is what
        // stores them.
        if (const GLuint want = core ? coreVao_ : band ? bandVao_ : vao_; want != vao) {
            vao = want;
            gl::BindVertexArray(vao);
        }
        const size_t base = run.start * sizeof(Quad);
        // Instances are counted from 0 in each draw, so the pointers are moved to the run's first
        // quad instead. Quad must stay exactly five vec4s in the order of the shader's locations 1
        // to 5: at 80 bytes each, a run starting at quad 3 begins at byte 240.
        for (GLuint a = 0; a < 5; ++a)
            gl::VertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(base + a * sizeof(glm::vec4)));
        if (run.program != current) {
            current = run.program;
            gl::UseProgram(programs_[current].id);
        }
        // Equal means the state is wrong for this run: opaque with blending on, or translucent
        // with it off.
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending)
                gl::Enable(GL_BLEND);
            else
                gl::Disable(GL_BLEND);
        }
        if (run.texture != texture) {
            texture = run.texture;
            gl::BindTexture(GL_TEXTURE_2D, texture);
        }
        // These counts must match the meshes built in Init: three vertices per core triangle, six
        // per band segment and six for the plain quad.
        const GLsizei vertices = core ? 3 * kCoreTriangles : band ? 6 * kEllipseSegments : 6;
        gl::DrawArraysInstanced(GL_TRIANGLES, 0, vertices, static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    // Unbound so that later attribute calls elsewhere cannot alter the last mesh used here.
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
}

}  // namespace tb::backend
