/*
 * Grows the fill and times the scene change independently, so kFillRate must stay 1 / kDuration (1
 * / 5 = 0.2) to match.
 */
#include "frontend/SplashScreen.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Time.h"

namespace tb {

void SplashScreen::Start() {
    Invoke("LoadNext", kDuration, [this] { LoadNext(); });
}

void SplashScreen::Update() {
    fillImage->fillAmount += Time::deltaTime * kFillRate;
}

void SplashScreen::LoadNext() {
    Engine::Get().LoadScene("MainMenu");
}

}  // namespace tb
