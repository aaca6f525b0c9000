#include "app/BoutRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/CareerBot.h"
#include "app/Options.h"
#include "app/ReplaySession.h"
#include "platform/Engine.h"
#include "scenes/GamePlayScene.h"

namespace tb {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps the game under a bot until it has played `bouts` bouts, printing a line per bout;
// frames go through `recorder` when one is given.
template <class Bot>
int Drive(Bot& bot, int bouts, ReplayRecorder* recorder) {
    Engine& engine = Engine::Get();
    size_t printed = 0;
    while (!bot.Finished(bouts) && !engine.QuitRequested()) {
        const float dt = recorder ? recorder->BeforeStep(kFrame) : kFrame;
        bot.BeforeFrame();
        engine.Step(dt);
        if (recorder) recorder->AfterStep();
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

bool PlaysCareer(const Options& options) {
    return options.autoplay && options.scene.empty();
}

void EnterBoutScene() {
    Engine& engine = Engine::Get();
    if (engine.ActiveSceneName() == "GamePlay") return;
    PrepareDirectBoutStart();
    engine.LoadSceneImmediate("GamePlay");
}

void StartFirstScene(const std::string& scene, bool enterBout) {
    Engine& engine = Engine::Get();
    if (!scene.empty()) {
        if (scene == "GamePlay") PrepareDirectBoutStart();
        engine.LoadSceneImmediate(scene);
    } else {
        engine.LoadScene(0);
        engine.Step(0.0f);  // the load happens at the end of this empty frame
    }
    if (enterBout) EnterBoutScene();
}

int RunBouts(const Options& options, ReplayRecorder* recorder) {
    const int bouts = std::max(1, options.bouts);
    // Without a scene to start in, the bot plays the career from the start-up scene.
    if (PlaysCareer(options)) {
        CareerBot career;
        return Drive(career, bouts, recorder);
    }
    EnterBoutScene();
    AutoplayBot bot(options.autoplay);
    return Drive(bot, bouts, recorder);
}

}  // namespace tb
