/*
 * Plays scripted keys through the notes menus and checks the screens that appear, the files they
 * show and the topics sent to print. The fixture fills a fresh directory with the template picture
 * and notes files that name themselves, and replaces the print service with a list. The tests turn
 * a path of item numbers into keys, let the menus run until they return, and then find screens by
 * key index: snapshot n is the screen on show after n keys. This holds only when the snapshots are
 * cleared before each path and earlier keys are used up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/key_script.h"
#include "shell/screens.h"
#include "support/files.h"
#include "support/notes_files.h"
#include "support/screen_recorder.h"
#include "toolkit/notes_template.h"

namespace tw {
namespace {

using testing_shell::menu_keys;
using testing_shell::menu_title;

// One file for each case of the viewer test. The topic files are absent because the replaced
// print_topic records their names without opening them.
constexpr const char* notes_files[] = {
    "THEMES.NTS", "SETTING.NTS",  "LANGUAGE.NTS", "AUTHOR.NTS", "OVERALL.PLT", "CH1.PLT",
    "CH2.PLT",    "CH3.PLT",      "CH4.PLT",      "CH5.PLT",    "CH6.PLT",     "TOBRIK.CHR",
    "DORRAN.CHR", "VESK.CHR",     "FERRIT.CHR",   "WIFE.CHR",   "GRELL.CHR",   "OTHERS.CHR",
    "ESSAYS.NTS", "EXTOPICS.NTS", "EXAMTIPS.NTS",
};

struct NotesMenusTest : ::testing::Test {
  // Declaration order is construction order and matters here: the file system is rooted at home,
  // the console is built on host, and the session on the console.
  std::filesystem::path home = testing::fresh_test_directory();
  testing_shell::ScreenRecorder host;
  Console console{host, FileSystem(home)};
  Session session{console};
  std::vector<std::string> printed_topics;

  NotesMenusTest() {
    session.config.text_foreground = 14;
    session.config.text_background = 1;
    session.config.menu_colour = 11;
    session.config.data_directory.path = "DATA\\";
    draw_notes_template(session);
    // Saves what is on the screen at this moment, so the template has to be drawn first.
    console.save_picture(notes_template_file, 0, text_cells_bytes);
    // Each notes file names itself in its first item, so the viewer's screen tells which it is.
    for (const char* file : notes_files)
      testing::write_file(home / "DATA" / file,
                          testing::notes_file_text({{std::string("FILE ") + file}}));
    // Keeps the name exactly as the menu passes it, so a test can tell a bare file name from one
    // with the data directory in front.
    session.services.print_topic = [this](Session&, const std::string& file_name) {
      printed_topics.push_back(file_name);
    };
  }

  // Runs the notes menu with `keys`; it must return (to the main menu) when they are used up.
  void run(const std::string& keys) {
    host.append_script(parse_key_script(keys));
    notes_menu(session);
    // append_script adds to what is queued, so keys left over here would be played into the next
    // case.
    EXPECT_TRUE(host.script_used_up());
  }
};

// The keys of a walk down the menus: one menu choice per item number.
std::string walk(const std::vector<int>& items) {
  std::string keys;
  for (int item : items) keys += menu_keys(item);
  return keys;
}
// Choosing item n costs n keys, n - 1 to move the bar down from the first item and one to take it,
// so the sum is the length of the walk. For {3, 4, 2} it is 9, and snapshot 9 is the first screen
// after the walk.
int key_count(const std::vector<int>& items) {
  int count = 0;
  for (int item : items) count += item;
  return count;
}

// The item "RETURN TO MAIN MENU" of each menu that can follow a notes file.
int main_menu_item(const std::string& menu) {
  // A name that is not listed falls through to 9, so a menu with another number of items needs its
  // own line here.
  if (menu == "NOTES MENU") return 8;
  if (menu == "EXAM QUESTIONS MENU") return 6;
  return 9;  // PLOT SUMMARIES MENU, CHARACTER STUDIES MENU
}

// One path to a notes file. Character files lead back to their own menu but plot and exam files go
// straight to the NOTES MENU, so `then` also decides which item leads out at the end.
struct ViewerCase {
  std::vector<int> items;  // the choices from the NOTES MENU down
  const char* file;
  const char* title;
  const char* then;  // the menu shown after the viewer's Esc
};

TEST_F(NotesMenusTest, EveryNotesItemOpensItsFileUnderItsTitleThenItsMenu) {
  const std::vector<ViewerCase> cases = {
      {{4}, "THEMES.NTS", "THEMES", "NOTES MENU"},
      {{5}, "SETTING.NTS", "SETTING AND BACKGROUND", "NOTES MENU"},
      {{6}, "LANGUAGE.NTS", "LANGUAGE", "NOTES MENU"},
      {{7}, "AUTHOR.NTS", "ORVELIN", "NOTES MENU"},
      {{1, 1}, "OVERALL.PLT", "OVERALL SUMMARY", "NOTES MENU"},
      {{1, 2}, "CH1.PLT", "SUMMARY OF CHAPTER 1", "NOTES MENU"},
      {{1, 3}, "CH2.PLT", "SUMMARY OF CHAPTER 2", "NOTES MENU"},
      {{1, 4}, "CH3.PLT", "SUMMARY OF CHAPTER 3", "NOTES MENU"},
      {{1, 5}, "CH4.PLT", "SUMMARY OF CHAPTER 4", "NOTES MENU"},
      {{1, 6}, "CH5.PLT", "SUMMARY OF CHAPTER 5", "NOTES MENU"},
      {{1, 7}, "CH6.PLT", "SUMMARY OF CHAPTER 6", "NOTES MENU"},
      {{2, 1}, "TOBRIK.CHR", "TOBRIK", "CHARACTER STUDIES MENU"},
      {{2, 2}, "DORRAN.CHR", "DORRAN", "CHARACTER STUDIES MENU"},
      {{2, 3}, "VESK.CHR", "VESK", "CHARACTER STUDIES MENU"},
      {{2, 4}, "FERRIT.CHR", "FERRIT", "CHARACTER STUDIES MENU"},
      {{2, 5}, "WIFE.CHR", "FERRIT'S WIFE", "CHARACTER STUDIES MENU"},
      {{2, 6}, "GRELL.CHR", "GRELL", "CHARACTER STUDIES MENU"},
      {{2, 7}, "OTHERS.CHR", "OTHER CHARACTERS", "CHARACTER STUDIES MENU"},
      {{3, 1}, "ESSAYS.NTS", "HOW TO WRITE ESSAYS", "NOTES MENU"},
      {{3, 2}, "EXTOPICS.NTS", "ESSAY TOPICS", "NOTES MENU"},
      {{3, 3}, "EXAMTIPS.NTS", "EXAM TIPS", "NOTES MENU"},
  };
  for (const ViewerCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The indexes below count from the first key of this case, so earlier screens must go.
    host.snapshots.clear();
    run(walk(c.items) + "{Esc}" + menu_keys(main_menu_item(c.then)));
    // Once the walk is done, Esc is the next key and the viewer is on show. For {2, 5} that is
    // snapshot 7, and snapshot 8 is the menu that follows.
    const std::size_t esc = static_cast<std::size_t>(key_count(c.items));
    // Fatal, because the lookups below would run past the end of a short list.
    ASSERT_GT(host.snapshots.size(), esc + 1);
    const testing_shell::Snapshot& viewer = host.snapshots[esc];
    const std::string title = c.title;
    // The column of the blank before the centred title. THEMES has 6 letters, so the blank is at
    // 74 / 2 = 37 and 8 cells are compared; the 7 letters of ORVELIN round down to 36.
    const int title_column = (80 - static_cast<int>(title.size())) / 2;
    EXPECT_EQ(viewer.text_at(5, title_column, title.size() + 2), " " + title + " ");
    const std::string first_item = std::string("FILE ") + c.file;
    // The title alone would not prove which file was opened; the name written inside it does.
    EXPECT_EQ(viewer.text_at(7, 10, first_item.size()), first_item);
    EXPECT_EQ(menu_title(host.snapshots[esc + 1]), c.then);
  }
}

// One return item. The last number of the path is that item, and the numbers before it open the
// menu whose labels are checked.
struct MenuCase {
  std::vector<int> items;
  const char* menu;  // the menu the last choice is made on
  std::vector<const char*> labels;
  const char* then;  // the menu shown next, or "" for the main menu
};

TEST_F(NotesMenusTest, EveryMenuShowsItsLabelsAndItsReturnItemsLeadWhereTheySay) {
  const std::vector<const char*> notes = {"PLOT SUMMARIES", "CHARACTER STUDIES",  "EXAM QUESTIONS",
                                          "THEMES",         "SETTING/BACKGROUND", "LANGUAGE",
                                          "ORVELIN",        "RETURN TO MAIN MENU"};
  const std::vector<const char*> plot = {"OVERALL",
                                         "CHAPTER 1",
                                         "CHAPTER 2",
                                         "CHAPTER 3",
                                         "CHAPTER 4",
                                         "CHAPTER 5",
                                         "CHAPTER 6",
                                         "RETURN TO NOTES MENU",
                                         "RETURN TO MAIN MENU"};
  const std::vector<const char*> characters = {"TOBRIK",
                                               "DORRAN",
                                               "VESK",
                                               "FERRIT",
                                               "FERRIT'S WIFE",
                                               "GRELL",
                                               "OTHERS",
                                               "RETURN TO NOTES MENU",
                                               "RETURN TO MAIN MENU"};
  const std::vector<const char*> exam = {
      "HOW TO WRITE ESSAYS",          "ESSAY TOPICS",         "EXAM TIPS",
      "PRINT OUT ESSAY TOPICS/PLANS", "RETURN TO NOTES MENU", "RETURN TO MAIN MENU"};
  const std::vector<const char*> topics = {
      "TOBRIK VERSUS FERRIT", "KILLING OF TOBRIK AND GRELL'S DOG", "TOPIC 3", "RETURN TO MENU"};
  const std::vector<MenuCase> cases = {
      {{8}, "NOTES MENU", notes, ""},
      {{1, 8}, "PLOT SUMMARIES MENU", plot, "NOTES MENU"},
      {{1, 9}, "PLOT SUMMARIES MENU", plot, ""},
      {{2, 8}, "CHARACTER STUDIES MENU", characters, "NOTES MENU"},
      {{2, 9}, "CHARACTER STUDIES MENU", characters, ""},
      {{3, 5}, "EXAM QUESTIONS MENU", exam, "NOTES MENU"},
      {{3, 6}, "EXAM QUESTIONS MENU", exam, ""},
      // RETURN TO MENU of the PRINT TOPICS MENU goes up two levels, to the NOTES MENU.
      {{3, 4, 4}, "PRINT TOPICS MENU", topics, "NOTES MENU"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.menu + std::string(" item ") + std::to_string(c.items.back()));
    host.snapshots.clear();
    const std::string then = c.then;
    // A path to the main menu needs no more keys, as notes_menu returns by itself; otherwise the
    // menu in `then` has to be left too.
    run(walk(c.items) + (then.empty() ? "" : menu_keys(main_menu_item(then))));
    // The screen on which the last choice is taken. For {3, 4, 4} the walk has 11 keys, so this is
    // 10, and stepping back over the 3 bar moves gives 7, the first screen of the PRINT TOPICS
    // MENU.
    const std::size_t last = static_cast<std::size_t>(key_count(c.items)) - 1;
    ASSERT_GT(host.snapshots.size(), last);
    // The screen the menu was first shown on, before the bar moved.
    const testing_shell::Snapshot& menu =
        host.snapshots[last - static_cast<std::size_t>(c.items.back() - 1)];
    EXPECT_EQ(menu_title(menu), c.menu);
    for (std::size_t k = 0; k < c.labels.size(); ++k) {
      const std::string label = c.labels[k];
      // Labels stand on every other row from 5, so a ninth one is at row 21. Only the label's own
      // length is compared.
      EXPECT_EQ(menu.text_at(static_cast<int>(2 * k + 5), 27, label.size()), label);
    }
    // After a return to the main menu no further key is read, so there is no later snapshot to
    // look at.
    if (!then.empty()) {
      EXPECT_EQ(menu_title(host.snapshots[last + 1]), then);
    }
  }
  // The list is not cleared between the paths, so this covers them all, including the one that
  // passes through the PRINT TOPICS MENU.
  EXPECT_TRUE(printed_topics.empty());
}

TEST_F(NotesMenusTest, EachTopicIsPrintedByItsBareFileNameThenTheNotesMenu) {
  const char* topics[] = {"TOPIC1.NTS", "TOPIC2.NTS", "TOPIC3.NTS"};
  for (int item = 1; item <= 3; ++item) {
    SCOPED_TRACE(item);
    host.snapshots.clear();
    // Emptied for each topic, so the size check below means exactly one print per choice.
    printed_topics.clear();
    run(walk({3, 4, item}) + menu_keys(8));
    ASSERT_EQ(printed_topics.size(), 1u);
    EXPECT_EQ(printed_topics[0], topics[item - 1]);
    // For item 3 the walk has 3 + 4 + 3 = 10 keys, so snapshot 10 is the screen after printing.
    const std::size_t after = static_cast<std::size_t>(key_count({3, 4, item}));
    ASSERT_GT(host.snapshots.size(), after);
    EXPECT_EQ(menu_title(host.snapshots[after]), "NOTES MENU");
  }
}

}  // namespace
}  // namespace tw
