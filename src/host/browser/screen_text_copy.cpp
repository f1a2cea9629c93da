#include "host/browser/screen_text_copy.h"

#include <algorithm>
#include <utility>

namespace tw {

namespace {

// How much a text shows: its characters other than spaces and line ends.
std::size_t shown_characters(const std::string& text) {
  return text.size() - static_cast<std::size_t>(std::count_if(
                           text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }));
}

}  // namespace

bool ScreenTextCopy::take(const std::string& text, std::uint64_t inputs_taken, TimeUs now_us) {
  if (any_sent_ && text == sent_.text) return false;
  if (!other_phase_.empty()) {
    if (text == other_phase_) return false;
    other_phase_.clear();  // the screen shows something else: the copy follows it again
  }
  // The fourth phase of A, B, A, B, each within a blink's phase of the one before, no input
  // between.
  const bool turns_back = any_sent_ && text == previous_.text && sent_.text == earlier_.text &&
                          inputs_taken == earlier_.inputs_taken &&
                          now_us - sent_.at_us <= longest_blink_phase_us &&
                          sent_.at_us - previous_.at_us <= longest_blink_phase_us &&
                          previous_.at_us - earlier_.at_us <= longest_blink_phase_us;
  if (turns_back) {
    if (shown_characters(text) <= shown_characters(sent_.text)) {
      other_phase_ = text;
      return false;
    }
    other_phase_ = sent_.text;
  }
  earlier_ = std::move(previous_);
  previous_ = std::move(sent_);
  sent_ = {text, inputs_taken, now_us};
  any_sent_ = true;
  return true;
}

}  // namespace tw
