/*
 * Checks audio playback by comparing what audio sources send to a recording sink with what they
 * leave in the play log. The sink turns its calls into short strings, so a test states the
 * expected traffic as one ordered list. The log and the installed sink are static and outlive a
 * test, so setup clears the log and installs a new sink before the body runs. Time moves when a
 * test steps it, so the end of a clip is checked at chosen moments.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class FakeSink : public AudioSink {
  public:
    std::vector<std::string> calls;
    void PlayOneShot(const AudioClip& clip, float) override {
        calls.push_back("oneshot:" + clip.name);
    }
    void StartVoice(const void*, const AudioClip& clip, float, bool loop) override {
        calls.push_back(std::string(loop ? "loop:" : "start:") + clip.name);
    }
    void StopVoice(const void*) override { calls.push_back("stop"); }
    void SetVoiceVolume(const void*, float v) override {
        // Cuts the number instead of rounding it: 0.35 becomes "0.350000" and is kept as "0.3".
        calls.push_back("volume:" + std::to_string(v).substr(0, 3));
    }
};

class AudioTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioLog::Clear();
        AudioClip::SetLength("test_swish", 0.5f);
        Audio::SetSink(&sink_);
    }
    void TearDown() override {
        // The base teardown runs while the sink is still installed, so calls it causes reach a
        // live object. The static pointer must be cleared before the fixture, which owns sink_,
        // goes away.
        EngineFixture::TearDown();
        Audio::SetSink(nullptr);
    }
    FakeSink sink_;
};

TEST_F(AudioTest, ClipsAreSharedByNameWithDefaultLength) {
    const AudioClip* a = AudioClip::Get("test_bell");
    EXPECT_EQ(a, AudioClip::Get("test_bell"));
    EXPECT_FLOAT_EQ(a->length, 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Get("test_swish")->length, 0.5f);
}

TEST_F(AudioTest, NonLoopingClipStopsAfterItsLengthOfUnscaledTime) {
    auto* source =
        Make({.name = "Fighter"})
            ->AddComponent<AudioSource>(AudioSourceDef{.clip = AudioClip::Get("test_swish")});
    Time::timeScale = 0.0f;  // paused game: sounds still finish
    source->Play();
    Advance(0.4f);
    EXPECT_TRUE(source->isPlaying());
    // 0.4 + 0.2 = 0.6 s, past the 0.5 s set for test_swish in SetUp.
    Advance(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sink_.calls, (std::vector<std::string>{"start:test_swish", "stop"}));
}

TEST_F(AudioTest, LoopingSourcePlaysOnActivationAndStopsWhenDisabled) {
    GameObject* hud = Make({.name = "Music", .active = false});
    auto* music = hud->AddComponent<AudioSource>(
        AudioSourceDef{.clip = AudioClip::Get("test_music"), .loop = true, .playOnAwake = true});
    EXPECT_FALSE(music->isPlaying());
    hud->SetActive(true);
    Advance(3.0f);
    EXPECT_TRUE(music->isPlaying());
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sink_.calls, (std::vector<std::string>{"loop:test_music", "stop"}));
}

TEST_F(AudioTest, MuteSilencesThroughTheSinkButStillLogs) {
    auto* music = Make({.name = "Music"})
                      ->AddComponent<AudioSource>(
                          AudioSourceDef{.clip = AudioClip::Get("test_music"), .loop = true});
    music->Play();
    music->mute = true;
    // The changed mute reaches the sink in this frame, as a volume of 0.
    Frames(1);
    music->PlayOneShot(AudioClip::Get("test_swish"));
    EXPECT_EQ(sink_.calls, (std::vector<std::string>{"loop:test_music", "volume:0.0"}));
    ASSERT_EQ(AudioLog::Entries().size(), 2u);
    // Entry 0 is the looping Play, entry 1 the one-shot that the sink was not given.
    EXPECT_TRUE(AudioLog::Entries()[1].muted);
}

TEST_F(AudioTest, EveryPlayIsLoggedWithVolumeAndPosition) {
    auto* source = Make({.name = "Fighter", .position = {1, 0, 2}})
                       ->AddComponent<AudioSource>(AudioSourceDef{.volume = 0.5f});
    source->PlayOneShot(AudioClip::Get("test_hit"), 0.7f);
    AudioSource::PlayClipAtPoint(AudioClip::Get("test_bell"), {3, 0, 0}, 1.0f);
    source->PlayOneShot(nullptr);  // a missing scene clip plays nothing

    const auto& log = AudioLog::Entries();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "test_hit");
    // Source volume times one-shot volume: 0.5 * 0.7 = 0.35.
    EXPECT_FLOAT_EQ(log[0].volume, 0.35f);
    EXPECT_EQ(log[0].position, Vector3(1, 0, 2));
    EXPECT_EQ(log[0].source, source);
    EXPECT_EQ(log[1].clip, "test_bell");
    EXPECT_EQ(log[1].source, nullptr);
    EXPECT_EQ(log[1].position, Vector3(3, 0, 0));
    EXPECT_EQ(AudioLog::Count("test_hit"), 1);
}

}  // namespace
}  // namespace tb::test
