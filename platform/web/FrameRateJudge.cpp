/*
 * Adds up frame intervals until the window is full, then turns them into one verdict and starts
 * over.
 */
#include "platform/web/FrameRateJudge.h"

#include <algorithm>

namespace tb::web {

void FrameRateJudge::Restart(long skip) {
    skip_ = skip;
    skippedMs_ = 0.0;
    frames_ = 0;
    totalMs_ = 0.0;
    countedMs_ = 0.0;
}

FrameRateJudge::Verdict FrameRateJudge::Add(double intervalMs) {
    if (skip_ > 0) {
        skippedMs_ += intervalMs;
        skip_ = skippedMs_ >= params_.longestSkipMs ? 0 : skip_ - 1;
        return Verdict::Waiting;
    }
    ++frames_;
    totalMs_ += intervalMs;
    countedMs_ += std::clamp(intervalMs, 0.0, params_.longestFrameMs);
    const bool full = frames_ >= params_.frames && totalMs_ >= params_.windowMs;
    if (!full && (frames_ < 2 || totalMs_ < params_.longestWindowMs)) return Verdict::Waiting;
    // 59 intervals of 16 ms and a last one of 300 count as 944 + 50 = 994 ms, about 60 fps.
    lastFps_ = countedMs_ > 0.0 ? 1000.0 * static_cast<double>(frames_) / countedMs_ : 0.0;
    Restart();
    return lastFps_ < params_.lowFps ? Verdict::Slow : Verdict::Fast;
}

}  // namespace tb::web
