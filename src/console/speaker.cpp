// Music-macro parsing and speaker scheduling. (Being written.)
#include "console/speaker.h"

namespace tw {

std::vector<Note> parse_tune(std::string_view, TuneState&) { return {}; }

TimeUs Speaker::play_tune(std::string_view macro, TimeUs now_us, SoundSink*) {
  parse_tune(macro, state_);
  return now_us;
}

void Speaker::sound_tone(double, double, TimeUs, SoundSink*) {}

}  // namespace tw
