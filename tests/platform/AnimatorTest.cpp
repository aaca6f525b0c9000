// Animator behaviour the game leans on: triggers, exit times and cross-fades, events raised
// once per crossing under any playback speed, curve-driven parameters, restarts, root motion
// and the inverse-kinematics pass.
#include "platform/Animator.h"

#include <cmath>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Records the animation events it is told about, with the frame they came in.
class EventLog : public Component {
  public:
    struct Entry {
        std::string name;
        long frame;
        int intParameter;
    };
    // Each listed name gets its own handler, so an event whose name was not passed in leaves no
    // entry. The handlers capture this and append to entries in the order the events arrive.
    explicit EventLog(std::vector<std::string> names) {
        for (auto& n : names)
            OnAnimationEvent(n, [this](const AnimationEvent& e) {
                entries.push_back({e.name, Time::frameCount, e.intParameter});
            });
    }
    // Returns one element per matching entry, in arrival order. Two raises in the same frame give
    // that frame number twice, which the event tests need in order to catch a double or missing
    // raise.
    std::vector<long> FramesOf(std::string_view name) const {
        std::vector<long> out;
        for (const auto& e : entries)
            if (e.name == name) out.push_back(e.frame);
        return out;
    }
    std::vector<Entry> entries;
};

class AnimatorTest : public EngineFixture {
  protected:
    // Without an object a new one is made; root motion tests pass their own so that they can
    // choose its rotation. The JSON is parsed on each call.
    Animator* MakeAnimator(const std::string& json, GameObject* object = nullptr) {
        if (!object) object = Make({.name = "fighter"});
        return object->AddComponent<Animator>(
            AnimatorDef{.controller = ControllerAssets::Parse(json, "test.json")});
    }
    static std::string Name(const Animator* a) {
        return std::string(a->GetCurrentAnimatorStateInfo(0).name);
    }
    // Unwrapped seconds the current state has played.
    static double Seconds(const Animator* a) {
        // The normalized time counts clip lengths and keeps growing past 1 on a looping clip, so
        // multiplying by the length gives total play time: 0.2 of a 2 s clip is 0.4 s.
        const auto info = a->GetCurrentAnimatorStateInfo(0);
        return static_cast<double>(info.normalizedTime) * info.length;
    }
};

// Go is tested by both transitions, while Other is tested by none and nothing leads out of B. A
// step that took more than one transition on a single Go, or cleared triggers wholesale, would
// therefore show up.
constexpr const char* kTriggers = R"({
  "parameters": [ {"name": "Go", "type": "trigger"}, {"name": "Other", "type": "trigger"},
                  {"name": "Ready", "type": "bool"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "clip": {"length": 1, "loop": true}},
              {"name": "A", "clip": {"length": 1, "loop": true}},
              {"name": "B", "clip": {"length": 1, "loop": true}} ],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}, {"parameter": "Ready"}]},
    {"from": "Idle", "to": "A", "conditions": [{"parameter": "Go"}]} ]
})";

TEST_F(AnimatorTest, TriggerIsConsumedOnlyByTheTransitionThatFires) {
    Animator* a = MakeAnimator(kTriggers);
    a->SetTrigger("Go");
    a->SetTrigger("Other");
    Frames(1);
    EXPECT_EQ(Name(a), "A");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    EXPECT_TRUE(a->IsTriggerSet("Other"));  // no transition tested it

    // A->B needs Go and Ready: with Ready false it must not fire nor eat the trigger.
    a->SetTrigger("Go");
    // Several frames, not one, so that the failed A to B check is repeated and the trigger has to
    // outlast each of those checks.
    Frames(5);
    EXPECT_EQ(Name(a), "A");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    // Go is still pending from before, so raising Ready alone completes the condition pair on the
    // next frame.
    a->SetBool("Ready", true);
    Frames(1);
    EXPECT_EQ(Name(a), "B");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    EXPECT_TRUE(a->IsTriggerSet("Other"));
    a->ResetTrigger("Other");
    EXPECT_FALSE(a->IsTriggerSet("Other"));
}

// Two animators share the same controller data, and the ordinary one is the control: its 0.5 s
// proves that time passed while the drawing-only one stood at exactly 0.
TEST_F(AnimatorTest, DrawingOnlyAnimatorPlaysOnlyWhileSomethingDraws) {
    auto* spectator = Make({.name = "fan"})
                          ->AddComponent<Animator>(AnimatorDef{
                              .controller = ControllerAssets::Parse(kTriggers, "test.json"),
                              .onlyForDrawing = true});
    Animator* fighter = MakeAnimator(kTriggers);
    Advance(0.5f);
    EXPECT_EQ(Seconds(spectator), 0.0);
    EXPECT_NEAR(Seconds(fighter), 0.5, 0.02);
    // The switch belongs to the animation system, not to one animator. Afterwards the spectator
    // shows about 0.5 s, not 1.0, so time skipped while nothing drew is not caught up.
    Engine::Get().GetSystem<AnimationSystem>().SetDrawing(true);
    Advance(0.5f);
    EXPECT_NEAR(Seconds(spectator), 0.5, 0.02);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsIgnoredWithADebugLine) {
    Animator* a = MakeAnimator(kTriggers);
    // The counter is shared by the whole log, so only its growth is compared. The four expected
    // lines come from the three bad setters and the read of Missing.
    const int before = Log::debugCount;
    a->SetFloat("go", 1.0f);  // names are case-sensitive
    a->SetTrigger("Ready");   // a bool, not a trigger
    a->SetInteger("Go", 3);
    EXPECT_EQ(a->GetFloat("Missing"), 0.0f);
    EXPECT_EQ(Log::debugCount - before, 4);
    EXPECT_FALSE(a->GetBool("Ready"));
    // Had the integer write of 3 set the Go trigger, Idle would have moved to A within these
    // frames.
    Frames(2);
    EXPECT_EQ(Name(a), "Idle");
}

// The fade runs from 0.5 s to about 0.9 s of A, so AEnd at 0.8 and BStart at 0.05 both fall inside
// it. P's default of 0.25 differs from the curve's 1 and from an absent curve's 0, which lets the
// test tell the three sources apart.
constexpr const char* kFade = R"({
  "parameters": [ {"name": "P", "type": "float", "default": 0.25} ],
  "defaultState": "A",
  "states": [ {"name": "A", "clip": {"length": 1, "curves": [{"parameter": "P", "keys": [[0, 1]]}],
                                     "events": [{"time": 0.8, "name": "AEnd"}]}},
              {"name": "B", "clip": {"length": 2, "loop": true,
                                     "events": [{"time": 0.05, "name": "BStart"}]}} ],
  "transitions": [ {"from": "A", "to": "B", "exitTime": 0.5, "duration": 0.4} ]
})";

// Each frame is sorted into one of three phases, before, during or after the fade, and checked by
// that phase's rules. The loop ends at the first frame where B is the current state with no
// transition running.
TEST_F(AnimatorTest, ExitTimeStartsACrossFadeWhoseSourceStaysCurrentUntilItCompletes) {
    Animator* a = MakeAnimator(kFade);
    auto* log = a->gameObject->AddComponent<EventLog>(std::vector<std::string>{"AEnd", "BStart"});
    const float frame = 0.05f;
    float lastWeight = 1.0f;
    std::vector<long> fadeFrames;
    bool sawEnd = false;
    // The 40 frames cover 2 s, well past the 0.9 s at which the fade should end, so a fade that
    // never finishes fails on sawEnd and does not hang.
    for (int i = 0; i < 40 && !sawEnd; ++i) {
        // Read before the step, because the first fade frame already moves A on. Checking the
        // later time would let a fade that began one frame early pass.
        const double aBefore = Seconds(a);
        Frames(1, frame);
        if (!a->IsInTransition(0) && Name(a) == "A") {
            EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0).weight, 1.0f);
            EXPECT_NEAR(a->GetFloat("P"), 1.0f, 1e-6f);
            continue;
        }
        if (a->IsInTransition(0)) {
            fadeFrames.push_back(Time::frameCount);
            // The transition may start only once A reached its exit time.
            EXPECT_GE(aBefore / 1.0, 0.5 - 1e-6);
            EXPECT_EQ(Name(a), "A");
            EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "B");
            // Starting lastWeight at 1 means that even the first fade frame must have lost some
            // weight, and each later one must lose more without reaching 0.
            const float w = a->GetCurrentAnimatorClipInfo(0).weight;
            EXPECT_LT(w, lastWeight);
            EXPECT_GT(w, 0.0f);
            EXPECT_NEAR(w + a->GetNextAnimatorClipInfo(0).weight, 1.0f, 1e-6f);
            // The curve fades with its state; B has none, so it counts as 0.
            EXPECT_NEAR(a->GetFloat("P"), w, 1e-5f);
            lastWeight = w;
            continue;
        }
        sawEnd = true;
        EXPECT_EQ(Name(a), "B");
        EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0).weight, 1.0f);
        EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).name.empty());
        // B kept the time it played during the fade; P is back at its default, not 0.
        EXPECT_NEAR(Seconds(a), 0.4, 1e-4);
        EXPECT_FLOAT_EQ(a->GetFloat("P"), 0.25f);
    }
    EXPECT_TRUE(sawEnd);
    ASSERT_EQ(fadeFrames.size(), 7u);  // 0.4 s in 0.05 s frames: the eighth completes it
    // Both the fading source's and the rising destination's events are raised, once each,
    // while the fade runs.
    for (const char* name : {"AEnd", "BStart"}) {
        // The count is taken over the whole run, so an event raised again after the fade would
        // fail here as well as one raised outside the fade's frames.
        const auto frames = log->FramesOf(name);
        ASSERT_EQ(frames.size(), 1u) << name;
        EXPECT_GE(frames[0], fadeFrames.front()) << name;
        EXPECT_LE(frames[0], fadeFrames.back()) << name;
    }
}

// Start sits on the loop boundary, so it is due on entry and again at each wrap. Tick lies inside
// the clip and carries a payload that the handler must receive.
constexpr const char* kLoopEvents = R"({
  "parameters": [],
  "defaultState": "Loop",
  "states": [ {"name": "Loop", "speed": 1, "clip": {"length": 1, "loop": true, "events": [
      {"time": 0, "name": "Start"}, {"time": 0.25, "name": "Tick", "int": 7}]}} ]
})";

struct EventCase {
    const char* label;
    float animatorSpeed;
    float timeScale;
    // The 126 frames play 2.1 s at normal speed: Tick falls at 0.25 and 1.25, Start at 0, 1 and 2.
    // At speed 2 the clip plays 4.2 s, giving 4 and 5; at half time scale it plays 1.05 s, giving
    // 1 and 2.
    int expectedTicks;  // over 2.1 s of unscaled time
    int expectedStarts;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// The expected frames are worked out from the playback time read before and after each step, then
// compared with what the log recorded. The fixed counts in the table guard against both sides
// being wrong together.
TEST_P(AnimatorEventTest, EventIsRaisedOnceInEachFramePlaybackCrossesIt) {
    const EventCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Animator* a = MakeAnimator(kLoopEvents);
    a->speed = c.animatorSpeed;
    auto* log = a->gameObject->AddComponent<EventLog>(std::vector<std::string>{"Start", "Tick"});
    // Someone else's events never reach this object.
    auto* stranger =
        Make({.name = "stranger"})->AddComponent<EventLog>(std::vector<std::string>{"Tick"});

    std::vector<long> expectTick, expectStart;
    // The first moving frame includes its own start, otherwise Start at time 0 would not be
    // expected on entry. Later frames leave their start out, so an event lying exactly on a frame
    // boundary is counted once, in the frame that reaches it.
    bool first = true;
    for (int i = 0; i < 126; ++i) {
        const double before = Seconds(a);
        Frames(1);
        const double after = Seconds(a);
        // Occurrences of an event at te in this frame's stretch of playback.
        auto crossed = [&](double te) {
            int n = 0;
            // Ten loops are more than enough, as the fastest case plays only 4.2 s of a 1 s clip.
            // The 1e-9 slack absorbs rounding at the boundaries.
            for (int k = 0; k < 10; ++k) {
                const double at = te + k;
                if ((first ? at >= before : at > before + 1e-9) && at <= after + 1e-9) ++n;
            }
            return n;
        };
        // A frame without progress expects nothing and leaves first set, so the entry event stays
        // due until time moves.
        if (after > before) {
            for (int n = crossed(0.25); n > 0; --n)
                expectTick.push_back(Time::frameCount);
            for (int n = crossed(0.0); n > 0; --n)
                expectStart.push_back(Time::frameCount);
            first = false;
        }
    }
    // Whole lists are compared, so the frame, the order and any repeats within a frame must all
    // agree.
    EXPECT_EQ(log->FramesOf("Tick"), expectTick);
    EXPECT_EQ(log->FramesOf("Start"), expectStart);
    EXPECT_EQ(static_cast<int>(expectTick.size()), c.expectedTicks);
    EXPECT_EQ(static_cast<int>(expectStart.size()), c.expectedStarts);
    EXPECT_TRUE(stranger->entries.empty());
    for (const auto& e : log->entries) {
        if (e.name == "Tick") {
            EXPECT_EQ(e.intParameter, 7);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Animator, AnimatorEventTest,
                         ::testing::Values(EventCase{"Normal", 1.0f, 1.0f, 2, 3},
                                           EventCase{"Speed2", 2.0f, 1.0f, 4, 5},
                                           EventCase{"SlowMotion", 1.0f, 0.5f, 1, 2},
                                           EventCase{"Frozen", 1.0f, 0.0f, 0, 0}),
                         [](const auto& info) { return info.param.label; });

// Frozen frames must not use up the entry event: the state stays at time 0, and Start arrives with
// the first frame that has a nonzero step.
TEST_F(AnimatorTest, FrozenTimeRaisesNothingAndThawedTimeRaisesTheEntryEvent) {
    Time::timeScale = 0.0f;
    Animator* a = MakeAnimator(kLoopEvents);
    auto* log = a->gameObject->AddComponent<EventLog>(std::vector<std::string>{"Start", "Tick"});
    Advance(1.0f);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_EQ(log->FramesOf("Start").size(), 1u);
}

// Both defaults are nonzero, so a reset to the defaults can be told from a reset to zero. With no
// transitions, Run is reached only through Play.
constexpr const char* kSwap = R"({
  "parameters": [ {"name": "Speed", "type": "float", "default": 0.5},
                  {"name": "Combo", "type": "int", "default": 2} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "clip": {"length": 1, "loop": true}},
              {"name": "Run", "clip": {"length": 1, "loop": true}} ]
})";
// The default state is listed second, so falling back to the first state would show. Speed exists
// here too but with another default, and Combo is absent.
constexpr const char* kOther = R"({
  "parameters": [ {"name": "Speed", "type": "float", "default": 3} ],
  "defaultState": "Stand",
  "states": [ {"name": "Sit", "clip": {"length": 1}}, {"name": "Stand", "clip": {"length": 1}} ]
})";

// Speed could read 9 (set by hand), 0.5 (old default) or 3 (new default), and only 3 shows that
// the parameters were rebuilt.
TEST_F(AnimatorTest, SwappingTheControllerRestartsInItsDefaultStateWithItsDefaults) {
    Animator* a = MakeAnimator(kSwap);
    a->Play("Run");
    a->SetFloat("Speed", 9.0f);
    Advance(0.5f);
    a->SetController(ControllerAssets::Parse(kOther, "other.json"));
    // Checked before any frame runs, so the restart has to happen within SetController itself.
    EXPECT_EQ(Name(a), "Stand");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(a->GetFloat("Speed"), 3.0f);
    EXPECT_FALSE(a->HasParameter("Combo"));
    Advance(0.25f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, SwitchingOffAndOnRestartsButDisabledAnimatorStandsStill) {
    Animator* a = MakeAnimator(kSwap);
    Frames(1);
    // The second argument is a normalized start time. Starting at 0.5 gives the disabled stretch a
    // value other than 0 to hold.
    a->Play("Run", 0.5f);
    a->SetInteger("Combo", 5);

    a->SetEnabled(false);
    Advance(0.5f);
    EXPECT_EQ(Name(a), "Run");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // Switching on is what resets the state and parameters, at once and without a frame; while
    // off, the animator kept Run and its time.
    a->SetEnabled(true);
    EXPECT_EQ(Name(a), "Idle");
    EXPECT_EQ(a->GetInteger("Combo"), 2);

    // The same restart is expected when the whole object is switched off and on, not just the
    // component.
    a->Play("Run");
    a->SetFloat("Speed", 4.0f);
    a->gameObject->SetActive(false);
    Advance(0.2f);
    a->gameObject->SetActive(true);
    EXPECT_EQ(Name(a), "Idle");
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, SettingsMadeBeforeTheFirstActivationSurviveIt) {
    // Scene builders configure animators before the scene's activations run.
    Engine::Get().RegisterScene("AnimatorBuiltScene", 990, [] {
        auto* a = CreateObject({.name = "built"})
                      ->AddComponent<Animator>(
                          AnimatorDef{.controller = ControllerAssets::Parse(kSwap, "s.json")});
        // These calls come before the object's first activation. A later activation resets to the
        // defaults, so treating the first one the same way would lose both settings.
        a->Play("Run");
        a->SetInteger("Combo", 9);
    });
    Engine::Get().LoadSceneImmediate("AnimatorBuiltScene");
    Frames(1);
    auto* a = Engine::Get().Find("built")->GetComponent<Animator>();
    EXPECT_EQ(Name(a), "Run");
    EXPECT_EQ(a->GetInteger("Combo"), 9);
}

// The sideways part is scaled by X and the forward part by the parameter named Y, not by anything
// vertical. The velocity's own vertical component is 0.
constexpr const char* kWalk = R"({
  "parameters": [ {"name": "X", "type": "float"}, {"name": "Y", "type": "float"} ],
  "defaultState": "Walk",
  "states": [ {"name": "Walk", "clip": {"length": 1, "loop": true,
      "rootMotion": {"velocity": [1.5, 0, 1.2], "scaleX": "X", "scaleZ": "Y"}}} ]
})";

struct RootCase {
    const char* label;
    float x, y, yaw, speed;
    bool apply;
    // Velocity times parameter times speed, turned by yaw. StrafeBack gives 1.5 * 0.5 = 0.75 and
    // 1.2 * -1 = -1.2; DoubleSpeed gives 1.5 * 2 = 3 and 1.2 * 2 = 2.4; a yaw of 90 degrees turns
    // the forward 1.2 onto world +X.
    Vector3 expected;  // world displacement after 1 s
};

class AnimatorRootMotionTest : public AnimatorTest,
                               public ::testing::WithParamInterface<RootCase> {};

TEST_P(AnimatorRootMotionTest, RootMotionMovesTheObjectInItsOwnFrameScaledByParameters) {
    const RootCase& c = GetParam();
    GameObject* o = Make({.name = "walker", .euler = {0.0f, c.yaw, 0.0f}});
    Animator* a = MakeAnimator(kWalk, o);
    a->applyRootMotion = c.apply;
    a->speed = c.speed;
    a->SetFloat("X", c.x);
    a->SetFloat("Y", c.y);
    Advance(1.0f);
    const Vector3 p = o->Position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorRootMotionTest,
    ::testing::Values(RootCase{"Forward", 0, 1, 0, 1, true, {0, 0, 1.2f}},
                      RootCase{"StrafeBack", 0.5f, -1, 0, 1, true, {0.75f, 0, -1.2f}},
                      RootCase{"TurnedRight", 0, 1, 90, 1, true, {1.2f, 0, 0}},
                      RootCase{"DoubleSpeed", 1, 1, 0, 2, true, {3.0f, 0, 2.4f}},
                      RootCase{"Standing", 0, 0, 0, 1, true, {0, 0, 0}},
                      RootCase{"NotApplied", 1, 1, 0, 1, false, {0, 0, 0}}),
    [](const auto& info) { return info.param.label; });

TEST_F(AnimatorTest, ExampleControllerRaisesWavedAndIsBusyExactlyWhileWavePlays) {
    // Cleared first so that the asset does not come from a cache filled by an earlier test.
    ControllerAssets::ClearCache();
    auto asset = ControllerAssets::Get("example");
    GameObject* o = Make({.name = "waver"});
    auto* a = o->AddComponent<Animator>(AnimatorDef{.controller = asset});
    auto* log = o->AddComponent<EventLog>(std::vector<std::string>{"Waved"});
    Frames(10);
    EXPECT_EQ(Name(a), "Idle");
    EXPECT_EQ(a->GetFloat("Busy"), 0.0f);

    a->SetTrigger("Go");
    // Stays -1 if the 0.5 s mark is never seen to be crossed, and the comparison with the logged
    // frame then fails.
    long crossingFrame = -1;
    bool wasWave = false, backToIdle = false;
    for (int i = 0; i < 120 && !backToIdle; ++i) {
        const bool waveBefore = Name(a) == "Wave";
        // Seconds describes whichever state is current, so the time counts only if that was
        // already Wave. On the frame that enters Wave, the stretch is taken to begin at 0.
        const double before = waveBefore ? Seconds(a) : 0.0;
        Frames(1);
        const bool wave = Name(a) == "Wave";
        if (wave && before < 0.5 && Seconds(a) >= 0.5) crossingFrame = Time::frameCount;
        // Checked in both directions on every frame: Busy must be nonzero in Wave and exactly 0
        // outside it, including the frames where the state changes.
        EXPECT_EQ(a->GetFloat("Busy") != 0.0f, wave) << "frame " << Time::frameCount;
        wasWave = wasWave || wave;
        // Needs Wave to have been seen first, otherwise the Idle frames before the transition
        // would end the loop at once.
        backToIdle = wasWave && !wave;
    }
    EXPECT_TRUE(backToIdle);
    EXPECT_EQ(Name(a), "Idle");
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].frame, crossingFrame);
    EXPECT_EQ(log->entries[0].intParameter, 1);
}

// Asks for a hand goal every pass while enabled; records what the pass saw.
class Reacher : public Component {
  public:
    // The goal is set anew in each pass, because weights do not carry over from one pass to the
    // next. The look-at weight of 2 is deliberately out of range, to show that it is limited to 1.
    void OnAnimatorIK() override {
        ++calls;
        auto* a = GetComponent<Animator>();
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.75f);
        a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        a->SetLookAtWeight(2.0f);
        passZ.push_back(gameObject->Position().z);
    }
    // Records the position later in the same frame, to be matched with what the pass saw.
    void LateUpdate() override { lateZ.push_back(gameObject->Position().z); }
    int calls = 0;
    std::vector<float> passZ, lateZ;  // where the object stood, frame by frame
};

// Setting Y to 1 makes the walk move forward, so z grows every frame and the position alone
// reveals the order of the steps.
TEST_F(AnimatorTest, InverseKinematicsPassRunsAfterRootMotionAndStartsFromClearedWeights) {
    Animator* a = MakeAnimator(kWalk);
    a->SetFloat("Y", 1.0f);
    auto* r = a->gameObject->AddComponent<Reacher>();
    Frames(3);
    EXPECT_EQ(r->calls, 3);
    // Every frame's pass sees that frame's root motion already applied.
    ASSERT_EQ(r->passZ.size(), 3u);
    ASSERT_EQ(r->lateZ.size(), 3u);
    float before = 0.0f;
    for (size_t f = 0; f < 3; ++f) {
        // Being past the previous frame's final z shows that this frame's motion came before the
        // pass; matching lateZ then shows that none was added after it.
        EXPECT_GT(r->passZ[f], before) << "frame " << f + 1;
        EXPECT_FLOAT_EQ(r->passZ[f], r->lateZ[f]) << "frame " << f + 1;
        before = r->lateZ[f];
    }
    EXPECT_EQ(a->ik()[AvatarIKGoal::RightHand].positionWeight, 0.75f);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_EQ(a->ik().lookAtWeight, 1.0f);  // clamped
    // With the only component that sets weights switched off, the next frame must leave them at 0
    // rather than at the last values set.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(r->calls, 3);
    EXPECT_EQ(a->ik()[AvatarIKGoal::RightHand].positionWeight, 0.0f);
    EXPECT_EQ(a->ik().lookAtWeight, 0.0f);
}

// Swaps the controller from inside an event handler: the step must cope.
class Swapper : public Component {
  public:
    // The handler holds its own shared pointer to the next controller, so the asset stays alive
    // until the event arrives.
    explicit Swapper(std::shared_ptr<const ControllerAsset> next) {
        OnAnimationEvent("Tick", [this, next](const AnimationEvent&) {
            GetComponent<Animator>()->SetController(next);
        });
    }
};

// Tick comes at 0.25 s of the 0.5 s played, so the controller is replaced while the old clip's
// events are being raised. The new one has no events, so the swap happens once. The old one has no
// parameters, so reading Speed as 3 proves that the new set is in use.
TEST_F(AnimatorTest, HandlerSwappingTheControllerMidStepIsSafe) {
    Animator* a = MakeAnimator(kLoopEvents);
    a->gameObject->AddComponent<Swapper>(ControllerAssets::Parse(kOther, "other.json"));
    Advance(0.5f);
    EXPECT_EQ(Name(a), "Stand");
    EXPECT_EQ(a->GetFloat("Speed"), 3.0f);
}

}  // namespace
}  // namespace tb::test
