// The small pieces the screens share: random music, the back key, focus keeping, the
// cross-promotion icon, sharing, the switch view and the flag follower.
#include "frontend/ControllerRefocus.h"
#include "frontend/ExitOut.h"
#include "frontend/FollowActive.h"
#include "frontend/FrontendFixture.h"
#include "frontend/IconPromotions.h"
#include "frontend/MusicMan.h"
#include "frontend/OwnedMark.h"
#include "frontend/SettingSwitch.h"
#include "frontend/ShareApp.h"
#include "platform/Audio.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "scenes/StartupScene.h"

namespace tb::test {
namespace {

// Checks small menu components one at a time, each on objects built by hand in a scene-less
// engine. A test sets public fields or stored settings, steps frames or time, then reads back the
// component's state, the audio log, the scene name or the recording fakes. Where a component needs
// its lists at start-up, its object is made inactive, filled and then activated. The followers
// (switch view, flag follower, padlock) are checked one frame after a change, because nothing
// notifies them and they pick it up in their own step.
class MenuPiecesTest : public FrontendFixture {};

TEST_F(MenuPiecesTest, MusicManPlaysOneClipOfItsList) {
    AudioLog::Clear();
    // Inactive until MusicList is filled: activated earlier, the component would start with an
    // empty list and have nothing to choose from.
    GameObject* o = Make({.name = "Music", .active = false});
    auto* source = o->AddComponent<AudioSource>(AudioSourceDef{.loop = true});
    auto* man = o->AddComponent<MusicMan>();
    man->MusicList = {AudioClip::Get("menu_music"), AudioClip::Get("bout_music")};
    o->SetActive(true);
    Frames(1);
    // The pick is random, so no particular clip is expected. The index must be 0 or 1 for a list
    // of two, and the source and the log must then agree with it.
    ASSERT_GE(man->ChosenIndex(), 0);
    ASSERT_LT(man->ChosenIndex(), 2);
    EXPECT_EQ(source->clip, man->MusicList[static_cast<size_t>(man->ChosenIndex())]);
    EXPECT_EQ(AudioLog::Count(source->clip->name), 1);
}

TEST_F(MenuPiecesTest, BackKeyLoadsTheFirstSceneOfTheBuild) {
    RegisterScenes();
    Make({.name = "Screen"})->AddComponent<ExitOut>();
    // Two frames without input show that the component loads nothing by itself before the key
    // arrives.
    Frames(2);
    EXPECT_EQ(Scene(), "");
    Input::Feed().Back();
    Frames(1);
    EXPECT_EQ(Scene(), startup::kSceneName);
}

TEST_F(MenuPiecesTest, RefocusSelectsTheFirstSelectedAgainWhileTheMenuShows) {
    GameObject* events = Make({.name = "EventSystem"});
    auto* system = events->AddComponent<EventSystem>();
    GameObject* menu = Make({.name = "Menu"});
    GameObject* play = Make({.name = "Play", .parent = menu});
    system->firstSelectedObject = play;
    Make({.name = "Refocus"})->AddComponent<ControllerRefocus>()->Menu = menu;
    Frames(1);
    // Clearing the selection plays the part of a lost focus. One frame later it must be back on
    // firstSelectedObject.
    system->SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_EQ(system->selectedObject.Get(), play);
    menu->SetActive(false);
    system->SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_EQ(system->selectedObject.Get(), nullptr) << "a hidden menu keeps no focus";
}

TEST_F(MenuPiecesTest, PromotionIconChangesOnRealTimeAndOpensTheIconsPage) {
    GameObject* o = Make({.name = "Promo", .active = false});
    auto* promo = o->AddComponent<IconPromotions>();
    promo->icon_sprite = Make({.name = "Icon", .parent = o})->AddComponent<Image>();
    promo->icons = {"promoA", "promoB"};
    promo->urls = {"promo1", "promo2"};
    promo->time_to_change = 1.0f;
    o->SetActive(true);
    // No frame has run since the activation, so the first icon and its address must be in place as
    // soon as the object is switched on.
    EXPECT_EQ(promo->icon_sprite->sprite, "promoA");
    EXPECT_EQ(promo->CurrentUrl(), "promo1");
    bool changed = false;
    Time::timeScale = 0.0f;  // frozen game time does not hold the icon
    // Polls for the change rather than relying on its exact moment. Stopping at the first "promo2"
    // matters: with two entries a further change would leave it again before the checks below.
    for (int i = 0; i < 20 && !changed; ++i) {
        Advance(1.0f);
        changed = promo->CurrentUrl() == "promo2";
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(promo->icon_sprite->sprite, "promoB");
    promo->urls_btn_clicked();
    EXPECT_EQ(Links::Opened().back(), "promo2");
}

TEST_F(MenuPiecesTest, ShareSendsTheSharePageAsPlainText) {
    Make({.name = "Share"})->AddComponent<ShareApp>()->shareText();
    ASSERT_EQ(fakes.share->shared.size(), 1u);
    EXPECT_FALSE(fakes.share->shared[0].subject.empty());
    // The body must be the bare address, with no text around it.
    EXPECT_EQ(fakes.share->shared[0].body, Links::Address("share"));
}

TEST_F(MenuPiecesTest, SwitchViewLightsTheStoredSideAndTreatsOddValuesAsOff) {
    GameObject* o = Make({.name = "Switch"});
    auto* view = o->AddComponent<SettingSwitch>();
    view->key = "Music";
    view->onButton = Make({.name = "On"})->AddComponent<Image>();
    view->offButton = Make({.name = "Off"})->AddComponent<Image>();
    PlayerPrefs::SetString("Music", "On");
    Frames(1);
    EXPECT_EQ(view->onButton->color, view->onColor);
    EXPECT_EQ(view->offButton->color, view->idleColor);
    // A value that is neither "On" nor "Off" must fall to the off side. Each side has its own lit
    // colour, and the unlit one takes idleColor.
    PlayerPrefs::SetString("Music", "loud");
    Frames(1);
    EXPECT_EQ(view->onButton->color, view->idleColor);
    EXPECT_EQ(view->offButton->color, view->offColor);
}

TEST_F(MenuPiecesTest, FollowerShowsItsTargetExactlyWhileTheSourceIsShown) {
    GameObject* lock = Make({.name = "Lock"});
    // Starts hidden, opposite to the shown source, so the first check proves that the follower
    // switches its target on and not merely off.
    GameObject* cover = Make({.name = "Cover", .active = false});
    auto* follow = Make({.name = "Card"})->AddComponent<FollowActive>();
    follow->source = lock;
    follow->target = cover;
    Frames(1);
    EXPECT_TRUE(cover->ActiveSelf());
    lock->SetActive(false);
    Frames(1);
    EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(MenuPiecesTest, StripPadlockShowsWhileTheWrestlerIsForSale) {
    GameObject* badge = Make({.name = "Badge"});
    auto* mark = Make({.name = "Portrait"})->AddComponent<OwnedMark>();
    mark->position = 2;
    mark->badge = badge;
    // The key is "P" followed by the position, so position 2 reads "P2". A price of 800 means
    // still for sale, and 0 means owned, which hides the badge.
    PlayerPrefs::SetInt("P2", 800);
    Frames(1);
    EXPECT_TRUE(badge->ActiveSelf());
    PlayerPrefs::SetInt("P2", 0);
    Frames(1);
    EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
}  // namespace tb::test
