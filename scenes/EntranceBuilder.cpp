/*
 * Builds everything shown before the bout: the screen where an entrance is chosen and three
 * complete entrance scenes, all under one inactive parent. Each entrance has its own set, director
 * component, placement points, hidden wrestler models, camera and fade overlay, and its root stays
 * inactive until chosen. In the dance and car entrances a path follower raises named cues along
 * its route and a relay passes them to the director; in the run, trigger volumes on the way take
 * that part. BuildEntrances creates the switch first, because the selection screen stores its
 * crowd sound in it and the skip control copies its entrance roots.
 */
#include "scenes/EntranceBuilder.h"

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/CueRelay.h"
#include "cutscenes/CutSceneManager.h"
#include "cutscenes/EntranceSkip.h"
#include "cutscenes/Fight.h"
#include "cutscenes/OnStart.h"
#include "cutscenes/OrbitCamera.h"
#include "cutscenes/SecondCutManager.h"
#include "cutscenes/ThirdCutManager.h"
#include "cutscenes/Victory.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Material.h"
#include "platform/PathFollower.h"
#include "platform/Physics.h"
#include "platform/ShapeRenderer.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/RosterBuilder.h"

namespace tb {

namespace {

constexpr float kFloor = kArenaFloor;
constexpr float kApron = 0.0f;  // the ring's mat
// Scenery that the dance camera pulls in front of.
constexpr int kSceneryLayer = 9;
// The selection screen's line-up stands well away from the entrances' sets.
constexpr Vector3 kLineUp{60.0f, 0.0f, 0.0f};
// Height of the dance stage's surface. The stage box is 0.3 high and stands on the floor, so this
// value fits only while it equals kFloor + 0.3, that is with the floor at -1.1. Change one and the
// tiles and the dancers' route no longer meet the stage.
constexpr float kStageTop = -0.8f;

// --- Shapes -----------------------------------------------------------------------------------

Material* Plain(const char* name, Color color) {
    // In this code a material name goes with a single colour, which is why BuildAisle and
    // BuildArch take the name together with the colour. Where colours vary from piece to piece, as
    // on the dance tiles, one white material is shared and the tint goes to Block.
    return Material::Create({.name = name, .color = color});
}

// Flat on the floor: nothing under it to shade.
GameObject* Flat(GameObject* piece) {
    // Expects a piece that already has a ShapeRenderer, as those from Block do, and returns it so
    // that calls can be nested.
    piece->GetComponent<ShapeRenderer>()->castShadow = false;
    return piece;
}

// Makes a piece count as an obstacle for the dance camera, whose obstruction mask covers this
// layer alone. Scenery left without this call, such as the lamps and the screen, does not hold the
// camera back.
GameObject* Solid(GameObject* piece) {
    piece->layer = kSceneryLayer;
    piece->AddComponent<Collider>(ColliderDef{});
    return piece;
}

// --- Sets -------------------------------------------------------------------------------------

// The arena as the entrances show it: floor, ring and stands in the bout's own looks.
void BuildArenaSet(GameObject* root, const ArenaLooks& looks) {
    GameObject* set = CreateObject({.name = "Arena", .parent = root});
    Flat(Block(set, "Floor", {0.0f, kFloor, 0.0f}, {7.0f, 1.0f, 7.0f},
               Plain("EntranceFloor", Color::Rgb(28, 30, 40)), Shape::Plane));
    // The apron reaches from the floor to 0.02 below the mat's surface. With the floor at -1.1 it
    // is 1.08 high and centred at -0.56. The mat box spans -0.06 to 0, so it covers the apron's
    // top without two surfaces lying in the same plane.
    const float apronHeight = kApron - 0.02f - kFloor;
    Solid(Block(set, "Apron", {0.0f, kFloor + apronHeight * 0.5f, 0.0f}, {8.0f, apronHeight, 8.0f},
                Plain("EntranceApron", Color::Rgb(20, 22, 30))));
    Block(set, "Mat", {0.0f, -0.03f, 0.0f}, {7.6f, 0.06f, 7.6f}, looks.ring[0]);
    Material* post = Plain("EntrancePost", Color::Rgb(170, 170, 180));
    Material* rope = Plain("EntranceRope", Color::Rgb(220, 40, 50));
    for (float x : {-kRingHalf, kRingHalf})
        for (float z : {-kRingHalf, kRingHalf})
            Block(set, "Post", {x, 0.65f, z}, {0.14f, 0.65f, 0.14f}, post, Shape::Cylinder);
    const float length = kRingHalf * 2.0f;
    // Three heights on four sides give twelve ropes, each spanning from post to post.
    for (float h : {0.45f, 0.85f, 1.25f}) {
        Block(set, "Rope", {0.0f, h, kRingHalf}, {length, 0.04f, 0.04f}, rope);
        Block(set, "Rope", {0.0f, h, -kRingHalf}, {length, 0.04f, 0.04f}, rope);
        Block(set, "Rope", {kRingHalf, h, 0.0f}, {0.04f, 0.04f, length}, rope);
        Block(set, "Rope", {-kRingHalf, h, 0.0f}, {0.04f, 0.04f, length}, rope);
    }
    // The ropes keep a following camera outside the ring.
    for (const auto& [centre, size] :
         {std::pair{Vector3{0.0f, 0.8f, kRingHalf}, Vector3{length, 1.0f, 0.1f}},
          std::pair{Vector3{0.0f, 0.8f, -kRingHalf}, Vector3{length, 1.0f, 0.1f}},
          std::pair{Vector3{kRingHalf, 0.8f, 0.0f}, Vector3{0.1f, 1.0f, length}},
          std::pair{Vector3{-kRingHalf, 0.8f, 0.0f}, Vector3{0.1f, 1.0f, length}}}) {
        // Each wall is a collider without a renderer, so it blocks the camera but is not seen. It
        // is 1.0 high around a centre at 0.8, covering 0.3 to 1.3 and with it all three ropes at
        // 0.45, 0.85 and 1.25.
        GameObject* wall = CreateObject(
            {.name = "RopeLine", .layer = kSceneryLayer, .parent = set, .position = centre});
        wall->AddComponent<Collider>(ColliderDef{.size = size});
    }
    // Stands on the two long sides and behind the ring, faces on the wall behind them.
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers rise from 0.8 to 1.7 to 2.6 and each stands on the floor, hence the centre at half
        // its height. They step outward by 1.6, exactly their own depth, so they touch without
        // gaps: the side tiers are centred at 13.0, 14.6 and 16.2.
        const float t = static_cast<float>(tier);
        const float height = 0.8f + 0.9f * t;
        const float y = kFloor + height * 0.5f;
        Block(set, "Stand", {13.0f + 1.6f * t, y, -4.0f}, {1.6f, height, 30.0f}, looks.crowd[1]);
        Block(set, "Stand", {-13.0f - 1.6f * t, y, -4.0f}, {1.6f, height, 30.0f}, looks.crowd[0]);
        Block(set, "Stand", {0.0f, y, 12.0f + 1.6f * t}, {26.0f, height, 1.6f}, looks.crowd[2]);
    }
    // The walls stand clear of the last tier: the back stand ends at z = 16.0 and its wall is at
    // 17.2, while the side stands end at 17.0 and theirs are at 18.2.
    Block(set, "CrowdWall", {0.0f, 2.0f, 17.2f}, {36.0f, 6.0f, 0.3f}, looks.crowd[0]);
    Block(set, "CrowdWall", {18.2f, 2.0f, -4.0f}, {0.3f, 6.0f, 32.0f}, looks.crowd[1]);
    Block(set, "CrowdWall", {-18.2f, 2.0f, -4.0f}, {0.3f, 6.0f, 32.0f}, looks.crowd[1]);
}

// A carpet from the far end of the hall to the ring, with a lit arch where it begins.
void BuildAisle(GameObject* set, const char* carpetName, float fromZ, float toZ, Color carpet) {
    // The carpet box is placed by its centre, so fromZ must be smaller than toZ or the length
    // turns negative. The dance aisle from -12.9 to -4.2 is 8.7 long and centred at -8.55.
    const float length = toZ - fromZ;
    Flat(Block(set, "Aisle", {0.0f, kFloor + 0.02f, fromZ + length * 0.5f}, {3.0f, 0.04f, length},
               Plain(carpetName, carpet)));
    // The rails run at 1.8 to either side, just outside the carpet's edge at 1.5.
    Material* rail = Plain("EntranceRail", Color::Rgb(200, 200, 210));
    for (float x : {-1.8f, 1.8f})
        Block(set, "Rail", {x, kFloor + 0.5f, fromZ + length * 0.5f}, {0.06f, 0.06f, length}, rail);
}

// A lit arch where an entrance begins, across the way in along its local +Z.
void BuildArch(GameObject* parent, const char* glowName, Vector3 at, float yaw, Color glow) {
    // The pieces add the floor height themselves, so callers pass a position with y = 0. The posts
    // leave a way through of 3.9 units, wide enough for the 3.4 wide road and the 3.0 wide carpet;
    // the curtain hangs 0.6 behind them on the side the entrance comes from.
    GameObject* arch = CreateObject(
        {.name = "Arch", .parent = parent, .position = at, .euler = {0.0f, yaw, 0.0f}});
    Material* frame = Plain("EntranceArch", Color::Rgb(60, 60, 70));
    Material* light = Plain(glowName, glow);
    Block(arch, "ArchPost", {-2.2f, kFloor + 2.0f, 0.0f}, {0.5f, 4.0f, 0.5f}, frame);
    Block(arch, "ArchPost", {2.2f, kFloor + 2.0f, 0.0f}, {0.5f, 4.0f, 0.5f}, frame);
    Block(arch, "ArchTop", {0.0f, kFloor + 4.2f, 0.0f}, {5.0f, 0.6f, 0.6f}, light);
    Block(arch, "Curtain", {0.0f, kFloor + 2.4f, -0.6f}, {6.0f, 4.8f, 0.2f},
          Plain("EntranceCurtain", Color::Rgb(25, 20, 45)));
}

// The dance stage at the head of the aisle: a low stage with lit tiles, a screen behind it
// and light towers either side.
void BuildDanceSet(GameObject* set) {
    Solid(Block(set, "Stage", {0.0f, kFloor + 0.15f, -16.5f}, {8.0f, 0.3f, 4.0f},
                Plain("DanceStage", Color::Rgb(30, 30, 38))));
    const Color tiles[4] = {Color::Rgb(255, 60, 160), Color::Rgb(60, 200, 255),
                            Color::Rgb(255, 210, 40), Color::Rgb(120, 255, 120)};
    // One material serves all eighteen tiles and the colour comes in as a tint. The index (i + k)
    // % 4 shifts by one per row and column, so neighbours differ: the tile at i = 2, k = 1 takes
    // colour 3. A tile of 0.92 on a pitch of 1 leaves a dark seam of 0.08.
    Material* tile = Plain("DanceTile", Color::White());
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            Flat(Block(
                set, "Tile",
                {-2.5f + static_cast<float>(i), kStageTop + 0.01f, -17.5f + static_cast<float>(k)},
                {0.92f, 0.02f, 0.92f}, tile, Shape::Box, {}, tiles[(i + k) % 4]));
    Solid(Block(set, "Backdrop", {0.0f, kFloor + 3.0f, -18.8f}, {12.0f, 6.0f, 0.3f},
                Plain("DanceBackdrop", Color::Rgb(15, 15, 25))));
    // The screen and its band sit slightly nearer to the stage than the backdrop, whose front face
    // is at z = -18.65; at the same depth the surfaces would fight for the same pixels.
    Block(set, "Screen", {0.0f, kFloor + 3.4f, -18.6f}, {7.0f, 3.2f, 0.05f},
          Plain("DanceScreen", Color::Rgb(90, 40, 160)));
    Block(set, "ScreenBand", {0.0f, kFloor + 2.0f, -18.55f}, {7.0f, 0.3f, 0.05f},
          Plain("DanceScreenBand", Color::Rgb(255, 200, 40)));
    Material* tower = Plain("DanceTower", Color::Rgb(80, 80, 90));
    Material* lamp = Plain("DanceLamp", Color::Rgb(255, 250, 210));
    for (float x : {-4.6f, 4.6f}) {
        Solid(Block(set, "LightTower", {x, kFloor + 2.5f, -16.0f}, {0.3f, 2.5f, 0.3f}, tower,
                    Shape::Cylinder));
        Block(set, "Lamp", {x, kFloor + 5.0f, -16.0f}, {0.7f, 0.7f, 0.7f}, lamp, Shape::Sphere);
    }
    // Bridges the stage and the aisle: 1.6 long around z = -13.7, it runs from the stage's front
    // edge at -14.5 to the start of the carpet at -12.9.
    Block(set, "Ramp", {0.0f, kFloor + 0.1f, -13.7f}, {3.0f, 0.2f, 1.6f},
          Plain("DanceRamp", Color::Rgb(60, 20, 40)), Shape::Box, {-6.0f, 0.0f, 0.0f});
    BuildAisle(set, "DanceCarpet", -12.9f, -4.2f, Color::Rgb(140, 20, 60));
}

// The road the car drives: in from the hall's side, then round the ring.
void BuildRoad(GameObject* set) {
    Material* asphalt = Plain("CarRoad", Color::Rgb(45, 45, 50));
    Material* line = Plain("CarRoadLine", Color::Rgb(240, 220, 80));
    Flat(Block(set, "RoadIn", {-13.0f, kFloor + 0.01f, -10.0f}, {26.0f, 0.02f, 3.4f}, asphalt));
    constexpr int kSlabs = 24;
    for (int i = 0; i < kSlabs; ++i) {
        // Twenty-four slabs stand 15 degrees apart on a circle of radius 10. Turned by 90 - a, a
        // slab's 2.8 side points outward and its 3.4 side follows the road. At the outer edge,
        // radius 11.4, 15 degrees is an arc of about 2.98, so 3.4 overlaps the next slab and
        // leaves no wedge open.
        const float a = static_cast<float>(i) * 360.0f / kSlabs;
        const float rad = glm::radians(a);
        // Raised 0.002 above the straight road, so that the two surfaces do not coincide where the
        // ring joins it.
        const Vector3 at{10.0f * std::cos(rad), kFloor + 0.012f, 10.0f * std::sin(rad)};
        Flat(Block(set, "Road", at, {3.4f, 0.02f, 2.8f}, asphalt, Shape::Box,
                   {0.0f, 90.0f - a, 0.0f}));
        // A line on every second slab gives twelve dashes around the ring instead of one closed
        // stripe.
        if (i % 2 == 0)
            Flat(Block(set, "RoadLine", at + Vector3{0.0f, 0.012f, 0.0f}, {0.9f, 0.02f, 0.12f},
                       line, Shape::Box, {0.0f, 90.0f - a, 0.0f}));
    }
    // Turned by 90 degrees so that the way through follows +X, the direction in which the car
    // drives in from x = -24.
    BuildArch(set, "CarArchLight", {-21.0f, 0.0f, -10.0f}, 90.0f, Color::Rgb(255, 120, 30));
}

// A convertible: body, bonnet, boot, windscreen, wheels and lights. Faces +Z; the riders
// stand in the open back.
GameObject* BuildCar(GameObject* parent, const char* name, Vector3 position, float yaw,
                     Color paint) {
    // The car's origin is at road level: the wheels are centred at 0.36, half their 0.72 size.
    // Riders, cameras and placement points are attached in this frame, so their heights and
    // distances are measured from here and travel with the car.
    GameObject* car = CreateObject(
        {.name = name, .parent = parent, .position = position, .euler = {0.0f, yaw, 0.0f}});
    Material* body = Plain(name, paint);
    Material* dark = Plain("CarTyre", Color::Rgb(20, 20, 22));
    Material* chrome = Plain("CarChrome", Color::Rgb(210, 210, 220));
    Material* glass = Plain("CarGlass", Color::Rgb(150, 200, 230, 140));
    Material* head = Plain("CarHeadlight", Color::Rgb(255, 255, 220));
    Material* tail = Plain("CarTaillight", Color::Rgb(230, 20, 20));
    Block(car, "Body", {0.0f, 0.55f, 0.0f}, {2.0f, 0.55f, 4.6f}, body);
    Block(car, "Bonnet", {0.0f, 0.9f, 1.4f}, {1.9f, 0.18f, 1.7f}, body);
    Block(car, "Boot", {0.0f, 0.9f, -1.9f}, {1.9f, 0.18f, 0.8f}, body);
    Block(car, "Windscreen", {0.0f, 1.25f, 0.45f}, {1.8f, 0.6f, 0.05f}, glass, Shape::Box,
          {-20.0f, 0.0f, 0.0f});
    Block(car, "Bumper", {0.0f, 0.4f, 2.35f}, {2.0f, 0.16f, 0.12f}, chrome);
    Block(car, "Bumper", {0.0f, 0.4f, -2.35f}, {2.0f, 0.16f, 0.12f}, chrome);
    // The cylinders are rolled by 90 degrees so that their axes lie across the car.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.5f, 1.5f})
            Block(car, "Wheel", {x, 0.36f, z}, {0.72f, 0.14f, 0.72f}, dark, Shape::Cylinder,
                  {0.0f, 0.0f, 90.0f});
    for (float x : {-0.7f, 0.7f}) {
        Block(car, "Headlight", {x, 0.65f, 2.3f}, {0.3f, 0.2f, 0.05f}, head, Shape::Sphere);
        Block(car, "Taillight", {x, 0.65f, -2.31f}, {0.3f, 0.14f, 0.04f}, tail);
    }
    return car;
}

// --- Routes -----------------------------------------------------------------------------------

// A cue raised on a route, in seconds after the route sets off.
struct TimedCue {
    float at;
    const char* name;
};

// Waypoints along `points`, about every half metre, with each cue on the first waypoint the
// follower reaches at or after its time (and after the previous cue's).
std::vector<Waypoint> CuedRoute(std::span<const Vector3> points, float speed,
                                std::span<const TimedCue> cues) {
    std::vector<Waypoint> route;
    std::vector<float> arrival;
    float travelled = 0.0f;
    // The route needs at least one point, and a speed above zero since arrival times are distances
    // divided by it. route and arrival grow together: entry n of one belongs to entry n of the
    // other.
    route.push_back({points[0], ""});
    arrival.push_back(0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 from = points[i - 1];
        const Vector3 to = points[i];
        const float length = Distance(from, to);
        // Rounding up keeps pieces at about half a metre or less: a leg of 4.4 is cut into 9
        // pieces of 0.49. At least one piece is made even between equal points, so the end of each
        // leg is present in the route.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / 0.5f)));
        for (int k = 1; k <= pieces; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(pieces);
            route.push_back({from + (to - from) * f, ""});
            arrival.push_back((travelled + length * f) / speed);
        }
        travelled += length;
    }
    size_t next = 0;
    for (const TimedCue& cue : cues) {
        // The tolerance absorbs rounding in the arrival times. On the car route the cue at 2.0 s
        // belongs to the waypoint 9 m along, since 9 / 4.5 is 2.0; an arrival computed a hair too
        // early would otherwise push it on by half a metre, or 0.11 s.
        while (next < route.size() && arrival[next] + 1e-4f < cue.at)
            ++next;
        // Cues due after the end of the route are dropped without notice, so a shorter route or a
        // higher speed can lose the last ones.
        if (next >= route.size()) break;
        route[next].eventName = cue.name;
        // A waypoint holds one event name, so the next cue starts its search one further on. Cues
        // must be listed in order of time, because the search does not go back.
        ++next;
    }
    return route;
}

// --- Models and cameras -----------------------------------------------------------------------

struct Models {
    // Both lists keep the order of PlayerWrestlers() and Opponents(), so a roster index picks the
    // matching model in each entrance and on the selection screen.
    std::vector<Ref<GameObject>> players;
    std::vector<Ref<GameObject>> opponents;
};

GameObject* Model(GameObject* parent, const WrestlerLook& look, const char* controller) {
    GameObject* model = CreateObject({.name = look.name, .parent = parent, .active = false});
    model->AddComponent<Animator>(AnimatorDef{.controller = ControllerAssets::Get(controller)});
    model->AddComponent<FigureRenderer>(FigureOf(look));
    return model;
}

// A cut-scene model of every wrestler and every opponent, all hidden.
Models BuildModels(GameObject* playerParent, GameObject* opponentParent, const char* playerLook,
                   const char* opponentLook) {
    // playerLook and opponentLook are names of animator controllers, not wrestler looks. The
    // parents matter too: models move with whatever they are attached to, be it the car, a walking
    // placement point or an object that stays still.
    Models models;
    for (const WrestlerLook& look : PlayerWrestlers())
        models.players.emplace_back(Model(playerParent, look, playerLook));
    for (const WrestlerLook& look : Opponents())
        models.opponents.emplace_back(Model(opponentParent, look, opponentLook));
    return models;
}

// A cut-scene camera whose authored tweens glide from `from` to its opening pose.
GameObject* CutCamera(GameObject* parent, const char* name, const CameraPose& from,
                      const CameraPose& opening, float glide) {
    // The camera starts at the first pose, and three tweens of equal length bring position,
    // rotation and field of view to the opening pose together. They ignore the time scale, so the
    // glide keeps its pace when game time is slowed or stopped. Both poses are local to the
    // parent.
    GameObject* o = CreateObject(
        {.name = name, .parent = parent, .position = from.position, .euler = from.rotation});
    o->AddComponent<Camera>(CameraDef{.fieldOfView = from.fieldOfView,
                                      .nearClipPlane = 0.2f,
                                      .depth = 2.0f,
                                      .backgroundColor = Color::Rgb(12, 12, 20)});
    o->AddComponent<PositionTween>(TweenDef{
        .from = from.position, .to = opening.position, .duration = glide, .ignoreTimeScale = true});
    o->AddComponent<RotationTween>(TweenDef{
        .from = from.rotation, .to = opening.rotation, .duration = glide, .ignoreTimeScale = true});
    o->AddComponent<FieldOfViewTween>(FloatTweenDef{.from = from.fieldOfView,
                                                    .to = opening.fieldOfView,
                                                    .duration = glide,
                                                    .ignoreTimeScale = true});
    return o;
}

// --- Screens ----------------------------------------------------------------------------------

GameObject* Widget(GameObject* parent, const char* name, const UIRectDef& rect,
                   bool active = true) {
    GameObject* o = CreateObject({.name = name, .parent = parent, .active = active});
    o->AddComponent<UIRect>(rect);
    return o;
}

Text* Caption(GameObject* parent, const char* name, const UIRectDef& rect, TextDef text) {
    return Widget(parent, name, rect)->AddComponent<Text>(std::move(text));
}

// The handler is moved into the button, and the caption is a stretched child, so it follows the
// size of the button.
GameObject* TapButton(GameObject* parent, const char* name, const UIRectDef& rect, Color color,
                      const char* caption, int fontSize, std::function<void()> click) {
    GameObject* o = Widget(parent, name, rect);
    o->AddComponent<Image>(ImageDef{.sprite = "button", .color = color});
    o->AddComponent<Button>()->onClick.push_back(std::move(click));
    Caption(o, "Caption", {.anchor = Anchor::Stretch},
            {.text = caption, .fontSize = fontSize, .bold = true});
    return o;
}

// fade starts out inactive; caption stays null unless the entrance asked for one.
struct Overlay {
    GameObject* fade = nullptr;
    Text* caption = nullptr;
};

// An entrance's screen: the skip hint, an optional caption, and the fade on top.
Overlay BuildOverlay(GameObject* root, bool withCaption) {
    Overlay overlay;
    GameObject* canvas = CreateObject({.name = "EntranceCanvas", .parent = root});
    canvas->AddComponent<Canvas>(CanvasDef{.sortingOrder = 30});
    Caption(canvas, entrance::kSkipHint,
            {.anchor = Anchor::BottomRight, .position = {-130, -36}, .size = {240, 40}},
            {.text = "TAP TO SKIP", .fontSize = 22, .color = Color::Rgb(255, 255, 255, 170)});
    if (withCaption)
        overlay.caption = Caption(
            canvas, "EntranceCaption",
            {.anchor = Anchor::Top, .position = {0, 90}, .size = {900, 110}},
            {.text = "You", .fontSize = 84, .color = Color::Rgb(255, 215, 60), .bold = true});
    // Created after the hint and the caption, so it covers them when shown. It ignores raycasts,
    // which lets a tap through to what lies beneath, and its alpha of 235 out of 255 leaves a
    // faint trace of the picture.
    overlay.fade = Widget(canvas, "Fade", {.anchor = Anchor::Stretch}, false);
    overlay.fade->AddComponent<Image>(
        ImageDef{.color = Color::Rgb(0, 0, 0, 235), .raycastTarget = false});
    return overlay;
}

// The clip plays on awake, and the holders used here sit under inactive objects, so each
// entrance's music belongs to the time its own root is up.
void AddMusic(GameObject* holder, float volume) {
    holder->AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Get("bout_music"), .volume = volume, .loop = true, .playOnAwake = true});
}

// A template because the directors are handled as separate types; one fits if it has Player and
// Enemy lists that take the model lists.
template <class D>
void GiveModels(D& director, const Models& models) {
    director.Player = models.players;
    director.Enemy = models.opponents;
}

// --- The dance entrance -----------------------------------------------------------------------

// The opponent's placement point walks this route, the second opponent's alongside: across the
// stage while the player dances, round behind the dancers, then down the aisle to the ring.
constexpr Vector3 kDanceRoute[] = {
    {-2.2f, kStageTop, -15.2f}, {2.2f, kStageTop, -15.2f}, {2.2f, kStageTop, -17.2f},
    {0.0f, kStageTop, -17.2f},  {0.0f, kStageTop, -16.9f}, {0.0f, kStageTop, -14.6f},
    {0.0f, kFloor, -12.9f},     {0.0f, kFloor, -5.2f},
};
// Cue times and this speed belong together. With the floor at -1.1 the route is about 20.63 long
// and takes 15.87 s, so the last cue at 15.8 s just lands on the final waypoint. A slightly higher
// speed would end the route before the cue is due, and the hand-over fade would be lost.
constexpr float kDanceSpeed = 1.3f;
// Fade once the pan ends, the opponent side under it, the hand-over at the ring.
constexpr TimedCue kDanceCues[] = {{4.9f, "Fade"}, {6.8f, "EnemyEntry"}, {15.8f, "Fade"}};

GameObject* BuildDanceEntrance(GameObject* parent, const ArenaLooks& looks) {
    GameObject* root =
        CreateObject({.name = entrance::kDanceRoot, .parent = parent, .active = false});
    AddMusic(root, 0.5f);
    BuildArenaSet(root, looks);
    BuildDanceSet(root);
    auto* director =
        CreateObject({.name = "DanceDirector", .parent = root})->AddComponent<SecondCutManager>();

    // The second opponent's route is the first one shifted as a whole, so all legs keep their
    // lengths and two followers at the same speed stay side by side.
    std::vector<Vector3> second;
    for (Vector3 p : kDanceRoute)
        second.push_back(p + Vector3{1.2f, 0.0f, -0.9f});
    GameObject* ep2 = Spot(root, "EP2", kDanceRoute[0], 90.0f);
    GameObject* ep1 = Spot(root, "EP1", second[0], 90.0f);
    // Disabled until the entrance sets it going, as its cues are timed from the moment it sets
    // off. The first fade falls on the back corner of the stage: 6.4 m at 1.3 per second is 4.92
    // s, the first arrival after 4.9. EnemyEntry follows at 8.9 m, or 6.85 s.
    ep2
        ->AddComponent<PathFollower>(PathFollowerDef{
            .waypoints = CuedRoute(kDanceRoute, kDanceSpeed, kDanceCues), .speed = kDanceSpeed})
        ->SetEnabled(false);
    // No cues on this one: with cues on both routes the director would be called twice for each.
    ep1->AddComponent<PathFollower>(
           PathFollowerDef{.waypoints = CuedRoute(second, kDanceSpeed, {}), .speed = kDanceSpeed})
        ->SetEnabled(false);
    auto* cues = ep2->AddComponent<CueRelay>();
    const Ref<SecondCutManager> d = director;
    // The names must match those in kDanceCues letter for letter, since the link between route and
    // director is made by this text alone.
    cues->Forward("Fade", [d] { d->Fade(); });
    cues->Forward("EnemyEntry", [d] { d->EnemyEntry(); });

    GameObject* dancers = CreateObject({.name = "Dancers", .parent = root});
    // The opponents ride their placement point's route: every opponent model is its child.
    GiveModels(*director, BuildModels(dancers, ep2, "entrance_dance", "entrance_strut"));
    director->PP2 = Spot(root, "PP2", {-0.8f, kStageTop, -15.6f});
    director->PP1 = Spot(root, "PP1", {0.9f, kStageTop, -16.0f});
    director->EP2 = ep2;
    director->EP1 = ep1;

    // The orbit camera follows a point at chest height over the walking placement point: it
    // slides along the stage with the dancers, then backs down the aisle ahead of the opponent.
    GameObject* focus = Spot(ep2, "DanceFocus", {0.0f, 1.3f, 0.0f});
    GameObject* camera = CreateObject({.name = "DanceCamera", .parent = root});
    camera->AddComponent<Camera>(CameraDef{.fieldOfView = 50.0f,
                                           .nearClipPlane = 0.2f,
                                           .depth = 2.0f,
                                           .backgroundColor = Color::Rgb(12, 12, 20)});
    auto* orbit = camera->AddComponent<OrbitCamera>();
    orbit->focus = focus;
    orbit->distance = 5.5f;
    orbit->focusRadius = 1.5f;
    orbit->focusCentering = 0.6f;
    orbit->minVerticalAngle = -20.0f;
    orbit->maxVerticalAngle = 45.0f;
    orbit->orbitAngles = {12.0f, 180.0f};
    // Layers are bits in the mask: shifting 1 by 9 gives 512, the scenery layer alone. Stage,
    // backdrop, towers, apron and rope walls are on it; the wrestlers are not.
    orbit->obstructionMask = 1 << kSceneryLayer;
    // Called by hand after the limits are set, so that it works on the final values and not on the
    // defaults.
    orbit->OnValidate();

    const Overlay overlay = BuildOverlay(root, true);
    director->fade = overlay.fade;
    director->text = overlay.caption;
    return root;
}

// --- The car entrance -------------------------------------------------------------------------

constexpr float kCarSpeed = 4.5f;
// Four camera steps per side, 2 s apart; the fade covers the change of side.
constexpr TimedCue kCarCues[] = {
    {0.0f, "CameraMovementManager"},
    {2.0f, "CameraMovementManager"},
    {4.0f, "CameraMovementManager"},
    {6.0f, "CameraMovementManager"},
    {8.0f, "Fade"},
    {9.0f, "EnemyEntry"},
    {9.5f, "CameraMovementManager"},
    {11.5f, "CameraMovementManager"},
    {13.5f, "CameraMovementManager"},
    {15.5f, "CameraMovementManager"},
    {17.5f, "Fade"},
};

// Drives 24 units straight in along z = -10, then follows a circle of radius 10 in steps of 5
// degrees. The circle starts at -90 degrees, which is the end of the straight, so step 1 is at
// -85. Ninety steps cover 450 degrees, a lap and a quarter, ending at x = 10, z = 0. The whole is
// about 102.5 long, or 22.8 s at 4.5 per second, which leaves room after the last cue at 17.5 s.
std::vector<Vector3> CarRoute() {
    std::vector<Vector3> points{{-24.0f, kFloor, -10.0f}, {0.0f, kFloor, -10.0f}};
    // Round the ring, a lap and a bit, anticlockwise seen from above.
    for (int step = 1; step <= 90; ++step) {
        const float rad = glm::radians(-90.0f + 5.0f * static_cast<float>(step));
        points.push_back({10.0f * std::cos(rad), kFloor, 10.0f * std::sin(rad)});
    }
    return points;
}

GameObject* BuildCarEntrance(GameObject* parent, const ArenaLooks& looks) {
    GameObject* root =
        CreateObject({.name = entrance::kCarRoot, .parent = parent, .active = false});
    AddMusic(root, 0.5f);
    BuildArenaSet(root, looks);
    BuildRoad(root);
    auto* director =
        CreateObject({.name = "CarDirector", .parent = root})->AddComponent<CutSceneManager>();

    const std::vector<Vector3> route = CarRoute();
    // The car is modelled facing +Z, so a yaw of 90 points it along +X, the direction of the first
    // leg.
    GameObject* car = BuildCar(root, "EntranceCar", route[0], 90.0f, Color::Rgb(200, 20, 30));
    // Disabled at first, like the dance routes, so the car waits at the start with its cues
    // unspent.
    car->AddComponent<PathFollower>(
           PathFollowerDef{.waypoints = CuedRoute(route, kCarSpeed, kCarCues), .speed = kCarSpeed})
        ->SetEnabled(false);
    auto* cues = car->AddComponent<CueRelay>();
    const Ref<CutSceneManager> d = director;
    cues->Forward("CameraMovementManager", [d] { d->CameraMovementManager(); });
    cues->Forward("Fade", [d] { d->Fade(); });
    cues->Forward("EnemyEntry", [d] { d->EnemyEntry(); });
    director->car = car;

    // The riders stand in the open back; every model rides with the car.
    GiveModels(*director, BuildModels(car, car, "entrance_wave", "entrance_wave"));
    // Both sides use the same two places in the back of the car, because they are shown one after
    // the other: the player's side first, the opponent's after the EnemyEntry cue. The partner
    // stands to the other side and 0.2 further back.
    director->PP2 = Spot(car, "PP2", {-0.45f, 0.45f, -0.9f});
    director->PP1 = Spot(car, "PP1", {0.45f, 0.45f, -1.1f});
    director->EP2 = Spot(car, "EP2", {-0.45f, 0.45f, -0.9f});
    director->EP1 = Spot(car, "EP1", {0.45f, 0.45f, -1.1f});

    // High over the road ahead, gliding down to the first row's side of the car.
    director->_Camera =
        CutCamera(car, "CarCamera", {{0.0f, 7.0f, 16.0f}, {22.0f, 180.0f, 0.0f}, 55.0f},
                  {{0.0f, 5.0f, 12.0f}, {14.0f, 180.0f, 0.0f}, 50.0f}, 1.0f);
    // No caption is asked for here, so only the fade is taken from the overlay.
    director->fade = BuildOverlay(root, false).fade;
    return root;
}

// --- The run entrance -------------------------------------------------------------------------

constexpr float kRunStart = -18.0f;  // runners set off from the arch
// Where the run on the floor ends. It lies in front of the steps, whose near edge is at z = -5.05.
constexpr float kStopZ = -6.5f;      // the steps up to the apron
constexpr float kVictoryZ = -3.35f;  // just inside the ropes

// Places an invisible trigger across the runners' way. The box is 2 high and centred 1 above y, so
// it stands on y; at 6 wide it catches both runners, at x = -0.5 and 0.6. The tag tells the
// markers apart, and the object has the same name.
void Marker(GameObject* parent, const char* tag, float z, float y, float depth) {
    GameObject* marker =
        CreateObject({.name = tag, .tag = tag, .parent = parent, .position = {0.0f, y + 1.0f, z}});
    marker->AddComponent<Collider>(ColliderDef{.size = {6.0f, 2.0f, depth}, .isTrigger = true});
}

GameObject* BuildRunEntrance(GameObject* parent, const ArenaLooks& looks) {
    GameObject* root =
        CreateObject({.name = entrance::kRunRoot, .parent = parent, .active = false});
    AddMusic(root, 0.5f);
    BuildArenaSet(root, looks);
    GameObject* route = CreateObject({.name = "Route", .parent = root});
    // The carpet starts one unit behind the runners and passes under the arch at -18.6.
    BuildAisle(route, "RunCarpet", kRunStart - 1.0f, -4.2f, Color::Rgb(20, 60, 140));
    BuildArch(route, "RunArchLight", {0.0f, 0.0f, kRunStart - 0.6f}, 0.0f,
              Color::Rgb(60, 160, 255));
    Block(route, "Steps", {0.0f, kFloor + 0.3f, -4.6f}, {2.4f, 0.6f, 0.9f},
          Plain("RunSteps", Color::Rgb(90, 90, 100)));
    // Two camera markers per run: each moves the camera on by two rows, to the views of the
    // runner from ahead (player side) and from behind, then ahead (opponent side).
    Marker(route, "CameraRot", -15.5f, kFloor, 0.3f);
    // A runner meets the markers in order of z: the two camera markers, then the stop, then the
    // victory marker inside the ring. Its body has a radius of 0.24, so it touches the first
    // marker, 0.3 deep at -15.5, when its centre reaches about -15.89.
    Marker(route, "CameraRot", -11.5f, kFloor, 0.3f);
    Marker(route, "Stop", kStopZ, kFloor, 0.4f);
    // Starts 0.1 below the mat, so a runner at mat height is well inside it.
    Marker(route, "Victory", kVictoryZ, kApron - 0.1f, 0.2f);

    auto* director =
        CreateObject({.name = "RunDirector", .parent = root})->AddComponent<ThirdCutManager>();
    // Both sides run the same way, so they share one route with its markers.
    director->pathContainer1 = route;
    director->pathContainer2 = route;

    GameObject* runners = CreateObject({.name = "Runners", .parent = root});
    const Models models = BuildModels(runners, runners, "entrance_run", "entrance_run");
    // Entry points for the second part of the run: at mat height and just within the apron's edge
    // at z = -4, a short way before the victory marker.
    GameObject* entry = Spot(root, "EntryPoint", {-0.5f, kApron, -3.95f});
    GameObject* second = Spot(root, "EntrySecond", {0.6f, kApron, -3.95f});
    // Models of both sides get the same equipment, so either side sets off the markers in the same
    // way.
    for (const auto* side : {&models.players, &models.opponents})
        for (const Ref<GameObject>& model : *side) {
            // A body the markers' trigger volumes feel; root motion moves it.
            model->AddComponent<Collider>(ColliderDef{
                .shape = ColliderShape::Sphere, .center = {0.0f, 0.9f, 0.0f}, .radius = 0.24f});
            // Kinematic and without gravity, the body takes part in trigger contacts but is
            // neither pulled down nor pushed, leaving movement to the animation.
            model->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false, .isKinematic = true});
            auto* runner = model->AddComponent<Victory>();
            runner->entryPoint = entry;
            runner->entrSecond = second;
        }
    GiveModels(*director, models);
    // Both sides start from the same two places, as their runs follow each other. The partner sets
    // off 0.8 behind and to the side, which keeps the two from overlapping.
    director->PP2 = Spot(root, "PP2", {-0.5f, kFloor, kRunStart});
    director->PP1 = Spot(root, "PP1", {0.6f, kFloor, kRunStart - 0.8f});
    director->EP2 = Spot(root, "EP2", {-0.5f, kFloor, kRunStart});
    director->EP1 = Spot(root, "EP1", {0.6f, kFloor, kRunStart - 0.8f});

    // Both ride on their side's runner, opening ahead of it and looking back at it.
    const CameraPose ahead{{0.7f, 2.9f, 9.0f}, {11.0f, 180.0f, 0.0f}, 50.0f};
    director->_Camera = CutCamera(root, "RunCamera", ahead, ahead, 0.5f);
    director->_camera2 = CutCamera(
        root, "RunCamera2", {{0.7f, 5.0f, 11.0f}, {20.0f, 180.0f, 0.0f}, 55.0f}, ahead, 1.5f);
    // Both run cameras have the same depth, so the second stays inactive while the first one is in
    // use.
    director->_camera2->SetActive(false);
    director->fade = BuildOverlay(root, false).fade;
    return root;
}

// --- The selection screen ---------------------------------------------------------------------

// What a preview shows behind the line-up, one per entrance.
GameObject* DancePreview(GameObject* view) {
    // Starts inactive, as do the other two previews, since all three fill the same space behind
    // the line-up. The tiles reach from z = -1 back to -3, and (i + k) % 3 gives the same diagonal
    // pattern as on the stage with three colours.
    GameObject* preview = CreateObject({.name = "DancePreview", .parent = view, .active = false});
    const Color tiles[3] = {Color::Rgb(255, 60, 160), Color::Rgb(60, 200, 255),
                            Color::Rgb(255, 210, 40)};
    Material* tile = Plain("PreviewTile", Color::White());
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 3; ++k)
            Flat(Block(preview, "Tile",
                       kLineUp + Vector3{-3.0f + static_cast<float>(i), kFloor + 0.02f,
                                         -1.0f - static_cast<float>(k)},
                       {0.94f, 0.04f, 0.94f}, tile, Shape::Box, {}, tiles[(i + k) % 3]));
    Material* lamp = Plain("PreviewLamp", Color::Rgb(255, 250, 210));
    for (float x : {-4.0f, 4.0f})
        Block(preview, "Lamp", kLineUp + Vector3{x, 2.6f, -3.0f}, {0.6f, 0.6f, 0.6f}, lamp,
              Shape::Sphere);
    return preview;
}

GameObject* CarPreview(GameObject* view) {
    GameObject* preview = CreateObject({.name = "CarPreview", .parent = view, .active = false});
    // A yaw of 90 shows the car from the side, as the selection camera looks along -Z. At z = -3.2
    // it stands between the wrestlers and the backdrop at -5.
    BuildCar(preview, "PreviewCar", kLineUp + Vector3{0.0f, kFloor, -3.2f}, 90.0f,
             Color::Rgb(200, 20, 30));
    return preview;
}

GameObject* RunPreview(GameObject* view) {
    GameObject* preview = CreateObject({.name = "RunPreview", .parent = view, .active = false});
    Block(preview, "Track", kLineUp + Vector3{0.0f, kFloor + 0.01f, -2.2f}, {11.0f, 0.02f, 2.6f},
          Plain("PreviewTrack", Color::Rgb(170, 60, 40)));
    // The lanes lie 0.02 higher than the track so that they show on top of it. At -1.0, -2.2 and
    // -3.4 they mark its two edges and its middle.
    Material* lane = Plain("PreviewLane", Color::White());
    for (float z : {-1.0f, -2.2f, -3.4f})
        Block(preview, "Lane", kLineUp + Vector3{0.0f, kFloor + 0.03f, z}, {11.0f, 0.02f, 0.06f},
              lane);
    Material* flag = Plain("PreviewFinish", Color::Rgb(60, 160, 255));
    Block(preview, "FinishPost", kLineUp + Vector3{4.6f, kFloor + 1.2f, -1.0f},
          {0.12f, 1.2f, 0.12f}, flag, Shape::Cylinder);
    Block(preview, "FinishPost", kLineUp + Vector3{4.6f, kFloor + 1.2f, -3.4f},
          {0.12f, 1.2f, 0.12f}, flag, Shape::Cylinder);
    Block(preview, "FinishBanner", kLineUp + Vector3{4.6f, kFloor + 2.3f, -2.2f},
          {0.1f, 0.4f, 2.6f}, flag);
    return preview;
}

// switchObject must already carry its AllCutSceneManager, because the crowd sound is stored in
// that component. What belongs to the choosing itself, such as camera, models, previews, music and
// focus, goes under one view object and can be switched off together; the crowd sound and the
// canvas stay outside it.
void BuildSelection(GameObject* cutScene, GameObject* switchObject, OnStart& opening) {
    GameObject* screen = CreateObject({.name = "EntranceSelection", .parent = cutScene});
    auto* fight = screen->AddComponent<Fight>();
    // The view: a camera before the line-up of this bout's wrestlers, the previews behind it.
    // Its music goes with it when the fight starts; the switch silences the crowd.
    GameObject* view = CreateObject({.name = "SelectionView", .parent = screen});
    GameObject* music = CreateObject({.name = "SelectionMusic", .parent = view});
    AddMusic(music, 0.4f);
    GameObject* sound = CreateObject({.name = "SelectionCrowd", .parent = screen});
    sound->AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Get("crowd"), .volume = 0.4f, .loop = true, .playOnAwake = true});
    fight->music = music;
    fight->sound = sound;
    Ref<AllCutSceneManager>(switchObject->GetComponent<AllCutSceneManager>())->sound = sound;
    GameObject* camera = CreateObject({.name = "SelectionCamera",
                                       .parent = view,
                                       .position = kLineUp + Vector3{0.0f, 0.6f, 6.8f},
                                       .euler = {6.0f, 180.0f, 0.0f}});
    camera->AddComponent<Camera>(CameraDef{.fieldOfView = 45.0f,
                                           .nearClipPlane = 0.2f,
                                           .depth = 2.0f,
                                           .backgroundColor = Color::Rgb(14, 12, 26)});
    Block(view, "Floor", kLineUp + Vector3{0.0f, kFloor, 0.0f}, {3.0f, 1.0f, 3.0f},
          Plain("SelectionFloor", Color::Rgb(36, 34, 52)), Shape::Plane);
    Block(view, "Backdrop", kLineUp + Vector3{0.0f, 2.0f, -5.0f}, {20.0f, 7.0f, 0.2f},
          Plain("SelectionBackdrop", Color::Rgb(40, 20, 60)));
    // The camera fields receive the whole view and not the camera object, so switching them also
    // switches the line-up, the previews and the music.
    fight->camera = view;
    opening.camera = view;
    fight->playerDance = DancePreview(view);
    fight->carDance = CarPreview(view);
    fight->victoryDance = RunPreview(view);

    const Models models = BuildModels(view, view, "fighter", "fighter");
    fight->Player = models.players;
    fight->Enemy = models.opponents;
    // The two sides mirror each other in x and turn inward by opposite angles; the partners stand
    // further out and half a unit further back.
    fight->PP2 = Spot(view, "PP2", kLineUp + Vector3{-1.1f, kFloor, 0.2f}, 20.0f);
    fight->PP1 = Spot(view, "PP1", kLineUp + Vector3{-2.5f, kFloor, -0.3f}, 25.0f);
    fight->EP2 = Spot(view, "EP2", kLineUp + Vector3{1.1f, kFloor, 0.2f}, -20.0f);
    fight->EP1 = Spot(view, "EP1", kLineUp + Vector3{2.5f, kFloor, -0.3f}, -25.0f);
    fight->allCutSceneManager = switchObject;

    GameObject* canvas = CreateObject({.name = "SelectionCanvas", .parent = screen});
    canvas->AddComponent<Canvas>(CanvasDef{.sortingOrder = 30});
    const Ref<Fight> f = fight;

    // Selecting: the title, the back control and the confirm control.
    GameObject* selecting = Widget(canvas, "Selecting", {.anchor = Anchor::Stretch});
    Caption(selecting, "Title", {.anchor = Anchor::Top, .position = {0, 50}, .size = {900, 70}},
            {.text = "CHOOSE YOUR ENTRANCE", .fontSize = 50, .bold = true});
    TapButton(selecting, entrance::kBackButton,
              {.anchor = Anchor::TopLeft, .position = {90, 50}, .size = {140, 64}},
              Color::Rgb(60, 60, 80, 230), "BACK", 28, [f] { f->Back(); });
    TapButton(selecting, entrance::kConfirmButton,
              {.anchor = Anchor::Bottom, .position = {0, -60}, .size = {320, 76}},
              Color::Rgb(40, 170, 80), "CONFIRM", 34, [f] { f->DoneFight(); });
    fight->letsFightObj = selecting;

    // The entrance buttons, each with its mark and its line of what happens.
    GameObject* panel = Widget(canvas, "EntrancePanel", {.anchor = Anchor::Stretch});
    // One row per entrance. The member pointers let a single loop attach each button to its own
    // Fight method and store its mark and subtitle in the right fields, so a new entrance needs a
    // row here and no new loop code.
    struct Choice {
        const char* button;
        const char* markName;
        const char* title;
        const char* line;
        float x;
        Color color;
        void (Fight::*pick)();
        Ref<GameObject> Fight::*mark;
        Ref<GameObject> Fight::*subtitle;
    };
    const Choice choices[] = {
        {entrance::kDanceButton, entrance::kMarks[0], "DANCE", "strut under the lights", -360.0f,
         Color::Rgb(200, 40, 150), &Fight::CutSceneManager_Dance, &Fight::playerDanceUI,
         &Fight::player_Dance},
        {entrance::kCarButton, entrance::kMarks[1], "CAR", "ride in on a convertible", 0.0f,
         Color::Rgb(210, 50, 40), &Fight::CutSceneManager_CarDance, &Fight::carDanceUI,
         &Fight::car_Dance},
        {entrance::kRunButton, entrance::kMarks[2], "RUN", "sprint to the ring", 360.0f,
         Color::Rgb(40, 110, 220), &Fight::CutSceneManager_Victory, &Fight::victoryDanceUI,
         &Fight::victory_Dance},
    };
    GameObject* first = nullptr;
    for (const Choice& c : choices) {
        // The mark is made before the button and is 20 larger each way, so it shows as a 10 unit
        // gold border around it.
        GameObject* mark =
            Widget(panel, c.markName,
                   {.anchor = Anchor::Bottom, .position = {c.x, -188}, .size = {300, 124}});
        mark->AddComponent<Image>(ImageDef{
            .sprite = "button", .color = Color::Rgb(255, 215, 60), .raycastTarget = false});
        // pick is copied into the handler, because c refers to the local table, which is gone by
        // the time the button is clicked.
        GameObject* button =
            TapButton(panel, c.button,
                      {.anchor = Anchor::Bottom, .position = {c.x, -188}, .size = {280, 104}},
                      c.color, c.title, 46, [f, pick = c.pick] { ((*f).*pick)(); });
        if (first == nullptr) first = button;
        (*fight).*c.mark = mark;
        (*fight).*c.subtitle =
            Widget(canvas, c.title,
                   {.anchor = Anchor::Bottom, .position = {c.x, -118}, .size = {320, 30}});
        ((*fight).*c.subtitle)
            ->AddComponent<Text>(
                TextDef{.text = c.line, .fontSize = 22, .color = Color::Rgb(230, 230, 240)});
    }
    // The panel holds the buttons and marks but not the subtitles, which hang on the canvas.
    // Hiding the panel therefore leaves the subtitles to be switched through their own fields.
    fight->cutSelection = panel;

    // Confirmed: ready, and the fight control.
    GameObject* ready = Widget(canvas, "Ready", {.anchor = Anchor::Stretch}, false);
    Caption(ready, "ReadyTitle", {.anchor = Anchor::Top, .position = {0, 70}, .size = {900, 100}},
            {.text = "READY?", .fontSize = 80, .color = Color::Rgb(255, 215, 60), .bold = true});
    fight->letsFightChar = ready;
    GameObject* fightUI = Widget(canvas, "FightControls", {.anchor = Anchor::Stretch}, false);
    TapButton(fightUI, entrance::kFightButton,
              {.anchor = Anchor::Bottom, .position = {0, -110}, .size = {420, 110}},
              Color::Rgb(220, 40, 40), "LET'S FIGHT!", 50, [f] { f->LetsFight(); });
    fight->letFightUI = fightUI;
    // The screen's own focus, living with the view (the bout's is asleep with the bout): it
    // starts on a choice, not on the back control that the reading order puts first.
    CreateObject({.name = "EventSystem", .parent = view})
        ->AddComponent<EventSystem>()
        ->firstSelectedObject = first;
}

}  // namespace

// Expects the bout's objects to be built already, as gameplay is handed to both the opening switch
// and the entrance switch. The opening switch is created without a parent and active, since under
// the inactive PreBout object it could not run.
void BuildEntrances(GameObject* gameplay, const ArenaLooks& looks) {
    // The layer is named once; when a layer called Scenery is already known, its name is left
    // alone.
    if (LayerMask::NameToLayer("Scenery") < 0) LayerMask::SetName(kSceneryLayer, "Scenery");
    GameObject* opening = CreateObject({.name = "OpeningSwitch"});
    auto* start = opening->AddComponent<OnStart>();
    // Inactive while it is being filled, so cameras, music and components under it do not start
    // half wired.
    GameObject* cutScene = CreateObject({.name = "PreBout", .active = false});
    start->cutScene = cutScene;
    start->gameplay = gameplay;

    // The switch's object stays inactive until the fight control.
    GameObject* switchObject =
        CreateObject({.name = "EntranceSwitch", .parent = cutScene, .active = false});
    auto* entrances = switchObject->AddComponent<AllCutSceneManager>();
    entrances->gameplay = gameplay;
    entrances->dance_Entry = BuildDanceEntrance(cutScene, looks);
    entrances->car_PlayerEntry = BuildCarEntrance(cutScene, looks);
    entrances->run_Entry = BuildRunEntrance(cutScene, looks);
    // Has to follow the creation of the switch's component, which this call looks up on the
    // object.
    BuildSelection(cutScene, switchObject, *start);

    auto* skip =
        CreateObject({.name = "EntranceSkip", .parent = cutScene})->AddComponent<EntranceSkip>();
    // Taken from the switch's fields, so this must come after all three entrances are built;
    // before that the entries would be null.
    skip->entrances = {entrances->dance_Entry, entrances->car_PlayerEntry, entrances->run_Entry};
}

}  // namespace tb
