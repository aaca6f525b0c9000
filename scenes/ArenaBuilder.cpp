#include "scenes/ArenaBuilder.h"

#include "bout/CrowdState.h"
#include "platform/Animator.h"
#include "platform/ClosedRoom.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Physics.h"
#include "platform/ShapeRenderer.h"
#include "scenes/PropsBuilder.h"
#include "state/CrowdAndRingTexture.h"

namespace tb {

GameObject* Block(GameObject* parent, const char* name, Vector3 position, Vector3 size,
                  Material* material, Shape shape, Vector3 euler, Color tint) {
    GameObject* o = CreateObject(
        {.name = name, .parent = parent, .position = position, .euler = euler, .scale = size});
    o->AddComponent<ShapeRenderer>(
        ShapeRendererDef{.shape = shape, .material = material, .tint = tint});
    return o;
}

GameObject* Spot(GameObject* parent, const char* name, Vector3 position, float yaw) {
    return CreateObject(
        {.name = name, .parent = parent, .position = position, .euler = {0.0f, yaw, 0.0f}});
}

namespace {

constexpr float kFloorY = kArenaFloor;
// The hall's shape, shared by the walls and the panels that close the gaps they leave.
constexpr float kCrowdWall = 12.4f;  // the walls' centre line, from the ring's centre
// The walls start just under the top of the stands: below that the stands hide them, and a
// software rasteriser still pays for every hidden pixel it rejects.
constexpr float kCrowdWallBottom = kFloorY + 2.0f, kCrowdWallTop = 3.9f;
constexpr float kFloorEdge = 20.0f;  // half the floor's side

Material* Plain(const char* name, Color color) {
    return Material::Create({.name = name, .color = color});
}

void BuildRing(GameObject* arena, const ArenaLooks& looks, ArenaParts& parts) {
    GameObject* ring = CreateObject({.name = "Ring", .parent = arena});
    // The apron's top sits just under the mat so the two never fight over the same pixels. It
    // is only what shows: a strip of top round the mat and a skirt down to the floor on each
    // side, each a one-sided plane. A box would also turn its inner faces to the camera, under
    // the mat, and a software rasteriser would shade those as well before the mat covers them.
    const float apronTop = -0.02f, apronHalf = 4.0f, apronSide = apronHalf - 3.8f;
    Material* apron = Plain("Apron", Color::Rgb(20, 22, 30));
    const float apronY = (kFloorY + apronTop) * 0.5f, apronHeight = apronTop - kFloorY;
    const float stripZ = apronHalf - apronSide * 0.5f, apronInner = 2.0f * (apronHalf - apronSide);
    // Planes are 10 m across at scale 1 and face up; tipped by -90 degrees about X they face
    // -Z, and the yaw turns them to each side.
    const struct {
        Vector3 at;
        float yaw;
    } skirts[] = {{{0.0f, apronY, -apronHalf}, 0.0f},
                  {{0.0f, apronY, apronHalf}, 180.0f},
                  {{apronHalf, apronY, 0.0f}, -90.0f},
                  {{-apronHalf, apronY, 0.0f}, 90.0f}};
    for (const auto& skirt : skirts)
        Block(ring, "Apron", skirt.at, {2.0f * apronHalf / 10.0f, 1.0f, apronHeight / 10.0f}, apron,
              Shape::Plane, {-90.0f, skirt.yaw, 0.0f});
    const Vector3 along{2.0f * apronHalf / 10.0f, 1.0f, apronSide / 10.0f};
    const Vector3 across{apronSide / 10.0f, 1.0f, apronInner / 10.0f};
    Block(ring, "Apron", {0.0f, apronTop, stripZ}, along, apron, Shape::Plane);
    Block(ring, "Apron", {0.0f, apronTop, -stripZ}, along, apron, Shape::Plane);
    Block(ring, "Apron", {stripZ, apronTop, 0.0f}, across, apron, Shape::Plane);
    Block(ring, "Apron", {-stripZ, apronTop, 0.0f}, across, apron, Shape::Plane);
    Block(ring, "Mat", {0.0f, -0.03f, 0.0f}, {7.6f, 0.06f, 7.6f}, looks.ring[0]);

    Material* post = Plain("RingPost", Color::Rgb(170, 170, 180));
    Material* neutralPad = Plain("NeutralPad", Color::Rgb(235, 235, 235));
    const Vector3 corners[4] = {{-kRingHalf, 0.0f, kRingHalf},
                                {kRingHalf, 0.0f, kRingHalf},
                                {kRingHalf, 0.0f, -kRingHalf},
                                {-kRingHalf, 0.0f, -kRingHalf}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 c = corners[i];
        parts.posts.push_back(
            Block(ring, "Post", {c.x, 0.65f, c.z}, {0.14f, 0.65f, 0.14f}, post, Shape::Cylinder));
        // The two near corners are neutral; the far ones carry the wrestlers' pads.
        if (i >= 2)
            for (int k = 0; k < 3; ++k)
                Block(ring, "Pad", {c.x, 0.5f + 0.4f * static_cast<float>(k), c.z},
                      {0.26f, 0.22f, 0.26f}, neutralPad);
    }

    Material* ropes[3] = {Plain("RopeRed", Color::Rgb(200, 30, 40)),
                          Plain("RopeWhite", Color::Rgb(235, 235, 235)),
                          Plain("RopeBlue", Color::Rgb(30, 70, 200))};
    const float heights[3] = {0.45f, 0.85f, 1.25f};
    const float length = kRingHalf * 2.0f;
    for (int level = 0; level < 3; ++level) {
        const float h = heights[level];
        Block(ring, "Rope", {0.0f, h, kRingHalf}, {length, 0.04f, 0.04f}, ropes[level]);
        Block(ring, "Rope", {0.0f, h, -kRingHalf}, {length, 0.04f, 0.04f}, ropes[level]);
        Block(ring, "Rope", {kRingHalf, h, 0.0f}, {0.04f, 0.04f, length}, ropes[level]);
        Block(ring, "Rope", {-kRingHalf, h, 0.0f}, {0.04f, 0.04f, length}, ropes[level]);
    }

    // The ropes hold the fighters in: solid walls just inside them.
    const int ringLayer = LayerMask::NameToLayer("Ring");
    const float wall = 0.4f;
    const float inner = kRingHalf - 0.15f;
    const Vector3 walls[4][2] = {{{0.0f, 1.0f, inner + wall * 0.5f}, {length, 2.0f, wall}},
                                 {{0.0f, 1.0f, -inner - wall * 0.5f}, {length, 2.0f, wall}},
                                 {{inner + wall * 0.5f, 1.0f, 0.0f}, {wall, 2.0f, length}},
                                 {{-inner - wall * 0.5f, 1.0f, 0.0f}, {wall, 2.0f, length}}};
    for (const auto& [centre, size] : walls) {
        GameObject* w = CreateObject(
            {.name = "RopeWall", .layer = ringLayer, .parent = ring, .position = centre});
        w->AddComponent<Collider>(ColliderDef{.size = size});
    }
}

// Stepped stands on three sides (the camera looks in from the fourth), a wall of faces behind
// them and a few animated spectators in the front rows.
void BuildCrowd(GameObject* arena, const ArenaLooks& looks) {
    GameObject* crowd = CreateObject({.name = "Crowd", .parent = arena});
    Material* barrier = Plain("Barrier", Color::Rgb(40, 40, 50));
    Block(crowd, "Barrier", {0.0f, kFloorY + 0.5f, 6.2f}, {13.0f, 1.0f, 0.15f}, barrier);
    Block(crowd, "Barrier", {6.2f, kFloorY + 0.5f, 0.0f}, {0.15f, 1.0f, 12.4f}, barrier);
    Block(crowd, "Barrier", {-6.2f, kFloorY + 0.5f, 0.0f}, {0.15f, 1.0f, 12.4f}, barrier);

    // Each tier is only its own step: a box down to the floor would hide most of its faces
    // behind the tier in front, and the software rasteriser pays for every hidden pixel.
    for (int tier = 0; tier < 4; ++tier) {
        const float t = static_cast<float>(tier);
        const float height = 0.6f;
        const float y = kFloorY + height * (t + 0.5f);
        Material* m = looks.crowd[tier % 2];
        Block(crowd, "Stand", {0.0f, y, 7.4f + 1.2f * t}, {16.0f, height, 1.2f}, m);
        Block(crowd, "Stand", {7.4f + 1.2f * t, y, 0.0f}, {1.2f, height, 13.0f}, looks.crowd[1]);
        Block(crowd, "Stand", {-7.4f - 1.2f * t, y, 0.0f}, {1.2f, height, 13.0f}, looks.crowd[0]);
    }
    const float wallY = (kCrowdWallBottom + kCrowdWallTop) * 0.5f;
    const float wallHeight = kCrowdWallTop - kCrowdWallBottom;
    Block(crowd, "CrowdWall", {0.0f, wallY, kCrowdWall}, {24.0f, wallHeight, 0.3f}, looks.crowd[0]);
    Block(crowd, "CrowdWall", {kCrowdWall, wallY, 0.0f}, {0.3f, wallHeight, 24.0f}, looks.crowd[1]);
    Block(crowd, "CrowdWall", {-kCrowdWall, wallY, 0.0f}, {0.3f, wallHeight, 24.0f},
          looks.crowd[1]);

    // Spectators stand on the first two tiers of the far stand and the first of the sides.
    static constexpr Color kShirts[] = {
        Color::Rgb(200, 40, 40),  Color::Rgb(40, 80, 200),   Color::Rgb(240, 200, 40),
        Color::Rgb(30, 150, 80),  Color::Rgb(230, 230, 230), Color::Rgb(120, 60, 160),
        Color::Rgb(250, 120, 30), Color::Rgb(30, 30, 30),
    };
    static constexpr Color kSkins[] = {Color::Rgb(236, 196, 160), Color::Rgb(198, 134, 96),
                                       Color::Rgb(141, 85, 60), Color::Rgb(224, 172, 130)};
    const auto controller = ControllerAssets::Get("crowd");
    int n = 0;
    auto spectator = [&](Vector3 position, float yaw) {
        GameObject* fan = CreateObject({.name = "Spectator",
                                        .parent = crowd,
                                        .position = position,
                                        .euler = {0.0f, yaw, 0.0f}});
        fan->AddComponent<Animator>(AnimatorDef{.controller = controller, .onlyForDrawing = true});
        auto* state = fan->AddComponent<CrowdState>();
        state->ID = n % 3;
        state->Clap = n % 4 == 1;
        state->Celeberate = n % 7 == 3;
        fan->AddComponent<FigureRenderer>(
            FigureRendererDef{.skin = kSkins[n % 4],
                              .trunks = kShirts[(n * 3) % 8],
                              .boots = Color::Rgb(40, 40, 60),
                              .hair = kShirts[(n * 5 + 7) % 8],
                              .height = 1.62f + 0.04f * static_cast<float>(n % 5)});
        ++n;
    };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i)
            spectator({-6.3f + 1.8f * static_cast<float>(i) + 0.6f * static_cast<float>(row),
                       kFloorY + 0.6f * static_cast<float>(row + 1),
                       7.4f + 1.2f * static_cast<float>(row)},
                      180.0f);
    for (int i = 0; i < 4; ++i) {
        const float z = -4.5f + 3.0f * static_cast<float>(i);
        spectator({7.4f, kFloorY + 0.6f, z}, -90.0f);
        spectator({-7.4f, kFloorY + 0.6f, z}, 90.0f);
    }
}

// The stands, the walls and the floor hide the background from a view anywhere in the hall above
// the walls' lower edge, but for what lies above the walls, past the floor's edge, at the open
// side and through the slits at the far corners: the room's panels close those, where the
// background shows now, so that the hall looks the same.
void CloseRoom(GameObject* arena) {
    const float wall = kCrowdWall, outer = wall + 0.15f, inner = wall - 0.15f, edge = kFloorEdge;
    const float ceiling = 8.0f, wallTop = kCrowdWallTop, wallBottom = kCrowdWallBottom;
    // Walls reach into the ceiling and the ceiling past them, so that no seam opens a crack.
    const float top = ceiling + 0.1f;
    const float upperY = (wallTop - 0.05f + top) * 0.5f, upper = top - wallTop + 0.05f;
    const float fullY = (kFloorY + top) * 0.5f, full = top - kFloorY;
    // From above the walls' lower edge, a view under a wall goes down to the floor or to this
    // band at the floor's edge.
    const float bandTop = wallBottom + 0.3f;
    const float bandY = (kFloorY + bandTop) * 0.5f, band = bandTop - kFloorY;
    // Just past the floor's edge, so that none of the floor is hidden; panels that meet there
    // reach past each other.
    const float rim = edge + 0.1f, reach = rim + 0.1f;
    // The sides' walls end at z -12; past that the hall is open to the floor's edge.
    const float openFrom = -11.5f, openSpan = reach + openFrom, openZ = (openFrom - reach) * 0.5f;
    // Behind the walls, so that where the two overlap the wall wins every pixel at any depth
    // precision.
    const float behind = outer + 0.15f, around = behind + 0.15f;
    const float cornerFrom = 11.5f, cornerSpan = reach - cornerFrom;
    const float cornerZ = (reach + cornerFrom) * 0.5f;
    std::vector<RoomPanel> panels = {
        {{0.0f, ceiling + 0.1f, 0.0f}, {2.0f * reach, 0.2f, 2.0f * reach}},
        {{0.0f, upperY, behind}, {2.0f * around, upper, 0.3f}},
        {{behind, upperY, 0.0f}, {0.3f, upper, 2.0f * around}},
        {{-behind, upperY, 0.0f}, {0.3f, upper, 2.0f * around}},
        {{0.0f, bandY, rim}, {2.0f * rim, band, 0.2f}},
        {{rim, bandY, 0.0f}, {0.2f, band, 2.0f * rim}},
        {{-rim, bandY, 0.0f}, {0.2f, band, 2.0f * rim}},
        {{0.0f, fullY, -rim}, {2.0f * reach, full, 0.2f}},
        {{rim, fullY, openZ}, {0.2f, full, openSpan}},
        {{-rim, fullY, openZ}, {0.2f, full, openSpan}},
        // Behind the slits where the far walls meet, out to the floor's edge.
        {{rim, fullY, cornerZ}, {0.2f, full, cornerSpan}},
        {{-rim, fullY, cornerZ}, {0.2f, full, cornerSpan}},
        {{cornerZ, fullY, rim}, {cornerSpan, full, 0.2f}},
        {{-cornerZ, fullY, rim}, {cornerSpan, full, 0.2f}},
    };
    // The volume the eye must keep to: inside the walls, above their lower edge, under the
    // ceiling (the renderer keeps the near plane's reach inside it too).
    const float low = wallBottom + 0.05f - 0.6f;
    arena->AddComponent<ClosedRoom>(ClosedRoomDef{.centre = {0.0f, (low + ceiling) * 0.5f, 0.0f},
                                                  .half = {inner, (ceiling - low) * 0.5f, inner},
                                                  .panels = std::move(panels)});
}

// One dressing per level: banners and a lighting truss over the ring.
void BuildLevels(GameObject* arena, ArenaParts& parts) {
    static constexpr Color kBanners[] = {Color::Rgb(200, 30, 40), Color::Rgb(30, 90, 210),
                                         Color::Rgb(230, 180, 30)};
    Material* truss = Plain("Truss", Color::Rgb(60, 60, 70));
    Material* banner = Plain("Banner", Color::White());
    const char* names[] = {"Level1", "Level2", "Level3"};
    for (int i = 0; i < 3; ++i) {
        GameObject* level = CreateObject({.name = names[i], .parent = arena, .active = i == 0});
        Block(level, "Truss", {0.0f, 5.5f, 0.0f}, {9.0f, 0.25f, 0.25f}, truss);
        Block(level, "Truss", {0.0f, 5.5f, 0.0f}, {0.25f, 0.25f, 9.0f}, truss);
        for (int b = 0; b < 4; ++b) {
            const float x = -6.0f + 4.0f * static_cast<float>(b);
            Block(level, "Banner", {x, 3.6f, 11.9f}, {2.6f, 3.2f, 0.05f}, banner, Shape::Box, {},
                  kBanners[(i + b) % 3]);
        }
        Block(level, "Screen", {0.0f, 4.4f, 12.1f}, {4.0f, 2.2f, 0.1f}, banner, Shape::Box, {},
              kBanners[i]);
        parts.levels.push_back(level);
    }
}

// Authored spots of the scripted sequences and the fist bump.
void BuildSpots(GameObject* arena, ArenaParts& parts) {
    GameObject* spots = CreateObject({.name = "Spots", .parent = arena});
    // Partners wait on the apron outside their corners, facing into the ring; a tagging
    // wrestler walks to them.
    parts.tagPointPlayer = Spot(spots, "TagPointPlayer", {-3.85f, 0.0f, 2.9f}, 90.0f);
    parts.tagPointEnemy = Spot(spots, "TagPointEnemy", {3.85f, 0.0f, 2.9f}, -90.0f);
    parts.partnerSpotPlayer = Spot(spots, "PartnerSpotPlayer", {-3.85f, 0.0f, 2.9f}, 90.0f);
    parts.partnerSpotEnemy = Spot(spots, "PartnerSpotEnemy", {3.85f, 0.0f, 2.9f}, -90.0f);
    parts.cornerPlayer = Spot(spots, "CornerPlayer", {-kRingHalf, 0.0f, kRingHalf}, 135.0f);
    parts.cornerEnemy = Spot(spots, "CornerEnemy", {kRingHalf, 0.0f, kRingHalf}, -135.0f);
    parts.fistTarget1 = Spot(spots, "FistTargetPlayer", {-0.12f, 1.25f, 0.0f});
    parts.fistTarget2 = Spot(spots, "FistTargetEnemy", {0.12f, 1.25f, 0.0f});

    const Vector3 centres[] = {{0.0f, 0.0f, 0.0f},
                               {-2.0f, 0.0f, 0.0f},
                               {2.0f, 0.0f, 0.0f},
                               {0.0f, 0.0f, -2.0f},
                               {0.0f, 0.0f, 2.0f}};
    for (const Vector3& c : centres) {
        // The winner walks in from the player's side of the spot to the loser.
        GameObject* point = Spot(spots, "RoundEndPoint", c);
        Spot(point, "LoserSpot", {0.8f, 0.0f, 0.0f}, -90.0f);
        Spot(point, "WinnerSpot", {-1.4f, 0.0f, 0.0f}, 90.0f);
        parts.roundEndPoints.push_back(point);
    }
}

}  // namespace

ArenaLooks DefineArenaLooks() {
    struct Look {
        const char* texture;
        const char* material;
        const char* pattern;
        Color a, b;
        int tiles;
    };
    static constexpr Look kCrowd[6] = {
        {"CrowdTexture1", "Crowd1", "crowd", Color::Rgb(200, 60, 60), Color::Rgb(40, 40, 60), 12},
        {"CrowdTexture2", "Crowd2", "crowd", Color::Rgb(60, 120, 200), Color::Rgb(30, 30, 40), 12},
        {"CrowdTexture3", "Crowd3", "crowd", Color::Rgb(240, 200, 60), Color::Rgb(50, 30, 30), 10},
        {"CrowdTexture4", "Crowd4", "crowd", Color::Rgb(90, 200, 120), Color::Rgb(30, 40, 30), 10},
        {"CrowdTexture5", "Crowd5", "crowd", Color::Rgb(230, 230, 240), Color::Rgb(60, 20, 80), 14},
        {"CrowdTexture6", "Crowd6", "crowd", Color::Rgb(250, 130, 40), Color::Rgb(20, 30, 60), 14},
    };
    static constexpr Look kRing[4] = {
        {"RingTexture1", "Ring1", "mat", Color::Rgb(30, 80, 180), Color::Rgb(230, 230, 240), 4},
        {"RingTexture2", "Ring2", "mat", Color::Rgb(180, 30, 40), Color::Rgb(240, 240, 240), 4},
        {"RingTexture3", "Ring3", "mat", Color::Rgb(25, 25, 30), Color::Rgb(220, 180, 40), 6},
        {"RingTexture4", "Ring4", "mat", Color::Rgb(40, 140, 70), Color::Rgb(235, 235, 235), 5},
    };
    auto define = [](const Look& look, int seed) {
        const Texture* texture = Texture::Create({.name = look.texture,
                                                  .pattern = look.pattern,
                                                  .a = look.a,
                                                  .b = look.b,
                                                  .seed = seed,
                                                  .tiles = look.tiles});
        return Material::Create(
            {.name = look.material, .color = Color::White(), .mainTexture = texture});
    };
    ArenaLooks looks;
    for (int i = 0; i < 6; ++i)
        looks.crowd[i] = define(kCrowd[i], i + 1);
    for (int i = 0; i < 4; ++i)
        looks.ring[i] = define(kRing[i], i + 11);
    return looks;
}

ArenaParts BuildArena(GameObject* parent, const ArenaLooks& looks) {
    if (LayerMask::NameToLayer("Ring") < 0) LayerMask::SetName(kRingLayer, "Ring");
    GameObject* arena = CreateObject({.name = "Arena", .parent = parent});
    // The floor around the ring, not under it: the apron covers that part, and the software
    // rasteriser pays for every hidden pixel. Planes are 10 m across at scale 1.
    Material* floor = Plain("ArenaFloor", Color::Rgb(28, 28, 34));
    const float ring = 4.0f, outer = kFloorEdge;
    const struct {
        float x0, x1, z0, z1;
    } floors[] = {{-outer, outer, -outer, -ring},
                  {-outer, outer, ring, outer},
                  {-outer, -ring, -ring, ring},
                  {ring, outer, -ring, ring}};
    for (const auto& f : floors)
        Block(arena, "Floor", {(f.x0 + f.x1) * 0.5f, kFloorY, (f.z0 + f.z1) * 0.5f},
              {(f.x1 - f.x0) / 10.0f, 1.0f, (f.z1 - f.z0) / 10.0f}, floor, Shape::Plane);
    ArenaParts parts;
    BuildRing(arena, looks, parts);
    BuildCrowd(arena, looks);
    BuildProps(arena, parts);
    BuildLevels(arena, parts);
    BuildSpots(arena, parts);
    CloseRoom(arena);
    return parts;
}

void WireArenaDressing(CrowdAndRingTexture& dressing, const ArenaLooks& looks) {
    dressing.crowd1 = looks.crowd[0];
    dressing.crowd2 = looks.crowd[1];
    dressing.crowd3 = looks.crowd[2];
    dressing.crowd4 = looks.crowd[3];
    dressing.crowd5 = looks.crowd[4];
    dressing.crowd6 = looks.crowd[5];
    dressing.ring1 = looks.ring[0];
    dressing.ring2 = looks.ring[1];
    dressing.ring3 = looks.ring[2];
    dressing.ring4 = looks.ring[3];
}

}  // namespace tb
