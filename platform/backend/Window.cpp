#include "platform/backend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/backend/GL.h"
#include "platform/backend/InputMapper.h"
#include "platform/backend/PngWriter.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/SoundOutput.h"
#include "platform/backend/UIRenderer.h"

namespace tb::backend {

namespace {

constexpr float kScriptedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a stall (window drag, breakpoint) counts as 0.1 s
constexpr int kDefaultScreenshotFrames = 60;
constexpr int kDefaultRefreshRate = 60;
// Frames over which a vsync that is asked for but does not hold back the loop is noticed.
constexpr int kVsyncProbeFrames = 120;

struct Frame;

// Draws the frame in the engine's drawing phase, while every object of the frame still exists.
class RenderSystem : public System {
  public:
    // Runs last in each engine Step.
    void Draw() override;
    // Runs when the engine unloads the scene: the renderer lets go of what it held for it.
    void OnSceneUnload() override;
    Frame* frame = nullptr;
};

struct Frame {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SceneRenderer scene;
    UIRenderer ui;
    int pixelWidth = 1280, pixelHeight = 720;
    bool capture = false;  // read the frame back after drawing
    std::vector<uint8_t> pixels;
    bool captured = false;

    void DrawAll() {
        scene.Draw(pixelWidth, pixelHeight);
        ui.Draw(pixelWidth, pixelHeight);
        if (capture) Capture();
    }

    void Capture() {
        const size_t row = static_cast<size_t>(pixelWidth) * 4;
        std::vector<uint8_t> raw(row * static_cast<size_t>(pixelHeight));
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadBuffer(GL_BACK);
        gl::ReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        pixels.resize(raw.size());
        // GL rows run bottom to top; PNG rows top to bottom. The window is opaque.
        for (int y = 0; y < pixelHeight; ++y) {
            const uint8_t* src = &raw[static_cast<size_t>(pixelHeight - 1 - y) * row];
            uint8_t* dst = &pixels[static_cast<size_t>(y) * row];
            std::copy(src, src + row, dst);
            for (size_t x = 3; x < row; x += 4)
                dst[x] = 255;
        }
        captured = true;
    }
};

void RenderSystem::Draw() {
    if (frame != nullptr) frame->DrawAll();
}

void RenderSystem::OnSceneUnload() {
    if (frame != nullptr) frame->scene.OnSceneUnload();
}

void SetCoreAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

void SetESAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

SDL_Window* MakeWindow(const WindowOptions& o) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow("Turnbuckle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(320, o.width), std::max(200, o.height), flags);
}

// A 3.3 core context, or ES 3.0 where the desktop profile is missing.
bool OpenContext(const WindowOptions& o, Frame& f, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool es = attempt == 1;
        if (es)
            SetESAttributes();
        else
            SetCoreAttributes();
        f.window = MakeWindow(o);
        if (f.window == nullptr) {
            error = std::string("WINDOW: cannot open a window: ") + SDL_GetError();
            return false;
        }
        f.context = SDL_GL_CreateContext(f.window);
        if (f.context != nullptr) {
            gl::isES = es;
            return true;
        }
        error = std::string("WINDOW: no OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(f.window);
        f.window = nullptr;
    }
    return false;
}

void SetSwapInterval(bool benchmark) {
    if (benchmark) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive vsync tears instead of stalling a late frame; plain vsync, then none.
    if (SDL_GL_SetSwapInterval(-1) == 0) return;
    if (SDL_GL_SetSwapInterval(1) == 0) return;
    SDL_GL_SetSwapInterval(0);
}

void UpdateSizes(Frame& f, InputMapper& mapper) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(f.window, &ww, &wh);
    SDL_GL_GetDrawableSize(f.window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    f.pixelWidth = pw;
    f.pixelHeight = ph;
    mapper.SetWindowSize(ww, wh, pw, ph);
    if (Screen::width != pw || Screen::height != ph) {
        Screen::width = pw;
        Screen::height = ph;
        Camera::OnScreenResized();
    }
}

// The refresh rate of the display the window is on (60 when the display does not say).
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kDefaultRefreshRate;
}

double Seconds(Uint64 counter, double ticks) {
    return static_cast<double>(counter) / ticks;
}

// The frame of a window left open for the exit: still reachable, never destroyed.
Frame* leftForExit = nullptr;

void NotifyFocusLost() {
    try {
        Input::FocusLost();
    } catch (const std::exception& e) {
        Log::Debug("WINDOW: focus-lost hook failed: %s", e.what());
    }
}

// What the first frame does without: a player sees the game a few milliseconds sooner, and
// a run of one frame never opens them.
void OpenAfterFirstFrame(SoundOutput& sound) {
    // Game controllers are a bonus: without the subsystem the keyboard and the mouse remain.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
        Log::Info("WINDOW: no game controller support: %s", SDL_GetError());
    if (!sound.Open() && Audio::Sink() == &sound) Audio::SetSink(nullptr);
}

}  // namespace

double FramePacer::Wait(double now) {
    if (period_ <= 0.0) return 0.0;
    if (next_ < 0.0) next_ = now;
    const double target = next_ + period_;
    if (now < target) {
        next_ = target;
        return target - now;
    }
    // Late: no wait; more than a frame late, the schedule starts again from now.
    next_ = now - target > period_ ? now : target;
    return 0.0;
}

bool IsSoftwareRenderer(const char* renderer) {
    if (renderer == nullptr) return false;
    const std::string_view name(renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name.find(cpu) != std::string_view::npos) return true;
    return false;
}

FrameStats ComputeFrameStats(std::vector<double> seconds) {
    FrameStats s;
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    const double median = n % 2 == 1 ? seconds[n / 2] : 0.5 * (seconds[n / 2 - 1] + seconds[n / 2]);
    const size_t p99 =
        std::min(n - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1);
    s.medianMs = median * 1000.0;
    s.p99Ms = seconds[p99] * 1000.0;
    s.fps = median > 0.0 ? 1.0 / median : 0.0;
    return s;
}

int RunWindow(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game reads keys, never typed text, yet the X input method SDL opens at start parses
    // the locale's whole compose table (thousands of lines, 15-20 ms). An empty table skips it;
    // the variable goes again at once, so programs the game starts (the address opener) keep
    // the player's. One the player set is left alone.
    const bool emptyCompose = std::getenv("XCOMPOSEFILE") == nullptr;
    if (emptyCompose) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (emptyCompose) unsetenv("XCOMPOSEFILE");
    if (init < 0) {
        std::fprintf(stderr, "WINDOW: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // On the heap: a window left for the exit keeps it, reachable, so leak checkers pass it.
    auto owned = std::make_unique<Frame>();
    Frame& f = *owned;
    std::string error;
    if (!OpenContext(o, f, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(f.window, f.context);
    if (const std::string missing = gl::Load(SDL_GL_GetProcAddress); !missing.empty()) {
        std::fprintf(stderr, "WINDOW: the OpenGL driver lacks %s\n", missing.c_str());
        SDL_GL_DeleteContext(f.context);
        SDL_DestroyWindow(f.window);
        SDL_Quit();
        return 1;
    }
    // ES version strings name themselves ("OpenGL ES 3.2 Mesa ..."); desktop ones do not.
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    Log::Info("WINDOW: %s%s on %s", gl::isES ? "" : "OpenGL ",
              reinterpret_cast<const char*>(gl::GetString(GL_VERSION)), renderer);
    const bool benchmark = o.benchFrames > 0;
    SetSwapInterval(benchmark);

    int status = 0;
    if (!f.scene.Init(error) || !f.ui.Init(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
    }
    f.scene.ReuseDepthBetweenFrames(IsSoftwareRenderer(renderer));
    f.scene.FlushEarly(IsSoftwareRenderer(renderer));

    // Voices asked for in the first frames wait for the device, opened after the first frame
    // is shown, like the game controllers (see OpenAfterFirstFrame).
    SoundOutput sound;
    if (status == 0) {
        sound.Expect();
        Audio::SetSink(&sound);
    }

    // A replay feeds the game by itself; the player's keys and clicks go nowhere.
    InputFeed ignored;
    InputMapper mapper(o.ignoreInput ? ignored : Input::Feed());
    mapper.isTouchpad = IsTouchpadDevice;
    UpdateSizes(f, mapper);

    Engine& engine = Engine::Get();
    int frameLimit = o.frames;
    if (!o.screenshotPath.empty() && frameLimit <= 0) frameLimit = kDefaultScreenshotFrames;
    if (benchmark) frameLimit = o.benchFrames;
    // Scripted runs (screenshots, benchmarks) step a fixed 1/60 s, so frame N shows the same
    // moment of the game however fast the machine draws.
    const bool fixedStep = frameLimit > 0;
    std::vector<double> frameTimes;
    if (benchmark) frameTimes.reserve(static_cast<size_t>(o.benchFrames));

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Without vsync the loop would spin as fast as it can draw (all cores, no gain): it is held
    // to the display's rate. Benchmarks run flat out.
    FramePacer pacer(RefreshRate(f.window));
    bool pace = !benchmark && SDL_GL_GetSwapInterval() == 0;
    const Uint64 probeStart = last;
    if (!benchmark)
        Log::Debug("WINDOW: %d Hz display, vsync %s", RefreshRate(f.window),
                   pace ? "off: the loop is paced" : "on");
    int frame = 0;
    bool running = status == 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
                e.key.keysym.scancode == SDL_SCANCODE_F11) {
                const bool full = (SDL_GetWindowFlags(f.window) & SDL_WINDOW_FULLSCREEN) != 0;
                SDL_SetWindowFullscreen(f.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                continue;
            }
            switch (mapper.Handle(e)) {
                case InputAction::Quit:
                    running = false;
                    break;
                case InputAction::Resized:
                    UpdateSizes(f, mapper);
                    break;
                case InputAction::FocusLost:
                    if (!o.ignoreInput) NotifyFocusLost();
                    break;
                case InputAction::PadAdded:
                    // Opened so that its events come; SDL closes it when it goes.
                    if (!SDL_GameControllerOpen(e.cdevice.which))
                        Log::Info("WINDOW: cannot use game controller %d: %s", e.cdevice.which,
                                  SDL_GetError());
                    break;
                case InputAction::PadRemoved:
                    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                        SDL_GameControllerClose(pad);
                    if (!o.ignoreInput) NotifyFocusLost();  // a bout pauses
                    break;
                case InputAction::None:
                    break;
            }
        }
        if (!running || engine.QuitRequested()) break;
        if (o.keepRunning && !o.keepRunning()) break;

        // The drawing system goes away with an engine reset; put it back.
        if (RenderSystem* rs = engine.FindSystem<RenderSystem>(); rs == nullptr || rs->frame != &f)
            engine.GetSystem<RenderSystem>().frame = &f;
        engine.GetSystem<AnimationSystem>().SetDrawing(true);

        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        if (fixedStep || frame == 0) dt = kScriptedFrame;
        dt = std::clamp(dt, 0.0f, kMaxFrame);
        if (o.frameTime) dt = o.frameTime(dt);

        sound.Pump();
        if (o.beforeFrame) o.beforeFrame();
        const bool lastFrame = frameLimit > 0 && frame + 1 >= frameLimit;
        f.capture = lastFrame && !o.screenshotPath.empty();
        const Uint64 start = SDL_GetPerformanceCounter();
        if (o.step)
            o.step(dt);
        else
            engine.Step(dt);
        if (o.afterFrame) o.afterFrame();
        SDL_GL_SwapWindow(f.window);
        if (benchmark)
            frameTimes.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks);
        ++frame;
        if (frameLimit > 0 && frame >= frameLimit) break;
        if (frame == 1) OpenAfterFirstFrame(sound);
        if (!benchmark && !pace && frame == kVsyncProbeFrames) {
            // Some drivers accept a swap interval and never wait (virtual displays).
            const double average =
                Seconds(SDL_GetPerformanceCounter() - probeStart, ticks) / kVsyncProbeFrames;
            if (average < pacer.Period() * 0.75) {
                pace = true;
                Log::Debug("WINDOW: vsync does not hold the loop (%.1f ms a frame); pacing it",
                           average * 1000.0);
            }
        }
        if (pace) {
            const double wait = pacer.Wait(Seconds(SDL_GetPerformanceCounter(), ticks));
            if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        if ((SDL_GetWindowFlags(f.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0)
            SDL_Delay(16);  // nothing to show: do not spin
    }

    if (!o.screenshotPath.empty() && status == 0) {
        if (!f.captured) {
            std::fprintf(stderr, "WINDOW: no frame drawn; %s not written\n",
                         o.screenshotPath.c_str());
            status = 1;
        } else if (const std::string why =
                       WritePng(o.screenshotPath, f.pixelWidth, f.pixelHeight, f.pixels);
                   !why.empty()) {
            std::fprintf(stderr, "WINDOW: cannot write %s: %s\n", o.screenshotPath.c_str(),
                         why.c_str());
            status = 1;
        }
    }
    if (benchmark && status == 0) {
        const FrameStats s = ComputeFrameStats(frameTimes);
        std::printf("frames=%zu median_ms=%.3f p99_ms=%.3f fps=%.1f\n", frameTimes.size(),
                    s.medianMs, s.p99Ms, s.fps);
        std::fflush(stdout);
        Log::Debug(
            "WINDOW: last frame drew %d scene batches (%d instances, %d out of view left "
            "out), %d interface runs",
            f.scene.DrawCallsLastFrame(), f.scene.InstancesLastFrame(), f.scene.CulledLastFrame(),
            f.ui.DrawCallsLastFrame());
    }

    if (RenderSystem* rs = engine.FindSystem<RenderSystem>()) rs->frame = nullptr;
    if (Audio::Sink() == &sound) Audio::SetSink(nullptr);
    sound.Close();
    if (o.leaveForExit) {
        leftForExit = owned.release();
        return status;
    }
    f.ui.Shutdown();
    f.scene.Shutdown();
    SDL_GL_DeleteContext(f.context);
    SDL_DestroyWindow(f.window);
    SDL_Quit();
    return status;
}

}  // namespace tb::backend
