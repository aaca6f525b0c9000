#pragma once
// The bout's roster: every wrestler exists in the bout scene as a fighting model, a combo model,
// a partner model and a companion object. At its first step the roster reads the player's
// choices from the settings store and switches on exactly this bout's wrestlers. Readers look
// the fighters up through `level_Manager` at every use, because a tag swap moves the indices.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class LevelManager : public Component {
  public:
    // Per roster index (the number stored under "PlayerID" / "S_Player").
    std::vector<Ref<GameObject>> playerSelector;
    std::vector<Ref<GameObject>> players;
    std::vector<Ref<GameObject>> comboPlayers;
    // Per opponent index; `enemySelector` and `s_Enemy` objects are named as the stored
    // opponent names ("Enemy1", "Enemy2").
    std::vector<Ref<GameObject>> enemySelector;
    std::vector<Ref<GameObject>> enemy;
    std::vector<Ref<GameObject>> comboEnemy;
    std::vector<Ref<GameObject>> s_Player;
    std::vector<Ref<GameObject>> s_Enemy;
    // Scene setting: also show the opponent at `enemyRand_2`.
    bool isTwoEnemy = false;

    // The roster of the running bout scene.
    static inline Ref<LevelManager> level_Manager;

    int playerRand = 0;
    int enemyRand_1 = 0;
    int enemyRand_2 = 0;  // scene data, never computed
    int s_playerRand = 0;
    int s_enemyRand = 0;

    // The models of the two sides under the current indices; a missing object or an index
    // outside its array stops the caller's step.
    Ref<GameObject> PlayerFighter() const { return At(players, playerRand); }
    Ref<GameObject> EnemyFighter() const { return At(enemy, enemyRand_1); }
    Ref<GameObject> PlayerCombo() const { return At(comboPlayers, playerRand); }
    Ref<GameObject> EnemyCombo() const { return At(comboEnemy, enemyRand_1); }

    // Runs when the roster becomes active: publishes it unless a live roster already is.
    void OnEnable() override;
    // Runs once when the bout scene starts: selects and switches on this bout's wrestlers.
    void Start() override;
    const char* TypeName() const override { return "LevelManager"; }
};

}  // namespace tb
