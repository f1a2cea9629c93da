#pragma once
// The mouse service: clicks and wheel turns, each at the text cell under the pointer, as a PC's
// mouse driver reports them. A screen takes them only while it listens (MouseListening), so a click
// on a screen that takes no mouse is dropped and never reaches a later one. Every key keeps its
// meaning: the mouse is a second way to do what some keys do.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace tw {

enum class MouseAction { click, wheel_up, wheel_down };

struct MouseEvent {
  MouseAction action = MouseAction::click;
  int row = 1;     // 1-25
  int column = 1;  // 1-80 on the text screen, 1-40 on the graphics screen
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class Mouse {
 public:
  // A burst of wheel turns beyond this is dropped rather than replayed long after.
  static constexpr std::size_t capacity = 16;

  void push(const MouseEvent& event) {
    if (listeners_ > 0 && queue_.size() < capacity) queue_.push_back(event);
  }
  bool empty() const { return queue_.empty(); }
  std::optional<MouseEvent> pop() {
    if (queue_.empty()) return std::nullopt;
    const MouseEvent event = queue_.front();
    queue_.pop_front();
    if (on_taken_) on_taken_();
    return event;
  }
  // Called each time a screen takes an event (the console's reading aloud watches for them).
  void set_taken_observer(std::function<void()> observer) { on_taken_ = std::move(observer); }
  void clear() { queue_.clear(); }
  bool listening() const { return listeners_ > 0; }

 private:
  friend class MouseListening;
  int listeners_ = 0;
  std::deque<MouseEvent> queue_;
  std::function<void()> on_taken_;
};

// While it lives, the screen that made it takes mouse events; events from before it and left
// after it are dropped.
class MouseListening {
 public:
  explicit MouseListening(Mouse& mouse) : mouse_(mouse) {
    mouse_.clear();
    ++mouse_.listeners_;
  }
  ~MouseListening() {
    --mouse_.listeners_;
    mouse_.clear();
  }
  MouseListening(const MouseListening&) = delete;
  MouseListening& operator=(const MouseListening&) = delete;

 private:
  Mouse& mouse_;
};

}  // namespace tw
