// The mode screen: first-run writes, locks that follow the stored values, and the way on.
#include "frontend/ModeSelection.h"

#include <string>

#include "frontend/CareerFixture.h"
#include "platform/SettingsStore.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/ModesSelectionScene.h"

namespace tb::test {
namespace {

// Opens the mode screen on different stored careers and checks what it writes back, which selector
// is lit and which locks show. The stored values drive the screen: "Mode" is 1 to 3, while
// "M_Unlock" and "H_Unlock" hold 1 for open and 5 for locked. Values set before Open test the
// start-up repair, and values set after it test the per-frame refresh. Taps then either change
// "Mode" and load the next scene or, on a locked mode, do nothing.
class ModeSelectionTest : public CareerFixture {
  protected:
    ModeSelection& Screen() { return The<ModeSelection>(); }
    // Gives the lit selector counted from 1, 0 when none is lit, and -1 when several are: with the
    // first two lit, the value goes from 1 to -1, and a third keeps it at -1.
    int Highlighted() {
        int lit = 0;
        for (size_t i = 0; i < Screen().selector.size(); ++i)
            if (Screen().selector[i]->ActiveSelf()) lit = lit ? -1 : static_cast<int>(i) + 1;
        return lit;
    }
};

TEST_F(ModeSelectionTest, FreshCareerHighlightsEasyWithBothHarderModesLocked) {
    Open("Modes Selection");
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("M_Unlock"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("H_Unlock"), 5);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_TRUE(Screen().m_Lock->ActiveSelf());
    EXPECT_TRUE(Screen().h_Lock->ActiveSelf());
}

TEST_F(ModeSelectionTest, LockedModesStayOnTheScreenAndWriteNothing) {
    Open("Modes Selection");
    Tap(modes::kMediumButton);
    Tap(modes::kHardButton);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_EQ(Scene(), "Modes Selection");
}

TEST_F(ModeSelectionTest, AnOpenedModeLosesItsLockOnTheNextFrameAndOpensItsMap) {
    Open("Modes Selection");
    PlayerPrefs::SetInt("M_Unlock", 1);
    Frames(1);
    EXPECT_FALSE(Screen().m_Lock->ActiveSelf());
    Tap(modes::kMediumButton);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
    EXPECT_EQ(Scene(), "Level Selection");
    Frames(1);
    // The scene name does not depend on the mode, so finding the street strip is what shows that
    // mode 2 got its own map.
    EXPECT_NE(Engine::Get().Find(levelmap::kStreetStrip), nullptr);
}

TEST_F(ModeSelectionTest, ReturningFromAHardBoutHighlightsHard) {
    PlayerPrefs::SetInt("Mode", 3);
    PlayerPrefs::SetInt("M_Unlock", 1);
    PlayerPrefs::SetInt("H_Unlock", 1);
    Open("Modes Selection");
    EXPECT_EQ(Highlighted(), 3);
    Tap(modes::kEasyButton);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
}

TEST_F(ModeSelectionTest, HandEditedValuesOpenAtEasyWithTheModesLocked) {
    // 7 lies outside 1 to 3, and -3 and 1000 are neither 1 nor 5. The screen must write defaults
    // over them, so later readers of the store never meet them.
    PlayerPrefs::SetInt("Mode", 7);
    PlayerPrefs::SetInt("M_Unlock", -3);
    PlayerPrefs::SetInt("H_Unlock", 1000);
    Open("Modes Selection");
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("M_Unlock"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("H_Unlock"), 5);
}

TEST_F(ModeSelectionTest, BackReturnsToTheCarousel) {
    Open("Modes Selection");
    Tap(modes::kBackButton);
    EXPECT_EQ(Scene(), "Character Selection");
}

}  // namespace
}  // namespace tb::test
