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
int Drive(Bot& bot, int bouts) {
    Engine& engine = Engine::Get();
    size_t printed = 0;
    while (!bot.Finished(bouts) && !engine.QuitRequested()) {
        bot.BeforeFrame();
        engine.Step(kFrame);
        for (; printed < bot.Reports().size(); ++printed)
            std::printf("%s\n", FormatBoutReport(bot.Reports()[printed]).c_str());
        std::fflush(stdout);
    }
    if (bot.GaveUp()) {
        std::fprintf(stderr, "turnbuckle: autoplay stopped: %s\n", bot.GaveUpReason().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int RunBouts(const Options& options) {
    const int bouts = std::max(1, options.bouts);
    // Without a scene to start in, the bot plays the career from the start-up scene.
    if (options.autoplay && options.scene.empty()) {
        CareerBot career;
        return Drive(career, bouts);
    }
    Engine& engine = Engine::Get();
    if (engine.ActiveSceneName() != "GamePlay") {
        PrepareDirectBoutStart();
        engine.LoadSceneImmediate("GamePlay");
    }
    AutoplayBot bot(options.autoplay);
    return Drive(bot, bouts);
}

}  // namespace tb
