#pragma once
// What libraries write on the standard error while the terminal frontend draws the screen (the
// speech engine's complaints about a voice, an audio library's) would land among the screen's
// cells and stay there. While a StderrCapture lives, file descriptor 2 is a pipe of its own,
// drained by a thread of its own so that no writer ever waits on it; the frontend shows the lines
// as its own messages, and what was captured is written to the real standard error once the
// capture ends (after the terminal is given back). A report that ends the program at once (a
// sanitizer's) is lost with the capture: give the sanitizer a log_path.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class StderrCapture {
 public:
  // Where a pipe cannot be made, nothing is captured (the standard error stays as it is).
  StderrCapture();
  // Puts the real standard error back, then writes on it what was captured (at most
  // `kept_bytes_limit`; a note says how much more was dropped).
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // The lines completed since the last call, without their line ends.
  std::vector<std::string> take_lines();
  // Readable while lines wait to be taken (for a poll beside the terminal's input); -1 when
  // nothing is captured.
  int wake_fd() const { return wake_read_; }
  // The real standard error, for a signal handler to put back before the program ends; -1 when
  // nothing is captured.
  int real_stderr() const { return saved_stderr_; }

  static constexpr std::size_t kept_bytes_limit = 64 * 1024;

 private:
  void drain();
  // Reads what the pipe holds now; false at its end. Called with mutex_ held.
  bool read_available();

  int saved_stderr_ = -1;
  int pipe_read_ = -1;
  int wake_read_ = -1, wake_write_ = -1;
  int stop_read_ = -1, stop_write_ = -1;
  std::mutex mutex_;
  std::string partial_line_;
  std::vector<std::string> lines_;
  std::string kept_;
  std::size_t dropped_bytes_ = 0;
  std::thread drainer_;
};

}  // namespace tw
