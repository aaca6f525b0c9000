#pragma once
// Arena dressing: gives each bout a random crowd look and ring-mat look by swapping the main
// textures of shared materials (every object using them changes at once).
#include "platform/Component.h"

namespace tb {

struct Material;

class CrowdAndRingTexture : public Component {
  public:
    // `crowd1`/`crowd2` are what the crowd uses, `ring1` what the ring mat uses; the others
    // only lend their textures.
    Material* crowd1 = nullptr;
    Material* crowd2 = nullptr;
    Material* crowd3 = nullptr;
    Material* crowd4 = nullptr;
    Material* crowd5 = nullptr;
    Material* crowd6 = nullptr;
    Material* ring1 = nullptr;
    Material* ring2 = nullptr;
    Material* ring3 = nullptr;
    Material* ring4 = nullptr;

    // Runs once per bout scene: draws the crowd look, then the ring look.
    void Start() override;
    const char* TypeName() const override { return "CrowdAndRingTexture"; }
};

}  // namespace tb
