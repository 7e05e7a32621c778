#pragma once

#include <cstdint>

namespace calculator {

// The test chosen in the window, as its selected-test field `btn` holds it:
// a signed 64-bit code, 0 before any choice and after Clear.
enum class TestStatistic : std::int64_t { None = 0, Z = 1, T = 2, F = 3, ChiSquare = 4 };

}  // namespace calculator
