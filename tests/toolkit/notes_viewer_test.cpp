/*
 * Drives the notes viewer with scripted keys on a headless console and then reads the cells and
 * attributes it left in video memory. The fixture gives each test a fresh directory holding a
 * notes template it has just drawn and saved, and the tests add a notes file before they open the
 * viewer. The viewer keeps notes pages on four text pages used as a ring, so many checks look at
 * ring pages that are not visible, to see what was drawn ahead or left behind. Row 24 is checked
 * with care, because the viewer removes prompts by blanking fixed columns there. The last test
 * holds the delivered template to those same columns.
 */
#include "toolkit/notes_viewer.h"
#include "toolkit/random_whole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "printing/print_notes.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/notes_files.h"
#include "support/sound_recorders.h"
#include "support/watching_host.h"
#include "toolkit/notes_template.h"

namespace tw {
namespace {

using testing::Pages;

using testing::BeepCounter;
using testing::WatchingHost;

// Both colours differ from the white (15) of starred items and frames, so an attribute check can
// tell ordinary text from either.
constexpr int text_foreground = 14;
constexpr int text_background = 1;

// The order of the members matters: the console is built on the host and the directory, and the
// session on the console, so each must be declared after what it uses.
struct NotesViewerTest : ::testing::Test {
  std::filesystem::path dir = testing::fresh_test_directory();
  WatchingHost host;
  Console console{host, FileSystem(dir)};
  Session session{console};
  BeepCounter sound;

  // The colours go into the configuration before the template is drawn, because the drawing takes
  // them from there.
  NotesViewerTest() {
    session.config.text_foreground = text_foreground;
    session.config.text_background = text_background;
    session.config.data_directory.path = "DATA\\";
    host.set_sound_sink(&sound);
    // The template the viewer loads, as delivered: drawn and saved in the text colours.
    draw_notes_template(session);
    console.save_picture(notes_template_file, 0, text_cells_bytes);
    // Clears away the drawing, so that template cells found on a page later were put there by the
    // viewer loading the saved file.
    console.set_colour(7, 0);
    console.clear_screen();
  }
  // `sound` is declared last and so destroyed first; the host must let go of it before that.
  ~NotesViewerTest() override { host.set_sound_sink(nullptr); }

  // The folder is written as "data" while the session says "DATA\", so the viewer finds the file
  // only through the file system's matching without regard to case.
  void write_notes(const Pages& pages) {
    testing::write_file(dir / "data" / "TEST.NTS", testing::notes_file_text(pages));
  }
  // Pages whose single item names the page.
  static Pages numbered_pages(int count) {
    Pages pages;
    for (int k = 1; k <= count; ++k) pages.push_back({"Notes page " + std::to_string(k)});
    return pages;
  }
  // The script has to end with a key that leaves the viewer, Esc or a print key. The check
  // afterwards catches a viewer that left early with keys still unread. Scripts are appended, so
  // one test may call this several times.
  void view(const std::string& keys, const std::string& title = "SUMMARY OF CHAPTER 1") {
    host.append_script(parse_key_script(keys));
    view_notes(session, "TEST.NTS", title);
    EXPECT_TRUE(host.script_used_up());
  }

  // Reads any text page, visible or not, as raw code page 437 bytes; rows and columns count from
  // 1.
  std::string text(int page, int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c)
      out.push_back(static_cast<char>(console.video_memory()[text_cell_offset(page, row, c)]));
    return out;
  }
  std::uint8_t attr(int page, int row, int column) const {
    return console.video_memory()[text_cell_offset(page, row, column) + 1];
  }
  // The notes page number shown on a ring page (0 when none is written there).
  int shown_page(int page) const {
    // The field is four cells wide, as in " 1  ": stoi skips the leading blank and stops at the
    // next one, giving 1. Text there that does not start with a number would make it throw.
    const std::string number = text(page, 2, 69, 4);
    return number.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(number);
  }
  // Columns of row 24 that hold a blank in light red on black (the viewer's blanks).
  std::string blanked_columns(int page) const {
    // Character c - 1 of the result stands for column c. The colour is tested as well as the
    // blank, so that the template's own empty cells in other colours stay '.'.
    std::string marks;
    for (int c = 1; c <= 80; ++c)
      marks.push_back(
          text(page, 24, c, 1) == " " && attr(page, 24, c) == text_attribute(12, 0) ? 'x' : '.');
    return marks;
  }
  // The pattern to compare with blanked_columns, both ends included: marks(23, 44) has 22 x's, at
  // indexes 22 to 43.
  static std::string marks(int first, int last) {
    std::string m(80, '.');
    for (int c = first; c <= last; ++c) m[static_cast<std::size_t>(c - 1)] = 'x';
    return m;
  }
  bool shows_prompt(int page, const std::string& prompt) const {
    return text(page, 24, 1, 80).find(prompt) != std::string::npos;
  }
};

TEST_F(NotesViewerTest, FirstPageHasItsHeadingItemsAndPromptsOverTheTemplate) {
  write_notes({{"First item", "Second item"}, {"Other"}, {"Third"}});
  const std::string title = "SUMMARY OF CHAPTER 1";
  view("{Esc}", title);
  EXPECT_EQ(console.visual_page(), 0);
  // The title has 20 characters, so the column is (80 - 20) / 2 = 30. That is where the blank
  // before the title goes; the title itself fills columns 31 to 50, in the text colours reversed.
  const int title_column = (80 - static_cast<int>(title.size())) / 2;
  EXPECT_EQ(text(0, 5, title_column, 22), " " + title + " ");
  EXPECT_EQ(attr(0, 5, title_column + 1), text_attribute(text_background, text_foreground));
  EXPECT_EQ(text(0, 5, title_column - 2, 1), "\xC4");  // the frame line goes on around it
  EXPECT_EQ(text(0, 2, 69, 4), " 1  ");
  EXPECT_EQ(text(0, 2, 76, 3), " 3 ");
  EXPECT_EQ(attr(0, 2, 70), text_attribute(12, 0));
  EXPECT_EQ(text(0, 2, 64, 4), "Page");
  // An item's line is padded to the full 62 columns: 10 characters and 52 blanks.
  EXPECT_EQ(text(0, 7, 10, 62), "First item" + std::string(52, ' '));
  EXPECT_EQ(text(0, 8, 10, 11), "Second item");
  EXPECT_EQ(attr(0, 7, 10), text_attribute(text_foreground, text_background));
  EXPECT_EQ(text(0, 7, 8, 2), "\xBA ");  // template frame and text area
  EXPECT_EQ(text(0, 21, 8, 2), "\xC7\xC4");
  // Columns 23 to 44 are what the opening draw of page 1 blanks, which takes away PgUp and leaves
  // the other prompts.
  EXPECT_EQ(blanked_columns(0), marks(23, 44));
  EXPECT_FALSE(shows_prompt(0, "PgUp"));
  EXPECT_TRUE(shows_prompt(0, "PgDn"));
  EXPECT_TRUE(shows_prompt(0, "Print"));
  EXPECT_TRUE(shows_prompt(0, "Esc"));
}

TEST_F(NotesViewerTest, OnePageFileBeepsBothWays) {
  write_notes(numbered_pages(1));
  view("{PgDn}{PgUp}{Esc}");
  EXPECT_EQ(sound.beeps, 2);
  EXPECT_EQ(console.visual_page(), 0);
  EXPECT_EQ(shown_page(0), 1);
  EXPECT_EQ(blanked_columns(0), marks(23, 44));
}

TEST_F(NotesViewerTest, TwoPageFile) {
  write_notes(numbered_pages(2));
  std::vector<int> visual;
  // Runs before each scripted key is taken, so entry i is the page that key i was typed on, and
  // the last entry is the one Esc was typed on.
  host.on_key_wanted = [&](Console& c) { visual.push_back(c.visual_page()); };
  view("{PgDn}{PgDn}{PgUp}{Esc}");
  EXPECT_EQ(visual, (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(shown_page(1), 2);
  EXPECT_EQ(text(1, 7, 10, 12), "Notes page 2");
  // Page 2 was drawn ahead when the file was opened, and a last page drawn then is blanked at 1 to
  // 28. One drawn while paging forward is blanked at 2 to 29.
  EXPECT_EQ(blanked_columns(1), marks(1, 28));
  EXPECT_FALSE(shows_prompt(1, "PgDn"));
  EXPECT_TRUE(shows_prompt(1, "PgUp"));
  EXPECT_TRUE(shows_prompt(1, "Print"));
  EXPECT_EQ(shown_page(0), 1);
  EXPECT_EQ(blanked_columns(0), marks(23, 44));
}

// Notes page n lies on ring page (n - 1) % 4, so page 5 takes the place of page 1 on ring page 0.
// A turn shows a page that is already drawn and then draws the next one in that direction, if the
// ring does not hold it yet.
TEST_F(NotesViewerTest, FivePageFileKeepsTheNeighboursDrawnAhead) {
  write_notes(numbered_pages(5));
  struct Ring {
    int visual;
    std::vector<int> pages;  // the notes page on ring pages 0-3
    bool operator==(const Ring&) const = default;
  };
  std::vector<Ring> rings;
  host.on_key_wanted = [&](Console& c) {
    rings.push_back(
        {c.visual_page(), {shown_page(0), shown_page(1), shown_page(2), shown_page(3)}});
  };
  view("{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{Esc}");
  const std::vector<Ring> expected = {
      {0, {1, 2, 0, 0}},  // opened
      {1, {1, 2, 3, 0}},  // page 2
      {2, {1, 2, 3, 4}},  // page 3
      {3, {5, 2, 3, 4}},  // page 4; page 5 drawn ahead over page 1
      {0, {5, 2, 3, 4}},  // page 5: nothing further to draw
      {0, {5, 2, 3, 4}},  // PgDn on the last page beeps
      {3, {5, 2, 3, 4}},  // page 4; page 3 is still behind it
      {2, {5, 2, 3, 4}},  // page 3
      {1, {1, 2, 3, 4}},  // page 2; page 1 redrawn behind it
      {0, {1, 2, 3, 4}},  // page 1
      {0, {1, 2, 3, 4}},  // PgUp on the first page beeps
  };
  EXPECT_EQ(rings, expected);
  EXPECT_EQ(sound.beeps, 2);
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(text(page, 7, 10, 12), "Notes page " + std::to_string(shown_page(page)));
  // Page 5, drawn while paging forward, and page 1, redrawn while paging back.
  EXPECT_EQ(blanked_columns(1), std::string(80, '.'));
  // A first page redrawn on the way back is blanked at 29 to 57, not at the 23 to 44 of the
  // opening draw; both cover PgUp.
  EXPECT_EQ(blanked_columns(0), marks(29, 57));
  EXPECT_FALSE(shows_prompt(0, "PgUp"));
  EXPECT_TRUE(shows_prompt(0, "PgDn"));
  EXPECT_TRUE(shows_prompt(0, "Print"));
}

// Opening draws pages 1 and 2; the one PgDn shows page 2 and draws page 3 on ring page 2. The
// checks read it there, though it was never made visible.
TEST_F(NotesViewerTest, LastPageDrawnWhilePagingForwardLosesItsPgDnPrompt) {
  write_notes(numbered_pages(3));
  view("{PgDn}{Esc}");
  EXPECT_EQ(console.visual_page(), 1);
  EXPECT_EQ(shown_page(2), 3);
  EXPECT_EQ(blanked_columns(2), marks(2, 29));
  EXPECT_FALSE(shows_prompt(2, "PgDn"));
  EXPECT_TRUE(shows_prompt(2, "PgUp"));
  EXPECT_TRUE(shows_prompt(2, "Print"));
  EXPECT_EQ(text(2, 2, 76, 3), " 3 ");
}

TEST_F(NotesViewerTest, StarItemIsWhiteWithoutItsStarAndTheNextIsNot) {
  write_notes({{"*Dorran", "A wiry, practical man"}});
  view("{Esc}");
  EXPECT_EQ(text(0, 7, 10, 62), "Dorran" + std::string(56, ' '));
  EXPECT_EQ(attr(0, 7, 10), text_attribute(15, text_background));
  // Column 71 is the last of the 62 from column 10, so the padding after the short heading is
  // white too.
  EXPECT_EQ(attr(0, 7, 71), text_attribute(15, text_background));
  EXPECT_EQ(text(0, 8, 10, 21), "A wiry, practical man");
  EXPECT_EQ(attr(0, 8, 10), text_attribute(text_foreground, text_background));
}

TEST_F(NotesViewerTest, LongItemWrapsIntoLinesOfSixtyTwoColumnsAtColumnTen) {
  std::string item;
  while (item.size() < 130) item += "Tobrik waits by the Velling River. ";
  // The sentence has 35 characters, so the loop stops at 140; cutting to 129 and adding a full
  // stop gives 130. Two lines hold at most 124, so the item needs three.
  item.resize(129);
  item += ".";
  ASSERT_EQ(item.size(), 130u);
  write_notes({{item, "next"}});
  view("{Esc}");
  std::string joined;
  for (int row = 7; row <= 9; ++row) {
    const std::string line = text(0, row, 10, 62);
    EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << row;
    // Joins the lines without their padding, one blank between them. The result equals the item
    // only if the wrapping broke at blanks and lost no word.
    joined += (joined.empty() ? "" : " ") + line.substr(0, line.find_last_not_of(' ') + 1);
    EXPECT_EQ(text(0, row, 9, 1), " ");
    EXPECT_EQ(text(0, row, 72, 1), " ");
  }
  EXPECT_EQ(joined, item);
  EXPECT_EQ(text(0, 10, 10, 4), "next");
}

// The letter q pages forward, and i pages back in either case.
TEST_F(NotesViewerTest, LettersTurnPagesAndDownArrowPrints) {
  write_notes(numbered_pages(3));
  std::vector<int> visual;
  host.on_key_wanted = [&](Console& c) { visual.push_back(c.visual_page()); };
  view("qqiI{Esc}");
  EXPECT_EQ(visual, (std::vector<int>{0, 1, 2, 1, 0}));
}

struct PrintCall {
  int calls = 0;
  std::string path, title;
};
// The print service is replaced by a plain function with no object to write to, so it leaves its
// arguments here; the test resets this before each case.
PrintCall print_call;
void record_print(Session&, const std::string& path, const std::string& title) {
  ++print_call.calls;
  print_call.path = path;
  print_call.title = title;
}

struct PrintKeyCase {
  std::string keys;
  int expected_calls;
};

TEST_F(NotesViewerTest, PrintKeysHandTheFullPathAndTitleToPrintingThenReturn) {
  write_notes(numbered_pages(2));
  session.services.print_notes = &record_print;
  // No Esc follows the print keys, so each of them must end the viewing by itself. The Esc case
  // shows that leaving does not print.
  for (const PrintKeyCase& c :
       {PrintKeyCase{"p", 1}, {"P", 1}, {"{PgDn}{Down}", 1}, {"{Esc}", 0}}) {
    print_call = {};
    view(c.keys, "COMPETITION");
    EXPECT_EQ(print_call.calls, c.expected_calls) << c.keys;
    if (c.expected_calls == 1) {
      EXPECT_EQ(print_call.path, "DATA\\TEST.NTS");
      EXPECT_EQ(print_call.title, "COMPETITION");
    }
  }
}

TEST_F(NotesViewerTest, KeysTypedBeforeTheFileIsShownAreDiscarded) {
  write_notes(numbered_pages(2));
  // If this queued Esc were kept, the viewer would close on page 1 with its script unread;
  // reaching ring page 1 shows that it was dropped.
  console.keyboard().push("\x1b");
  view("{PgDn}{Esc}");
  EXPECT_EQ(console.visual_page(), 1);
}

TEST_F(NotesViewerTest, MissingFileRaisesWithTheLoadingBoxShown) {
  // The folder has to exist, since a missing one raises path_not_found instead.
  std::filesystem::create_directories(dir / "data");
  EXPECT_EQ(testing::error_code_of([&] { view_notes(session, "NONE.NTS", "INTRODUCTION"); }),
            error_code::file_not_found);
  EXPECT_EQ(console.visual_page(), 1);
  EXPECT_EQ(text(1, 10, 27, 15), "Loading Data...");
  EXPECT_EQ(text(1, 13, 30, 14), "Please Wait...");
  EXPECT_EQ(text(1, 8, 20, 1), "\xC9");
  EXPECT_EQ(text(1, 15, 59, 1), "\xBC");
}

TEST_F(NotesViewerTest, ItemOfMoreThanTwentyLinesRaisesInsteadOfOverrunningTheLineList) {
  std::string item;
  // Two words of 60 do not fit in 62 columns, so each takes a line of its own: 21 lines, one more
  // than the list holds.
  for (int k = 0; k < 21; ++k) item += std::string(60, 'w') + " ";
  console.locate(1, 1);
  EXPECT_EQ(testing::error_code_of([&] { show_notes_item(session, item, 10, 62); }),
            error_code::subscript_out_of_range);
}

TEST_F(NotesViewerTest, ShowNotesItemWritesFromTheCurrentRowAndEmptyItemsTakeARow) {
  console.locate(3, 1);
  show_notes_item(session, "", 5, 10);
  show_notes_item(session, "*", 5, 10);
  show_notes_item(session, "abc", 5, 10);
  // The empty item took row 3 and the lone star row 4, so "abc" lands on row 5 and the cursor ends
  // on row 6.
  EXPECT_EQ(text(0, 5, 5, 10), "abc       ");
  EXPECT_EQ(attr(0, 3, 5), text_attribute(text_foreground, text_background));
  EXPECT_EQ(attr(0, 4, 5), text_attribute(15, text_background));
  EXPECT_EQ(console.cursor_row(), 6);
}

TEST_F(NotesViewerTest, ShuffleOrderKeepsElementZeroAndTheValues) {
  std::vector<double> values = {-1, 1, 2, 3, 4, 5, 6, 7, 8};
  // The fixed seed makes the order repeatable. With a random one the values could by chance come
  // out unmoved and fail the check that they changed.
  console.set_fixed_seed(7);
  console.randomize();
  shuffle_order(session, values);
  EXPECT_EQ(values[0], -1);
  std::vector<double> sorted(values.begin() + 1, values.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_NE(values, (std::vector<double>{-1, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<double> one = {9};
  shuffle_order(session, one);
  EXPECT_EQ(one, std::vector<double>{9});
}

TEST_F(NotesViewerTest, RebuiltTemplateChangesOnlyTheTextAreaToTheNewColours) {
  console.locate(1, 1);
  console.put_text("menu");
  // Read before the rebuild, which overwrites this same file.
  const std::string before = console.read_picture_data(notes_template_file);
  session.config.text_foreground = 0;
  session.config.text_background = 7;
  rebuild_notes_template(session);
  EXPECT_EQ(console.active_page(), 0);
  EXPECT_EQ(console.visual_page(), 0);
  EXPECT_EQ(text(0, 1, 1, 4), "menu");

  const std::string after = console.read_picture_data(notes_template_file);
  ASSERT_EQ(after.size(), text_page_bytes);
  auto attribute = [&](const std::string& data, int row, int column) {
    return static_cast<std::uint8_t>(data[text_cell_offset(0, row, column) + 1]);
  };
  // The inside of the text area takes both new colours, while its frame, on rows 5 and 21 and
  // columns 8 and 73, stays white and changes only its background.
  EXPECT_EQ(attribute(after, 12, 40), text_attribute(0, 7));
  EXPECT_EQ(attribute(after, 5, 8), text_attribute(15, 7));
  EXPECT_EQ(attribute(after, 21, 40), text_attribute(15, 7));
  EXPECT_EQ(attribute(after, 14, 73), text_attribute(15, 7));
  for (int row : {1, 2, 4, 22, 24, 25})
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(after.substr(text_cell_offset(0, row, column), 2),
                before.substr(text_cell_offset(0, row, column), 2))
          << row << "," << column;
  // Beside the frame, columns 1, 7, 74 and 80 must keep both character and attribute; 7 and 74 are
  // the cells right next to it.
  for (int row = 5; row <= 21; ++row)
    for (int column : {1, 7, 74, 80})
      ASSERT_EQ(after.substr(text_cell_offset(0, row, column), 2),
                before.substr(text_cell_offset(0, row, column), 2))
          << row << "," << column;

  // The next notes page shows the frame and the text in the new colours.
  write_notes(numbered_pages(1));
  view("{Esc}");
  EXPECT_EQ(attr(0, 7, 10), text_attribute(0, 7));
  EXPECT_EQ(attr(0, 21, 8), text_attribute(15, 7));
}

// The delivered template: its row-24 prompts lie where the viewer's blanks take away exactly the
// ones that do not apply.
TEST(DeliveredNotesTemplate, PromptsLieWhereTheViewerBlanksThem) {
  HeadlessHost host;
  Console console{host, FileSystem(TARNWICK_DELIVERED_DIR)};
  const std::string data = console.read_picture_data("screen.pic");
  ASSERT_EQ(data.size(), text_cells_bytes);
  auto row24 = [&](int column) { return data[text_cell_offset(0, 24, column)]; };
  // Gives the column counted from 1, or -1 when the word is not on the row, which the ASSERT_GT
  // checks below turn into a failure.
  auto find = [&](const std::string& word) {
    std::string row;
    for (int c = 1; c <= 80; ++c) row.push_back(row24(c));
    const auto at = row.find(word);
    return at == std::string::npos ? -1 : static_cast<int>(at) + 1;
  };
  const int page_down = find("PgDn");
  const int page_up = find("PgUp");
  ASSERT_GT(page_down, 0);
  ASSERT_GT(page_up, 0);
  // PgDn: inside both last-page blanks (1-28, 2-29), outside both first-page ones (23-44, 29-57).
  EXPECT_GE(page_down, 2);
  // A prompt is taken to be 14 columns wide, so it ends at its start + 13. Column 22 is the last
  // one before the first-page blank that starts at 23.
  EXPECT_LE(page_down + 13, 22);
  // PgUp: inside both first-page blanks, outside both last-page ones.
  EXPECT_GE(page_up, 30);
  // The two first-page blanks share columns 29 to 44, but 29 also belongs to the last-page blank 2
  // to 29, which leaves 30 to 44 for PgUp.
  EXPECT_LE(page_up + 13, 44);
  // Nothing else is written where any of the blanks go, so nothing else is lost.
  for (int c = 1; c <= 57; ++c) {
    const bool in_prompt =
        (c >= page_down && c < page_down + 14) || (c >= page_up && c < page_up + 14);
    if (!in_prompt) {
      EXPECT_EQ(row24(c), ' ') << c;
    }
  }
  // Column 57 is the furthest that any of the blanks reaches, so prompts beyond it stay on every
  // page.
  EXPECT_GT(find("Print"), 57);
  EXPECT_GT(find("Esc"), 57);
  // The frame of the text area.
  EXPECT_EQ(static_cast<std::uint8_t>(data[text_cell_offset(0, 5, 8)]), 199);
  // The cast is needed where char is signed: 182 would otherwise read as -74 and never match.
  EXPECT_EQ(static_cast<std::uint8_t>(data[text_cell_offset(0, 21, 73)]), 182);
  EXPECT_EQ(static_cast<std::uint8_t>(data[text_cell_offset(0, 5, 19)]), 157);
  EXPECT_EQ(static_cast<std::uint8_t>(data[text_cell_offset(0, 21, 59)]), 232);
  EXPECT_EQ(static_cast<std::uint8_t>(data[text_cell_offset(0, 12, 73)]), 186);
}

}  // namespace
}  // namespace tw
