#pragma once
// Fresh engine per test; time moves only through Advance / Frames.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

namespace tb::test {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Get().Reset();
        Random::InitState(12345);
        SettingsStore::Get().OpenInMemory();
        Log::threshold = LogLevel::Warning;
    }
    void TearDown() override { Engine::Get().Reset(); }

    // Runs frames of `frameTime` unscaled seconds until `seconds` have passed.
    void Advance(float seconds, float frameTime = kFrame) {
        const int n = static_cast<int>(std::lround(seconds / frameTime));
        Frames(n, frameTime);
    }
    void Frames(int n, float frameTime = kFrame) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Step(frameTime);
    }
    // Runs frames until `done` holds (at most `limit` seconds); returns whether it did.
    template <class Pred>
    bool RunUntil(Pred done, float limit) {
        const int frames = static_cast<int>(limit / kFrame) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    GameObject* Make(const GameObjectDef& def = {}) { return Engine::Get().CreateObject(def); }
};

}  // namespace tb::test
