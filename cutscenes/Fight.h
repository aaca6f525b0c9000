#pragma once
// The entrance selection screen: the player previews the dance, car and run entrances, picks
// one ("Entry" 1, 2, 3), confirms and starts it. Behind the screen the cut-scene models of this
// bout stand at their placement points.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Fight : public Component {
  public:
    std::vector<Ref<GameObject>> Enemy;
    std::vector<Ref<GameObject>> Player;  // at least two models
    Ref<GameObject> EP1;
    Ref<GameObject> EP2;
    Ref<GameObject> PP1;
    Ref<GameObject> PP2;
    Ref<GameObject> letFightUI;  // the fight control, shown once confirmed
    Ref<GameObject> letsFightChar;
    Ref<GameObject> cutSelection;  // the panel of entrance buttons
    Ref<GameObject> letsFightObj;  // shown while selecting
    Ref<GameObject> camera;
    Ref<GameObject> allCutSceneManager;  // the entrance switch's object, inactive until the fight
    Ref<GameObject> playerDanceUI;       // selected marks of the three buttons
    Ref<GameObject> carDanceUI;
    Ref<GameObject> victoryDanceUI;
    Ref<GameObject> playerDance;  // previews
    Ref<GameObject> carDance;
    Ref<GameObject> victoryDance;
    Ref<GameObject> player_Dance;  // shown for the whole selection
    Ref<GameObject> car_Dance;
    Ref<GameObject> victory_Dance;
    Ref<GameObject> music;
    Ref<GameObject> sound;
    int rand = 0;  // the last partner drawn

    // Runs once when the pre-bout part is opened: the dance entrance chosen, models placed.
    void Start() override;
    const char* TypeName() const override { return "Fight"; }

    // The entrance buttons.
    void CutSceneManager_Dance();
    void CutSceneManager_CarDance();
    void CutSceneManager_Victory();
    // Confirm, then fight: the chosen entrance starts.
    void DoneFight();
    void LetsFight();
    // Back to the level map.
    void Back();

  private:
    void DrawPartner();
    void PlaceModels();
    void Choose(int entry);
};

}  // namespace tb
