/*
 * Picks the bout's wrestlers from the stored format, indices and names, then leaves only their
 * objects active. OnEnable publishes the roster; Start settles the indices first, switches the
 * whole roster off, and then switches the chosen entries on. The combo models stay off here.
 */
#include "state/LevelManager.h"

#include <string>

#include "platform/SettingsStore.h"

namespace tb {

namespace {

void SwitchAll(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const Ref<GameObject>& o : objects)
        o->SetActive(on);
}

}  // namespace

void LevelManager::OnEnable() {
    if (level_Manager == nullptr) level_Manager = this;
}

void LevelManager::Start() {
    // With a format other than 1 or 2, the indices keep the values they already had.
    const int format = PlayerPrefs::GetInt("Players");
    // Stored indices are brought into the roster's range here: a hand-edited store must not
    // leave the bout without its fighters.
    if (format == 1) {
        playerRand = PlayerPrefs::GetIndex("PlayerID", players.size());
        const std::string enemy1 = PlayerPrefs::GetString("Enemy1");
        // No early exit: when two objects carry the stored name, the later one is chosen.
        for (size_t i = 0; i < enemySelector.size(); ++i)
            if (enemySelector[i]->name == enemy1) enemyRand_1 = static_cast<int>(i);
    } else if (format == 2) {
        playerRand = PlayerPrefs::GetIndex("PlayerID", players.size());
        s_playerRand = PlayerPrefs::GetIndex("S_Player", s_Player.size());
        const std::string enemy1 = PlayerPrefs::GetString("Enemy1");
        const std::string enemy2 = PlayerPrefs::GetString("Enemy2");
        // The index found in s_Enemy also selects from enemy and enemySelector below, so these
        // arrays must share one order. A name that matches nothing leaves its index unchanged.
        for (size_t i = 0; i < s_Enemy.size(); ++i) {
            if (s_Enemy[i]->name == enemy1) enemyRand_1 = static_cast<int>(i);
            if (s_Enemy[i]->name == enemy2) s_enemyRand = static_cast<int>(i);
        }
    }

    // The length of playerSelector drives this loop, so players and comboPlayers need an entry for
    // each of its indices.
    for (size_t i = 0; i < playerSelector.size(); ++i) {
        playerSelector[i]->SetActive(false);
        At(comboPlayers, static_cast<long>(i))->SetActive(false);
        At(players, static_cast<long>(i))->SetActive(false);
    }
    for (size_t i = 0; i < enemySelector.size(); ++i) {
        At(enemy, static_cast<long>(i))->SetActive(false);
        At(comboEnemy, static_cast<long>(i))->SetActive(false);
        enemySelector[i]->SetActive(false);
    }

    // This has to follow the loops above, which would otherwise switch the chosen wrestlers off
    // again.
    At(players, playerRand)->SetActive(true);
    At(playerSelector, playerRand)->SetActive(true);
    At(enemy, enemyRand_1)->SetActive(true);
    At(enemySelector, enemyRand_1)->SetActive(true);
    if (isTwoEnemy) {
        At(enemy, enemyRand_2)->SetActive(true);
        At(enemySelector, enemyRand_2)->SetActive(true);
    }

    SwitchAll(s_Enemy, false);
    SwitchAll(s_Player, false);

    if (PlayerPrefs::GetInt("Players") == 2) {
        At(s_Enemy, s_enemyRand)->SetActive(true);
        At(s_Player, s_playerRand)->SetActive(true);
    }
}

}  // namespace tb
