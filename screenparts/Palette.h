#pragma once
// The shop's own colours, each named once; the screens take them from here (the platform's named
// colours, white, black and the greys, they take from ui::Color).
#include "platform/ui/Color.h"

namespace screenparts {

// Backgrounds and rules.
inline constexpr ui::Color kPageGrey = ui::Color::fromRGB255(219, 223, 224);  // behind lists, gaps between stores
inline constexpr ui::Color kPaleBackground = ui::Color::fromRGB255(241, 245, 246);
inline constexpr ui::Color kRuleGrey = ui::Color::fromRGB255(226, 227, 228);
inline constexpr ui::Color kLineGrey = ui::Color::fromRGB255(220, 220, 220);
inline constexpr ui::Color kDimmer = ui::Color::rgba(0, 0, 0, 0.4);       // behind a dialog
inline constexpr ui::Color kTipGrey = ui::Color::fromRGB255(80, 81, 82);  // the added-to-cart tip

// Texts.
inline constexpr ui::Color kCaptionText = ui::Color::fromRGB255(99, 100, 101);
inline constexpr ui::Color kFaintText = ui::Color::fromRGB255(153, 153, 153);
inline constexpr ui::Color kNumberText = ui::Color::fromRGB255(204, 204, 204);  // an order's pay number
inline constexpr ui::Color kPlaceholderText = ui::Color::fromRGB255(171, 171, 171);
inline constexpr ui::Color kCategoryText = ui::Color::fromRGB255(36, 37, 38);

// Accents.
inline constexpr ui::Color kPriceRed = ui::Color::fromRGB255(255, 80, 0);  // prices; placing and paying orders
inline constexpr ui::Color kCartRed = ui::Color::fromRGB255(253, 80, 11);
inline constexpr ui::Color kShopOrange = ui::Color::fromRGB255(255, 115, 0);  // the home page's prices, the text cursor
inline constexpr ui::Color kStatusOrange = ui::Color::fromRGB255(249, 147, 73);  // order states and amounts
inline constexpr ui::Color kPagerOrange = ui::Color::fromRGB255(247, 92, 32);
inline constexpr ui::Color kCategoryOrange = ui::Color::fromRGB255(255, 135, 31);
inline constexpr ui::Color kTipOrange = ui::Color::fromRGB255(240, 117, 51);
inline constexpr ui::Color kCompletedRed = ui::Color::fromRGB255(240, 30, 40);
inline constexpr ui::Color kSelectedBlue = ui::Color::fromRGB255(0, 140, 255);
inline constexpr ui::Color kTabTitle = ui::Color::rgba(0.69, 0.69, 0.69);
inline constexpr ui::Color kTabTitleSelected = ui::Color::rgba(0.98, 0.44, 0.02);

}  // namespace screenparts
