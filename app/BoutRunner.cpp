#include "app/BoutRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/CareerBot.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "scenes/GamePlayScene.h"

namespace tb {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps the game under a bot until it has played `bouts` bouts, printing a line per bout.
template <class Bot>
bool Drive(Bot& bot, int bouts) {
    Engine& engine = Engine::Get();
    size_t printed = 0;
    while (!bot.Finished(bouts) && !engine.QuitRequested()) {
        bot.BeforeFrame();
        engine.Step(kFrame);
        for (; printed < bot.Reports().size(); ++printed)
            std::printf("%s\n", FormatBoutReport(bot.Reports()[printed]).c_str());
        std::fflush(stdout);
    }
    return !bot.GaveUp();
}

void ReportTimeCap(size_t bout) {
    std::fprintf(stderr, "turnbuckle: bout %zu gave no result within %.0f s of game time\n", bout,
                 AutoplayBot::kBoutTimeCap);
}

}  // namespace

int RunBouts(const Options& options) {
    Engine& engine = Engine::Get();
    const int bouts = std::max(1, options.bouts);
    // Without a scene to start in, the bot plays the career from the start-up scene.
    if (options.autoplay && options.scene.empty()) {
        CareerBot career;
        if (Drive(career, bouts)) return 0;
        if (!career.Problem().empty())
            std::fprintf(stderr, "turnbuckle: the career stopped: %s\n", career.Problem().c_str());
        else
            ReportTimeCap(career.Reports().size());
        return 1;
    }
    if (engine.ActiveSceneName() != "GamePlay") {
        PrepareDirectBoutStart();
        engine.LoadSceneImmediate("GamePlay");
    }
    AutoplayBot bot(options.autoplay);
    if (Drive(bot, bouts)) return 0;
    ReportTimeCap(bot.Reports().size());
    return 1;
}

}  // namespace tb
