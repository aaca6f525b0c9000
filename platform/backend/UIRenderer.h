#pragma once
// Draws the user interface on top of the scene: UISystem's widgets back to front. Sprites are
// drawn procedurally from their names (rounded rects, circles, bars, panels, joystick parts,
// registered portraits as faces, others as silhouettes with initials); labels come from the text
// cache.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/backend/GL.h"
#include "platform/backend/TextCache.h"

namespace tb {
class Image;
class Text;
struct UIDrawItem;
}  // namespace tb

namespace tb::backend {

// How a sprite name is drawn.
enum class SpriteKind { Rect, RoundedRect, Ellipse, Ring, Portrait };

struct SpriteLook {
    SpriteKind kind = SpriteKind::Rect;
    float radius = 0.0f;     // corner radius, reference pixels (RoundedRect); < 0: half the height
    float border = 0.0f;     // darker rim, reference pixels
    float shade = 0.0f;      // top-to-bottom light falloff
    bool ringUnder = false;  // joystick base: a translucent disc inside a ring
};

// The look of a sprite name; unknown names are portraits.
SpriteLook LookOfSprite(const std::string& sprite);

class UIRenderer {
  public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init(std::string& error);
    void Shutdown();
    // Draws every widget of UISystem over what is in the frame.
    void Draw(int pixelWidth, int pixelHeight);

    int DrawCallsLastFrame() const { return drawCalls_; }

    // Segments of the ellipse meshes: the polygons stay within half a pixel of a 200 px circle.
    static constexpr int kEllipseSegments = 32;
    // The inside polygon's triangles, corners as segment numbers: an axis-aligned square on
    // four corners, then each cap between it and the rim halved again and again. A software
    // rasteriser shades whole blocks of pixels, and a fan's slivers meeting at the centre
    // leave nearly every block partly covered, by several triangles at once.
    static constexpr int kCoreTriangles = kEllipseSegments - 2;
    static std::array<std::array<int, 3>, kCoreTriangles> CoreTriangles();

  private:
    struct Quad {
        glm::vec4 rect;  // pixels: x, y, width, height
        glm::vec4 color;
        glm::vec4 shape;  // per program, see the fragment shader
        glm::vec4 fill;   // method, amount, origin, clockwise
        glm::vec4 uv;     // u0, v0, u1, v1
    };

    void AddImage(const UIDrawItem& item);
    void AddText(const UIDrawItem& item, float screenScale);
    // The kept part of a label's picture whose line box starts at x, y, stretched by `scale`.
    void PushText(const TextImage& t, float x, float y, float scale, glm::vec4 color);
    // A bright, gently pulsing frame around the button the keyboard focus is on.
    void AddFocus(const UIDrawItem& item, float screenScale);
    // kEllipse draws only an ellipse's border band and kCore its inside (see Push), each on a
    // mesh of its own; the others draw the whole quad.
    enum ProgramId { kBox, kEllipse, kRadial, kText, kPortrait, kFace, kCore, kProgramCount };
    // Quads a frame has room for before its lists grow.
    static constexpr size_t kQuadRoom = 1024;
    struct Program {
        GLuint id = 0;
        GLint screen = -1, tex = -1;
    };
    struct Run {
        size_t start = 0, count = 0;
        int program = kBox;
        GLuint texture = 0;
        bool opaque = false;  // drawn without blending: every pixel it covers is replaced
    };

    // Adds the quad to the latest run of its program and texture when no quad drawn after
    // that run overlaps it (so moving it there changes no pixel), else starts a run: a
    // software renderer pays for every draw call on the main thread.
    void Push(const Quad& quad, int program, GLuint texture, bool opaque = false);
    // An ellipse as two draws: the inside, where nothing but the colour and the shade varies,
    // in kCore, and the band along the rim and the edge in kEllipse. The per-pixel distance
    // maths then runs on a thin ring instead of the whole square. `inside` is false for a
    // ring with nothing under it.
    void PushEllipse(const Quad& quad, bool inside);
    void Submit(int pixelWidth, int pixelHeight);
    const std::string& InitialsOf(const std::string& sprite);

    Program programs_[kProgramCount];
    GLuint vao_ = 0, corners_ = 0, instances_ = 0, white_ = 0;
    GLuint coreVao_ = 0, coreMesh_ = 0, bandVao_ = 0, bandMesh_ = 0;
    size_t capacity_ = 0;
    std::vector<Quad> quads_;      // this frame's, in the order they were added
    std::vector<uint32_t> runOf_;  // the run each of quads_ belongs to
    std::vector<Quad> ordered_;    // quads_ run by run, as they are sent
    std::vector<Run> runs_;        // quads sharing a program and texture, in drawing order
    TextCache text_;
    std::unordered_map<std::string, std::string> initials_;
    int drawCalls_ = 0;
    int uniformWidth_ = 0, uniformHeight_ = 0;  // the screen size the programs hold
};

}  // namespace tb::backend
