#include "toolkit/items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "console/errors.h"
#include "console/files.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

using namespace std::string_literals;  // "...\0..."s keeps NUL bytes

// Every item of `bytes` read as strings, up to the error 62 that ends the data.
std::vector<std::string> all_strings(const std::string& bytes) {
  ItemReader reader(bytes);
  std::vector<std::string> items;
  for (;;) {
    try {
      items.push_back(reader.read_string());
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), error_code::input_past_end);
      return items;
    }
    if (items.size() > 100) return items;  // a reader that makes no progress
  }
}

std::vector<float> all_reals(const std::string& bytes) {
  ItemReader reader(bytes);
  std::vector<float> items;
  for (;;) {
    try {
      items.push_back(reader.read_real());
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), error_code::input_past_end);
      return items;
    }
    if (items.size() > 100) return items;
  }
}

using testing::error_code_of;

struct StringCase {
  std::string bytes;
  std::vector<std::string> items;
};

void check_strings(const std::vector<StringCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(all_strings(c.bytes), c.items) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST(ItemReaderStrings, TerminatorsAndEmptyItems) {
  check_strings({
      {"ABC", {"ABC"}},
      {"A,B\r\nC", {"A", "B", "C"}},
      {"A\rB", {"A", "B"}},      // CR alone ends a line
      {"X\r\n", {"X"}},          // the final line end is consumed: then 62
      {"X\r\n\r\n", {"X", ""}},  // one extra empty line, one empty item
      {"\r\n", {""}},
      {"   \r\nB", {"", "B"}},      // a line of blanks is an empty item
      {"A,\r\nB", {"A", "", "B"}},  // a line that ends with a comma
      {"A,,B", {"A", "", "B"}},
      {"A,   ", {"A"}},  // only blanks left: the end of data
      {"", {}},
      {"    ", {}},
      {"1 2 3", {"1 2 3"}},                // one string, blanks and all
      {"Smith, John", {"Smith", "John"}},  // an unquoted comma cuts the text
  });
}

TEST(ItemReaderStrings, TrimmingOfUnquotedItems) {
  check_strings({
      {"  A  ,B", {"A", "B"}},
      {"\t A\t,B", {"A\t", "B"}},  // leading tabs go, trailing tabs stay
      {"A \t ,B", {"A \t", "B"}},
      {"He said \"hi\"", {"He said \"hi\""}},  // a quote after the first character is kept
      {"\t\"Q\"R,S", {"Q", "S"}},              // after tabs, a quote opens a cut text
      {"\t\"Q,R", {"Q", "R"}},                 // ... which still ends at the comma
  });
}

TEST(ItemReaderStrings, QuotedStrings) {
  check_strings({
      {"\"A,B\"", {"A,B"}},
      {"\" padded \t\"", {" padded \t"}},  // never trimmed
      {"\"A\r\nB\",C", {"A\r\nB", "C"}},   // spans lines
      {"  \"A\"  ,B", {"A", "B"}},
      {"\"A\" \r\nB", {"A", "B"}},
      {"\"AB\"CD,E", {"AB", "CD", "E"}},  // characters after the quote start the next item
      {"\"\",\"\"", {"", ""}},
      {"\"unterminated", {"unterminated"}},  // the end of data ends it
  });
}

TEST(ItemReaderStrings, LineFeedsNulsAndEndOfData) {
  check_strings({
      {"AB\nCD\nEF", {"ABCDEF"}},  // LF alone is no line end; it is dropped
      {"AB\nCD,EF\n", {"ABCD", "EF"}},
      {"A\r\n\nB", {"A", "B"}},            // a second LF is dropped from the next item
      {"AB\n\rCD\r\nEF", {"ABCD", "EF"}},  // LF CR joins two lines
      {"AB\n\n\rCD", {"ABCD"}},
      {"AB\n\r\rCD", {"AB", "CD"}},      // a further CR ends the item
      {"X\r\n\n", {"X", ""}},            // a trailing LF is one more, empty, item
      {"A\0B,\"C\0D\""s, {"AB", "CD"}},  // NULs are dropped, in quotes too
      {"A,B\x1A"
       "C,D",
       {"A", "B"}},  // Ctrl-Z ends the data
      {"\"AB\x1A"
       "CD\"",
       {"AB"}},  // even inside a quoted string
      {"\x1A"
       "ABC",
       {}},
  });
}

TEST(ItemReaderStrings, LongStringsAreReadWholeUpToTheLimit) {
  std::string long_text(300, 'x');
  check_strings({{long_text + ",y", {long_text, "y"}}, {'"' + long_text + '"', {long_text}}});
  std::string limit(32767, 'z');
  EXPECT_EQ(ItemReader(limit).read_string(), limit);
  EXPECT_EQ(error_code_of([] { ItemReader(std::string(32768, 'z')).read_string(); }),
            error_code::string_too_long);
  EXPECT_EQ(error_code_of([] { ItemReader('"' + std::string(40000, 'z') + '"').read_string(); }),
            error_code::string_too_long);
}

struct RealsCase {
  std::string bytes;
  std::vector<float> items;
};

TEST(ItemReaderNumbers, TerminatorsOfNumericItems) {
  std::vector<RealsCase> cases = {
      {"1 2 3", {1, 2, 3}},
      {"1 000", {1, 0}},  // a thousands blank makes two items
      {"1,2\r\n3", {1, 2, 3}},
      {"1 , 2", {1, 2}},  // blanks, then the comma, are one separator
      {"1  \r\n2", {1, 2}},
      {"5,\r\n6", {5, 0, 6}},
      {",,", {0, 0}},
      {"\r\n", {0}},  // an empty line reads as 0
      {"X\r\n", {0}},
      {"\"12\"", {0}},      // a quoted number has no digits
      {"\"1 2\"", {0, 2}},  // and a blank ends it like any number
      {"12ABC,3", {12, 3}},
      {"1\n2\n3", {123}},  // LF-only lines run together
      {"1\t2", {12}},      // tabs are ignored inside a number
      {"\t\n-1.5", {-1.5f}},
      {"1\n\r2", {12}},  // LF CR joins
      {"1\0"
       "2"s,
       {12}},
      {"7\x1A"
       "8",
       {7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(all_reals(c.bytes), c.items) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

struct NumberCase {
  std::string text;
  std::optional<float> value;  // nothing: the error
  int error = 0;
};

void check_reals(const std::vector<NumberCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("item: " + ::testing::PrintToString(c.text));
    ItemReader reader(c.text);
    if (c.value) {
      float value = reader.read_real();
      EXPECT_EQ(value, *c.value);
    } else {
      EXPECT_EQ(error_code_of([&] { reader.read_real(); }), c.error);
    }
  }
}

TEST(ItemReaderNumbers, DecimalSyntax) {
  check_reals({
      {"+7", 7.0f},
      {"-.5", -0.5f},
      {"1.", 1.0f},
      {".", 0.0f},
      {"-", 0.0f},
      {"1.2.3", 1.2f},
      {"-1.5E+2", -150.0f},
      {"25e-1", 2.5f},
      {"1.5D-1", 0.15f},
      {"2d2", 200.0f},
      {"2.5E", 2.5f},
      {"1E+", 1.0f},
      {"E5", 0.0f},  // no digits before the exponent: no number
      {".E5", 0.0f},
      {"1E\t2", 100.0f},
      {"0000012", 12.0f},
      {"1.25ABC", 1.25f},
  });
}

TEST(ItemReaderNumbers, OtherBases) {
  check_reals({
      {"&H10", 16.0f},
      {"&hff", 255.0f},
      {"&H7FFF", 32767.0f},
      {"&H8000", -32768.0f},
      {"&HFFFF", -1.0f},      // 16 bits unsigned read as signed
      {"&H10000", 65536.0f},  // larger values keep their full value
      {"&O17", 15.0f},
      {"&o17", 15.0f},
      {"&17", 15.0f},
      {"&18", 1.0f},  // 8 is no octal digit
      {"&177777", -1.0f},
      {"&H", 0.0f},
      {"&", 0.0f},
      {"&HG", 0.0f},
      {"&H1\t0", 1.0f},  // nothing may stand inside such a number
  });
}

TEST(ItemReaderNumbers, TypeMarks) {
  check_reals({
      {"12%", 12.0f},
      {"-32768%", -32768.0f},
      {"12&", 12.0f},
      {"70000&", 70000.0f},
      {"1.5!", 1.5f},
      {"1.5#", 1.5f},
      {"1E3#", 1000.0f},
      {"&HFFFF%", -1.0f},
      {"&H10&", 16.0f},
      {"1.0%", std::nullopt, error_code::type_mismatch},
      {"1E2%", std::nullopt, error_code::type_mismatch},
      {"40000%", std::nullopt, error_code::type_mismatch},
      {"-32769%", std::nullopt, error_code::type_mismatch},
      {"1.5&", std::nullopt, error_code::type_mismatch},
      {"1D1&", std::nullopt, error_code::type_mismatch},
      {"&H10000%", std::nullopt, error_code::type_mismatch},
      {"%", 0.0f},  // no number, no mark to check
  });
}

TEST(ItemReaderNumbers, SinglePrecisionReals) {
  check_reals({
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // rounded to the nearest single
      {"123456789", 123456792.0f},
      {"3.4E38", 3.4e38f},
      {"1E-40", 1e-40f},  // below the normal range: a denormal
      {"1E-50", 0.0f},
      {"1E39", std::nullopt, error_code::overflow},
      {"-1E39", std::nullopt, error_code::overflow},
      {"1E99999999999", std::nullopt, error_code::overflow},
      {"1E-99999999999", 0.0f},
      {"&H" + std::string(40, 'F'), std::nullopt, error_code::overflow},
  });
}

struct IntegerCase {
  std::string text;
  int value;  // the integer, or the error code when `error`
  bool error = false;
};

TEST(ItemReaderNumbers, IntegersRoundHalfToEven) {
  std::vector<IntegerCase> cases = {
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.51", 3},
      {"2.49", 2},
      {"-0.5", 0},
      {"0.5", 0},
      {"1.5", 2},
      {"0.49999999999999999999", 0},  // decided on the digits, not on a binary value
      {"2.50000000000000000001", 3},
      {"25E-1", 2},
      {"1E4", 10000},
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.4", 32767},
      {"-32768.5", -32768},  // the even neighbour is in range
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"12%", 12},
      {"ABC", 0},
      {"1E-99999999", 0},
      {"0E99999999", 0},
      {"32767.5", error_code::overflow, true},
      {"32768", error_code::overflow, true},
      {"-32769", error_code::overflow, true},
      {"-32768.6", error_code::overflow, true},
      {"1E5", error_code::overflow, true},
      {"1E99999999", error_code::overflow, true},
      {"70000&", error_code::overflow, true},
      {"&H10000", error_code::overflow, true},
      {"1.5%", error_code::type_mismatch, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("item: " + c.text);
    ItemReader reader(c.text);
    if (c.error) {
      EXPECT_EQ(error_code_of([&] { reader.read_integer(); }), c.value);
    } else {
      EXPECT_EQ(reader.read_integer(), c.value);
    }
  }
}

TEST(ItemReader, MixedKindsShareOnePosition) {
  ItemReader reader("\"TITLE\",-5,1.5 2\r\nrest of, line\r\n");
  EXPECT_EQ(reader.read_string(), "TITLE");
  EXPECT_EQ(reader.read_integer(), -5);
  EXPECT_EQ(reader.read_real(), 1.5f);
  EXPECT_EQ(reader.read_integer(), 2);
  EXPECT_FALSE(reader.at_end());
  EXPECT_EQ(reader.read_string(), "rest of");
  EXPECT_EQ(reader.read_string(), "line");
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(error_code_of([&] { reader.read_integer(); }), error_code::input_past_end);
  EXPECT_EQ(error_code_of([&] { reader.read_string(); }),
            error_code::input_past_end);  // and stays there
}

TEST(ItemReader, FailedItemLeavesEarlierItemsRead) {
  ItemReader reader("1,99999,3");
  EXPECT_EQ(reader.read_integer(), 1);
  EXPECT_EQ(error_code_of([&] { reader.read_integer(); }), error_code::overflow);
  EXPECT_EQ(reader.read_integer(), 3);  // the failing item was consumed
}

TEST(ItemReader, OpenItemsReadsThroughTheFileSystem) {
  const auto dir = testing::fresh_test_directory();
  testing::write_file(dir / "Data" / "Game.dta", "3,\"A\"\r\n");
  FileSystem files(dir);
  ItemReader reader = open_items(files, "DATA\\GAME.DTA");
  EXPECT_EQ(reader.read_integer(), 3);
  EXPECT_EQ(reader.read_string(), "A");
  EXPECT_EQ(error_code_of([&] { open_items(files, "DATA\\NONE.DTA"); }),
            error_code::file_not_found);
  EXPECT_EQ(error_code_of([&] { open_items(files, "NODIR\\GAME.DTA"); }),
            error_code::path_not_found);
  std::filesystem::remove_all(dir);
}

TEST(ItemWriter, FormatReal) {
  struct Case {
    float value;
    const char* text;
  };
  std::vector<Case> cases = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-1.0f, "-1"},
      {10.0f, "10"},
      {9999999.0f, "9999999"},
      {-9999999.0f, "-9999999"},
      {10000000.0f, "1E+07"},
      {-10000000.0f, "-1E+07"},
      {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"},
      {0.5f, ".5"},
      {-0.25f, "-.25"},
      {0.1f, ".1"},
      {1.5f, "1.5"},
      {100.25f, "100.25"},
      {123.4567f, "123.4567"},
      {1.0f / 3.0f, ".3333333"},
      {2.0f / 3.0f, ".6666667"},
      {999999.9f, "999999.9"},
      {1234567.5f, "1234568"},  // rounded to seven digits, then whole
      {1000000.5f, "1000000"},
      {0.001f, ".001"},
      {0.0001234f, ".0001234"},
      {1e-7f, ".0000001"},
      {0.00012345f, "1.2345E-04"},  // last digit beyond 1E-07
      {1.5e-8f, "1.5E-08"},
      {1.234567e-5f, "1.234567E-05"},
      {-1e-20f, "-1E-20"},
      {3.4e38f, "3.4E+38"},
      {1e-40f, "9.999946E-41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_real(c.value), c.text) << "value " << c.value;
  }
  EXPECT_EQ(error_code_of([] { format_real(INFINITY); }), error_code::overflow);
  EXPECT_EQ(error_code_of([] { format_real(NAN); }), error_code::overflow);
}

TEST(ItemWriter, OneLineOfItems) {
  EXPECT_EQ(write_items({std::string("TARNWICK"), std::int16_t{0}, 10.0f, 14.0f, 1.0f, 11.0f,
                         std::string("Epson"), std::string("DATA\\")}),
            "\"TARNWICK\",0,10,14,1,11,\"Epson\",\"DATA\\\"\r\n");
  EXPECT_EQ(write_items({std::int16_t{-32768}, std::int16_t{32767}, -0.25f, std::string()}),
            "-32768,32767,-.25,\"\"\r\n");
  EXPECT_EQ(write_items({}), "\r\n");
  std::string long_text(1000, 'w');  // no line is ever broken
  EXPECT_EQ(write_items({long_text, long_text}), '"' + long_text + "\",\"" + long_text + "\"\r\n");
}

TEST(ItemWriter, WhatIsWrittenReadsBack) {
  std::vector<std::vector<Item>> lines = {
      {std::string("TARNWICK"), std::int16_t{0}, 10.0f, 14.0f, 1.0f, 11.0f, std::string("Epson"),
       std::string("DATA\\")},
      {std::string(""), std::int16_t{-32768}, 0.5f, -0.25f, 1e7f, 1.5e-8f, std::string("A:\\"),
       std::string("\\")},
      {std::string("  blanks, commas,\ttabs  "), std::string("two\r\nlines"), 24.0f, 123.4567f,
       -9999999.0f, 1.234567e-5f, std::int16_t{32767}},
      {std::string(300, 'L'), std::int16_t{-1}, 3.4e38f, 0.0001234f},
  };
  for (const auto& items : lines) {
    std::string written = write_items(items);
    ItemReader reader(written + written);  // two lines: the line end is consumed exactly
    for (int copy = 0; copy < 2; ++copy) {
      for (const auto& item : items) {
        if (auto* text = std::get_if<std::string>(&item)) {
          EXPECT_EQ(reader.read_string(), *text);
        } else if (auto* whole = std::get_if<std::int16_t>(&item)) {
          EXPECT_EQ(reader.read_integer(), *whole);
        } else {
          EXPECT_EQ(reader.read_real(), std::get<float>(item));
        }
      }
    }
    EXPECT_TRUE(reader.at_end()) << written;
  }
}

TEST(ItemWriter, StringWithAQuoteReadsBackCut) {
  ItemReader reader(write_items({std::string("say \"hi\""), std::string("next")}));
  EXPECT_EQ(reader.read_string(), "say ");
  EXPECT_EQ(reader.read_string(), "hi\"\"");  // the rest, up to the comma, as an unquoted item
  EXPECT_EQ(reader.read_string(), "next");
}

}  // namespace
}  // namespace tw
