#pragma once
// The entrance switch: activated by the selection screen's fight control, it switches on the
// entrance stored under "Entry" (1 dance, 2 car, 3 run); its end operations replace the
// entrance by the bout.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class AllCutSceneManager : public Component {
  public:
    Ref<GameObject> car_PlayerEntry;
    Ref<GameObject> run_Entry;
    Ref<GameObject> dance_Entry;
    Ref<GameObject> gameplay;
    Ref<GameObject> sound;  // silenced when the switch starts and when an entrance ends

    // The entrance switch of the running scene.
    static inline Ref<AllCutSceneManager> all_Instance;

    // Runs when the fight control activates the switch: starts the chosen entrance.
    void OnEnable() override;
    const char* TypeName() const override { return "AllCutSceneManager"; }

    // Hand-overs to the bout.
    void GamePlay_CarCut();
    void GamePlay_DanceCut();
    void GamePlay_RunCut();
    // The skip control: the bout at once, whichever entrance was playing, with nothing of the
    // entrance left pending (delayed calls and timed sequences of its components included).
    void OnSkip();

  private:
    void ToBout(const char* how);
};

}  // namespace tb
