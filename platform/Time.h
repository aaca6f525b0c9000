#pragma once
// Game clocks. Scaled time runs at timeScale (1 normal, 0.5 slow motion, 0 frozen); unscaled
// time runs on regardless. Written only by the engine's frame loop.

namespace tb {

struct Time {
    static inline constexpr float fixedDeltaTime = 0.02f;

    // Scaled seconds of the current frame; inside a physics step it is fixedDeltaTime.
    static float deltaTime;
    static float unscaledDeltaTime;
    static float timeScale;
    // Scaled and unscaled seconds since the engine started.
    static double time;
    static double unscaledTime;
    static long frameCount;
    static bool inFixedStep;
};

}  // namespace tb
