#include <gtest/gtest.h>

#include "toolkit/menu.h"

namespace tw {
namespace {

struct SplitCase {
  std::string text;
  int width;
  std::string line;
  std::string rest;
};

TEST(SplitLine, CutsAtTheLastBlankThatFits) {
  const SplitCase cases[] = {
      {"The bunk house is here", 13, "The bunk     ", "house is here"},
      {"abcdefghijklmnopqrst", 13, "abcdefghijklm", "nopqrst"},
      {"short", 13, "short        ", ""},
      {"", 5, "     ", ""},
      {"exactly13char", 13, "exactly13char", ""},
      {"exactly13char next", 13, "exactly13char", "next"},
      {" lead", 3, " le", "ad"},            // position 1 is never a break
      {"ab  cd", 2, "ab", " cd"},           // one blank consumed, further leading blanks kept
      {"word   ", 10, "word      ", ""},    // trailing blanks of the rest removed
  };
  for (const auto& c : cases) {
    std::string text = c.text, rest;
    split_line(text, rest, c.width);
    EXPECT_EQ(text, c.line) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

}  // namespace
}  // namespace tw
