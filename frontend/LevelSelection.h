#pragma once
// The bout scene's side of the level map: shows the chosen level object and the portraits of
// the wrestlers taking part, switches the on-screen controller on, records the level start and,
// in a tag-team bout, calls the second opponent in once the first one is worn down.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Image;

class LevelSelection : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<Ref<GameObject>> levels;  // exactly one is shown during a bout
    Ref<GameObject> mobileController;     // on-screen controller; hit resolution checks it
    Ref<GameObject> mobileControllerDummy;
    Ref<GameObject> fade;  // kept off during the bout
    // Portraits of the player, the partner, the first and the second opponent. They accept
    // touches only while a tag is possible.
    Ref<Image> p1;
    Ref<Image> p2;
    Ref<Image> E1;
    Ref<Image> E2;
    // Portrait sprite names, indexed like "PlayerID" / "S_Player".
    std::vector<std::string> playerImages;
    // Opponent portrait sprite names; each equals the opponent's stored name ("Enemy1"/"Enemy2").
    std::vector<std::string> enemyImages;

    // The level set-up of the running bout scene.
    static inline Ref<LevelSelection> levelSelection_Instance;

    // Runs when the bout scene becomes active: publishes the instance, controller, portraits.
    void OnEnable() override;
    // Runs once when the bout starts: shows the level object, records the level start.
    void Start() override;
    // Runs every frame: keeps the fade off, portrait touches, the opponent's tag call.
    void Update() override;
    const char* TypeName() const override { return "LevelSelection"; }

    // Whether the second opponent has been called in this bout (read-only view for checks).
    bool EnemyIsCalled() const { return enemyIsCalled; }

  private:
    // Between sequences of a tag-team bout: the wrestlers in the ring on p1 / E1, the ones
    // waiting outside on p2 / E2.
    void ShowTagTeamPortraits();

    bool enemyIsCalled = false;
    // The portraits each side started the bout with: the wrestler in the ring, the partner.
    std::string playerStart[2];
    std::string enemyStart[2];
};

}  // namespace tb
