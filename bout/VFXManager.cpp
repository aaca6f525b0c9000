/*
 * Moves shared effect objects to an impact and plays them there, so one object serves hit after
 * hit.
 */
#include "bout/VFXManager.h"

#include "platform/Particles.h"

namespace tb {

void VFXManager::Start() {
    if (vfx_Instance == nullptr) vfx_Instance = this;
}

void VFXManager::PlayAt(const Ref<GameObject>& effect, Vector3 position,
                        const Quaternion& rotation) {
    GameObject& fx = *effect;
    // Posed before activation, so a switched-off effect does not appear at its previous place.
    fx.SetPositionAndRotation(position, rotation);
    fx.SetActive(true);
    if (auto* particles = fx.GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace tb
