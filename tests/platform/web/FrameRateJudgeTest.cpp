#include "platform/web/FrameRateJudge.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb::web {
namespace {

using Verdict = FrameRateJudge::Verdict;

constexpr double k60 = 1000.0 / 60.0;
constexpr double k120 = 1000.0 / 120.0;

// Feeds the pattern of intervals over and over until the judge gives a verdict.
Verdict JudgeRepeating(FrameRateJudge& judge, const std::vector<double>& pattern) {
    for (int i = 0; i < 100000; ++i) {
        const Verdict v = judge.Add(pattern[static_cast<size_t>(i) % pattern.size()]);
        if (v != Verdict::Waiting) return v;
    }
    return Verdict::Waiting;
}

// The verdict follows the frames the player sees, dropped ones included, on any display rate.
TEST(FrameRateJudgeTest, JudgesTheMeanRateOfTheFramesShown) {
    const struct {
        const char* what;
        std::vector<double> pattern;
        Verdict verdict;
    } cases[] = {
        {"steady at 60 Hz", {k60}, Verdict::Fast},
        {"steady at 120 Hz", {k120}, Verdict::Fast},
        {"steady at 30 Hz", {2 * k60}, Verdict::Slow},
        // Median 60 fps, but every other frame dropped: 40 fps on the screen.
        {"one frame in two dropped", {k60, 2 * k60}, Verdict::Slow},
        {"one frame in eight dropped", {k60, k60, k60, k60, k60, k60, k60, 2 * k60}, Verdict::Slow},
        {"one frame in twelve dropped",
         {k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, 2 * k60},
         Verdict::Fast},
        // A scene loading or a collection: one long frame among smooth ones.
        {"one stall of 400 ms in a second of 60 Hz",
         {400.0, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60,
          k60,   k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60,
          k60,   k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60,
          k60,   k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60, k60},
         Verdict::Fast},
    };
    for (const auto& c : cases) {
        FrameRateJudge judge;
        EXPECT_EQ(JudgeRepeating(judge, c.pattern), c.verdict) << c.what;
    }
}

// A window needs both its frames and its time: 120 Hz frames fill 30 frames in a quarter of a
// second, too short to judge by.
TEST(FrameRateJudgeTest, WaitsForAFullWindowOfFramesAndTime) {
    FrameRateJudge judge;
    for (int i = 0; i < 119; ++i)
        ASSERT_EQ(judge.Add(k120), Verdict::Waiting) << "frame " << i;
    EXPECT_EQ(judge.Add(k120), Verdict::Fast);
    FrameRateJudge slow;
    for (int i = 0; i < 29; ++i)
        ASSERT_EQ(slow.Add(100.0), Verdict::Waiting) << "frame " << i;
    EXPECT_EQ(slow.Add(100.0), Verdict::Slow);
    EXPECT_NEAR(slow.LastFps(), 20.0, 0.01);  // each 100 ms frame counted as 50 ms
}

// After a change of the drawing buffer, its first frames (slow while the browser remakes the
// buffer) are left out, and the next window starts afresh.
TEST(FrameRateJudgeTest, RestartLeavesOutTheFirstFramesAfterIt) {
    FrameRateJudge judge;
    for (int i = 0; i < 20; ++i)
        judge.Add(2 * k60);
    judge.Restart(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(judge.Add(50.0), Verdict::Waiting) << "left-out frame " << i;
    EXPECT_EQ(JudgeRepeating(judge, {k60}), Verdict::Fast);
    EXPECT_NEAR(judge.LastFps(), 60.0, 0.01);
}

// At a few frames a second (a slow phone at full resolution) a verdict comes within about 3 s of
// a change of the drawing buffer, not after the window's 30 frames (12 s at 2.5 fps).
TEST(FrameRateJudgeTest, ASlowDeviceIsJudgedWithinSecondsOfARestart) {
    const struct {
        const char* what;
        double intervalMs;
        long frames;  // added after Restart(10) until the verdict, left-out ones included
        Verdict verdict;
    } cases[] = {
        // Two left out (0.8 s), then eight (3.2 s).
        {"2.5 fps", 400.0, 2 + 8, Verdict::Slow},
        // One left out, then three (3 s).
        {"1 fps", 1000.0, 1 + 3, Verdict::Slow},
        // One left out, then two: a window holds at least two frames.
        {"one frame in 4 s", 4000.0, 1 + 2, Verdict::Slow},
        // Ten left out (0.5 s), then the window's full 30 frames (1 s).
        {"20 fps", 50.0, 10 + 30, Verdict::Slow},
    };
    for (const auto& c : cases) {
        FrameRateJudge judge;
        judge.Restart(10);
        long added = 0;
        Verdict v = Verdict::Waiting;
        while (v == Verdict::Waiting && added < 1000) {
            v = judge.Add(c.intervalMs);
            ++added;
        }
        EXPECT_EQ(v, c.verdict) << c.what;
        EXPECT_EQ(added, c.frames) << c.what;
    }
}

}  // namespace
}  // namespace tb::web
