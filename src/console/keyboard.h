#pragma once
// The BIOS keyboard buffer: a queue of PC key codes, each one character or NUL plus a scan code.

#include <deque>
#include <functional>
#include <string>

namespace tw {

namespace scan_code {
inline constexpr char home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79, down = 80,
                      page_down = 81, insert = 82, del = 83, ctrl_left = 115, ctrl_right = 116,
                      f1 = 59, f2 = 60, f9 = 67, f10 = 68;
}

inline std::string extended_key(char scan) { return std::string{'\0', scan}; }

class Keyboard {
 public:
  void push(std::string key_code) {
    if (intake_ && intake_(key_code)) return;
    queue_.push_back(std::move(key_code));
  }
  // Keys the console answers itself (F9, reading aloud) before any screen sees them: the intake
  // returns true for a key it has taken.
  void set_intake(std::function<bool(const std::string&)> intake) { intake_ = std::move(intake); }
  bool empty() const { return queue_.empty(); }
  std::string pop() {
    if (queue_.empty()) return {};
    std::string key = std::move(queue_.front());
    queue_.pop_front();
    return key;
  }
  void clear() { queue_.clear(); }

 private:
  std::deque<std::string> queue_;
  std::function<bool(const std::string&)> intake_;
};

}  // namespace tw
