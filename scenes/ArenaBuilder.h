#pragma once
// The bout scene's arena: the ring (mat, apron, posts, ropes), the crowd with its stands and
// spectators, the props lying at ringside, the level dressings and the authored spots the
// scripted sequences use. Also the shared looks: the crowd and ring materials that the arena
// dressing swaps, each with its own procedural texture.
#include <vector>

#include "platform/GameObject.h"
#include "platform/ShapeRenderer.h"

namespace tb {

class CrowdAndRingTexture;
struct Material;

// The ten materials the arena dressing works on, in its field order.
struct ArenaLooks {
    Material* crowd[6] = {};
    Material* ring[4] = {};
};

// Objects of the arena that other parts of the scene point at.
struct ArenaParts {
    GameObject* chair = nullptr;
    GameObject* stairs = nullptr;
    GameObject* table = nullptr;
    GameObject* hammer = nullptr;
    std::vector<GameObject*> levels;          // level dressings; the level set-up shows one
    std::vector<GameObject*> roundEndPoints;  // child 0 the loser's spot, child 1 the winner's
    std::vector<GameObject*> posts;           // the ring's corner posts
    GameObject* tagPointPlayer = nullptr;
    GameObject* tagPointEnemy = nullptr;
    GameObject* partnerSpotPlayer = nullptr;
    GameObject* partnerSpotEnemy = nullptr;
    GameObject* cornerPlayer = nullptr;
    GameObject* cornerEnemy = nullptr;
    GameObject* fistTarget1 = nullptr;
    GameObject* fistTarget2 = nullptr;
};

// Half the distance between opposite ring posts, metres; the mat's top is at y = 0.
inline constexpr float kRingHalf = 3.6f;
// The arena floor below the raised ring.
inline constexpr float kArenaFloor = -1.1f;
// Physics layer of the ring's ropes and mat ("Ring").
inline constexpr int kRingLayer = 8;

// A piece of scenery: a unit shape under `parent`, sized by its scale.
GameObject* Block(GameObject* parent, const char* name, Vector3 position, Vector3 size,
                  Material* material, Shape shape = Shape::Box, Vector3 euler = {},
                  Color tint = Color::White());
// An authored spot: a bare object at a place, turned by `yaw` degrees.
GameObject* Spot(GameObject* parent, const char* name, Vector3 position, float yaw = 0.0f);

// (Re)defines the crowd and ring materials with their original textures. Materials outlive
// scenes, so every build of the bout scene starts from the same looks.
ArenaLooks DefineArenaLooks();

// Builds the arena under `parent`.
ArenaParts BuildArena(GameObject* parent, const ArenaLooks& looks);

// Points the arena dressing at the ten materials.
void WireArenaDressing(CrowdAndRingTexture& dressing, const ArenaLooks& looks);

}  // namespace tb
