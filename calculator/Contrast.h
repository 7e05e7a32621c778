#pragma once

#include "calculator/ControlLayout.h"

// How well text reads on its background, by WCAG 2's measure: the web page
// darkens a layout colour that reads too faintly on white, and the window
// tests hold every control's text to the same measure.
namespace calculator {

// The relative luminance of an sRGB colour of 8-bit channels: 0 for black,
// 1 for white.
double relativeLuminance(const ControlLayout::Rgb& color);

// The contrast ratio of two colours, either way round: from 1 (the same
// luminance) to 21 (black and white).
double contrastRatio(const ControlLayout::Rgb& a, const ControlLayout::Rgb& b);

// The least contrast that small text needs on its background, as the web's
// accessibility checks ask it (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// A text colour darkened by the least equal steps of its channels that give
// it kReadableContrast on white; a colour that already has it comes back as
// it is.
ControlLayout::Rgb readableOnWhite(ControlLayout::Rgb color);

}  // namespace calculator
