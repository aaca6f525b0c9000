#pragma once
// The browser build's frame loop: a WebGL 2 canvas filling the page at the device's pixel
// density (capped, see PageOptions), the engine stepped on the browser's animation frames,
// touch/mouse/keyboard input, Web Audio sound unlocked by the first touch, full screen (and a
// landscape lock where the browser allows one) on the first tap, and a pause when the tab is
// hidden. The browser build's counterpart of backend::RunWindow.
//
//   tb::web::PageOptions p;
//   p.beforeFrame = [&bot] { bot.Step(); };
//   tb::web::RunPage(p);  // hands the thread to the browser
#include <functional>

namespace tb::web {

struct PageOptions {
    // The drawing buffer never exceeds this many pixels: a phone at device scale 3 would
    // otherwise fill 9 pixels per page pixel, more than a software renderer keeps up with.
    // The page's ?pixels=N sets it, and keeps it whatever the frame rate.
    double maxPixels = 1280.0 * 720.0;
    // Where the frame rate stays below lowFps, the buffer steps down toward this many
    // buffer pixels per page pixel (a slow GPU fills fewer pixels), and stays there.
    double minScale = 0.75;
    double lowFps = 55.0;
    // Called before each engine Step, e.g. the autoplay bot.
    std::function<void()> beforeFrame;
    // Runs the frame in place of Engine::Step (a bout watched back runs several at once).
    std::function<void(float)> step;
};

// Frame-time figures of the last frames, for the page's probe.
struct PageStats {
    long frames = 0;
    double medianIntervalMs = 0.0;  // between animation frames
    double medianStepMs = 0.0;      // engine step and drawing
    double pixelScale = 1.0;        // drawing-buffer pixels per page pixel
    int scaleSteps = 0;             // times the frame rate brought the buffer down
    // Heap allocations, all told: the page's own part of the frames (drawing, sound, the
    // loop) and the game's (its components' steps); the bot's are left out.
    long pageAllocations = 0;
    long gameAllocations = 0;
    int pixelWidth = 0, pixelHeight = 0;
    int sceneBatches = 0, sceneInstances = 0, interfaceRuns = 0;  // of the last frame
    bool hidden = false;
};
const PageStats& Stats();

// Opens the canvas's context and starts the loop; returns only when the context cannot be
// made (status 1, after a line on the console). Otherwise the browser runs the frames.
int RunPage(const PageOptions& options);

}  // namespace tb::web
