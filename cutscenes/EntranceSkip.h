#pragma once
// Skipping a running entrance: a tap anywhere, or Enter or Escape, goes straight to the bout
// through the entrance switch and the opening switch. Only while an entrance plays, and never
// on the tap that started it.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class EntranceSkip : public Component {
  public:
    std::vector<Ref<GameObject>> entrances;  // the three entrance roots

    // Runs every frame: watches for the skip while an entrance plays.
    void Update() override;
    const char* TypeName() const override { return "EntranceSkip"; }

    // Ends the running entrance now.
    void Skip();

  private:
    bool armed_ = false;  // an entrance has been playing since an earlier frame
};

}  // namespace tb
