#pragma once
// The part of the scripted-attack director's record that the fight reads and writes: which
// sequence is under way, the reactions it holds back, and the knock-out hand-over. The director
// (`ComboManager`) derives from it and publishes itself here as well as in `cm_Instance`, so
// the fight consults the record without building on the attacks.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class ComboRecord : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> cameraPivot;  // its controller has the integer "Zoom": 1 fight, 2 close

    // The record of the running bout scene; follows `ComboManager::cm_Instance`.
    static inline Ref<ComboRecord> record_Instance;

    // --- Working state -----------------------------------------------------------------------
    int enemyComboCounter = 0;       // opponent's landed blows since the last combo attempt
    bool tauntOfEnemy = false;       // the player landed a blow: the player taunts when apart
    bool tauntOfPlayer = false;      // the opponent landed a blow: the opponent taunts when apart
    bool tauntDelay = false;         // the player's taunt is playing
    bool forEnemyReaction = false;   // a blow just landed: approach moves are held
    bool forPlayerReaction = false;  // the player's blow just landed
    bool isHammerAttackHappend = false;
    bool chairAttackPressed = false;
    float cameraViewValue = 45.0f;  // main camera field of view while `cameraPivot` is active
    std::string comboPerson;
    std::string chairTablePerson;

    // Health watch of a knocked-out fighter: starts the round-end staging for the winner.
    virtual void RoundEnd(const std::string& _winner) = 0;
    // The knock-out has been handed over: the bout is decided.
    virtual bool RoundIsOver() const = 0;
    // The fight camera's turn reference while a furniture attack strikes this combo model.
    virtual GameObject& FurnitureCameraTarget(const GameObject& comboModel) const = 0;
};

}  // namespace tb
