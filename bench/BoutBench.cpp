// Whole-game costs of a seeded autoplay bout, headless: one frame (and from it the game seconds
// played per wall second), and one fixed physics step of all components (their FixedUpdate plus
// the physics world step), reported as p50 / p99 over the measured steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"

// Every allocation of the benchmark program is counted (see BM_BoutAllocations).
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the replaced operator new for the library's and warns about free() here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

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

// Tearing down the bout scene after its first frame, as quitting or leaving the bout does.
void BM_BoutSceneTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        StartBout();
        Engine::Get().Step(kFrame);
        state.ResumeTiming();
        Engine::Get().Reset();
    }
}
BENCHMARK(BM_BoutSceneTeardown)->Unit(benchmark::kMicrosecond);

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

// Allocations per frame of a bout in full swing (a steady frame should make none).
void BM_BoutAllocations(benchmark::State& state) {
    StartBout();
    AutoplayBot bot(true);
    for (int frame = 0; frame < 30 * 60; ++frame) {  // past the entrance into the fight
        bot.BeforeFrame();
        Engine::Get().Step(kFrame);
    }
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        bot.BeforeFrame();
        Engine::Get().Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    Engine::Get().Reset();
}
BENCHMARK(BM_BoutAllocations)->Iterations(600);

}  // namespace
}  // namespace tb
