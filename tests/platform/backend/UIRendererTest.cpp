// The interface renderer's ellipses, read back from a GL context: filled ones cover their whole
// outline, rings leave their middle alone or tint it, and nothing spills past the edge. Needs a
// GL context; SDL's offscreen driver gives one on Mesa without a display, and the test is
// skipped where none opens.
#ifdef TB_HAS_BACKEND

#include "platform/backend/UIRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/backend/GL.h"
#include "support/EngineFixture.h"
#include "support/OffscreenContext.h"

namespace tb::test {
namespace {

class UIRendererTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (const std::string why = gl_.Open(kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
        Screen::width = kWidth;
        Screen::height = kHeight;
    }
    void TearDown() override {
        renderer_.Shutdown();
        gl_.Close();
        EngineFixture::TearDown();
    }

    // One frame over black, read back.
    void DrawFrame() {
        Frames(1);
        backend::gl::Viewport(0, 0, kWidth, kHeight);
        backend::gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        backend::gl::Clear(GL_COLOR_BUFFER_BIT);
        renderer_.Draw(kWidth, kHeight);
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        backend::gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // One image of the sprite, `size` screen pixels square in the middle of a black screen.
    void DrawAlone(const std::string& sprite, float size, Color color) {
        if (canvas_ != nullptr) canvas_->SetActive(false);
        GameObject* canvas = canvas_ = Make({.name = "Canvas"});
        canvas->AddComponent<Canvas>();
        GameObject* o = Make({.name = sprite, .parent = canvas});
        const float reference = size / CanvasScaler::Scale();
        o->AddComponent<UIRect>(UIRectDef{.size = {reference, reference}});
        o->AddComponent<Image>(ImageDef{.sprite = sprite, .color = color});
        DrawFrame();
    }
    // Red of the pixel at a distance from the middle of the screen, along an angle.
    int RedAt(float radius, float degrees) const {
        const float a = degrees * 3.14159265f / 180.0f;
        const int x = static_cast<int>(std::floor(kWidth * 0.5f + radius * std::cos(a)));
        const int y = static_cast<int>(std::floor(kHeight * 0.5f + radius * std::sin(a)));
        return pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }

    // Widgets in drawing order on a fresh canvas, then one frame.
    struct Widget {
        const char* sprite;  // nullptr for a text label
        const char* text;
        Vector2 position;  // from the middle of the screen, reference pixels
        float size;
        Color color;
    };
    void DrawWidgets(std::initializer_list<Widget> widgets) {
        if (canvas_ != nullptr) canvas_->SetActive(false);
        GameObject* canvas = canvas_ = Make({.name = "Canvas"});
        canvas->AddComponent<Canvas>();
        for (const Widget& w : widgets) {
            GameObject* o = Make({.name = "Widget", .parent = canvas});
            o->AddComponent<UIRect>(UIRectDef{.position = w.position, .size = {w.size, w.size}});
            if (w.sprite != nullptr)
                o->AddComponent<Image>(ImageDef{.sprite = w.sprite, .color = w.color});
            else
                o->AddComponent<Text>(TextDef{.text = w.text, .fontSize = 40, .color = w.color});
        }
        DrawFrame();
    }

    static constexpr int kWidth = 1280, kHeight = 720;  // the reference size: a pixel a pixel
    OffscreenContext gl_;
    backend::UIRenderer renderer_;
    std::vector<uint8_t> pixels_;
    GameObject* canvas_ = nullptr;
};

TEST_F(UIRendererTest, EllipsesCoverTheirOutlineAndNothingOutsideIt) {
    // Red levels: shading moves a fill by up to a fifth either way, so "lit" means well above
    // black and "dark" means black; the under-tint of a joystick base is about a third.
    enum class Middle { Lit, Dark, Tinted };
    const struct {
        const char* sprite;
        float size;
        float rim;  // ring width in reference pixels, 0 for a filled shape
        Middle middle;
    } cases[] = {
        {"round", 160.0f, 0.0f, Middle::Lit},
        {"round", 31.0f, 0.0f, Middle::Lit},
        {"joystick_knob", 100.0f, 0.0f, Middle::Lit},
        {"ring", 150.0f, 5.0f, Middle::Dark},
        {"joystick_base", 210.0f, 5.0f, Middle::Tinted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.size));
        DrawAlone(c.sprite, c.size, Color::Rgb(255, 0, 0));
        const float r = c.size * 0.5f;
        for (float degrees = 0.0f; degrees < 360.0f; degrees += 7.0f) {
            EXPECT_GT(RedAt(r - 2.5f, degrees), 120) << "just inside the edge at " << degrees;
            EXPECT_EQ(RedAt(r + 2.0f, degrees), 0) << "just outside the edge at " << degrees;
            const float rim = c.rim * CanvasScaler::Scale();
            const float inner = c.rim > 0.0f ? r - rim - 3.0f : r * 0.5f;
            const int middle = RedAt(inner, degrees);
            switch (c.middle) {
                case Middle::Lit:
                    EXPECT_GT(middle, 160) << "inside at " << degrees;
                    break;
                case Middle::Dark:
                    EXPECT_EQ(middle, 0) << "inside the ring at " << degrees;
                    break;
                case Middle::Tinted:
                    EXPECT_NEAR(middle, 255 * 0.3, 25) << "inside the ring at " << degrees;
                    break;
            }
        }
        // The corners of the square around the shape stay untouched.
        EXPECT_EQ(RedAt(r * 1.35f, 45.0f), 0);
        EXPECT_EQ(RedAt(r * 1.35f, 225.0f), 0);
    }
}

// Rounded boxes, bars and plain rects as the interface draws them: over black, at half opacity
// (and dim enough that the shading never saturates), every pixel farther inside than the rim
// shows the box's shaded colour once (a gap leaves it black, an overlap blends it twice), the
// rim shows darker, and nothing lands outside the outline or past the fill.
TEST_F(UIRendererTest, BoxesShowTheirShapeOnceAtEveryPixel) {
    const struct {
        const char* sprite;
        Vector2 position;  // of the centre, from the middle of the screen
        Vector2 size;
        float fill;  // horizontal fill from the left; 1 for none
    } cases[] = {
        {"panel", {0.0f, 0.0f}, {300.0f, 200.0f}, 1.0f},
        {"panel", {0.3f, 0.0f}, {300.4f, 47.3f}, 1.0f},  // off the pixel grid, low and wide
        {"button_play", {10.5f, 0.0f}, {181.0f, 64.0f}, 1.0f},
        {"bar_health", {0.25f, 0.0f}, {400.0f, 22.0f}, 0.6f},
        {"bar_health", {0.0f, 0.0f}, {18.0f, 300.0f}, 1.0f},  // standing: the caps at the ends
        {"rect", {0.0f, 0.0f}, {120.0f, 80.0f}, 1.0f},        // on whole pixels
        {"rect", {0.5f, 0.0f}, {120.0f, 80.6f}, 0.5f},        // off them, cut
        {"card", {0.0f, 0.0f}, {9.0f, 9.0f}, 1.0f},           // smaller than its corners
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(c.size.x) + "x" +
                     std::to_string(c.size.y) + " fill " + std::to_string(c.fill));
        if (canvas_ != nullptr) canvas_->SetActive(false);
        GameObject* canvas = canvas_ = Make({.name = "Canvas"});
        canvas->AddComponent<Canvas>();
        GameObject* o = Make({.name = "Box", .parent = canvas});
        o->AddComponent<UIRect>(UIRectDef{.position = c.position, .size = c.size});
        o->AddComponent<Image>(
            ImageDef{.sprite = c.sprite,
                     .color = Color{0.8f, 0.0f, 0.0f, 0.5f},
                     .fillAmount = c.fill,
                     .fillMethod = c.fill < 1.0f ? FillMethod::Horizontal : FillMethod::None});
        DrawFrame();

        const backend::SpriteLook look = backend::LookOfSprite(c.sprite);
        const float scale = CanvasScaler::Scale();
        const float w = c.size.x * scale, h = c.size.y * scale;
        const float x0 = kWidth * 0.5f + c.position.x * scale - w * 0.5f;
        const float top = kHeight * 0.5f - c.position.y * scale - h * 0.5f;
        const float radius =
            std::min(look.radius < 0.0f ? 1e9f : look.radius * scale, std::min(w, h) * 0.5f);
        const float rim = look.border * scale;
        int inside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The rounded box's distance at the pixel's centre, picture rows from the top.
                const float lx = static_cast<float>(x) + 0.5f - x0;
                const float ly = static_cast<float>(kHeight - 1 - y) + 0.5f - top;
                const float qx = std::abs(lx - w * 0.5f) - w * 0.5f + radius;
                const float qy = std::abs(ly - h * 0.5f) - h * 0.5f + radius;
                const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                std::min(std::max(qx, qy), 0.0f) - radius;
                const int red = pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
                const bool cut = lx / w > c.fill;
                if (d > 1.0f || (cut && lx / w > c.fill + 1.0f / w)) {
                    ASSERT_EQ(red, 0) << "outside at " << x << "," << y;
                    continue;
                }
                if (cut || lx / w > c.fill - 1.0f / w) continue;  // the cut's own pixel
                const float lit = 102.0f * (1.0f + look.shade * (0.5f - ly / h));
                if (d < -rim - 1.0f) {
                    ++inside;
                    ASSERT_NEAR(red, lit, 2.0f) << "inside at " << x << "," << y;
                } else if (rim > 0.0f && d > -rim + 1.0f && d < -1.0f) {
                    ASSERT_NEAR(red, lit * 0.62f, 2.0f) << "on the rim at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inside, 0);
    }
}

// The inside mesh covers the ellipse's inner polygon exactly once: every triangle turns the
// same way, their areas add up to the polygon's, and each side of the polygon belongs to one
// triangle (a gap or an overlap would show as a missing or doubly blended sliver).
TEST(UIRendererMesh, CoreTrianglesTileTheInsidePolygonOnce) {
    constexpr int n = backend::UIRenderer::kEllipseSegments;
    auto corner = [](int i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        return std::pair{std::cos(a), std::sin(a)};
    };
    double area = 0.0;
    std::vector<int> sideUses(n, 0);
    for (const auto& t : backend::UIRenderer::CoreTriangles()) {
        const auto [ax, ay] = corner(t[0]);
        const auto [bx, by] = corner(t[1]);
        const auto [cx, cy] = corner(t[2]);
        const double twice = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        EXPECT_GT(twice, 1e-6) << t[0] << " " << t[1] << " " << t[2];
        area += twice * 0.5;
        for (int k = 0; k < 3; ++k) {
            const int a = t[k], b = t[(k + 1) % 3];
            if ((a + 1) % n == b) ++sideUses[a];
            if ((b + 1) % n == a) ++sideUses[b];
        }
    }
    EXPECT_NEAR(area, 0.5 * n * std::sin(2.0 * 3.14159265358979 / n), 1e-9);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(sideUses[i], 1) << "side " << i;
}

// Widgets that share a program and a texture are drawn in one call when nothing drawn between
// them overlaps, and the picture is what drawing them one by one in order gives.
TEST_F(UIRendererTest, DrawCallsJoinOnlyWhereNothingBetweenThemOverlaps) {
    const Color white = Color::White(), red = Color::Rgb(255, 0, 0), blue = Color::Rgb(0, 0, 255);
    // A red square over a blue disc over a white square: the second square would land under
    // the disc if it joined the first one's call.
    DrawWidgets({{"rect", nullptr, {0.0f, 0.0f}, 200.0f, white},
                 {"round", nullptr, {0.0f, 0.0f}, 150.0f, blue},
                 {"rect", nullptr, {0.0f, 0.0f}, 60.0f, red}});
    EXPECT_GT(RedAt(0.0f, 0.0f), 200) << "the last square is drawn over the disc";
    EXPECT_LT(RedAt(50.0f, 0.0f), 60) << "the disc covers the first square";
    EXPECT_GT(RedAt(90.0f, 0.0f), 200) << "the first square shows round the disc";
    EXPECT_EQ(renderer_.DrawCallsLastFrame(), 4) << "square, disc inside, disc rim, square";

    // Four buttons apart, each a disc with its label: the discs' insides and rims each go in
    // one call, and so do the labels, whose pictures share the text atlas.
    DrawWidgets({{"round", nullptr, {-450.0f, 0.0f}, 160.0f, blue},
                 {nullptr, "A", {-450.0f, 0.0f}, 160.0f, white},
                 {"round", nullptr, {-150.0f, 0.0f}, 160.0f, blue},
                 {nullptr, "B", {-150.0f, 0.0f}, 160.0f, white},
                 {"round", nullptr, {150.0f, 0.0f}, 160.0f, blue},
                 {nullptr, "C", {150.0f, 0.0f}, 160.0f, white},
                 {"round", nullptr, {450.0f, 0.0f}, 160.0f, blue},
                 {nullptr, "D", {450.0f, 0.0f}, 160.0f, white}});
    EXPECT_EQ(renderer_.DrawCallsLastFrame(), 3);
    // Each label shows on its disc: white letters over blue.
    for (const float x : {-450.0f, -150.0f, 150.0f, 450.0f}) {
        int white = 0;
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx) {
                const size_t i = (static_cast<size_t>(kHeight / 2 + dy) * kWidth +
                                  static_cast<size_t>(kWidth / 2 + static_cast<int>(x) + dx)) *
                                 4;
                if (pixels_[i] > 200 && pixels_[i + 1] > 200) ++white;
            }
        EXPECT_GT(white, 20) << "label at " << x;
    }

    // Discs on both sides of a square leave the space between them free: a second square in
    // the middle joins the first one's call, drawn after it.
    DrawWidgets({{"rect", nullptr, {0.0f, 0.0f}, 200.0f, white},
                 {"round", nullptr, {-450.0f, 0.0f}, 160.0f, blue},
                 {"round", nullptr, {450.0f, 0.0f}, 160.0f, blue},
                 {"rect", nullptr, {0.0f, 0.0f}, 60.0f, red}});
    EXPECT_EQ(renderer_.DrawCallsLastFrame(), 3) << "squares, discs' insides, discs' rims";
    EXPECT_GT(RedAt(0.0f, 0.0f), 200);
    EXPECT_LT(pixels_[(static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4 + 1], 60)
        << "the red square is over the white one";
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
