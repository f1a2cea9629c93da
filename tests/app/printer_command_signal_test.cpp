// The program asked to end (SIGTERM, SIGHUP, SIGINT) while a printer command runs: the command, in
// a process group of its own, would be left running with no time limit. The program ends it first,
// with what it moved to a session of its own, and then ends by the signal as before.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/eventually.h"
#include "support/files.h"
#include "support/process_helpers.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::eventually;
using tw::testing::process_has_ended;
using tw::testing::read_file;

// A shell command line that writes this shell's process number to `file`, whole.
std::string note_pid(const fs::path& file) {
  return "echo $$ >\"" + file.string() + ".new\"; mv \"" + file.string() + ".new\" \"" +
         file.string() + "\"";
}

TEST(PrinterCommandOnSignal, TheProgramEndsThePrinterCommandBeforeItEnds) {
  const fs::path dir = tw::testing::fresh_test_directory();
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    const std::string name = std::to_string(signal_number);
    const fs::path shell_pid = dir / (name + "-shell"), child_pid = dir / (name + "-child");
    const std::string command = "setsid sh -c '" + note_pid(child_pid) + "; exec sleep 100000' & " +
                                note_pid(shell_pid) + "; wait";
    // The program inherits what this process does with the signal: let it be the default.
    struct sigaction by_default {};
    struct sigaction saved {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(signal_number, &by_default, &saved);
    const pid_t program = tw::testing::start_process(
        {TARNWICK_BINARY, "--headless", "--home", (dir / ("home-" + name)).string(),
         "--printer-command", command, "--keys", "{Esc}{Enter}p{Enter}"});
    sigaction(signal_number, &saved, nullptr);
    ASSERT_GT(program, 0);
    const bool running = eventually([&] { return fs::exists(shell_pid) && fs::exists(child_pid); },
                                    std::chrono::seconds(20), std::chrono::milliseconds(20));
    ASSERT_TRUE(running) << "the printer command did not start";
    const pid_t shell = std::stoi(read_file(shell_pid)), child = std::stoi(read_file(child_pid));
    ::kill(program, signal_number);
    EXPECT_EQ(tw::testing::wait_exit(program, std::chrono::seconds(20)), 128 + signal_number)
        << "the program did not end by signal " << signal_number;
    const auto command_ended = [&] { return process_has_ended(shell) && process_has_ended(child); };
    EXPECT_TRUE(eventually(command_ended, std::chrono::seconds(20), std::chrono::milliseconds(20)))
        << "the printer command outlived the program (signal " << signal_number << ")";
    for (const pid_t left : {shell, child, program})
      if (!process_has_ended(left)) ::kill(left, SIGKILL);
  }
}

}  // namespace
