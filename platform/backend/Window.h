#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core (or ES 3.0) context, the frame
// loop, input, sound, screenshots and frame-time statistics. The only entry point the program
// needs; SDL and OpenGL stay inside platform/backend/.
//
//   tb::backend::WindowOptions w;
//   w.screenshotPath = "shot.png";
//   w.frames = 120;
//   w.beforeFrame = [&bot] { bot.Step(); };
//   return tb::backend::RunWindow(w);
#include <functional>
#include <string>
#include <vector>

namespace tb::backend {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    // Writes the last frame as a PNG (with `frames`; 60 frames when `frames` is 0).
    std::string screenshotPath;
    int frames = 0;  // 0 = until closed
    // Runs this many frames with vsync off and prints one statistics line.
    int benchFrames = 0;
    // Called before each engine Step, e.g. the autoplay bot.
    std::function<void()> beforeFrame;
    // Given the measured frame time, the time to step: a recording notes it, a replay puts
    // the recorded one in its place.
    std::function<float(float)> frameTime;
    // Called after each engine Step.
    std::function<void()> afterFrame;
    // Runs the frame in place of Engine::Step (a bout watched back runs several at once,
    // drawing the last).
    std::function<void(float)> step;
    // The window's keys, mouse, fingers and focus reach the game not at all (a replay).
    bool ignoreInput = false;
    // Called before each frame; returning false ends the loop.
    std::function<bool()> keepRunning;
    // The process ends soon after the window returns: the window, its graphics context and
    // SDL are left open for the exit to free at once, which takes a fraction of closing them
    // one by one (the sound device is still closed: its thread reads the clips).
    bool leaveForExit = false;
};

// Opens the window and runs the engine's frames until the window closes, the game quits, the
// frame count is reached or keepRunning says stop. Returns the process exit status (0 fine,
// 1 when the window, the graphics context, the fonts or the screenshot failed).
int RunWindow(const WindowOptions& options);

// Holds a loop to at most `hz` frames a second where vsync does not: after each frame, the
// seconds to wait before the next one starts. Deadlines follow one another, so the rate holds
// on average; a loop that fell a whole frame behind starts afresh instead of racing to catch up.
class FramePacer {
  public:
    explicit FramePacer(double hz) : period_(hz > 0.0 ? 1.0 / hz : 0.0) {}
    // `now` in seconds of a steady clock.
    double Wait(double now);
    double Period() const { return period_; }

  private:
    double period_;
    double next_ = -1.0;
};

// Whether the GL_RENDERER string names a rasteriser that runs on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader), where every pixel written costs time a GPU would not spend.
bool IsSoftwareRenderer(const char* renderer);

// Median, 99th percentile and frames per second (from the median) of frame times in seconds.
struct FrameStats {
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double fps = 0.0;
};
FrameStats ComputeFrameStats(std::vector<double> seconds);

}  // namespace tb::backend
