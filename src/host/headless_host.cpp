#include "host/headless_host.h"

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/errors.h"

namespace tw {

void SoundLog::tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) {
  char line[96];
  std::snprintf(line, sizeof line, "%.6f %.2f %.6f\n", static_cast<double>(start_us) / 1e6,
                frequency_hz, static_cast<double>(duration_us) / 1e6);
  out_ << line;
}

void SoundLog::stop(TimeUs at_us) {
  char line[64];
  std::snprintf(line, sizeof line, "%.6f stop\n", static_cast<double>(at_us) / 1e6);
  out_ << line;
}

void HeadlessHost::start_step() {
  wait_left_us_ = next_step_ < script_.size() ? script_[next_step_].wait_us : 0;
}

void HeadlessHost::append_script(const std::vector<ScriptStep>& steps) {
  const bool was_used_up = script_used_up();
  script_.insert(script_.end(), steps.begin(), steps.end());
  if (was_used_up) start_step();
  idle_us_ = 0;
}

void HeadlessHost::collect_input(Console& console) {
  // The program looks for a key and finds none: the next scripted key is typed now, unless a
  // {wait} step says time must pass first. Only a look that found nothing makes the next pause
  // count as waiting for a key: the pause after the last scripted key is read is the program at
  // work (a tune, an animation), not the program idle.
  if (next_step_ < script_.size() && script_[next_step_].is_input()) {
    // A click on a screen that takes no mouse is dropped, as in the window.
    if (script_[next_step_].mouse)
      console.mouse().push(*script_[next_step_].mouse);
    else
      console.keyboard().push(script_[next_step_].key_code);
    ++next_step_;
    start_step();
  } else {
    looked_for_key_ = true;
  }
}

void HeadlessHost::wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) {
  if (wake_on_key) looked_for_key_ = true;
  while (!(wake_on_key && console.input_ready()) && now_us_ < deadline_us) {
    if (next_step_ < script_.size()) {
      if (wait_left_us_ > 0) {
        const TimeUs step = std::min(wait_left_us_, deadline_us - now_us_);
        now_us_ += step;
        wait_left_us_ -= step;
        if (wait_left_us_ == 0) {
          ++next_step_;
          start_step();
        }
        continue;
      }
      if (!script_[next_step_].is_input()) {  // a {wait 0}
        ++next_step_;
        start_step();
        continue;
      }
      if (wake_on_key) {
        collect_input(console);
        continue;
      }
      now_us_ = deadline_us;  // a pause that no key ends
      continue;
    }
    // The script is used up: time passes, and the run ends once the program has looked for a key
    // for long enough.
    const TimeUs limit_left = idle_limit_us - idle_us_;
    const TimeUs step =
        looked_for_key_ ? std::min(limit_left, deadline_us - now_us_) : deadline_us - now_us_;
    now_us_ += step;
    if (looked_for_key_) {
      idle_us_ += step;
      if (idle_us_ >= idle_limit_us) throw SessionEnded{};
    }
  }
  // A look for a key that timed out (a poll) is still a look that found nothing: the program's
  // next pause counts as waiting, as after collect_input.
  looked_for_key_ = wake_on_key && !console.input_ready();
}

}  // namespace tw
