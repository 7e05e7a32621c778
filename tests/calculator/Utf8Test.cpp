#include "calculator/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using calculator::characterCount;
using calculator::firstCharacters;

// A cut counts characters, not bytes, and never splits one: "é" is two
// bytes, "€" three, "𝑝" four.
TEST(Utf8Test, FirstCharactersCutsBeforeALeadByte) {
  struct Row {
    std::string_view text;
    std::size_t limit;
    std::string_view kept;
  };
  const Row rows[] = {
      {"1.96", 2, "1."},
      {"1.96", 4, "1.96"},
      {"1.96", 9, "1.96"},
      {"", 3, ""},
      {"abc", 0, ""},
      {"1\xC3\xA9", 1, "1"},                      // the cut falls on "é"'s lead byte
      {"1\xC3\xA9", 2, "1\xC3\xA9"},              // and "é" is kept whole
      {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
      {"x\xF0\x9D\x91\x9Dy", 2, "x\xF0\x9D\x91\x9D"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(firstCharacters(row.text, row.limit), row.kept) << '"' << row.text << "\" to " << row.limit;
  }
}

TEST(Utf8Test, CharacterCountCountsLeadBytes) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("-1.96"), 5u);
  EXPECT_EQ(characterCount("1\xC3\xA9\xE2\x82\xAC\xF0\x9D\x91\x9D"), 4u);
}

}  // namespace
