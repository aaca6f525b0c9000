/*
 * Treats a price of 0 as owned and writes the badge only when its state differs.
 */
#include "frontend/OwnedMark.h"

#include "frontend/CharacterSelection.h"

namespace tb {

void OwnedMark::Update() {
    const bool forSale = CharacterSelection::PriceAt(position) != 0;
    if (badge->ActiveSelf() != forSale) badge->SetActive(forSale);
}

}  // namespace tb
