// Engine semantics the game logic leans on: callback order, first steps, activation, destroy,
// scene reloads, delayed calls, timed sequences, missing references and physics step counts.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

std::vector<std::string> journal;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string n, int order = 0) : n_(std::move(n)), order_(order) {}
    void OnEnable() override { journal.push_back(n_ + ".enable"); }
    void OnDisable() override { journal.push_back(n_ + ".disable"); }
    void Start() override { journal.push_back(n_ + ".start"); }
    void FixedUpdate() override { journal.push_back(n_ + ".fixed"); }
    void Update() override { journal.push_back(n_ + ".update"); }
    void LateUpdate() override { journal.push_back(n_ + ".late"); }
    void OnDestroy() override { journal.push_back(n_ + ".destroy"); }
    int ExecutionOrder() const override { return order_; }

  private:
    std::string n_;
    int order_;
};

class EngineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
};

TEST_F(EngineTest, FrameRunsHooksInPhaseOrderWithFirstStepBeforeAnyStep) {
    GameObject* a = Make({.name = "a"});
    a->AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable"}));
    journal.clear();
    Engine::Get().Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(EngineTest, ExecutionOrderOverridesCreationOrderWithinAPhase) {
    Make({.name = "a"})->AddComponent<Recorder>("late", 10);
    Make({.name = "b"})->AddComponent<Recorder>("early", -10);
    Make({.name = "c"})->AddComponent<Recorder>("mid");
    Frames(1);
    journal.clear();
    Engine::Get().Step(1.0f / 60.0f);
    std::vector<std::string> updates;
    for (auto& j : journal)
        if (j.ends_with(".update")) updates.push_back(j);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.update", "mid.update", "late.update"}));
}

class Switcher : public Component {
  public:
    GameObject* target = nullptr;
    void Update() override {
        if (target && !target->ActiveSelf()) target->SetActive(true);
    }
};

TEST_F(EngineTest, ComponentSwitchedOnDuringAFrameStartsNextFrame) {
    GameObject* sleeper = Make({.name = "s", .active = false});
    sleeper->AddComponent<Recorder>("s");
    Make({.name = "w"})->AddComponent<Switcher>()->target = sleeper;
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.enable"}));  // no update in the same frame
    journal.clear();
    Frames(1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "s.start");
}

TEST_F(EngineTest, DeactivatingParentDisablesSubtreeAndReactivationDoesNotStartAgain) {
    GameObject* parent = Make({.name = "p"});
    GameObject* child = Make({.name = "c", .parent = parent});
    child->AddComponent<Recorder>("c");
    Frames(1);
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    journal.clear();
    parent->SetActive(true);
    Frames(1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "c.enable");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.update"), 1);
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndRefsSeeIt) {
    GameObject* a = Make({.name = "a"});
    a->AddComponent<Recorder>("a");
    Ref<GameObject> ref = a;
    Engine::Get().Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(journal.back(), "a.destroy");
}

TEST_F(EngineTest, DestroyAfterDelayCountsScaledTime) {
    GameObject* a = Make({.name = "a"});
    Ref<GameObject> ref = a;
    Engine::Get().Destroy(a, 1.0f);
    Advance(0.9f);
    EXPECT_TRUE(ref);
    Advance(0.2f);
    EXPECT_FALSE(ref);
}

class Published : public Component {
  public:
    static inline Ref<Published> instance;
    void OnEnable() override {
        if (instance == nullptr) instance = this;
    }
};

TEST_F(EngineTest, SceneReloadReplacesDestroyedStaticInstance) {
    Published::instance = nullptr;
    Engine::Get().RegisterScene(
        "Arena", 1, [] { CreateObject({.name = "holder"})->AddComponent<Published>(); });
    Engine::Get().LoadSceneImmediate("Arena");
    Frames(1);
    Published* first = Published::instance.Get();
    ASSERT_NE(first, nullptr);
    Engine::Get().LoadScene("Arena");
    Frames(1);  // load happens at the end of this frame
    EXPECT_TRUE(Published::instance == nullptr);
    Frames(1);
    ASSERT_TRUE(Published::instance);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Arena");
    Published::instance = nullptr;
}

class Caller : public Component {
  public:
    void Schedule(std::string n, float delay) {
        Invoke(n, delay, [n] { journal.push_back(n); });
    }
};

TEST_F(EngineTest, DelayedCallsFireInScheduleOrderAndCancelByName) {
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

TEST_F(EngineTest, DelayedCallsKeepFiringOnSwitchedOffObjectAndDieWithIt) {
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

TEST_F(EngineTest, DelayedCallsCountScaledTime) {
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

TEST_F(EngineTest, TimedSequenceRunsAtOnceThenResumesOnItsClocks) {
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

TEST_F(EngineTest, TimedSequenceStopsWhenObjectIsSwitchedOffOrStopped) {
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

class Faulty : public Component {
  public:
    Ref<GameObject> missing;
    std::vector<int> small{1};
    int reached = 0;
    void Update() override {
        missing->SetActive(true);
        ++reached;
    }
    void LateUpdate() override {
        At(small, 3) = 1;
        ++reached;
    }
};

TEST_F(EngineTest, MissingReferenceStopsOnlyThatCallback) {
    auto* f = Make()->AddComponent<Faulty>();
    Make()->AddComponent<Recorder>("next");
    journal.clear();
    Frames(2);
    EXPECT_EQ(f->reached, 0);
    int updates = 0;
    for (auto& j : journal)
        updates += j == "next.update";
    EXPECT_EQ(updates, 2);
}

struct StepCase {
    float frameTime;
    float scale;
    int frames;
    int expectedSteps;
};

TEST_F(EngineTest, PhysicsStepsPerFrameFollowScaledTime) {
    for (const StepCase tc : {StepCase{1.0f / 60.0f, 1.0f, 60, 50}, StepCase{0.02f, 1.0f, 10, 10},
                              StepCase{0.05f, 1.0f, 10, 25}, StepCase{1.0f / 60.0f, 0.5f, 60, 25},
                              StepCase{1.0f / 60.0f, 0.0f, 60, 0}}) {
        Engine::Get().Reset();
        Time::timeScale = tc.scale;
        int total = 0;
        for (int i = 0; i < tc.frames; ++i) {
            Engine::Get().Step(tc.frameTime);
            total += Engine::Get().PhysicsStepsLastFrame();
        }
        EXPECT_EQ(total, tc.expectedSteps) << "frame " << tc.frameTime << " scale " << tc.scale;
    }
}

TEST_F(EngineTest, FindWithTagSkipsInactiveObjects) {
    Make({.name = "off", .tag = "GameSettings", .active = false});
    GameObject* on = Make({.name = "on", .tag = "GameSettings"});
    EXPECT_EQ(Engine::Get().FindWithTag("GameSettings"), on);
}

TEST_F(EngineTest, ReparentingKeepsWorldPose) {
    GameObject* parent = Make({.position = {1, 2, 3}, .euler = {0, 90, 0}});
    GameObject* child = Make({.position = {5, 0, 0}});
    child->SetParent(parent);
    EXPECT_NEAR(glm::distance(child->Position(), Vector3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(AngleBetween(child->Rotation(), IdentityRotation()), 0.0f, 1e-2f);
}

TEST_F(EngineTest, WorldPoseFollowsEveryChangeUpTheChain) {
    GameObject* root = Make({.position = {1, 0, 0}});
    GameObject* mid = Make({.parent = root, .position = {0, 1, 0}});
    GameObject* leaf = Make({.parent = mid, .position = {0, 0, 1}});
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(1, 1, 1)), 0.0f, 1e-5f);
    // Each change below must reach the leaf, which was read (and cached) before it.
    root->SetLocalPosition({2, 0, 0});
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(2, 1, 1)), 0.0f, 1e-5f);
    mid->SetLocalRotation(Euler({0, 90, 0}));
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(3, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(AngleBetween(leaf->Rotation(), Euler({0, 90, 0})), 0.0f, 1e-2f);
    root->SetLocalScale(Vector3(2.0f));
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(4, 2, 0)), 0.0f, 1e-5f);
    leaf->SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(0, 0, 1)), 0.0f, 1e-5f);
    leaf->SetParent(mid, false);
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(4, 2, 0)), 0.0f, 1e-5f);
}

// Overrides nothing per frame; its subclass gets the fixed step through this base.
class Quiet : public Component {
  public:
    void Start() override { journal.push_back("quiet.start"); }
};
class FixedBase : public Component {
  public:
    void FixedUpdate() override { journal.push_back("base.fixed"); }
};
class FixedChild : public FixedBase {
  public:
    void LateUpdate() override { journal.push_back("child.late"); }
};

TEST_F(EngineTest, HooksReachComponentsWhoseClassOrBaseOverridesThem) {
    Make()->AddComponent<Quiet>();
    Make()->AddComponent<FixedChild>();
    Make()->AddComponent<Recorder>("r");
    journal.clear();
    Engine::Get().Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"quiet.start", "r.start", "base.fixed", "r.fixed",
                                                 "r.update", "child.late", "r.late"}));
}

TEST_F(EngineTest, EulerConventionsMatchTheGameFrame) {
    // Positive yaw turns forward toward +X; positive pitch tilts it down.
    Vector3 yawed = Euler(0, 90, 0) * Vec3::forward;
    Vector3 pitched = Euler(30, 0, 0) * Vec3::forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    EXPECT_LT(pitched.y, 0.0f);
    Vector3 e = EulerAngles(Euler(10, 200, 30));
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 200.0f, 1e-3f);
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}

class PhysicsReader : public Component {
  public:
    int seen = 0;
    void FixedUpdate() override { seen += Input::GetButtonDown("Punch") ? 1 : 0; }
};

TEST_F(EngineTest, PressInAFrameWithoutPhysicsStepReachesTheNextPhysicsStepOnce) {
    auto* reader = Make()->AddComponent<PhysicsReader>();
    Engine::Get().Step(0.01f);  // no physics step yet
    Input::Feed().TapButton("Punch");
    Engine::Get().Step(0.005f);  // the press lands in a frame without a physics step
    ASSERT_EQ(Engine::Get().PhysicsStepsLastFrame(), 0);
    Engine::Get().Step(0.05f);  // two physics steps: only the first sees the press
    EXPECT_EQ(reader->seen, 1);
    Frames(10);
    EXPECT_EQ(reader->seen, 1);
}

}  // namespace
}  // namespace tb::test
