/*
 * Turns key = value settings files into one settings struct and builds the printer sink for a run.
 * The reader writes each accepted line straight into the struct it is given, so reading a second
 * file over the first gives the later file the last word key by key; the machine's file therefore
 * has to be read before the home's. Small helpers check single values, and a bad line becomes a
 * std::runtime_error naming file and line. The sink builder takes plain arguments, not the struct,
 * so its caller decides which values win.
 */
#include "app/program_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "console/cp437.h"
#include "games/record/calendar_days.h"
#include "host/print_preview.h"

namespace tw {

namespace {
// Carriage return counts as blank, so a file with CRLF line ends reads the same as one with LF.
// Text that is all blanks gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}
// A voice is named as the speech engine names its voices ("en", "en-gb", "mb/mb-en1"): nothing
// that could be taken for a path outside its voices or for markup.
bool is_voice_name(const std::string& name) {
  // The empty name needs its own test, since all_of is true for an empty range. A slash is allowed
  // below, so ".." is refused here to keep a name from climbing out of its folder.
  if (name.empty() || name.size() > 40 || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '+' ||
           c == '/';
  });
}

// A setting that is on or off: yes/no, on/off, true/false, 1/0 (any case), empty for no.
std::optional<bool> yes_or_no(const std::string& value) {
  std::string word;
  for (char c : value)
    word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (word == "yes" || word == "on" || word == "true" || word == "1") return true;
  // An empty value is a definite no, so "mute =" in the home's file undoes a "mute = yes" from the
  // machine's file.
  if (word == "no" || word == "off" || word == "false" || word == "0" || word.empty()) return false;
  return std::nullopt;
}

std::optional<int> speech_rate_of(const std::string& value) {
  int rate = 0;
  // from_chars skips no blanks and takes no plus sign, and it stops at the first byte that is no
  // digit. Comparing end with the end of the value refuses "150wpm", where it stops after 150; an
  // overflowing number comes back as an error.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rate);
  if (error != std::errc{} || end != value.data() + value.size() || rate < slowest_speech_rate ||
      rate > fastest_speech_rate)
    return std::nullopt;
  return rate;
}
}  // namespace

std::string shown_value(const std::string& value) {
  constexpr std::size_t shown_bytes = 60;
  if (value.size() <= shown_bytes) return value;
  // The byte at cut is the first one dropped, and it exists because the value is longer than 60.
  // If a three-byte character fills bytes 58 to 60, cut steps from 60 over 59 to its lead byte at
  // 58, and 58 bytes are kept.
  std::size_t cut = shown_bytes;
  // Never half a UTF-8 character: back off over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return value.substr(0, cut) + "\u2026";
}

// Lines take effect as they are read, so after a throw the settings already hold the values of the
// lines before the bad one.
void read_program_settings(const std::filesystem::path& file, ProgramFileSettings& settings) {
  std::error_code ec;
  // The missing file is tested before ec, because status may set ec for a missing file too, and
  // that case must return quietly.
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  // A settings file that is there but cannot be read is reported, never passed over: it may hold
  // the printer command.
  if (ec || !std::filesystem::is_regular_file(status))
    throw std::runtime_error(file.string() + ": not a readable file");
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::map<std::string, int> line_of_key;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    const std::string place = file.string() + ":" + std::to_string(number) + ": ";
    // Only the first equals sign splits the line, so a printer command may contain more of them. A
    // '#' further along the line is part of the value, not a comment.
    const auto equals = text.find('=');
    if (equals == std::string::npos) throw std::runtime_error(place + "expected key = value");
    const std::string key = trimmed(text.substr(0, equals));
    const std::string value = trimmed(text.substr(equals + 1));
    // emplace leaves an existing entry alone, so earlier still holds the first line's number for
    // the message. The map lives for one call, which lets a second file set the same key again.
    const auto [earlier, first_time] = line_of_key.emplace(key, number);
    // Which of two lines was meant is not the program's to guess.
    if (!first_time)
      throw std::runtime_error(place + shown_value(key) + " is set twice, on lines " +
                               std::to_string(earlier->second) + " and " + std::to_string(number));
    const std::string refused = "not '" + shown_value(value) + "'";
    // An empty telephone is stored as a set but empty string, while an empty printer_command or
    // prints_folder becomes unset and so clears what an earlier file gave.
    if (key == "support_telephone")
      settings.support_telephone = value;
    else if (key == "printer_command")
      settings.printer_command = value.empty() ? std::nullopt : std::optional<std::string>(value);
    else if (key == "prints_folder")
      settings.prints_folder = value.empty() ? std::nullopt : std::optional<std::string>(value);
    else if (key == "mute" || key == "read_aloud") {
      const std::optional<bool> on = yes_or_no(value);
      if (!on) throw std::runtime_error(place + key + " is yes or no, " + refused);
      (key == "mute" ? settings.mute : settings.read_aloud) = *on;
    } else if (key == "printer_time_limit") {
      // stol reports in used how many characters it took. For "60s" that is 2 of 3, so the value
      // is refused; text with no number, or one too large for long, throws and leaves used at 0,
      // which is refused as well.
      std::size_t used = 0;
      long seconds = 0;
      try {
        seconds = std::stol(value, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != value.size() || seconds < 1 || seconds > 3600)
        throw std::runtime_error(place + "printer_time_limit is a number of seconds from 1 to " +
                                 "3600, " + refused);
      settings.printer_time_limit = std::chrono::seconds(seconds);
    } else if (key == "speech_voice") {
      if (!is_voice_name(value))
        throw std::runtime_error(place + "speech_voice is the name of a voice, " + refused);
      settings.speech_voice = value;
    } else if (key == "speech_rate") {
      const std::optional<int> rate = speech_rate_of(value);
      if (!rate)
        throw std::runtime_error(
            place + "speech_rate is a number of words a minute from 80 to 450, " + refused);
      settings.speech_rate = *rate;
    } else if (key == "exam_date") {
      settings.exam_day = record::parse_calendar_date(value);
      if (!settings.exam_day)
        throw std::runtime_error(file.string() + ":" + std::to_string(number) +
                                 ": exam_date is a date written YYYY-MM-DD, not '" + value + "'");
      settings.exam_date_line = number;
    } else
      throw std::runtime_error(place + "unknown setting '" + shown_value(key) + "'");
  }
}

ProgramFileSettings read_program_settings(const std::filesystem::path& file) {
  ProgramFileSettings settings;
  read_program_settings(file, settings);
  return settings;
}

std::filesystem::path system_settings_path() {
  // An unset variable and an empty one differ: unset gives the standard file, empty gives an empty
  // path, which the caller takes as no machine file.
  const char* named = std::getenv(system_settings_variable);
  return named != nullptr ? std::filesystem::path(named)
                          : std::filesystem::path(system_settings_file);
}

ProgramFileSettings read_home_program_settings(const std::filesystem::path& home) {
  ProgramFileSettings settings;
  const std::filesystem::path system_file = system_settings_path();
  // A mistake in the machine's file throws from here, before the home's file is opened.
  if (!system_file.empty()) read_program_settings(system_file, settings);
  read_program_settings(home / program_settings_file, settings);
  return settings;
}

// The time limit and the waiting callback reach only the command sink; printing to files ignores
// both.
std::shared_ptr<PrinterSink> make_printer_sink(
    const PrintsFolder& prints, const std::optional<std::string>& printer_command,
    const std::optional<std::filesystem::path>& stream_file, std::chrono::milliseconds time_limit,
    CommandPrinterSink::WhileWaiting while_waiting) {
  std::shared_ptr<PrinterSink> printer;
  if (printer_command)
    printer = std::make_shared<CommandPrinterSink>(*printer_command, time_limit,
                                                   std::move(while_waiting));
  else {
    // Each job is kept with a PDF beside it, titled as the printout; the user is shown the PDF.
    // The two are one printout: a pair a killed run left half named is completed first.
    complete_print_previews(prints.path);
    // Held by its own type until the companion and the shown folder are set, and only then
    // assigned to the base pointer that is returned.
    auto files = std::make_shared<FilePrinterSink>(prints.path);
    // The title arrives in code page 437 and is converted to UTF-8 for the PDF, while the job's
    // bytes are passed on as they are.
    files->keep_companion(".pdf", [](std::string_view job_bytes, const std::string& title) {
      return print_preview_pdf(job_bytes, cp437_to_utf8(title));
    });
    files->show_files_as(prints.shown, ".pdf");
    printer = files;
  }
  // The stream file is added to the chosen printer and never replaces it, so a job still reaches
  // the command or the prints folder.
  if (!stream_file) return printer;
  return std::make_shared<TeePrinterSink>(std::vector<std::shared_ptr<PrinterSink>>{
      std::make_shared<StreamPrinterSink>(*stream_file), printer});
}

}  // namespace tw
