#pragma once
// The bout scene's opening switch. At every load of the scene it draws the tag-team partner:
// a wrestler other than the player's own, written to "S_Player" before the roster reads it.
// Then it opens the pre-bout part (the entrance selection and the entrances), or after a
// restart the bout at once.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class OnStart : public Component {
  public:
    Ref<GameObject> cutScene;  // root of the pre-bout part
    Ref<GameObject> gameplay;  // root of the bout
    Ref<GameObject> camera;    // switched off at the first step
    int rand = 0;              // the last partner drawn

    // The opening switch of the running scene.
    static inline Ref<OnStart> _Start;

    // Wrestlers a partner is drawn from (indices 0 to kWrestlers - 1).
    static constexpr int kWrestlers = 11;

    // Runs when the scene's objects become active, before any first step: both parts hidden,
    // the partner draw.
    void OnEnable() override;
    // Runs once before the first frame step: publishes the switch, opens the pre-bout part or,
    // after a restart, the bout.
    void Start() override;
    const char* TypeName() const override { return "OnStart"; }

    // Draws until the wrestler differs from "PlayerID", then stores it under "S_Player".
    void DrawPartner();
    // The bout, and the pre-bout part hidden.
    void OnSkip();
};

}  // namespace tb
