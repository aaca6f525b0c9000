// The wrestler carousel: the price list written once, purchases only when the balance exceeds
// the price, selection, the arrows, the bars, the strip glide and hand-edited values.
#include "frontend/CharacterSelection.h"

#include "frontend/CarouselNamePlate.h"

#include <string>

#include "frontend/CareerFixture.h"
#include "platform/Image.h"
#include "platform/Scrollbar.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "scenes/CharacterSelectionScene.h"

namespace tb::test {
namespace {

// Opens the game's carousel scene through CareerFixture and drives it by taps or by direct calls
// to its handlers, with PlayerPrefs as both input and result. Prices, ownership, balance and the
// chosen wrestler all live there, so a test seeds them before Open(). SettingPrice has to be
// seeded as well when a test brings its own prices, or the first visit writes the list over them.
// Positions on the carousel count from 1, while the stored PlayerID and the table count from 0.
class CharacterSelectionTest : public CareerFixture {
  protected:
    // Looked up on every call, so it stays valid after Open() has replaced the scene.
    CharacterSelection& Screen() { return The<CharacterSelection>(); }
    // The carousel position whose display is shown, 1-based; 0 when none or several.
    int Shown() {
        int shown = 0;
        // The first active display sets its position and a further one turns it to -1, which stays
        // -1 and is returned as 0. This overload hides the fixture's Shown(name) here, but
        // Tap(name) still uses that one.
        for (size_t i = 0; i < Screen().Characters.size(); ++i)
            if (Screen().Characters[i]->ActiveSelf()) shown = shown ? -1 : static_cast<int>(i) + 1;
        return std::max(shown, 0);
    }
};

TEST_F(CharacterSelectionTest, FirstVisitWritesThePriceListOnceAndShowsTheFirstWrestler) {
    PlayerPrefs::SetInt("Coin", 500);
    Open("Character Selection");
    Frames(1);
    // The value 2 marks the list as written; later tests store it first to keep their own prices.
    EXPECT_EQ(PlayerPrefs::GetInt("SettingPrice"), 2);
    for (const CarouselEntry& e : CarouselTable())
        EXPECT_EQ(PlayerPrefs::GetInt(e.priceKey), e.price) << e.priceKey;
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Screen().SelectButton->ActiveSelf());
    EXPECT_FALSE(Screen().BuyButton->ActiveSelf());
    EXPECT_EQ(Screen().coin->text, " 500");

    // A bought wrestler stays bought: the list is never written again.
    PlayerPrefs::SetInt("P2", 0);
    // P2 holds both price and ownership, 0 meaning bought. Writing the list again would put 800
    // back and take the wrestler away.
    Open("Character Selection");
    EXPECT_EQ(PlayerPrefs::GetInt("P2"), 0);
}

struct PurchaseCase {
    const char* name;
    int balance;
    bool bought;
};

class CharacterSelectionPurchaseTest : public CharacterSelectionTest,
                                       public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(CharacterSelectionPurchaseTest, BuysOnlyWhenTheBalanceExceedsThePrice) {
    const PurchaseCase& c = GetParam();
    PlayerPrefs::SetInt("Coin", c.balance);
    Open("Character Selection");
    // One step right leads to position 2, whose price is stored under P2.
    Tap(carousel::kRightButton);
    Frames(2);
    ASSERT_TRUE(Screen().BuyButton->ActiveSelf());
    EXPECT_EQ(Screen().buyCoin->text, " 800");
    Tap(carousel::kBuyButton);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("P2"), c.bought ? 0 : 800);
    // With 801 the purchase leaves 1; with exactly 800 it is refused and both the balance and the
    // price stay.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.bought ? c.balance - 800 : c.balance);
    EXPECT_EQ(Screen().SelectButton->ActiveSelf(), c.bought);
    EXPECT_EQ(Screen().coin->text, " " + std::to_string(PlayerPrefs::GetInt("Coin")));
}

INSTANTIATE_TEST_SUITE_P(CharacterSelection, CharacterSelectionPurchaseTest,
                         ::testing::Values(PurchaseCase{"EqualToThePrice", 800, false},
                                           PurchaseCase{"OneMore", 801, true},
                                           PurchaseCase{"Short", 500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterSelectionTest, SelectingStoresTheWrestlerAndMovesOnToTheModes) {
    PlayerPrefs::SetInt("SettingPrice", 2);
    PlayerPrefs::SetInt("P4", 0);
    Open("Character Selection");
    // Three steps from position 1 reach position 4, which is stored as PlayerID 3.
    for (int i = 0; i < 3; ++i)
        Tap(carousel::kRightButton);
    Frames(2);
    Tap(carousel::kSelectButton);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerID"), 3);
    EXPECT_EQ(Scene(), "Modes Selection");
}

TEST_F(CharacterSelectionTest, NamePlateFollowsTheWrestlerOnShow) {
    Open("Character Selection");
    Tap(carousel::kRightButton);
    Frames(1);
    const auto& plate = The<CarouselNamePlate>();
    EXPECT_EQ(plate.label->text, plate.names.at(1));
}

TEST_F(CharacterSelectionTest, SelectOnAWrestlerForSaleDoesNothing) {
    Open("Character Selection");
    // The handlers are called directly because the select button isn't on show for an unbought
    // wrestler; the refusal has to come from OnSelect() itself.
    Screen().OnClickRight();
    Screen().OnSelect();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerID"), 0);
    EXPECT_EQ(Scene(), "Character Selection");
}

TEST_F(CharacterSelectionTest, OpensAtTheStoredWrestlerAndTheStripGlidesToIt) {
    PlayerPrefs::SetInt("PlayerID", 5);
    Open("Character Selection");
    EXPECT_EQ(Screen().Position(), 6);
    EXPECT_EQ(Shown(), 6);
    // The strip moves over time, so the clock runs on before its value is compared with the
    // table's entry for position 6, index 5.
    Advance(1.2f);
    EXPECT_NEAR(Screen().sb_Ring->value, CarouselTable()[5].stripValue, 1e-3f);
}

TEST_F(CharacterSelectionTest, ArrowsStopAtTheEndsAndRefillTheBars) {
    Open("Character Selection");
    Advance(2.0f);
    EXPECT_NEAR(Screen().power->fillAmount, 0.2f, 0.02f);
    EXPECT_NEAR(Screen().strength->fillAmount, 0.3f, 0.02f);
    // At the first position the arrow can't move, yet the press still empties the bars.
    Screen().OnClickLeft();
    EXPECT_EQ(Screen().Position(), 1);
    EXPECT_EQ(Screen().power->fillAmount, 0.0f) << "the bars start again from empty";
    // Ten presses go from 1 to 11; the other two push against the end.
    for (int i = 0; i < 12; ++i)
        Screen().OnClickRight();
    EXPECT_EQ(Screen().Position(), 11);
    Advance(2.5f);
    EXPECT_EQ(Shown(), 11);
    EXPECT_NEAR(Screen().strength->fillAmount, 1.0f, 0.02f);
    EXPECT_NEAR(Screen().speed->fillAmount, 0.95f, 0.02f);
}

TEST_F(CharacterSelectionTest, HandEditedValuesStayWithinTheRoster) {
    // Without this mark, opening the screen would write the price list and replace the negative
    // price under test.
    PlayerPrefs::SetInt("SettingPrice", 2);
    PlayerPrefs::SetInt("PlayerID", 99);
    PlayerPrefs::SetInt("P11", -300);
    PlayerPrefs::SetInt("Coin", 1000);
    Open("Character Selection");
    Frames(1);
    EXPECT_EQ(Shown(), 1) << "read as the first wrestler, as the bout reads it";
    for (int i = 0; i < 10; ++i)
        Screen().OnClickRight();
    Frames(1);
    // A negative price costs the listed price rather than paying the buyer.
    EXPECT_EQ(Screen().buyCoin->text, " 4500");
    // Taken as stored, -300 would be below the balance and the purchase would raise it to 1300. At
    // the listed 4500 the buyer with 1000 is refused and the balance stays.
    Screen().OnBuyChar();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1000);
}

TEST_F(CharacterSelectionTest, BackHidesTheBannerAndReturnsToTheMainMenu) {
    Open("Character Selection");
    Tap(carousel::kBackButton);
    // The recording ads service counts calls, so a second hide on the way out would fail as well
    // as a missing one.
    EXPECT_EQ(fakes.ads->Count("HideBanner"), 1);
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace tb::test
