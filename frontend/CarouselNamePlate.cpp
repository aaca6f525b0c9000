/*
 * Copies the shown wrestler's name to the label, turning the one-based position into an index.
 */
#include "frontend/CarouselNamePlate.h"

#include "frontend/CharacterSelection.h"
#include "platform/Text.h"

namespace tb {

void CarouselNamePlate::Update() {
    const std::string& name = At(names, screen->Position() - 1);
    if (label->text != name) label->text = name;
}

}  // namespace tb
