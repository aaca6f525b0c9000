#pragma once
// The level map: the current mode's ten levels on a scrolling strip (ring for Easy, street for
// Medium, cage for Hard), each a button with a lock icon and its opponents' portraits. It opens
// the levels the career has earned, scrolls to the newest one, and starts an open level.
//
// Each level button has, as children in this order: an unused child, the lock icon (active
// means locked) and the first opponent's portrait image, whose own first child is the second
// opponent's portrait (a sprite "E1" to "E11" makes it a tag-team level).
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class Scrollbar;

// Scroll value that shows level n (index n - 1) of a strip of ten.
inline constexpr std::array<float, 10> kLevelScrollTable{0.0f,  0.115f, 0.23f, 0.34f, 0.45f,
                                                         0.56f, 0.67f,  0.78f, 0.89f, 1.0f};

class Levels : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<Scrollbar> sb_Ring;    // Easy strip
    Ref<Scrollbar> sb_Street;  // Medium strip
    Ref<Scrollbar> sb_Cage;    // Hard strip
    std::vector<Ref<GameObject>> levels_E;
    std::vector<Ref<GameObject>> levels_H;
    std::vector<Ref<GameObject>> levels_M;
    // Two objects per mode; only the current mode's two are active.
    Ref<GameObject> E, M, H;
    Ref<GameObject> Easy, Medium, Hard;

    static constexpr int kLevelsPerMode = 10;

    // Runs once when the map opens: the current mode's strip, its open levels and the scroll.
    void Start() override;
    const char* TypeName() const override { return "Levels"; }

    // Level button `levelNumber` (1 to 10): starts the level when it is open.
    void SelectedLevel(int levelNumber);
    // Loads the bout through the loading screen.
    void Play();
    // Back button: to the mode screen.
    void Back();

    // Scroll sequences of the three strips, to the newest open level.
    Routine WaitforWhile_Ring();
    Routine WaitforWhile_Street();
    Routine WaitforWhile_Cage();

  private:
    Routine ScrollToNewest(Ref<Scrollbar> bar, const char* unlockKey);
};

}  // namespace tb
