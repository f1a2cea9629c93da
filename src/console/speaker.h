#pragma once
// The PC speaker: music-macro strings and tones, scheduled on the console clock. The speaker keeps
// the time its queue is busy until, so that a note or tone after another starts when it ends; the
// console waits on that time for foreground music.

#include <string_view>
#include <vector>

#include "console/host.h"

namespace tw {

enum class Articulation { normal, legato, staccato };  // MN 7/8, ML full, MS 3/4 of each note

// What a music-macro string leaves set for the next one.
struct TuneState {
  int octave = 4;   // 0-6
  int length = 4;   // L: 1-64, a quarter note by default
  int tempo = 120;  // T: quarter notes a minute, 32-255
  Articulation articulation = Articulation::normal;
  bool background = false;  // MB: play on behind the program; MF: wait for the music
};

// One note or rest: it sounds for `sound_us` (frequency 0 for a rest), then is silent for
// `silence_us` before the next starts.
struct Note {
  double frequency_hz = 0;
  TimeUs sound_us = 0;
  TimeUs silence_us = 0;
  friend bool operator==(const Note&, const Note&) = default;
};

// Parses one music-macro string, updating `state`. A malformed string raises error 5.
std::vector<Note> parse_tune(std::string_view macro, TuneState& state);

class Speaker {
 public:
  // Schedules `macro` after whatever is playing and returns the time the caller must wait until:
  // `now_us` for background music, the end of the last note otherwise.
  TimeUs play_tune(std::string_view macro, TimeUs now_us, SoundSink* sink);
  // Starts a tone at `now_us` (the caller has waited for busy_until()); 32767 Hz is silence, a
  // duration of 0 ticks stops the tone sounding. 18.2 ticks make a second.
  void sound_tone(double frequency_hz, double duration_ticks, TimeUs now_us, SoundSink* sink);
  TimeUs busy_until() const { return busy_until_us_; }
  const TuneState& state() const { return state_; }

 private:
  TuneState state_;
  TimeUs busy_until_us_ = 0;
};

}  // namespace tw
