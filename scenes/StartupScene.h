#pragma once
// The start-up scene (build index 0): the privacy notice on the first launch, then the splash
// with its filling bar, which leads to the main menu.
namespace tb {

namespace startup {
inline constexpr const char* kSceneName = "Startup";
inline constexpr const char* kNoticePanel = "PrivacyNotice";
inline constexpr const char* kAgreeButton = "AgreeButton";
inline constexpr const char* kSplash = "Splash";
}  // namespace startup

// Scene builder registered at build index 0.
void BuildStartupScene();

}  // namespace tb
