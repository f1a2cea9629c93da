// The level files of PLOT SWAP: the builder's checks on small fixtures, and the delivered files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "games/plot_swap/plot_swap_board.h"
#include "host/headless_host.h"
#include "toolkit/wrap_text.h"
#include "tools/data_builder_fixture.h"

namespace tw::plot_swap {
namespace {

using testing::BuildResult;
using testing::write_file;

// `count` one-line events of chapter 1, numbered, all on the first page.
std::string events_source(int count) {
  // The '#' line is no event: a fixture made with 11 events is reported as holding 11.
  std::string text = "# a fixture\n";
  for (int n = 1; n <= count; ++n)
    text += "1 | river-at-rest | p. 1 | Event " + std::to_string(n) + ".\n";
  return text;
}

class PlotSwapBuilder : public testing::DataBuilderTest {};

// Each case overwrites one level's source file, runs the whole build and looks for two things: a
// status other than zero, and the reason somewhere in the messages.
TEST_F(PlotSwapBuilder, EachCheckFailsTheBuildWithItsReason) {
  struct Case {
    const char* file;
    std::string text;
    const char* reason;
  };
  // Twelve events fill the board but no level is content with so few, so 11 and 15 reach two
  // different messages. The later cases set their fault beside 16 good events, enough for the
  // beginners' level, so that the count cannot be what fails them.
  const Case cases[] = {
      {"BEGSWAP.DTA.txt", events_source(11), "11 events cannot fill the board of 12"},
      {"BEGSWAP.DTA.txt", events_source(15), "this level needs at least 16"},
      {"INTSWAP.DTA.txt", events_source(19), "this level needs at least 20"},
      {"ADVSWAP.DTA.txt", events_source(23), "this level needs at least 24"},
      {"BEGSWAP.DTA.txt", events_source(16) + "1 | river-at-rest | p. 1 | Event 3.\n",
       "the same event twice"},
      {"BEGSWAP.DTA.txt", "2 | newcomers | p. 17 | Later.\n" + events_source(16),
       "chapter 1 after chapter 2"},
      {"BEGSWAP.DTA.txt", events_source(16) + "7 | hunters-arrive | p. 112 | Beyond the book.\n",
       "is not 1-6"},
      {"BEGSWAP.DTA.txt", events_source(16) + "1 Without a bar.\n",
       "expected 'chapter | scene | page | event'"},
      {"BEGSWAP.DTA.txt", events_source(16) + "1 | river-at-rest | Without a page.\n",
       "expected 'chapter | scene | page | event'"},
      {"BEGSWAP.DTA.txt", events_source(16) + "1 | river-at-rest | p. 1 | \n", "empty event"},
      {"BEGSWAP.DTA.txt",
       events_source(16) + "1 | river-at-rest | p. 1 | one one one one two two two two three three "
                           "three four four four five\n",
       "takes 5 lines of 18 columns; a box holds 4"},
      {"BEGSWAP.DTA.txt", events_source(16) + "1 | river-at-rest | p. 1 | Tobrik said \"no\".\n",
       "double quote"},
  };
  for (const Case& c : cases) {
    // The framework has already called SetUp once before the body, so the pair runs in this order;
    // the framework's own TearDown then closes the last case.
    TearDown();  // a fresh copy of the sources for each case
    SetUp();
    write_file(source() / "games" / "plot_swap" / c.file, c.text);
    const BuildResult result = build();
    EXPECT_NE(result.status, 0) << c.reason;
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
  }
}

TEST(PlotSwapDelivered, EachLevelHoldsEnoughDistinctEventsThatFitTheirBoxes) {
  struct Level {
    const char* file;
    std::size_t minimum;
  };
  for (const Level& level :
       {Level{"BEGSWAP.DTA", 16}, Level{"INTSWAP.DTA", 20}, Level{"ADVSWAP.DTA", 24}}) {
    // A new console and session for each level keep one level's reading from touching the next.
    HeadlessHost host;
    Console console{host, FileSystem(std::filesystem::path(TARNWICK_DELIVERED_DIR) / "data")};
    Session session{console};
    const std::vector<std::string> events = read_plot_events(session, level.file);
    EXPECT_GE(events.size(), level.minimum) << level.file;
    // A set drops repeated texts, so equal sizes mean that no event occurs twice in the file.
    EXPECT_EQ(std::set<std::string>(events.begin(), events.end()).size(), events.size());
    // Ten lines are allowed where a box holds four, so an event that is too long shows its real
    // line count instead of being cut to fit.
    for (const std::string& event : events)
      EXPECT_LE(wrap_text(event, plot_swap_line_width, 10).size(), 4u) << event;
  }
}

}  // namespace
}  // namespace tw::plot_swap
