// turnbuckle: the game's program. Parses the command line, opens the settings store, registers
// the scenes and runs the frame loop headless or in a window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/AutoplayBot.h"
#include "app/BoutRunner.h"
#include "app/CareerBot.h"
#include "app/Options.h"
#include "app/ReplaySession.h"
#include "app/WatchBack.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/KeyBindings.h"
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

int RunGame(const tb::Options& o, bool series, tb::ReplayRecorder* rec, tb::WatchBack* watch);
int Replay(const tb::Options& o, tb::ReplayPlayer& player);

constexpr float kHeadlessFrame = 1.0f / 60.0f;

int RunHeadless(const tb::Options& o, const std::function<void()>& beforeFrame,
                tb::ReplayRecorder* recorder, tb::WatchBack* watch) {
    tb::Engine& engine = tb::Engine::Get();
    long frame = 0;
    double elapsed = 0.0;
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && elapsed + 1e-9 >= *o.seconds) break;
        if (engine.QuitRequested()) break;
        const float dt = recorder ? recorder->BeforeStep(kHeadlessFrame) : kHeadlessFrame;
        if (beforeFrame) beforeFrame();
        if (watch)
            watch->Frame(dt);
        else
            engine.Step(dt);
        if (recorder) recorder->AfterStep();
        ++frame;
        elapsed += kHeadlessFrame;
        // The wall clock when the first frame is done, for measuring start-up from outside
        // without counting the exit (the store's flush, the scene's teardown).
        if (frame == 1 && tb::Trace::IsOn()) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            tb::Trace::Line("first-frame")
                .Field("wall_us",
                       static_cast<long long>(
                           std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        }
    }
    return 0;
}

#if !defined(TB_HAS_PAGE)
// The bouts a replay plays are reported as the recorded run reported them (no replays in a page).
void PrintNewReports(const tb::AutoplayBot& watcher, size_t& printed) {
    for (; printed < watcher.Reports().size(); ++printed)
        std::printf("%s\n", tb::FormatBoutReport(watcher.Reports()[printed]).c_str());
    std::fflush(stdout);
}
#endif

// The scene goes first (its components may still write), then the store and the trace close,
// whichever way the game ended: the window's close button, the exit confirmation, a frame limit.
// A window left open for the exit ends the process here, once all that must be saved is.
int Quit(int status) {
    tb::Engine::Get().Reset();
    tb::SettingsStore::Get().Close();
    tb::Trace::Close();
    if (tb::WindowLeftForExit()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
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
    // A replay starts from the settings it recorded, in memory, and touches no saved file.
    std::optional<tb::ReplayPlayer> player;
    if (!o.replay.empty()) {
        tb::Replay replay;
        std::string why = tb::ReadReplay(o.replay, replay);
        if (why.empty() && replay.program != TB_VERSION)
            why = "recorded by turnbuckle " + replay.program + "; this is turnbuckle " TB_VERSION;
        if (!why.empty()) {
            std::fprintf(stderr, "turnbuckle: --replay %s: %s\n", o.replay.c_str(), why.c_str());
            return 2;
        }
        player.emplace(std::move(replay));
        tb::Services::UseRecordingFakes();
    } else {
        store.Open(dataDir);
        tb::Analytics::SetDataDir(dataDir);
        tb::KeyBindings::Get().Load(store);
    }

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
    tb::RegisterScenes();
    tb::Engine& engine = tb::Engine::Get();
    const std::string& scene = player ? player->Data().scene : o.scene;
    if (!scene.empty() && !engine.HasScene(scene)) {
        if (player) {
            std::fprintf(stderr, "turnbuckle: --replay %s: damaged: no scene named %s\n",
                         o.replay.c_str(), scene.c_str());
        } else {
            std::fprintf(stderr, "turnbuckle: --scene %s: no such scene (see --help)\n",
                         scene.c_str());
        }
        return 2;
    }
    if (player) return Quit(Replay(o, *player));

    const uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    tb::Random::InitState(seed);
    // Bout series run headless; in a window --bouts is ignored and the game runs as usual.
    const bool series = o.bouts > 0 && o.headless;
    tb::ReplayRecorder recorder;
    if (!o.record.empty()) {
        tb::Replay header;
        header.seed = seed;
        header.scene = o.scene;
        header.bouts = series ? o.bouts : 0;
        header.career = series && tb::PlaysCareer(o);
        if (std::string why; !recorder.Start(o.record, header, why)) {
            std::fprintf(stderr, "turnbuckle: --record %s: %s\n", o.record.c_str(), why.c_str());
            return 2;
        }
    }
    tb::ReplayRecorder* rec = o.record.empty() ? nullptr : &recorder;
    // The result panels offer to watch the bout back; not in a recorded run, whose file holds
    // one frame of the game per frame of the loop.
    // It outlives main: the page's frames go on after main returns.
    static tb::WatchBack& watch = *new tb::WatchBack;
    tb::WatchBack* watching = rec || series ? nullptr : &watch;
    if (watching) watching->Install();
    tb::StartFirstScene(o.scene, series && !tb::PlaysCareer(o));
    const int status = RunGame(o, series, rec, watching);
#if defined(TB_HAS_PAGE)
    return status;  // the page runs on after main returns: nothing is closed here
#endif
    if (rec) {
        if (std::string why; !rec->Finish(why)) {
            std::fprintf(stderr, "turnbuckle: --record %s: %s\n", o.record.c_str(), why.c_str());
            return Quit(status == 0 ? 1 : status);
        }
    }
    return Quit(status);
}

namespace {

int RunGame(const tb::Options& o, bool series, tb::ReplayRecorder* rec, tb::WatchBack* watch) {
    if (series) return tb::RunBouts(o, rec);

    // The bot taps the on-screen controls, in a window exactly as headless: from the start-up
    // scene it plays the career, in a scene given with --scene it plays bouts.
    // The step owns its bot: the page's loop runs on after this returns, on a reused stack.
    std::function<void()> beforeFrame;
    if (o.autoplay && o.scene.empty()) {
        auto career = std::make_shared<tb::CareerBot>();
        beforeFrame = [career] { career->BeforeFrame(); };
    } else if (o.autoplay) {
        auto bot = std::make_shared<tb::AutoplayBot>(true);
        beforeFrame = [bot] { bot->BeforeFrame(); };
    }

#if defined(TB_HAS_PAGE)
    {
        // In the browser: query parameters arrive as the command line (see the page's script).
        tb::web::PageOptions page;
        page.beforeFrame = beforeFrame;
        if (watch) page.step = [watch](float dt) { watch->Frame(dt); };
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
        w.leaveForExit = true;  // main ends through Quit
        if (watch) w.step = [watch](float dt) { watch->Frame(dt); };
        if (rec) {
            w.frameTime = [rec](float dt) { return rec->BeforeStep(dt); };
            w.afterFrame = [rec] { rec->AfterStep(); };
        }
        return tb::RunWindowModule(w);
    }
    if (!tb::HasWindowModule() && (!o.screenshot.empty() || o.benchFrames > 0)) {
        std::fprintf(stderr, "turnbuckle: %s: needs a window, and this build has none\n",
                     o.screenshot.empty() ? "--bench-frames" : "--screenshot");
        return 2;
    }
    if (!o.headless) std::fprintf(stderr, "turnbuckle: built without a window; running headless\n");
#endif
    return RunHeadless(o, beforeFrame, rec, watch);
}

int Replay(const tb::Options& o, tb::ReplayPlayer& player) {
    const tb::Replay& r = player.Data();
    tb::StartReplay(player);
    std::optional<tb::AutoplayBot> watcher;
    if (r.bouts > 0) {
        watcher.emplace(tb::AutoplayBot::Watcher());
        if (r.career) watcher->HandOverResults();  // the career's own taps move on
    }
    int status = 0;
#if !defined(TB_HAS_PAGE)
    if (!o.headless && tb::HasWindowModule()) {
        tb::backend::WindowOptions w;
        // The window opens at the size the recording's frames saw first.
        w.width = r.screens.empty() || r.screens.front().frame > 0 ? r.screenWidth
                                                                   : r.screens.front().width;
        w.height = r.screens.empty() || r.screens.front().frame > 0 ? r.screenHeight
                                                                    : r.screens.front().height;
        w.fullscreen = o.fullscreen;
        w.screenshotPath = o.screenshot;
        w.frames = static_cast<int>(std::min<long>(r.frames, tb::kMaxFrames));
        w.ignoreInput = true;
        size_t printed = 0;
        w.frameTime = [&player](float) { return player.BeforeStep(); };
        if (watcher) w.beforeFrame = [&watcher] { watcher->BeforeFrame(); };
        w.afterFrame = [&] {
            player.AfterStep();
            if (watcher) PrintNewReports(*watcher, printed);
        };
        w.keepRunning = [&player] { return !player.Done(); };
        if (r.frames > 0) status = tb::RunWindowModule(w);
        if (status != 0) return status;
        if (!player.Done()) {
            std::fprintf(stderr, "turnbuckle: replay left at frame %ld of %ld; nothing checked\n",
                         player.Frame(), r.frames);
            return 0;
        }
    } else
#endif
    {
        tb::PlayToEnd(player, watcher ? &*watcher : nullptr, [](const tb::BoutReport& report) {
            std::printf("%s\n", tb::FormatBoutReport(report).c_str());
            std::fflush(stdout);
        });
    }
    if (const std::string why = player.Verdict(); !why.empty()) {
        std::fprintf(stderr, "turnbuckle: --replay %s: %s\n", o.replay.c_str(), why.c_str());
        return 1;
    }
    return status;
}

}  // namespace
