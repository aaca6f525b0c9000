// Keys that stand for on-screen buttons: held as a thumb holds them, one press acting once, only
// on buttons a tap could reach, and the key's name shown on the button.
#include "platform/KeyShortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"
#include "platform/PressAnimation.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Each test builds its buttons on a fresh canvas and reads what happened from one journal string,
// so a single comparison checks which callbacks ran, in what order and how often.
class KeyShortcutTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = Make({.name = "Canvas"});
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // Key labels belong to Input and not to the scene, so one left set would put a hint on the
        // next test's buttons.
        Input::ClearKeyLabels();
        EngineFixture::TearDown();
    }
    // A button that notes its presses, releases and clicks, with a key.
    GameObject* KeyButton(GameObject* parent, const std::string& name, const char* key,
                          Vector2 at = {0, 0}) {
        GameObject* o = Make({.name = name, .parent = parent});
        o->AddComponent<UIRect>(UIRectDef{.position = at, .size = {160, 160}});
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // The name is captured by copy because the callbacks run long after this call has
        // returned.
        b->onPress.push_back([this, name] { journal += name + ":press "; });
        b->onRelease.push_back([this, name] { journal += name + ":release "; });
        b->onClick.push_back([this, name] { journal += name + ":click "; });
        o->AddComponent<KeyShortcut>(KeyShortcutDef{.inputButton = key});
        return o;
    }
    GameObject* canvas = nullptr;
    std::string journal;
};

TEST_F(KeyShortcutTest, AHeldKeyHoldsItsButtonPressedAndAnimatedUntilLetGo) {
    GameObject* punch = KeyButton(canvas, "punch", "Punch");
    auto* animation = punch->AddComponent<PressAnimation>();
    Frames(1);
    Input::Feed().PressButton("Punch");
    Frames(3);
    // The click comes with the press and not with the release, and three frames of holding add no
    // second one.
    EXPECT_EQ(journal, "punch:press punch:click ");
    EXPECT_TRUE(punch->GetComponent<Button>()->IsPressed()) << "tinted as under a thumb";
    EXPECT_TRUE(animation->IsAnimating());
    EXPECT_LT(punch->LocalScale().x, 1.0f);
    Input::Feed().ReleaseButton("Punch");
    Frames(1);
    EXPECT_EQ(journal, "punch:press punch:click punch:release ");
    EXPECT_FALSE(punch->GetComponent<Button>()->IsPressed());
}

// With interactable off the press and the click are dropped, yet the release is still reported,
// even though no press came before it.
TEST_F(KeyShortcutTest, ANonInteractableButtonIgnoresTheKeyButStillLetsGo) {
    GameObject* punch = KeyButton(canvas, "punch", "Punch");
    punch->GetComponent<Button>()->interactable = false;
    Input::Feed().TapButton("Punch");
    Frames(3);
    EXPECT_EQ(journal, "punch:release ");
}

// The pause button opens a panel whose resume button shares the back key: one press opens it,
// the next closes it, never both in one frame.
TEST_F(KeyShortcutTest, TheBackKeyActsOnceOnTheTopMostButtonItCanReach) {
    GameObject* pause = KeyButton(canvas, "pause", KeyShortcut::kBack, {0, -250});
    GameObject* panel = Make({.name = "panel", .parent = canvas});
    panel->AddComponent<UIRect>(UIRectDef{.anchor = Anchor::Stretch});
    panel->AddComponent<Image>();
    GameObject* resume = KeyButton(panel, "resume", KeyShortcut::kBack);
    // The panel starts closed, so at the first press only the pause button can be reached. Once
    // open it is stretched over the canvas and covers that button.
    panel->SetActive(false);
    pause->GetComponent<Button>()->onClick.push_back([panel] { panel->SetActive(true); });
    resume->GetComponent<Button>()->onClick.push_back([panel] { panel->SetActive(false); });
    Frames(1);

    Input::Feed().Back();
    Frames(1);
    // Back is a single event with no hold, so press, click and release all come within one frame.
    EXPECT_EQ(journal, "pause:press pause:click pause:release ");
    // If resume had answered the same press, the panel would already be closed again here.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(Engine::Get().GetSystem<UISystem>().KeyTaken(KeyShortcut::kBack))
        << "a screen-wide back handler can see the key was used";
    journal.clear();
    Input::Feed().Back();
    Frames(1);
    EXPECT_EQ(journal, "resume:press resume:click resume:release ")
        << "the pause button lies under the panel";
    EXPECT_FALSE(panel->ActiveSelf());
}

// The panel is made after the button and lies over it, so the key finds nothing it may press and
// is not marked as taken.
TEST_F(KeyShortcutTest, AKeyLeavesAButtonUnderAPanelAlone) {
    KeyButton(canvas, "punch", "Punch");
    GameObject* panel = Make({.name = "panel", .parent = canvas});
    panel->AddComponent<UIRect>(UIRectDef{.anchor = Anchor::Stretch});
    panel->AddComponent<Image>();
    Input::Feed().TapButton("Punch");
    Frames(1);
    EXPECT_FALSE(Engine::Get().GetSystem<UISystem>().KeyTaken("Punch"));
    // One more frame runs before the journal is read, so that a release arriving late would show.
    // Unlike a button that is merely not interactable, a covered one gets no release either.
    Frames(1);
    EXPECT_EQ(journal, "");
}

TEST_F(KeyShortcutTest, TheKeysNameShowsOnTheButtonOnceTheKeyboardNamesIt) {
    GameObject* punch = KeyButton(canvas, "punch", "Punch");
    Frames(2);
    const KeyShortcut* key = punch->GetComponent<KeyShortcut>();
    EXPECT_EQ(key->Hint(), nullptr) << "no keyboard, no hint (headless)";

    Input::SetKeyLabel("Punch", "J");
    Frames(1);
    // Has to be an ASSERT, because the lines below go through the pointer.
    ASSERT_NE(key->Hint(), nullptr);
    EXPECT_EQ(key->Hint()->text, "J");
    EXPECT_TRUE(key->Hint()->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(key->Hint()->raycastTarget);
    UISystem& ui = Engine::Get().GetSystem<UISystem>();
    // The hint sits on the button, so a hit test at its centre shows whether it lets touches
    // through: the answer must be the button itself.
    EXPECT_EQ(ui.HitTest(ui.ScreenCenterOf(key->Hint()->gameObject)), punch)
        << "the hint does not take the button's touches";

    Input::SetKeyLabel("Punch", "F");  // remapped
    Frames(1);
    // A changed label has to reach a hint that already exists, within one frame.
    EXPECT_EQ(key->Hint()->text, "F");
    Input::SetKeyLabel("Punch", "");
    Frames(1);
    // The hint is switched off and not destroyed, so Hint() can still be followed here.
    EXPECT_FALSE(key->Hint()->gameObject->ActiveInHierarchy());
}

}  // namespace
}  // namespace tb::test
