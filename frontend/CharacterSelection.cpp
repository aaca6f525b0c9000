/*
 * Runs the carousel from one number, Counter, a position from 1 to 11 that selects the table row,
 * the display and the price. Start restores it and the arrows move it; both then start
 * SliderSetVal, which swaps the model, empties the bars and sets their targets, while Update grows
 * the bars and picks the buy or select button. Prices and balance live in the settings store, so a
 * purchase shows at the next Update without a further call.
 */
#include "frontend/CharacterSelection.h"

#include <algorithm>
#include <string>

#include "frontend/ScrollGlide.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Scrollbar.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "state/AudioSwitch.h"

namespace tb {

namespace {

// Scroll distance between neighbouring portraits: position 4 sits at 3 * 0.0108 = 0.0324, position
// 11 at 0.108.
constexpr float kStripStep = 0.0108f;

constexpr std::array<CarouselEntry, kCarouselSize> kTable{{
    {"P1", 0, 0.2f, 0.25f, 0.25f, 0.3f, 0 * kStripStep},
    {"P2", 800, 0.25f, 0.4f, 0.3f, 0.35f, 1 * kStripStep},
    {"P3", 1200, 0.3f, 0.35f, 0.55f, 0.4f, 2 * kStripStep},
    {"P4", 1400, 0.6f, 0.45f, 0.45f, 0.5f, 3 * kStripStep},
    {"P5", 2000, 0.45f, 0.2f, 0.5f, 0.55f, 4 * kStripStep},
    {"P6", 2400, 0.5f, 0.6f, 0.4f, 0.65f, 5 * kStripStep},
    {"P7", 2800, 0.6f, 0.65f, 0.85f, 0.7f, 6 * kStripStep},
    {"P8", 3200, 0.7f, 0.35f, 0.75f, 0.8f, 7 * kStripStep},
    {"P9", 3600, 0.8f, 0.45f, 0.85f, 0.7f, 8 * kStripStep},
    {"P10", 4000, 0.85f, 0.8f, 0.9f, 0.85f, 9 * kStripStep},
    {"P11", 4500, 0.9f, 0.95f, 0.95f, 1.0f, 10 * kStripStep},
}};

const CarouselEntry& EntryAt(int position) {
    return At(kTable, position - 1);
}

// One bar grows toward its target until it gets there.
void Grow(Image& bar, float rate, float target, bool& reached) {
    // The flag means the bar has finished, so the isFilling_ members passed in here are false
    // while their bars still grow.
    if (reached) return;
    bar.fillAmount += Time::deltaTime * rate;
    if (bar.fillAmount >= target) reached = true;
}

}  // namespace

const std::array<CarouselEntry, kCarouselSize>& CarouselTable() {
    return kTable;
}

int CharacterSelection::PriceAt(int position) {
    const CarouselEntry& entry = EntryAt(position);
    const int stored = PlayerPrefs::GetInt(entry.priceKey);
    // Only a hand-edited store holds a negative price; paying it would add coins.
    return stored < 0 ? entry.price : stored;
}

void CharacterSelection::Start() {
    // A stored wrestler outside the roster reads as the first one, as it does in the bout.
    const int stored = PlayerPrefs::GetIndex("PlayerID", kCarouselSize);
    // The stored id counts from 0 and Counter from 1: a stored 3 opens position 4. A stored 0
    // leaves Counter at its initial 1, which is the same wrestler.
    if (stored != 0) Counter = stored + 1;
    isFilling_Pow = isFilling_Spe = isFilling_Hea = isFilling_Stre = false;
    pow = 0.2f;
    spe = 0.25f;
    heal = 0.25f;
    stre = 0.3f;
    // The marker lets the price list be written once. Writing it on a later visit would put the
    // price back on wrestlers already bought, since ownership is just a stored price of 0.
    if (PlayerPrefs::GetInt("SettingPrice") == 0) {
        PlayerPrefs::SetInt("SettingPrice", 2);
        SettingPrice();
    }
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
    StartShowing(Counter);
}

void CharacterSelection::SettingPrice() {
    for (const CarouselEntry& entry : kTable)
        PlayerPrefs::SetInt(entry.priceKey, entry.price);
}

void CharacterSelection::StartShowing(int num) {
    StartCoroutine(SliderSetVal(num), "SliderSetVal");
}

Routine CharacterSelection::SliderSetVal(int num) {
    const CarouselEntry& entry = EntryAt(num);
    speed->fillAmount = 0.0f;
    health->fillAmount = 0.0f;
    power->fillAmount = 0.0f;
    strength->fillAmount = 0.0f;
    // Hiding every display first means the routine needn't know which one was shown before.
    for (const Ref<GameObject>& character : Characters)
        character->SetActive(false);
    At(Characters, num - 1)->SetActive(true);

    pow = entry.power;
    spe = entry.speed;
    heal = entry.health;
    stre = entry.strength;
    // Clearing the flags restarts the growth; without it, bars that had finished for the last
    // wrestler would stay at the zero set above.
    isFilling_Pow = isFilling_Spe = isFilling_Hea = isFilling_Stre = false;

    for (float t = 0.0f; !GlideStep(*sb_Ring, entry.stripValue, t);)
        co_await NextFrame{};
}

void CharacterSelection::Update() {
    coin->text = " " + std::to_string(PlayerPrefs::GetInt("Coin"));
    const int price = PriceAt(Counter);
    // Both buttons follow the same price, so exactly one of them is active.
    BuyButton->SetActive(price != 0);
    SelectButton->SetActive(price == 0);
    if (price != 0) buyCoin->text = " " + std::to_string(price);

    // Rates are fixed, so a higher stat takes longer to fill: power 0.2 needs about 0.26 s, power
    // 0.9 about 1.17 s.
    Grow(*power, kPowerRate, pow, isFilling_Pow);
    Grow(*speed, kSpeedRate, spe, isFilling_Spe);
    Grow(*health, kHealthRate, heal, isFilling_Hea);
    Grow(*strength, kStrengthRate, stre, isFilling_Stre);
}

void CharacterSelection::OnClickLeft() {
    // The position stops at the end instead of wrapping round. A click there still shows the same
    // wrestler again and refills the bars.
    Counter = std::max(1, Counter - 1);
    StartShowing(Counter);
}

void CharacterSelection::OnClickRight() {
    Counter = std::min(kCarouselSize, Counter + 1);
    StartShowing(Counter);
}

void CharacterSelection::OnBuyChar() {
    const int price = PriceAt(Counter);
    const int balance = PlayerPrefs::GetInt("Coin");
    // A balance equal to the price is not enough.
    if (price == 0 || balance <= price) return;
    // With a price of 800, a balance of 801 buys and leaves 1. The 0 stored next is what marks the
    // wrestler as owned.
    PlayerPrefs::SetInt("Coin", balance - price);
    PlayerPrefs::SetInt(EntryAt(Counter).priceKey, 0);
}

void CharacterSelection::OnSelect() {
    // The select button shows only for an owned wrestler; a stray call changes nothing either.
    if (PriceAt(Counter) != 0) return;
    PlayerPrefs::SetInt("PlayerID", Counter - 1);
    Engine::Get().LoadScene("Modes Selection");
}

void CharacterSelection::Back() {
    Ads::Get().HideBanner();
    Engine::Get().LoadScene("MainMenu");
}

}  // namespace tb
