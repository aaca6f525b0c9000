#pragma once
// The wrestler carousel: one wrestler shown at a time with four animated stat bars, a portrait
// strip that glides to it, the balance, and a select button (owned) or a buy button with the
// price (not owned). Selecting stores the wrestler and moves on to the mode screen.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class Image;
class Scrollbar;
class Text;

// One wrestler of the carousel, by position 1 to 11.
struct CarouselEntry {
    const char* priceKey;
    int price;  // first-run price; 0 is owned from the start
    float power, speed, health, strength;
    float stripValue;  // portrait strip scroll value that centres this wrestler
};

inline constexpr int kCarouselSize = 11;
const std::array<CarouselEntry, kCarouselSize>& CarouselTable();

class CharacterSelection : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<Ref<GameObject>> Characters;  // wrestler displays in carousel order
    Ref<GameObject> SelectButton;
    Ref<GameObject> BuyButton;
    Ref<Scrollbar> sb_Ring;  // the portrait strip's scrollbar
    Ref<GameObject> music;
    Ref<GameObject> sound;
    Ref<Image> speed;
    Ref<Image> health;
    Ref<Image> power;
    Ref<Image> strength;
    Ref<Text> coin;     // balance
    Ref<Text> buyCoin;  // price of the shown wrestler

    // Bar growth per second of frame time.
    static constexpr float kPowerRate = 0.7692308f;
    static constexpr float kSpeedRate = 0.6666667f;
    static constexpr float kHealthRate = 0.58823526f;
    static constexpr float kStrengthRate = 0.5f;

    // Runs once when the screen opens: position, price list, audio, the first wrestler shown.
    void Start() override;
    // Runs every frame: balance, buy or select button, growing bars.
    void Update() override;
    const char* TypeName() const override { return "CharacterSelection"; }

    // --- Button bindings ---------------------------------------------------------------------
    void OnClickLeft();
    void OnClickRight();
    void OnBuyChar();
    void OnSelect();
    void Back();

    // Writes the first-run price list.
    void SettingPrice();
    // Shows wrestler `num` (1 to 11): model, bar targets, and the strip glides to it.
    Routine SliderSetVal(int num);

    int Position() const { return Counter; }
    // The price of a carousel position as the screen uses it (0: owned).
    static int PriceAt(int position);

  private:
    void StartShowing(int num);

    float pow = 0.0f, spe = 0.0f, heal = 0.0f, stre = 0.0f;
    bool isFilling_Pow = false, isFilling_Spe = false, isFilling_Hea = false,
         isFilling_Stre = false;
    int Counter = 1;
};

}  // namespace tb
