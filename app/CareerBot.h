#pragma once
// Plays the career from the start-up scene as a player does, through taps on the on-screen
// buttons only: agrees to the privacy notice, waits for the splash, presses play, shops in the
// wrestler carousel (buys the cheapest wrestler the balance exceeds, selects the newest one
// owned), picks the hardest open mode, presses the newest open level, and after each bout
// presses next after a win or restart after a loss. The bouts themselves are fought by the
// AutoplayBot, which keeps one report per bout. Whenever a won purse makes the cheapest
// wrestler still for sale affordable, the bot walks back from the level map to the carousel.
//
//   CareerBot bot;
//   while (!bot.Finished(40)) {
//       bot.BeforeFrame();
//       Engine::Get().Step(1.0f / 60.0f);
//   }
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace tb {

class CareerBot {
  public:
    explicit CareerBot(double boutTimeCap = AutoplayBot::kBoutTimeCap);

    // Observes the last frame and feeds this frame's touches; call before every engine step.
    void BeforeFrame();
    // True once `bouts` bouts are reported, or the bot gave up.
    bool Finished(int bouts) const;
    const std::vector<BoutReport>& Reports() const { return fighter_.Reports(); }
    bool GaveUp() const { return !problem_.empty() || fighter_.GaveUp(); }
    // Why, in one line (empty while it plays).
    const std::string& GaveUpReason() const {
        return problem_.empty() ? fighter_.GaveUpReason() : problem_;
    }

    // What the career did, for checks.
    int Purchases() const { return purchases_; }
    // Scenes in the order the bot saw them, consecutive repeats folded.
    const std::vector<std::string>& ScenesSeen() const { return scenes_; }

  private:
    enum class Shop { Rewind, Scan, GoBuy, Buy, Confirm, GoSelect, Select };

    void OnSceneChange(const std::string& scene);
    void Act(const std::string& scene);
    void StartUp();
    void Menu();
    void Carousel();
    void Modes();
    void LevelMap();
    void Bout();
    void StepTo(int position);
    bool WantsToShop() const;

    bool Tap(GameObject* target);
    void GiveUp(const std::string& why);

    AutoplayBot fighter_;
    std::string problem_;
    std::string scene_;
    std::vector<std::string> scenes_;
    long sceneFrames_ = 0;
    long idleLimit_ = 0;
    // A tap: down in one frame, up in the next, then a few frames for the screen to answer.
    bool tapHeld_ = false;
    Vector2 tapAt_{0.0f};
    int settle_ = 0;

    // Carousel knowledge: the last price seen per position (0 owned), the shown position.
    Shop shop_ = Shop::Rewind;
    int rewind_ = 0;
    int position_ = 1;
    int target_ = 1;
    std::array<std::optional<int>, 11> prices_{};
    std::optional<int> cheapestForSale_;
    int balanceAtShop_ = 0;
    int purchases_ = 0;

    size_t boutsHandled_ = 0;
    bool resultPending_ = false;
    bool lastWon_ = false;
};

}  // namespace tb
