#pragma once
// Plays the player's side of bouts through the on-screen controls only, as a thumb would:
// touches on the joystick (finger 1) and taps and holds on the punch, kick, block and dodge
// buttons (finger 2). It sees the bout only through `BoutView`, as a player sees the screen
// (the bars, the clock, the panels, the wrestlers' places and moves), and draws its variety
// from a stream of its own, seeded from the game's seed. After each result screen it taps the
// restart button, which leads through the loading screen into the next bout, and it keeps one
// report per bout. Every wait has a cap: a run that cannot go on gives up with a reason.
//
//   AutoplayBot bot(/*playerActive=*/true);
//   while (!bot.Finished(10)) {
//       bot.BeforeFrame();
//       Engine::Get().Step(1.0f / 60.0f);
//   }
//   for (const BoutReport& r : bot.Reports()) std::puts(FormatBoutReport(r).c_str());
#include <optional>
#include <string>
#include <vector>

#include "app/BotErrands.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "scenes/BoutView.h"

namespace tb {

// The outcome of one bout.
struct BoutReport {
    int bout = 0;                 // 1-based
    std::string winner = "None";  // "Player", "Enemy" or "None" (no result within the cap)
    std::optional<float> koAt;    // game seconds from the bout start to the knock-out
    float playerHealth = 0.0f;    // at the knock-out (or when the bout was given up)
    float enemyHealth = 0.0f;
    int mode = 0;             // stored "Mode"
    int level = 0;            // the mode's stored level number, 1-based
    int coins = 0;            // stored "Coin" after the result screen paid
    SequenceTally sequences;  // scripted sequences that ran to their end, per side
};

// "bout 3: winner=Player ko_at=71.40 player_health=38.5 enemy_health=4.2 mode=1 level=1
// coins=600 combos=2/1 hammer=0/0 furniture=0/0 tags=0/0" (player / opponent)
std::string FormatBoutReport(const BoutReport& report);

class AutoplayBot {
  public:
    // Game seconds a bout may take from its start to its result screen before it is given up.
    // Late career bouts between even wrestlers run past 300 s (seed 3's 22nd knocks out at
    // 299.98 s): the cap is there to catch a bout that cannot end, not a long one.
    static constexpr double kBoutTimeCap = 600.0;

    // With playerActive false the player stays idle; only the restart button is tapped.
    explicit AutoplayBot(bool playerActive, double boutTimeCap = kBoutTimeCap);
    // Watches and reports only: touches nothing and draws nothing from the random source
    // (the bouts of a replay, whose input comes from the file).
    static AutoplayBot Watcher();

    // Observes the last frame and feeds this frame's touches; call before every engine step.
    void BeforeFrame();
    // True once `bouts` reports exist, or a bout was given up.
    bool Finished(int bouts) const;
    // One report per finished (or given-up) bout, in order.
    const std::vector<BoutReport>& Reports() const { return reports_; }
    // A wait ran past its cap: a bout without a result (its report says winner=None), or no
    // bout on the screen at the start or after a restart.
    bool GaveUp() const { return gaveUp_; }
    // From now on the result screens are left to whoever drives the bot: after a result it lets
    // go of everything and waits for the next bout instead of tapping restart.
    void HandOverResults() { handOver_ = true; }
    // Why, in one line.
    const std::string& GaveUpReason() const { return gaveUpReason_; }

  private:
    enum class Phase { Waiting, Fighting, KnockedOut, Restarting };
    // The bot's plan in an exchange: close in, throw a short combination, step out and watch.
    enum class Plan { Approach, Combination, StepOut };
    struct Finger {
        bool down = false;
        Vector2 position{0.0f};
    };

    // On the entrance selection screen: taps the entrance drawn for this bout, confirms and
    // starts it; now and then taps through the running entrance to skip it.
    void ChooseEntrance();
    void BeginBout();
    void ObserveBout();
    void Fight();
    // Presses the combo button when the HUD offers it and the bot feels like it.
    bool TryCombo(double now);
    void Steer(Vector2 stick);
    void ReleaseStick();
    void PressButton(const Ref<GameObject>& button);
    void ReleaseButton();
    void TapRestart();
    void FinishBout(const std::string& winner);
    void GiveUp(std::string reason);
    void ReleaseAll();
    double BoutSeconds() const;

    InputFeed& Feed();

    bool playerActive_;
    double boutTimeCap_;
    bool watchOnly_ = false;
    RandomStream random_;
    InputFeed untouched_;  // where a watcher's taps go
    Phase phase_ = Phase::Waiting;
    BoutView view_;        // the bout being played
    long waitFrames_ = 0;  // before the first bout came up
    double boutStart_ = 0.0;
    long boutFrames_ = 0;
    std::vector<BoutReport> reports_;
    BoutReport current_;
    bool gaveUp_ = false;
    bool handOver_ = false;
    std::string gaveUpReason_;

    // The current bout's controls and clock.
    Ref<GameObject> punch_;
    Ref<GameObject> kick_;
    Ref<GameObject> block_;
    Ref<GameObject> dodge_;
    Ref<GameObject> combo_;
    std::string clockAtStart_;
    bool bellRung_ = false;
    long resultFrames_ = 0;  // a result panel has been read for

    // Walks to props, the hammer and the tag, beside the exchange of blows.
    BotErrands errands_;

    // Thumbs.
    Finger stick_;
    Vector2 stickHome_{0.0f};
    float stickTravel_ = 0.0f;  // window pixels
    Finger button_;
    Ref<GameObject> held_;
    double releaseAt_ = 0.0;     // game time the held button is let go
    double nextAttackAt_ = 0.0;  // game time the next strike may be thrown
    double nextComboAt_ = 0.0;   // game time the bot next goes for an offered combo
    Plan plan_ = Plan::Approach;
    int strikesLeft_ = 0;     // of the current combination
    double planUntil_ = 0.0;  // game time the step-out ends
    double reactAt_ = -1.0;   // game time the bot answers the opponent's wind-up
    bool answered_ = false;   // the current enemy attack has been answered
    bool blocking_ = false;
    float judgedReach_ = 1.0f;  // how the eye scales the true distance for the next strike
    int tapFrames_ = 0;         // of the current restart tap
    int entrance_ = 0;          // drawn for the coming bout: 1 dance, 2 car, 3 run; 0 not yet
    bool skipEntrance_ = false;
    long entranceFrames_ = 0;  // since the fight control was tapped
    long restartFrames_ = 0;   // since the result screen; the next bout must begin within a cap
};

}  // namespace tb
