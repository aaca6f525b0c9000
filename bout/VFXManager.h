#pragma once
// The bout's shared impact effects. Hit resolution, combos, the hammer and the furniture
// attacks place one of these at the point of impact and play it (or copy `c_Attack`).
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

class VFXManager : public Component {
  public:
    Ref<GameObject> punch_VFX;   // landed punches
    Ref<GameObject> kick_VFX;    // landed kicks, heavy hammer blow
    Ref<GameObject> combo1_VFX;  // combo hits 1..3; combo3 also the light hammer blow
    Ref<GameObject> combo2_VFX;
    Ref<GameObject> combo3_VFX;
    Prefab c_Attack;  // template copied for each furniture hit

    // The effects of the running bout scene.
    static inline Ref<VFXManager> vfx_Instance;

    // Runs once before the first step: publishes the instance unless a live one is.
    void Start() override;
    const char* TypeName() const override { return "VFXManager"; }

    // Puts an effect object at a pose, switches it on and plays its particle system (if it has
    // one). A missing effect object stops the caller's step.
    static void PlayAt(const Ref<GameObject>& effect, Vector3 position, const Quaternion& rotation);
};

}  // namespace tb
