/*
 * Assembles the whole bout scene under one inactive root object and then ties its parts together.
 * BuildGamePlayScene first creates the director components empty, then has the builders make the
 * arena, camera rig, wrestlers and HUD, which hand back structs of pointers. The Wire functions
 * copy those pointers into the directors' fields, so each must run after the builders whose parts
 * it reads. ApplyAccessibility comes after the wiring and overrides some of the values set before
 * it. PrepareDirectBoutStart is separate: it fills stored choices for a start that skips the
 * menus.
 */
#include "scenes/GamePlayScene.h"

#include <algorithm>

#include "attacks/ChairTableAttackManager.h"
#include "attacks/ComboManager.h"
#include "bout/CameraRig.h"
#include "bout/FKManage.h"
#include "bout/HitReaction.h"
#include "bout/SelfDestruct.h"
#include "bout/User_Stats.h"
#include "bout/VFXManager.h"
#include "frontend/LevelSelection.h"
#include "frontend/UI.h"
#include "platform/Audio.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/SettingsStore.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/CameraRigBuilder.h"
#include "scenes/EntranceBuilder.h"
#include "scenes/HudBuilder.h"
#include "scenes/PropsBuilder.h"
#include "scenes/RosterBuilder.h"
#include "state/AccessibilitySettings.h"
#include "state/CrowdAndRingTexture.h"
#include "state/FirstRun.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Opponent names drawn for the HUD.
const char* const kRingNames[] = {"Iron Mike",  "The Butcher", "Mad Dog", "Big Ben",
                                  "Stone Cold", "The Reaper",  "El Toro", "Thunder",
                                  "Razor",      "The Wall",    "Wildcat", "Bonecrusher"};

// An impact effect: switched on and played where a blow lands.
GameObject* Effect(GameObject* parent, const char* name, const ParticleDef& look) {
    // Created inactive, so the burst stays hidden until the code that shows a hit activates it.
    GameObject* fx = CreateObject({.name = name, .parent = parent, .active = false});
    // The look arrives as a const reference, so the change goes into a copy. With playOnAwake off,
    // activating the object does not start the burst by itself; it has to be played explicitly.
    ParticleDef def = look;
    def.playOnAwake = false;
    fx->AddComponent<ParticleSystem>(def);
    return fx;
}

// Fills the five blow effects with objects that live under the given parent and are reused, while
// the furniture effect is a prefab whose build function makes a fresh object per call.
// ApplyAccessibility dereferences all six, so this has to run before it.
void BuildEffects(GameObject* parent, VFXManager& effects) {
    effects.punch_VFX = Effect(parent, "PunchVFX",
                               {.color = Color::Rgb(255, 230, 120),
                                .count = 18,
                                .lifetime = 0.35f,
                                .speed = 2.5f,
                                .size = 0.05f});
    effects.kick_VFX = Effect(parent, "KickVFX",
                              {.color = Color::Rgb(255, 150, 60),
                               .count = 26,
                               .lifetime = 0.45f,
                               .speed = 3.0f,
                               .size = 0.07f});
    effects.combo1_VFX = Effect(parent, "Combo1VFX",
                                {.color = Color::Rgb(120, 200, 255),
                                 .count = 30,
                                 .lifetime = 0.6f,
                                 .speed = 3.0f,
                                 .size = 0.07f});
    effects.combo2_VFX = Effect(parent, "Combo2VFX",
                                {.color = Color::Rgb(255, 90, 200),
                                 .count = 34,
                                 .lifetime = 0.6f,
                                 .speed = 3.5f,
                                 .size = 0.08f});
    effects.combo3_VFX = Effect(parent, "Combo3VFX",
                                {.color = Color::Rgb(255, 255, 255),
                                 .count = 40,
                                 .lifetime = 0.7f,
                                 .speed = 4.0f,
                                 .size = 0.08f});
    // Splinters of a furniture hit: each copy plays once and is gone a few seconds later.
    effects.c_Attack = Prefab{.build = [] {
        // No parent and not inactive, unlike the objects from Effect: the splinters are
        // independent of the effects object. The definition leaves playOnAwake at its default,
        // since this copy is not kept around for a later play call.
        GameObject* fx = CreateObject({.name = "FurnitureHitVFX"});
        fx->AddComponent<ParticleSystem>(ParticleDef{.color = Color::Rgb(200, 170, 120),
                                                     .count = 40,
                                                     .lifetime = 0.9f,
                                                     .speed = 3.5f,
                                                     .size = 0.06f});
        // Three seconds outlast the 0.9 second particle lifetime, so the object is not removed
        // while splinters are still visible.
        fx->AddComponent<SelfDestruct>()->selfdestruct_in = 3.0f;
        return fx;
    }};
}

// Hands the match director its rules, camera poses and HUD widgets. It only copies values and
// pointers, so the arena, camera rig and HUD must already be built.
void WireDirector(FKManage& director, const HudParts& hud, const CameraRigParts& camera,
                  const ArenaParts& arena) {
    director.ControlScheme = ControlSetUp::Mobile;
    director.IntroAct = true;
    director.OfflineReward = false;
    director.OnlineReward = false;
    director.FriendlyStart = true;
    director.BumpDistance = 1.5f;
    director.fistTarget1 = arena.fistTarget1;
    director.fistTarget2 = arena.fistTarget2;
    // The names are appended, not replaced, so running this twice on one director would list each
    // name twice.
    for (const char* name : kRingNames)
        director.RandomPlayerName.emplace_back(name);
    director.CinemeticStart = false;
    director.NumberOfRounds = 1;
    // The HUD creates its clock label with the text "3:0"; keep that starting text in step when
    // changing this number.
    director.PerRoundTime = 3;
    director.MatchStarted = true;
    director.StartingBell = AudioClip::Get("bell");
    director.CameraScript = camera.cameraRig;
    director.CamStore = camera.camera;
    // Two poses are in play: the start-up pose here and the in-game pose below. Positions are
    // constants, while the rotations come from the built camera rig.
    director.StartUp = kCameraStartUp;
    director.StartUpRot = camera.startUpRot;
    director.GamePos = kCameraInGame;
    director.GameRot = camera.gameRot;
    // Both combo poses repeat the in-game position and rotation, so moving to a combo pose leaves
    // the camera where the fight has it. Give these their own values to frame combos differently.
    director.Combo1Pos = kCameraInGame;
    director.Combo1Rot = camera.gameRot;
    director.Combo2Pos = kCameraInGame;
    director.Combo2Rot = camera.gameRot;
    director.StaminaBar = hud.staminaBar;
    director.EnemySBar = hud.enemyStaminaBar;
    director.HealthBar = hud.healthBar;
    director.EnemyHBar = hud.enemyHealthBar;
    director.playerHealth = hud.playerHealth;
    director.enemyHealth = hud.enemyHealth;
    director.Player1NameUI = hud.player1NameUI;
    director.Player2NameUI = hud.player2NameUI;
    director.Player1NameUI2 = hud.player1NameUI2;
    director.Player2NameUI2 = hud.player2NameUI2;
    director.Timer = hud.timer;
    director.EndScreenUI = hud.endScreen;
    director.GameScreenUI = hud.gameScreen;
    director.ControlSchemeOBJ = hud.keyboardControls;
    director.MobileControlOBJ = hud.touchControls;
}

// Gives the combo director its animation controllers, props, buttons and ring points. The pointers
// come from the arena, HUD and camera rig, which must exist by now.
void WireCombos(ComboManager& combos, const HudParts& hud, const CameraRigParts& camera,
                const ArenaParts& arena) {
    // Combo pairs, used in turn: attacker side and victim side of each.
    for (const char* pair : {"1", "2", "3"}) {
        // Both lists grow in the same pass, so one index names a matching pair: index 1 holds
        // comboAttacker2 and comboVictim2. Adding to one list alone would set an attack against
        // the wrong reaction.
        combos.comboPlayersAnimator.push_back(
            ControllerAssets::Get(std::string("comboAttacker") + pair));
        combos.comboEnemiesAnimator.push_back(
            ControllerAssets::Get(std::string("comboVictim") + pair));
    }
    combos.cameraPivot = camera.cameraPivot;
    combos.hammerPain = AudioClip::Get("pain3");
    combos.winner = ControllerAssets::Get("winner");
    combos.loser = ControllerAssets::Get("loser");
    combos.chairOnGround = arena.chair;
    combos.stairOnGround = arena.stairs;
    combos.tableOnGround = arena.table;
    combos.hammerOnGround = arena.hammer;
    combos.hammerAttackButton = hud.hammer;
    combos.playerComboButton = hud.combo;
    combos.fillButton = hud.comboGlow;
    combos.tempPos = arena.tagPointPlayer;
    combos.tempPos_E = arena.tagPointEnemy;
    combos._Camera = camera.camera;
    // The order of the arena's points and posts carries over unchanged, so an index means the same
    // thing in both places.
    for (GameObject* point : arena.roundEndPoints)
        combos.roundEndPoints.emplace_back(point);
    for (GameObject* post : arena.posts)
        combos.ringPosts.emplace_back(post);
}

// Gives the result screens their panels, sounds and labels. The panels are the dimmed outer
// objects, not the windows inside them, so switching one also switches its background.
void WireScreens(UI& screens, const HudParts& hud, GameObject* music, GameObject* sound) {
    screens.pausePanel = hud.pausePanel;
    screens.winPanel = hud.winPanel;
    screens.failPanel = hud.failPanel;
    screens.ratePanel = hud.ratePanel;
    screens.counterSound = {AudioClip::Get("countdown")};
    screens.music = music;
    screens.sound = sound;
    screens.totalRewardOfLevel = hud.totalReward;
    screens.healthImage = hud.healthGauge;
    screens.Counter = hud.counter;
    screens.pauseButton = hud.pause;
    screens.winSound = AudioClip::Get("win");
    screens.failSound = AudioClip::Get("fail");
    screens.coinSound = AudioClip::Get("coin");
}

void WireLevelSetUp(LevelSelection& levelSetUp, const HudParts& hud, const ArenaParts& arena) {
    for (GameObject* level : arena.levels)
        levelSetUp.levels.emplace_back(level);
    levelSetUp.mobileController = hud.touchControls;
    levelSetUp.mobileControllerDummy = hud.touchControlsDummy;
    levelSetUp.fade = hud.fade;
    levelSetUp.p1 = hud.p1;
    levelSetUp.p2 = hud.p2;
    levelSetUp.E1 = hud.e1;
    levelSetUp.E2 = hud.e2;
    levelSetUp.playerImages = PlayerPortraits();
    levelSetUp.enemyImages = OpponentPortraits();
}

// Impact bursts without the flash: a few dim sparks still say where the blow landed.
ParticleDef Calm(ParticleDef look) {
    // Integer division rounds down, so 18 particles become 4 and 26 become 6. The lower limit of 1
    // keeps a burst of fewer than four from vanishing.
    look.count = std::max(1, look.count / 4);
    // Alpha drops to a third, for example from 0.9 to 0.3; the hue is unchanged, so the kinds of
    // blow still differ in colour.
    look.color.a /= 3.0f;
    return look;
}

// The player's accessibility choices, applied to what the bout was authored with.
void ApplyAccessibility(GameObject* root, const AccessibilitySettings& choices,
                        const CameraRigParts& camera, ComboManager& combos, FKManage& director,
                        VFXManager& effects) {
    // These two settings are copied whichever way they are set, so they stand before the early
    // return.
    director.holdToRepeat = choices.holdToRepeat;
    camera.cameraRig->shakeEnabled = choices.cameraShake;
    // Everything below belongs to this one choice and is skipped when slow motion and flashes are
    // allowed. A new, unrelated setting must go above this line or it would be ignored in that
    // case.
    if (choices.slowMotionFlashes) return;
    combos.slowMotion = false;
    // The argument true includes inactive objects. It matters here because the bout root is still
    // inactive while the scene is being built.
    for (HitReaction* hits : root->GetComponentsInChildren<HitReaction>(true))
        hits->SlowmotionKO = false;
    for (auto* furniture : root->GetComponentsInChildren<ChairTableAttackManager>(true))
        furniture->slowMotion = false;
    // The five effects that exist as objects can be changed in place. An effect added to
    // BuildEffects needs an entry here too, or it keeps its full brightness.
    for (const Ref<GameObject>* fx : {&effects.punch_VFX, &effects.kick_VFX, &effects.combo1_VFX,
                                      &effects.combo2_VFX, &effects.combo3_VFX}) {
        ParticleSystem& burst = *(*fx)->GetComponent<ParticleSystem>();
        burst.look = Calm(burst.look);
    }
    // The furniture effect has no object yet, so its build function is wrapped instead. The old
    // function is copied into the capture before the assignment replaces it, so the wrapper calls
    // the original and not itself. Wrapping twice would calm the burst twice, from 40 particles to
    // 10 and then to 2.
    effects.c_Attack = Prefab{.build = [build = effects.c_Attack.build] {
        GameObject* fx = build();
        ParticleSystem& burst = *fx->GetComponent<ParticleSystem>();
        burst.look = Calm(burst.look);
        return fx;
    }};
}

// Hit resolution hands a knock-out to the result screens and checks the on-screen controller.
void WireHits(GameObject* root, const HudParts& hud) {
    // Reaches the HitReaction components present under the root at this moment, so it must follow
    // BuildRoster. Inactive wrestlers are included.
    for (HitReaction* hits : root->GetComponentsInChildren<HitReaction>(true)) {
        hits->mobileController = hud.touchControls;
        // The screens are looked up when the knock-out happens, not here: the scene is still being
        // built and the shared instance need not be set yet.
        hits->onPlayerLost = [] { UI::ui_Intance->onFail(); };
        hits->onPlayerWon = [] { UI::ui_Intance->onLevelComplete(); };
    }
}

}  // namespace

// Works in three stages: create the directors, build the parts, then wire them. Creation order
// matters in the first stage and data dependencies fix the rest, so move a call only after
// checking which parts it reads.
void BuildGamePlayScene() {
    // Inactive until the opening switch shows it, after the entrance or at once on a restart.
    GameObject* root = CreateObject({.name = "BoutRoot", .active = false});

    // The directors come first: the roster selects this bout's wrestlers at its first step,
    // before anything reads its indices, and the combo director publishes its record before
    // the wrestlers (switched on by the roster) take their first steps.
    GameObject* directors = CreateObject({.name = "Directors", .parent = root});
    auto* roster =
        CreateObject({.name = "Roster", .parent = directors})->AddComponent<LevelManager>();
    auto* combos =
        CreateObject({.name = "ComboDirector", .parent = directors})->AddComponent<ComboManager>();
    auto* tuning = CreateObject({.name = "LevelTuning", .parent = directors})
                       ->AddComponent<HealthManagerAccordingLevel>();
    tuning->delayTime = 3.0f;
    tuning->comboPowerLess = 8.0f;
    tuning->hammerPowerLess = 8.0f;
    tuning->chairPowerLess = 5.0f;
    tuning->coins = 100;
    GameObject* effectsObject = CreateObject({.name = "Effects", .parent = directors});
    auto* effects = effectsObject->AddComponent<VFXManager>();
    BuildEffects(effectsObject, *effects);
    auto* dressing = CreateObject({.name = "ArenaDressing", .parent = directors})
                         ->AddComponent<CrowdAndRingTexture>();
    GameObject* settings =
        CreateObject({.name = "GameSettings", .tag = "GameSettings", .parent = directors});
    auto* director = settings->AddComponent<FKManage>();
    auto* levelSetUp =
        CreateObject({.name = "LevelSetUp", .parent = directors})->AddComponent<LevelSelection>();
    GameObject* screensObject = CreateObject({.name = "Screens", .parent = directors});
    auto* screens = screensObject->AddComponent<UI>();
    // This source has no clip of its own. Music and crowd noise have separate sources below, so
    // each can be controlled without touching the others.
    screensObject->AddComponent<AudioSource>(AudioSourceDef{.volume = 0.9f});
    GameObject* music = CreateObject({.name = "BoutMusic", .parent = directors});
    music->AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Get("bout_music"), .volume = 0.45f, .loop = true, .playOnAwake = true});
    GameObject* sound = CreateObject({.name = "CrowdNoise", .parent = directors});
    sound->AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Get("crowd"), .volume = 0.5f, .loop = true, .playOnAwake = true});

    // One set of looks serves the arena, its dressing and the entrances, which keeps their
    // materials consistent.
    const ArenaLooks looks = DefineArenaLooks();
    const ArenaParts arena = BuildArena(root, looks);
    // Only the bout has a fight to take a cornered wrestler out of.
    BuildExitCorner(root);
    WireArenaDressing(*dressing, looks);
    const CameraRigParts camera = BuildCameraRig(root);
    // Needs the camera rig and the arena's corner and partner spots, so both are built first. It
    // also has to precede EquipComboModels, which works on the roster it fills.
    BuildRoster(root, *roster,
                RosterWiring{.cameraRig = camera.rig,
                             .partnerSpotPlayer = arena.partnerSpotPlayer,
                             .partnerSpotEnemy = arena.partnerSpotEnemy,
                             .cornerPlayer = arena.cornerPlayer,
                             .cornerEnemy = arena.cornerEnemy});
    EquipComboModels(*roster);
    const HudParts hud = BuildHud(root);

    WireDirector(*director, hud, camera, arena);
    WireCombos(*combos, hud, camera, arena);
    WirePropSequences(*combos);
    combos->boutMusic = music;
    // The combo director gets a plain callback and so needs no knowledge of the screens' type.
    combos->lastCounter = [ref = Ref<UI>(screens)] { ref->LastCounter(); };
    WireScreens(*screens, hud, music, sound);
    WireLevelSetUp(*levelSetUp, hud, arena);
    WireHits(root, hud);
    // The crowd noise object is passed as the effects source, so button clicks play through its
    // AudioSource. The component must already have been added, as WireHud fetches it at once.
    WireHud(hud, *director, *screens, *combos, sound);
    // Runs after the wrestlers, props, camera and effects exist, because it searches the root for
    // components and edits them. Anything it should change must be set up above this line.
    ApplyAccessibility(root, AccessibilitySettings::Load(), camera, *combos, *director, *effects);
    BuildEntrances(root, looks);
}

// A zero or an empty string counts as not yet stored, so a choice made earlier in the menus is
// kept and repeated calls change nothing more.
void PrepareDirectBoutStart() {
    // What the level map writes for the first Easy level.
    if (PlayerPrefs::GetInt("Mode") == 0) PlayerPrefs::SetInt("Mode", 1);
    if (PlayerPrefs::GetInt("Players") == 0) PlayerPrefs::SetInt("Players", 1);
    if (PlayerPrefs::GetString("Enemy1").empty()) PlayerPrefs::SetString("Enemy1", "E1");
    // A missing second opponent is written as a name rather than left empty, so the next call sees
    // a stored value and leaves it alone.
    if (PlayerPrefs::GetString("Enemy2").empty()) PlayerPrefs::SetString("Enemy2", "No_Enemy");
    if (PlayerPrefs::GetInt("E_UnlockLevel") == 0) PlayerPrefs::SetInt("E_UnlockLevel", 1);
    // "PlayerID" and the level numbers read 0, the first wrestler and level, when unset.
    WriteFirstRunDefaults();
}

}  // namespace tb
