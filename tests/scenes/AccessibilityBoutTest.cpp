// The accessibility choices in the bout as built: each switch reaches what it governs, the
// slow-motion switch leaves game time alone, the UI size reaches every screen it fits, and the
// HUD's health and stamina bars are told apart without colour at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "attacks/ChairTableAttackManager.h"
#include "attacks/ComboManager.h"
#include "bout/CameraRig.h"
#include "bout/FKManage.h"
#include "bout/HitReaction.h"
#include "bout/User_Stats.h"
#include "bout/VFXManager.h"
#include "frontend/UI.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Particles.h"
#include "platform/SettingsStore.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UIRect.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HudBuilder.h"
#include "state/AccessibilitySettings.h"
#include "state/LevelManager.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

class AccessibilityBoutTest : public SceneFixture {
  protected:
    // Preferences have to be stored before this call, since the tests look at what the bout took
    // up while loading and in its first frame.
    void StartBout() {
        LoadDirectBout();
        Frames(1);
    }
    // A fresh bout with "Flashes" stored, fought up to a few seconds after the bell.
    void FightWithFlashes(int flashes) {
        // Has to come before the preference is stored, or what it resets would include the new
        // value.
        StartOver();
        PlayerPrefs::SetInt("Flashes", flashes);
        StartBout();
        // The knock-out test counts these 6 seconds into the moment it expects the result panel,
        // so the two change together.
        Advance(6.0f);
    }
    // Screen rectangle of the object with this name, where which picks among namesakes in the
    // order of the engine's object list. With too few namesakes it gives a default Rect; a match
    // must have a UIRect, as the pointer is used unchecked.
    static Rect RectOf(const char* name, int which = 0) {
        std::vector<GameObject*> found;
        for (const auto& o : Engine::Get().Objects())
            if (o->name == name) found.push_back(o.get());
        if (static_cast<size_t>(which) >= found.size()) return {};
        return found[static_cast<size_t>(which)]->GetComponent<UIRect>()->ScreenRect();
    }
};

struct SwitchCase {
    const char* name;
    // Preference keys and values written before the bout loads; keys left out test the defaults.
    std::vector<std::pair<const char*, int>> stored;
    bool holdToRepeat;
    bool shake;
    // Governed by the "Flashes" preference, which also decides how bright and dense the effects
    // are.
    bool slowMotion;
};

TEST_F(AccessibilityBoutTest, EachStoredSwitchReachesWhatItGovernsInTheBout) {
    // The damaged values are outside 0 and 1, and each switch then falls back to its own default:
    // hold to repeat off, shake and slow motion on. They are neither clamped nor read as "not
    // zero", which would turn hold to repeat on.
    const SwitchCase cases[] = {
        {"nothing stored", {}, false, true, true},
        {"hold to repeat on", {{"HoldToRepeat", 1}}, true, true, true},
        {"shake off", {{"CameraShake", 0}}, false, false, true},
        {"slow motion and flashes off", {{"Flashes", 0}}, false, true, false},
        {"all turned",
         {{"HoldToRepeat", 1}, {"CameraShake", 0}, {"Flashes", 0}},
         true,
         false,
         false},
        {"damaged values",
         {{"HoldToRepeat", 5}, {"CameraShake", -3}, {"Flashes", 9}},
         false,
         true,
         true},
    };
    // Lives outside the loop because later cases are measured against it. The first case must
    // therefore leave flashes on, or the reduced count would become the baseline.
    int authoredSparks = 0;
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rely on this clearing stored preferences: "shake off" expects hold to repeat
        // off right after a case that stored it as 1.
        StartOver();
        for (const auto& [key, value] : c.stored)
            PlayerPrefs::SetInt(key, value);
        StartBout();
        EXPECT_EQ(Director().holdToRepeat, c.holdToRepeat);
        EXPECT_EQ(Engine::Get().FindObjectOfType<CameraRig>(true)->shakeEnabled, c.shake);
        EXPECT_EQ(ComboManager::cm_Instance->slowMotion, c.slowMotion);
        const auto hits = Engine::Get().FindObjectsOfType<HitReaction>(true);
        // Without this an empty list would let the loop below pass having checked nothing.
        ASSERT_FALSE(hits.empty());
        for (const HitReaction* h : hits)
            EXPECT_EQ(h->SlowmotionKO, c.slowMotion) << h->gameObject->name;
        const auto throwers = Engine::Get().FindObjectsOfType<ChairTableAttackManager>(true);
        ASSERT_FALSE(throwers.empty());
        for (const ChairTableAttackManager* t : throwers)
            EXPECT_EQ(t->slowMotion, c.slowMotion) << t->gameObject->name;

        const VFXManager& effects = *VFXManager::vfx_Instance;
        const ParticleDef& sparks = effects.combo3_VFX->GetComponent<ParticleSystem>()->look;
        if (authoredSparks == 0) authoredSparks = sparks.count;  // the first case is as authored
        if (c.slowMotion) {
            EXPECT_EQ(sparks.count, authoredSparks);
            EXPECT_EQ(sparks.color.a, 1.0f);
        } else {
            // The division is in whole numbers, so an authored count of 30 would allow at most 7
            // sparks.
            EXPECT_LE(sparks.count, authoredSparks / 4);
            EXPECT_LE(sparks.color.a, 0.34f);
            // The sparks were read from the object the manager holds; here a spawned copy is
            // checked, since a spawned effect is what the player sees.
            GameObject* splinters = Engine::Get().Instantiate(effects.c_Attack, {}, {});
            EXPECT_LE(splinters->GetComponent<ParticleSystem>()->look.color.a, 0.34f);
        }
    }
}

struct SlowMotionCase {
    // 1 keeps flashes and slow motion, 0 turns both off.
    int flashes;    // stored "Flashes"
    float slowest;  // the smallest time scale seen while the game runs
};
// Shared by the knock-out and the chair throw. The case with slow motion on is the control: it
// shows that the loops really catch the clock slowing to half speed, so a steady 1.0 in the other
// case means something.
const SlowMotionCase kSlowMotionCases[] = {{1, 0.5f}, {0, 1.0f}};

// The knock-out's slow motion, switched off: the clock never slows, and the result panel comes
// at the same moment of game time as with it on.
TEST_F(AccessibilityBoutTest, AKnockOutWithoutSlowMotionKeepsTheClockAndTheResultOnTime) {
    for (const SlowMotionCase c : kSlowMotionCases) {
        SCOPED_TRACE(c.flashes);
        FightWithFlashes(c.flashes);
        // Only the health is emptied; noticing the knock-out and running what follows is left to
        // the bout itself during the frames below.
        LevelManager::level_Manager->EnemyFighter()->GetComponent<User_Stats>()->Health = 0.0f;
        float slowest = 1.0f;
        // Negative means the panel has not been seen yet; it also keeps the loop going.
        double panelAt = -1.0;
        const UI& screens = *UI::ui_Intance;
        // At 60 frames a second the 7.7 s to the panel take 462 frames at full speed. The limit of
        // 840 leaves room for slow-motion frames, each of which moves game time on by less.
        for (int frame = 0; frame < 60 * 14 && panelAt < 0.0; ++frame) {
            Frames(1);
            // A stopped clock has scale 0 and is not slow motion; counted in, it would hide the
            // value looked for.
            if (Time::timeScale > 0.0f) slowest = std::min(slowest, Time::timeScale);
            if (screens.winPanel->ActiveSelf()) panelAt = Time::time;
        }
        // An exact comparison works because 0.5 and 1.0 have exact float values and the scale is
        // only copied, never summed.
        EXPECT_EQ(slowest, c.slowest);
        ASSERT_GT(panelAt, 0.0);
        // 6.0 is the time FightWithFlashes has already run and 7.7 the time from the knock-out to
        // the panel. Both cases must land within 0.1 s of 13.7, which also needs game time to
        // start from zero in each bout.
        EXPECT_NEAR(panelAt, 6.0 + 7.7, 0.1) << "the win panel, in game seconds";
    }
}

TEST_F(AccessibilityBoutTest, AThrownChairWithoutSlowMotionKeepsTheClockAndStillLands) {
    for (const SlowMotionCase c : kSlowMotionCases) {
        SCOPED_TRACE(c.flashes);
        FightWithFlashes(c.flashes);
        const LevelManager& roster = *LevelManager::level_Manager;
        // Opposite corners, about 8.5 units apart, so that the chair has a distance to cover.
        roster.PlayerFighter()->SetPosition({-3.0f, 0.0f, 3.0f});
        roster.EnemyFighter()->SetPosition({3.0f, 0.0f, -3.0f});
        ComboManager& combos = *ComboManager::cm_Instance;
        // Set by hand, so the attack does not depend on where the chairs stand.
        combos.isChairNear = true;
        User_Stats& victim = *roster.EnemyFighter()->GetComponent<User_Stats>();
        // Read after the opening seconds of the fight, so damage taken in them does not count as
        // the chair's.
        const float before = victim.Health;
        combos.ChairTableAttack("Player");
        // The loop below waits for this flag to drop; had the attack not begun, it would end at
        // once and the clock check would prove nothing.
        ASSERT_TRUE(combos.chairAttackPressed);
        float slowest = 1.0f;
        // Up to 25 s at 60 frames a second; an attack still running then fails the next check
        // instead of hanging the test.
        for (int frame = 0; frame < 60 * 25 && combos.chairAttackPressed; ++frame) {
            Frames(1);
            slowest = std::min(slowest, Time::timeScale);
        }
        EXPECT_FALSE(combos.chairAttackPressed) << "the attack never ended";
        EXPECT_EQ(slowest, c.slowest);
        EXPECT_LT(victim.Health, before) << "the chair still lands";
    }
}

struct ScaleCase {
    // Becomes the end of the test's name, so it must be unique and hold no spaces or punctuation,
    // which GoogleTest rejects.
    const char* name;
    int stored;  // 0: nothing stored
    const char* scene;
    // The stored percentage as a factor, or 1.0 where the screen or the value does not allow it.
    float expected;
};

class StoredUiScale : public AccessibilityBoutTest,
                      public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(StoredUiScale, LaysTheSceneOutAtTheLargestSizeItFits) {
    // Zero skips the write, so the default is tested with the key truly absent rather than stored
    // as 0.
    if (GetParam().stored) PlayerPrefs::SetInt("UIScale", GetParam().stored);
    // The bout goes through the same direct loading as the other tests here; the remaining scenes
    // are loaded by name.
    if (std::string(GetParam().scene) == "GamePlay") {
        StartBout();
    } else {
        Engine::Get().LoadSceneImmediate(GetParam().scene);
        Frames(1);
    }
    // The scale is static, so it holds the size chosen for the scene loaded last. Values such as
    // 1.2 have no exact float form, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(CanvasScaler::uiScale, GetParam().expected);
}

// Edge-to-edge screens have no room to grow, so 120 gives 1.0 there, while 80 still gives 0.8. A
// damaged 400 falls back to 1.0 and is not cut down to the largest size.
const ScaleCase kScaleCases[] = {
    {"DefaultMenu", 0, "MainMenu", 1.0f},
    {"LargerMenu", 120, "MainMenu", 1.2f},
    {"SmallerMenu", 80, "MainMenu", 0.8f},
    {"LargerBout", 120, "GamePlay", 1.2f},
    {"LargerLevelMap", 110, "Level Selection", 1.1f},
    {"LargerAccessibility", 120, "Accessibility", 1.2f},
    {"EdgeToEdgeCarouselStaysAuthored", 120, "Character Selection", 1.0f},
    {"EdgeToEdgeControlsStayAuthored", 120, "Controls", 1.0f},
    {"EdgeToEdgeTouchLayoutStaysAuthored", 120, "Touch Layout", 1.0f},
    {"EdgeToEdgeScreensStillShrink", 80, "Modes Selection", 0.8f},
    {"DamagedValue", 400, "MainMenu", 1.0f},
};

// Names the tests after their cases, so one can be picked by a filter ending in, say,
// "/LargerBout" instead of an index.
INSTANTIATE_TEST_SUITE_P(Accessibility, StoredUiScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Relative luminance of an sRGB colour after a deuteranopia (green-blind) simulation
// (Machado et al. 2009, severity 1, applied to linear RGB).
float DeuteranopeLuminance(Color c) {
    // Undoes the sRGB curve, because both the simulation and the luminance weights hold for linear
    // light only. A stored 0.5, for example, is about 0.21 in linear light.
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Each row adds up to 1 within rounding, so greys pass through unchanged and only hues shift.
    const float dr = 0.367322f * r + 0.860646f * g - 0.227968f * b;
    const float dg = 0.280085f * r + 0.672501f * g + 0.047413f * b;
    const float db = -0.011820f * r + 0.042940f * g + 0.968881f * b;
    // The negative factors can push a channel out of range: pure blue gives a red of -0.23, which
    // counts as 0, and pure yellow a red of 1.23, which counts as 1.
    return 0.2126f * std::clamp(dr, 0.0f, 1.0f) + 0.7152f * std::clamp(dg, 0.0f, 1.0f) +
           0.0722f * std::clamp(db, 0.0f, 1.0f);
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The parameter is the stored "UIScale" percentage.
class HudAtUiScale : public AccessibilityBoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudAtUiScale, HealthAndStaminaAreToldApartByShapePlaceAndLabelAndClearTheClock) {
    PlayerPrefs::SetInt("UIScale", GetParam());
    StartBout();
    const Rect clock = RectOf("Clock");
    struct Side {
        const char* health;
        const char* stamina;
        // Also the index handed to RectOf, so the label's text and its rectangle come from the
        // same object.
        int label;  // which of the two same-named labels (player first)
    };
    for (const Side s : {Side{hud::kHealthBar, hud::kStaminaBar, 0},
                         Side{hud::kEnemyHealthBar, hud::kEnemyStaminaBar, 1}}) {
        SCOPED_TRACE(s.health);
        GameObject* health = Engine::Get().Find(s.health);
        GameObject* stamina = Engine::Get().Find(s.stamina);
        // Ends the whole test when a bar is missing, as both pointers are used right after.
        ASSERT_TRUE(health && stamina);
        const Rect h = health->GetComponent<UIRect>()->ScreenRect();
        const Rect st = stamina->GetComponent<UIRect>()->ScreenRect();
        // Shape and place: health is the thick bar on top, stamina the thin one under it.
        EXPECT_GE(h.height, st.height * 1.5f);
        // Screen y grows downwards: the lower edge of the health bar may touch the top of the
        // stamina bar but not pass it.
        EXPECT_LE(h.y + h.height, st.y);
        EXPECT_GT(h.width, st.width);
        EXPECT_FALSE(Overlap(h, clock));
        EXPECT_FALSE(Overlap(st, clock));
        // Words: "HP" inside the health bar, "STAMINA" beside the stamina bar.
        const auto texts = health->GetComponentsInChildren<Text>(true);
        EXPECT_TRUE(
            std::any_of(texts.begin(), texts.end(), [](const Text* t) { return t->text == "HP"; }));
        Text* staminaLabel = nullptr;
        int seen = 0;
        // The count goes up only on a matching name, since && stops at the first false part. The
        // player's label is met at 0 and the enemy's at 1.
        for (const auto& o : Engine::Get().Objects())
            if (o->name == hud::kStaminaLabel && seen++ == s.label)
                staminaLabel = o->GetComponent<Text>();
        ASSERT_NE(staminaLabel, nullptr);
        EXPECT_EQ(staminaLabel->text, "STAMINA");
        const Rect label = RectOf(hud::kStaminaLabel, s.label);
        EXPECT_FALSE(Overlap(label, clock));
        EXPECT_FALSE(Overlap(label, st));
        // Pattern: the stamina bar is cut into tenths.
        int notches = 0;
        for (GameObject* child : stamina->Children())
            if (child->name == "StaminaNotch") ++notches;
        // Nine cuts make ten parts.
        EXPECT_EQ(notches, 9);
        // Brightness: the two fills differ also to a green-blind eye.
        const Color healthFill =
            health->GetComponent<Slider>()->fillRect->GetComponent<Image>()->color;
        const Color staminaFill =
            stamina->GetComponent<Slider>()->fillRect->GetComponent<Image>()->color;
        // Either fill may be the brighter one, so the size of the difference counts, on a scale
        // from 0 for black to 1 for white.
        EXPECT_GT(std::abs(DeuteranopeLuminance(healthFill) - DeuteranopeLuminance(staminaFill)),
                  0.08f);
    }
    // The two sides' bars never meet.
    EXPECT_FALSE(Overlap(RectOf(hud::kHealthBar), RectOf(hud::kEnemyHealthBar)));
}

// Both ends of the range are included: small sizes strain the thickness and order of the bars,
// large ones their distance from the clock and from each other.
INSTANTIATE_TEST_SUITE_P(Accessibility, HudAtUiScale, ::testing::Values(80, 100, 110, 120));

}  // namespace
}  // namespace tb::test
