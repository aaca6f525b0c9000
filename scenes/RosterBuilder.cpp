/*
 * Turns two constant tables of eleven looks each into the bout's wrestlers. BuildRoster walks the
 * player table and then the opponent table, and for each look builds four inactive objects: a
 * fighting model, a combo model, a tag partner and a set of corner pads. It appends them to
 * matching arrays of the LevelManager, so one index means the same wrestler in all four arrays of
 * a side. The portrait functions read the same tables, so names, colours and order stay in step
 * between the menus and the bout.
 */
#include "scenes/RosterBuilder.h"

#include "attacks/OnComboEnemy.h"
#include "bout/AIControlInput.h"
#include "bout/AudioControl.h"
#include "bout/HitReaction.h"
#include "bout/IKControl.h"
#include "bout/User_StateModifier.h"
#include "bout/User_Stats.h"
#include "platform/ActiveRagdoll.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Physics.h"
#include "platform/Portraits.h"
#include "platform/ShapeRenderer.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Reach of a blow from root to root: the fighters trade from about a metre apart, and the
// opponent AI closes in to just inside it.
constexpr float kReach = 1.1f;
// Keep this below kReach. HitReaction reacts within kReach, so an opponent holding 1.05 stands
// 0.05 inside the range where its blows count.
constexpr float kAIFightingDistance = 1.05f;

// The row order is the index into the roster arrays, so moving a row changes which wrestler a
// stored index means. Too many rows do not compile, but a missing row leaves a null name, which
// the portrait lists cannot turn into a string.
const std::array<WrestlerLook, kRosterSize> kPlayers = {{
    {"Blaze", Color::Rgb(224, 172, 130), Color::Rgb(214, 40, 40), Color::Rgb(30, 30, 30),
     Color::Rgb(40, 25, 15), 1.82f, 0},
    {"Titan", Color::Rgb(198, 134, 96), Color::Rgb(30, 90, 200), Color::Rgb(240, 240, 240),
     Color::Rgb(20, 20, 20), 1.92f, 1},
    {"Viper", Color::Rgb(236, 196, 160), Color::Rgb(40, 160, 70), Color::Rgb(20, 60, 30),
     Color::Rgb(200, 170, 60), 1.78f, 2},
    {"Rhino", Color::Rgb(141, 85, 60), Color::Rgb(120, 120, 130), Color::Rgb(60, 40, 30),
     Color::Rgb(15, 10, 10), 1.95f, 3},
    {"Ghost", Color::Rgb(245, 220, 200), Color::Rgb(235, 235, 240), Color::Rgb(200, 200, 210),
     Color::Rgb(230, 230, 230), 1.84f, 4},
    {"Maverick", Color::Rgb(210, 160, 120), Color::Rgb(250, 180, 20), Color::Rgb(120, 60, 10),
     Color::Rgb(120, 70, 30), 1.80f, 0},
    {"Brutus", Color::Rgb(110, 70, 50), Color::Rgb(140, 20, 20), Color::Rgb(20, 20, 20),
     Color::Rgb(10, 10, 10), 1.93f, 1},
    {"Cyclone", Color::Rgb(230, 180, 140), Color::Rgb(20, 190, 200), Color::Rgb(10, 70, 90),
     Color::Rgb(60, 30, 90), 1.76f, 2},
    {"Jaguar", Color::Rgb(180, 120, 80), Color::Rgb(240, 120, 20), Color::Rgb(30, 20, 10),
     Color::Rgb(30, 20, 10), 1.83f, 3},
    {"Hammer", Color::Rgb(220, 170, 130), Color::Rgb(90, 50, 160), Color::Rgb(40, 20, 70),
     Color::Rgb(160, 40, 30), 1.90f, 4},
    {"Phoenix", Color::Rgb(200, 150, 110), Color::Rgb(255, 90, 40), Color::Rgb(250, 200, 40),
     Color::Rgb(230, 90, 20), 1.81f, 0},
}};

// Row i must carry the name "E" followed by i + 1: index 0 is "E1" and index 10 is "E11". A stored
// opponent name picks the index, so the rows cannot be sorted any other way.
const std::array<WrestlerLook, kRosterSize> kOpponents = {{
    {"E1", Color::Rgb(232, 186, 150), Color::Rgb(30, 30, 30), Color::Rgb(150, 20, 20),
     Color::Rgb(90, 60, 30), 1.80f, 1},
    {"E2", Color::Rgb(160, 105, 75), Color::Rgb(200, 200, 40), Color::Rgb(30, 30, 30),
     Color::Rgb(20, 20, 20), 1.86f, 2},
    {"E3", Color::Rgb(240, 205, 175), Color::Rgb(150, 30, 150), Color::Rgb(240, 240, 240),
     Color::Rgb(250, 220, 120), 1.79f, 3},
    {"E4", Color::Rgb(120, 78, 55), Color::Rgb(20, 120, 60), Color::Rgb(20, 40, 20),
     Color::Rgb(10, 10, 10), 1.94f, 4},
    {"E5", Color::Rgb(215, 165, 125), Color::Rgb(60, 60, 200), Color::Rgb(200, 30, 30),
     Color::Rgb(40, 40, 40), 1.85f, 0},
    {"E6", Color::Rgb(190, 130, 95), Color::Rgb(250, 250, 250), Color::Rgb(30, 30, 120),
     Color::Rgb(70, 40, 20), 1.88f, 1},
    {"E7", Color::Rgb(245, 215, 190), Color::Rgb(220, 60, 120), Color::Rgb(60, 20, 40),
     Color::Rgb(180, 30, 40), 1.77f, 2},
    {"E8", Color::Rgb(100, 65, 45), Color::Rgb(255, 140, 0), Color::Rgb(20, 20, 20),
     Color::Rgb(5, 5, 5), 1.97f, 3},
    {"E9", Color::Rgb(225, 175, 135), Color::Rgb(10, 10, 60), Color::Rgb(180, 180, 190),
     Color::Rgb(200, 200, 200), 1.83f, 4},
    {"E10", Color::Rgb(175, 115, 85), Color::Rgb(120, 0, 0), Color::Rgb(250, 210, 0),
     Color::Rgb(30, 10, 10), 1.91f, 0},
    {"E11", Color::Rgb(235, 190, 160), Color::Rgb(0, 0, 0), Color::Rgb(0, 0, 0),
     Color::Rgb(15, 15, 15), 1.99f, 3},
}};

}  // namespace

FigureRendererDef FigureOf(const WrestlerLook& look) {
    // The name and the style stay behind because they do not shape the drawn body;
    // BuildFightingModel passes the style to User_Stats separately.
    return {.skin = look.skin,
            .trunks = look.trunks,
            .boots = look.boots,
            .hair = look.hair,
            .height = look.height};
}

namespace {

// An empty child that serves only as a point to aim at. Its place is relative to the parent, so it
// moves and turns with the model.
GameObject* Marker(GameObject* parent, const char* name, Vector3 position, Vector3 euler = {}) {
    return CreateObject({.name = name, .parent = parent, .position = position, .euler = euler});
}

// Shared by the fighting and the combo model, so a wrestler sounds the same when a scripted
// sequence takes over. The partner and the pads get no AudioControl.
void GiveSounds(AudioControl& audio) {
    audio.getupSFX = AudioClip::Get("getup");
    audio.swishSFX = AudioClip::Get("swish");
    audio.swashSFX = AudioClip::Get("swash");
    audio.pain1 = AudioClip::Get("pain1");
    audio.pain2 = AudioClip::Get("pain2");
    audio.pain3 = AudioClip::Get("pain3");
}

// The model that fights: fighter record, hit handling, controller, sounds, reach, ragdoll.
GameObject* BuildFightingModel(GameObject* parent, const WrestlerLook& look, bool opponent,
                               const RosterWiring& wiring) {
    // The two sides start at x = -1.5 and x = 1.5 with opposite quarter turns, so they face each
    // other 3 apart. That is well beyond kReach, so somebody has to close in before a blow can
    // land.
    GameObject* fighter = CreateObject({.name = look.name,
                                        .tag = opponent ? "Enemy" : "Player",
                                        .parent = parent,
                                        .position = opponent ? kEnemyStart : kPlayerStart,
                                        .euler = {0.0f, opponent ? -90.0f : 90.0f, 0.0f},
                                        .active = false});
    fighter->AddComponent<Animator>(AnimatorDef{.controller = ControllerAssets::Get("fighter")});
    if (opponent) {
        // Before the fighter record, so its intents reach the controller in the same frame;
        // the match director switches it on at the bell.
        auto* ai = fighter->AddComponent<AIControlInput>();
        ai->DistanceToKeep = kAIFightingDistance;
        ai->SetEnabled(false);
    }

    auto* stats = fighter->AddComponent<User_Stats>();
    stats->SetInput = false;
    stats->SetStamina = true;
    stats->SetHealth = true;
    // The style comes straight from the table and must stay within 0 to 4.
    stats->styleID = look.style;
    stats->UserCam = wiring.cameraRig;
    // The fight camera looks at the pair side-on, the opponent on the right of the screen.
    stats->CameraTracker = Marker(fighter, "CameraTracker", {0.0f, 1.2f, 0.0f}, {0, -90, 0});
    // Intro and end-of-round shots: in front of the fighter and off to its right, so the
    // fighter it faces does not block the view.
    stats->CineTracker = Marker(fighter, "CineTracker", {2.6f, 1.7f, 2.2f}, {7, -130, 0});

    auto* hits = fighter->AddComponent<HitReaction>();
    hits->SlowmotionKO = true;
    // Both sides get the same reach, so neither has an advantage in distance.
    hits->DistanceToReact = kReach;
    hits->HitSFXlow = {AudioClip::Get("punch_hit"), AudioClip::Get("hit"),
                       AudioClip::Get("kick_hit")};
    hits->BlockSFXlow = {AudioClip::Get("block")};
    hits->HardHitBoom = AudioClip::Get("boom");
    // The four hit points lie 0.65 to 0.85 ahead of the root, short of kReach, with the fists near
    // 1.45 high and the feet at 0.5 and 0.95. They are the same for every look, whatever its
    // height.
    hits->leftPunchHit = Marker(fighter, "LeftFist", {-0.05f, 1.48f, 0.65f});
    hits->rightPunchHit = Marker(fighter, "RightFist", {0.05f, 1.45f, 0.65f});
    hits->leftKickHit = Marker(fighter, "LeftFoot", {0.05f, 0.5f, 0.75f});
    hits->rightKickHit = Marker(fighter, "RightFoot", {0.1f, 0.95f, 0.85f});

    auto* ragdoll = fighter->AddComponent<ActiveRagdoll>();
    // Both puppet fields of the modifier point at the one ActiveRagdoll, which is why the ragdoll
    // is added first.
    auto* modifier = fighter->AddComponent<User_StateModifier>();
    modifier->Puppet = ragdoll;
    modifier->PuppetBehaviour = ragdoll;

    GiveSounds(*fighter->AddComponent<AudioControl>());
    fighter->AddComponent<IKControl>()->ikActive = true;
    fighter->AddComponent<FigureRenderer>(FigureOf(look));

    // A body the ropes hold in the ring; it is moved by its animation, never by forces.
    // A ball at the hips does it as well as a body-long capsule, at a fraction of the cost.
    fighter->AddComponent<Collider>(
        ColliderDef{.shape = ColliderShape::Sphere, .center = {0.0f, 0.9f, 0.0f}, .radius = 0.24f});
    // Gravity has to stay off: the ball spans only 0.66 to 1.14 above the root, so nothing at foot
    // level would hold the body up and it would sink into the mat. The high drag quickly kills any
    // speed left over from a push.
    fighter->AddComponent<Rigidbody>(
        RigidbodyDef{.mass = 90.0f, .drag = 20.0f, .useGravity = false});
    return fighter;
}

// The model of the scripted sequences: the director gives it the sequence's controllers.
GameObject* BuildComboModel(GameObject* parent, const WrestlerLook& look, bool opponent) {
    // It has the same name, tag and starting place as the fighting model, so only the roster array
    // tells the two apart. It has no User_Stats, HitReaction, AIControlInput, collider or body,
    // because here the sequence decides what happens.
    GameObject* model = CreateObject({.name = look.name,
                                      .tag = opponent ? "Enemy" : "Player",
                                      .parent = parent,
                                      .position = opponent ? kEnemyStart : kPlayerStart,
                                      .euler = {0.0f, opponent ? -90.0f : 90.0f, 0.0f},
                                      .active = false});
    model->AddComponent<Animator>(AnimatorDef{.controller = ControllerAssets::Get("fighter")});
    GiveSounds(*model->AddComponent<AudioControl>());
    // The combo's hit effect bursts at the victim's chest.
    model->AddComponent<OnComboEnemy>()->comboVFXPoint =
        Marker(model, "ComboVFXPoint", {0.0f, 1.25f, 0.2f});
    model->AddComponent<FigureRenderer>(FigureOf(look));
    return model;
}

// The tag partner waiting on the apron.
GameObject* BuildPartnerModel(GameObject* parent, const WrestlerLook& look, GameObject* spot) {
    // The partner carries no tag, so a search for "Player" or "Enemy" does not find it through
    // one.
    GameObject* model = CreateObject({.name = look.name, .parent = parent, .active = false});
    // The spot hangs elsewhere in the scene, so its world placement is copied after creation. It
    // is read once: moving the spot later does not move the partner, and a null spot fails here.
    model->SetPositionAndRotation(spot->Position(), spot->Rotation());
    model->AddComponent<Animator>(AnimatorDef{.controller = ControllerAssets::Get("fighter")});
    model->AddComponent<FigureRenderer>(FigureOf(look));
    return model;
}

// The companion: the wrestler's colours on the pads of its corner post.
GameObject* BuildCornerPads(GameObject* parent, const WrestlerLook& look, GameObject* corner) {
    GameObject* pads = CreateObject({.name = look.name, .parent = parent, .active = false});
    // As with the partner, the post's placement is copied once and the corner must not be null.
    pads->SetPositionAndRotation(corner->Position(), corner->Rotation());
    // All pads share this one material. The wrestler's colour goes in as a tint on each renderer,
    // so one wrestler's pads do not recolour another's.
    Material* padMaterial = Material::Get("TurnbucklePad");
    for (int i = 0; i < 3; ++i) {
        // The three pads sit at heights 0.5, 0.9 and 1.3 above the corner object's origin.
        GameObject* pad =
            CreateObject({.name = "Pad",
                          .parent = pads,
                          .position = {0.0f, 0.5f + 0.4f * static_cast<float>(i), 0.0f},
                          .scale = {0.26f, 0.22f, 0.26f}});
        pad->AddComponent<ShapeRenderer>(
            ShapeRendererDef{.shape = Shape::Box, .material = padMaterial, .tint = look.trunks});
    }
    return pads;
}

}  // namespace


// Returns the table itself, not a copy; the reference stays valid as long as the program runs.
const std::array<WrestlerLook, kRosterSize>& PlayerWrestlers() {
    return kPlayers;
}

const std::array<WrestlerLook, kRosterSize>& Opponents() {
    return kOpponents;
}

// Each portrait is filed under the look's name, the same string that PlayerPortraits and
// OpponentPortraits hand out, so names must be unique across both tables.
void RegisterPortraits() {
    // Both tables have the same array type, which lets one loop take them by pointer without
    // copying. The remainder by 5 leaves styles 0 to 4 as they are and folds a larger one back, so
    // 5 would give hair style 0.
    for (const auto* roster : {&kPlayers, &kOpponents})
        for (const WrestlerLook& look : *roster)
            Portraits::Register(look.name, {.skin = look.skin,
                                            .hair = look.hair,
                                            .outfit = look.trunks,
                                            .hairStyle = static_cast<HairStyle>(look.style % 5)});
}

// Copies the names in table order, so position i here is the wrestler at index i of the roster's
// player arrays.
std::vector<std::string> PlayerPortraits() {
    std::vector<std::string> names;
    for (const WrestlerLook& w : kPlayers)
        names.emplace_back(w.name);
    return names;
}

// Gives "E1" to "E11" in table order, matching the indices of the roster's enemy arrays.
std::vector<std::string> OpponentPortraits() {
    std::vector<std::string> names;
    for (const WrestlerLook& w : kOpponents)
        names.emplace_back(w.name);
    return names;
}

// Call it once for each LevelManager: it appends without clearing, so a second call would leave 22
// entries in each array. The partner spots and corners in the wiring must be set beforehand, since
// the partner and pad builders read their placement at once.
void BuildRoster(GameObject* parent, LevelManager& roster, const RosterWiring& wiring) {
    GameObject* players = CreateObject({.name = "PlayerWrestlers", .parent = parent});
    GameObject* opponents = CreateObject({.name = "Opponents", .parent = parent});
    // Each pass appends to all four player arrays. Skipping one of them for a single wrestler
    // would shift every later index in that array.
    for (const WrestlerLook& look : kPlayers) {
        roster.players.emplace_back(BuildFightingModel(players, look, false, wiring));
        roster.comboPlayers.emplace_back(BuildComboModel(players, look, false));
        roster.s_Player.emplace_back(BuildPartnerModel(players, look, wiring.partnerSpotPlayer));
        roster.playerSelector.emplace_back(BuildCornerPads(players, look, wiring.cornerPlayer));
    }
    // The same four steps for the other side, with the opponent flag that adds the AI, the "Enemy"
    // tag and the start on the right.
    for (const WrestlerLook& look : kOpponents) {
        roster.enemy.emplace_back(BuildFightingModel(opponents, look, true, wiring));
        roster.comboEnemy.emplace_back(BuildComboModel(opponents, look, true));
        roster.s_Enemy.emplace_back(BuildPartnerModel(opponents, look, wiring.partnerSpotEnemy));
        roster.enemySelector.emplace_back(BuildCornerPads(opponents, look, wiring.cornerEnemy));
    }
    // A one-on-one bout by default; the stored opponent names pick the indices.
    roster.isTwoEnemy = false;
    // The partners start at index 1 while the main wrestlers start at 0, so nobody is paired with
    // himself: Blaze gets Titan and E1 gets E2.
    roster.playerRand = 0;
    roster.enemyRand_1 = 0;
    roster.s_playerRand = 1;
    roster.s_enemyRand = 1;
}

}  // namespace tb
