// The NOTES MENU and the menus below it. Each menu is a step of one loop that ends when the main
// menu is to follow; a step returns the menu that comes next.
#include <array>

#include "console/errors.h"
#include "shell/screens.h"
#include "toolkit/notes_viewer.h"
#include "toolkit/submenu.h"

namespace tw {

namespace {

// No step calls another: each returns one of these values and notes_menu runs the matching step,
// so moving between the menus does not nest calls. The value main has no step; it ends the loop.
enum class NotesScreen {
  notes,
  plot_summaries,
  character_studies,
  exam_questions,
  print_topics,
  main
};

// A menu item that opens a notes file in the viewer.
struct NotesItem {
  // Plain pointers to string literals, which last as long as the program, let the tables below be
  // constexpr.
  const char* label;
  const char* file;
  const char* title;
};

// Shows one notes file, then clears the screen for the menu that follows.
void view_and_clear(Session& session, const NotesItem& item) {
  view_notes(session, item.file, item.title);
  clear_text_screen(session);
}

// The order matters: these entries become items 4 to 7 of the NOTES MENU, and notes_step finds the
// file by that position.
constexpr std::array<NotesItem, 4> notes_files = {{
    {"THEMES", "THEMES.NTS", "THEMES"},
    {"SETTING/BACKGROUND", "SETTING.NTS", "SETTING AND BACKGROUND"},
    {"LANGUAGE", "LANGUAGE.NTS", "LANGUAGE"},
    {"ORVELIN", "AUTHOR.NTS", "ORVELIN"},
}};

NotesScreen notes_step(Session& session) {
  const int item = choose_from_menu(
      session, "NOTES MENU",
      {"PLOT SUMMARIES", "CHARACTER STUDIES", "EXAM QUESTIONS", notes_files[0].label,
       notes_files[1].label, notes_files[2].label, notes_files[3].label, "RETURN TO MAIN MENU"});
  switch (item) {
    case 1: return NotesScreen::plot_summaries;
    case 2: return NotesScreen::character_studies;
    case 3: return NotesScreen::exam_questions;
    case 4:
    case 5:
    case 6:
    case 7:
      // The three submenus come first, so choice 5 gives index 1, which is SETTING.NTS.
      view_and_clear(session, notes_files[static_cast<std::size_t>(item - 4)]);
      return NotesScreen::notes;
    default: return NotesScreen::main;
  }
}

// files_step accepts exactly seven entries. Adding one means changing the array type, the label
// list, the range test and the number of the first return item there.
constexpr std::array<NotesItem, 7> plot_files = {{
    {"OVERALL", "OVERALL.PLT", "OVERALL SUMMARY"},
    {"CHAPTER 1", "CH1.PLT", "SUMMARY OF CHAPTER 1"},
    {"CHAPTER 2", "CH2.PLT", "SUMMARY OF CHAPTER 2"},
    {"CHAPTER 3", "CH3.PLT", "SUMMARY OF CHAPTER 3"},
    {"CHAPTER 4", "CH4.PLT", "SUMMARY OF CHAPTER 4"},
    {"CHAPTER 5", "CH5.PLT", "SUMMARY OF CHAPTER 5"},
    {"CHAPTER 6", "CH6.PLT", "SUMMARY OF CHAPTER 6"},
}};

constexpr std::array<NotesItem, 7> character_files = {{
    {"TOBRIK", "TOBRIK.CHR", "TOBRIK"},
    {"DORRAN", "DORRAN.CHR", "DORRAN"},
    {"VESK", "VESK.CHR", "VESK"},
    {"FERRIT", "FERRIT.CHR", "FERRIT"},
    {"FERRIT'S WIFE", "WIFE.CHR", "FERRIT'S WIFE"},
    {"GRELL", "GRELL.CHR", "GRELL"},
    {"OTHERS", "OTHERS.CHR", "OTHER CHARACTERS"},
}};

// A menu of seven notes files and the two return items; after a file `after_file` follows.
NotesScreen files_step(Session& session, const char* title, const std::array<NotesItem, 7>& files,
                       NotesScreen after_file) {
  const int item = choose_from_menu(
      session, title,
      {files[0].label, files[1].label, files[2].label, files[3].label, files[4].label,
       files[5].label, files[6].label, "RETURN TO NOTES MENU", "RETURN TO MAIN MENU"});
  if (item >= 1 && item <= 7) {
    // Menu items count from 1 and the table from 0: choice 3 in the plot summaries opens index 2,
    // CH2.PLT.
    view_and_clear(session, files[static_cast<std::size_t>(item - 1)]);
    return after_file;
  }
  // Item 8 goes back one level; item 9 and any other value leave for the main menu.
  return item == 8 ? NotesScreen::notes : NotesScreen::main;
}

constexpr std::array<NotesItem, 3> exam_files = {{
    {"HOW TO WRITE ESSAYS", "ESSAYS.NTS", "HOW TO WRITE ESSAYS"},
    {"ESSAY TOPICS", "EXTOPICS.NTS", "ESSAY TOPICS"},
    {"EXAM TIPS", "EXAMTIPS.NTS", "EXAM TIPS"},
}};

NotesScreen exam_step(Session& session) {
  const int item = choose_from_menu(
      session, "EXAM QUESTIONS MENU",
      {exam_files[0].label, exam_files[1].label, exam_files[2].label,
       "PRINT OUT ESSAY TOPICS/PLANS", "RETURN TO NOTES MENU", "RETURN TO MAIN MENU"});
  switch (item) {
    case 1:
    case 2:
    case 3:
      view_and_clear(session, exam_files[static_cast<std::size_t>(item - 1)]);
      // After an exam file the NOTES MENU follows, not the menu the file was chosen from.
      return NotesScreen::notes;
    case 4: return NotesScreen::print_topics;
    case 5: return NotesScreen::notes;
    default: return NotesScreen::main;
  }
}

// The printing code makes its label from the first five characters and the sixth, so a new name
// must keep this shape: "TOPIC2.NTS" becomes "TOPIC 2".
constexpr std::array<const char*, 3> topic_files = {"TOPIC1.NTS", "TOPIC2.NTS", "TOPIC3.NTS"};

// Every item, "RETURN TO MENU" too, leads to the NOTES MENU.
NotesScreen print_topics_step(Session& session) {
  const int item = choose_from_menu(
      session, "PRINT TOPICS MENU",
      {"TOBRIK VERSUS FERRIT", "KILLING OF TOBRIK AND GRELL'S DOG", "TOPIC 3", "RETURN TO MENU"});
  if (item >= 1 && item <= 3) {
    // Printing is reached through the session's services; when none is set, the step raises an
    // error instead of making the call.
    if (!session.services.print_topic) raise_error(error_code::internal_error, "no topic printing");
    session.services.print_topic(session, topic_files[static_cast<std::size_t>(item - 1)]);
  }
  // Runs after a topic and after the return item alike, so the NOTES MENU starts on a cleared
  // screen either way.
  clear_text_screen(session);
  return NotesScreen::notes;
}

}  // namespace

void notes_menu(Session& session) {
  NotesScreen next = NotesScreen::notes;
  // Each pass runs one step and stores the menu it names. An error raised in a step ends this loop
  // as well, so the user resumes at the main menu and not in the menu that was open.
  while (next != NotesScreen::main) {
    switch (next) {
      case NotesScreen::notes: next = notes_step(session); break;
      case NotesScreen::plot_summaries:
        // A plot summary is followed by the NOTES MENU, while a character study below returns to
        // its own menu for another choice.
        next = files_step(session, "PLOT SUMMARIES MENU", plot_files, NotesScreen::notes);
        break;
      case NotesScreen::character_studies:
        next = files_step(session, "CHARACTER STUDIES MENU", character_files,
                          NotesScreen::character_studies);
        break;
      case NotesScreen::exam_questions: next = exam_step(session); break;
      case NotesScreen::print_topics: next = print_topics_step(session); break;
      // The loop test stops before main can get here; the case only completes the list of values.
      case NotesScreen::main: break;
    }
  }
}

}  // namespace tw
