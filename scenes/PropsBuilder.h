#pragma once
// Authored content of the prop attacks, the tag-team swap and the re-entry walk: the chair,
// stairs, table and hammer lying in the ring, the props in each combo model's hands with their
// thrown and broken copies, the exit point with its return point and the inside zone, and the
// controller assets the combo director hands to the combo models.
#include "platform/GameObject.h"

namespace tb {

class ComboManager;
class LevelManager;
struct ArenaParts;

// Scene names of the props lying in the ring.
namespace prop {
inline constexpr const char* kChair = "ChairOnGround";
inline constexpr const char* kStairs = "StairOnGround";
inline constexpr const char* kTable = "TableOnGround";
inline constexpr const char* kHammer = "HammerOnGround";
}  // namespace prop

// Where the props lie: inside the ropes, at least 1.6 from them, so every prop can be reached
// and no step of a sequence started there leaves the ring.
inline constexpr Vector3 kChairAt{-1.9f, 0.0f, 1.8f};
inline constexpr Vector3 kStairsAt{0.2f, 0.0f, 1.9f};
inline constexpr Vector3 kTableAt{1.9f, 0.0f, 1.8f};
inline constexpr Vector3 kHammerAt{0.0f, 0.0f, -1.8f};

// The props on the mat (chair, stairs, table, hammer) and the floor their copies land on.
void BuildProps(GameObject* arena, ArenaParts& parts);

// The exit point in the near corner, its return point and the inside zone around them.
void BuildExitCorner(GameObject* arena);

// Gives every combo model its props in hand, its hammer, its target points and the
// components that stage the prop attacks on it.
void EquipComboModels(const LevelManager& roster);

// The sequence controller assets of the hammer, furniture, tag and re-entry sequences, and the
// director's voice for the hammer's pain sound.
void WirePropSequences(ComboManager& combos);

}  // namespace tb
