#pragma once
// The mode screen: Easy is always open, Medium and Hard open once the career earns them. The
// chosen mode is stored in "Mode" and that mode's level map opens.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class ModeSelection : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<Ref<GameObject>> selector;  // one highlight per mode, Easy first
    Ref<GameObject> m_Lock;                 // lock icon on Medium; active means locked
    Ref<GameObject> h_Lock;                 // lock icon on Hard
    Ref<GameObject> music;                  // carries the screen's music audio source
    Ref<GameObject> sound;                  // carries the screen's effects audio source

    // Stored lock values of "M_Unlock" / "H_Unlock".
    static constexpr int kLocked = 5;
    static constexpr int kOpen = 1;

    // Runs once when the screen opens: first-run values, audio, the last mode highlighted.
    void Start() override;
    // Runs every frame: the lock icons follow the stored lock values.
    void Update() override;
    const char* TypeName() const override { return "ModeSelection"; }

    // --- Button bindings ---------------------------------------------------------------------
    void Easy();
    void Medium();
    void Hard();
    void Hell();  // there is no fourth mode
    void Back();
};

}  // namespace tb
