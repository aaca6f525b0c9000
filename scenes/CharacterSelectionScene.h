#pragma once
// "Character Selection": the eleven wrestlers one at a time as posed 3D figures on a podium,
// the four stat bars, the portrait strip, the balance and the select or buy button.
namespace tb {

namespace carousel {
inline constexpr const char* kLeftButton = "LeftArrowButton";
inline constexpr const char* kRightButton = "RightArrowButton";
inline constexpr const char* kSelectButton = "SelectButton";
inline constexpr const char* kBuyButton = "BuyButton";
inline constexpr const char* kPrice = "Price";
inline constexpr const char* kBackButton = "BackButton";
}  // namespace carousel

void BuildCharacterSelectionScene();

}  // namespace tb
