// Two programs open on one home (two windows, a window and a terminal): each save changes only
// what it changed, so neither undoes what the other saved. Each program is a process of its own,
// forked, that takes its steps when the test tells it to.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "shell/setup_screens.h"
#include "support/files.h"
#include "toolkit/configuration.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A program on `home` in a process of its own: a headless console and session with `keys`, the
// record read as at start-up. Each step runs when told (`start_step`), and says when it is done
// (`wait_step`); both wait on a pipe, not for a time.
class HomeProgram {
 public:
  using Step = std::function<void(Session&)>;
  HomeProgram(const fs::path& home, const std::string& keys, std::vector<Step> steps) {
    int go[2];
    int done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      ::close(done[0]);
      run_child(home, keys, steps, go[0], done[1]);
    }
    ::close(go[0]);
    ::close(done[1]);
    go_ = go[1];
    done_ = done[0];
  }
  ~HomeProgram() { finish(); }
  HomeProgram(const HomeProgram&) = delete;
  HomeProgram& operator=(const HomeProgram&) = delete;

  void start_step() { ASSERT_EQ(::write(go_, "g", 1), 1); }
  // Whether the step ran to its end.
  bool wait_step() {
    char said = 0;
    return ::read(done_, &said, 1) == 1 && said == 'd';
  }
  bool step() {
    start_step();
    return wait_step();
  }
  // Whether the process ended well, after all its steps.
  bool finish() {
    if (pid_ <= 0) return false;
    ::close(go_);
    ::close(done_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  [[noreturn]] static void run_child(const fs::path& home, const std::string& keys,
                                     const std::vector<Step>& steps, int go, int done) {
    try {
      HeadlessHost host(parse_key_script(keys));
      Console console(host, FileSystem(home));
      Session session(console);
      read_configuration(session);
      for (const Step& step : steps) {
        char told = 0;
        if (::read(go, &told, 1) != 1) ::_exit(2);
        try {
          step(session);
        } catch (const SessionEnded&) {  // the keys are used up: the screen has done its part
        }
        if (::write(done, "d", 1) != 1) ::_exit(2);
      }
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the program on the home failed: " << error.what();
      if (::write(done, "x", 1) != 1) ::_exit(3);
      ::_exit(1);
    } catch (...) {
      if (::write(done, "x", 1) != 1) ::_exit(3);
      ::_exit(1);
    }
    ::_exit(0);
  }

  pid_t pid_ = -1;
  int go_ = -1;
  int done_ = -1;
};

struct SharedHome : ::testing::Test {
  fs::path home = testing::fresh_test_directory();
  void SetUp() override {
    write_configuration(FileSystem(home), {"TARNWICK", 3, 10, 14, 1, 11, "Epson", "DATA\\"});
    fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "screen.pic", home / "screen.pic");
  }
  ConfigurationRecord saved() const {
    ConfigurationRecord record;
    read_configuration(FileSystem(home), record);
    return record;
  }
};

// Both open; the first changes the text colours in SETUP, then the second the printer: both kept,
// and the second program takes the first one's colours as it saves.
TEST_F(SharedHome, ChangesSavedInTurnAreBothKept) {
  HomeProgram colours(home, "K H{Enter}", {[](Session& s) { text_colour_screen(s); }});
  HomeProgram printer(home, "{Right}{Enter}", {[](Session& s) {
                        printer_screen(s);
                        EXPECT_EQ(s.config.text_foreground, 13);  // the other's, merged in
                      }});
  // Each has read the record before either saves: the first step waits for that.
  ASSERT_TRUE(colours.step());
  ASSERT_TRUE(printer.step());
  EXPECT_TRUE(colours.finish());
  EXPECT_TRUE(printer.finish());
  const ConfigurationRecord record = saved();
  EXPECT_EQ(record.text_foreground, 13);
  EXPECT_EQ(record.text_background, 2);
  EXPECT_EQ(record.printer_type, "Laser");
  EXPECT_EQ(record.menu_colour, 11);
  EXPECT_EQ(record.data_directory.path, "DATA\\");
}

// Both save over and over at the same time, each its own field: the last value of each is kept.
TEST_F(SharedHome, ChangesSavedAtOnceAreBothKept) {
  constexpr int saves = 300;
  const auto saving = [](float ConfigurationRecord::*field) {
    return [field](Session& session) {
      for (int n = 1; n <= saves; ++n) {
        session.config.*field = static_cast<float>(n % 16);
        write_configuration(session);
      }
    };
  };
  HomeProgram first(home, "", {saving(&ConfigurationRecord::menu_colour)});
  HomeProgram second(home, "", {saving(&ConfigurationRecord::speed)});
  first.start_step();
  second.start_step();
  EXPECT_TRUE(first.wait_step());
  EXPECT_TRUE(second.wait_step());
  EXPECT_TRUE(first.finish());
  EXPECT_TRUE(second.finish());
  const ConfigurationRecord record = saved();
  EXPECT_EQ(record.menu_colour, saves % 16);
  EXPECT_EQ(record.speed, saves % 16);
  EXPECT_EQ(record.text_foreground, 14);
}

// Two programs that earn a clue at the same moment reveal one clue apiece, never the same one
// twice: the clue file is read and written back under the home's lock. Each round starts from no
// clue revealed and lets both go at once.
TEST_F(SharedHome, CluesRevealedAtOnceAreBothCounted) {
  quotation_quiz::ClueFile clues;
  for (std::string& clue : clues.clues) clue = quotation_quiz::scramble_clue("clue");
  constexpr int rounds = 40;
  const std::vector<HomeProgram::Step> reveals(
      rounds, [](Session& session) { quotation_quiz::show_clue_section(session); });
  HomeProgram first(home, "", reveals);
  HomeProgram second(home, "", reveals);
  int both_counted = 0;
  for (int round = 0; round < rounds; ++round) {
    quotation_quiz::write_clue_file(FileSystem(home), clues);
    first.start_step();
    second.start_step();
    ASSERT_TRUE(first.wait_step());
    ASSERT_TRUE(second.wait_step());
    both_counted += quotation_quiz::read_clue_file(FileSystem(home)).revealed == 2;
  }
  EXPECT_EQ(both_counted, rounds);
  EXPECT_TRUE(first.finish());
  EXPECT_TRUE(second.finish());
}

}  // namespace
}  // namespace tw
