// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tb::test {
namespace {

using backend::SynthClipInfo;
using backend::SynthesizeClip;
using backend::SynthesizedClips;

// The length check divides sample counts by this rate, so its tolerance of 0.01 s is about 220
// samples.
constexpr int kRate = 22050;

// Walks the clip list and compares by content, since the left side is a std::string. The result
// points into the range SynthesizedClips() gives, so that range must outlive the call; null means
// the name is not listed.
const SynthClipInfo* Info(const std::string& name) {
    for (const SynthClipInfo& c : SynthesizedClips())
        if (name == c.name) return &c;
    return nullptr;
}

TEST(SoundSynthTest, EveryClipTheGamePlaysIsMadeAudibleAtItsLength) {
    // The names the bout, the HUD and the menus ask AudioClip::Get for.
    const char* played[] = {"punch_hit",    "kick_hit",  "hit",       "boom",       "swish",
                            "swash",        "block",     "bell",      "crowd",      "pain1",
                            "pain2",        "pain3",     "getup",     "click",      "coin",
                            "fail",         "win",       "countdown", "menu_music", "menu_music_2",
                            "menu_music_3", "bout_music"};
    for (const char* name : played) {
        const SynthClipInfo* info = Info(name);
        // Must stop the test here, because info is dereferenced just below.
        ASSERT_NE(info, nullptr) << name;
        const std::vector<float> samples = SynthesizeClip(name, kRate);
        EXPECT_NEAR(static_cast<float>(samples.size()) / kRate, info->seconds, 0.01f) << name;
        float peak = 0.0f;
        for (float s : samples) {
            // Checked per sample because std::max(peak, NaN) keeps peak, so a NaN would never show
            // in the peak tests.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
    }
}

TEST(SoundSynthTest, LoopsRunIntoTheirStartWithoutAClick) {
    for (const SynthClipInfo& c : SynthesizedClips()) {
        if (!c.loop) continue;
        const std::vector<float> s = SynthesizeClip(c.name, kRate);
        // With two samples the wrap-around step equals the only inner step and the comparison
        // could not fail; with none, front() and back() would be undefined.
        ASSERT_GT(s.size(), 2u) << c.name;
        // The wrap-around step is no larger than the loop's ordinary steps.
        float largest = 0.0f;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest) << c.name;
    }
}

TEST(SoundSynthTest, SameClipSoundsTheSameEveryRunAndUnknownNamesAreEmpty) {
    // Exact float equality, sample by sample: any noise in the clip has to restart from the same
    // state on each call.
    EXPECT_EQ(SynthesizeClip("pain2", kRate), SynthesizeClip("pain2", kRate));
    EXPECT_TRUE(SynthesizeClip("no_such_clip", kRate).empty());
    EXPECT_TRUE(SynthesizeClip("bell", 0).empty());
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
