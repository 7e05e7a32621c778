/*
 * Computes WCAG contrast from the luminance of two colours, and darkens a text colour until it
 * reaches kReadableContrast on white.
 */
#include "calculator/Contrast.h"

#include <algorithm>
#include <cmath>

namespace calculator {

double relativeLuminance(const ControlLayout::Rgb& color) {
  // sRGB's own threshold, 0.04045; WCAG 2.0 printed 0.03928, which no 8-bit
  // channel (10/255 = 0.0392, 11/255 = 0.0431) tells apart from it.
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(const ControlLayout::Rgb& a, const ControlLayout::Rgb& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ControlLayout::Rgb readableOnWhite(ControlLayout::Rgb color) {
  // Each pass takes 1 from every channel still above 0. The loop ends at black at the latest,
  // whose ratio is 21.
  while (contrastRatio(color, {255, 255, 255}) < kReadableContrast) {
    color = {std::max(color.red - 1, 0), std::max(color.green - 1, 0), std::max(color.blue - 1, 0)};
  }
  return color;
}

}  // namespace calculator
