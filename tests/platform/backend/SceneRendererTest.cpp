// The 3D renderer across scene loads: what it holds for one scene goes with that scene, and a
// texture made again with the same look (every load) keeps its image. Needs a GL context; SDL's
// offscreen driver gives one on Mesa without a display, and the test is skipped where none opens.
#ifdef TB_HAS_BACKEND

#include "platform/backend/SceneRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/SettingsStore.h"
#include "platform/backend/GL.h"
#include "scenes/GamePlayScene.h"
#include "support/OffscreenContext.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

class SceneRendererTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (const std::string why = gl_.Open(kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
    }
    void TearDown() override {
        renderer_.Shutdown();
        gl_.Close();
        SceneFixture::TearDown();
    }

    // Loads the bout scene afresh (as a restart does) and draws a few of its frames.
    void LoadAndDraw() {
        renderer_.OnSceneUnload();  // what the engine's unload tells the window's drawing system
        LoadBoutAfterRestart();     // the arena at once, no entrance first
        for (int i = 0; i < 3; ++i) {
            Engine::Get().Step(kFrame);
            renderer_.Draw(kWidth, kHeight);
        }
    }

    std::vector<uint8_t> ReadFrame() const {
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        backend::gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static constexpr int kWidth = 320, kHeight = 180;
    OffscreenContext gl_;
    backend::SceneRenderer renderer_;
};

TEST_F(SceneRendererTest, ReloadingTheSceneHoldsOnlyWhatTheCurrentSceneDraws) {
    PrepareDirectBoutStart();
    LoadAndDraw();
    const size_t firstLoad = renderer_.BatchCount();
    ASSERT_GT(firstLoad, 0u);
    ASSERT_GT(renderer_.TextureCount(), 0u) << "the arena has textured surfaces";
    // Each load dresses the crowd and the ring at random from the arena's looks, so the
    // counts vary a little; they must not grow with the number of loads.
    size_t most = 0;
    for (int reload = 0; reload < 30; ++reload) {
        LoadAndDraw();
        most = std::max(most, renderer_.BatchCount());
        EXPECT_LE(renderer_.TextureCount(), Texture::All().size());
    }
    EXPECT_LE(most, firstLoad + 3) << "batches of earlier loads are still held";
}

// Pixels that differ by more than a faint step in any channel.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > 8) {
                ++n;
                break;
            }
    return n;
}

TEST_F(SceneRendererTest, FramesKeepingTheDepthBufferLookLikeClearedOnes) {
    PrepareDirectBoutStart();
    LoadAndDraw();
    GameObject* arena = Engine::Get().Find("Arena");
    ASSERT_NE(arena, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    GameObject* camera = Camera::Main()->gameObject;
    const Vector3 start = camera->Position(), back = -camera->Forward();
    // What a stale depth would spoil: surfaces that go and come back farther away, frames of
    // both parities, and pixels no surface covers.
    struct Shot {
        float pullBack;  // metres behind the starting point
        bool arenaShown;
    };
    const Shot shots[] = {{0.0f, true},  {0.0f, false}, {3.0f, true},  {3.0f, true},
                          {1.0f, false}, {6.0f, true},  {6.0f, false}, {0.0f, true}};
    auto film = [&] {
        std::vector<std::vector<uint8_t>> frames;
        for (const Shot& shot : shots) {
            camera->SetPosition(start + back * shot.pullBack);
            arena->SetActive(shot.arenaShown);
            renderer_.Draw(kWidth, kHeight);
            frames.push_back(ReadFrame());
        }
        return frames;
    };
    const auto cleared = film();
    renderer_.ReuseDepthBetweenFrames(true);
    const auto kept = film();
    renderer_.ReuseDepthBetweenFrames(false);
    // The two depth mappings may settle a handful of edge pixels differently.
    const int allowed = kWidth * kHeight / 200;
    for (size_t i = 0; i < std::size(shots); ++i)
        EXPECT_LE(DifferingPixels(cleared[i], kept[i]), allowed) << "frame " << i;
}

// Inside the hall no background is drawn: the hall's surfaces and its sky panels must cover
// every pixel, or a pixel keeps what an earlier frame left there. The buffer is painted magenta
// before each frame; none of it may show through, wherever in the hall the camera looks.
TEST_F(SceneRendererTest, NoPixelOfAnEarlierFrameShowsFromAnywhereInTheHall) {
    PrepareDirectBoutStart();
    LoadAndDraw();
    ASSERT_NE(Camera::Main(), nullptr);
    GameObject* camera = Camera::Main()->gameObject;
    struct Shot {
        const char* what;
        Vector3 position;
        Vector3 euler;  // pitch, yaw, roll in degrees
    };
    const Shot shots[] = {
        {"the bout's own view", camera->Position(), EulerAngles(camera->Rotation())},
        {"at the open side, from the ring", {0.0f, 1.5f, 0.0f}, {0.0f, 180.0f, 0.0f}},
        {"up at the ceiling", {0.0f, 1.5f, 0.0f}, {-89.0f, 0.0f, 0.0f}},
        {"low, along the floor to a far corner", {5.0f, -0.4f, -5.0f}, {-5.0f, 30.0f, 0.0f}},
        {"low, under a side wall", {10.5f, -0.4f, 9.0f}, {-25.0f, 90.0f, 0.0f}},
        {"high in a near corner, across the hall", {11.0f, 7.0f, -11.0f}, {35.0f, -45.0f, 0.0f}},
        {"over a side stand, at the far corner", {9.0f, 3.0f, 0.0f}, {-10.0f, 30.0f, 0.0f}},
        {"into a near corner", {-8.0f, 2.0f, -8.0f}, {0.0f, 225.0f, 0.0f}},
    };
    renderer_.ReuseDepthBetweenFrames(true);
    for (const Shot& shot : shots) {
        camera->SetPosition(shot.position);
        camera->SetRotation(Euler(shot.euler));
        for (int frame = 0; frame < 3; ++frame) {  // both halves of the depth range
            backend::gl::ClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            backend::gl::Clear(GL_COLOR_BUFFER_BIT);
            renderer_.Draw(kWidth, kHeight);
        }
        const std::vector<uint8_t> rgba = ReadFrame();
        int magenta = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            magenta += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255;
        EXPECT_EQ(magenta, 0) << shot.what;
    }
    renderer_.ReuseDepthBetweenFrames(false);
}

// Merged meshes stand in for instanced calls: the bout must look the same frame by frame while
// the scenery stays merged and the figures move, and the still batches must be merged once and
// kept, not built again every frame. Two renderers draw the same frames, one merging the still
// batches and streaming the changing ones.
TEST_F(SceneRendererTest, MergedStillBatchesDrawTheSamePictureAsInstancedOnes) {
    PrepareDirectBoutStart();
    LoadAndDraw();
    backend::SceneRenderer merging;
    std::string error;
    ASSERT_TRUE(merging.Init(error)) << error;
    merging.MergeStillBatches(true, true);
    // Placing the vertices on the CPU rounds a little differently: a few edge pixels may flip.
    const int allowed = kWidth * kHeight / 2000;
    int built = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Engine::Get().Step(kFrame);
        renderer_.Draw(kWidth, kHeight);
        const std::vector<uint8_t> instanced = ReadFrame();
        merging.Draw(kWidth, kHeight);
        EXPECT_LE(DifferingPixels(instanced, ReadFrame()), allowed) << "frame " << frame;
        if (frame > 0) {
            EXPECT_GT(merging.MergedLastFrame(), 0) << "frame " << frame;
        }
        built += merging.MergesBuiltLastFrame();
    }
    EXPECT_LE(built, static_cast<int>(merging.BatchCount())) << "still batches built again";
    merging.Shutdown();
}

TEST(ViewInsideRoomTest, HoldsOnlyWhereTheNearPlaneStaysInside) {
    const glm::mat4 room = glm::translate(glm::mat4(1.0f), Vector3(10.0f, 0.0f, 0.0f));
    const Vector3 centre{0.0f, 2.0f, 0.0f}, half{5.0f, 2.0f, 5.0f};
    struct Case {
        const char* what;
        Vector3 eye;
        bool inside;
    } cases[] = {
        {"in the middle", {10.0f, 2.0f, 0.0f}, true},
        {"in the middle of the room's own space, not the world's", {0.0f, 2.0f, 0.0f}, false},
        {"near a wall, by more than the margin", {14.0f, 2.0f, 4.0f}, true},
        {"near a wall, by less than the margin", {14.7f, 2.0f, 0.0f}, false},
        {"under the floor", {10.0f, -0.1f, 0.0f}, false},
        {"over the ceiling", {10.0f, 4.5f, 0.0f}, false},
        {"outside, beyond a corner", {16.0f, 2.0f, -6.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::ViewInsideRoom(room, centre, half, c.eye, 0.5f), c.inside) << c.what;
}

// The view test that keeps instances out of view from being sent: a sphere is left out only
// when no part of it can show, so nothing at the edge of the picture pops in or out.
TEST(SphereInViewTest, LeavesOutOnlySpheresWhollyOutsideTheView) {
    Engine::Get().Reset();
    GameObject* eye = Engine::Get().CreateObject({.name = "Eye"});  // at the origin, facing +Z
    auto* camera = eye->AddComponent<Camera>(
        CameraDef{.fieldOfView = 60.0f, .nearClipPlane = 0.3f, .farClipPlane = 500.0f});
    camera->aspect = 16.0f / 9.0f;
    const glm::mat4 viewProj = camera->ViewProjection();
    // At 10 m ahead the view reaches 10.26 m to either side and 5.77 m up and down; (12, 0, 10)
    // lies 1.2 m outside its right edge, (0, 7, 10) 1.1 m above its top.
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool shown;
    } cases[] = {
        {"ahead", {0.0f, 0.0f, 10.0f}, 0.1f, true},
        {"behind", {0.0f, 0.0f, -10.0f}, 1.0f, false},
        {"behind, reaching past the near plane", {0.0f, 0.0f, -1.0f}, 2.0f, true},
        {"right of the edge", {12.0f, 0.0f, 10.0f}, 0.5f, false},
        {"right of the edge, reaching over it", {12.0f, 0.0f, 10.0f}, 3.0f, true},
        {"left of the edge", {-12.0f, 0.0f, 10.0f}, 0.5f, false},
        {"left of the edge, reaching over it", {-12.0f, 0.0f, 10.0f}, 3.0f, true},
        {"above the top", {0.0f, 7.0f, 10.0f}, 0.5f, false},
        {"above the top, reaching over it", {0.0f, 7.0f, 10.0f}, 2.0f, true},
        {"below the bottom, reaching over it", {0.0f, -7.0f, 10.0f}, 2.0f, true},
        {"past the far plane", {0.0f, 0.0f, 520.0f}, 5.0f, false},
        {"past the far plane, reaching over it", {0.0f, 0.0f, 520.0f}, 30.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::SphereInView(viewProj, c.centre, c.radius), c.shown) << c.what;
    Engine::Get().Reset();
}

TEST_F(SceneRendererTest, InstancesBehindTheCameraAreNotSent) {
    PrepareDirectBoutStart();
    LoadAndDraw();
    ASSERT_NE(Camera::Main(), nullptr);
    GameObject* camera = Camera::Main()->gameObject;
    // Looking at the ring, the camera's own side of the hall is behind it; looking away from
    // the ring, most of the arena is.
    renderer_.Draw(kWidth, kHeight);
    const int culledFacingRing = renderer_.CulledLastFrame();
    EXPECT_GT(culledFacingRing, 0);
    camera->SetRotation(camera->Rotation() *
                        glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0)));
    renderer_.Draw(kWidth, kHeight);
    EXPECT_GT(renderer_.CulledLastFrame(), culledFacingRing);
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
