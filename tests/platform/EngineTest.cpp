// Engine semantics the game logic leans on: callback order, first steps, activation, destroy,
// scene reloads, faults inside callbacks, changes of the scene from inside a frame, physics step
// counts, input read in physics steps, and the order of one frame's phases.
#include <algorithm>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Animator.h"
#include "platform/ControllerAsset.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Shared by the tests and the components they make: hooks append in the order the engine calls
// them, so comparing the whole vector checks both which hooks ran and their order. A test that
// cares only about later frames clears it first.
std::vector<std::string> journal;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public Component {
  public:
    // The order defaults to 0, the middle value, so a test can place another recorder before it
    // with a negative order or after it with a positive one.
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
        // The journal outlives a single test. It is cleared after the base set-up so that lines
        // which that set-up may cause do not leak into the expectations either.
        journal.clear();
    }
};

TEST_F(EngineTest, FrameRunsHooksInPhaseOrderWithFirstStepBeforeAnyStep) {
    GameObject* a = Make({.name = "a"});
    a->AddComponent<Recorder>("a");
    // Adding a component to an active object delivers its enable hook within the call, while the
    // start hook waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable"}));
    journal.clear();
    // 0.02 s is exactly one physics step, so the expected list holds a single fixed line. A
    // shorter frame would give none and a longer one could give several.
    Engine::Get().Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(EngineTest, ExecutionOrderOverridesCreationOrderWithinAPhase) {
    // Creation order is late, early, mid while the orders are 10, -10 and 0, so a phase that ran
    // in creation order would fail the comparison below.
    Make({.name = "a"})->AddComponent<Recorder>("late", 10);
    Make({.name = "b"})->AddComponent<Recorder>("early", -10);
    Make({.name = "c"})->AddComponent<Recorder>("mid");
    // The first frame takes the start hooks out of the way, so the frame measured next holds only
    // repeating hooks.
    Frames(1);
    journal.clear();
    Engine::Get().Step(1.0f / 60.0f);
    std::vector<std::string> updates;
    // Only update lines are kept, so the result does not depend on whether a physics step falls
    // into this frame.
    for (auto& j : journal)
        if (j.ends_with(".update")) updates.push_back(j);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.update", "mid.update", "late.update"}));
}

class Switcher : public Component {
  public:
    GameObject* target = nullptr;
    void Update() override {
        // The guard makes the switch happen once. From the next frame on the target is active and
        // nothing more is done.
        if (target && !target->ActiveSelf()) target->SetActive(true);
    }
};

TEST_F(EngineTest, ComponentSwitchedOnDuringAFrameStartsNextFrame) {
    GameObject* sleeper = Make({.name = "s", .active = false});
    sleeper->AddComponent<Recorder>("s");
    Make({.name = "w"})->AddComponent<Switcher>()->target = sleeper;
    Frames(1);
    // The single line also shows that adding a component to an inactive object delivers no enable
    // hook; the hook comes when the switcher activates the object. The start hook is held back
    // together with the update.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.enable"}));  // no update in the same frame
    journal.clear();
    Frames(1);
    ASSERT_FALSE(journal.empty());
    // Only the front is compared, because which hooks follow the start depends on whether this
    // frame has a physics step.
    EXPECT_EQ(journal.front(), "s.start");
}

// Switches its targets' components on and off in its frame step, by the frame's index.
class Toggler : public Component {
  public:
    // The pointers are not owned and must stay valid for as long as the plan is walked. An entry
    // acts only in the frame whose index it names, and a component may appear in several entries.
    std::vector<std::pair<long, Component*>> plan;  // frame, component to flip
    void Update() override {
        for (auto& [frame, c] : plan)
            if (frame == Engine::Get().FrameIndex()) c->SetEnabled(!c->IsEnabled());
    }
    // Running at -1 puts the flips ahead of the recorders, which run at 0, so a flip takes effect
    // before their turn in the same update phase.
    int ExecutionOrder() const override { return -1; }
};

TEST_F(EngineTest, ComponentSwitchedInAPhaseByAnEarlierOneRunsOrNotInThatSamePhase) {
    // Started components switched back on, or off, by a step before theirs in the same phase:
    // a switched-on one runs in that phase, a switched-off one does not; idle frames between
    // keep the rest running.
    auto* toggler = Make({.name = "t"})->AddComponent<Toggler>();
    auto* b = Make({.name = "b"})->AddComponent<Recorder>("b");
    auto* c = Make({.name = "c"})->AddComponent<Recorder>("c");
    // Both recorders must have started before the switching begins. One that had not started would
    // wait for the next frame, as the test above shows, and the counts below would be off.
    Frames(2);
    b->SetEnabled(false);
    Frames(2);  // b idle while nothing moves
    // Read between frames, the index is that of the last finished frame, so now + 1 names the
    // first of the two frames run below and now + 2 the second.
    const long now = Engine::Get().FrameIndex();
    toggler->plan = {{now + 1, b}, {now + 2, c}, {now + 2, b}};
    journal.clear();
    Frames(1);  // b back on
    Frames(1);  // c off, b off again
    auto updates = [](std::string_view who) {
        return std::count(journal.begin(), journal.end(), std::string(who) + ".update");
    };
    // b is switched on in frame now + 1 and updates there, then is switched off before its turn in
    // now + 2. c updates in now + 1 and is switched off before its turn in now + 2. Each therefore
    // counts one.
    EXPECT_EQ(updates("b"), 1);
    EXPECT_EQ(updates("c"), 1);
    // Being enabled again is not a first start, so b gets no second start hook.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.start"), 0);
}

TEST_F(EngineTest, DeactivatingParentDisablesSubtreeAndReactivationDoesNotStartAgain) {
    GameObject* parent = Make({.name = "p"});
    GameObject* child = Make({.name = "c", .parent = parent});
    child->AddComponent<Recorder>("c");
    Frames(1);
    journal.clear();
    parent->SetActive(false);
    // The child's own switch is never touched. It counts as inactive because an ancestor is off.
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frames(1);
    // A whole frame has run since the parent was switched off, so a single line also proves that
    // the child got no fixed, update or late step.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    journal.clear();
    parent->SetActive(true);
    Frames(1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "c.enable");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.start"), 0);
    // A component that has already started resumes in the very next frame, unlike the fresh one in
    // the earlier test, which first needs its start hook.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.update"), 1);
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndRefsSeeIt) {
    GameObject* a = Make({.name = "a"});
    a->AddComponent<Recorder>("a");
    // A Ref tracks whether its object still exists. Once the object is destroyed it tests false
    // and compares equal to nullptr, which a plain pointer could not do.
    Ref<GameObject> ref = a;
    Engine::Get().Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    // The destroy hook comes last, after whatever hooks the object still received in its final
    // frame.
    EXPECT_EQ(journal.back(), "a.destroy");
}

TEST_F(EngineTest, DestroyAfterDelayCountsScaledTime) {
    GameObject* a = Make({.name = "a"});
    Ref<GameObject> ref = a;
    Engine::Get().Destroy(a, 1.0f);
    // The two advances stop well to either side of the one-second delay, at 0.9 s and 1.1 s, so
    // rounding in the summed frame times cannot decide the result.
    Advance(0.9f);
    EXPECT_TRUE(ref);
    Advance(0.2f);
    EXPECT_FALSE(ref);
}

class Published : public Component {
  public:
    static inline Ref<Published> instance;
    void OnEnable() override {
        // The slot is claimed only when it reads as null. A Ref to a destroyed object does, so the
        // component of a reloaded scene can take over without anyone clearing the slot; a raw
        // pointer would keep the dead address and block it.
        if (instance == nullptr) instance = this;
    }
};

TEST_F(EngineTest, SceneReloadReplacesDestroyedStaticInstance) {
    // The static member outlives the test, so it is cleared here and again at the end to keep one
    // run from affecting another.
    Published::instance = nullptr;
    Engine::Get().RegisterScene(
        "Arena", 1, [] { CreateObject({.name = "holder"})->AddComponent<Published>(); });
    Engine::Get().LoadSceneImmediate("Arena");
    Frames(1);
    Published* first = Published::instance.Get();
    ASSERT_NE(first, nullptr);
    Engine::Get().LoadScene("Arena");
    Frames(1);  // load happens at the end of this frame
    // The old holder is gone, but the new one has not claimed the slot yet: components built by a
    // scene load get their enable hook in the next frame, which is why the check below runs one
    // more.
    EXPECT_TRUE(Published::instance == nullptr);
    Frames(1);
    ASSERT_TRUE(Published::instance);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Arena");
    Published::instance = nullptr;
}

TEST_F(EngineTest, SceneChangeEndsEveryComponentOnceAndLeavesOnlyTheNewSceneInThePhases) {
    Engine::Get().RegisterScene("Old", 1, [] {
        GameObject* root = CreateObject({.name = "root"});
        root->AddComponent<Recorder>("root");
        CreateObject({.name = "kid", .parent = root})->AddComponent<Recorder>("kid");
        CreateObject({.name = "plain"});  // no component at all
        CreateObject({.name = "late"})->AddComponent<Recorder>("late", -5);
    });
    Engine::Get().RegisterScene(
        "New", 2, [] { CreateObject({.name = "fresh"})->AddComponent<Recorder>("fresh"); });
    Engine::Get().LoadSceneImmediate("Old");
    Frames(1);
    journal.clear();

    // Called between frames, the load takes effect before it returns, so the old scene's hooks are
    // in the journal at once. The new scene's enable hook is not among them; it arrives with the
    // next frame.
    Engine::Get().LoadSceneImmediate("New");
    // Roots newest first, children before their parent; each hook once.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.disable", "late.destroy", "kid.disable",
                                                 "kid.destroy", "root.disable", "root.destroy"}));
    journal.clear();
    Frames(1);
    // A line of any other name would mean that a component of the old scene was still registered
    // in some phase. The search after the loop guards against passing on an empty journal.
    for (const std::string& line : journal)
        EXPECT_TRUE(line.starts_with("fresh.")) << line;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "fresh.update"), journal.end());
}

class Faulty : public Component {
  public:
    // Left empty on purpose: going through it raises a fault that ends the callback, so the
    // counter after it is never reached.
    Ref<GameObject> missing;
    std::vector<int> small{1};
    int reached = 0;
    void Update() override {
        missing->SetActive(true);
        ++reached;
    }
    void LateUpdate() override {
        // The vector has one element, so index 3 is out of range and the checked access raises a
        // fault before anything is written.
        At(small, 3) = 1;
        ++reached;
    }
};

TEST_F(EngineTest, MissingReferenceStopsOnlyThatCallback) {
    auto* f = Make()->AddComponent<Faulty>();
    Make()->AddComponent<Recorder>("next");
    journal.clear();
    Frames(2);
    // The counter would rise if either callback carried on past its fault. The recorder below
    // shows the other half: components after the faulty one still get their update in both frames.
    EXPECT_EQ(f->reached, 0);
    int updates = 0;
    for (auto& j : journal)
        updates += j == "next.update";
    EXPECT_EQ(updates, 2);
}

struct StepCase {
    // Frame time is in unscaled seconds. The expected steps are the total over the whole run,
    // since a single frame of 1/60 s may hold one step or none.
    float frameTime;
    float scale;
    int frames;
    int expectedSteps;
};

TEST_F(EngineTest, PhysicsStepsPerFrameFollowScaledTime) {
    // Expected steps are frames times frame time times scale, divided by the 0.02 s step: 60
    // frames of 1/60 s make 1 s and 50 steps, 10 frames of 0.05 s make 0.5 s and 25 steps, and
    // half speed turns 1 s into 25. At scale 0 no time builds up.
    for (const StepCase tc : {StepCase{1.0f / 60.0f, 1.0f, 60, 50}, StepCase{0.02f, 1.0f, 10, 10},
                              StepCase{0.05f, 1.0f, 10, 25}, StepCase{1.0f / 60.0f, 0.5f, 60, 25},
                              StepCase{1.0f / 60.0f, 0.0f, 60, 0}}) {
        // Each case needs a fresh engine, as time left over from the case before could add a step.
        // The scale is set after the reset so that the reset cannot overwrite it.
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
    // The inactive object is made first, so a search that ignored activity would meet it before
    // the right one.
    Make({.name = "off", .tag = "GameSettings", .active = false});
    GameObject* on = Make({.name = "on", .tag = "GameSettings"});
    EXPECT_EQ(Engine::Get().FindWithTag("GameSettings"), on);
}

TEST_F(EngineTest, FindByNameFollowsCreationSwitchesDestroysAndResets) {
    Engine& engine = Engine::Get();
    GameObject* parent = Make({.name = "parent"});
    GameObject* first = Make({.name = "dup", .parent = parent});
    GameObject* second = Make({.name = "dup"});
    Make({.name = "other"});
    EXPECT_EQ(engine.Find("dup"), first) << "the first in creation order";
    // Both near misses are covered: "du" is a prefix of an existing name, and "dup2" has an
    // existing name as its prefix.
    EXPECT_EQ(engine.Find("du"), nullptr) << "names match whole";
    EXPECT_EQ(engine.Find("dup2"), nullptr);

    parent->SetActive(false);
    EXPECT_EQ(engine.Find("dup"), second) << "an object under a switched-off parent is skipped";
    parent->SetActive(true);
    // Switching the parent back on restores the earlier result, so lookup order follows creation
    // and not the latest activation.
    EXPECT_EQ(engine.Find("dup"), first);

    engine.Destroy(first);
    EXPECT_EQ(engine.Find("dup"), first) << "found until its destroy at the end of the frame";
    Frames(1);
    // The first object is gone now, and the lookup must move on to the remaining object of the
    // same name instead of returning nothing or a dead pointer.
    EXPECT_EQ(engine.Find("dup"), second);
    engine.Destroy(parent);
    engine.Destroy(second);
    Frames(1);
    EXPECT_EQ(engine.Find("dup"), nullptr);
    EXPECT_EQ(engine.Find("parent"), nullptr);

    GameObject* again = Make({.name = "dup"});
    EXPECT_EQ(engine.Find("dup"), again) << "a new object of a name that went away";
    engine.Reset();
    EXPECT_EQ(engine.Find("dup"), nullptr);
    // This object was never destroyed by hand, so only the reset can have removed it.
    EXPECT_EQ(engine.Find("other"), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsWorldPose) {
    GameObject* parent = Make({.position = {1, 2, 3}, .euler = {0, 90, 0}});
    GameObject* child = Make({.position = {5, 0, 0}});
    // By default the world pose is kept and the local one recomputed. The world offset from the
    // parent is (4, -2, -3), which under the parent's 90 degree yaw becomes the local position (3,
    // -2, 4).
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
    // The mid object's yaw turns the leaf's offset (0, 0, 1) into (1, 0, 0), so the leaf stands at
    // (2, 0, 0) + (0, 1, 0) + (1, 0, 0).
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(3, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(AngleBetween(leaf->Rotation(), Euler({0, 90, 0})), 0.0f, 1e-2f);
    root->SetLocalScale(Vector3(2.0f));
    // The root's scale doubles whatever hangs below it but not its own position: (2, 0, 0) + 2 *
    // (1, 1, 0) gives (4, 2, 0).
    EXPECT_NEAR(glm::distance(leaf->Position(), Vector3(4, 2, 0)), 0.0f, 1e-5f);
    // Passing false keeps the local pose instead of the world pose, so without a parent the leaf's
    // local (0, 0, 1) is also its world position.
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
// Together with the class below it checks that a hook overridden only in a base class still
// reaches an object of the derived class, next to the hook the derived class overrides itself.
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
    // Each phase finishes for the whole scene before the next begins: both starts, then both fixed
    // steps, then the update, then both late steps. Hooks that a class does not override leave no
    // line.
    EXPECT_EQ(journal, (std::vector<std::string>{"quiet.start", "r.start", "base.fixed", "r.fixed",
                                                 "r.update", "child.late", "r.late"}));
}

TEST_F(EngineTest, EulerConventionsMatchTheGameFrame) {
    // Positive yaw turns forward toward +X; positive pitch tilts it down.
    Vector3 yawed = Euler(0, 90, 0) * Vec3::forward;
    Vector3 pitched = Euler(30, 0, 0) * Vec3::forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    EXPECT_LT(pitched.y, 0.0f);
    // A yaw of 200 checks that angles come back in the 0 to 360 range; the same rotation could
    // also be written as -160.
    Vector3 e = EulerAngles(Euler(10, 200, 30));
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 200.0f, 1e-3f);
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}

class PhysicsReader : public Component {
  public:
    // Counts physics steps that saw the press, not presses: one press read in three steps adds
    // three. The second counter does the same for frame steps.
    int seen = 0;
    int seenInFrameSteps = 0;
    void FixedUpdate() override { seen += Input::GetButtonDown("Punch") ? 1 : 0; }
    void Update() override { seenInFrameSteps += Input::GetButtonDown("Punch") ? 1 : 0; }
};

TEST_F(EngineTest, PressInAFrameWithoutPhysicsStepIsHandedToTheNextFrameWithSteps) {
    auto* reader = Make()->AddComponent<PhysicsReader>();
    // The time adds up as 0.01, then 0.015, still below one 0.02 s step, then 0.065, which gives
    // three steps and leaves 0.005.
    Engine::Get().Step(0.01f);  // no physics step yet
    Input::Feed().TapButton("Punch");
    Engine::Get().Step(0.005f);  // the press lands in a frame without a physics step
    ASSERT_EQ(Engine::Get().PhysicsStepsLastFrame(), 0);
    Engine::Get().Step(0.05f);  // three steps due: each sees the press as this frame's
    ASSERT_EQ(Engine::Get().PhysicsStepsLastFrame(), 3);
    EXPECT_EQ(reader->seen, 3);
    Frames(10);
    // Ten more frames must add nothing, so a press that was handed over is used up by the frame
    // that received it.
    EXPECT_EQ(reader->seen, 3);
}

TEST_F(EngineTest, PressReadsAsDownInEveryPhysicsStepOfItsFrame) {
    struct Case {
        float frame;
        int steps;
    };
    for (const Case c : {Case{0.02f, 1}, Case{0.04f, 2}, Case{0.06f, 3}}) {
        Engine::Get().Reset();
        auto* reader = Make()->AddComponent<PhysicsReader>();
        // One whole step is spent here, so no time is left over and the frame below holds exactly
        // its own length in steps: 0.04 s gives 2.
        Frames(1, 0.02f);  // first steps
        Input::Feed().TapButton("Punch");
        Engine::Get().Step(c.frame);
        ASSERT_EQ(Engine::Get().PhysicsStepsLastFrame(), c.steps) << "frame " << c.frame;
        EXPECT_EQ(reader->seen, c.steps) << "frame " << c.frame;
        Frames(3, c.frame);
        EXPECT_EQ(reader->seen, c.steps) << "frame " << c.frame;
    }
}

TEST_F(EngineTest, PressMadeWhileTimeIsFrozenNeverReachesPhysics) {
    auto* reader = Make()->AddComponent<PhysicsReader>();
    Frames(1);
    Time::timeScale = 0.0f;
    Input::Feed().TapButton("Punch");
    Frames(1);
    EXPECT_EQ(reader->seenInFrameSteps, 1);  // the pause panel's to read
    Frames(2);
    Time::timeScale = 1.0f;
    Frames(10);
    // Had the press been kept for the next frame with steps, as it is in a running game, it would
    // show up here after time resumes.
    EXPECT_EQ(reader->seen, 0);

    // A press waiting in a frame without a physics step is dropped by a pause, too.
    Input::Feed().TapButton("Punch");
    // A running frame far shorter than a physics step: the press is now waiting to be handed on,
    // which the assertion below confirms before the pause begins.
    Engine::Get().Step(0.001f);
    ASSERT_EQ(Engine::Get().PhysicsStepsLastFrame(), 0);
    Time::timeScale = 0.0f;
    Frames(1);
    Time::timeScale = 1.0f;
    Frames(10);
    EXPECT_EQ(reader->seen, 0);
}

// Throws from its frame and late steps, every frame, in the way asked.
class Thrower : public Component {
  public:
    enum class Kind { MissingReference, OutOfRange, Json, Allocation };
    explicit Thrower(Kind k) : kind_(k) {}
    void Update() override { Throw(); }
    void LateUpdate() override { Throw(); }
    // The engine puts this name into its error lines, and the tests search for it there.
    const char* TypeName() const override { return "Thrower"; }

  private:
    // Picks the fault by kind. Both callbacks call it, so one component faults twice per frame, in
    // two places that are reported separately.
    void Throw() {
        Ref<GameObject> missing;
        std::vector<int> empty;
        switch (kind_) {
            case Kind::MissingReference:
                missing->SetActive(true);
                break;
            case Kind::OutOfRange:
                At(empty, 2) = 1;
                break;
            case Kind::Json:
                // The text breaks off before the value, so the parser throws its own exception
                // type and the assignment never happens.
                parsed = nlohmann::json::parse("{\"truncated\": ");
                break;
            case Kind::Allocation:
                // Thrown directly, so the test needs no real shortage of memory.
                throw std::bad_alloc();
        }
    }
    Kind kind_;
    nlohmann::json parsed;
};

int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    // Counts occurrences, so two on one line count as two. The search resumes one character after
    // each hit, which means overlapping matches count as well.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(EngineTest, OnlyMissingReferencesAndBadIndicesAreQuietOtherFaultsAreErrorLines) {
    struct Case {
        const char* name;
        Thrower::Kind kind;
        bool loud;
    };
    const Case cases[] = {{"missing reference", Thrower::Kind::MissingReference, false},
                          {"index out of range", Thrower::Kind::OutOfRange, false},
                          {"JSON error", Thrower::Kind::Json, true},
                          {"bad allocation", Thrower::Kind::Allocation, true}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Make({.name = "thrower"})->AddComponent<Thrower>(c.kind);
        ::testing::internal::CaptureStderr();
        Advance(2.0f);  // 120 faults in each callback
        // Fetching the text also ends the capture. It must come before the continue below, since
        // GoogleTest allows only one stderr capture at a time.
        const std::string err = ::testing::internal::GetCapturedStderr();
        const int updates = CountLines(err, "frame step of Thrower on 'thrower'");
        const int lates = CountLines(err, "late step of Thrower on 'thrower'");
        if (!c.loud) {
            // The whole output must be empty, not merely free of lines about this component.
            EXPECT_EQ(err, "") << c.name;
            continue;
        }
        // Each callback has its own budget, and a per-frame fault does not flood.
        EXPECT_GE(updates, 1) << c.name << ": " << err;
        EXPECT_GE(lates, 1) << c.name << ": " << err;
        EXPECT_LE(updates, 3) << c.name << ": " << err;
        EXPECT_LE(lates, 3) << c.name << ": " << err;
    }
}

class FaultySequence : public Component {
  public:
    Routine Run() {
        // Waiting a frame first puts the throw into a later resume by the engine, not into the
        // StartCoroutine call made by the test.
        co_await NextFrame{};
        throw std::runtime_error("bad state");
    }
    const char* TypeName() const override { return "FaultySequence"; }
};

TEST_F(EngineTest, FaultInATimedSequenceIsAnErrorLineNamingIt) {
    auto* s = Make({.name = "seq"})->AddComponent<FaultySequence>();
    s->StartCoroutine(s->Run());
    ::testing::internal::CaptureStderr();
    Frames(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Exactly one line over three frames shows that a sequence that faulted is not resumed.
    EXPECT_EQ(CountLines(err, "timed sequence of FaultySequence on 'seq'"), 1) << err;
    EXPECT_NE(err.find("bad state"), std::string::npos) << err;
}

// Asks for a scene change from one kind of callback, then carries on in that callback.
class Loader : public Component {
  public:
    enum class From { FrameStep, DelayedCall, TimedSequence, AnimationEvent };
    enum class What { Load, Reset };
    Loader(From from, What what) : from_(from), what_(what) {}
    void Start() override {
        // The first step runs in frame 1 and the delay is shorter than a frame, so the call falls
        // due in frame 2, the same frame in which the other kinds make their request.
        if (from_ == From::DelayedCall) Invoke("load", 0.01f, [this] { Request(); });
        if (from_ == From::TimedSequence) StartCoroutine(Run());
    }
    void Update() override {
        if (from_ == From::FrameStep && Time::frameCount == 2) Request();
    }

  private:
    Routine Run() {
        co_await NextFrame{};
        Request();
        co_await NextFrame{};
        // Written only if the sequence outlives its scene. The test expects it never to appear.
        journal.push_back("sequence.resumed");
    }
    // Both engine calls would act at once between frames. From inside a callback they are put off
    // to the end of the frame, so this object still exists when the line after them is written.
    void Request() {
        if (what_ == What::Load)
            Engine::Get().LoadSceneImmediate("Next");
        else
            Engine::Get().Reset();
        journal.push_back("requested");  // the callback goes on safely
    }
    From from_;
    What what_;
};

TEST_F(EngineTest, SceneLoadOrResetFromACallbackWaitsForTheEndOfTheFrame) {
    struct Case {
        const char* name;
        Loader::From from;
        Loader::What what;
    };
    const Case cases[] = {
        {"load from a frame step", Loader::From::FrameStep, Loader::What::Load},
        {"load from a delayed call", Loader::From::DelayedCall, Loader::What::Load},
        {"load from a timed sequence", Loader::From::TimedSequence, Loader::What::Load},
        {"reset from a frame step", Loader::From::FrameStep, Loader::What::Reset},
        {"reset from a timed sequence", Loader::From::TimedSequence, Loader::What::Reset},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        journal.clear();
        Engine::Get().RegisterScene("First", 1, [&c] {
            CreateObject({.name = "loader"})->AddComponent<Loader>(c.from, c.what);
            // Created after the loader and given a higher order, this recorder gets its frame step
            // once the request has been made, so its lines show whether the old scene finishes the
            // frame.
            CreateObject({.name = "later"})->AddComponent<Recorder>("later", 10);
        });
        Engine::Get().RegisterScene(
            "Next", 2, [] { CreateObject({.name = "built"})->AddComponent<Recorder>("built"); });
        Engine::Get().LoadSceneImmediate("First");
        Frames(1);
        journal.clear();
        Frames(1);
        // The rest of the frame ran on the old scene, then it went.
        const std::vector<std::string> expected{"later.update", "later.late", "later.disable",
                                                "later.destroy"};
        std::vector<std::string> seen;
        for (const auto& j : journal)
            if (j.starts_with("later.") && j != "later.fixed") seen.push_back(j);
        EXPECT_EQ(seen, expected) << c.name;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "requested"), 1) << c.name;
        if (c.what == Loader::What::Load) {
            EXPECT_EQ(Engine::Get().ActiveSceneName(), "Next") << c.name;
            EXPECT_NE(Engine::Get().Find("built"), nullptr) << c.name;
        } else {
            // A reset leaves neither objects nor an active scene name, whereas a load leaves the
            // new scene in place.
            EXPECT_TRUE(Engine::Get().Objects().empty()) << c.name;
            EXPECT_EQ(Engine::Get().ActiveSceneName(), "") << c.name;
        }
        Frames(2);  // nothing of the old scene runs again
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "sequence.resumed"), 0) << c.name;
    }
}

// Tries to add to the scene while its object is being destroyed.
class Reviver : public Component {
  public:
    void OnDestroy() override {
        // The refusal that ends this callback comes from the object creation below, as the error
        // line names the orphan; that is why the last line is not reached.
        gameObject->AddComponent<Recorder>("added-while-dying");
        CreateObject({.name = "orphan", .parent = gameObject});
        journal.push_back("not reached");
    }
    const char* TypeName() const override { return "Reviver"; }
};

TEST_F(EngineTest, CreatingObjectsWhileTheSceneIsTornDownIsRefusedWithALine) {
    Make({.name = "dying"})->AddComponent<Reviver>();
    Make({.name = "other"})->AddComponent<Recorder>("other");
    Frames(1);
    journal.clear();
    ::testing::internal::CaptureStderr();
    // No frame is running here, so the teardown happens within the call and its error line lands
    // inside the capture.
    Engine::Get().Reset();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Engine::Get().Objects().empty());
    EXPECT_NE(err.find("destroy of Reviver on 'dying'"), std::string::npos) << err;
    EXPECT_NE(err.find("orphan"), std::string::npos) << err;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "not reached"), 0);
    // Whatever was added to the dying object went with it, its hooks paired.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "added-while-dying.enable"),
              std::count(journal.begin(), journal.end(), "added-while-dying.destroy"));
    // The fault in the other object's destroy hook must not keep this one from getting its own,
    // once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other.destroy"), 1);
}

// --- One frame's phases, in order --------------------------------------------------------------

std::vector<std::string> phases;
std::vector<float> eventZ, ikZ, lateZ;  // where the probe stood, frame by frame

// The frame number in front shows which frame a phase ran in, so work that slips into the next
// frame fails the comparison even when the order stays the same.
void Note(const std::string& what) {
    phases.push_back(std::to_string(Time::frameCount) + " " + what);
}

class InputProbe : public System {
  public:
    void OnInputSampled() override { Note("input"); }
};

class PhaseTween : public Tween {
  public:
    // Far longer than the 0.08 s the test runs, so the tween is still applying in both frames.
    PhaseTween() { duration = 100.0f; }

  protected:
    void Apply(float) override { Note("tween"); }
    void CaptureCurrentAsFrom() override {}
};

// Writes the phases it takes part in, and where its object stood in the animation phases.
class PhaseProbe : public Component {
  public:
    PhaseProbe() {
        // The name must match the events in the clip below. The position is read when the event
        // fires, which shows whether root motion has already moved the object by then.
        OnAnimationEvent("Step", [this](const AnimationEvent&) {
            Note("animation event");
            eventZ.push_back(gameObject->Position().z);
        });
    }
    void Start() override {
        Note("first step");
        StartCoroutine(Run());
    }
    void FixedUpdate() override {
        Note("physics step");
        // Inside a physics step the delta time is the fixed 0.02 s, while the frame step of the
        // same frame sees the full 0.04 s.
        EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
        EXPECT_TRUE(Time::inFixedStep);
    }
    void OnTriggerEnter(Collider&) override { Note("trigger enter"); }
    void Update() override {
        Note("frame step");
        EXPECT_FLOAT_EQ(Time::deltaTime, 0.04f);
        // A delay of zero still does not run inside this callback: the call comes later in the
        // same frame, once the frame step is over.
        Invoke("call", 0.0f, [] { Note("delayed call"); });
        // Both requests are made in the middle of frame 2, yet the frame still goes through its
        // remaining phases. At its end the doomed object goes first, then the old scene, and then
        // the next one is built.
        if (Time::frameCount == 2) {
            Engine::Get().Destroy(doomed);
            Engine::Get().LoadScene("Next");
        }
    }
    void OnAnimatorIK() override {
        Note("inverse kinematics");
        ikZ.push_back(gameObject->Position().z);
    }
    void LateUpdate() override {
        Note("late step");
        lateZ.push_back(gameObject->Position().z);
    }
    void OnDestroy() override { Note("probe destroyed"); }

    GameObject* doomed = nullptr;

  private:
    Routine Run() {
        for (;;) {
            // The wait comes before the first line, so a sequence started in frame 1 writes
            // nothing until frame 2. The loop has no exit; it ends when its object does.
            co_await NextFrame{};
            Note("timed sequence");
        }
    }
};

class Mortal : public Component {
  public:
    void OnDestroy() override { Note("doomed destroyed"); }
};

// The event times give one event per 0.04 s frame: the one at 0 falls in the first frame and the
// one at 0.05 in the second, which covers 0.04 to 0.08. The root motion moves the object along z
// at one unit a second.
constexpr const char* kStepper = R"({
  "parameters": [],
  "defaultState": "Walk",
  "states": [ {"name": "Walk", "clip": {"length": 1, "loop": true,
      "events": [{"time": 0, "name": "Step"}, {"time": 0.05, "name": "Step"}],
      "rootMotion": {"velocity": [0, 0, 1]}}} ]
})";

TEST_F(EngineTest, FrameRunsItsPhasesInContractOrder) {
    // The shared set-up clears only the journal, so these vectors must be emptied here or a
    // repeated run would add to old lines.
    phases.clear();
    eventZ.clear();
    ikZ.clear();
    lateZ.clear();
    // Asking the engine for the system is what brings the probe into it; without this call there
    // would be no input lines.
    Engine::Get().GetSystem<InputProbe>();
    GameObject* doomed = Make({.name = "doomed"});
    doomed->AddComponent<Mortal>();
    // The zone surrounds the probe's sphere from the start, so the first physics step finds the
    // overlap and the enter message comes before the second step. The probe stays inside, so it is
    // not repeated.
    Make({.name = "zone"})
        ->AddComponent<Collider>(ColliderDef{.size = {10, 10, 10}, .isTrigger = true});
    GameObject* o = Make({.name = "probe"});
    o->AddComponent<Collider>(ColliderDef{.shape = ColliderShape::Sphere});
    o->AddComponent<Animator>(
        AnimatorDef{.controller = ControllerAssets::Parse(kStepper, "stepper.json")});
    o->AddComponent<PhaseProbe>()->doomed = doomed;
    o->AddComponent<PhaseTween>();
    Engine::Get().RegisterScene("Next", 7, [] { Note("next scene built"); });

    Frames(2, 0.04f);  // two physics steps a frame

    const std::vector<std::string> expected{"1 input",
                                            "1 first step",
                                            "1 physics step",
                                            "1 trigger enter",
                                            "1 physics step",
                                            "1 frame step",
                                            "1 delayed call",
                                            "1 animation event",
                                            "1 inverse kinematics",
                                            "1 late step",
                                            "1 tween",
                                            "2 input",
                                            "2 physics step",
                                            "2 physics step",
                                            "2 frame step",
                                            "2 delayed call",
                                            "2 timed sequence",
                                            "2 animation event",
                                            "2 inverse kinematics",
                                            "2 late step",
                                            "2 tween",
                                            "2 doomed destroyed",
                                            "2 probe destroyed",
                                            "2 next scene built"};
    EXPECT_EQ(phases, expected);

    // Events see the object where the previous frame left it; root motion moves it before the
    // inverse-kinematics pass, which sees what the late step sees.
    ASSERT_EQ(lateZ.size(), 2u);
    ASSERT_EQ(eventZ.size(), 2u);
    ASSERT_EQ(ikZ.size(), 2u);
    float before = 0.0f;
    for (size_t f = 0; f < 2; ++f) {
        // Starting from z = 0, an event in frame 1 sees 0 and one in frame 2 sees where frame 1
        // ended, about 0.04 at this clip's speed.
        EXPECT_FLOAT_EQ(eventZ[f], before) << "frame " << f + 1;
        EXPECT_GT(lateZ[f], before) << "frame " << f + 1;
        EXPECT_FLOAT_EQ(ikZ[f], lateZ[f]) << "frame " << f + 1;
        before = lateZ[f];
    }
}

}  // namespace
}  // namespace tb::test
