// Cost of one physics world step for a bout-sized scene (ring floor, ropes, props, fighters
// with trigger zones) and of the orbit camera's obstruction box sweep.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace tb {
namespace {

void BuildRing(int props) {
    // A fresh engine keeps the objects of an earlier benchmark out of the measurement.
    Engine::Get().Reset();
    Log::threshold = LogLevel::Warning;
    auto add = [](GameObjectDef def, ColliderDef shape) {
        GameObject* o = Engine::Get().CreateObject(def);
        o->AddComponent<Collider>(shape);
        return o;
    };
    add({.name = "Floor", .position = {0, -0.5f, 0}}, {.size = {12, 1, 12}});
    // The same box, 5 m off centre, is turned by 0, 90, 180 and 270 degrees, which closes a square
    // around the ring.
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f;
        GameObject* rope = add({.name = "Rope", .position = {0, 1, 0}, .euler = {0, a, 0}},
                               {.center = {0, 0, 5}, .size = {10, 0.1f, 0.1f}});
        (void)rope;
    }
    add({.name = "Inside", .position = {0, 1, 0}}, {.size = {9, 2, 9}, .isTrigger = true});
    // The fighters stand at x -1.5, -0.5, 0.5 and 1.5 inside the trigger box; a 1.8 m capsule
    // centred at 0.9 m just reaches the floor's top at height 0.
    for (int i = 0; i < 4; ++i) {
        GameObject* fighter =
            add({.name = "Fighter", .position = {static_cast<float>(i) - 1.5f, 0.9f, 0}},
                {.shape = ColliderShape::Capsule, .radius = 0.3f, .height = 1.8f});
        fighter->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
    }
    // Rows of eight, one metre apart, stacked in layers: prop 10 starts at x -2 and height 2.
    for (int i = 0; i < props; ++i) {
        GameObject* prop = add({.name = "Prop",
                                .position = {static_cast<float>(i % 8) - 4.0f,
                                             1.0f + static_cast<float>(i / 8), 3.0f}},
                               {.size = {0.5f, 0.5f, 0.5f}});
        prop->AddComponent<Rigidbody>();
    }
    // Let the props settle so the measured steps are the steady state.
    for (int i = 0; i < 200; ++i)
        Engine::Get().Step(Time::fixedDeltaTime);
}

void BM_PhysicsStep(benchmark::State& state) {
    BuildRing(static_cast<int>(state.range(0)));
    auto& physics = Engine::Get().GetSystem<PhysicsSystem>();
    // Calling the physics system directly leaves the rest of the engine's step out of the time.
    for (auto _ : state)
        physics.PhysicsStep();
    state.SetItemsProcessed(state.iterations());
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(8)->Arg(32);

void BM_OrbitCameraBoxCast(benchmark::State& state) {
    BuildRing(8);
    RaycastHit hit;
    // Nothing steps in the loop, so each cast meets the same settled scene; DoNotOptimize keeps
    // the compiler from discarding the unused result.
    for (auto _ : state) {
        bool found = Physics::BoxCast({0, 1, 0}, {0.17f, 0.1f, 0}, {0.3f, 0.5f, -0.8f}, hit,
                                      Euler(30, 20, 0), 5.0f);
        benchmark::DoNotOptimize(found);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_OrbitCameraBoxCast);

}  // namespace
}  // namespace tb
