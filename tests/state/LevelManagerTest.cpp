// Bout roster: which wrestlers the stored choices switch on, name matching with the last match
// winning, the three bout formats, and a scene reload taking over the published instances.
#include <set>
#include <string>
#include <vector>

#include "attacks/ComboManager.h"
#include "bout/VFXManager.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/SettingsStore.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Three wrestlers a side: players "P0".."P2", opponents named by `enemyNames` in
// `enemySelector` and by `partnerNames` in `s_Enemy`.
LevelManager* BuildRoster(const std::vector<std::string>& enemyNames,
                          const std::vector<std::string>& partnerNames) {
    // Each pass appends one entry to every list, so an index chosen by the manager means the same
    // position in all of them. Both name lists need at least three entries, as they are indexed
    // without a check.
    auto* lm = CreateObject({.name = "Roster"})->AddComponent<LevelManager>();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        lm->playerSelector.push_back(CreateObject({.name = "PSel" + n}));
        lm->players.push_back(CreateObject({.name = "P" + n, .tag = "Player"}));
        lm->comboPlayers.push_back(CreateObject({.name = "PCombo" + n}));
        lm->s_Player.push_back(CreateObject({.name = "PPartner" + n}));
        // The object's own name is what a stored opponent name is matched against, so tests steer
        // the selection through these names.
        lm->enemySelector.push_back(CreateObject({.name = enemyNames[i]}));
        lm->enemy.push_back(CreateObject({.name = "E" + n, .tag = "Enemy"}));
        lm->comboEnemy.push_back(CreateObject({.name = "ECombo" + n}));
        lm->s_Enemy.push_back(CreateObject({.name = partnerNames[i]}));
    }
    return lm;
}

// Names of the roster's objects that are switched on, selectors as "sel:<name>" and opponent
// partners as "partner:<name>".
std::set<std::string> ActiveRoster(const LevelManager& lm) {
    // The prefixes keep different objects apart, since names repeat across lists: "E2" is the
    // opponent at index 2, while "sel:E2" is usually the selector at index 1. Two active objects
    // with the same prefix and name still merge into one entry, so callers check the indices as
    // well.
    std::set<std::string> on;
    auto collect = [&on](const std::vector<Ref<GameObject>>& objs, const std::string& prefix) {
        for (const auto& o : objs)
            if (o->ActiveSelf()) on.insert(prefix + o->name);
    };
    collect(lm.playerSelector, "");
    collect(lm.players, "");
    // No case expects a combo object to be on. They are collected so that one left on makes the
    // set differ.
    collect(lm.comboPlayers, "");
    collect(lm.s_Player, "");
    collect(lm.enemySelector, "sel:");
    collect(lm.enemy, "");
    collect(lm.comboEnemy, "");
    collect(lm.s_Enemy, "partner:");
    return on;
}

class LevelManagerTest : public EngineFixture {};

TEST_F(LevelManagerTest, StoredChoicesSwitchOnExactlyThisBoutsWrestlers) {
    // The fields up to partnerNames are the input; the indices and the set of active names are
    // what the first frame must produce. An expected 7 is the partner index set on the scene, past
    // the end of the three-entry lists, so it marks an index the format must leave alone.
    struct Case {
        const char* name;
        int players;
        int playerId;
        int sPlayer;
        const char* enemy1;
        const char* enemy2;
        bool twoEnemy;
        std::vector<std::string> enemyNames;
        std::vector<std::string> partnerNames;
        int playerRand, enemyRand_1, s_playerRand, s_enemyRand;
        std::set<std::string> on;
    };
    const std::vector<std::string> names{"E1", "E2", "E3"};
    const std::vector<std::string> partners{"E3", "E1", "E2"};  // another order than the selectors
    // In singles, "E3" matches selector 2, which switches on opponent E2 and "sel:E3". In tag
    // pairs the partner names decide: "E1" is partner 1, so enemyRand_1 is 1 and the selector
    // shown is the one named E2, while "E2" is partner 2 and gives s_enemyRand 2.
    const Case cases[] = {
        {"singles: third selector's name",
         1,
         1,
         0,
         "E3",
         "No_Enemy",
         false,
         names,
         partners,
         1,
         2,
         7,
         7,
         {"PSel1", "P1", "E2", "sel:E3"}},
        {"singles: two objects with the name, the later one wins",
         1,
         0,
         0,
         "E2",
         "",
         false,
         {"E1", "E2", "E2"},
         partners,
         0,
         2,
         7,
         7,
         {"PSel0", "P0", "E2", "sel:E2"}},
        {"singles: unmatched name keeps the scene index",
         1,
         2,
         0,
         "E9",
         "",
         false,
         names,
         partners,
         2,
         1,
         7,
         7,
         {"PSel2", "P2", "E1", "sel:E2"}},
        {"tag pairs: indices from the partner names, partners on",
         2,
         0,
         2,
         "E1",
         "E2",
         false,
         names,
         partners,
         0,
         1,
         2,
         2,
         {"PSel0", "P0", "E1", "sel:E2", "PPartner2", "partner:E2"}},
        {"second opponent shown as well",
         1,
         0,
         0,
         "E1",
         "",
         true,
         names,
         partners,
         0,
         0,
         7,
         7,
         {"PSel0", "P0", "E0", "sel:E1", "E2", "sel:E3"}},
        {"unknown format reads nothing and shows no partners",
         3,
         0,
         0,
         "E1",
         "E2",
         false,
         names,
         partners,
         2,
         1,
         7,
         7,
         {"PSel2", "P2", "E1", "sel:E2"}},
    };
    for (const Case& c : cases) {
        // Every case starts from a reset engine and a new in-memory store, so neither the roster
        // nor the choices of the previous case can decide this one.
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        // All five choices are written in every case, including those the format should ignore, so
        // reading one by mistake changes the result. In the unknown format PlayerID is 0, yet
        // playerRand must stay 2.
        PlayerPrefs::SetInt("Players", c.players);
        PlayerPrefs::SetInt("PlayerID", c.playerId);
        PlayerPrefs::SetInt("S_Player", c.sPlayer);
        PlayerPrefs::SetString("Enemy1", c.enemy1);
        PlayerPrefs::SetString("Enemy2", c.enemy2);
        LevelManager* lm = BuildRoster(c.enemyNames, c.partnerNames);
        // Scene values of the indices.
        lm->playerRand = 2;
        // These must be in place before the first frame, when the manager makes its selection. An
        // opponent name without a match, such as "E9", leaves this 1 as the result.
        lm->enemyRand_1 = 1;
        // Stays at 2 in the case with a second opponent, which is why that case expects E2 and
        // "sel:E3" beside the first opponent.
        lm->enemyRand_2 = 2;
        lm->s_playerRand = 7;
        lm->s_enemyRand = 7;
        lm->isTwoEnemy = c.twoEnemy;
        Frames(1);
        EXPECT_EQ(LevelManager::level_Manager.Get(), lm) << c.name;
        EXPECT_EQ(lm->playerRand, c.playerRand) << c.name;
        EXPECT_EQ(lm->enemyRand_1, c.enemyRand_1) << c.name;
        EXPECT_EQ(lm->s_playerRand, c.s_playerRand) << c.name;
        EXPECT_EQ(lm->s_enemyRand, c.s_enemyRand) << c.name;
        // Equality of the whole set catches a wrestler left on as well as one that is missing.
        EXPECT_EQ(ActiveRoster(*lm), c.on) << c.name;
    }
}

// The bout's published components, built the way the bout scene does.
void BuildPublishedScene() {
    // Selectors and partners share one order here, so a stored "E2" means index 1 and "E3" means
    // index 2.
    LevelManager* lm = BuildRoster({"E1", "E2", "E3"}, {"E1", "E2", "E3"});
    CreateObject({.name = "Tuning"})->AddComponent<HealthManagerAccordingLevel>();
    CreateObject({.name = "Effects"})->AddComponent<VFXManager>();
    GameObject* director = CreateObject({.name = "Director"});
    GameObject* pivot = CreateObject({.name = "Pivot", .parent = director});
    pivot->AddComponent<Animator>(
        AnimatorDef{.controller = ControllerAssets::Parse(
                        R"({"parameters": [{"name": "Zoom", "type": "int"}],
                                                      "defaultState": "Idle",
                                                      "states": [{"name": "Idle", "clip": {"length": 1}}]})",
                        "reload_zoom.json")});
    GameObject* button = CreateObject({.name = "ComboButton", .parent = director});
    button->AddComponent<Button>();
    // The references are filled in right after the component is added, before any frame runs with
    // it.
    auto* cm = director->AddComponent<ComboManager>();
    cm->cameraPivot = pivot;
    cm->playerComboButton = button;
    cm->fillButton = CreateObject({.name = "Fill", .parent = director});
    (void)lm;
}

TEST_F(LevelManagerTest, SceneReloadReplacesEveryDestroyedInstanceAndSelectsAgain) {
    // The scene is registered as a function, so each load builds new objects and new components to
    // publish.
    Engine::Get().RegisterScene("B1PublishedBout", 901, [] { BuildPublishedScene(); });
    PlayerPrefs::SetInt("Players", 1);
    PlayerPrefs::SetInt("PlayerID", 0);
    PlayerPrefs::SetString("Enemy1", "E2");
    // Mode 2 reads its level from M_LevelNumber. Level 0 there gives 100 coins and level 2 gives
    // 150, so the coins tell which load the tuning came from.
    PlayerPrefs::SetInt("Mode", 2);
    PlayerPrefs::SetInt("M_LevelNumber", 0);
    Engine::Get().LoadSceneImmediate("B1PublishedBout");
    Frames(1);
    LevelManager* first = LevelManager::level_Manager.Get();
    HealthManagerAccordingLevel* firstTuning = HealthManagerAccordingLevel::h_Instance.Get();
    // Asserted rather than expected, because the checks below read through these pointers.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstTuning, nullptr);
    ASSERT_NE(ComboManager::cm_Instance.Get(), nullptr);
    ASSERT_NE(VFXManager::vfx_Instance.Get(), nullptr);
    EXPECT_EQ(first->enemyRand_1, 1);
    EXPECT_EQ(firstTuning->coins, 100);

    // The next bout: another opponent and level.
    PlayerPrefs::SetString("Enemy1", "E3");
    PlayerPrefs::SetInt("M_LevelNumber", 2);
    // The first scene's objects are destroyed by this load, so first and firstTuning must not be
    // read through afterwards.
    Engine::Get().LoadScene("B1PublishedBout");
    Frames(2);  // loaded at the end of the first frame, started in the second
    LevelManager* second = LevelManager::level_Manager.Get();
    ASSERT_NE(second, nullptr);
    // The new index identifies the new instance. Comparing addresses would prove little, since a
    // new object may reuse the old one's memory.
    EXPECT_EQ(second->enemyRand_1, 2);
    // Shows that the selection was also applied to the new roster's objects, beyond the index
    // being set.
    EXPECT_TRUE(second->enemy[2]->ActiveSelf());
    ASSERT_NE(HealthManagerAccordingLevel::h_Instance.Get(), nullptr);
    EXPECT_EQ(HealthManagerAccordingLevel::h_Instance->coins, 150);
    // A reload that destroyed the old instances without publishing new ones would leave these two
    // null.
    EXPECT_NE(ComboManager::cm_Instance.Get(), nullptr);
    EXPECT_NE(VFXManager::vfx_Instance.Get(), nullptr);
}

}  // namespace
}  // namespace tb::test
