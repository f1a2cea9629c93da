/*
 * Drives the setup screens with scripted keys and checks three results of each run: the settings
 * in memory, the record on disk and the text and colours on the screen. The fixture gives each
 * test a fresh home directory, a known configuration and a saved notes template. Its run helper
 * feeds keys to one screen function, while the recording host keeps snapshots of what was shown as
 * the keys were taken. Most checks compare session.config with a record read back from disk, so
 * that a change held in memory alone is noticed. The closing test starts the real program twice on
 * one home to show that a saved speed outlives the process.
 */
#include "shell/setup_screens.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/key_script.h"
#include "shell/screens.h"
#include "support/error_helpers.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/notes_files.h"
#include "support/screen_recorder.h"
#include "support/sound_recorders.h"
#include "toolkit/configuration.h"
#include "toolkit/notes_template.h"
#include "toolkit/number_text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_shell::menu_keys;
using testing_shell::menu_title;
using testing_shell::Snapshot;

using testing::BeepCounter;

using Screen = void (*)(Session&);

struct SetupScreensTest : ::testing::Test {
  fs::path home = testing::fresh_test_directory();
  testing_shell::ScreenRecorder host;
  Console console{host, FileSystem(home)};
  Session session{console};
  BeepCounter sound;
  std::string template_on_entry;  // the picture bytes of screen.pic as delivered

  // The template is drawn in the fixture's colours, 14 on 1, and saved before any screen runs,
  // because the text colour screen rewrites that file. The bytes are read back through the console
  // so that later comparisons use the same reading path. Colour and screen are then reset, or the
  // drawn template would still be showing when a test begins.
  SetupScreensTest() {
    host.set_sound_sink(&sound);
    session.config = {"TARNWICK", 3, 10, 14, 1, 11, "Epson", {"DATA\\"}};
    draw_notes_template(session);
    console.save_picture(notes_template_file, 0, text_cells_bytes);
    template_on_entry = console.read_picture_data(notes_template_file);
    console.set_colour(7, 0);
    console.clear_screen();
  }
  // The host outlives the counter, as members are destroyed in reverse order, so the sink is
  // detached before the counter goes.
  ~SetupScreensTest() override { host.set_sound_sink(nullptr); }

  // Clearing the snapshots makes index 0 the opening view of this run. The check on the script
  // catches a screen that returns too early; its unread keys would otherwise be taken by the next
  // run in the same test, since scripts are appended.
  void run(Screen screen, const std::string& keys) {
    host.snapshots.clear();
    host.append_script(parse_key_script(keys));
    screen(session);
    EXPECT_TRUE(host.script_used_up());
  }
  // The fixture writes no record of its own, so the file's existence alone shows that a screen
  // saved. Once a case has saved, this stays true until forget_saved is called.
  bool saved() const { return fs::exists(home / "CONFIG.KTB"); }
  // Reads through a new FileSystem into a separate record, so the result comes from the disk and
  // not from the session.
  ConfigurationRecord saved_record() const {
    ConfigurationRecord record;
    read_configuration(FileSystem(home), record);
    return record;
  }
  void forget_saved() { fs::remove(home / "CONFIG.KTB"); }
  // Both first and last need at least one snapshot, so run must come before them. The references
  // they return do not survive the next run, which clears the list.
  const Snapshot& first() const { return host.snapshots.front(); }
  const Snapshot& last() const { return host.snapshots.back(); }
};

// ---------------------------------------------------------------- wraps

enum class Value { foreground, background, menu };

// The text colour screen opens on the lettering, so keys for a background case must begin with a
// Space to switch over.
struct WrapCase {
  Value value;
  float start;
  std::string keys;  // before Enter
  float expected;
};

// H, P, K and M are the characters whose codes equal the PC scan codes of Up, Down, Left and
// Right, which is why the capitals move the value. H and M add one, K and P take one away, within
// 0 to 15: 15 goes up to 0, 0 goes down to 15, and HHH takes 5 to 8. The small letters leave 5 as
// it is.
TEST_F(SetupScreensTest, ColoursWrapAtBothEndsAndOnlyCapitalLettersActAsArrows) {
  const std::vector<WrapCase> cases = {
      {Value::foreground, 15, "{Up}", 0},
      {Value::foreground, 15, "M", 0},
      {Value::foreground, 0, "{Down}", 15},
      {Value::foreground, 0, "K", 15},
      {Value::foreground, 5, "hmpk", 5},
      {Value::foreground, 5, "HHH", 8},
      {Value::background, 15, " {Right}", 0},
      {Value::background, 15, " H", 0},
      {Value::background, 0, " {Left}", 15},
      {Value::background, 0, " P", 15},
      {Value::foreground, 15, "  {Up}", 0},  // Space twice is back to the lettering
      {Value::menu, 15, "{Up}", 0},
      {Value::menu, 15, "M", 0},
      {Value::menu, 0, "{Down}", 15},
      {Value::menu, 0, "{Left}", 15},
      {Value::menu, 5, "hmpk", 5},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.value)) + " from " + std::to_string(c.start) +
                 " with " + c.keys);
    // All three colours are set again for each case, because the case before left its own result
    // in the shared session.
    session.config.text_foreground = 7;
    session.config.text_background = 1;
    session.config.menu_colour = 11;
    // One reference serves both to plant the starting value and to read the result, so a case
    // cannot set one field and check another.
    float& in_memory = c.value == Value::foreground   ? session.config.text_foreground
                       : c.value == Value::background ? session.config.text_background
                                                      : session.config.menu_colour;
    in_memory = c.start;
    run(c.value == Value::menu ? menu_colour_screen : text_colour_screen, c.keys + "{Enter}");
    EXPECT_EQ(in_memory, c.expected);
    const ConfigurationRecord record = saved_record();
    EXPECT_EQ(c.value == Value::foreground   ? record.text_foreground
              : c.value == Value::background ? record.text_background
                                             : record.menu_colour,
              c.expected);
  }
}

// Up raises the shown number and so lowers the setting: 10 is shown as 15, two Ups show 17, and 17
// is saved as 8. Going up past 25 gives 1, and going down past 1 gives 25. From -5, shown as 30,
// Down simply gives 29, but Up is beyond the top and gives 1, saved as 24.
TEST_F(SetupScreensTest, SpeedIsShownAs25MinusTheSettingAndWrapsOnTheShownValue) {
  struct SpeedCase {
    float speed;
    std::string keys;
    const char* shown_first;
    const char* shown_last;
    float saved;
  };
  const std::vector<SpeedCase> cases = {
      {0, "{Up}", " 25 ", " 1 ", 24},
      {24, "{Down}", " 1 ", " 25 ", 0},
      {10, "{Up}{Up}", " 15 ", " 17 ", 8},
      {10, "K", " 15 ", " 14 ", 11},
      {10, "h{Right}", " 15 ", " 16 ", 9},  // a small h only beeps
      // A setting out of range in the file: only the end moved past wraps.
      {-5, "{Down}", " 30 ", " 29 ", -4},
      {-5, "{Up}", " 30 ", " 1 ", 24},
      {30, "{Up}", "-5 ", "-4 ", 29},
      {30, "{Down}", "-5 ", " 25 ", 0},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.keys);
    session.config.speed = c.speed;
    run(speed_screen, c.keys + "{Enter}");
    // 15 is the length of "Current Speed: ". The expected text includes the blank after the
    // number: going from 25 to 1, that blank falls where the 5 stood, so a digit left behind would
    // fail the check.
    EXPECT_EQ(first().text_at(24, 20, 15 + std::string(c.shown_first).size()),
              std::string("Current Speed: ") + c.shown_first);
    EXPECT_EQ(last().text_at(24, 20, 15 + std::string(c.shown_last).size()),
              std::string("Current Speed: ") + c.shown_last);
    EXPECT_EQ(session.config.speed, c.saved);
    EXPECT_EQ(saved_record().speed, c.saved);
  }
}

// ---------------------------------------------------------------- Esc and Enter

TEST_F(SetupScreensTest, EscKeepsTextColoursUnsavedAndTheTemplateAsItWas) {
  // H takes the lettering from 14 to 15, Space switches, and Down takes the background from 1 to
  // 0. Esc leaves both new values in memory and in the console's current colours, while the record
  // and the template stay untouched.
  run(text_colour_screen, "H {Down}{Esc}");
  EXPECT_EQ(session.config.text_foreground, 15);
  EXPECT_EQ(session.config.text_background, 0);
  EXPECT_FALSE(saved());
  EXPECT_EQ(console.read_picture_data(notes_template_file), template_on_entry);
  EXPECT_EQ(console.foreground(), 15);
  EXPECT_EQ(console.background(), 0);
}

TEST_F(SetupScreensTest, EnterSavesTextColoursAndRebuildsTheTemplateInThem) {
  run(text_colour_screen, "K H{Enter}");  // lettering 14 -> 13, background 1 -> 2
  const ConfigurationRecord record = saved_record();
  EXPECT_EQ(record.text_foreground, 13);
  EXPECT_EQ(record.text_background, 2);
  // The fields this screen does not edit must come through the save unchanged, since the record is
  // written with all of them.
  EXPECT_EQ(record.title, "TARNWICK");
  EXPECT_EQ(record.reserved, 3);
  EXPECT_EQ(record.printer_type, "Epson");
  EXPECT_EQ(record.data_directory.path, "DATA\\");
  // Whatever pages the rebuild draws on, writing and display must both be back on page 0, or the
  // next screen could be drawn out of sight.
  EXPECT_EQ(console.active_page(), 0);
  EXPECT_EQ(console.visual_page(), 0);

  const std::string picture = console.read_picture_data(notes_template_file);
  // Stops the test on a short picture, before the helpers below index into it.
  ASSERT_EQ(picture.size(), text_page_bytes);
  // A cell is two bytes, the character and then its attribute. The cast to unsigned is needed
  // because char may be signed, and a code such as 199 would then compare as a negative number.
  const auto cell = [&](const std::string& bytes, int row, int column) {
    return static_cast<std::uint8_t>(bytes[text_cell_offset(0, row, column)]);
  };
  const auto attribute = [&](const std::string& bytes, int row, int column) {
    return static_cast<std::uint8_t>(bytes[text_cell_offset(0, row, column) + 1]);
  };
  const std::uint8_t text_colours = text_attribute(13, 2);
  // The frame keeps its foreground of 15 and takes only the new background, unlike the text area,
  // which takes both colours.
  const std::uint8_t frame_colours = text_attribute(15, 2);
  for (int row = 6; row <= 20; ++row)
    for (int column = 9; column <= 72; ++column) {
      ASSERT_EQ(cell(picture, row, column), ' ') << row << "," << column;
      ASSERT_EQ(attribute(picture, row, column), text_colours) << row << "," << column;
    }
  struct FrameCell {
    int row, column;
    std::uint8_t character;
  };
  // Samples the corners, the edges and the marks at every tenth column from 19 to 59, which use
  // one code on row 5 and another on row 21. Column 18 is included to show that the first mark
  // does not begin a column early.
  const std::vector<FrameCell> frame = {
      {5, 8, 199},   {21, 8, 199},  {5, 73, 182},  {21, 73, 182}, {5, 9, 196},   {21, 72, 196},
      {5, 18, 196},  {5, 19, 157},  {5, 29, 157},  {5, 39, 157},  {5, 49, 157},  {5, 59, 157},
      {21, 19, 232}, {21, 29, 232}, {21, 39, 232}, {21, 49, 232}, {21, 59, 232}, {6, 8, 186},
      {20, 8, 186},  {6, 73, 186},  {20, 73, 186},
  };
  for (const FrameCell& f : frame) {
    EXPECT_EQ(cell(picture, f.row, f.column), f.character) << f.row << "," << f.column;
    EXPECT_EQ(attribute(picture, f.row, f.column), frame_colours) << f.row << "," << f.column;
  }
  // Outside rows 5-21, columns 8-73 the picture is as delivered.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Skips the frame and all it encloses; the remaining cells are compared two bytes at a time,
      // so a changed colour fails as well as a changed character.
      if (row >= 5 && row <= 21 && column >= 8 && column <= 73) continue;
      const std::size_t at = text_cell_offset(0, row, column);
      ASSERT_EQ(picture.substr(at, 2), template_on_entry.substr(at, 2)) << row << "," << column;
    }
}

// A save that fails part way (no room for the template, a record that cannot be replaced) leaves
// the disk and the program agreeing: the colours on entry in the record, the template and memory.
TEST_F(SetupScreensTest, AFailedSaveOfTextColoursLeavesDiskAndScreenAgreeing) {
  const struct {
    // More than a label: its first letter chooses the file size limit further down. A text
    // beginning with n gets 200 bytes, any other gets no limit, so rewording a label can change
    // what its case tests.
    const char* what;
    std::function<void(SetupScreensTest&)> break_disk;
  } cases[] = {
      {"no room for the template", [](SetupScreensTest&) {}},
      {"a record that cannot be replaced",
       [](SetupScreensTest& t) {
         // A directory that is not empty takes the record's name, and a file cannot be renamed
         // over it. The first case needs no such step, as its failure comes from the size limit.
         fs::remove(t.home / "CONFIG.KTB");
         fs::create_directories(t.home / "CONFIG.KTB" / "in the way");
       }},
  };
  // Kept in memory so that each case starts from the same template, whatever the failed save
  // before it did to the file.
  const std::string template_file_on_entry = testing::read_file(home / notes_template_file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_configuration(FileSystem(home), session.config);
    testing::write_file(home / notes_template_file, template_file_on_entry);
    c.break_disk(*this);
    // The run helper is not used because the screen is expected to end with an error here, which
    // error_code_of turns into a number.
    host.append_script(parse_key_script("K H{Enter}"));
    int code = 0;
    {
      // Room for the record's few bytes, none for the template's page.
      const testing::FileSizeLimit nearly_full(c.what[0] == 'n' ? 200 : RLIM_INFINITY);
      // The limit lasts only for this block, so the checks and the next case's preparation can
      // write files again.
      code = testing::error_code_of([&] { text_colour_screen(session); });
    }
    EXPECT_NE(code, 0);
    // The keys had moved the colours to 13 and 2, so finding 14 and 1 shows that the failure put
    // the entry values back in memory.
    EXPECT_EQ(session.config.text_foreground, 14);
    EXPECT_EQ(session.config.text_background, 1);
    // The template's text area in the colours on entry (rebuilt in them, or never changed).
    const std::string picture = console.read_picture_data(notes_template_file);
    // Cell 20,72 is the furthest one probed below, and its attribute is the byte after its
    // character, so the picture must reach past that byte.
    ASSERT_GT(picture.size(), text_cell_offset(0, 20, 72) + 1);
    for (const auto& [row, column] : {std::pair{6, 9}, std::pair{13, 40}, std::pair{20, 72}})
      EXPECT_EQ(static_cast<std::uint8_t>(picture[text_cell_offset(0, row, column) + 1]),
                text_attribute(14, 1))
          << row << "," << column;
    // In the second case the name belongs to a directory, so there is no record to read.
    if (fs::is_regular_file(home / "CONFIG.KTB")) {
      EXPECT_EQ(saved_record().text_foreground, 14);
      EXPECT_EQ(saved_record().text_background, 1);
    }
    // Removes a file or a directory with its contents, so that the next case can write its record
    // under this name.
    fs::remove_all(home / "CONFIG.KTB");
  }
}

struct EscCase {
  const char* name;
  Screen screen;
  std::string keys;
  std::function<void(SetupScreensTest&)> check;  // the record in memory after Esc
};

// Unlike the text colour screen, these leave memory at its entry value: HHH takes the menu colour
// from 11 to 14, and Esc brings it back to 11. The directory screen is left by answering n to its
// first question. No case may save, so the cases need no clean-up between them.
TEST_F(SetupScreensTest, EscOnTheOtherScreensSavesNothingAndRestoresOrKeepsTheEntryValue) {
  const std::vector<EscCase> cases = {
      {"menu colour", menu_colour_screen, "HHH{Esc}",
       [](SetupScreensTest& t) { EXPECT_EQ(t.session.config.menu_colour, 11); }},
      {"speed", speed_screen, "HH{Esc}",
       [](SetupScreensTest& t) { EXPECT_EQ(t.session.config.speed, 10); }},
      {"printer", printer_screen, "{Right}{Esc}",
       [](SetupScreensTest& t) { EXPECT_EQ(t.session.config.printer_type, "Epson"); }},
      {"directory", directory_screen, "n",
       [](SetupScreensTest& t) { EXPECT_EQ(t.session.config.data_directory.path, "DATA\\"); }},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.screen, c.keys);
    c.check(*this);
    EXPECT_FALSE(saved());
  }
}

TEST_F(SetupScreensTest, EnterOnTheMenuColourScreenSavesTheWholeRecord) {
  // Down takes the menu colour from 11 to 10. The speed of 10 checked below is the fixture's own
  // value, not a copy of this one.
  run(menu_colour_screen, "{Down}{Enter}");
  EXPECT_EQ(session.config.menu_colour, 10);
  const ConfigurationRecord record = saved_record();
  EXPECT_EQ(record.menu_colour, 10);
  EXPECT_EQ(record.speed, 10);
  EXPECT_EQ(record.text_foreground, 14);
  EXPECT_EQ(record.printer_type, "Epson");
}

TEST_F(SetupScreensTest, OtherKeysBeepOnTheColourAndSpeedScreens) {
  const Screen screens[] = {text_colour_screen, menu_colour_screen, speed_screen};
  for (Screen screen : screens) {
    // The counter runs on across screens, so it is set to zero for each. The expected two beeps
    // are for x and F1; Esc makes none.
    sound.beeps = 0;
    run(screen, "x{F1}{Esc}");
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_FALSE(saved());
  }
}

// ---------------------------------------------------------------- what the screens show

TEST_F(SetupScreensTest, TextColourScreenShowsItsTextsMarkerAndSampleInTheNewColours) {
  run(text_colour_screen, " H{Esc}");
  // Snapshot 0 is the opening view, 1 the view after Space and 2 the view after H, each taken
  // before the next key is read.
  const Snapshot& opened = host.snapshots[0];
  EXPECT_EQ(opened.text_at(1, 31, 18), "CHANGE TEXT COLOUR");
  // A long text fills its row and goes on at column 1 of the next.
  EXPECT_EQ(opened.row(3),
            "This screen allows you to change the lettering and background colour of the     ");
  EXPECT_EQ(opened.text_at(4, 1, 49), "notes and instructions throughout the programmes.");
  EXPECT_EQ(opened.text_at(9, 1, 80),
            "Press <Space> to switch from changing lettering colour to changing the colour   ");
  EXPECT_EQ(opened.text_at(13, 1, 57), "changes to disk, and return to the Menu or <Esc> to exit.");
  EXPECT_EQ(opened.text_at(15, 11, 32), "Changing Lettering Colour:   14 ");
  EXPECT_EQ(opened.text_at(17, 11, 31), "         Background Colour:  1 ");
  EXPECT_EQ(opened.text_at(21, 10, 49), " combination. All text in notes and instructions ");

  const Snapshot& switched = host.snapshots[1];
  // The marker word has eight letters, so eight blanks on row 15 show that it was wiped there and
  // not merely written again on row 17.
  EXPECT_EQ(switched.text_at(15, 11, 8), "        ");
  EXPECT_EQ(switched.text_at(17, 11, 8), "Changing");
  const Snapshot& raised = host.snapshots[2];
  EXPECT_EQ(raised.text_at(17, 20, 22), "Background Colour:  2 ");
  // The markers stay in the colours on entry; the sample takes the new ones.
  EXPECT_EQ(raised.attribute(17, 20), text_attribute(14, 1));
  EXPECT_EQ(raised.attribute(20, 11), text_attribute(14, 2));
}

TEST_F(SetupScreensTest, MenuColourScreenDrawsTheSampleFrameInTheMenuColour) {
  // H takes the menu colour from 11 to 12. The frame is drawn in 12 on black, and the sentence
  // inside it the other way round, black on 12.
  run(menu_colour_screen, "H{Esc}");
  const Snapshot& shown = last();
  EXPECT_EQ(shown.text_at(15, 20, 26), "Current Menu Colour:   12 ");
  EXPECT_EQ(shown.text_at(20, 1, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(shown.text_at(24, 79, 2), "\xCD\xBC");
  EXPECT_EQ(shown.text_at(22, 1, 1), "\xBA");
  EXPECT_EQ(shown.attribute(20, 1), text_attribute(12, 0));
  EXPECT_EQ(shown.text_at(22, 10, 43), " This is an example of the current colour. ");
  EXPECT_EQ(shown.attribute(22, 10), text_attribute(0, 12));
  // The strip is blanked on black in the foreground left by the drawing before: the text
  // colours the first time, then the sample's 0.
  EXPECT_EQ(first().attribute(23, 40), text_attribute(14, 0));
  EXPECT_EQ(shown.attribute(23, 40), text_attribute(0, 0));
}

// ---------------------------------------------------------------- directory

TEST_F(SetupScreensTest, TypedDirectoriesAreStoredWithABackslashOrEmpty) {
  struct DirectoryCase {
    std::string typed;
    std::string stored;
  };
  // A missing backslash is added and an existing one is not doubled. A lone backslash is stored as
  // an empty path, the same as typing nothing.
  const std::vector<DirectoryCase> cases = {
      {"A:", "A:\\"}, {"\\", ""}, {"", ""}, {"C:\\Velto", "C:\\Velto\\"}, {"D:\\X\\", "D:\\X\\"},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE("typed " + c.typed);
    // The second and third cases both store an empty path. Without the removal, the third could
    // pass on the file left by the second even if it saved nothing.
    forget_saved();
    // The first y agrees to change the setting, and the last y confirms what was typed.
    run(directory_screen, "y" + c.typed + "{Enter}y");
    EXPECT_EQ(session.config.data_directory.path, c.stored);
    EXPECT_EQ(saved_record().data_directory.path, c.stored);
  }
  EXPECT_EQ(normalised_directory("A:"), "A:\\");
}

TEST_F(SetupScreensTest, DirectoryScreenAsksAgainWhenTheTypedSettingIsWrong) {
  run(directory_screen,
      "x{Down}Y"
      "WRONG{Enter}"
      "qN"
      "A:{Enter}"
      "Y");
  EXPECT_EQ(session.config.data_directory.path, "A:\\");
  const Snapshot& opened = host.snapshots[0];
  EXPECT_EQ(opened.text_at(1, 28, 22), "CHANGE DRIVE/DIRECTORY");
  EXPECT_EQ(opened.text_at(10, 30, 8), "C:\\Velto");
  EXPECT_EQ(opened.attribute(10, 30), text_attribute(1, 14));
  EXPECT_EQ(opened.text_at(14, 20, 5), "DATA\\");
  EXPECT_EQ(opened.text_at(16, 1, 42), "Do you wish to change this setting?  (Y/N)");
  // The first question ignores x and Down; the confirmation of WRONG ignores q.
  const Snapshot& confirming = host.snapshots[3 + 6];
  EXPECT_EQ(confirming.text_at(16, 1, 48), "Type the new setting carefully and press <Enter>");
  EXPECT_EQ(confirming.text_at(22, 20, 31), "New Drive and Directory:  WRONG");
  EXPECT_EQ(confirming.text_at(24, 20, 23), "Is this correct?  (Y/N)");
  // After N the old answer is gone and the field is blank again.
  const Snapshot& again = host.snapshots[3 + 6 + 2];
  EXPECT_EQ(again.text_at(22, 20, 40), std::string(40, ' '));
  EXPECT_EQ(again.text_at(24, 20, 20), std::string(20, ' '));
  EXPECT_EQ(again.text_at(20, 20, 20), std::string(20, ' '));
  EXPECT_EQ(again.attribute(20, 20), text_attribute(1, 14));
}

// ---------------------------------------------------------------- printer

TEST_F(SetupScreensTest, PrinterScreenSwitchesBetweenTheTwoTypesAndSavesAChange) {
  // Either direction just switches to the other type, so an odd number of switches from Epson ends
  // on Laser. Small m and k count here, although the colour screens ignore small letters.
  run(printer_screen, "{Right}m{Left}k{Right}{Enter}");  // five switches from Epson
  EXPECT_EQ(session.config.printer_type, "Laser");
  EXPECT_EQ(saved_record().printer_type, "Laser");
  const Snapshot& opened = first();
  EXPECT_EQ(opened.text_at(1, 1, 3), "\xB1\xB1\xB1");
  EXPECT_EQ(opened.text_at(3, 20, 41), " Versello Computer Programmes - TARNWICK ");
  EXPECT_EQ(opened.attribute(3, 21), text_attribute(15, 1));
  EXPECT_EQ(opened.text_at(6, 12, 18),
            "\xDA\xB4"
            "CHANGE PRINTER\xC3\xC4");
  EXPECT_EQ(opened.text_at(8, 14, 50), "Use --> and <-- to select between a standard Epson");
  EXPECT_EQ(opened.text_at(13, 14, 28), "The current Printer is Epson");
  EXPECT_EQ(opened.attribute(13, 14), text_attribute(1, 2));
  EXPECT_EQ(last().text_at(13, 14, 28), "The current Printer is Laser");  // after five switches
  // The message appears after the last key is read, so it is looked for in the console and not in
  // a snapshot. Screen columns count from 1 and string positions from 0, so position 23 in the
  // next check is the same column 24.
  EXPECT_EQ(console.video_memory()[text_cell_offset(0, 16, 24)], 'W');
  EXPECT_EQ(screen_row(console, 16).substr(23, 26), "Writing Changes to disk...");
}

TEST_F(SetupScreensTest, AnUnknownPrinterTypeStaysAsItIsAndEnterReportsNoChange) {
  session.config.printer_type = "Star";
  // Measured on the host's own clock, in microseconds: the message must hold the screen for at
  // least three seconds.
  const TimeUs started = host.now_us();
  run(printer_screen, "{Left}{Right}K{Enter}");
  EXPECT_EQ(session.config.printer_type, "Star");
  EXPECT_EQ(last().text_at(13, 14, 27), "The current Printer is Star");
  EXPECT_EQ(screen_row(console, 16).substr(23, 14), "No change made");
  EXPECT_EQ(screen_row(console, 14).substr(21, 17),
            "\xDA\xB4"
            "CHANGE PRINTER\xC3");
  EXPECT_GE(host.now_us() - started, 3'000'000);
  EXPECT_FALSE(saved());

  session.config.printer_type = "Epson";
  // Two switches end on Epson again. The screen compares the final type with the one on entry, so
  // having pressed keys does not by itself count as a change.
  run(printer_screen, "{Right}{Left}{Enter}");  // back to the type on entry
  EXPECT_EQ(screen_row(console, 16).substr(23, 14), "No change made");
  EXPECT_FALSE(saved());
}

// ---------------------------------------------------------------- the setup menu

TEST_F(SetupScreensTest, EachSetupItemOpensItsScreenAndTheMenuFollows) {
  struct ItemCase {
    int item;
    // Must be a single key, because the snapshot positions below allow for just one between the
    // opened screen and the menu's return.
    std::string leave;  // the keys that leave the screen without a change
    int title_row, title_column;
    std::string title;
  };
  const std::vector<ItemCase> cases = {
      {1, "{Esc}", 1, 31, "CHANGE TEXT COLOUR"},
      {2, "{Esc}", 1, 31, "CHANGE MENU COLOUR"},
      {3, "n", 1, 28, "CHANGE DRIVE/DIRECTORY"},
      {4, "{Esc}", 8, 10, "Different computers today run at different speeds."},
      {5, "{Esc}", 6, 14, "CHANGE PRINTER"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.title);
    run(setup_menu, menu_keys(c.item) + c.leave + menu_keys(6));
    // Choosing item n takes n keys, so the screen opens at snapshot n. For item 3, snapshots 0 to
    // 2 show the menu, 3 the directory screen and 4 the menu again.
    const std::size_t screen = static_cast<std::size_t>(c.item);
    ASSERT_GT(host.snapshots.size(), screen + 1);
    EXPECT_EQ(menu_title(host.snapshots[0]), "SETUP MENU");
    EXPECT_EQ(host.snapshots[screen].text_at(c.title_row, c.title_column, c.title.size()), c.title);
    EXPECT_EQ(menu_title(host.snapshots[screen + 1]), "SETUP MENU");
  }
  const char* labels[] = {"CHANGE TEXT COLOUR", "CHANGE MENU COLOUR", "CHANGE DRIVE/DIRECTORY",
                          "CHANGE SPEED",       "CHANGE PRINTER",     "RETURN TO MAIN MENU"};
  // The labels stand on every second row, from row 5 for the first to row 15 for the sixth.
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(host.snapshots[0].text_at(2 * k + 5, 27, std::string(labels[k]).size()), labels[k]);
  EXPECT_FALSE(saved());
}

// ---------------------------------------------------------------- a restart of the program

using testing::read_file;

TEST(SetupRestart, ASpeedSavedInSetupIsThereAfterARestart) {
  // The home is a subdirectory that the test leaves for the program to create, so the copy and the
  // dumps can lie beside it without being part of it.
  const fs::path home = testing::fresh_test_directory() / "home";
  // Read from a copy: reading writes the file back, and the build's delivered tree stays as the
  // build wrote it.
  const fs::path delivered_copy = home.parent_path() / "delivered";
  fs::create_directories(delivered_copy);
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / configuration_file_name,
                delivered_copy / configuration_file_name);
  ConfigurationRecord delivered;
  read_configuration(FileSystem(delivered_copy), delivered);
  // A setting of 0 is shown as 25, where Up wraps and the setting becomes 24. From 1 upwards, Up
  // lowers it by one, as the later checks expect.
  ASSERT_GE(delivered.speed, 1);
  // The first key ends the title; then SETUP, CHANGE SPEED.
  const std::string to_speed = " " + menu_keys(6) + menu_keys(4);
  const auto run_program = [&](const std::string& keys, const fs::path& dump) {
    // Single quotes keep the shell from splitting or expanding the keys and paths, so none of
    // these may contain a single quote.
    const std::string command = std::string("'") + TARNWICK_BINARY + "' --headless --home '" +
                                home.string() + "' --keys '" + keys + "' --dump '" + dump.string() +
                                "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, which has to be a normal exit before its code can be read. A
    // failed assertion here leaves only the lambda, and the test goes on after the call.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  };
  // Up lowers the setting by one; then back to the main menu and QUIT.
  run_program(to_speed + "{Up}{Enter}" + menu_keys(6) + menu_keys(7), home.parent_path() / "1.txt");
  ConfigurationRecord after_first;
  read_configuration(FileSystem(home), after_first);
  EXPECT_EQ(after_first.speed, delivered.speed - 1);

  // These keys stop on the speed screen, so the dump holds that screen as the second process shows
  // it.
  run_program(to_speed, home.parent_path() / "2.txt");
  const std::string dump = read_file(home.parent_path() / "2.txt");
  // The saved setting is one lower, so the shown number is one higher: a delivered setting of 10
  // would be shown as 15 at first and as 16 after the restart.
  const std::string shown = "Current Speed: " + number_text(25 - delivered.speed_setting() + 1);
  EXPECT_EQ(testing_shell::dump_row(dump, 24).substr(19, shown.size()), shown) << dump;
}

}  // namespace
}  // namespace tw
