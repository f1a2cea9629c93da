// The standard error kept off the terminal's screen: its lines are handed over as they come, and
// written out whole when the capture ends, even while a process it started still holds it.
#include "host/stderr_capture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/eventually.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

void say(const std::string& text) { ASSERT_EQ(::write(2, text.data(), text.size()), text.size()); }

TEST(StderrCapture, HandsOverEachLineAndWritesAllOutAtTheEnd) {
  ::testing::internal::CaptureStderr();  // stands for the terminal
  {
    StderrCapture capture;
    say("Cannot find the voice file\n - /usr/share/voices/en1\n");
    say("no line end yet");
    // The lines already written are there at once: a notice can follow the call that wrote them.
    EXPECT_EQ(capture.take_lines(),
              (std::vector<std::string>{"Cannot find the voice file", " - /usr/share/voices/en1"}));
    say(" ... now\n");
    std::vector<std::string> later;
    EXPECT_TRUE(testing::eventually(
        [&] {
          for (std::string& line : capture.take_lines()) later.push_back(line);
          return !later.empty();
        },
        20s));
    EXPECT_EQ(later, (std::vector<std::string>{"no line end yet ... now"}));
    EXPECT_TRUE(capture.take_lines().empty());
    say("last words, unfinished");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Cannot find the voice file\n - /usr/share/voices/en1\nno line end yet ... now\n"
            "last words, unfinished\n");
}

// A helper the engine started (the voice synthesizer of an MBROLA voice) may keep the pipe open
// past the program's end: the capture ends all the same, and the real standard error is back.
TEST(StderrCapture, EndsWhileAnotherProcessHoldsThePipe) {
  ::testing::internal::CaptureStderr();
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  pid_t helper = -1;
  {
    StderrCapture capture;
    helper = ::fork();
    if (helper == 0) {
      ::close(release[1]);
      char byte = 0;
      const ssize_t ignored = ::read(release[0], &byte, 1);  // holds fd 2 until told
      ::_exit(ignored < 0 ? 1 : 0);
    }
    say("from the program\n");
  }
  say("after the capture\n");
  ::close(release[0]);
  ::close(release[1]);  // the helper may go now
  int status = 0;
  ::waitpid(helper, &status, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "from the program\nafter the capture\n");
}

}  // namespace
}  // namespace tw
