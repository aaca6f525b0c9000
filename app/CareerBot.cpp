#include "app/CareerBot.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/CharacterSelection.h"
#include "frontend/UI.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/UISystem.h"
#include "scenes/CharacterSelectionScene.h"
#include "scenes/HudBuilder.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ModesSelectionScene.h"
#include "scenes/StartupScene.h"

namespace tb {

namespace {

constexpr int kFinger = 3;  // the fighting thumbs are 1 and 2
constexpr int kSettleFrames = 3;
constexpr int kLookFrames = 20;       // a glance at a new screen before the first tap
constexpr int kMapSettleFrames = 80;  // the level strip glides for about a second
constexpr long kMenuIdleFrames = 60 * 60;

UISystem& Ui() {
    return Engine::Get().GetSystem<UISystem>();
}

GameObject* Find(const char* name) {
    return Engine::Get().Find(name);
}

// The number a label shows (" 800" reads 800).
int Number(const char* labelObject) {
    GameObject* o = Find(labelObject);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? std::atoi(t->text.c_str()) : 0;
}

// What a player knows of the balance: every shopping screen shows it.
int Balance() {
    return PlayerPrefs::GetInt("Coin");
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

}  // namespace

CareerBot::CareerBot(double boutTimeCap) : fighter_(true, boutTimeCap) {
    fighter_.HandOverResults();
}

bool CareerBot::Finished(int bouts) const {
    return GaveUp() || static_cast<int>(Reports().size()) >= bouts;
}

void CareerBot::GiveUp(const std::string& why) {
    if (problem_.empty()) problem_ = why;
}

bool CareerBot::Tap(GameObject* target) {
    if (target == nullptr || !target->ActiveInHierarchy()) return false;
    const Vector2 at = Ui().ScreenCenterOf(target);
    // Only what a thumb can reach: the button must be the top-most thing under its centre.
    if (!IsWithin(Ui().HitTest(at), target)) return false;
    Input::Feed().TouchDown(kFinger, at);
    tapAt_ = at;
    tapHeld_ = true;
    return true;
}

void CareerBot::BeforeFrame() {
    if (GaveUp()) return;
    fighter_.BeforeFrame();
    if (tapHeld_) {
        Input::Feed().TouchUp(kFinger, tapAt_);
        tapHeld_ = false;
        settle_ = kSettleFrames;
        return;
    }
    const std::string& scene = Engine::Get().ActiveSceneName();
    if (scene != scene_) OnSceneChange(scene);
    if (++sceneFrames_ > idleLimit_) {
        GiveUp("no way on from scene '" + scene_ + "'");
        return;
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    try {
        Act(scene);
    } catch (const std::exception& e) {
        // A half-built screen: look again next frame; the idle limit ends a run that never
        // recovers.
        Log::Debug("BOT: %s", e.what());
    }
}

void CareerBot::OnSceneChange(const std::string& scene) {
    scene_ = scene;
    scenes_.push_back(scene);
    sceneFrames_ = 0;
    settle_ = kLookFrames;
    // A bout may take its whole time cap, then its result screen waits for the bot.
    idleLimit_ = scene == "GamePlay" ? static_cast<long>((AutoplayBot::kBoutTimeCap + 60.0) * 90.0)
                                     : kMenuIdleFrames;
    if (scene == "Character Selection") {
        shop_ = Shop::Rewind;
        rewind_ = kCarouselSize - 1;
    }
    if (scene == "GamePlay") resultPending_ = false;
}

void CareerBot::Act(const std::string& scene) {
    if (scene == startup::kSceneName)
        StartUp();
    else if (scene == "MainMenu")
        Menu();
    else if (scene == "Character Selection")
        Carousel();
    else if (scene == "Modes Selection")
        Modes();
    else if (scene == "Level Selection")
        LevelMap();
    else if (scene == "GamePlay")
        Bout();
    // "Loading" leads on by itself.
}

void CareerBot::StartUp() {
    // The notice asks once; the splash moves on by itself.
    Tap(Find(startup::kAgreeButton));
}

void CareerBot::Menu() {
    Tap(Find(mainmenu::kPlayButton));
}

void CareerBot::StepTo(int position) {
    if (position_ < position && Tap(Find(carousel::kRightButton))) ++position_;
    if (position_ > position && Tap(Find(carousel::kLeftButton))) --position_;
}

void CareerBot::Carousel() {
    switch (shop_) {
        case Shop::Rewind:
            // Left at the first wrestler stays there, so enough presses always reach it.
            if (rewind_ == 0) {
                position_ = 1;
                shop_ = Shop::Scan;
            } else if (Tap(Find(carousel::kLeftButton))) {
                --rewind_;
            }
            return;
        case Shop::Scan: {
            const bool owned = Find(carousel::kSelectButton) != nullptr;
            prices_[static_cast<size_t>(position_ - 1)] = owned ? 0 : Number(carousel::kPrice);
            if (position_ < kCarouselSize) {
                StepTo(position_ + 1);
                return;
            }
            // The cheapest wrestler for sale whose price the balance exceeds.
            const int balance = Balance();
            std::optional<int> buy;
            for (int k = 1; k <= kCarouselSize; ++k) {
                const int price = prices_[static_cast<size_t>(k - 1)].value_or(0);
                if (price > 0 && balance > price &&
                    (!buy || price < *prices_[static_cast<size_t>(*buy - 1)]))
                    buy = k;
            }
            if (buy) {
                target_ = *buy;
                shop_ = Shop::GoBuy;
            } else {
                shop_ = Shop::GoSelect;
            }
            return;
        }
        case Shop::GoBuy:
            if (position_ != target_)
                StepTo(target_);
            else
                shop_ = Shop::Buy;
            return;
        case Shop::Buy:
            if (Tap(Find(carousel::kBuyButton))) shop_ = Shop::Confirm;
            return;
        case Shop::Confirm:
            if (Find(carousel::kSelectButton) != nullptr) {
                prices_[static_cast<size_t>(position_ - 1)] = 0;
                ++purchases_;
            }
            shop_ = Shop::GoSelect;
            return;
        case Shop::GoSelect: {
            // Prices rise along the carousel and the bot buys the cheapest first, so the newest
            // wrestler it owns is the last owned one.
            int newest = 1;
            for (int k = 1; k <= kCarouselSize; ++k)
                if (prices_[static_cast<size_t>(k - 1)].value_or(1) == 0) newest = k;
            cheapestForSale_.reset();
            for (const std::optional<int>& price : prices_)
                if (price && *price > 0 && (!cheapestForSale_ || *price < *cheapestForSale_))
                    cheapestForSale_ = *price;
            balanceAtShop_ = Balance();
            if (position_ != newest)
                StepTo(newest);
            else
                shop_ = Shop::Select;
            return;
        }
        case Shop::Select:
            Tap(Find(carousel::kSelectButton));
            return;
    }
}

bool CareerBot::WantsToShop() const {
    const int balance = Balance();
    return cheapestForSale_ && balance > *cheapestForSale_ && balance != balanceAtShop_;
}

void CareerBot::Modes() {
    if (WantsToShop()) {
        Tap(Find(modes::kBackButton));
        return;
    }
    // Find sees only what is shown: a missing lock is an open mode.
    if (Find(modes::kHardLock) == nullptr)
        Tap(Find(modes::kHardButton));
    else if (Find(modes::kMediumLock) == nullptr)
        Tap(Find(modes::kMediumButton));
    else
        Tap(Find(modes::kEasyButton));
}

void CareerBot::LevelMap() {
    if (sceneFrames_ < kMapSettleFrames) return;
    if (WantsToShop()) {
        Tap(Find(levelmap::kBackButton));
        return;
    }
    GameObject* strip = nullptr;
    for (const char* name : {levelmap::kRingStrip, levelmap::kStreetStrip, levelmap::kCageStrip})
        if (GameObject* s = Find(name)) strip = s;
    if (strip == nullptr) return;
    for (int level = 10; level >= 1; --level) {
        GameObject* card = strip->FindDescendant(levelmap::LevelButtonName(level));
        if (card == nullptr) continue;
        // The newest open level: the last one whose lock is off.
        if (At(card->Children(), 1)->ActiveSelf()) continue;
        Tap(card);
        return;
    }
}

void CareerBot::Bout() {
    const std::vector<BoutReport>& reports = Reports();
    if (reports.size() > boutsHandled_) {
        boutsHandled_ = reports.size();
        lastWon_ = reports.back().winner == "Player";
        resultPending_ = true;
    }
    if (!resultPending_) return;
    GameObject* target = Find(lastWon_ ? hud::kWinNextButton : hud::kFailRestartButton);
    if (target == nullptr) return;
    // A prompt lying over the panel is answered first, as a thumb would.
    if (!IsWithin(Ui().HitTest(Ui().ScreenCenterOf(target)), target)) {
        Tap(Find(hud::kRateLaterButton));
        return;
    }
    if (Tap(target)) resultPending_ = false;
}

}  // namespace tb
