#pragma once

#include <cstddef>
#include <string_view>

// A field's length limit counts characters, and the calculator's texts are
// UTF-8: a cut falls before a lead byte, never inside a character.
namespace calculator {

constexpr bool isLeadByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The number of characters in `text`.
constexpr std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += isLeadByte(byte) ? 1 : 0;
  return count;
}

// The first `limit` characters of `text`, all of it when it has no more.
// Inlined where it is called: the page's module is counted by the byte,
// and -Oz would keep it out of line, with a call and a copy of substr.
[[gnu::always_inline]] constexpr std::string_view firstCharacters(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isLeadByte(text[i]) && count++ == limit) return text.substr(0, i);
  }
  return text;
}

}  // namespace calculator
