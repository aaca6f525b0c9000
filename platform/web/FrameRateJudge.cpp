#include "platform/web/FrameRateJudge.h"

#include <algorithm>

namespace tb::web {

void FrameRateJudge::Restart(long skip) {
    skip_ = skip;
    frames_ = 0;
    totalMs_ = 0.0;
    countedMs_ = 0.0;
}

FrameRateJudge::Verdict FrameRateJudge::Add(double intervalMs) {
    if (skip_ > 0) {
        --skip_;
        return Verdict::Waiting;
    }
    ++frames_;
    totalMs_ += intervalMs;
    countedMs_ += std::clamp(intervalMs, 0.0, params_.longestFrameMs);
    if (frames_ < params_.frames || totalMs_ < params_.windowMs) return Verdict::Waiting;
    lastFps_ = countedMs_ > 0.0 ? 1000.0 * static_cast<double>(frames_) / countedMs_ : 0.0;
    Restart();
    return lastFps_ < params_.lowFps ? Verdict::Slow : Verdict::Fast;
}

}  // namespace tb::web
