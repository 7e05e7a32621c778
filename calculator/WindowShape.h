#pragma once

#include <optional>
#include <string_view>

#include "calculator/ControlLayout.h"

namespace calculator {

// One of the program's windows as a person sees it: the object name that
// tools know it by, the text of its title bar and the size of the area the
// program draws, which for the calculator lies below its menu bar. The Qt
// windows and the web page are built from these, and control_places prints
// them, so that the end-to-end driver tells the windows apart by what the
// program says.
struct WindowShape {
  std::string_view name;
  std::string_view title;
  int width;
  int height;
  bool belowMenuBar = false;
};

inline constexpr WindowShape kCalculatorWindow{
    .name = "MainWnd", .title = "Sumora", .width = kContentWidth, .height = kContentHeight, .belowMenuBar = true};
inline constexpr WindowShape kSplashWindow{.name = "SplashWnd", .title = "", .width = 350, .height = 200};
inline constexpr WindowShape kInformationWindow{.name = "Qwindow", .title = "Information", .width = 475, .height = 400};

// How long the splash shows alone at start before the calculator comes.
inline constexpr int kSplashMilliseconds = 4000;

// A picture or a line of text on the splash or the Information window,
// placed in the window's coordinates as the calculator's controls are.
struct WindowPart {
  std::string_view name;
  ControlLayout::Rect rect;
  std::string_view picture = "";  // the picture's file name without ".png"; empty for text
  int points = 12;                // the text's size, on the layouts' 72-per-inch grid
  std::optional<ControlLayout::Rgb> color = std::nullopt;
};

// The splash's parts, in creation order: the curve, the small title and the
// credit line, in its own darker red.
inline constexpr WindowPart kSplashCurve{.name = "Canvas4", .rect = {122, 92, 107, 64}, .picture = "Curve"};
inline constexpr WindowPart kSplashTitle{.name = "Canvas2", .rect = {20, 20, 310, 44}, .picture = "SumoraSmTitle"};
inline constexpr WindowPart kSplashCredit{
    .name = "Label1", .rect = {20, 157, 310, 20}, .points = 11, .color = ControlLayout::Rgb{153, 0, 2}};

// The Information window's text area, which overlaps the window's edge by a
// pixel so that only its own frame shows.
inline constexpr WindowPart kInformationText{.name = "Qfld", .rect = {-1, -1, 476, 398}, .points = 12};

}  // namespace calculator
