#pragma once

#include <cstddef>

namespace calculator {

// Whether each row of a table stands at the index its key gives (a table
// indexed by Control or MenuKey): checked by static_assert, so that a row
// out of place is a build error.
template <class Rows, class Row, class Key>
constexpr bool inKeyOrder(const Rows& rows, Key Row::*key) {
  std::size_t index = 0;
  for (const Row& row : rows) {
    if (static_cast<std::size_t>(row.*key) != index) return false;
    ++index;
  }
  return true;
}

}  // namespace calculator
