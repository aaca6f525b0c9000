// The entrance directors on small fixtures: their camera pose tables, their fades and
// hand-overs, and the run entrance's runners at the route's markers.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/CutSceneManager.h"
#include "cutscenes/OnStart.h"
#include "cutscenes/SecondCutManager.h"
#include "cutscenes/ThirdCutManager.h"
#include "cutscenes/Victory.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/PathFollower.h"
#include "platform/Physics.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Runs the car, dance and run directors on small hand-built objects instead of the full scene. The
// fixture's setup stores the player and opponent settings, makes the three entrance roots and
// publishes the two switches through their static pointers. A test then builds a director on an
// inactive object, fills in its references and only then activates it, so that its startup finds
// everything in place. Camera steps, fades and marker contacts are called directly, and simulated
// time is advanced to just before and just after each delay.
class DirectorFixture : public EngineFixture {
  public:
    using EngineFixture::Frames;
    using EngineFixture::Make;
    // The roots are public, like the helpers further down, because the free builder functions
    // reach them through a DirectorFixture reference.
    GameObject* gameplay = nullptr;
    GameObject* cutScene = nullptr;
    GameObject* carRoot = nullptr;
    GameObject* danceRoot = nullptr;
    GameObject* runRoot = nullptr;
    GameObject* fade = nullptr;

  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // One model a side is the starting point. RunnerTest overwrites this with 2 after this
        // setup has run and before its director is activated.
        PlayerPrefs::SetInt("Players", 1);
        PlayerPrefs::SetInt("PlayerID", 0);
        PlayerPrefs::SetInt("S_Player", 1);
        // The stored names must equal the names GiveModels gives the opponent models, E1 and E2.
        PlayerPrefs::SetString("Enemy1", "E1");
        PlayerPrefs::SetString("Enemy2", "E2");
        // The opening switch and the entrance switch, as the scene has them.
        gameplay = Make({.name = "Bout", .active = false});
        // Parent of all three entrance roots, so hiding it hides every entrance. The dance
        // hand-over is checked on this object, the car and run hand-overs on their own roots.
        cutScene = Make({.name = "PreBout"});
        carRoot = Make({.name = "Car", .parent = cutScene});
        danceRoot = Make({.name = "Dance", .parent = cutScene});
        runRoot = Make({.name = "Run", .parent = cutScene});
        for (GameObject* root : {carRoot, danceRoot, runRoot})
            root->AddComponent<AudioSource>(AudioSourceDef{});
        // Stays inactive for the whole test, as does the entrance switch below; their instance
        // pointers are assigned by hand.
        GameObject* opening = Make({.name = "Opening", .active = false});
        auto* start = opening->AddComponent<OnStart>();
        start->cutScene = cutScene;
        start->gameplay = gameplay;
        start->camera = Make({.name = "SelectionCamera"});
        GameObject* sound = Make({.name = "Sound"});
        sound->AddComponent<AudioSource>(AudioSourceDef{});
        GameObject* switchObject = Make({.name = "Switch", .parent = cutScene, .active = false});
        auto* entrances = switchObject->AddComponent<AllCutSceneManager>();
        entrances->car_PlayerEntry = carRoot;
        entrances->dance_Entry = danceRoot;
        entrances->run_Entry = runRoot;
        entrances->gameplay = gameplay;
        entrances->sound = sound;
        // Static pointers outlast a single test, so both are set anew to the objects of this one.
        OnStart::_Start = start;
        AllCutSceneManager::all_Instance = entrances;
        // Starts active, so FadeTest's check that it is hidden after the first frame proves that
        // the director hid it.
        fade = Make({.name = "Fade"});
    }

  public:
    // A camera whose authored tweens hold `opening`.
    GameObject* AuthoredCamera(const char* name, GameObject* parent, Vector3 pos, Vector3 rot,
                               float fov) {
        GameObject* c = Make({.name = name, .parent = parent});
        c->AddComponent<Camera>(CameraDef{.fieldOfView = fov});
        // From and to are equal, so the camera stands still until a director steps it, yet the
        // tween already holds the pose from which the first step has to start.
        c->AddComponent<PositionTween>(TweenDef{.from = pos, .to = pos, .ignoreTimeScale = true});
        c->AddComponent<RotationTween>(TweenDef{.from = rot, .to = rot, .ignoreTimeScale = true});
        c->AddComponent<FieldOfViewTween>(
            FloatTweenDef{.from = fov, .to = fov, .ignoreTimeScale = true});
        return c;
    }

    // Models named as the scene names them: players by index, opponents "E1", "E2".
    template <class D>
    void GiveModels(D& d, GameObject* parent, const char* controller = nullptr) {
        // The template asks only for members of these names, so one helper serves all three
        // director types. Two models a side are made even when Players is 1, which leaves the
        // choice of whom to show to the director.
        for (const char* name : {"P0", "P1"})
            d.Player.emplace_back(Model(parent, name, controller));
        for (const char* name : {"E1", "E2"})
            d.Enemy.emplace_back(Model(parent, name, controller));
        d.PP1 = Make({.name = "PP1", .parent = parent, .position = {1, 0, 0}});
        d.PP2 = Make({.name = "PP2", .parent = parent, .position = {2, 0, 0}});
        d.EP1 = Make({.name = "EP1", .parent = parent, .position = {3, 0, 0}});
        d.EP2 = Make({.name = "EP2", .parent = parent, .position = {4, 0, 0}});
        d.fade = fade;
    }
    GameObject* Model(GameObject* parent, const char* name, const char* controller) {
        // Models start hidden, so one that is active later was shown by the code under test.
        GameObject* m = Make({.name = name, .parent = parent, .active = false});
        // Only the setups of the run director pass a controller; with null the model gets no
        // Animator at all.
        if (controller)
            m->AddComponent<Animator>(AnimatorDef{.controller = ControllerAssets::Get(controller)});
        return m;
    }
    // Tells how often a camera was stepped: the authored tween counts as one and each step adds
    // another, so 1 means no step and 2 means one step.
    static int TweensOn(const GameObject* camera) {
        return static_cast<int>(camera->GetComponents<PositionTween>().size());
    }
};

// --- Camera pose tables ---------------------------------------------------------------------

struct TableCase {
    const char* label;
    // A view, not a copy. The tables are static members of the director classes, so they outlive
    // the test parameters.
    std::span<const CameraPose> table;
    // Length expected of each position tween: 2 s for the car, 3 s for both sides of the run.
    float seconds;
    // Builds the director under test and returns the operation that steps its camera.
    std::function<std::function<void()>(DirectorFixture&, GameObject*& camera)> build;
};

class CameraTableTest : public DirectorFixture, public ::testing::WithParamInterface<TableCase> {};

// Walks a whole table in order, carrying each row's targets over as the expected start of the next
// row, then steps once more past the end.
TEST_P(CameraTableTest, EachStepTweensFromThePreviousTargetsAndASeventhStaysPut) {
    const TableCase& c = GetParam();
    GameObject* camera = nullptr;
    const std::function<void()> step = c.build(*this, camera);
    // Lets the activated director start before the authored pose is read as the expected start of
    // row 0.
    Frames(1);
    Vector3 lastPos = camera->GetComponent<PositionTween>()->to;
    Vector3 lastRot = camera->GetComponent<RotationTween>()->to;
    float lastFov = camera->GetComponent<FieldOfViewTween>()->to;
    for (size_t row = 0; row < c.table.size(); ++row) {
        const CameraPose& want = c.table[row];
        step();
        const auto moves = camera->GetComponents<PositionTween>();
        const auto turns = camera->GetComponents<RotationTween>();
        // The authored tween plus row + 1 steps gives 2 on row 0 and 3 on row 1. This has to hold
        // before back() can be taken as the tween that the latest step added.
        ASSERT_EQ(moves.size(), row + 2) << "one new position tween per step, the old ones stay";
        const PositionTween& move = *moves.back();
        const RotationTween& turn = *turns.back();
        EXPECT_EQ(move.from, lastPos) << "row " << row;
        EXPECT_EQ(move.to, want.position) << "row " << row;
        // A row marked rotateAtOnce starts at its own target angle, so from equals to and the
        // camera cuts to the new heading while its position still glides.
        EXPECT_EQ(turn.from, want.rotateAtOnce ? want.rotation : lastRot) << "row " << row;
        EXPECT_EQ(turn.to, want.rotation) << "row " << row;
        EXPECT_FLOAT_EQ(move.duration, c.seconds);
        EXPECT_TRUE(move.ignoreTimeScale);
        // A step rewrites the one field of view tween in place, so the first component found is
        // the current one, whereas the position and rotation tweens need back().
        const FieldOfViewTween& fov = *camera->GetComponent<FieldOfViewTween>();
        EXPECT_EQ(camera->GetComponents<FieldOfViewTween>().size(), 1u) << "re-targeted, not added";
        EXPECT_FLOAT_EQ(fov.from, lastFov);
        EXPECT_FLOAT_EQ(fov.to, want.fieldOfView);
        // Taken from the table, not from the camera: after the advance below, 0.5 s of the car's 2
        // s, the camera is still between two poses.
        lastPos = want.position;
        lastRot = want.rotation;
        lastFov = want.fieldOfView;
        // The next step starts mid-move, from this step's targets all the same.
        Advance(c.seconds * 0.25f);
    }
    step();
    // One authored tween and one for each row. A larger count would mean that the extra step had
    // added a move of its own.
    EXPECT_EQ(TweensOn(camera), static_cast<int>(c.table.size()) + 1) << "past the table's end";
    // The last tween has already run for a quarter of its length, so another full length takes it
    // past its end. The earlier tweens are still on the camera, so the check below also shows that
    // none of them pulls it away.
    Advance(c.seconds);
    EXPECT_LT(Distance(camera->LocalPosition(), c.table.back().position), 1e-3f)
        << "the camera rests on the last row";
}

// Wires the director while it is inactive and activates it last, so its startup sees the models,
// the car and the camera. The returned closure holds a plain pointer to the director and must not
// be called after the fixture has torn it down.
std::function<void()> BuildCar(DirectorFixture& f, GameObject*& camera) {
    auto* d = f.Make({.name = "CarDirector", .active = false})->AddComponent<CutSceneManager>();
    f.GiveModels(*d, f.Make({.name = "CarModels"}));
    d->car = f.Make({.name = "Car"});
    // The follower is added disabled. The table test compares the camera in its parent's space, so
    // where the car itself stands does not matter.
    d->car->AddComponent<PathFollower>()->SetEnabled(false);
    camera = f.AuthoredCamera("CarCamera", d->car.Get(), {0, 5, 12}, {14, 180, 0}, 50);
    d->_Camera = camera;
    d->gameObject->SetActive(true);
    return [d] { d->CameraMovementManager(); };
}

// One template covers both sides of the run. The flag picks the camera that is handed back and the
// operation that steps it, and each instance fits the same build slot of TableCase.
template <bool kOpponentSide>
std::function<void()> BuildRun(DirectorFixture& f, GameObject*& camera) {
    auto* d = f.Make({.name = "RunDirector", .active = false})->AddComponent<ThirdCutManager>();
    f.GiveModels(*d, f.Make({.name = "Runners"}), "entrance_run");
    d->_Camera = f.AuthoredCamera("RunCamera", f.runRoot, {0.7f, 2.9f, 9}, {11, 180, 0}, 50);
    // Has the same opening pose as the player's camera. The director copies its starting pose from
    // this camera last, so with two different poses the player's first step would not start where
    // the test reads it.
    d->_camera2 = f.AuthoredCamera("RunCamera2", f.runRoot, {0.7f, 2.9f, 9}, {11, 180, 0}, 50);
    // Drops a pointer that an earlier test may have left before this director is activated.
    ThirdCutManager::t_Instance = nullptr;
    d->gameObject->SetActive(true);
    camera = kOpponentSide ? d->_camera2.Get() : d->_Camera.Get();
    // The opponent's camera works once its side is placed.
    f.Frames(1);
    if (kOpponentSide) d->EnemyEntry();
    if (!kOpponentSide) return [d] { d->CameraMovementManagerPlayer(); };
    return [d] { d->CameraMovementManagerEnemy(); };
}

// The run has a table and a camera for each side, hence two entries. The labels become suffixes of
// the test names, which GoogleTest needs to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Directors, CameraTableTest,
    ::testing::Values(TableCase{"Car", CutSceneManager::kCameraTable, 2.0f, BuildCar},
                      TableCase{"RunPlayer", ThirdCutManager::kPlayerTable, 3.0f, BuildRun<false>},
                      TableCase{"RunOpponent", ThirdCutManager::kEnemyTable, 3.0f, BuildRun<true>}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Fades and hand-overs ---------------------------------------------------------------------

struct FadeCase {
    // Also picks the director: BuildDirector knows Car and Dance by name and builds the run for
    // any other label.
    const char* label;
    float handOver;          // seconds after the second fade
    const char* hiddenRoot;  // what the hand-over hides
};

class FadeTest : public DirectorFixture, public ::testing::WithParamInterface<FadeCase> {
  protected:
    // Set by BuildDirector, which has to run before the first cue. It lets one test body drive
    // three director types without knowing which one it has.
    std::function<void()> fadeCue;
    // Looks only among the fixture's four roots, because BuildDirector makes a vehicle that is
    // also named Car, like the car entrance's root. An unknown name gives null.
    GameObject* Root(const char* name) {
        for (GameObject* r : {carRoot, danceRoot, runRoot, cutScene})
            if (r->name == name) return r;
        return nullptr;
    }
    void BuildDirector(const std::string& label) {
        if (label == "Car") {
            // The director sits below the root of its entrance, so the hand-over that hides the
            // root switches the director's own object off in the hierarchy too.
            auto* d = Make({.name = "D", .parent = carRoot, .active = false})
                          ->AddComponent<CutSceneManager>();
            GiveModels(*d, carRoot);
            d->car = Make({.name = "Car", .parent = carRoot});
            d->car->AddComponent<PathFollower>()->SetEnabled(false);
            d->_Camera = AuthoredCamera("C", d->car.Get(), {}, {}, 50);
            d->gameObject->SetActive(true);
            fadeCue = [d] { d->Fade(); };
        } else if (label == "Dance") {
            auto* d = Make({.name = "D", .parent = danceRoot, .active = false})
                          ->AddComponent<SecondCutManager>();
            GiveModels(*d, danceRoot);
            // In the dance the opponents' two places carry path followers themselves, so these are
            // added before the director is activated.
            for (const Ref<GameObject>* p : {&d->EP1, &d->EP2})
                (*p)->AddComponent<PathFollower>()->SetEnabled(false);
            d->text = Make({.name = "Caption"})->AddComponent<Text>();
            d->gameObject->SetActive(true);
            fadeCue = [d] { d->Fade(); };
        } else {
            auto* d = Make({.name = "D", .parent = runRoot, .active = false})
                          ->AddComponent<ThirdCutManager>();
            GiveModels(*d, runRoot, "entrance_run");
            d->_Camera = AuthoredCamera("C", runRoot, {}, {}, 50);
            d->_camera2 = AuthoredCamera("C2", runRoot, {}, {}, 50);
            d->gameObject->SetActive(true);
            fadeCue = [d] { d->Fade(); };
        }
        // The director's first step runs here and hides the overlay, which the test asserts before
        // its first cue.
        Frames(1);
    }
};

TEST_P(FadeTest, TheFirstFadeCoversTheChangeAndTheSecondHandsOverToTheBout) {
    const FadeCase& c = GetParam();
    BuildDirector(c.label);
    ASSERT_FALSE(fade->ActiveSelf()) << "hidden at the first step";
    fadeCue();
    EXPECT_TRUE(fade->ActiveSelf());
    // 2.9 s stays just short of the 3 s for which the overlay shows; the 0.2 s that follow end at
    // 3.1 s, just past it.
    Advance(2.9f);
    EXPECT_TRUE(fade->ActiveSelf());
    Advance(0.2f);
    EXPECT_FALSE(fade->ActiveSelf()) << "shown for 3 s";
    EXPECT_FALSE(gameplay->ActiveSelf()) << "one fade does not hand over";

    fadeCue();
    // Waits until 0.05 s before the hand-over, and the 0.1 s below cross it: 1.95 s and then 2.05
    // s for the car. The dance's 0.01 s would give -0.04 s, so the wait is held at zero and the
    // bout must still be hidden right after the cue.
    Advance(c.handOver - 0.05f > 0.0f ? c.handOver - 0.05f : 0.0f);
    EXPECT_FALSE(gameplay->ActiveSelf()) << "not before " << c.handOver << " s";
    Advance(0.1f);
    EXPECT_TRUE(gameplay->ActiveSelf());
    EXPECT_FALSE(Root(c.hiddenRoot)->ActiveSelf());

    // A third fade is only the overlay.
    fadeCue();
    // The director's root was hidden by the hand-over, yet the cue must still show the overlay and
    // take it away again after 3 s.
    EXPECT_TRUE(fade->ActiveSelf());
    Advance(3.1f);
    EXPECT_FALSE(fade->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Directors, FadeTest,
                         ::testing::Values(FadeCase{"Car", 2.0f, "Car"},
                                           FadeCase{"Dance", 0.01f, "PreBout"},
                                           FadeCase{"Run", 2.0f, "Run"}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- Runners ----------------------------------------------------------------------------------

class RunnerTest : public DirectorFixture {
  protected:
    ThirdCutManager* director = nullptr;
    GameObject* entry = nullptr;
    GameObject* second = nullptr;

    void SetUp() override {
        DirectorFixture::SetUp();
        // Has to follow the base setup, which stores 1, and precede the activation below. With 2
        // the partner and the second opponent take part.
        PlayerPrefs::SetInt("Players", 2);
        director = Make({.name = "D", .parent = runRoot, .active = false})
                       ->AddComponent<ThirdCutManager>();
        GiveModels(*director, runRoot, "entrance_run");
        // The two cameras open on different poses and fields of view, so a test can tell which of
        // them the director copied last.
        director->_Camera = AuthoredCamera("C", runRoot, {0, 2, 9}, {10, 180, 0}, 50);
        director->_camera2 = AuthoredCamera("C2", runRoot, {0, 3, -6}, {12, 0, 0}, 55);
        entry = Make({.name = "Entry", .position = {0, 1, 5}});
        second = Make({.name = "Second", .position = {1, 1, 5}});
        for (const auto* side : {&director->Player, &director->Enemy})
            for (const Ref<GameObject>& m : *side) {
                // All four models become runners and hold both stair points; which point a runner
                // uses is left to the runner.
                auto* runner = m->AddComponent<Victory>();
                runner->entryPoint = entry;
                runner->entrSecond = second;
            }
        ThirdCutManager::t_Instance = nullptr;
        director->gameObject->SetActive(true);
        // A single frame is enough for the director to tag the runners, but ends before the tenth
        // of a second for which it holds their animators.
        Frames(1);
    }
    // Makes a trigger whose tag is all that matters. Tests pass it straight to OnTriggerEnter
    // instead of moving a runner into it.
    Collider& MarkerTagged(const char* tag) {
        GameObject* m = Make({.name = tag, .tag = tag});
        return *m->AddComponent<Collider>(ColliderDef{.isTrigger = true});
    }
    Victory& Runner(const Ref<GameObject>& model) { return *model->GetComponent<Victory>(); }
};

TEST_F(RunnerTest, TheDirectorTagsTheRunnersAndHoldsThemForATenthOfASecond) {
    EXPECT_FALSE(director->PlayerModel()->GetComponent<Animator>()->IsEnabled());
    EXPECT_FALSE(director->Enemy[0]->GetComponent<Animator>()->IsEnabled());
    Advance(0.1f);
    EXPECT_TRUE(director->Enemy[0]->GetComponent<Animator>()->IsEnabled()) << "all start together";
    EXPECT_EQ(director->PlayerModel()->tag, "P1");
    EXPECT_EQ(director->PartnerModel()->tag, "P2");
    // The camera was authored below the run root. The director has moved it below the player's
    // model, so it travels with the runner.
    EXPECT_EQ(director->_Camera->Parent(), director->PlayerModel().Get());
    EXPECT_EQ(ThirdCutManager::t_Instance, director);
    // The first step starts from the opponent camera's opening, copied last.
    EXPECT_EQ(director->lastToPos, Vector3(0, 3, -6));
    EXPECT_FLOAT_EQ(director->lastFOV, 55.0f);
    EXPECT_TRUE(director->PlayerModel()->GetComponent<Animator>()->IsEnabled());
}

struct MarkerCase {
    const char* label;
    int model;  // 0 the player, 1 the partner
    const char* marker;
    int counter;  // after the marker, from -1
    int playerCameraTweens;
};

class RunnerMarkers : public RunnerTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(RunnerMarkers, OnlyTheLeadingRunnerMovesTheCameraAndStartsTheChange) {
    const MarkerCase& c = GetParam();
    const Ref<GameObject> model = c.model == 0 ? director->PlayerModel() : director->PartnerModel();
    // Leader and partner carry the same component, so a different result comes from which model it
    // sits on.
    Runner(model).OnTriggerEnter(MarkerTagged(c.marker));
    EXPECT_EQ(director->counter, c.counter);
    EXPECT_EQ(TweensOn(director->_Camera.Get()), c.playerCameraTweens);
}

// In a pair both runners pass the same markers. If the partner acted on them too, each marker
// would count twice, so its rows expect the counter still at -1 and the authored tween alone.
INSTANTIATE_TEST_SUITE_P(
    Run, RunnerMarkers,
    ::testing::Values(MarkerCase{"LeaderAtCameraMarker", 0, "CameraRot", 1, 2},
                      MarkerCase{"PartnerAtCameraMarker", 1, "CameraRot", -1, 1},
                      MarkerCase{"LeaderAtVictory", 0, "Victory", 0, 1},
                      MarkerCase{"PartnerAtVictory", 1, "Victory", -1, 1},
                      MarkerCase{"LeaderAtUntaggedVolume", 0, "Untagged", -1, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RunnerTest, AStopPutsEachRunnerOnItsStairsAndStartsTheClimb) {
    // The leader has to land on (0, 1, 5) and the partner on (1, 1, 5), one unit apart.
    for (const auto& [model, point] :
         {std::pair{director->PlayerModel(), entry}, std::pair{director->PartnerModel(), second}}) {
        Runner(model).OnTriggerEnter(MarkerTagged("Stop"));
        EXPECT_EQ(model->Position(), point->Position()) << model->name;
        EXPECT_TRUE(model->GetComponent<Animator>()->GetBool("StairUp")) << model->name;
    }
}

TEST_F(RunnerTest, TheLeadersVictoryFadesAfterFiveSecondsAndBringsTheOpponentsTwoLater) {
    // Starts a chain of delays, each checked 0.1 s to either side: the fade at 5 s, between 4.9
    // and 5.1, and the opponents at 7 s, between 6.9 and 7.1. The overlay shows for 3 s, until
    // about 8 s, so the change of sides happens behind it.
    Runner(director->PlayerModel()).OnTriggerEnter(MarkerTagged("Victory"));
    Advance(4.9f);
    EXPECT_FALSE(fade->ActiveSelf());
    Advance(0.2f);
    EXPECT_TRUE(fade->ActiveSelf());
    EXPECT_EQ(director->count, 1);
    Advance(1.8f);
    EXPECT_FALSE(director->Enemy[0]->ActiveSelf());
    Advance(0.2f);
    EXPECT_TRUE(director->Enemy[0]->ActiveSelf()) << "E1 on its route";
    EXPECT_TRUE(director->Enemy[1]->ActiveSelf()) << "E2 beside it";
    EXPECT_EQ(director->Enemy[0]->tag, "E1");
    EXPECT_EQ(director->Enemy[1]->tag, "E2");
    EXPECT_FALSE(director->PlayerModel()->ActiveSelf());
    EXPECT_EQ(director->_camera2->Parent(), director->Enemy[0].Get());
    EXPECT_TRUE(director->_camera2->ActiveInHierarchy());
    // The player's victory had moved the counter to 0. It is back at its starting value, so the
    // opponents' side counts its own steps from the beginning.
    EXPECT_EQ(director->counter, -1);

    // The opponent's own victory hands over to the bout 5 s later.
    Runner(director->Enemy[0]).OnTriggerEnter(MarkerTagged("Victory"));
    // No second fade is cued here; the bout opens from the opponent's marker alone, between 4.9
    // and 5.1 s after it.
    Advance(4.9f);
    EXPECT_FALSE(gameplay->ActiveSelf());
    Advance(0.2f);
    EXPECT_TRUE(gameplay->ActiveSelf());
    EXPECT_FALSE(runRoot->ActiveSelf());
}

}  // namespace
}  // namespace tb::test
