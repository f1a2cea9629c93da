#pragma once
// Reading aloud in headless runs: one line per utterance, the virtual time it starts in seconds and
// its text in UTF-8, so that a script can check what would be said.

#include <ostream>
#include <string_view>

#include "console/speech.h"

namespace tw {

class SpeechLog : public SpeechSink {
 public:
  // `rate_wpm` paces the saying as the speech engine would, so that F9 during a long text stops it
  // and F9 after it reads again.
  SpeechLog(std::ostream& out, int rate_wpm) : out_(out), rate_wpm_(rate_wpm) {}

  void speak(TimeUs at_us, std::string_view text) override;
  void stop(TimeUs at_us) override { said_until_us_ = at_us; }
  bool speaking(TimeUs now_us) override { return now_us < said_until_us_; }

  // How long saying `text` takes at `rate_wpm` words a minute.
  static TimeUs saying_time_us(std::string_view text, int rate_wpm);

 private:
  std::ostream& out_;
  int rate_wpm_;
  TimeUs said_until_us_ = 0;
};

}  // namespace tw
