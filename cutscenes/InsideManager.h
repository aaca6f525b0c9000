#pragma once
// On the inside zone (a trigger volume in the exit corner): tells the combo director which
// fighters stand in it. Both in it leaves no room for a scripted two-wrestler move.
#include "platform/Component.h"

namespace tb {

class InsideManager : public Component {
  public:
    // Physics trigger callbacks of the zone.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    const char* TypeName() const override { return "InsideManager"; }
};

}  // namespace tb
