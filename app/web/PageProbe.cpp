// A read-only view of the running game for the page's script and the browser test
// (Module.tb.state() in the page): the scene, the coins, both fighters' health and where the
// touch controls are, in page (CSS) pixels, and the touch-layout editor's punch control with
// its stored place. Reading it changes nothing in the game.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/UISystem.h"
#include "platform/web/Page.h"
#include "scenes/HudBuilder.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartupScene.h"
#include "state/LevelManager.h"
#include "state/SettingsKeys.h"

namespace {

// A missing fighter and a fighter without User_Stats both read -1, which the page can tell apart
// from a health of 0.
float HealthOf(const tb::Ref<tb::GameObject>& fighter) {
    const tb::User_Stats* stats = fighter ? fighter->GetComponent<tb::User_Stats>() : nullptr;
    return stats ? stats->Health : -1.0f;
}

// The page-pixel centre of a named interface object; (-1, -1) when it is not shown.
tb::Vector2 PageCenterOf(const char* name, double pixelScale) {
    tb::Engine& engine = tb::Engine::Get();
    const tb::GameObject* object = engine.Find(name);
    // ActiveInHierarchy takes the parents into account, so an object that is itself switched on
    // but sits under a hidden panel also counts as not shown.
    if (object == nullptr || !object->ActiveInHierarchy()) return {-1.0f, -1.0f};
    const tb::Vector2 px = engine.GetSystem<tb::UISystem>().ScreenCenterOf(object);
    // With a pixelScale of 2, a centre at 600 by 300 screen pixels becomes 300 by 150 page pixels.
    // The divisor must not be zero; the caller sees to that.
    return px / static_cast<float>(pixelScale);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tb_probe_state() {
    // The buffer is static so that the returned pointer outlives the call. The next call
    // overwrites it, so the caller copies the text first and frees nothing.
    static char json[1536];
    tb::Engine& engine = tb::Engine::Get();
    const tb::web::PageStats& page = tb::web::Stats();
    float player = -1.0f, enemy = -1.0f;
    bool roundStarted = false;
    // The values are filled in one after another, so an exception while reading the opponent keeps
    // the player's health already read and leaves the rest at their defaults.
    try {
        if (const tb::LevelManager* roster = tb::LevelManager::level_Manager.Get()) {
            player = HealthOf(roster->PlayerFighter());
            enemy = HealthOf(roster->EnemyFighter());
        }
        if (const tb::GameObject* settings = engine.FindWithTag("GameSettings"))
            if (const auto* director = settings->GetComponent<tb::FKManage>())
                roundStarted = director->RoundStarted;
    } catch (const std::exception&) {
        // A half-built bout: report what is known.
    }
    // Before a scale is known the division falls back to 1. The report below still gives
    // page.pixelScale as it stands, so the page can see that case.
    const double scale = page.pixelScale > 0.0 ? page.pixelScale : 1.0;
    const tb::Vector2 stick = PageCenterOf(tb::hud::kJoystickBase, scale);
    const tb::Vector2 punch = PageCenterOf(tb::hud::kPunchButton, scale);
    const tb::Vector2 agree = PageCenterOf(tb::startup::kAgreeButton, scale);
    const tb::Vector2 play = PageCenterOf(tb::mainmenu::kPlayButton, scale);
    const tb::Vector2 editPunch = PageCenterOf("EditPunch", scale);
    // Kept in a local string because the c_str() pointer passed below must stay valid until the
    // text has been written.
    const std::string storedPunch = tb::PlayerPrefs::GetString(tb::kTouchPlaceKeys[1]);
    // The arguments must follow the format's order exactly. A new field needs its entry in both
    // lists and room within the 1536 bytes, because snprintf cuts off longer text.
    std::snprintf(
        json, sizeof json,
        "{\"scene\":\"%s\",\"frames\":%ld,\"coins\":%d,\"playerHealth\":%.2f,"
        "\"enemyHealth\":%.2f,\"roundStarted\":%s,\"joystick\":[%.1f,%.1f],"
        "\"punch\":[%.1f,%.1f],\"agree\":[%.1f,%.1f],\"play\":[%.1f,%.1f],"
        "\"hasMainMenu\":%s,\"pixelScale\":%.3f,"
        "\"pixelWidth\":%d,\"pixelHeight\":%d,\"medianFrameMs\":%.3f,"
        "\"medianStepMs\":%.3f,\"batches\":%d,\"instances\":%d,\"interfaceRuns\":%d,"
        "\"timeScale\":%.2f,\"hidden\":%s,\"editPunch\":[%.1f,%.1f],"
        "\"storedPunch\":\"%s\"}",
        engine.ActiveSceneName().c_str(), page.frames, tb::PlayerPrefs::GetInt("Coin"),
        static_cast<double>(player), static_cast<double>(enemy), roundStarted ? "true" : "false",
        static_cast<double>(stick.x), static_cast<double>(stick.y), static_cast<double>(punch.x),
        static_cast<double>(punch.y), static_cast<double>(agree.x), static_cast<double>(agree.y),
        static_cast<double>(play.x), static_cast<double>(play.y),
        engine.HasScene("MainMenu") ? "true" : "false", page.pixelScale, page.pixelWidth,
        page.pixelHeight, page.medianIntervalMs, page.medianStepMs, page.sceneBatches,
        page.sceneInstances, page.interfaceRuns, static_cast<double>(tb::Time::timeScale),
        page.hidden ? "true" : "false", static_cast<double>(editPunch.x),
        static_cast<double>(editPunch.y), storedPunch.c_str());
    return json;
}
