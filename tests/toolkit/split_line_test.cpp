#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/error_helpers.h"
#include "toolkit/wrap_text.h"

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
      {" lead", 3, " le", "ad"},          // position 1 is never a break
      {"ab  cd", 2, "ab", " cd"},         // one blank consumed, further leading blanks kept
      {"word   ", 10, "word      ", ""},  // trailing blanks of the rest removed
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

namespace tw {
namespace {

struct WrapCase {
  std::string text;
  int width;
  int max_lines;
  std::vector<std::string> lines;  // empty: error 9
  std::string before_each_split = "";
};

TEST(WrapTextTest, CutsAtBlanksUntilTheRestIsEmptyWithinTheLimit) {
  const WrapCase cases[] = {
      {"", 5, 1, {"     "}},
      {"one two three", 7, 2, {"one two", "three  "}},
      {"one two three", 7, 1, {}},
      {"abcdefghij", 4, 3, {"abcd", "efgh", "ij  "}},
      {"abcdefghij", 4, 2, {}},
      {"one two three", 9, 3, {"  one two", "  three  "}, "  "},
      // A word that never fits beside the indent is cut again and again, up to the limit.
      {"abc", 2, 3, {}, "  "},
  };
  for (const WrapCase& c : cases) {
    if (c.lines.empty()) {
      EXPECT_EQ(testing::error_code_of(
                    [&] { wrap_text(c.text, c.width, c.max_lines, c.before_each_split); }),
                error_code::subscript_out_of_range)
          << c.text;
    } else {
      EXPECT_EQ(wrap_text(c.text, c.width, c.max_lines, c.before_each_split), c.lines) << c.text;
    }
  }
}

}  // namespace
}  // namespace tw
