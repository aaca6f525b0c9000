#include "app/BoutRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "scenes/GamePlayScene.h"

namespace tb {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

int RunBouts(const Options& options) {
    Engine& engine = Engine::Get();
    if (engine.ActiveSceneName() != "GamePlay") {
        PrepareDirectBoutStart();
        engine.LoadSceneImmediate("GamePlay");
    }
    const int bouts = std::max(1, options.bouts);
    AutoplayBot bot(options.autoplay);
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

}  // namespace tb
