// The delivered passages as the game reads and draws them: every gap record points exactly at a
// slot left in the wrapped text, and every slot has its record.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "console/video_memory.h"
#include "games/missing_words/passage_file.h"
#include "support/game_harness.h"
#include "toolkit/notes_viewer.h"

namespace tw::missing_words {
namespace {

using testing::GameHarness;

// Where the runs of no-break blanks (the slots) lie on the active page, in reading order.
std::vector<std::pair<int, int>> slots_on_screen(Console& console, std::vector<int>& lengths) {
  // The positions are returned and the lengths appended to the caller's vector, one for each
  // position and in the same order.
  std::vector<std::pair<int, int>> starts;
  const auto& video = console.video_memory();
  for (int row = 1; row <= text_rows; ++row) {
    for (int column = 1; column <= text_columns; ++column) {
      // Only page 0 is read, which is why the caller makes it the active page. Ordinary blanks
      // (0x20) between words do not count as slots.
      if (video[text_cell_offset(0, row, column)] != 0xFF) continue;
      // The run ends at the row's edge, so a slot broken over two rows gives two short runs, and
      // two touching slots give one of 18; both then fail the length check.
      int end = column;
      while (end <= text_columns && video[text_cell_offset(0, row, end)] == 0xFF) ++end;
      starts.emplace_back(row, column);
      lengths.push_back(end - column);
      // The loop's own step then passes over the cell at end, which is known not to be 0xFF or
      // lies beyond the row.
      column = end;
    }
  }
  return starts;
}

TEST(DeliveredPassages, EveryGapRecordPointsAtItsSlot) {
  for (const char* name : {"PAGE1.MWD", "DREAM.MWD", "DEATH.MWD", "END.MWD"}) {
    SCOPED_TRACE(name);
    GameHarness h;
    h.deliver({name});
    PassageGaps gaps;
    const int pages = read_passage_file(h.session, name, gaps);
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 4);
    int total_gaps = 0;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      Console& console = h.console;
      console.set_pages(0, 0);
      console.set_colour(7, 0);
      console.clear_screen();
      console.locate(passage_layout::first_row, passage_layout::column);
      const auto index = static_cast<std::size_t>(page - 1);
      for (int item = 1; item <= h.session.pages.counts[index]; ++item)
        show_notes_item(h.session, h.session.pages.items[index][static_cast<std::size_t>(item)],
                        passage_layout::column, passage_layout::width);
      EXPECT_LE(console.cursor_row(), passage_layout::last_row + 1);  // within the text area

      std::vector<int> lengths;
      const std::vector<std::pair<int, int>> slots = slots_on_screen(console, lengths);
      std::vector<std::pair<int, int>> records;
      for (int gap = 1; gap <= gaps.counts[index]; ++gap) {
        const GapRecord& record = gaps.at(page, gap);
        records.emplace_back(record.row, record.column);
        EXPECT_GE(record.word.size(), 1u);
        EXPECT_LE(record.word.size(), 9u);
        // A letter in either case, or a digit: a key names it.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(record.word[0]))) << record.word;
      }
      EXPECT_EQ(slots, records);
      for (const int length : lengths) EXPECT_EQ(length, passage_layout::slot_width);
      total_gaps += gaps.counts[index];
    }
    EXPECT_GE(total_gaps, 8);
    EXPECT_LE(total_gaps, 15);
  }
}

}  // namespace
}  // namespace tw::missing_words
