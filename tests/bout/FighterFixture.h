#pragma once
// A bare bout for the fighter, AI and director tests: a roster with fighting models, the combo
// director with its HUD pieces, and the level tuning. Fighters carry the shipped fighter
// controller; its clips drive "Attacking" and "Busy" in the animation phase, so a value a test
// sets holds for the steps before it (or for good with the Animator switched off).
#include <memory>
#include <string>
#include <vector>

#include "attacks/ComboManager.h"
#include "bout/HitReaction.h"
#include "bout/User_Stats.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/ControllerAsset.h"
#include "platform/Tween.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"
#include "support/EngineFixture.h"

namespace tb::test {

// The shipped fighter controller, as the bout scene gives it to every wrestler.
inline std::shared_ptr<const ControllerAsset> FighterController() {
    return ControllerAssets::Get("fighter");
}

// The shipped camera-pivot controller.
inline std::shared_ptr<const ControllerAsset> ZoomController() {
    return ControllerAssets::Get("zoom");
}

class FighterBoutFixture : public EngineFixture {
  protected:
    struct Layout {
        Vector3 playerAt{0.0f, 0.0f, 0.0f};
        Vector3 enemyAt{0.0f, 0.0f, 3.0f};
    };

    // Builds the bout; the first steps run with the first frame.
    void BuildBout(const Layout& layout) {
        roster = Make({.name = "Roster"})->AddComponent<LevelManager>();
        tuning = Make({.name = "Tuning"})->AddComponent<HealthManagerAccordingLevel>();

        GameObject* director = Make({.name = "Director"});
        GameObject* pivot = Make({.name = "CameraPivot", .parent = director});
        pivot->AddComponent<Animator>(AnimatorDef{.controller = ZoomController()});
        GameObject* comboButton = Make({.name = "ComboButton", .parent = director});
        comboButtonWidget = comboButton->AddComponent<Button>();
        fill = Make({.name = "Fill", .parent = director});
        combos = director->AddComponent<ComboManager>();
        combos->cameraPivot = pivot;
        combos->playerComboButton = comboButton;
        combos->fillButton = fill;

        player = MakeFighter("P1", "Player", layout.playerAt, Vec3::zero);
        enemy = MakeFighter("E1", "Enemy", layout.enemyAt, Vector3(0.0f, 180.0f, 0.0f));
        roster->players = {player};
        roster->playerSelector = {Make({.name = "P1Selector"})};
        roster->comboPlayers = {MakeComboModel("P1Combo", "Player")};
        roster->enemy = {enemy};
        roster->enemySelector = {Make({.name = "E1"})};
        roster->comboEnemy = {MakeComboModel("E1Combo", "Enemy")};

        // The round end's camera view and the music it stops.
        GameObject* camera = Make({.name = "Camera"});
        camera->AddComponent<PositionTween>(TweenDef{})->SetEnabled(false);
        camera->AddComponent<RotationTween>(TweenDef{})->SetEnabled(false);
        combos->_Camera = camera;
        // Props lying well out of reach, and the hammer button hidden.
        chair = Make({.name = "Chair", .position = {20.0f, 0.0f, 0.0f}});
        stairs = Make({.name = "Stairs", .position = {-20.0f, 0.0f, 0.0f}});
        table = Make({.name = "Table", .position = {0.0f, 0.0f, 20.0f}});
        hammer = Make({.name = "Hammer", .position = {0.0f, 0.0f, -20.0f}});
        hammerButton = Make({.name = "HammerButton", .active = false});
        combos->chairOnGround = chair;
        combos->stairOnGround = stairs;
        combos->tableOnGround = table;
        combos->hammerOnGround = hammer;
        combos->hammerAttackButton = hammerButton;
        GameObject* music = Make({.name = "Music"});
        music->AddComponent<AudioSource>(AudioSourceDef{});
        combos->boutMusic = music;
    }

    GameObject* MakeComboModel(const std::string& name, const std::string& tag) {
        GameObject* m = Make({.name = name, .tag = tag, .active = false});
        m->AddComponent<Animator>(AnimatorDef{.controller = FighterController()});
        return m;
    }

    GameObject* MakeFighter(const std::string& name, const std::string& tag, Vector3 at,
                            Vector3 euler) {
        GameObject* f = Make({.name = name, .tag = tag, .position = at, .euler = euler});
        f->AddComponent<Animator>(AnimatorDef{.controller = FighterController()});
        f->AddComponent<User_Stats>();
        f->AddComponent<HitReaction>();
        return f;
    }

    static User_Stats& Stats(GameObject* f) { return *f->GetComponent<User_Stats>(); }
    static Animator& Anim(GameObject* f) { return *f->GetComponent<Animator>(); }

    LevelManager* roster = nullptr;
    HealthManagerAccordingLevel* tuning = nullptr;
    ComboManager* combos = nullptr;
    Button* comboButtonWidget = nullptr;
    GameObject* fill = nullptr;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
    GameObject* chair = nullptr;
    GameObject* stairs = nullptr;
    GameObject* table = nullptr;
    GameObject* hammer = nullptr;
    GameObject* hammerButton = nullptr;
};

}  // namespace tb::test
