#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"
#include "scenes/EntranceBuilder.h"
#include "scenes/HudBuilder.h"

namespace tb {

namespace {

constexpr int kStickFinger = 1;
constexpr int kButtonFinger = 2;
// How far the thumb drags, as a share of the ring's width on the screen (80 of 210: the knob's
// reach is 90), so a ring the player made larger or smaller is steered the same.
constexpr float kStickTravel = 80.0f;
constexpr float kRingWidth = 210.0f;

// Distances between the fighters, metres: walk in beyond kEngage, strike within kStrike.
constexpr float kEngage = 1.0f;
constexpr float kStrike = 1.04f;
constexpr float kAnswerRange = 1.6f;
constexpr float kWatch = 1.7f;  // how far the bot steps out between combinations
// Beyond this distance from the ring's centre the bot circles back toward the middle.
constexpr float kRopeWorry = 2.4f;

// Game seconds the bot waits at least between two combos it starts.
constexpr float kComboPause = 12.0f;

// How the bot answers an opponent's wind-up once it has seen it.
constexpr float kBlockChance = 0.55f;
constexpr float kDodgeChance = 0.15f;

// A thumb, not a machine: it answers a wind-up after a human reaction time and misses some
// altogether; it judges reach by eye, so it now and then swings short or holds back; and it
// catches its breath between exchanges for a varying while. Without these the bot re-engaged
// inside the opponent's hold after every landed blow and won nearly every Hard bout.
constexpr float kReactionMin = 0.18f;  // seconds from seeing a wind-up to the press
constexpr float kReactionMax = 0.40f;
constexpr float kMissedCue = 0.2f;       // share of wind-ups not noticed at all
constexpr float kReachJudgement = 0.2f;  // the distance is misjudged by up to this share
constexpr float kStrikeGapMin = 0.35f;   // seconds between the strikes of a combination
constexpr float kStrikeGapMax = 0.9f;
constexpr float kBreatherMin = 0.8f;  // seconds stepped out after a combination
constexpr float kBreatherMax = 3.0f;

UISystem& Ui() {
    return Engine::Get().GetSystem<UISystem>();
}

// Frames a player spends reading a result panel before tapping on (the bookkeeping behind
// the panel needs at most 1.8 s of game time, longer in the knock-out's slow motion).
constexpr long kReadResultFrames = 4 * 60;
// Frames the first bout may take to come up on the screen.
constexpr long kStartFrames = 60 * 60;

}  // namespace

std::string FormatBoutReport(const BoutReport& r) {
    char ko[32];
    if (r.koAt)
        std::snprintf(ko, sizeof ko, "%.2f", static_cast<double>(*r.koAt));
    else
        std::snprintf(ko, sizeof ko, "none");
    char line[256];
    std::snprintf(line, sizeof line,
                  "bout %d: winner=%s ko_at=%s player_health=%.1f enemy_health=%.1f mode=%d "
                  "level=%d coins=%d combos=%d/%d hammer=%d/%d furniture=%d/%d tags=%d/%d",
                  r.bout, r.winner.c_str(), ko, static_cast<double>(r.playerHealth),
                  static_cast<double>(r.enemyHealth), r.mode, r.level, r.coins,
                  r.sequences.combos.player, r.sequences.combos.enemy, r.sequences.hammer.player,
                  r.sequences.hammer.enemy, r.sequences.furniture.player,
                  r.sequences.furniture.enemy, r.sequences.tags.player, r.sequences.tags.enemy);
    return line;
}

// Its own stream, seeded from the run's seed: the bout's draws are the game's alone, so a
// replay of the bot's touches plays the same bout without the bot.
AutoplayBot::AutoplayBot(bool playerActive, double boutTimeCap)
    : playerActive_(playerActive),
      boutTimeCap_(boutTimeCap),
      random_(Random::Seed() ^ 0xA5A5F00DB07ull) {}

AutoplayBot AutoplayBot::Watcher() {
    AutoplayBot bot(false);
    bot.watchOnly_ = true;
    return bot;
}

InputFeed& AutoplayBot::Feed() {
    return watchOnly_ ? untouched_ : Input::Feed();
}

bool AutoplayBot::Finished(int bouts) const {
    return gaveUp_ || static_cast<int>(reports_.size()) >= bouts;
}

double AutoplayBot::BoutSeconds() const {
    return Time::time - boutStart_;
}

void AutoplayBot::BeforeFrame() {
    if (gaveUp_) return;
    try {
        if (BoutView::OnScreen() && !view_.Shown()) BeginBout();
        if (!view_.Shown()) ChooseEntrance();
        if (phase_ == Phase::Waiting) {
            if (++waitFrames_ > kStartFrames) GiveUp("no bout came up on the screen within 60 s");
            return;
        }
        ++boutFrames_;
        ObserveBout();
    } catch (const std::exception& e) {
        // A scene the bot does not understand (half-built, or another screen): look again next
        // frame rather than stop the run; the bout's time cap ends a run that never recovers.
        Log::Debug("BOT: %s", e.what());
    }
}

void AutoplayBot::GiveUp(std::string reason) {
    gaveUp_ = true;
    gaveUpReason_ = std::move(reason);
}

void AutoplayBot::ChooseEntrance() {
    // A tap is one frame down and one up.
    if (button_.down) {
        ReleaseButton();
        return;
    }
    auto tap = [this](GameObject* control) {
        const Vector2 at = Ui().ScreenCenterOf(control);
        Feed().TouchDown(kButtonFinger, at);
        button_ = {true, at};
    };
    if (GameObject* fight = view_.Control(entrance::kFightButton)) {
        tap(fight);
        entranceFrames_ = 0;
        return;
    }
    if (entrance_ == 0 && view_.Control(entrance::kDanceButton)) {
        entrance_ = random_.Range(1, 4);
        skipEntrance_ = random_.Value() < 0.2f;
    }
    if (entrance_ != 0) {
        const int i = entrance_ - 1;
        GameObject* choice = view_.Control(entrance::kButtons[i]);
        GameObject* confirm = view_.Control(entrance::kConfirmButton);
        // Tap the pick until its mark shows, then confirm.
        if (choice && confirm) {
            tap(view_.Control(entrance::kMarks[i]) ? confirm : choice);
            return;
        }
    }
    // An entrance is playing: a skip is a tap anywhere, a few seconds in.
    if (GameObject* hint = view_.Control(entrance::kSkipHint);
        hint && skipEntrance_ && ++entranceFrames_ == 4 * 60)
        tap(hint);
}

void AutoplayBot::BeginBout() {
    entrance_ = 0;
    view_ = BoutView::Attach();
    // The bout comes up on the screen in its scene's first frame, which has just run.
    boutStart_ = Time::time - Time::deltaTime;
    boutFrames_ = 1;
    current_ = BoutReport{};
    current_.bout = static_cast<int>(reports_.size()) + 1;
    phase_ = Phase::Fighting;
    stick_ = {};
    button_ = {};
    held_ = nullptr;
    blocking_ = false;
    judgedReach_ = 1.0f;
    answered_ = false;
    reactAt_ = -1.0;
    nextAttackAt_ = 0.0;
    plan_ = Plan::Approach;
    strikesLeft_ = 0;
    tapFrames_ = 0;
    resultFrames_ = 0;
    clockAtStart_ = view_.Clock();
    bellRung_ = false;

    punch_ = view_.Control(hud::kPunchButton);
    kick_ = view_.Control(hud::kKickButton);
    block_ = view_.Control(hud::kBlockButton);
    dodge_ = view_.Control(hud::kDodgeButton);
    combo_ = view_.Control(hud::kComboButton);
    nextComboAt_ = 0.0;
    if (GameObject* base = view_.Control(hud::kJoystickBase)) {
        stickHome_ = Ui().ScreenCenterOf(base);
        stickTravel_ = base->GetComponent<UIRect>()->PixelRect().width / kRingWidth * kStickTravel;
    }
    errands_.Begin(Time::time);
}

void AutoplayBot::ObserveBout() {
    // Frames count too: a bout frozen under a panel that never pays makes no game time.
    const bool overTime =
        BoutSeconds() > boutTimeCap_ || boutFrames_ > static_cast<long>(boutTimeCap_ * 60.0 * 1.5);
    if (phase_ != Phase::Restarting && overTime) {
        ReleaseAll();
        FinishBout("None");
        char reason[96];
        std::snprintf(reason, sizeof reason, "bout %d gave no result within %.0f s of game time",
                      current_.bout, boutTimeCap_);
        GiveUp(reason);
        return;
    }

    // A result panel is read for a while, as a player would, before the bot taps on.
    if (phase_ != Phase::Restarting && view_.Shown()) {
        const bool won = view_.WinPanelShown();
        const bool lost = view_.FailPanelShown();
        if ((won || lost) && ++resultFrames_ >= kReadResultFrames) {
            ReleaseAll();
            FinishBout(won ? "Player" : "Enemy");
            phase_ = Phase::Restarting;
            restartFrames_ = 0;
        }
    }
    if (phase_ == Phase::Restarting) {
        if (!handOver_) TapRestart();
        return;
    }

    const float playerHealth = view_.PlayerHealth();
    const float opponentHealth = view_.OpponentHealth();
    if (phase_ == Phase::Fighting && (playerHealth <= 5.0f || opponentHealth <= 5.0f)) {
        current_.koAt = static_cast<float>(BoutSeconds());
        current_.playerHealth = playerHealth;
        current_.enemyHealth = opponentHealth;
        phase_ = Phase::KnockedOut;
        ReleaseAll();
    }
    if (phase_ == Phase::Fighting && playerActive_) Fight();
}

void AutoplayBot::Fight() {
    const double now = Time::time;
    // A player waits for the bell: the round clock starts to run.
    bellRung_ = bellRung_ || view_.Clock() != clockAtStart_;
    if (!bellRung_) return;

    const WrestlerOnScreen me = view_.Player();
    const WrestlerOnScreen them = view_.Opponent();
    // A scripted sequence has the wrestlers: hands off until the fight is back on screen.
    if (!me.shown || !them.shown) {
        errands_.SawSequence(now);
        ReleaseAll();
        return;
    }
    if (TryCombo(now)) return;
    const Vector3 toThem = them.position - me.position;
    const float d = glm::length(Vector3(toThem.x, 0.0f, toThem.z));
    const bool theyAttack = them.attacking;

    // Let go of a tapped strike, and of the guard once their blow is over.
    if (held_ != nullptr && !blocking_ && now >= releaseAt_) ReleaseButton();
    bool guarded = false;
    if (blocking_ && !theyAttack && now >= releaseAt_) {
        ReleaseButton();
        blocking_ = false;
        guarded = true;
    }

    // A walk to a prop, the hammer button, the tag: these come before the exchange.
    if (!blocking_ && !me.down) {
        const BotErrands::Move errand = errands_.Decide(now, view_);
        if (errand.busy) {
            if (errand.tap != nullptr && held_ == nullptr && !button_.down) {
                PressButton(errand.tap);
                releaseAt_ = now + 0.1;
            }
            if (errand.stick != Vector2(0.0f))
                Steer(errand.stick);
            else
                ReleaseStick();
            return;
        }
    }

    // Answer a wind-up after a human reaction time: guard up, hop back, or trade.
    if (!theyAttack) {
        answered_ = false;
        reactAt_ = -1.0;
    } else if (!answered_) {
        if (reactAt_ < 0.0) reactAt_ = now + random_.Range(kReactionMin, kReactionMax);
        if (now >= reactAt_) {
            answered_ = true;
            const float roll = random_.Value();
            const bool noticed = random_.Value() >= kMissedCue;
            if (noticed && d < kAnswerRange && held_ == nullptr && !me.attacking) {
                if (roll < kBlockChance) {
                    PressButton(block_);
                    blocking_ = true;
                    releaseAt_ = now + 0.25;
                } else if (roll < kBlockChance + kDodgeChance) {
                    PressButton(dodge_);
                    releaseAt_ = now + 0.1;
                }
            }
        }
    }

    // The exchange: close in, throw one to three strikes, step out and watch; a blow caught
    // in the guard is answered straight away.
    if (guarded) plan_ = Plan::Approach;
    switch (plan_) {
        case Plan::Approach:
            if (d <= kEngage) {
                plan_ = Plan::Combination;
                strikesLeft_ =
                    1 + (random_.Value() < 0.55f ? 1 : 0) + (random_.Value() < 0.2f ? 1 : 0);
            }
            break;
        case Plan::Combination:
            if (strikesLeft_ == 0 && held_ == nullptr && !me.attacking) {
                plan_ = Plan::StepOut;
                planUntil_ = now + random_.Range(kBreatherMin, kBreatherMax);
            }
            break;
        case Plan::StepOut:
            // Stamina recovers only up to health: a hurt wrestler goes in once it is full.
            if (now >= planUntil_ && (view_.PlayerStamina() > 30.0f ||
                                      view_.PlayerStamina() >= view_.PlayerHealth() - 1.0f))
                plan_ = Plan::Approach;
            break;
    }

    // Footwork; near the ropes, circle back toward the middle.
    Vector2 stick{0.0f};
    if (!blocking_ && !me.down) {
        if (plan_ == Plan::StepOut)
            stick.x = d < kWatch ? -1.0f : 0.0f;
        else if (d > kEngage)
            stick.x = 1.0f;
    }
    const Vector3 pos = me.position;
    if (glm::length(Vector3(pos.x, 0.0f, pos.z)) > kRopeWorry && !blocking_) {
        const float towardMiddle = glm::dot(me.right, -pos);
        stick.y = towardMiddle > 0.0f ? 0.8f : -0.8f;  // dragging down steps to the right
    }
    if (stick.x != 0.0f || stick.y != 0.0f)
        Steer(stick);
    else
        ReleaseStick();

    // Strike when in reach, at a thumb's pace.
    if (plan_ == Plan::Combination && strikesLeft_ > 0 && held_ == nullptr && !button_.down &&
        now >= nextAttackAt_ && d * judgedReach_ <= kStrike && me.inStance && !them.down) {
        PressButton(random_.Value() < 0.6f ? punch_ : kick_);
        --strikesLeft_;
        judgedReach_ = 1.0f + kReachJudgement * (2.0f * random_.Value() - 1.0f);
        releaseAt_ = now + random_.Range(0.08f, 0.16f);
        nextAttackAt_ = releaseAt_ + random_.Range(kStrikeGapMin, kStrikeGapMax);
    }
}

bool AutoplayBot::TryCombo(double now) {
    // A player saves the move for a moment between exchanges, not every time it glows.
    if (!view_.ComboOffered() || now < nextComboAt_ || held_ != nullptr || button_.down ||
        plan_ == Plan::Combination)
        return false;
    ReleaseStick();
    PressButton(combo_);
    releaseAt_ = now + random_.Range(0.08f, 0.16f);
    nextComboAt_ = now + random_.Range(kComboPause, 2.0f * kComboPause);
    return true;
}

void AutoplayBot::Steer(Vector2 stick) {
    const float length = glm::length(stick);
    const Vector2 target = stickHome_ + stick / std::max(length, 1.0f) * stickTravel_;
    if (!stick_.down) {
        // The thumb lands first; the drag follows from the next frame on.
        Feed().TouchDown(kStickFinger, stickHome_);
        stick_ = {true, stickHome_};
        return;
    }
    if (stick_.position != target) {
        Feed().TouchMove(kStickFinger, target);
        stick_.position = target;
    }
}

void AutoplayBot::ReleaseStick() {
    if (!stick_.down) return;
    Feed().TouchUp(kStickFinger, stick_.position);
    stick_.down = false;
}

void AutoplayBot::PressButton(const Ref<GameObject>& button) {
    if (button_.down || button == nullptr) return;
    const Vector2 at = Ui().ScreenCenterOf(button.Get());
    Feed().TouchDown(kButtonFinger, at);
    button_ = {true, at};
    held_ = button;
}

void AutoplayBot::ReleaseButton() {
    if (!button_.down) return;
    Feed().TouchUp(kButtonFinger, button_.position);
    button_.down = false;
    held_ = nullptr;
}

void AutoplayBot::ReleaseAll() {
    ReleaseStick();
    ReleaseButton();
    blocking_ = false;
}

void AutoplayBot::TapRestart() {
    // One frame down, one frame up; tapped again if the screen is still there a while later.
    // The loading screen takes 3 s: a next bout that has not begun within half a minute never
    // will, and is reported as a bout without a result.
    if (++restartFrames_ > 30 * 60) {
        current_ = BoutReport{};
        current_.bout = static_cast<int>(reports_.size()) + 1;
        view_ = BoutView{};
        FinishBout("None");
        GiveUp("bout " + std::to_string(current_.bout) + " did not begin within 30 s of a restart");
        return;
    }
    if (!view_.Shown()) return;
    if (tapFrames_ == 0) {
        GameObject* restart =
            view_.Control(view_.WinPanelShown() ? hud::kWinRestartButton : hud::kFailRestartButton);
        if (!restart) return;
        Vector2 at = Ui().ScreenCenterOf(restart);
        // A prompt lying over the button is dismissed first, as a thumb would.
        if (Ui().HitTest(at) != restart && Ui().HitTest(at) != nullptr) {
            if (GameObject* later = view_.Control(hud::kRateLaterButton))
                at = Ui().ScreenCenterOf(later);
        }
        Feed().TouchDown(kButtonFinger, at);
        button_ = {true, at};
    } else if (tapFrames_ == 1) {
        ReleaseButton();
    } else if (tapFrames_ >= 90) {
        tapFrames_ = -1;
    }
    ++tapFrames_;
}

void AutoplayBot::FinishBout(const std::string& winner) {
    current_.winner = winner;
    if (!current_.koAt && view_.Shown()) {
        current_.playerHealth = view_.PlayerHealth();
        current_.enemyHealth = view_.OpponentHealth();
    }
    const CareerOnScreen career = BoutView::Career();
    current_.mode = career.mode;
    current_.level = career.level;
    current_.coins = career.coins;
    current_.sequences = view_.Sequences();
    reports_.push_back(current_);
}

}  // namespace tb
