/*
 * Gives tests literal texts to compare with what a window showed, so a compared message reworded
 * in the calculator has to be reworded here as well.
 */
#pragma once

#include <array>
#include <string_view>

// Every message the calculator may show, written out independently of the
// code that shows them.
namespace expected {

// Comparison is exact, so punctuation counts: this text and kFRange end without a full stop, the
// others with one.
inline constexpr std::string_view kNoTest = "No test statistic selected. Select Z, t, F, or Chi-Square";
inline constexpr std::string_view kDfRange = "Degrees of freedom should range from 1 to 9999.";
inline constexpr std::string_view kNumeratorRange = "Numerator degrees of freedom should range from 1 to 9999.";
inline constexpr std::string_view kDenominatorRange = "Denominator degrees of freedom should range from 1 to 9999.";
inline constexpr std::string_view kZRange = "Z values should range from -9 to 9.";
inline constexpr std::string_view kTRange = "t values should range from 0 to 999.";
inline constexpr std::string_view kFRange = "F values should range from 1 to 9999";
inline constexpr std::string_view kChiRange = "Chi-Square values should range from 0 to 9999.";
inline constexpr std::string_view kEnterZ = "Enter a Z value.";
inline constexpr std::string_view kEnterT = "Enter a t value.";
inline constexpr std::string_view kEnterF = "Enter an F value.";
inline constexpr std::string_view kEnterChi = "Enter a Chi-Square value.";

// The array's size is deduced from this list, so a constant added above but not listed here is
// left out without a compile error.
inline constexpr std::array kAllMessages = {kNoTest, kDfRange, kNumeratorRange, kDenominatorRange,
                                            kZRange, kTRange,  kFRange,         kChiRange,
                                            kEnterZ, kEnterT,  kEnterF,         kEnterChi};

}  // namespace expected
