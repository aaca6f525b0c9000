// turnbuckle: the game's program. Parses the command line, opens the settings store, registers
// the scenes and runs the frame loop headless or in a window.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "app/AutoplayBot.h"
#include "app/BoutRunner.h"
#include "app/CareerBot.h"
#include "app/Options.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"
#include "state/SettingsKeys.h"

#include "app/WindowModule.h"
#if defined(TB_HAS_PAGE)
#include "platform/web/Page.h"
#endif

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

int RunHeadless(const tb::Options& o, const std::function<void()>& beforeFrame) {
    tb::Engine& engine = tb::Engine::Get();
    long frame = 0;
    double elapsed = 0.0;
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && elapsed + 1e-9 >= *o.seconds) break;
        if (engine.QuitRequested()) break;
        if (beforeFrame) beforeFrame();
        engine.Step(kHeadlessFrame);
        ++frame;
        elapsed += kHeadlessFrame;
    }
    return 0;
}

// The scene goes first (its components may still write), then the store and the trace close,
// whichever way the game ended: the window's close button, the exit confirmation, a frame limit.
int Quit(int status) {
    tb::Engine::Get().Reset();
    tb::SettingsStore::Get().Close();
    tb::Trace::Close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const tb::ParseResult parsed = tb::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "turnbuckle: %s\n", parsed.error.c_str());
        return 2;
    }
    const tb::Options& o = parsed.options;
    if (o.help) {
        std::fputs(tb::UsageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("turnbuckle %s\n", TB_VERSION);
        return 0;
    }
    tb::Log::threshold = o.verbose ? tb::LogLevel::Debug : tb::LogLevel::Info;
    if (!o.trace.empty()) {
        std::string why;
        if (!tb::Trace::Open(o.trace, why)) {
            std::fprintf(stderr, "turnbuckle: --trace: %s\n", why.c_str());
            return 2;
        }
    }

    const std::filesystem::path dataDir =
        o.dataDir.empty() ? tb::DefaultDataDir() : std::filesystem::path(o.dataDir);
    tb::SettingsStore& store = tb::SettingsStore::Get();
    if (o.printSettings) {
        // Looking must not touch: no folder made, no damaged file moved, no lock taken.
        if (!store.OpenForReading(dataDir)) return 1;
        for (const auto& [key, value] : store.AllSorted())
            std::printf("%s=%s\n", key.c_str(), value.c_str());
        return 0;
    }
    store.Open(dataDir);
    tb::Analytics::SetDataDir(dataDir);

    // Every controller asset is checked before the first scene: a broken one would otherwise
    // surface as a half-built scene. Each failure is one line naming the file and the field.
    if (const char* assets = std::getenv("TB_ASSET_DIR"); assets && *assets)
        tb::ControllerAssets::directory = (std::filesystem::path(assets) / "controllers").string();
    if (!tb::ControllerAssets::LoadAll().empty()) return 1;

    for (const std::string& assignment : o.settings)
        if (const std::string why = tb::WriteSettingAssignment(assignment); !why.empty()) {
            std::fprintf(stderr, "turnbuckle: --set: %s (see --help)\n", why.c_str());
            return 2;
        }

    tb::Random::InitState(o.seed ? *o.seed : std::random_device{}());
    tb::RegisterScenes();
    tb::Engine& engine = tb::Engine::Get();
    if (!o.scene.empty()) {
        if (!engine.HasScene(o.scene)) {
            std::fprintf(stderr, "turnbuckle: --scene %s: no such scene (see --help)\n",
                         o.scene.c_str());
            return 2;
        }
        if (o.scene == "GamePlay") tb::PrepareDirectBoutStart();
        engine.LoadSceneImmediate(o.scene);
    } else {
        engine.LoadScene(0);
        engine.Step(0.0f);  // the load happens at the end of this empty frame
    }

    // Bout series run headless; in a window --bouts is ignored and the game runs as usual.
    if (o.bouts > 0 && o.headless) return Quit(tb::RunBouts(o));

    // The bot taps the on-screen controls, in a window exactly as headless: from the start-up
    // scene it plays the career, in a scene given with --scene it plays bouts.
    std::optional<tb::AutoplayBot> bot;
    std::optional<tb::CareerBot> career;
    std::function<void()> beforeFrame;
    if (o.autoplay && o.scene.empty()) {
        career.emplace();
        beforeFrame = [&career] { career->BeforeFrame(); };
    } else if (o.autoplay) {
        bot.emplace(true);
        beforeFrame = [&bot] { bot->BeforeFrame(); };
    }

#if defined(TB_HAS_PAGE)
    {
        // In the browser: query parameters arrive as the command line (see the page's script).
        tb::web::PageOptions page;
        if (bot) page.beforeFrame = [&bot] { bot->BeforeFrame(); };
        return tb::web::RunPage(page);
    }
#else
    if (!o.headless && tb::HasWindowModule()) {
        tb::backend::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        w.screenshotPath = o.screenshot;
        w.frames = o.frames ? static_cast<int>(*o.frames) : 0;  // both within int, see Options
        w.benchFrames = static_cast<int>(o.benchFrames);
        w.beforeFrame = beforeFrame;
        return Quit(tb::RunWindowModule(w));
    }
    if (!tb::HasWindowModule() && (!o.screenshot.empty() || o.benchFrames > 0)) {
        std::fprintf(stderr, "turnbuckle: %s: needs a window, and this build has none\n",
                     o.screenshot.empty() ? "--bench-frames" : "--screenshot");
        return 2;
    }
    if (!o.headless) std::fprintf(stderr, "turnbuckle: built without a window; running headless\n");
#endif
    return Quit(RunHeadless(o, beforeFrame));
}
