#pragma once
// What a player sees of the bout scene on the screen, read-only: the bars' fill, the round
// clock, which panels and controls are up, where the wrestlers stand and what they are doing.
// The autoplay bot decides from this alone and acts through pointer events on the controls.
//
//   if (BoutView::OnScreen() != shown) view = BoutView::Attach();
//   if (view->PlayerHealth() <= 5.0f) ...
#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "state/SequenceTally.h"

namespace tb {

class LevelManager;
class Slider;
class Text;

// A wrestler as the screen shows it.
struct WrestlerOnScreen {
    Vector3 position{0.0f};
    Vector3 right{0.0f};     // the wrestler's right hand side, in the ring
    bool attacking = false;  // throwing a punch or a kick
    bool down = false;       // on the canvas or getting up
    bool inStance = false;   // in the fighting stance: free to strike
    bool shown = false;      // fighting in the ring (not hidden by a scripted sequence)
};

// The career as its screens show it.
struct CareerOnScreen {
    int mode = 0;   // 1 Easy, 2 Medium, 3 Hard; 0 none chosen
    int level = 0;  // the mode's current level, 1-based; 0 without a mode
    int coins = 0;
};

class BoutView {
  public:
    // Which bout is on the screen: changes when a new bout scene is up, null on other screens.
    static const void* OnScreen();
    // The view of the bout on the screen now (an empty view on other screens).
    static BoutView Attach();
    static CareerOnScreen Career();

    // The bout this view shows is still up.
    bool Shown() const;

    // Bars' fill, 0 to 100.
    float PlayerHealth() const;
    float OpponentHealth() const;
    float PlayerStamina() const;
    // The round clock as it reads ("3:0" until the bell).
    const std::string& Clock() const;
    bool WinPanelShown() const;
    bool FailPanelShown() const;
    // The bell has rung: the fight is on (or over).
    static bool BellRung();

    WrestlerOnScreen Player() const;
    WrestlerOnScreen Opponent() const;

    // A control by its HUD name, for pointer events at its centre; null while not shown.
    GameObject* Control(const char* hudName) const;
    // The combo button glows: it is offered.
    bool ComboOffered() const;
    // Where a prop lies in the ring (by its scene name), while it lies there.
    std::optional<Vector3> PropAt(const char* propName) const;
    // The control accepts a touch at its centre: shown, enabled, and not covered.
    bool Accepts(const char* hudName) const;
    // Scripted sequences that ran to their end in this bout, per side (the report's counts).
    SequenceTally Sequences() const;

  private:
    Ref<LevelManager> roster_;
    Ref<Slider> playerHealth_;
    Ref<Slider> playerStamina_;
    Ref<Slider> opponentHealth_;
    Ref<Text> clock_;
    Ref<GameObject> winPanel_;
    Ref<GameObject> failPanel_;
};

}  // namespace tb
