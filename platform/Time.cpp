/*
 * Storage for the shared clocks: all start at zero, with timeScale at 1.
 */
#include "platform/Time.h"

namespace tb {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
long Time::frameCount = 0;
bool Time::inFixedStep = false;

}  // namespace tb
