// Whole-game costs of a seeded autoplay bout, headless: one frame (and from it the game seconds
// played per wall second), and one fixed physics step of all components (their FixedUpdate plus
// the physics world step), reported as p50 / p99 over the measured steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

struct StepTimes {
    static inline Clock::time_point begin;
    static inline std::vector<double> micros;
};

// First of every physics step: its FixedUpdate runs before any other component's.
class StepStartProbe : public Component {
  public:
    int ExecutionOrder() const override { return INT_MIN; }
    void FixedUpdate() override { StepTimes::begin = Clock::now(); }
};

// Last of every physics step: made after the physics system, so its hook runs after it.
class StepEndProbe : public System {
  public:
    void PhysicsStep() override {
        if (StepTimes::begin == Clock::time_point{}) {
            StepTimes::micros.push_back(2e6);  // no start seen: dropped below
            return;
        }
        const auto d = Clock::now() - StepTimes::begin;
        StepTimes::micros.push_back(std::chrono::duration<double, std::micro>(d).count());
        StepTimes::begin = {};
    }
};

void StartBout() {
    Engine::Get().Reset();
    Log::threshold = LogLevel::Warning;
    SettingsStore::Get().OpenInMemory();
    Random::InitState(3);
    RegisterScenes();
    PrepareDirectBoutStart();
    Engine::Get().LoadSceneImmediate("GamePlay");
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_BoutFrame(benchmark::State& state) {
    StartBout();
    AutoplayBot bot(true);
    for (auto _ : state) {
        bot.BeforeFrame();
        Engine::Get().Step(kFrame);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_BoutFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_BoutPhysicsStep(benchmark::State& state) {
    StartBout();
    AutoplayBot bot(true);
    Engine::Get().GetSystem<StepEndProbe>();
    StepTimes::micros.clear();
    StepTimes::micros.reserve(1 << 16);
    Ref<GameObject> probe;
    // 60 s of game time per measured run; the probe goes with each scene load and comes back.
    for (auto _ : state) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (!probe) {
                probe = Engine::Get().CreateObject({.name = "StepProbe"});
                probe->AddComponent<StepStartProbe>();
                StepTimes::begin = {};
            }
            bot.BeforeFrame();
            Engine::Get().Step(kFrame);
        }
    }
    // Steps before a fresh probe's first FixedUpdate have no start.
    std::erase_if(StepTimes::micros, [](double us) { return us > 1e6; });
    state.counters["steps"] = static_cast<double>(StepTimes::micros.size());
    state.counters["p50_us"] = Percentile(StepTimes::micros, 0.50);
    state.counters["p99_us"] = Percentile(StepTimes::micros, 0.99);
    Engine::Get().Reset();
}
BENCHMARK(BM_BoutPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tb
