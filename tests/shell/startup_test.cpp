/*
 * Runs the whole program on a headless host with scripted keys and checks what it showed, what it
 * played and how it ended. The host stores a snapshot whenever the program looks for a key, so a
 * test can examine screens that were later replaced, while the console itself still holds the
 * final screen. Each test first puts the files it needs into a fresh home directory, then calls
 * run, then inspects the snapshots, the recorded tones and the console. The last test starts the
 * built binary through the shell instead and reads its exit status and screen dump.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <new>
#include <sstream>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/speaker.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "shell/program.h"
#include "support/files.h"
#include "support/sound_recorders.h"
#include "toolkit/configuration.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// One screen the program looked for a key on: what was shown then, and whether the program
// waited for the key (rather than only polling).
struct Shown {
  ScreenMode mode;
  std::string text;
  VideoMemory video;
  bool waited;
};

// A headless host that keeps every screen the program looks for a key on.
class RecordingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::vector<Shown> shown;
  // When not empty: the first look for a key on a screen showing this text fails with a failure
  // that is not a run-time error of the program.
  std::string fail_on_text;

  void collect_input(Console& console) override {
    // Recording comes first, so the snapshot is there even when this look fails, and shown.back()
    // below is valid because record leaves at least one entry.
    record(console, false);
    if (!fail_on_text.empty() && shown.back().text.find(fail_on_text) != std::string::npos) {
      // Cleared before the throw so that the failure happens once and the error box can look for
      // its own key. A test can also read the empty string as proof that the screen was reached.
      fail_on_text.clear();
      throw std::bad_alloc();
    }
    HeadlessHost::collect_input(console);
  }
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    // Waits that a key cannot end are plain delays and leave no snapshot.
    if (wake_on_key) record(console, true);
    HeadlessHost::wait_until(console, deadline_us, wake_on_key);
  }
  bool waited_in(ScreenMode mode) const {
    for (const auto& s : shown)
      if (s.waited && s.mode == mode) return true;
    return false;
  }
  bool showed(ScreenMode mode) const {
    for (const auto& s : shown)
      if (s.mode == mode) return true;
    return false;
  }
  bool showed_text(std::initializer_list<std::string_view> parts) const {
    for (const auto& s : shown) {
      bool all = true;
      for (auto part : parts) all = all && s.text.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

 private:
  void record(const Console& console, bool waited) {
    // Consecutive looks at the same text, mode and kind of wait collapse into one entry, which
    // keeps the video memory of the first look. A change of colours alone, such as a moved
    // highlight, therefore adds no entry, while polling and then waiting on one screen adds two.
    Shown now{console.mode(), dump_text(console), console.video_memory(), waited};
    if (shown.empty() || shown.back().text != now.text || shown.back().mode != now.mode ||
        shown.back().waited != waited)
      shown.push_back(std::move(now));
  }
};

// The picture bytes of the test title: a pattern over the whole graphics screen.
std::string title_picture_file(std::string* bytes_out = nullptr) {
  std::string bytes(video_memory_bytes, '\0');
  // The values wrap at 256: byte 0 is 1, byte 1 is 8, byte 36 is 253 and byte 37 is 4.
  // Neighbouring bytes always differ, so a picture loaded one byte off would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  if (bytes_out) *bytes_out = bytes;
  // Built from a character list because a plain string literal would end at the first zero byte.
  std::string file = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
  return file + bytes;
}

// The console is declared after the host it works on, so it is destroyed before it.
struct StartUpTest : ::testing::Test {
  fs::path home;
  RecordingHost host;
  std::unique_ptr<Console> console;
  testing::ToneRecorder sound;
  bool ended_by_session = false;

  StartUpTest() {
    home = testing::fresh_test_directory();
    console = std::make_unique<Console>(host, FileSystem(home));
    host.set_sound_sink(&sound);
  }
  ~StartUpTest() override { fs::remove_all(home); }

  void write_file(const std::string& name, const std::string& bytes) {
    testing::write_file(home / name, bytes);
  }
  void write_configuration(int menu_colour) {
    write_file("CONFIG.KTB",
               "\"Tarnwick\",0,5,7,1," + std::to_string(menu_colour) + ",\"Epson\",\"\"\r\n");
  }
  // Keys are appended to the host's script, and the console stays as the program left it, whether
  // it returned or SessionEnded cut it short. The flag is never reset, so it covers all runs of
  // one test.
  void run(const std::string& keys, const ProgramSettings& settings = {}) {
    host.append_script(parse_key_script(keys));
    try {
      run_program(*console, settings);
    } catch (const SessionEnded&) {
      ended_by_session = true;
    }
  }
  std::string row(int r) { return screen_row(*console, r); }
  std::uint8_t attr(int r, int column) {
    // A text cell is a character byte followed by its attribute byte, hence the 1. Rows and
    // columns count from 1 here, whereas positions in the string from row() count from 0.
    return console->video_memory()[text_cell_offset(0, r, column) + 1];
  }
  int highlighted_row() {
    // Looks at the first label column of every second row from 5, and gives 0 when no row has the
    // highlight attribute.
    for (int r = 5; r <= 21; r += 2)
      if (attr(r, 27) == 0x70) return r;
    return 0;
  }
  void expect_main_menu(int menu_colour) {
    EXPECT_EQ(console->mode(), ScreenMode::text80);
    EXPECT_EQ(console->visual_page(), 0);
    EXPECT_EQ(row(2).substr(29, 19), "     MAIN MENU     ");
    // The title bar has the menu colour as background and black as foreground: colour 3 gives
    // 0x30.
    EXPECT_EQ(attr(2, 30), (menu_colour & 7) << 4);
    EXPECT_EQ(attr(1, 1), menu_colour);
    // The cast matters where char is signed, as 201 would otherwise compare as -55.
    EXPECT_EQ(static_cast<std::uint8_t>(row(1)[0]), 201);
    const char* labels[] = {
        "INTRODUCTION", "QUIZZES AND GAMES", "NOTES", "MAPS", "COMPETITION", "SETUP", "QUIT"};
    // Item 1 is on row 5 and item 7 on row 17.
    for (int item = 1; item <= 7; ++item)
      EXPECT_EQ(row(2 * item + 3).substr(26, std::string(labels[item - 1]).size()),
                labels[item - 1]);
    EXPECT_EQ(row(23).substr(17, 46), "     USE ARROW KEYS AND <ENTER> TO SELECT     ");
    EXPECT_EQ(row(25).substr(31, 16), "Press H for Help");
  }
  // The tones of the title phrases up to and including phrase `last` (1-4), as parsed.
  static int tones_of_phrases(int last) {
    const char* phrases[] = {"MB", "t150O2MNf4>c8f8p8p8<f4>l8cfp8p8<fa-gfb->d-c4", "<l8a->cp8p8",
                             "<f4>c8f8p8p8<f4>l8cfp8p8", "l8<f>fee-dc+c<a->c<b-f+>eMLf4f8"};
    // One state serves all phrases, because settings such as octave and note length carry over
    // from one to the next.
    TuneState state;
    int tones = 0;
    // Starts at 0 so that the string before the first phrase also acts on the state. Rests have no
    // frequency and are not counted.
    for (int i = 0; i <= last; ++i)
      for (const auto& note : parse_tune(phrases[i], state))
        if (note.frequency_hz > 0 && note.sound_us > 0) ++tones;
    return tones;
  }
};

TEST_F(StartUpTest, ShowsTheTitleThenTheMainMenu) {
  write_configuration(3);
  std::string picture;
  write_file("KTB.pic", title_picture_file(&picture));
  run("");
  EXPECT_TRUE(ended_by_session);
  // The program waited on the title picture (the closing wait), then on the menu.
  ASSERT_TRUE(host.waited_in(ScreenMode::graphics320));
  // The first snapshot is used because the menu has replaced the picture in the console's own
  // memory by now.
  const Shown& title = host.shown.front();
  EXPECT_EQ(title.mode, ScreenMode::graphics320);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), title.video.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  EXPECT_EQ(static_cast<int>(sound.tones.size()), tones_of_phrases(4));
  expect_main_menu(3);
  EXPECT_EQ(highlighted_row(), 5);
}

TEST_F(StartUpTest, AKeyBeforeTheTitleEndsItAfterTheFirstPhrase) {
  write_configuration(3);
  write_file("KTB.pic", title_picture_file());
  run("x");
  EXPECT_TRUE(host.showed(ScreenMode::graphics320));
  EXPECT_FALSE(host.waited_in(ScreenMode::graphics320));  // no closing wait
  EXPECT_EQ(static_cast<int>(sound.tones.size()), tones_of_phrases(1));
  expect_main_menu(3);
  EXPECT_EQ(highlighted_row(), 5);  // the key did not reach the menu
}

TEST_F(StartUpTest, AKeyThatEndsTheClosingWaitIsDropped) {
  write_configuration(3);
  write_file("KTB.pic", title_picture_file());
  // The delay holds the key back until the tune is over; without it the key would cut the title
  // short, as in the test above.
  run("{wait 2}{Down}");
  EXPECT_TRUE(host.waited_in(ScreenMode::graphics320));
  expect_main_menu(3);
  EXPECT_EQ(highlighted_row(), 5);  // Down would have moved the bar
}

TEST_F(StartUpTest, WithoutTheConfigurationFileShowsError53ThenTheMenuWithoutTitle) {
  write_file("KTB.pic", title_picture_file());
  // The space answers the error box. The picture file is present, so the title is missing only
  // because the configuration could not be read.
  run(" ");
  EXPECT_FALSE(host.showed(ScreenMode::graphics320));
  EXPECT_EQ(static_cast<int>(sound.tones.size()), 0);
  ASSERT_FALSE(host.shown.empty());
  const std::string& box = host.shown.front().text;
  EXPECT_NE(box.find("ERROR #  53 "), std::string::npos) << box;
  EXPECT_NE(box.find("File not found."), std::string::npos) << box;
  EXPECT_FALSE(fs::exists(home / "CONFIG.KTB"));  // nothing written
  // The menu colour keeps its initial 0: black on black.
  expect_main_menu(0);
}

TEST_F(StartUpTest, AMissingTitlePictureShowsError53InTextModeThenTheMenu) {
  write_configuration(3);
  run(" ");
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.front().mode, ScreenMode::text80);
  EXPECT_NE(host.shown.front().text.find("File not found."), std::string::npos);
  expect_main_menu(3);
}

// A failure that is not a run-time error of the program, raised inside a game (here while PLOT
// SWAP's menu looks for a key), is reported as the unexpected error.
TEST_F(StartUpTest, AnUnexpectedFailureInAGameShowsTheUnexpectedErrorThenTheMainMenu) {
  write_configuration(3);
  write_file("KTB.pic", title_picture_file());
  ProgramSettings settings;
  settings.support_telephone = "01632 960 777";
  host.fail_on_text = "PLOTSWAP MENU";
  // The space ends the title, Down and Enter open the second menu item, the next Enter chooses
  // PLOT SWAP, and x answers the error box.
  run(" {Down}{Enter}{Enter}x", settings);
  EXPECT_TRUE(host.fail_on_text.empty());  // PLOT SWAP's menu was reached
  EXPECT_TRUE(host.showed_text({"ERROR #  51 ", "Unexpected error.", "01632 960 777 for help."}));
  expect_main_menu(3);
  EXPECT_EQ(highlighted_row(), 5);  // redrawn from scratch
}

TEST_F(StartUpTest, IntroductionAndCompetitionShowTheirNotesThenTheMainMenu) {
  fs::copy(TARNWICK_DELIVERED_DIR, home,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Written after the copy so that the test picture replaces a delivered one of the same name.
  write_file("KTB.pic", title_picture_file());
  ConfigurationRecord delivered;
  read_configuration(FileSystem(home), delivered);
  const int delivered_menu_colour = delivered.menu_colour_number();
  struct Case {
    std::string keys;
    std::string title;
  };
  // Up wraps from the first item to the last, so three presses go from item 1 through 7 and 6 to
  // 5, COMPETITION.
  const Case cases[] = {
      {" {Enter}{Esc}", "Tarnwick - Introduction"},
      {" {Up}{Up}{Up}{Enter}{Esc}", "TARNWICK - COMPETITION"},
  };
  for (const auto& c : cases) {
    // Both cases share one host, so old snapshots must go or the second case could match screens
    // of the first.
    host.shown.clear();
    run(c.keys);
    EXPECT_TRUE(host.showed_text({c.title})) << c.title;
    EXPECT_FALSE(host.showed_text({"ERROR #"})) << c.title;
    expect_main_menu(delivered_menu_colour);
  }
}

TEST_F(StartUpTest, AMissingNotesFileShowsError53ThenTheMainMenu) {
  write_configuration(3);
  write_file("KTB.pic", title_picture_file());
  // Enter picks INTRODUCTION, whose notes are not among the two files written above, and x answers
  // the error box.
  run(" {Enter}x");
  EXPECT_TRUE(host.showed_text({"ERROR #  53 ", "File not found."}));
  expect_main_menu(3);
}

TEST_F(StartUpTest, QuitClearsTheScreenAndReturns) {
  write_configuration(3);
  write_file("KTB.pic", title_picture_file());
  // One Up wraps from the first item to QUIT. Here run_program returns by itself, so no
  // SessionEnded is caught.
  run(" {Up}{Enter}");
  EXPECT_FALSE(ended_by_session);
  EXPECT_EQ(console->mode(), ScreenMode::text80);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(attr(r, 40), 0x07) << r;  // the colours the last redraw left
  }
}

TEST_F(StartUpTest, TheProgramExitsWithStatus0OnQuit) {
  const fs::path dump = home / "dump.txt";
  // The single quotes keep the shell from splitting the key script or dropping its leading space.
  // That space answers the error box for the missing configuration, since this home directory has
  // no files.
  const std::string command = std::string("'") + TARNWICK_BINARY + "' --headless --home '" +
                              home.string() + "' --keys ' {Up}{Enter}' --dump '" + dump.string() +
                              "'";
  const int status = std::system(command.c_str());
  // The exit status has a meaning only when the process ended normally, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string blank_screen;
  for (int r = 0; r < 25; ++r) blank_screen += std::string(80, ' ') + "\n";
  EXPECT_EQ(testing::read_file(dump), blank_screen);
}

}  // namespace
}  // namespace tw
