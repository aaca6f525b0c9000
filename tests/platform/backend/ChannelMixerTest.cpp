// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/ChannelMixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::backend {
namespace {

std::vector<int16_t> MixOnce(ChannelMixer& mixer, size_t samples) {
    std::vector<int16_t> out(samples, 999);  // whatever the device left in its buffer
    mixer.Mix(out);
    return out;
}

// What reaches the device: every playing channel scaled by its volume, summed with 16-bit
// clipping; paused and halted channels add nothing, and silence overwrites the old buffer.
TEST(ChannelMixerTest, MixesPlayingChannelsScaledAndClipped) {
    const std::vector<int16_t> loud{30000, -30000, 100, -100};
    const std::vector<int16_t> quiet{1000, 1000, 1000, 1000};
    const struct {
        std::string name;
        int loudVolume, quietVolume;
        bool pauseLoud, haltQuiet;
        std::vector<int16_t> expected;
    } cases[] = {
        {"both at full volume clip at the 16-bit range",
         128,
         128,
         false,
         false,
         {31000, -29000, 1100, 900}},
        {"half volume halves", 64, 128, false, false, {16000, -14000, 1050, 950}},
        {"volume 0 adds nothing", 0, 128, false, false, {1000, 1000, 1000, 1000}},
        {"a volume past the top counts as the top",
         500,
         0,
         false,
         false,
         {30000, -30000, 100, -100}},
        {"a paused channel adds nothing", 128, 128, true, false, {1000, 1000, 1000, 1000}},
        {"nothing playing writes silence", 128, 128, true, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelMixer mixer;
        mixer.Play(0, loud, false);
        mixer.Play(1, quiet, false);
        mixer.SetVolume(0, c.loudVolume);
        mixer.SetVolume(1, c.quietVolume);
        mixer.SetPaused(0, c.pauseLoud);
        if (c.haltQuiet) mixer.Halt(1);
        EXPECT_EQ(MixOnce(mixer, 4), c.expected);
    }
    ChannelMixer clipping;
    clipping.Play(0, loud, false);
    clipping.Play(1, loud, false);
    EXPECT_EQ(MixOnce(clipping, 4), (std::vector<int16_t>{32767, -32768, 200, -200}));
}

// A one-shot plays once and frees its channel as its last sample goes out; a loop starts
// again where it ended, across buffers; a paused channel resumes where it stopped and is not
// free meanwhile.
TEST(ChannelMixerTest, OneShotsEndLoopsWrapAndPausesHoldTheirPlace) {
    const std::vector<int16_t> clip{1, 2, 3};
    ChannelMixer mixer;
    mixer.Play(0, clip, false);
    mixer.Play(1, clip, true);
    mixer.SetVolume(1, 0);
    EXPECT_EQ(MixOnce(mixer, 2), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(mixer.Playing(0));
    EXPECT_EQ(MixOnce(mixer, 2), (std::vector<int16_t>{3, 0}));
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_EQ(mixer.FreeChannel(), 0);

    mixer.Halt(0);
    mixer.SetVolume(1, 128);
    // The loop went on silently: it stands after 4 samples, at its second.
    EXPECT_EQ(MixOnce(mixer, 5), (std::vector<int16_t>{2, 3, 1, 2, 3}));
    mixer.SetPaused(1, true);
    EXPECT_EQ(MixOnce(mixer, 2), (std::vector<int16_t>{0, 0}));
    EXPECT_TRUE(mixer.Playing(1));
    mixer.SetPaused(1, false);
    EXPECT_EQ(MixOnce(mixer, 2), (std::vector<int16_t>{1, 2}));

    // An exactly finished one-shot is free before the next buffer asks for it.
    mixer.Play(2, clip, false);
    mixer.Halt(1);
    MixOnce(mixer, 3);
    EXPECT_FALSE(mixer.Playing(2));
    // Starting a channel again starts from the clip's beginning, unpaused.
    mixer.SetPaused(3, true);
    mixer.Play(3, clip, false);
    EXPECT_EQ(MixOnce(mixer, 1), (std::vector<int16_t>{1}));
}

// The channels are found free in order and all of them can be busy; an empty clip plays
// nothing, and channels out of range are ignored rather than written past the end.
TEST(ChannelMixerTest, FreeChannelsAndOutOfRangeCalls) {
    const std::vector<int16_t> clip{5};
    ChannelMixer mixer;
    for (int c = 0; c < ChannelMixer::kChannels; ++c) {
        EXPECT_EQ(mixer.FreeChannel(), c);
        mixer.Play(c, clip, true);
    }
    EXPECT_EQ(mixer.FreeChannel(), -1);
    mixer.Halt(7);
    EXPECT_EQ(mixer.FreeChannel(), 7);
    mixer.Play(7, {}, true);
    EXPECT_FALSE(mixer.Playing(7));
    mixer.HaltAll();
    EXPECT_EQ(mixer.FreeChannel(), 0);
    for (const int bad : {-1, ChannelMixer::kChannels}) {
        mixer.Play(bad, clip, true);
        mixer.SetVolume(bad, 3);
        mixer.SetPaused(bad, true);
        mixer.Halt(bad);
        EXPECT_FALSE(mixer.Playing(bad));
    }
    EXPECT_EQ(MixOnce(mixer, 2), (std::vector<int16_t>{0, 0}));
}

}  // namespace
}  // namespace tb::backend

#endif  // TB_HAS_BACKEND
