#include "platform/web/Page.h"

#include <emscripten.h>
#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/backend/GL.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/UIRenderer.h"
#include "platform/web/AllocationCount.h"
#include "platform/web/FrameRateJudge.h"
#include "platform/web/PageInput.h"
#include "platform/web/WebAudioOutput.h"

namespace tb::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a stall (tab switch, slow frame) counts as 0.1 s
constexpr size_t kStatFrames = 120;
// The first frames after a change of the drawing buffer are left out of the frame rate's
// judgement; each step down shrinks both sides by kScaleStep.
constexpr long kSettleFrames = 10;
constexpr double kScaleStep = 0.8;
// Sound synthesis per frame, while the clips are being made (the first second or so).
constexpr double kSynthesisMs = 4.0;

// JavaScript inside: clang-format would split its arrows.
// clang-format off
// Full screen needs a user gesture: this runs inside the first touch's end. Orientation locks
// only work in full screen, and only on some browsers; a refusal is not an error.
EM_JS(void, tb_page_fullscreen, (), {
    const el = document.documentElement;
    if (document.fullscreenElement || !el.requestFullscreen) return;
    el.requestFullscreen({navigationUI : 'hide'})
        .then(() =>
                   {
                       if (screen.orientation && screen.orientation.lock)
                           return screen.orientation.lock('landscape');
                   })
        .catch(() => {});
});

EM_JS(void, tb_page_ready, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});

// The page's ?pixels=N (see index.html); 0 when not given.
EM_JS(double, tb_page_max_pixels, (), {
    return Module.tbMaxPixels || 0;
});
// clang-format on

struct Page;

// Draws the frame in the engine's drawing phase, while every object of the frame still exists.
class PageRenderSystem : public System {
  public:
    // Runs last in each engine Step.
    void Draw() override;
    Page* page = nullptr;
};

struct Page {
    PageOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    backend::SceneRenderer scene;
    backend::UIRenderer ui;
    WebAudioOutput sound;
    PageInput input{Input::Feed()};
    PageStats stats;
    double lastMs = -1.0;
    double maxPixels = 0.0;    // the drawing buffer's budget, lowered by a slow frame rate
    bool resizeDue = true;     // the page changed size or density
    bool pixelsFixed = false;  // the page asked for a size: kept whatever the frame rate
    FrameRateJudge judge;
    bool touchSeen = false;
    bool upright = false;  // page taller than wide
    std::array<double, kStatFrames> intervals{};
    std::array<double, kStatFrames> steps{};
    std::array<double, kStatFrames> sorted{};

    void Resize() {
        double cssW = 0.0, cssH = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        if (cssW <= 0.0 || cssH <= 0.0) return;
        // A phone turned upright shows the page's "turn your phone" prompt over the game;
        // the bout pauses under it rather than go on unseen.
        const bool portrait = cssH > cssW;
        if (portrait && !upright && touchSeen) PauseGame();
        upright = portrait;
        const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio());
        const double cap = std::sqrt(maxPixels / (cssW * cssH));
        const double scale = std::min(dpr, cap);
        const int pw = std::max(1, static_cast<int>(std::lround(cssW * scale)));
        const int ph = std::max(1, static_cast<int>(std::lround(cssH * scale)));
        stats.pixelScale = static_cast<double>(pw) / cssW;
        input.SetScale(static_cast<float>(stats.pixelScale));
        if (pw == stats.pixelWidth && ph == stats.pixelHeight) return;
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        stats.pixelWidth = pw;
        stats.pixelHeight = ph;
        Screen::width = pw;
        Screen::height = ph;
        Camera::OnScreenResized();
    }

    // The median of the last `n` entries of a ring (at most its size), without allocating.
    double Median(const std::array<double, kStatFrames>& ring, size_t n) {
        n = std::min({n, static_cast<size_t>(stats.frames), kStatFrames});
        if (n == 0) return 0.0;
        for (size_t i = 0; i < n; ++i)
            sorted[i] =
                ring[static_cast<size_t>(stats.frames - 1 - static_cast<long>(i)) % kStatFrames];
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(n / 2),
                         sorted.begin() + static_cast<long>(n));
        return sorted[n / 2];
    }

    // A mean frame rate below the floor over the last window takes the drawing buffer a step
    // down, as far as the options allow. It does not step up again: rAF caps the rate at the
    // display's, so room to spare cannot be seen, and a buffer that was too slow stays so.
    void JudgeFrameRate(double intervalMs) {
        if (sound.Synthesising()) {
            // Those frames are slow for the sound's sake, not the drawing's.
            judge.Restart(kSettleFrames);
            return;
        }
        if (pixelsFixed || judge.Add(intervalMs) != FrameRateJudge::Verdict::Slow) return;
        if (stats.pixelScale <= options.minScale * 1.01) return;
        double cssW = 0.0, cssH = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        if (cssW <= 0.0 || cssH <= 0.0) return;
        const double scale = std::max(options.minScale, stats.pixelScale * kScaleStep);
        maxPixels = scale * scale * cssW * cssH;
        resizeDue = true;
        judge.Restart(kSettleFrames);
        ++stats.scaleSteps;
        Log::Info("PAGE: %.0f fps: drawing at %.2f buffer pixels per page pixel from now on",
                  judge.LastFps(), scale);
    }

    void Frame() {
        if (stats.hidden) return;
        Engine& engine = Engine::Get();
        if (engine.QuitRequested()) {
            emscripten_cancel_main_loop();
            Log::Info("PAGE: the game quit; reload the page to play again");
            return;
        }
        if (resizeDue) {
            resizeDue = false;
            Resize();
        }
        // The drawing system goes away with an engine reset; put it back.
        if (PageRenderSystem* rs = engine.FindSystem<PageRenderSystem>();
            rs == nullptr || rs->page != this)
            engine.GetSystem<PageRenderSystem>().page = this;

        const double now = emscripten_get_now();
        float dt = lastMs < 0.0 ? kFirstFrame : static_cast<float>((now - lastMs) / 1000.0);
        const double interval = lastMs < 0.0 ? 1000.0 / 60.0 : now - lastMs;
        lastMs = now;
        dt = std::clamp(dt, 0.0f, kMaxFrame);

        if (options.beforeFrame) options.beforeFrame();
        const long beforeStep = AllocationsSoFar();
        const long beforeDraw = stats.pageAllocations;
        if (options.step)
            options.step(dt);
        else
            engine.Step(dt);
        stats.gameAllocations +=
            AllocationsSoFar() - beforeStep - (stats.pageAllocations - beforeDraw);
        const long afterStep = AllocationsSoFar();
        sound.Pump(kSynthesisMs);
        const size_t slot = static_cast<size_t>(stats.frames) % kStatFrames;
        intervals[slot] = interval;
        steps[slot] = emscripten_get_now() - now;
        ++stats.frames;
        if (stats.frames % 30 == 0) {
            stats.medianIntervalMs = Median(intervals, kStatFrames);
            stats.medianStepMs = Median(steps, kStatFrames);
        }
        JudgeFrameRate(interval);
        stats.pageAllocations += AllocationsSoFar() - afterStep;
        if (stats.frames == 1) tb_page_ready();
    }

    // Opens the bout's pause panel, as a window losing focus does on the desktop.
    void PauseGame() {
        if (!Input::onFocusLost) return;
        try {
            Input::onFocusLost();
        } catch (const std::exception& e) {
            Log::Debug("PAGE: focus-lost hook failed: %s", e.what());
        }
    }

    // Runs inside every touch end, click and key press: the browsers' user gestures.
    void Gesture(bool touch) {
        WebAudioOutput::Unlock();
        if (touch && !touchSeen) tb_page_fullscreen();
        touchSeen = touchSeen || touch;
    }

    void SetHidden(bool hidden) {
        if (hidden == stats.hidden) return;
        stats.hidden = hidden;
        if (hidden) {
            input.ReleaseAll();
            WebAudioOutput::Suspend();
            PauseGame();
        } else {
            WebAudioOutput::Resume();
            lastMs = -1.0;  // the hidden time is not game time
            judge.Restart(kSettleFrames);
        }
    }
};

void PageRenderSystem::Draw() {
    if (page == nullptr) return;
    const long allocated = AllocationsSoFar();
    page->scene.Draw(page->stats.pixelWidth, page->stats.pixelHeight);
    page->ui.Draw(page->stats.pixelWidth, page->stats.pixelHeight);
    page->stats.sceneBatches = page->scene.DrawCallsLastFrame();
    page->stats.sceneInstances = page->scene.InstancesLastFrame();
    page->stats.interfaceRuns = page->ui.DrawCallsLastFrame();
    page->stats.pageAllocations += AllocationsSoFar() - allocated;
}

Page* thePage = nullptr;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    p.input.Touch(type, *e);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) p.Gesture(true);
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    p.input.Mouse(type, *e);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) p.Gesture(false);
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Page& p = *static_cast<Page*>(user);
    const bool ours = p.input.Key(type, *e);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) p.Gesture(false);
    return ours ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<Page*>(user)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<Page*>(user)->input.ReleaseAll();
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<Page*>(user)->resizeDue = true;
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("PAGE: the browser dropped the WebGL context; reload the page to go on");
    emscripten_cancel_main_loop();
    return EM_FALSE;
}

void RunFrame(void* page) {
    static_cast<Page*>(page)->Frame();
}

void Listen(Page& p) {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(kCanvas, &p, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &p, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &p, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &p, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, &p, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(win, &p, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(win, &p, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(win, &p, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(win, &p, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(&p, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(win, &p, EM_TRUE, OnBlur);
    // Turning the phone, full screen and a change of zoom (density) all resize the window.
    emscripten_set_resize_callback(win, &p, EM_TRUE, OnResize);
    emscripten_set_webglcontextlost_callback(kCanvas, &p, EM_TRUE, OnContextLost);
}

}  // namespace

const PageStats& Stats() {
    static const PageStats none;
    return thePage ? thePage->stats : none;
}

int RunPage(const PageOptions& options) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;  // opaque anyway: nothing to multiply
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        std::fprintf(stderr, "PAGE: this browser has no WebGL 2 (error %d)\n",
                     static_cast<int>(context));
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    backend::gl::isES = true;
    if (const std::string missing = backend::gl::Load(emscripten_webgl_get_proc_address);
        !missing.empty()) {
        std::fprintf(stderr, "PAGE: the browser's WebGL lacks %s\n", missing.c_str());
        return 1;
    }
    Log::Info("PAGE: %s on %s", reinterpret_cast<const char*>(backend::gl::GetString(GL_VERSION)),
              reinterpret_cast<const char*>(backend::gl::GetString(GL_RENDERER)));

    // Lives as long as the page: the browser owns the loop from here on.
    static Page page;
    thePage = &page;
    page.options = options;
    page.judge = FrameRateJudge({.lowFps = options.lowFps});
    page.pixelsFixed = tb_page_max_pixels() > 0.0;
    page.maxPixels = page.pixelsFixed ? tb_page_max_pixels() : options.maxPixels;
    page.context = context;
    std::string error;
    if (!page.scene.Init(error) || !page.ui.Init(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The browser's software GL runs an instanced call as one draw per instance.
    page.scene.MergeStillBatches(true, true);
    // It also starts on a flushed part of the frame while the page sends the rest: SwiftShader's
    // share of a bout frame 21.6 -> 18.1 ms (medians of three alternated traces at 930x430).
    page.scene.FlushEarly(true);
    if (page.sound.Open()) Audio::SetSink(&page.sound);
    page.Resize();
    Listen(page);
    // 0 fps: the browser's animation frames; simulate an infinite loop so main's locals live on.
    emscripten_set_main_loop_arg(RunFrame, &page, 0, EM_TRUE);
    return 0;
}

}  // namespace tb::web
