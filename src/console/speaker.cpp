// Music-macro parsing and speaker scheduling.
//
// Pitch follows the PC's music-macro convention: seven octaves O0 to O6, each running from C up to
// B, with octave 3 starting at middle C (C in O3 = 261.63 Hz, A in O3 = 440 Hz) and O4 the default.
// N numbers the same keys from 1 (C of octave 0, 32.70 Hz) to 84 (B of octave 6); N0 is a rest.
// Tuning is equal temperament on A = 440 Hz.
#include "console/speaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "console/errors.h"

namespace tw {

namespace {

constexpr int lowest_octave = 0;
constexpr int highest_octave = 6;
constexpr int highest_note_number = 84;
constexpr int a440_note_number = 3 * 12 + 9 + 1;  // A of octave 3
constexpr double ticks_per_second = 18.2;
constexpr double silent_frequency_hz = 32767;
// The tone range of the PC's SOUND operation.
constexpr double lowest_tone_hz = 37;
constexpr double longest_tone_ticks = 65535;
// No note of a sensible tune lasts this long; many dots could otherwise overflow the clock.
constexpr double longest_note_us = 3600e6;

double note_frequency_hz(int note_number) {
  return 440.0 * std::pow(2.0, (note_number - a440_note_number) / 12.0);
}

// Semitones above C of the note letters A to G.
int semitone_of_letter(char letter) {
  static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return semitones[letter - 'A'];
}

class TuneParser {
 public:
  TuneParser(std::string_view macro, TuneState& state) : macro_(macro), state_(state) {}

  std::vector<Note> parse() {
    std::vector<Note> notes;
    while (true) {
      skip_blanks();
      if (at_end()) break;
      const char command = upper(macro_[pos_++]);
      if (command >= 'A' && command <= 'G') {
        notes.push_back(letter_note(command));
      } else {
        switch (command) {
          case 'N': {
            const int number = number_in(0, highest_note_number);
            const double length = dotted(state_.length);
            notes.push_back(number == 0 ? rest(length) : note(number, length));
            break;
          }
          case 'P': {
            const int length = number_in(1, 64);
            notes.push_back(rest(dotted(length)));
            break;
          }
          case 'O': state_.octave = number_in(lowest_octave, highest_octave); break;
          case '<': state_.octave = std::max(lowest_octave, state_.octave - 1); break;
          case '>': state_.octave = std::min(highest_octave, state_.octave + 1); break;
          case 'L': state_.length = number_in(1, 64); break;
          case 'T': state_.tempo = number_in(32, 255); break;
          case 'M': music_mode(); break;
          default: fail("unknown command");
        }
      }
    }
    return notes;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    raise_error(error_code::illegal_function_call,
                "tune: " + why + " at character " + std::to_string(pos_));
  }

  bool at_end() const { return pos_ >= macro_.size(); }
  static char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  void skip_blanks() {
    while (!at_end() && macro_[pos_] == ' ') ++pos_;
  }

  // A number if one follows (blanks before it are allowed), capped so that a long run of digits
  // cannot overflow; the caller checks the range.
  std::optional<int> optional_number() {
    skip_blanks();
    if (at_end() || !is_digit(macro_[pos_])) return std::nullopt;
    int value = 0;
    while (!at_end() && is_digit(macro_[pos_])) {
      value = std::min(value * 10 + (macro_[pos_] - '0'), 100000);
      ++pos_;
    }
    return value;
  }

  int checked(int value, int min, int max) const {
    if (value < min || value > max) fail("number out of range");
    return value;
  }

  int number_in(int min, int max) {
    const std::optional<int> value = optional_number();
    if (!value) fail("number missing");
    return checked(*value, min, max);
  }

  // The note length after its dots: each dot makes it half as long again, so it is returned as a
  // fraction (4 = a quarter note, 8/3 = a dotted quarter note).
  double dotted(int length) {
    double dotted_length = length;
    while (true) {
      skip_blanks();
      if (at_end() || macro_[pos_] != '.') break;
      ++pos_;
      dotted_length /= 1.5;
    }
    return dotted_length;
  }

  // The whole time a note of this length takes at the current tempo: (60 / T) * (4 / L) seconds.
  TimeUs duration_us(double length) const {
    const double us = 60e6 / state_.tempo * (4.0 / length);
    if (us > longest_note_us) fail("note too long");
    return static_cast<TimeUs>(std::llround(us));
  }

  Note rest(double length) const { return Note{0, 0, duration_us(length)}; }

  Note note(int note_number, double length) const {
    const TimeUs total_us = duration_us(length);
    TimeUs sound_us = total_us;
    switch (state_.articulation) {
      case Articulation::normal: sound_us = total_us * 7 / 8; break;
      case Articulation::staccato: sound_us = total_us * 3 / 4; break;
      case Articulation::legato: break;
    }
    return Note{note_frequency_hz(note_number), sound_us, total_us - sound_us};
  }

  Note letter_note(char letter) {
    int semitone = semitone_of_letter(letter);
    skip_blanks();
    if (!at_end() && (macro_[pos_] == '#' || macro_[pos_] == '+')) {
      ++semitone;
      ++pos_;
    } else if (!at_end() && macro_[pos_] == '-') {
      --semitone;
      ++pos_;
    }
    // C flat in octave 0 and B sharp in octave 6 fall off the keyboard.
    const int note_number = checked(state_.octave * 12 + semitone + 1, 1, highest_note_number);
    const std::optional<int> length = optional_number();
    const int note_length = length ? checked(*length, 1, 64) : state_.length;
    return note(note_number, dotted(note_length));
  }

  void music_mode() {
    skip_blanks();
    if (at_end()) fail("M without mode");
    switch (upper(macro_[pos_++])) {
      case 'N': state_.articulation = Articulation::normal; break;
      case 'L': state_.articulation = Articulation::legato; break;
      case 'S': state_.articulation = Articulation::staccato; break;
      case 'F': state_.background = false; break;
      case 'B': state_.background = true; break;
      default: fail("unknown music mode");
    }
  }

  std::string_view macro_;
  TuneState& state_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<Note> parse_tune(std::string_view macro, TuneState& state) {
  // A malformed string leaves the state as it was.
  TuneState parsed_state = state;
  std::vector<Note> notes = TuneParser(macro, parsed_state).parse();
  state = parsed_state;
  return notes;
}

TimeUs Speaker::play_tune(std::string_view macro, TimeUs now_us, SoundSink* sink) {
  const std::vector<Note> notes = parse_tune(macro, state_);
  TimeUs start_us = std::max(now_us, busy_until_us_);
  for (const Note& n : notes) {
    if (sink && n.frequency_hz > 0 && n.sound_us > 0)
      sink->tone(start_us, n.frequency_hz, n.sound_us);
    start_us += n.sound_us + n.silence_us;
  }
  busy_until_us_ = start_us;
  // A string without notes ("MF", "MB", "O3") sets state only and waits for nothing already queued.
  if (state_.background || notes.empty()) return now_us;
  return start_us;
}

void Speaker::sound_tone(double frequency_hz, double duration_ticks, TimeUs now_us,
                         SoundSink* sink) {
  if (!(frequency_hz >= lowest_tone_hz && frequency_hz <= silent_frequency_hz))
    raise_error(error_code::illegal_function_call, "tone frequency out of range");
  if (!(duration_ticks >= 0 && duration_ticks <= longest_tone_ticks))
    raise_error(error_code::illegal_function_call, "tone duration out of range");
  if (duration_ticks == 0) {
    if (sink) sink->stop(now_us);
    busy_until_us_ = now_us;
    return;
  }
  const auto duration_us =
      static_cast<TimeUs>(std::llround(duration_ticks / ticks_per_second * 1e6));
  const TimeUs start_us = std::max(now_us, busy_until_us_);
  if (sink && frequency_hz != silent_frequency_hz) sink->tone(start_us, frequency_hz, duration_us);
  busy_until_us_ = start_us + duration_us;
}

}  // namespace tw
