#pragma once
// The delivered program's own settings, kept in "tarnwick.ini" in the home directory (over those of
// /etc/tarnwick/tarnwick.ini, for every home of the machine): where print jobs go, the support
// telephone number of the unexpected-error box, whether the speaker starts muted, the voice that
// reads aloud. Options given on the command line take precedence.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/printer.h"
#include "host/printer_sinks.h"
#include "host/prints_folder.h"

namespace tw {

inline constexpr const char* program_settings_file = "tarnwick.ini";
inline constexpr const char* default_speech_voice = "en";
inline constexpr int default_speech_rate = 175;
inline constexpr int slowest_speech_rate = 80;
inline constexpr int fastest_speech_rate = 450;

struct ProgramFileSettings {
  std::optional<std::string> support_telephone;
  // A command that takes each print job on its standard input, e.g. "lp -o raw"; unset keeps jobs
  // as files (with a PDF preview) in the prints folder.
  std::optional<std::string> printer_command;
  // "prints_folder = ~/Printouts": where printouts are kept (see choose_prints_folder); unset, the
  // user's documents folder's "Tarnwick", or the home's "prints".
  std::optional<std::string> prints_folder;
  // "mute = yes": the speaker starts silenced (F11 in the window and the terminal turns it on).
  bool mute = false;
  // "printer_time_limit = 60": the seconds a printer command may take over a job (1 to 3600).
  std::chrono::seconds printer_time_limit = default_printer_time_limit;
  // Reading aloud (F9): "speech_voice = en-gb" names the voice of the speech engine, and
  // "speech_rate = 150" its pace in words a minute (80 to 450).
  std::string speech_voice = default_speech_voice;
  int speech_rate = default_speech_rate;
  // "exam_date = 2027-06-14": the day of the student's exam (days since 1970-01-01), which caps
  // the intervals of the record of answers; its line, for the message when it has passed.
  std::optional<std::int64_t> exam_day;
  int exam_date_line = 0;
  // "read_aloud = yes": the program starts with reading aloud on, as after F9.
  bool read_aloud = false;
};

// Reads `key = value` lines ('#' and ';' start comments) over `settings`: a key the file sets
// replaces its value there, the others stay. A missing file sets nothing; a file that exists but
// cannot be read, an unknown key, a key set twice, a line without '=', a mute or read_aloud value
// other than yes/no/on/off/true/false/1/0, a time limit that is no whole number of seconds from 1
// to 3600, a voice name of other than letters, digits and "-_+/" (at most 40), a speech rate
// outside 80 to 450 or an exam_date that is no date YYYY-MM-DD throws std::runtime_error naming
// the file and the line (a value longer than 60 characters shown cut, with "…").
void read_program_settings(const std::filesystem::path& file, ProgramFileSettings& settings);
ProgramFileSettings read_program_settings(const std::filesystem::path& file);

// A value as a message shows it: its first 60 bytes (never half a character) and "…" when longer.
std::string shown_value(const std::string& value);

// The settings of every home on the machine (a classroom's laptops set up once), read before the
// home's own tarnwick.ini, which wins key by key. The environment variable names another file
// in its place; set empty, none is read.
inline constexpr const char* system_settings_file = "/etc/tarnwick/tarnwick.ini";
inline constexpr const char* system_settings_variable = "TARNWICK_SYSTEM_SETTINGS";
std::filesystem::path system_settings_path();

// The machine's settings, then the home's over them.
ProgramFileSettings read_home_program_settings(const std::filesystem::path& home);

// The printer sink for a run: the user's command when one is set, else a file and a PDF preview
// per job in the prints folder, which the screen names as `prints.shown`; with `stream_file` every
// byte also goes to that one file. The command gets `time_limit` and `while_waiting` (see
// CommandPrinterSink).
std::shared_ptr<PrinterSink> make_printer_sink(
    const PrintsFolder& prints, const std::optional<std::string>& printer_command,
    const std::optional<std::filesystem::path>& stream_file,
    std::chrono::milliseconds time_limit = default_printer_time_limit,
    CommandPrinterSink::WhileWaiting while_waiting = {});

}  // namespace tw
