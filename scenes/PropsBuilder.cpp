#include "scenes/PropsBuilder.h"

#include <algorithm>
#include <array>

#include "attacks/ChairTableAttackManager.h"
#include "attacks/ChairTarget.h"
#include "attacks/ComboManager.h"
#include "attacks/HammerManager.h"
#include "attacks/SettledCleanup.h"
#include "cutscenes/Entery.h"
#include "cutscenes/InsideManager.h"
#include "platform/Audio.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Physics.h"
#include "platform/ShapeRenderer.h"
#include "scenes/ArenaBuilder.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// One box or cylinder of a prop's look, in the prop's own frame.
struct Part {
    const char* name;
    Vector3 at;
    Vector3 size;
    const char* material;
    Shape shape = Shape::Box;
    Vector3 euler{0.0f};
};

Material* PropMaterial(const char* name) {
    if (Material* m = Material::Find(name)) return m;
    const Color color = std::string_view(name) == "Wood"        ? Color::Rgb(140, 95, 55)
                        : std::string_view(name) == "DarkSteel" ? Color::Rgb(50, 52, 60)
                                                                : Color::Rgb(150, 155, 165);
    return Material::Create({.name = name, .color = color});
}

GameObject* Piece(GameObject* parent, const Part& part) {
    GameObject* o = CreateObject({.name = part.name,
                                  .parent = parent,
                                  .position = part.at,
                                  .euler = part.euler,
                                  .scale = part.size});
    o->AddComponent<ShapeRenderer>(
        ShapeRendererDef{.shape = part.shape, .material = PropMaterial(part.material)});
    return o;
}

// The looks, at full size, standing on y = 0.
const std::array<Part, 2> kChair = {{
    {"Seat", {0.0f, 0.45f, 0.0f}, {0.45f, 0.05f, 0.45f}, "Steel"},
    {"Back", {0.0f, 0.75f, -0.21f}, {0.45f, 0.55f, 0.04f}, "Steel"},
}};
const std::array<Part, 3> kStairs = {{
    {"Step", {0.0f, 0.18f, 0.0f}, {1.0f, 0.36f, 0.9f}, "DarkSteel"},
    {"Step", {0.0f, 0.54f, -0.3f}, {1.0f, 0.36f, 0.6f}, "DarkSteel"},
    {"Step", {0.0f, 0.90f, -0.6f}, {1.0f, 0.36f, 0.3f}, "DarkSteel"},
}};
const std::array<Part, 2> kTable = {{
    {"Top", {0.0f, 0.75f, 0.0f}, {1.4f, 0.05f, 0.65f}, "Wood"},
    {"Legs", {0.0f, 0.37f, 0.0f}, {1.25f, 0.72f, 0.5f}, "DarkSteel"},
}};
const std::array<Part, 2> kHammer = {{
    {"Handle", {0.0f, 0.04f, 0.0f}, {0.05f, 0.35f, 0.05f}, "Wood", Shape::Cylinder, {90, 0, 0}},
    {"Head", {0.0f, 0.07f, 0.35f}, {0.28f, 0.14f, 0.14f}, "Steel"},
}};
// Pieces a broken chair and a broken table fall apart into.
const std::array<Part, 6> kChairPieces = {{
    {"Seat", {0.0f, 0.45f, 0.0f}, {0.45f, 0.05f, 0.45f}, "Steel"},
    {"Back", {0.0f, 0.75f, -0.21f}, {0.45f, 0.55f, 0.04f}, "Steel"},
    {"Leg", {-0.2f, 0.22f, -0.2f}, {0.03f, 0.45f, 0.03f}, "Steel"},
    {"Leg", {0.2f, 0.22f, -0.2f}, {0.03f, 0.45f, 0.03f}, "Steel"},
    {"Leg", {-0.2f, 0.22f, 0.2f}, {0.03f, 0.45f, 0.03f}, "Steel"},
    {"Leg", {0.2f, 0.22f, 0.2f}, {0.03f, 0.45f, 0.03f}, "Steel"},
}};
const std::array<Part, 6> kTablePieces = {{
    {"TopLeft", {-0.35f, 0.75f, 0.0f}, {0.7f, 0.05f, 0.65f}, "Wood"},
    {"TopRight", {0.35f, 0.75f, 0.0f}, {0.7f, 0.05f, 0.65f}, "Wood"},
    {"Leg", {-0.6f, 0.37f, -0.25f}, {0.05f, 0.72f, 0.05f}, "DarkSteel"},
    {"Leg", {0.6f, 0.37f, -0.25f}, {0.05f, 0.72f, 0.05f}, "DarkSteel"},
    {"Leg", {-0.6f, 0.37f, 0.25f}, {0.05f, 0.72f, 0.05f}, "DarkSteel"},
    {"Leg", {0.6f, 0.37f, 0.25f}, {0.05f, 0.72f, 0.05f}, "DarkSteel"},
}};

template <size_t N>
GameObject* Look(GameObject* parent, const char* name, const std::array<Part, N>& parts, Vector3 at,
                 float yaw, float scale = 1.0f, bool active = true) {
    GameObject* root = CreateObject({.name = name,
                                     .parent = parent,
                                     .position = at,
                                     .euler = {0.0f, yaw, 0.0f},
                                     .scale = Vector3(scale),
                                     .active = active});
    for (const Part& p : parts)
        Piece(root, p);
    return root;
}

// A thrown copy: the prop's look centred on its root, with a body that flies where it is
// pushed (no gravity until it strikes) and a collider to land with afterwards.
template <size_t N>
Prefab ThrownCopy(const char* tag, const std::array<Part, N>& parts, Vector3 centre,
                  Vector3 footprint) {
    return Prefab{.build = [tag, &parts, centre, footprint] {
        GameObject* root = CreateObject({.name = std::string("Thrown") + tag, .tag = tag});
        for (Part p : parts) {
            p.at -= centre;
            Piece(root, p);
        }
        // Off in flight, so the copy passes the ropes and posts on its way; the strike
        // switches it on for the copy to land. Only a slab at its foot: a copy lying on the
        // mat stays below the fighters' bodies, which it would otherwise push off the mat.
        root->AddComponent<Collider>(ColliderDef{.center = {0.0f, 0.05f - centre.y, 0.0f},
                                                 .size = {footprint.x, 0.1f, footprint.z}})
            ->SetEnabled(false);
        root->AddComponent<Rigidbody>(
            RigidbodyDef{.mass = 2.0f, .drag = 4.0f, .useGravity = false});
        root->AddComponent<SettledCleanup>();
        return root;
    }};
}

// A broken copy: each piece falls on its own, pushed apart from the middle.
template <size_t N>
Prefab BrokenCopy(const char* name, const std::array<Part, N>& parts, Vector3 centre) {
    return Prefab{.build = [name, &parts, centre] {
        GameObject* root = CreateObject({.name = name});
        for (Part p : parts) {
            p.at -= centre;
            GameObject* piece = Piece(root, p);
            // A small ball at the piece's middle: it lands, and stays below the fighters'
            // bodies however the piece comes to lie.
            const float longest = std::max({p.size.x, p.size.y, p.size.z});
            piece->AddComponent<Collider>(
                ColliderDef{.shape = ColliderShape::Sphere, .radius = 0.05f / longest});
            auto* body = piece->AddComponent<Rigidbody>(RigidbodyDef{.mass = 0.5f, .drag = 0.3f});
            const Vector3 out = glm::length(p.at) > 0.01f ? glm::normalize(p.at) : Vec3::up;
            body->velocity = out * 1.6f + Vector3(0.0f, 1.2f, 0.0f);
            body->angularVelocity = Vector3(out.z, 0.0f, -out.x) * 4.0f;
        }
        root->AddComponent<SettledCleanup>();
        return root;
    }};
}

constexpr Vector3 kChairCentre{0.0f, 0.6f, 0.0f};
constexpr Vector3 kTableCentre{0.0f, 0.55f, 0.0f};
constexpr Vector3 kStairsCentre{0.0f, 0.55f, -0.3f};

}  // namespace

void BuildProps(GameObject* arena, ArenaParts& parts) {
    GameObject* props = CreateObject({.name = "Props", .parent = arena});
    parts.chair = Look(props, prop::kChair, kChair, kChairAt, 160.0f);
    parts.stairs = Look(props, prop::kStairs, kStairs, kStairsAt, 180.0f);
    parts.table = Look(props, prop::kTable, kTable, kTableAt, -160.0f);
    parts.hammer = Look(props, prop::kHammer, kHammer, kHammerAt, 70.0f);
    // The mat as a solid floor, for copies that fall; the fighters float above it.
    GameObject* floor =
        CreateObject({.name = "PropFloor", .parent = arena, .position = {0.0f, -0.5f, 0.0f}});
    floor->AddComponent<Collider>(ColliderDef{.size = {2.0f * kRingHalf, 1.0f, 2.0f * kRingHalf}});
}

void BuildExitCorner(GameObject* arena) {
    // The near right corner: a fighter driven into it touches the exit point and is put back
    // toward the middle, where the other one walks over to it.
    GameObject* exit = CreateObject({.name = "ExitPoint",
                                     .parent = arena,
                                     .position = {3.15f, 0.0f, -3.15f},
                                     .euler = {0, -45, 0}});
    exit->AddComponent<Collider>(
        ColliderDef{.center = {0.0f, 0.9f, 0.0f}, .size = {0.5f, 1.8f, 0.5f}});
    GameObject* back = CreateObject({.name = "ReturnPoint",
                                     .parent = exit,
                                     .position = {0.0f, 0.0f, 1.4f},
                                     .euler = {0.0f, 0.0f, 0.0f}});
    auto* entry = exit->AddComponent<Entery>();
    entry->target = back;

    GameObject* zone =
        CreateObject({.name = "InsideZone", .parent = arena, .position = {2.75f, 0.9f, -2.75f}});
    zone->AddComponent<Collider>(ColliderDef{.size = {1.4f, 1.8f, 1.4f}, .isTrigger = true});
    zone->AddComponent<InsideManager>();
}

void EquipComboModels(const LevelManager& roster) {
    static const Prefab thrownChair =
        ThrownCopy("Chair", kChair, kChairCentre, {0.45f, 0.6f, 0.45f});
    static const Prefab thrownTable =
        ThrownCopy("Table", kTable, kTableCentre, {1.4f, 0.8f, 0.65f});
    static const Prefab thrownStairs =
        ThrownCopy("Stair", kStairs, kStairsCentre, {1.0f, 1.08f, 0.9f});
    static const Prefab brokenChair = BrokenCopy("BrokenChair", kChairPieces, kChairCentre);
    static const Prefab brokenTable = BrokenCopy("BrokenTable", kTablePieces, kTableCentre);

    auto equip = [&](GameObject* model) {
        auto* hammer = model->AddComponent<HammerManager>();
        // Held in the right hand, head up.
        hammer->hammer = Look(model, "HammerInHand", kHammer, {0.3f, 1.35f, 0.35f}, 0.0f);
        hammer->hammer->SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});
        hammer->vfxPoint =
            CreateObject({.name = "HammerHit", .parent = model, .position = {0.0f, 1.3f, 0.9f}});

        auto* furniture = model->AddComponent<ChairTableAttackManager>();
        furniture->Chair1 = Look(model, "ChairLifted", kChair, {0.0f, 0.35f, 0.55f}, 0.0f);
        furniture->Chair2 = Look(model, "ChairOverhead", kChair, {0.0f, 1.55f, 0.15f}, 180.0f);
        furniture->Table1 = Look(model, "TableLifted", kTable, {0.0f, 0.25f, 0.6f}, 0.0f);
        furniture->Table2 = Look(model, "TableOverhead", kTable, {0.0f, 1.45f, 0.1f}, 0.0f);
        furniture->Stair1 = Look(model, "StairsLifted", kStairs, {0.0f, 0.2f, 0.75f}, 180.0f);
        furniture->Stair2 = Look(model, "StairsOverhead", kStairs, {0.0f, 1.55f, 0.2f}, 180.0f);
        furniture->throwingObjChairPrefab = thrownChair;
        furniture->throwingObjTablePrefab = thrownTable;
        furniture->throwingObjStairPrefab = thrownStairs;
        furniture->brokerChair = brokenChair;
        furniture->iRonStandBrokable = brokenTable;

        auto* target = model->AddComponent<ChairTarget>();
        target->chairTarget = CreateObject(
            {.name = "ChairTargetPoint", .parent = model, .position = {0.0f, 1.2f, 0.0f}});
        // Side-on to the wrestler, as the fight camera's tracker is.
        target->cameraTarget = CreateObject(
            {.name = "ChairCameraTarget", .parent = model, .euler = {0.0f, -90.0f, 0.0f}});
    };
    for (const Ref<GameObject>& model : roster.comboPlayers)
        equip(model.Get());
    for (const Ref<GameObject>& model : roster.comboEnemy)
        equip(model.Get());
}

void WirePropSequences(ComboManager& combos) {
    combos.hammerAttack = ControllerAssets::Get("hammer_attack");
    combos.hammerAttackRev = ControllerAssets::Get("hammer_victim");
    combos.chairTableAttack = ControllerAssets::Get("chair_attack");
    combos.chairTableAttackRev = ControllerAssets::Get("chair_victim");
    combos.HandTouch = ControllerAssets::Get("hand_touch");
    combos.EntryAfterHandTouch = ControllerAssets::Get("entry_after_hand_touch");
    combos.idleState = ControllerAssets::Get("idle_state");
    combos.entry = ControllerAssets::Get("entry");
    combos.entryRev = ControllerAssets::Get("entry_rev");
    combos.gameObject->AddComponent<AudioSource>(AudioSourceDef{.volume = 1.0f});
}

}  // namespace tb
