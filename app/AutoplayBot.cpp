#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "frontend/UI.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/UISystem.h"
#include "scenes/HudBuilder.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

constexpr int kStickFinger = 1;
constexpr int kButtonFinger = 2;
constexpr float kStickTravel = 80.0f;  // reference pixels; the knob's radius is 90

// Distances between the fighters, metres: walk in beyond kEngage, strike within kStrike.
constexpr float kEngage = 1.0f;
constexpr float kStrike = 1.04f;
constexpr float kAnswerRange = 1.6f;
constexpr float kWatch = 1.7f;  // how far the bot steps out between combinations
// Beyond this distance from the ring's centre the bot circles back toward the middle.
constexpr float kRopeWorry = 2.4f;

// How the bot answers an opponent's wind-up once it has seen it.
constexpr float kBlockChance = 0.55f;
constexpr float kDodgeChance = 0.15f;

bool IsAttack(std::string_view state) {
    return state.starts_with("Punch") || state.starts_with("Kick");
}

bool IsDown(std::string_view state) {
    return state == "Fall" || state == "GetUpSupine" || state == "GetUpProne";
}

UISystem& Ui() {
    return Engine::Get().GetSystem<UISystem>();
}

InputFeed& Feed() {
    return Input::Feed();
}

User_Stats& StatsOf(const Ref<GameObject>& fighter) {
    User_Stats* stats = fighter->GetComponent<User_Stats>();
    if (!stats) throw MissingReference("BOT: " + fighter->name + " has no User_Stats");
    return *stats;
}

Animator& AnimatorOf(const Ref<GameObject>& fighter) {
    Animator* anim = fighter->GetComponent<Animator>();
    if (!anim) throw MissingReference("BOT: " + fighter->name + " has no Animator");
    return *anim;
}

int StoredLevel(int mode) {
    switch (mode) {
        case 1:
            return PlayerPrefs::GetInt("E_LevelNumber") + 1;
        case 2:
            return PlayerPrefs::GetInt("M_LevelNumber") + 1;
        case 3:
            return PlayerPrefs::GetInt("H_LevelNumber") + 1;
        default:
            return 0;
    }
}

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
                  "level=%d coins=%d",
                  r.bout, r.winner.c_str(), ko, static_cast<double>(r.playerHealth),
                  static_cast<double>(r.enemyHealth), r.mode, r.level, r.coins);
    return line;
}

AutoplayBot::AutoplayBot(bool playerActive, double boutTimeCap)
    : playerActive_(playerActive), boutTimeCap_(boutTimeCap) {}

bool AutoplayBot::Finished(int bouts) const {
    return gaveUp_ || static_cast<int>(reports_.size()) >= bouts;
}

double AutoplayBot::BoutSeconds() const {
    return Time::time - boutStart_;
}

void AutoplayBot::BeforeFrame() {
    if (gaveUp_) return;
    try {
        LevelManager* live = LevelManager::level_Manager.Get();
        if (live && live != roster_.Get() && Engine::Get().ActiveSceneName() == "GamePlay")
            BeginBout();
        if (phase_ == Phase::Waiting) return;
        ++boutFrames_;
        ObserveBout();
    } catch (const std::exception& e) {
        // A scene the bot does not understand (half-built, or another screen): look again next
        // frame rather than stop the run; the bout's time cap ends a run that never recovers.
        Log::Debug("BOT: %s", e.what());
    }
}

void AutoplayBot::BeginBout() {
    roster_ = LevelManager::level_Manager;
    // The roster is published in the bout scene's first frame, which has just run.
    boutStart_ = Time::time - Time::deltaTime;
    boutFrames_ = 1;
    current_ = BoutReport{};
    current_.bout = static_cast<int>(reports_.size()) + 1;
    phase_ = Phase::Fighting;
    stick_ = {};
    button_ = {};
    held_ = nullptr;
    blocking_ = false;
    answered_ = false;
    reactAt_ = -1.0;
    nextAttackAt_ = 0.0;
    plan_ = Plan::Approach;
    strikesLeft_ = 0;
    tapFrames_ = 0;

    Engine& engine = Engine::Get();
    GameObject* settings = engine.FindWithTag("GameSettings");
    director_ = settings ? settings->GetComponent<FKManage>() : nullptr;
    punch_ = engine.Find(hud::kPunchButton);
    kick_ = engine.Find(hud::kKickButton);
    block_ = engine.Find(hud::kBlockButton);
    dodge_ = engine.Find(hud::kDodgeButton);
    if (GameObject* base = engine.Find(hud::kJoystickBase)) stickHome_ = Ui().ScreenCenterOf(base);
}

void AutoplayBot::ObserveBout() {
    // Frames count too: a bout frozen under a panel that never pays makes no game time.
    const bool overTime =
        BoutSeconds() > boutTimeCap_ || boutFrames_ > static_cast<long>(boutTimeCap_ * 60.0 * 1.5);
    if (phase_ != Phase::Restarting && overTime) {
        ReleaseAll();
        FinishBout("None");
        gaveUp_ = true;
        return;
    }

    // The result screen has paid (and frozen the game) once game time stands still under it.
    const UI* screens = UI::ui_Intance.Get();
    if (phase_ != Phase::Restarting && screens && Time::timeScale == 0.0f) {
        const bool won = screens->winPanel->ActiveSelf();
        const bool lost = screens->failPanel->ActiveSelf();
        if (won || lost) {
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

    const User_Stats& player = StatsOf(roster_->PlayerFighter());
    const User_Stats& enemy = StatsOf(roster_->EnemyFighter());
    if (phase_ == Phase::Fighting && (player.Health <= 5.0f || enemy.Health <= 5.0f)) {
        current_.koAt = static_cast<float>(BoutSeconds());
        current_.playerHealth = player.Health;
        current_.enemyHealth = enemy.Health;
        phase_ = Phase::KnockedOut;
        ReleaseAll();
    }
    if (phase_ == Phase::Fighting && playerActive_) Fight();
}

void AutoplayBot::Fight() {
    const double now = Time::time;
    // A player waits for the bell.
    if (director_ == nullptr || !director_->RoundStarted) return;

    const Ref<GameObject> me = roster_->PlayerFighter();
    const Ref<GameObject> them = roster_->EnemyFighter();
    const User_Stats& myStats = StatsOf(me);
    const std::string_view myState = AnimatorOf(me).GetCurrentAnimatorStateInfo(0).name;
    const std::string_view theirState = AnimatorOf(them).GetCurrentAnimatorStateInfo(0).name;
    const Vector3 toThem = them->Position() - me->Position();
    const float d = glm::length(Vector3(toThem.x, 0.0f, toThem.z));
    const bool theyAttack = IsAttack(theirState);

    // Let go of a tapped strike, and of the guard once their blow is over.
    if (held_ != nullptr && !blocking_ && now >= releaseAt_) ReleaseButton();
    bool guarded = false;
    if (blocking_ && !theyAttack && now >= releaseAt_) {
        ReleaseButton();
        blocking_ = false;
        guarded = true;
    }

    // Answer a wind-up after a human reaction time: guard up, hop back, or trade.
    if (!theyAttack) {
        answered_ = false;
        reactAt_ = -1.0;
    } else if (!answered_) {
        if (reactAt_ < 0.0) reactAt_ = now + Random::Range(0.15f, 0.35f);
        if (now >= reactAt_) {
            answered_ = true;
            const float roll = Random::Value();
            if (d < kAnswerRange && held_ == nullptr && !IsAttack(myState)) {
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
                    1 + (Random::Value() < 0.55f ? 1 : 0) + (Random::Value() < 0.2f ? 1 : 0);
            }
            break;
        case Plan::Combination:
            if (strikesLeft_ == 0 && held_ == nullptr && !IsAttack(myState)) {
                plan_ = Plan::StepOut;
                planUntil_ = now + Random::Range(0.5f, 1.4f);
            }
            break;
        case Plan::StepOut:
            if (now >= planUntil_ && myStats.Stamina > 30.0f) plan_ = Plan::Approach;
            break;
    }

    // Footwork; near the ropes, circle back toward the middle.
    Vector2 stick{0.0f};
    if (!blocking_ && !IsDown(myState)) {
        if (plan_ == Plan::StepOut)
            stick.x = d < kWatch ? -1.0f : 0.0f;
        else if (d > kEngage)
            stick.x = 1.0f;
    }
    const Vector3 pos = me->Position();
    if (glm::length(Vector3(pos.x, 0.0f, pos.z)) > kRopeWorry && !blocking_) {
        const float towardMiddle = glm::dot(me->Right(), -pos);
        stick.y = towardMiddle > 0.0f ? 0.8f : -0.8f;  // dragging down steps to the right
    }
    if (stick.x != 0.0f || stick.y != 0.0f)
        Steer(stick);
    else
        ReleaseStick();

    // Strike when in reach, at a thumb's pace.
    if (plan_ == Plan::Combination && strikesLeft_ > 0 && held_ == nullptr && !button_.down &&
        now >= nextAttackAt_ && d <= kStrike && myState == "Locomotion" && !IsDown(theirState)) {
        PressButton(Random::Value() < 0.6f ? punch_ : kick_);
        --strikesLeft_;
        releaseAt_ = now + Random::Range(0.08f, 0.16f);
        nextAttackAt_ = releaseAt_ + Random::Range(0.5f, 0.8f);
    }
}

void AutoplayBot::Steer(Vector2 stick) {
    const float length = glm::length(stick);
    const Vector2 target = stickHome_ + stick / std::max(length, 1.0f) * kStickTravel;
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
        roster_ = nullptr;
        FinishBout("None");
        gaveUp_ = true;
        return;
    }
    const UI* screens = UI::ui_Intance.Get();
    if (!screens) return;
    if (tapFrames_ == 0) {
        const char* name =
            screens->winPanel->ActiveSelf() ? hud::kWinRestartButton : hud::kFailRestartButton;
        GameObject* restart = Engine::Get().Find(name);
        if (!restart) return;
        Vector2 at = Ui().ScreenCenterOf(restart);
        // A prompt lying over the button is dismissed first, as a thumb would.
        if (Ui().HitTest(at) != restart && Ui().HitTest(at) != nullptr) {
            if (GameObject* later = Engine::Get().Find(hud::kRateLaterButton))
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
    if (!current_.koAt) {
        if (roster_ != nullptr) {
            if (const User_Stats* p = roster_->PlayerFighter()->GetComponent<User_Stats>())
                current_.playerHealth = p->Health;
            if (const User_Stats* e = roster_->EnemyFighter()->GetComponent<User_Stats>())
                current_.enemyHealth = e->Health;
        }
    }
    current_.mode = PlayerPrefs::GetInt("Mode");
    current_.level = StoredLevel(current_.mode);
    current_.coins = PlayerPrefs::GetInt("Coin");
    reports_.push_back(current_);
}

}  // namespace tb
