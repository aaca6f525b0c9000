// Delayed calls and timed sequences: order, cancelling, clocks, switched-off objects, and calls
// scheduled from inside the delayed-call phase.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

std::vector<std::string> journal;

class SchedulerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
};

class Caller : public Component {
  public:
    void Schedule(std::string n, float delay) {
        Invoke(n, delay, [n] { journal.push_back(n); });
    }
};

TEST_F(SchedulerTest, DelayedCallsFireInScheduleOrderAndCancelByName) {
    auto* c = Make()->AddComponent<Caller>();
    c->Schedule("second", 0.5f);
    c->Schedule("first", 0.25f);
    c->Schedule("tie-a", 0.5f);
    c->Schedule("gone", 0.3f);
    c->Schedule("gone", 0.4f);
    c->CancelInvoke("gone");
    Advance(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "tie-a"}));
}

TEST_F(SchedulerTest, DelayedCallsKeepFiringOnSwitchedOffObjectAndDieWithIt) {
    GameObject* o = Make();
    auto* c = o->AddComponent<Caller>();
    c->InvokeRepeating("tick", 0.1f, 0.1f, [] { journal.push_back("tick"); });
    o->SetActive(false);
    Advance(0.35f);
    EXPECT_EQ(journal.size(), 3u);
    Engine::Get().Destroy(o);
    Advance(0.5f);
    EXPECT_EQ(journal.size(), 3u);
}

struct TimeScaleCase {
    float scale;
    float realSeconds;
    bool fired;
};

TEST_F(SchedulerTest, DelayedCallsCountScaledTime) {
    for (const TimeScaleCase tc :
         {TimeScaleCase{1.0f, 1.1f, true}, TimeScaleCase{0.5f, 1.1f, false},
          TimeScaleCase{0.5f, 2.1f, true}, TimeScaleCase{0.0f, 5.0f, false}}) {
        Engine::Get().Reset();
        journal.clear();
        auto* c = Make()->AddComponent<Caller>();
        Time::timeScale = tc.scale;
        c->Schedule("x", 1.0f);
        Advance(tc.realSeconds);
        EXPECT_EQ(!journal.empty(), tc.fired)
            << "scale " << tc.scale << " after " << tc.realSeconds;
    }
}

class Sequencer : public Component {
  public:
    Routine Run() {
        journal.push_back("begin");
        co_await WaitForSeconds{1.0f};
        journal.push_back("after-scaled");
        co_await NextFrame{};
        journal.push_back("after-frame");
        co_await WaitForSecondsRealtime{1.0f};
        journal.push_back("after-real");
    }
};

TEST_F(SchedulerTest, TimedSequenceRunsAtOnceThenResumesOnItsClocks) {
    auto* s = Make()->AddComponent<Sequencer>();
    s->StartCoroutine(s->Run());
    EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
    Time::timeScale = 0.5f;
    Advance(1.5f);
    EXPECT_EQ(journal.size(), 1u);  // 0.75 scaled seconds so far
    Advance(0.6f);
    EXPECT_EQ(journal.size(), 3u);
    Time::timeScale = 0.0f;  // the real clock runs on
    Advance(1.1f);
    EXPECT_EQ(journal.back(), "after-real");
}

TEST_F(SchedulerTest, TimedSequenceStopsWhenObjectIsSwitchedOffOrStopped) {
    GameObject* o = Make();
    auto* s = o->AddComponent<Sequencer>();
    s->StartCoroutine(s->Run());
    o->SetActive(false);
    o->SetActive(true);
    Advance(3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
    journal.clear();
    RoutineHandle h = s->StartCoroutine(s->Run());
    s->StopCoroutine(h);
    Advance(3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
}

// A bout starts sequences all the time: an ended one's frame must serve the next, however it
// ended, while sequences alive at once each keep their own.
TEST_F(SchedulerTest, EndedSequenceFramesServeTheNextSequences) {
    GameObject* o = Make();
    auto* s = o->AddComponent<Sequencer>();
    auto round = [&] {
        journal.clear();
        s->StopCoroutine(s->StartCoroutine(s->Run()));  // stopped by handle
        s->StartCoroutine(s->Run());
        o->SetActive(false);  // stopped by switching off
        o->SetActive(true);
        s->StartCoroutine(s->Run());
        s->StartCoroutine(s->Run());
        Advance(3.0f);  // ran to their end
        EXPECT_EQ(journal, (std::vector<std::string>{"begin", "begin", "begin", "begin",
                                                     "after-scaled", "after-scaled", "after-frame",
                                                     "after-frame", "after-real", "after-real"}));
    };
    round();  // the frames this needs at once
    const long fresh = RoutineFrames::FreshFrames();
    for (int i = 0; i < 3; ++i)
        round();
    EXPECT_EQ(RoutineFrames::FreshFrames(), fresh);
}

// Reschedules itself with no delay each time it fires; stops after 100 so a fault cannot hang.
class Echo : public Component {
  public:
    int fired = 0;
    void Again() {
        Invoke("again", 0.0f, [this] {
            ++fired;
            if (fired < 100) Again();
        });
    }
};

TEST_F(SchedulerTest, CallScheduledWhileCallsRunFiresInALaterFrame) {
    auto* echo = Make()->AddComponent<Echo>();
    echo->Again();
    Frames(1);
    EXPECT_EQ(echo->fired, 1);
    Frames(3);
    EXPECT_EQ(echo->fired, 4);

    // A call made in a frame step with no delay is due in that frame's call phase; the one it
    // schedules is not.
    auto* c = Make()->AddComponent<Caller>();
    Frames(1);
    journal.clear();
    c->Invoke("outer", 0.0f, [c] {
        journal.push_back("outer");
        c->Schedule("inner", 0.0f);
    });
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace tb::test
