#pragma once
// Whether the page's frames come fast enough, judged over a window of frames: the mean rate,
// so that frames the browser dropped count (a bout alternating one and two display intervals
// has a median of 60 fps but shows 40). Each interval counts at most kLongestFrameMs, so one
// stall (a scene loading, a collection) does not read as a slow GPU. At a few frames a second a
// window closes on its time alone, so that a slow phone steps down within seconds, not tens.
//
//   FrameRateJudge judge;
//   judge.Restart(10);  // after a change of the drawing buffer: its first frames left out
//   if (judge.Add(intervalMs) == FrameRateJudge::Verdict::Slow) StepDown();
namespace tb::web {

class FrameRateJudge {
  public:
    enum class Verdict { Waiting, Fast, Slow };

    struct Params {
        double lowFps = 55.0;          // a window's mean below this is slow
        long frames = 30;              // a window holds at least this many frames
        double windowMs = 1000.0;      // and lasts at least this long
        double longestFrameMs = 50.0;  // an interval counts at most this much (three 60 Hz frames)
        double longestWindowMs = 3000.0;  // a window this long closes with fewer frames
        double longestSkipMs = 500.0;     // frames left out after a Restart stop after this long
    };

    FrameRateJudge() = default;
    explicit FrameRateJudge(Params p) : params_(p) {}

    // Starts a new window; the first `skip` frames added after it are left out.
    void Restart(long skip = 0);
    // One frame's interval; a verdict once the window is full (which starts the next one).
    Verdict Add(double intervalMs);
    // The last full window's mean rate (0 before the first).
    double LastFps() const { return lastFps_; }

  private:
    Params params_;
    long skip_ = 0;
    double skippedMs_ = 0.0;
    long frames_ = 0;
    double totalMs_ = 0.0;    // the intervals as they passed
    double countedMs_ = 0.0;  // each capped at longestFrameMs
    double lastFps_ = 0.0;
};

}  // namespace tb::web
