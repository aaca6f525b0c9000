#include "frontend/PrivacyPolicy.h"

#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace tb {

void PrivacyPolicy::Start() {
    // The advertising service starts once per launch, and only with a network to reach.
    if (Network::IsReachable() && !Ads::Get().IsInitialized()) Ads::Get().Initialize();
    if (PlayerPrefs::GetInt("PrivacyPolicy") == 0) {
        PlayerPrefs::SetInt("PrivacyPolicy", 2);
        privacyPolicy->SetActive(true);
        splashScreen->SetActive(false);
        return;
    }
    onclickAgree();
}

void PrivacyPolicy::onclickAgree() {
    privacyPolicy->SetActive(false);
    splashScreen->SetActive(true);
}

}  // namespace tb
