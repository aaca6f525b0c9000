#pragma once
// The bout scene's wrestlers: for each of the eleven player wrestlers and the eleven opponents
// a fighting model, a combo model, a partner model and a corner companion, all switched off
// until the roster's first step switches on this bout's wrestlers.
#include <array>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/ShapeRenderer.h"

namespace tb {

class LevelManager;

// How one wrestler looks and fights.
struct WrestlerLook {
    const char* name;  // object names; opponents carry their stored name ("E1" ... "E11")
    Color skin;
    Color trunks;
    Color boots;
    Color hair;
    float height;
    int style;  // signature attack variation, 0..4
};

inline constexpr int kRosterSize = 11;

// Player wrestlers in carousel order (index = "PlayerID").
const std::array<WrestlerLook, kRosterSize>& PlayerWrestlers();
// Opponents in opponent-index order; names "E1" to "E11".
const std::array<WrestlerLook, kRosterSize>& Opponents();

// What the roster objects point at elsewhere in the scene.
struct RosterWiring {
    GameObject* cameraRig = nullptr;  // every fighter's UserCam
    GameObject* partnerSpotPlayer = nullptr;
    GameObject* partnerSpotEnemy = nullptr;
    GameObject* cornerPlayer = nullptr;  // post tops where the companions' pads sit
    GameObject* cornerEnemy = nullptr;
};

// Fighting model placements at the bell.
inline constexpr Vector3 kPlayerStart{-1.5f, 0.0f, 0.0f};
inline constexpr Vector3 kEnemyStart{1.5f, 0.0f, 0.0f};

// The figure a wrestler is drawn as, in the bout and on the menus.
FigureRendererDef FigureOf(const WrestlerLook& look);

// Builds every wrestler object under `parent` and fills the roster's arrays.
void BuildRoster(GameObject* parent, LevelManager& roster, const RosterWiring& wiring);

// Gives every wrestler's portrait sprite its face (head and shoulders in its own colours).
void RegisterPortraits();

// Portrait sprite names as the level set-up expects them.
std::vector<std::string> PlayerPortraits();
std::vector<std::string> OpponentPortraits();

}  // namespace tb
