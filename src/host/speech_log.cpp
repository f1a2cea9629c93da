/*
 * Writes each utterance as a line and reckons from its word count when the saying would end.
 */
#include "host/speech_log.h"

#include <cstdio>

#include "console/cp437.h"

namespace tw {

TimeUs SpeechLog::saying_time_us(std::string_view text, int rate_wpm) {
  long words = 0;
  bool in_word = false;
  for (char ch : text) {
    const bool blank = ch == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  // Two words at 120 a minute take 1,000,000 us; a rate of zero or less takes no time.
  return rate_wpm > 0 ? words * 60'000'000 / rate_wpm : 0;
}

void SpeechLog::speak(TimeUs at_us, std::string_view text) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f ", static_cast<double>(at_us) / 1e6);
  out_ << time << cp437_to_utf8(text) << '\n';
  said_until_us_ = at_us + saying_time_us(text, rate_wpm_);
}

}  // namespace tw
