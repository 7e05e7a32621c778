#include "calculator/Contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calculator::contrastRatio;
using calculator::readableOnWhite;
using calculator::relativeLuminance;
using Rgb = calculator::ControlLayout::Rgb;

std::string text(const Rgb& color) {
  return "rgb(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " + std::to_string(color.blue) +
         ")";
}

// The primaries weigh in by their coefficients alone. Channels up to 10 lie
// on the linear segment near black, 11 and above on the curve, which meets
// the segment so closely there (at 10 they differ by 8e-7, at 11 by 8e-6)
// that only exact values tell them apart: these are WCAG's formula worked
// in 80-digit decimals.
TEST(ContrastTest, RelativeLuminanceOfKnownColours) {
  struct Row {
    Rgb color;
    double luminance;
  };
  const Row rows[] = {
      {{0, 0, 0}, 0.0},
      {{255, 255, 255}, 1.0},
      {{255, 0, 0}, 0.2126},
      {{0, 255, 0}, 0.7152},
      {{0, 0, 255}, 0.0722},
      {{10, 10, 10}, 10 / 255.0 / 12.92},
      {{11, 11, 11}, 0.0033465357638991585},
      {{25, 25, 25}, 0.0097212173202378436},
      {{128, 128, 128}, 0.21586050011389916},
  };
  for (const Row& row : rows) EXPECT_NEAR(relativeLuminance(row.color), row.luminance, 1e-12) << text(row.color);
}

// Ratios as WCAG's checkers print them, to two decimals, either way round:
// #767676 is the lightest grey that reads at 4.5:1 on white and #777777,
// the layout's grey of "two-tailed", just misses it.
TEST(ContrastTest, ContrastRatioOfPublishedPairs) {
  struct Row {
    Rgb a, b;
    double ratio;
  };
  const Row rows[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},       {{255, 255, 255}, {255, 255, 255}, 1.0},
      {{0, 0, 0}, {0, 0, 0}, 1.0},              {{118, 118, 118}, {255, 255, 255}, 4.54},
      {{119, 119, 119}, {255, 255, 255}, 4.48}, {{255, 0, 0}, {255, 255, 255}, 4.00},
      {{0, 0, 255}, {255, 255, 255}, 8.59},     {{0, 255, 0}, {0, 0, 0}, 15.30},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(contrastRatio(row.a, row.b), row.ratio, 0.005) << text(row.a) << " on " << text(row.b);
    EXPECT_EQ(contrastRatio(row.a, row.b), contrastRatio(row.b, row.a)) << text(row.a) << " and " << text(row.b);
  }
}

// A colour that reads on white comes back unchanged; one that does not is
// darkened no further than to the first step that does, a channel at zero
// staying there.
TEST(ContrastTest, ReadableOnWhiteDarkensOnlyAsFarAsNeeded) {
  struct Row {
    Rgb color, readable;
  };
  const Row rows[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{118, 118, 118}, {118, 118, 118}},
      {{119, 119, 119}, {118, 118, 118}},
      {{255, 255, 255}, {118, 118, 118}},
      {{0, 0, 255}, {0, 0, 255}},
      {{255, 0, 0}, {238, 0, 0}},
      {{0, 255, 0}, {0, 138, 0}},
      {{30, 200, 0}, {0, 138, 0}},
  };
  for (const Row& row : rows) EXPECT_EQ(text(readableOnWhite(row.color)), text(row.readable)) << text(row.color);
}

}  // namespace
