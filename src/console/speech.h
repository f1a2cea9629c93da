#pragma once
// The speech port: where the console's reading aloud goes. Hosts give it a sink: a speech engine
// mixed into the program's own audio, a log of utterances, the browser's voice. With no sink, F9
// says nothing.

#include <memory>
#include <string_view>

#include "console/host.h"

namespace tw {

class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // Says `text` (code page 437, one line) from `at_us` on, replacing whatever is being said.
  // Never waits for the saying: the program's pace is its own.
  virtual void speak(TimeUs at_us, std::string_view text) = 0;
  // Silences whatever is being said.
  virtual void stop(TimeUs at_us) = 0;
  // Whether something is still being said at `now_us`.
  virtual bool speaking(TimeUs now_us) = 0;
  // Whether anything can be heard: false where the voice is missing, so F9 beeps instead.
  virtual bool has_voice() { return true; }
};

class SpeechPort {
 public:
  void set_sink(std::shared_ptr<SpeechSink> sink) { sink_ = std::move(sink); }
  SpeechSink* sink() const { return sink_.get(); }

 private:
  std::shared_ptr<SpeechSink> sink_;
};

}  // namespace tw
