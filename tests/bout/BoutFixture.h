/*
 * Builds the scene that bout tests start from and keeps pointers to its parts for them to change
 * and read. SetUp makes the shared records first, then the camera rig, the two fighters and the
 * director, because each stage uses objects from those before it. The code under test finds the
 * records through static instance pointers, which are set here by hand. The director stays
 * inactive until a test calls StartBout, so scene values can be changed up to that point.
 * HitReaction and CameraRig are left switched on and work from the first frame.
 */
#pragma once
// A small bout built in code: roster with one fighter a side (plus their combo models), the
// combo record, effects, level set-up and result screens as plain records, the match director
// with its HUD widgets, and the fight camera rig. The fighter records are data only (their
// own steps are off), so tests see exactly what the bout components under test do.
#include <memory>
#include <string>

#include "attacks/ComboManager.h"
#include "bout/AIControlInput.h"
#include "bout/CameraRig.h"
#include "bout/FKManage.h"
#include "bout/HitReaction.h"
#include "bout/IKControl.h"
#include "bout/User_Stats.h"
#include "bout/VFXManager.h"
#include "frontend/LevelSelection.h"
#include "frontend/UI.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "state/LevelManager.h"
#include "support/EngineFixture.h"

namespace tb::test {

// The shipped fighter controller, as the bout scene gives it to every wrestler.
inline std::shared_ptr<const ControllerAsset> BoutFighterController() {
    return ControllerAssets::Get("fighter");
}

class BoutFixture : public EngineFixture {
  protected:
    // Collects one side's objects and components so that a test can reach them without looking
    // them up. The pointers are plain and own nothing.
    struct Fighter {
        GameObject* object = nullptr;
        User_Stats* stats = nullptr;
        HitReaction* hits = nullptr;
        Animator* anim = nullptr;
        IKControl* ik = nullptr;
        GameObject* cineTracker = nullptr;
        GameObject* cameraTracker = nullptr;
        GameObject* combo = nullptr;
    };

    // The order matters. BuildFighter reads levelSetUp for the touch controls, so the records must
    // exist; the fighters' UserCam and the director's CameraScript need the rig. A derived fixture
    // should call this first and then make its changes.
    void SetUp() override {
        EngineFixture::SetUp();
        // The log outlives a single test, so sounds from the one before must be dropped.
        AudioLog::Clear();
        BuildRecords();
        BuildRig();
        player = BuildFighter("Player", {0.0f, 0.0f, 0.0f});
        enemy = BuildFighter("Enemy", {0.3f, 0.0f, 0.0f});
        // Each fighter targets the other, so this can be done only when both exist.
        player.stats->Target = enemy.object;
        enemy.stats->Target = player.object;
        player.stats->UserCam = rigObject;
        enemy.stats->UserCam = rigObject;
        // One entry a side, with the fighting model and its combo model at the same index in their
        // lists.
        roster->players = {player.object};
        roster->comboPlayers = {player.combo};
        roster->enemy = {enemy.object};
        roster->comboEnemy = {enemy.combo};
        BuildDirector();
    }

    // Adds a component whose own steps never run: it only holds the fields others read.
    template <class T>
    T* Record(const std::string& name, const std::string& tag = "Untagged") {
        // The object starts inactive and is activated only after the component has been disabled.
        // In the other order the component could take its first steps while still enabled and
        // alter the fields.
        GameObject* o = Make({.name = name, .tag = tag, .active = false});
        T* c = o->AddComponent<T>();
        c->SetEnabled(false);
        o->SetActive(true);
        return c;
    }

    void BuildRecords() {
        roster = Record<LevelManager>("Roster");
        // The static is set here because the disabled component is not relied on to register
        // itself. Each SetUp overwrites the pointer left by the test before.
        LevelManager::level_Manager = roster;

        combos = Record<ComboManager>("Combos");
        combos->cameraPivot = Make({.name = "CameraPivot"});
        combos->cameraViewValue = 47.0f;
        combos->comboPerson = "Player";
        ComboManager::cm_Instance = combos;
        // The same object is also reached through this second static, so a change to combos is
        // seen by users of either.
        ComboRecord::record_Instance = combos;
        // The round end's camera view and the music it stops.
        GameObject* sequenceCamera = Make({.name = "SequenceCamera"});
        // Both tweens are present but switched off, so the camera stays put until something
        // enables them.
        sequenceCamera->AddComponent<PositionTween>(TweenDef{})->SetEnabled(false);
        sequenceCamera->AddComponent<RotationTween>(TweenDef{})->SetEnabled(false);
        combos->_Camera = sequenceCamera;
        combos->boutMusic = Make({.name = "Music"});
        combos->boutMusic->AddComponent<AudioSource>(AudioSourceDef{});

        effects = Record<VFXManager>("Effects");
        effects->punch_VFX = Effect("PunchVFX");
        effects->kick_VFX = Effect("KickVFX");
        VFXManager::vfx_Instance = effects;

        levelSetUp = Record<LevelSelection>("LevelSetUp");
        levelSetUp->mobileController = Make({.name = "MobileController"});
        LevelSelection::levelSelection_Instance = levelSetUp;

        // Both panels start hidden. A test learns the result from the one that becomes active.
        screens = Record<UI>("Screens");
        screens->winPanel = Make({.name = "WinPanel", .active = false});
        screens->failPanel = Make({.name = "FailPanel", .active = false});
        UI::ui_Intance = screens;
    }

    // The effect starts inactive, so a test can tell that it was shown by its active state.
    GameObject* Effect(const std::string& name) {
        GameObject* o = Make({.name = name, .active = false});
        o->AddComponent<ParticleSystem>();
        return o;
    }

    // The camera hangs from the holder and the holder from the rig, so moving the rig carries both
    // along. The rig starts 10 along z from the player, which leaves it a distance to cover.
    void BuildRig() {
        rigObject = Make({.name = "Rig", .position = {0.0f, 0.0f, 10.0f}});
        holder = Make({.name = "MainCamHolder", .parent = rigObject});
        gameCamera = Make({.name = "GameCamera", .parent = holder});
        camera = gameCamera->AddComponent<Camera>();
        rig = rigObject->AddComponent<CameraRig>();
        rig->MainCamHolder = holder;
        rig->GameCamera = gameCamera;
    }

    // Makes one side, using the tag as the prefix for its object names. User_Stats and IKControl
    // are switched off and serve as data, while HitReaction stays on because its reactions are
    // under test.
    Fighter BuildFighter(const std::string& tag, Vector3 position) {
        Fighter f;
        f.object = Make({.name = tag + "Fighter", .tag = tag, .position = position});
        f.anim =
            f.object->AddComponent<Animator>(AnimatorDef{.controller = BoutFighterController()});
        f.stats = f.object->AddComponent<User_Stats>();
        f.stats->SetEnabled(false);
        f.ik = f.object->AddComponent<IKControl>();
        f.ik->SetEnabled(false);
        f.hits = f.object->AddComponent<HitReaction>();
        // With a single clip in each list there is only one sound to choose, so tests can expect
        // it by name.
        f.hits->HitSFXlow = {AudioClip::Get("hit")};
        f.hits->BlockSFXlow = {AudioClip::Get("block")};
        f.hits->HardHitBoom = AudioClip::Get("boom");
        f.hits->mobileController = levelSetUp->mobileController;
        // The callbacks look up the UI instance when they are called, not when they are stored, so
        // they use whichever screens are current at that moment.
        f.hits->onPlayerLost = [] { UI::ui_Intance->onFail(); };
        f.hits->onPlayerWon = [] { UI::ui_Intance->onLevelComplete(); };
        // The strike points are children of the fighter with positions relative to it, so they
        // move and turn with the body.
        f.hits->rightPunchHit =
            Make({.name = tag + "RightFist", .parent = f.object, .position = {0.1f, 1.4f, 0.3f}});
        f.hits->leftKickHit =
            Make({.name = tag + "LeftFoot", .parent = f.object, .position = {-0.1f, 0.1f, 0.3f}});
        // The two cine trackers are free in the world and mirror each other: the player's at x =
        // -2 turned by 30 degrees, the enemy's at x = 2 turned by -30. The camera tracker, by
        // contrast, is a child of its fighter.
        f.cineTracker = Make({.name = tag + "Cine",
                              .position = {tag == "Player" ? -2.0f : 2.0f, 1.5f, 3.0f},
                              .euler = {10.0f, tag == "Player" ? 30.0f : -30.0f, 0.0f}});
        f.cameraTracker =
            Make({.name = tag + "Tracker", .parent = f.object, .euler = {0.0f, 90.0f, 0.0f}});
        f.stats->CineTracker = f.cineTracker;
        f.stats->CameraTracker = f.cameraTracker;
        // The combo model shares the fighter's tag and place but starts hidden, as the fighting
        // model is the one on show.
        f.combo = Make({.name = tag + "Combo", .tag = tag, .position = position, .active = false});
        f.combo->AddComponent<Animator>(AnimatorDef{.controller = BoutFighterController()});
        return f;
    }

    // The settings object is created inactive, so the director takes no step while its fields are
    // being filled or while a test adjusts them.
    void BuildDirector() {
        settings = Make({.name = "GameSettings", .tag = "GameSettings", .active = false});
        director = settings->AddComponent<FKManage>();
        // Each helper makes an object holding one widget and returns the widget, which is what the
        // director's fields take.
        auto slider = [&](const char* n) { return Make({.name = n})->AddComponent<Slider>(); };
        auto image = [&](const char* n) { return Make({.name = n})->AddComponent<Image>(); };
        auto text = [&](const char* n) { return Make({.name = n})->AddComponent<Text>(); };
        director->StaminaBar = slider("StaminaBar");
        director->HealthBar = slider("HealthBar");
        director->EnemySBar = slider("EnemySBar");
        director->EnemyHBar = slider("EnemyHBar");
        director->playerHealth = image("PlayerHealth");
        director->enemyHealth = image("EnemyHealth");
        director->Player1NameUI = text("Player1NameUI");
        director->Player2NameUI = text("Player2NameUI");
        director->Player1NameUI2 = text("Player1NameUI2");
        director->Player2NameUI2 = text("Player2NameUI2");
        director->Timer = text("Timer");
        director->EndScreenUI = Make({.name = "EndScreen", .active = false});
        director->GameScreenUI = Make({.name = "GameScreen"});
        director->ControlSchemeOBJ = Make({.name = "KeyboardControls"});
        director->MobileControlOBJ = Make({.name = "TouchControls"});
        director->CameraScript = rig;
        // Set before CamStore, which is placed at this same position on the next line.
        director->StartUp = {0.0f, 3.0f, -6.0f};
        director->CamStore = Make({.name = "CamStore", .position = director->StartUp});
        director->StartUpRot = Make({.name = "StartUpRot", .euler = {20.0f, 0.0f, 0.0f}});
        director->GamePos = {0.0f, 1.5f, -3.0f};
        director->GameRot = Make({.name = "GameRot", .euler = {10.0f, 0.0f, 0.0f}});
        director->StartingBell = AudioClip::Get("bell");
        // One round of three seconds lets a test reach the end of the bout after a short run.
        director->NumberOfRounds = 1;
        director->PerRoundTime = 3;
        director->MatchStarted = true;
    }

    // Switches the director on; tests set its scene values first.
    void StartBout() {
        // Activates the director and runs one frame, so that it has taken its first step when the
        // test goes on.
        settings->SetActive(true);
        Frames(1);
    }

    // These are null until SetUp has run. They are filled afresh for each test.
    LevelManager* roster = nullptr;
    ComboManager* combos = nullptr;
    VFXManager* effects = nullptr;
    LevelSelection* levelSetUp = nullptr;
    UI* screens = nullptr;
    GameObject* rigObject = nullptr;
    GameObject* holder = nullptr;
    GameObject* gameCamera = nullptr;
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    GameObject* settings = nullptr;
    FKManage* director = nullptr;
    Fighter player;
    Fighter enemy;
};

}  // namespace tb::test
