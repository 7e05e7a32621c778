#pragma once

#include <string_view>

#include "calculator/ControlLayout.h"

namespace calculator {

// One of the program's windows as a person sees it: the object name that
// tools know it by, the text of its title bar and the size of the area the
// program draws, which for the calculator lies below its menu bar. The Qt
// windows are built from these, and control_places prints them, so that the
// end-to-end driver tells the windows apart by what the program says.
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

}  // namespace calculator
