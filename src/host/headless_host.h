#pragma once
// The headless frontend: keys from a script, virtual time, nothing shown. A wait takes no wall
// time; the same script and seed give the same run.

#include <ostream>
#include <vector>

#include "console/host.h"
#include "host/key_script.h"

namespace tw {

// Writes one line per tone: virtual start in seconds, frequency in hertz, duration in seconds.
class SoundLog : public SoundSink {
 public:
  explicit SoundLog(std::ostream& out) : out_(out) {}
  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override;
  void stop(TimeUs at_us) override;

 private:
  std::ostream& out_;
};

class HeadlessHost : public Host {
 public:
  // After the script is used up, the run ends (SessionEnded) once the program has waited this long
  // for a key.
  static constexpr TimeUs idle_limit_us = 10'000'000;

  explicit HeadlessHost(std::vector<ScriptStep> script = {}) : script_(std::move(script)) {
    start_step();
  }

  TimeUs now_us() override { return now_us_; }
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override;
  void collect_input(Console& console) override;
  SoundSink* sound() override { return sound_; }
  // Notices are kept for the entry to write on stderr at the end, and for tests to read.
  void notify(const std::string& text) override { notices_.push_back(text); }
  const std::vector<std::string>& notices() const { return notices_; }

  void set_sound_sink(SoundSink* sink) { sound_ = sink; }
  // Adds keys to the end of the script (tests drive a screen step by step with it).
  void append_script(const std::vector<ScriptStep>& steps);
  bool script_used_up() const { return next_step_ >= script_.size(); }

 private:
  void start_step();

  std::vector<ScriptStep> script_;
  std::size_t next_step_ = 0;
  TimeUs wait_left_us_ = 0;  // of a {wait S} step at the head of the script
  TimeUs now_us_ = 0;
  TimeUs idle_us_ = 0;  // waited for a key since the script was used up
  bool looked_for_key_ = false;
  SoundSink* sound_ = nullptr;
  std::vector<std::string> notices_;
};

}  // namespace tw
