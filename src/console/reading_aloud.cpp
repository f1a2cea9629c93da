/*
 * Holds the text a screen publishes and decides when the speech sink speaks or stops. Each input
 * taken goes to two stamps: published_stamp_ tells toggle whether the published text is still
 * current, reading_stamp_ tells check whether to end the reading. An input must be reported before
 * the screen answers it, or the count recorded already includes the change.
 */
#include "console/reading_aloud.h"

#include "console/console.h"
#include "console/spoken_text.h"

namespace tw {

void ReadingAloud::publish(std::string text) {
  published_ = std::move(text);
  ++published_serial_;
  published_stamp_.reset();
}

void ReadingAloud::renew(std::string text) {
  // Still the same screen: the publication keeps its serial, so a reading started on it follows.
  const std::uint64_t serial = published_serial_;
  publish(std::move(text));
  published_serial_ = serial;
}

void ReadingAloud::move_focus(Console& console, std::string text, std::string_view focus) {
  const std::uint64_t serial = published_serial_;
  renew(std::move(text));
  SpeechSink* sink = console.speech().sink();
  // Serial 0 also marks a reading of plain text rows, so it must not count as a match.
  if (on_ && sink != nullptr && serial != 0 && started_on_serial_ == serial)
    say(console, *sink, focus);
}

void ReadingAloud::toggle(Console& console) {
  SpeechSink* sink = console.speech().sink();
  if (sink == nullptr) return;
  const TimeUs now = console.now_us();
  if (on_ && sink->speaking(now)) {
    sink->stop(now);
    on_ = false;
    return;
  }
  const bool published_current =
      published_serial_ != 0 && !published_stamp_.changed(console.change_count());
  started_on_serial_ = published_current ? published_serial_ : 0;
  on_ = true;
  say(console, *sink, published_current ? published_ : join_rows(visible_text_rows(console)));
}

void ReadingAloud::say(Console& console, SpeechSink& sink, std::string_view text) {
  // A new reading forgets earlier input, so the change that led to it does not end it at the next
  // check.
  reading_stamp_.reset();
  if (text.empty())
    sink.stop(console.now_us());
  else
    sink.speak(console.now_us(), text);
}

void ReadingAloud::input_taken(std::uint64_t change_count) {
  published_stamp_.input_taken(change_count);
  reading_stamp_.input_taken(change_count);
}

void ReadingAloud::check(Console& console) {
  if (!on_ || !reading_stamp_.changed(console.change_count())) return;
  on_ = false;
  if (SpeechSink* sink = console.speech().sink()) sink->stop(console.now_us());
}

}  // namespace tw
