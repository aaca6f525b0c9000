#pragma once
// The carousel's name plate: shows the name of the wrestler on show.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class CharacterSelection;
class Text;

class CarouselNamePlate : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<CharacterSelection> screen;
    Ref<Text> label;
    std::vector<std::string> names;  // in carousel order

    // Runs every frame: the label follows the carousel's position.
    void Update() override;
    const char* TypeName() const override { return "CarouselNamePlate"; }
};

}  // namespace tb
