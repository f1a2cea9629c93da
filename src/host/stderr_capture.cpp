#include "host/stderr_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tw {

namespace {

void close_if_open(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void write_all(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace

StderrCapture::StderrCapture() {
  int capture[2], wake[2], stop[2];
  if (::pipe2(capture, O_CLOEXEC) != 0) return;
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(stop, O_CLOEXEC) != 0) {
    ::close(capture[0]);
    ::close(capture[1]);
    return;
  }
  saved_stderr_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_stderr_ < 0 || ::dup2(capture[1], 2) < 0) {
    for (int fd : {capture[0], capture[1], wake[0], wake[1], stop[0], stop[1]}) ::close(fd);
    close_if_open(saved_stderr_);
    return;
  }
  ::close(capture[1]);
  ::fcntl(capture[0], F_SETFL, O_NONBLOCK);
  pipe_read_ = capture[0];
  wake_read_ = wake[0];
  wake_write_ = wake[1];
  stop_read_ = stop[0];
  stop_write_ = stop[1];
  drainer_ = std::thread([this] { drain(); });
}

StderrCapture::~StderrCapture() {
  if (saved_stderr_ < 0) return;
  // Fd 2 is the real one again before the drainer is stopped: nothing written from here on is
  // lost. A child that inherited the pipe (a helper the speech engine started) may hold it open,
  // so the drainer stops when told, not at the pipe's end.
  ::dup2(saved_stderr_, 2);
  write_all(stop_write_, "s");
  drainer_.join();
  {
    std::lock_guard lock(mutex_);
    read_available();
    if (!kept_.empty() && kept_.back() != '\n') kept_ += '\n';  // an unfinished last line
  }
  write_all(2, kept_);
  if (dropped_bytes_ > 0)
    write_all(2, "(" + std::to_string(dropped_bytes_) + " more bytes of error output dropped)\n");
  for (int* fd :
       {&pipe_read_, &wake_read_, &wake_write_, &stop_read_, &stop_write_, &saved_stderr_})
    close_if_open(*fd);
}

std::vector<std::string> StderrCapture::take_lines() {
  std::lock_guard lock(mutex_);
  if (pipe_read_ >= 0) read_available();  // what a call just now wrote, before it is shown
  char buffer[64];
  while (wake_read_ >= 0 && ::read(wake_read_, buffer, sizeof buffer) > 0) {
  }
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

bool StderrCapture::read_available() {
  char buffer[4096];
  bool added = false;
  for (;;) {
    const ssize_t count = ::read(pipe_read_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (added) write_all(wake_write_, "w");
      return count < 0;  // 0: every writer has gone
    }
    const std::string_view text(buffer, static_cast<std::size_t>(count));
    const std::size_t room = kept_bytes_limit - std::min(kept_bytes_limit, kept_.size());
    kept_.append(text.substr(0, room));
    dropped_bytes_ += text.size() - std::min(room, text.size());
    for (char c : text) {
      if (c == '\n') {
        lines_.push_back(std::move(partial_line_));
        partial_line_.clear();
        added = true;
      } else if (partial_line_.size() < 1024) {
        partial_line_.push_back(c);
      }
    }
  }
}

void StderrCapture::drain() {
  for (;;) {
    pollfd watched[2] = {{pipe_read_, POLLIN, 0}, {stop_read_, POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    std::lock_guard lock(mutex_);
    if (!read_available()) return;
  }
}

}  // namespace tw
