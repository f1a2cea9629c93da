#pragma once
// A speech sink for tests: every utterance with its start, and every stop.

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/speech.h"

namespace tw::testing {

class SpeechRecorder : public SpeechSink {
 public:
  struct Utterance {
    TimeUs start_us;
    std::string text;
  };
  std::vector<Utterance> said;
  std::vector<TimeUs> stops;
  // How long each utterance goes on being said; forever by default, so F9 again stops it.
  TimeUs saying_us = forever_us;

  void speak(TimeUs at_us, std::string_view text) override {
    said.push_back({at_us, std::string(text)});
    said_until_us_ = saying_us == forever_us ? forever_us : at_us + saying_us;
  }
  void stop(TimeUs at_us) override {
    stops.push_back(at_us);
    said_until_us_ = at_us;
  }
  bool speaking(TimeUs now_us) override { return now_us < said_until_us_; }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Utterance& u : said) out.push_back(u.text);
    return out;
  }

 private:
  TimeUs said_until_us_ = 0;
};

// Puts a recorder on the console's speech port and returns it.
inline std::shared_ptr<SpeechRecorder> record_speech(Console& console) {
  auto recorder = std::make_shared<SpeechRecorder>();
  console.speech().set_sink(recorder);
  return recorder;
}

}  // namespace tw::testing
