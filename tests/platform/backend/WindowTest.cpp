// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/Window.h"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

using backend::ComputeFrameStats;
using backend::FramePacer;

// Telling these apart takes more than a search for "LLVM": the hardware radeonsi driver carries it
// in its name too. An empty or null name counts as hardware.
TEST(SoftwareRendererTest, NamesTheRasterisersThatRunOnTheCpu) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backend::IsSoftwareRenderer(c.renderer), c.software)
            << (c.renderer ? c.renderer : "(none)");
}

TEST(FrameStatsTest, MedianAndPercentileOfFrameTimes) {
    // 100 frames of 10 ms with one 50 ms stall: the median ignores it, the 99th percentile
    // is the 99th smallest time.
    std::vector<double> times(100, 0.010);
    times[37] = 0.050;
    const auto s = ComputeFrameStats(times);
    EXPECT_DOUBLE_EQ(s.medianMs, 10.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 10.0);
    // The rate comes from the median, not the mean: the mean here is 10.4 ms, which would give
    // about 96 fps.
    EXPECT_DOUBLE_EQ(s.fps, 100.0);

    // Two stalls leave 98 frames of 10 ms, so the 99th smallest time is the shorter stall.
    times[38] = 0.040;
    EXPECT_DOUBLE_EQ(ComputeFrameStats(times).p99Ms, 40.0);
}

TEST(FrameStatsTest, EvenCountsAverageTheMiddlePairAndEmptyGivesZero) {
    // The times are given out of order: sorted, the middle pair is 20 and 30 ms, and 1000 / 25
    // gives 40 fps.
    const auto s = ComputeFrameStats({0.020, 0.010, 0.040, 0.030});
    EXPECT_DOUBLE_EQ(s.medianMs, 25.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 40.0);
    EXPECT_NEAR(s.fps, 40.0, 1e-9);
    const auto none = ComputeFrameStats({});
    EXPECT_EQ(none.medianMs, 0.0);
    EXPECT_EQ(none.fps, 0.0);
}

TEST(FramePacerTest, HoldsALoopToTheRefreshRateWithoutDriftOrCatchingUp) {
    FramePacer pacer(50.0);  // 20 ms frames
    EXPECT_NEAR(pacer.Wait(1.000), 0.020, 1e-9) << "a fast frame waits out the period";
    // The first wait set the deadline 1.020, so this one is 1.040, not 1.025 plus a period.
    EXPECT_NEAR(pacer.Wait(1.025), 0.015, 1e-9) << "deadlines follow one another";
    EXPECT_NEAR(pacer.Wait(1.061), 0.0, 1e-9) << "a late frame does not wait";
    // Being 1 ms late for 1.060 moved nothing: the next deadline is still 1.080.
    EXPECT_NEAR(pacer.Wait(1.075), 0.005, 1e-9) << "and the schedule holds";
    EXPECT_NEAR(pacer.Wait(1.200), 0.0, 1e-9);
    // At 1.200 the deadline 1.100 was long past, so the schedule restarted there and the next
    // deadline is 1.220.
    EXPECT_NEAR(pacer.Wait(1.205), 0.015, 1e-9) << "a frame behind: start afresh, no race";
    // A rate of zero means no pacing.
    EXPECT_EQ(FramePacer(0.0).Wait(5.0), 0.0);
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
