// A student who follows the five clues to the spot they describe and searches there on the
// delivered ranch map finds the treasure.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "quiz_fixture.h"
#include "shell/ranch_map.h"
#include "shell/ranch_regions.h"
#include "tools/data_builder_fixture.h"

namespace tw::quotation_quiz {
namespace {

namespace fs = std::filesystem;

TEST(CompetitionClues, LeadToTheTreasureOnTheDeliveredRanchMap) {
  const std::string source = testing::read_file(fs::path(TARNWICK_SOURCE_DIR) / "data" / "games" /
                                                "quotation_quiz" / "clues.txt");
  const std::size_t at = source.find("\nspot: ");
  ASSERT_NE(at, std::string::npos);
  std::istringstream spot(source.substr(at + 7));
  int x = 0, y = 0;
  spot >> x >> y;

  testing::GameHarness game;
  game.deliver({"FARM.PIC", "RANCH.NTS"}, {"treasure.PIC"});
  std::string keys;
  for (int k = 0; k < (x - ranch_cursor_start_x) / ranch_cursor_step_x; ++k) keys += "{Right}";
  for (int k = 0; k < (y - ranch_cursor_start_y) / ranch_cursor_step_y; ++k) keys += "{Down}";
  keys += "{Enter}s ";
  RanchMapEnd end = RanchMapEnd::maps_menu;
  ASSERT_TRUE(game.run([&](Session& s) { end = ranch_map(s); }, keys));
  EXPECT_EQ(end, RanchMapEnd::main_menu) << "the search at " << x << "," << y << " found nothing";
  // The place the cursor stood on is described as the barn, as the clues lead a student to judge.
  const auto& described = game.host.snapshots.at(game.host.snapshots.size() - 2);
  EXPECT_NE(described.text.find("THE BARN."), std::string::npos);
}

}  // namespace
}  // namespace tw::quotation_quiz
