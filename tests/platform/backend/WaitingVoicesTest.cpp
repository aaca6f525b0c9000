// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/WaitingVoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::backend {
namespace {

// Writes down what it is asked to do, one line per call.
class RecordingSink : public AudioSink {
  public:
    void PlayOneShot(const AudioClip& clip, float) override {
        calls.push_back("shot " + clip.name);
    }
    void StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) override {
        calls.push_back(Name(voice) + " start " + clip.name + " " +
                        std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    }
    void StopVoice(const void* voice) override { calls.push_back(Name(voice) + " stop"); }
    void SetVoiceVolume(const void*, float) override {}
    void SetVoicePaused(const void* voice, bool paused) override {
        calls.push_back(Name(voice) + (paused ? " pause" : " resume"));
    }
    std::string Name(const void* voice) const {
        return voice == &a ? "a" : voice == &b ? "b" : "?";
    }

    int a = 0, b = 0;
    std::vector<std::string> calls;
};

// What each voice was last asked for is what starts once its clip is made; a voice stopped in
// the meantime stays silent.
TEST(WaitingVoicesTest, VoicesStartAsLastAskedOnceTheirClipIsMade) {
    const struct {
        const char* what;
        void (*ask)(WaitingVoices&, RecordingSink&);
        std::vector<std::string> started;
    } cases[] = {
        {"as asked",
         [](WaitingVoices& w, RecordingSink& s) { w.Add(&s.a, "crowd", 0.5f, true); },
         {"a start crowd 0.50 loop"}},
        {"with the volume set meanwhile",
         [](WaitingVoices& w, RecordingSink& s) {
             w.Add(&s.a, "crowd", 0.5f, true);
             w.SetVolume(&s.a, 0.25f);
         },
         {"a start crowd 0.25 loop"}},
        {"paused, when paused meanwhile",
         [](WaitingVoices& w, RecordingSink& s) {
             w.Add(&s.a, "crowd", 0.5f, false);
             w.SetPaused(&s.a, true);
         },
         {"a start crowd 0.50", "a pause"}},
        {"not at all, when stopped meanwhile",
         [](WaitingVoices& w, RecordingSink& s) {
             w.Add(&s.a, "crowd", 0.5f, true);
             w.Remove(&s.a);
         },
         {}},
        {"with the clip asked for last",
         [](WaitingVoices& w, RecordingSink& s) {
             w.Add(&s.a, "music", 0.5f, true);
             w.Add(&s.a, "crowd", 0.75f, true);
         },
         {"a start crowd 0.75 loop"}},
    };
    for (const auto& c : cases) {
        WaitingVoices waiting;
        RecordingSink sink;
        c.ask(waiting, sink);
        waiting.Start(sink);
        EXPECT_EQ(sink.calls, c.started) << c.what;
        EXPECT_TRUE(waiting.Empty()) << c.what;
    }
}

// The browser makes its clips one by one: each one starts only the voices waiting for it.
TEST(WaitingVoicesTest, AClipMadeStartsOnlyItsOwnVoices) {
    WaitingVoices waiting;
    RecordingSink sink;
    waiting.Add(&sink.a, "crowd", 0.5f, true);
    waiting.Add(&sink.b, "music", 1.0f, true);
    waiting.Start(sink, "bell");
    EXPECT_TRUE(sink.calls.empty());
    waiting.Start(sink, "music");
    EXPECT_EQ(sink.calls, std::vector<std::string>{"b start music 1.00 loop"});
    waiting.Start(sink, "crowd");
    EXPECT_EQ(sink.calls.back(), "a start crowd 0.50 loop");
    EXPECT_TRUE(waiting.Empty());
}

}  // namespace
}  // namespace tb::backend

#endif  // TB_HAS_BACKEND
