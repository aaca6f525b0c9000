// Cost of the animation phase for a ring full of animated figures: state machine, events,
// curves, root motion and the inverse-kinematics pass, plus pose sampling for drawing; and of
// loading the controller files at start.
#include <benchmark/benchmark.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace tb {
namespace {

constexpr const char* kController = R"({
  "parameters": [ {"name": "X", "type": "float"}, {"name": "Y", "type": "float", "default": 1},
                  {"name": "Punch", "type": "trigger"}, {"name": "Attacking", "type": "float"} ],
  "defaultState": "Walk",
  "states": [
    {"name": "Walk", "clip": {"length": 1, "loop": true,
      "events": [{"time": 0.1, "name": "Step"}, {"time": 0.6, "name": "Step"}],
      "rootMotion": {"velocity": [1, 0, 1.2], "scaleX": "X", "scaleZ": "Y"},
      "pose": [{"t": 0, "joints": {"lHip": [20, 0, 0]}}, {"t": 0.5, "joints": {"lHip": [-20, 0, 0]}},
               {"t": 1, "joints": {"lHip": [20, 0, 0]}}]}},
    {"name": "Jab", "clip": {"length": 0.5, "events": [{"time": 0.2, "name": "Hit", "int": 1}],
      "curves": [{"parameter": "Attacking", "keys": [[0, 1], [0.5, 1]]}],
      "pose": [{"t": 0, "joints": {"rElbow": [90, 0, 0]}}, {"t": 1, "joints": {"rElbow": [0, 0, 0]}}]}}
  ],
  "transitions": [
    {"from": "Any State", "to": "Jab", "conditions": [{"parameter": "Punch"}], "duration": 0.05},
    {"from": "Jab", "to": "Walk", "exitTime": 0.9, "duration": 0.1} ]
})";

// Listens for the clip events like a fighter would.
class Listener : public Component {
  public:
    Listener() {
        OnAnimationEvent("Step", [this](const AnimationEvent&) { ++steps; });
        OnAnimationEvent("Hit", [this](const AnimationEvent& e) { hits += e.intParameter; });
    }
    void OnAnimatorIK() override {
        auto* a = GetComponent<Animator>();
        a->SetLookAtWeight(1.0f);
        a->SetLookAtPosition({0, 1.6f, 0});
    }
    long steps = 0, hits = 0;
};

void BM_AnimationFrame(benchmark::State& state) {
    Log::threshold = LogLevel::Warning;
    Engine::Get().Reset();
    const auto asset = ControllerAssets::Parse(kController, "bench.json");
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = Engine::Get().CreateObject({.name = "fighter"});
        animators.push_back(o->AddComponent<Animator>(AnimatorDef{.controller = asset}));
        o->AddComponent<Listener>();
    }
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (Animator* a : animators)
                a->SetTrigger("Punch");
        Engine::Get().Step(1.0f / 60.0f);
        for (Animator* a : animators)
            benchmark::DoNotOptimize(a->SamplePose());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimationFrame)->Arg(2)->Arg(64);

// Reading and checking every shipped controller file, as each start of the game does.
void BM_LoadShippedControllers(benchmark::State& state) {
    Log::threshold = LogLevel::Warning;
    for (auto _ : state) {
        ControllerAssets::ClearCache();
        if (!ControllerAssets::LoadAll().empty()) state.SkipWithError("a controller is broken");
    }
    ControllerAssets::ClearCache();
}
BENCHMARK(BM_LoadShippedControllers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb
