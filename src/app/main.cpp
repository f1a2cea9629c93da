// Program entry: options, the home directory, the choice of frontend, and what a run leaves behind
// (dumps and screenshots).

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/program_settings.h"
#include "app/progress_report.h"
#include "app/wall_clock.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/record/calendar_days.h"
#include "host/headless_host.h"
#include "host/home_directory.h"
#include "host/installed_data.h"
#include "host/key_script.h"
#include "host/raster.h"
#include "host/screen_dump.h"
#include "host/sdl_speech.h"
#include "host/sound_switch.h"
#include "host/speech_log.h"
#include "host/terminal_host.h"
#include "host/window_host.h"
#include "shell/program.h"

namespace {

struct Options {
  std::string home;
  std::string frontend;
  bool headless = false;
  std::string keys;
  std::string keys_file;
  std::optional<std::uint32_t> seed;
  std::string dump;
  std::string dump_cells;
  std::string screenshot;
  std::string printer;
  std::string printer_command;
  std::string support_telephone;
  std::string sound_log;
  std::string speech_log;
  bool mute = false;
  std::string today;         // headless: the calendar day the run starts on, YYYY-MM-DD
  bool progress = false;     // print the summary of the record of answers, start no frontend
  std::string progress_csv;  // write one line an item of the record into this file
};

// A usage mistake: reported in one line, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void write_text_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();  // a full disk shows only when the buffer goes out
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::filesystem::path home_directory(const Options& options) {
  return options.home.empty() ? tw::default_home() : std::filesystem::path(options.home);
}

// The settings files of the home (tarnwick.ini, drives.txt) as read at start; a damaged one is
// kept as its fault, shown in the frontend and on stderr before the program stops.
struct StartSettings {
  tw::ProgramFileSettings program;
  tw::FileSystem files{"."};
  std::string fault;
};

// The calendar day the run starts on: --today (headless), else the local date.
std::int64_t start_day(const Options& options) {
  if (const auto day = tw::record::parse_calendar_date(options.today)) return *day;
  return tw::local_calendar_day();
}

StartSettings read_start_settings(const Options& options) {
  StartSettings start;
  const std::filesystem::path home = home_directory(options);
  start.files = tw::FileSystem(home);
  try {
    start.program = tw::read_home_program_settings(home);
    start.files.load_drive_map(home / tw::FileSystem::drive_map_file);
    // An exam_date that has passed is told as a damaged setting is, with its file and line.
    if (start.program.exam_day && *start.program.exam_day < start_day(options))
      throw std::runtime_error((home / tw::program_settings_file).string() + ":" +
                               std::to_string(start.program.exam_date_line) + ": exam_date " +
                               tw::record::calendar_date_text(*start.program.exam_day) +
                               " has passed (today is " +
                               tw::record::calendar_date_text(start_day(options)) + ")");
  } catch (const tw::RuntimeError& error) {
    start.fault = error.what();
    const std::string prefix = "error " + std::to_string(error.code()) + ": ";
    if (start.fault.rfind(prefix, 0) == 0) start.fault.erase(0, prefix.size());
  } catch (const std::exception& error) {
    start.fault = error.what();
  }
  return start;
}

// Shows a damaged settings file on the console's screen until a key is pressed (a user who
// started the window from a desktop sees no stderr).
void show_settings_fault(tw::Console& console, const std::string& fault) {
  console.set_mode(tw::ScreenMode::text80);
  console.set_colour(15, 0);
  console.clear_screen();
  const auto write_at = [&](int row, const std::string& text) {
    console.locate(row, 2, false);
    console.put_text(text.substr(0, 78));
  };
  write_at(2, "Tarnwick cannot start: a settings file is damaged.");
  std::string printable;
  for (std::size_t i = 0; i < fault.size(); ++i) {
    const char c = fault[i];
    if (fault.compare(i, 3, "\u2026") == 0) {  // a value shown cut
      printable += "...";
      i += 2;
    } else {
      printable += (c >= 32 && c < 127) ? c : '?';
    }
  }
  for (std::size_t row = 0; row < 6 && row * 78 < printable.size(); ++row)
    write_at(4 + static_cast<int>(row), printable.substr(row * 78, 78));
  write_at(11, "Mend the file named above (or remove it), then start the program again.");
  write_at(13, "Press any key to end.");
  console.read_key();
}

// Runs the program on `host` to its end: QUIT, or a frontend ending the session (the window closed,
// a headless script used up). Both are a normal end. A damaged settings file ends it at once,
// shown on the screen and on stderr: exit status 1.
int run_session(const Options& options, tw::Console& console, const StartSettings& start,
                bool real_time) {
  if (options.seed) console.set_fixed_seed(*options.seed);
  if (start.program.read_aloud)
    console.start_reading("Reading aloud is on. F9 turns it off, and F9 turns it on again.");
  const std::filesystem::path home = console.files().home();
  if (!start.fault.empty()) {
    try {
      show_settings_fault(console, start.fault);
    } catch (const tw::SessionEnded&) {
    }
    if (!options.screenshot.empty()) tw::write_png(tw::rasterize(console), options.screenshot);
    return 1;
  }
  tw::ProgramFileSettings file_settings = start.program;
  if (!options.printer_command.empty()) file_settings.printer_command = options.printer_command;
  if (!options.support_telephone.empty())
    file_settings.support_telephone = options.support_telephone;
  std::optional<std::filesystem::path> printer_stream;
  if (!options.printer.empty()) printer_stream = options.printer;  // made at the first byte printed
  // A printer command runs while the window or terminal stays alive; a headless run just waits.
  tw::CommandPrinterSink::WhileWaiting while_waiting;
  if (real_time) {
    while_waiting = [&console](std::chrono::milliseconds wait) {
      console.host().wait_until(console, console.now_us() + wait.count() * 1000, false);
    };
  }
  const tw::PrintsFolder prints = tw::choose_prints_folder(home, file_settings.prints_folder);
  console.printer().set_sink(tw::make_printer_sink(prints, file_settings.printer_command,
                                                   printer_stream, file_settings.printer_time_limit,
                                                   std::move(while_waiting)));
  tw::ProgramSettings settings;
  settings.support_telephone = file_settings.support_telephone;
  settings.exam_day = file_settings.exam_day;
  try {
    tw::run_program(console, settings);
  } catch (const tw::SessionEnded&) {
  }
  if (!options.screenshot.empty()) tw::write_png(tw::rasterize(console), options.screenshot);
  return 0;
}

// Whether the speaker starts muted: --mute, or "mute = yes" in tarnwick.ini.
bool starts_muted(const Options& options, const StartSettings& start) {
  return options.mute || start.program.mute;
}

// The longest key file taken: far more keys than any session types.
constexpr std::uintmax_t largest_key_file_bytes = 1024 * 1024;

std::string read_key_file(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status))
    throw UsageError("--keys-file " + path + ": not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > largest_key_file_bytes)
    throw UsageError("--keys-file " + path + ": larger than 1 MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("--keys-file " + path + ": cannot be read");
  std::string script(static_cast<std::size_t>(size) + 1, '\0');
  in.read(script.data(), static_cast<std::streamsize>(script.size()));
  script.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad() || script.size() > largest_key_file_bytes)
    throw UsageError("--keys-file " + path + ": cannot be read whole");
  return script;
}

std::vector<tw::ScriptStep> key_script(const Options& options) {
  std::string script = options.keys;
  if (!options.keys_file.empty()) {
    script = read_key_file(options.keys_file);
    // A key file may end with a newline; it is not a key.
    while (!script.empty() && (script.back() == '\n' || script.back() == '\r')) script.pop_back();
  }
  try {
    return tw::parse_key_script(script);
  } catch (const std::invalid_argument& error) {
    throw UsageError(std::string(options.keys_file.empty() ? "--keys: " : "--keys-file: ") +
                     error.what());
  }
}

int run_headless(const Options& options, const StartSettings& start) {
  tw::HeadlessHost host(key_script(options));
  std::ofstream sound_out;
  std::unique_ptr<tw::SoundLog> sound_log;
  // Muted, the log receives no tones; the run's timing is the same.
  tw::SoundSwitch sound_switch(nullptr, starts_muted(options, start));
  if (!options.sound_log.empty()) {
    sound_out.open(options.sound_log, std::ios::binary);
    if (!sound_out) throw std::runtime_error("cannot write " + options.sound_log);
    sound_log = std::make_unique<tw::SoundLog>(sound_out);
    sound_switch.set_output(sound_log.get());
    host.set_sound_sink(&sound_switch);
  }
  std::ofstream speech_out;
  if (!options.speech_log.empty()) {
    speech_out.open(options.speech_log, std::ios::binary);
    if (!speech_out) throw std::runtime_error("cannot write " + options.speech_log);
  }
  tw::Console console(host, start.files);
  console.set_calendar_origin(start_day(options));
  if (speech_out.is_open())
    console.speech().set_sink(
        std::make_shared<tw::SpeechLog>(speech_out, start.program.speech_rate));
  const int status = run_session(options, console, start, false);
  if (sound_log) {
    sound_out.close();
    if (!sound_out) throw std::runtime_error("cannot write " + options.sound_log);
  }
  if (speech_out.is_open()) {
    speech_out.close();
    if (!speech_out) throw std::runtime_error("cannot write " + options.speech_log);
  }
  for (const std::string& notice : host.notices()) std::cerr << "tarnwick: " << notice << '\n';
  if (!options.dump.empty()) write_text_file(options.dump, tw::dump_text(console));
  if (!options.dump_cells.empty()) write_text_file(options.dump_cells, tw::dump_cells(console));
  return status;
}

tw::SpeechSettings speech_settings(const StartSettings& start) {
  return {start.program.speech_voice, start.program.speech_rate};
}

int run_window(const Options& options, const StartSettings& start, tw::WindowHost& host) {
  host.set_muted(starts_muted(options, start));
  tw::Console console(host, start.files);
  console.speech().set_sink(tw::speech_through(
      host.audio(), speech_settings(start), [&host](const std::string& text) { host.notify(text); },
      "reading aloud is not available"));
  tw::set_wall_clock(console);
  return run_session(options, console, start, true);
}

int run_terminal(const Options& options, const StartSettings& start) {
  int status = 0;
  {
    tw::TerminalHost host;  // gives the terminal back however the run ends
    host.set_muted(starts_muted(options, start));
    tw::Console console(host, start.files);
    console.speech().set_sink(tw::speech_through(
        host.audio(), speech_settings(start),
        [&host](const std::string& text) { host.notify(text); }, "Reading aloud not available"));
    tw::set_wall_clock(console);
    status = run_session(options, console, start, true);
  }
  return status;
}

bool display_named() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The options that only mean something when keys come from a script and nobody watches.
std::optional<std::string> headless_only_option(const Options& options) {
  if (!options.keys.empty()) return "--keys";
  if (!options.keys_file.empty()) return "--keys-file";
  if (!options.dump.empty()) return "--dump";
  if (!options.dump_cells.empty()) return "--dump-cells";
  if (!options.sound_log.empty()) return "--sound-log";
  if (!options.speech_log.empty()) return "--speech-log";
  if (!options.today.empty()) return "--today";
  return std::nullopt;
}

// --headless is --frontend headless; a key script or a dump without a frontend named means a
// headless run too. Otherwise the window where a display is, else the terminal.
std::string chosen_frontend(const Options& options) {
  if (options.headless && !options.frontend.empty() && options.frontend != "headless")
    throw UsageError("--headless cannot be combined with --frontend " + options.frontend);
  if (options.headless) return "headless";
  const auto headless_option = headless_only_option(options);
  if (!options.frontend.empty()) {
    if (options.frontend != "headless" && headless_option)
      throw UsageError(*headless_option + " is for headless runs (--frontend headless)");
    return options.frontend;
  }
  if (headless_option) return "headless";
  return display_named() ? "window" : "terminal";
}

// A --printer file is never removed: a directory of that name is a mistake, a file is replaced
// only when something is printed.
void check_printer_option(const Options& options) {
  std::error_code ec;
  if (!options.printer.empty() && std::filesystem::is_directory(options.printer, ec))
    throw UsageError("--printer " + options.printer + ": a directory, not a file");
}

// A --home that is given must name a directory, or a place where one can be made.
void check_home_option(const Options& options, bool home_given) {
  if (!home_given) return;
  if (options.home.empty()) throw UsageError("--home needs a directory");
  std::error_code ec;
  const auto status = std::filesystem::status(options.home, ec);
  if (status.type() != std::filesystem::file_type::not_found &&
      !std::filesystem::is_directory(status))
    throw UsageError("--home " + options.home + ": not a directory");
}

int run_frontend(const Options& options, const StartSettings& start, const std::string& frontend);

// --progress, --progress-csv: the record of answers read out, no frontend started. A damaged
// settings file or an exam_date that has passed is an error, as at start.
int report_progress(const Options& options) {
  tw::prepare_home(home_directory(options), tw::delivered_directory());
  const StartSettings start = read_start_settings(options);
  if (!start.fault.empty()) {
    std::cerr << "tarnwick: " << start.fault << '\n';
    return 1;
  }
  tw::ProgressRequest request;
  request.summary = options.progress;
  request.csv_file = options.progress_csv;
  request.today = start_day(options);
  request.exam_day = start.program.exam_day;
  tw::report_progress(home_directory(options), request, std::cout, std::cerr);
  return 0;
}

// Runs the chosen frontend; a damaged settings file is told on stderr too, once the frontend has
// given the terminal back.
int run(const Options& options) {
  const std::string frontend = chosen_frontend(options);
  if (frontend == "headless") key_script(options);  // a bad script is a usage mistake: say so first
  if (!options.today.empty() && !tw::record::parse_calendar_date(options.today))
    throw UsageError("--today " + options.today + ": not a date YYYY-MM-DD");
  if (options.progress || !options.progress_csv.empty()) return report_progress(options);
  // The first run fills the home; a newer version brings an older home up to its delivery.
  tw::prepare_home(home_directory(options), tw::delivered_directory());
  const StartSettings start = read_start_settings(options);
  const int status = run_frontend(options, start, frontend);
  if (!start.fault.empty()) std::cerr << "tarnwick: " << start.fault << '\n';
  return status;
}

int run_frontend(const Options& options, const StartSettings& start, const std::string& frontend) {
  if (frontend == "headless") return run_headless(options, start);
  if (frontend == "window") {
    std::unique_ptr<tw::WindowHost> host;
    try {
      host = std::make_unique<tw::WindowHost>(home_directory(options));
    } catch (const std::exception&) {
      // Asked for by name, the window must open; chosen by default, the terminal stands in.
      if (!options.frontend.empty()) throw;
    }
    if (host) return run_window(options, start, *host);
  }
  return run_terminal(options, start);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarnwick: study notes, maps and games for the set novel"};
  Options options;

  app.set_version_flag("--version", std::string("tarnwick ") + TARNWICK_VERSION);
  app.add_option("--home", options.home, "the program's own directory (CONFIG.KTB, pictures)");
  app.add_option("--frontend", options.frontend,
                 "window, terminal or headless (default: the window when a display is there, "
                 "else the terminal)")
      ->check(CLI::IsMember({"window", "terminal", "headless"}));
  app.add_flag("--headless", options.headless, "the same as --frontend headless");
  app.add_option("--keys", options.keys, "headless key script, e.g. \"3{Down}{Enter}\"");
  app.add_option("--keys-file", options.keys_file, "headless key script from a file");
  app.add_option("--seed", options.seed, "fix the random generator");
  app.add_option("--dump", options.dump, "headless: write the final screen as text");
  app.add_option("--dump-cells", options.dump_cells,
                 "headless: write the final screen as hex cells");
  app.add_option("--screenshot", options.screenshot, "write the final screen as a PNG");
  app.add_option("--printer", options.printer, "every byte sent to the printer, also into FILE");
  app.add_option("--printer-command", options.printer_command,
                 "send each print job to this command, e.g. \"lp -o raw\" (default: files and a "
                 "PDF preview in the home directory's prints folder)");
  app.add_option("--support-telephone", options.support_telephone,
                 "the number shown in the unexpected-error box");
  app.add_option("--sound-log", options.sound_log, "headless: one line per tone");
  app.add_option("--speech-log", options.speech_log,
                 "headless: one line per utterance that F9 reads aloud (start in seconds, text)");
  app.add_option("--today", options.today,
                 "headless: the calendar day the run starts on, YYYY-MM-DD (default: today's "
                 "local date); {wait 86400} in a key script is a day");
  app.add_flag("--progress", options.progress,
               "print the summary of YOUR PROGRESS (the record of answers) and end");
  app.add_option("--progress-csv", options.progress_csv,
                 "write one line an item of the record of answers into FILE (id, game, chapter, "
                 "state, due date, answers, right) and end");
  app.add_flag("--mute", options.mute,
               "start with the speaker silenced (F11 in the window or terminal turns it on); "
               "tunes keep their time");
  // An option given with nothing ("--keys-file ''", a variable that was never set) is a mistake,
  // never the same as leaving the option out.
  const CLI::Validator non_empty(
      [](std::string& value) { return value.empty() ? std::string("needs a value") : ""; }, "",
      "non-empty");
  for (CLI::Option* option : app.get_options())
    if (option->get_type_size() != 0) option->check(non_empty);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end here with status 0; every usage mistake with one line and 2.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::string message = error.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::cerr << "tarnwick: " << message << " (see --help)\n";
    return 2;
  }
  try {
    check_home_option(options, app.count("--home") > 0);
    check_printer_option(options);
    return run(options);
  } catch (const UsageError& e) {
    std::cerr << "tarnwick: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    // The frontend has given the screen or terminal back by now: its host lived inside run().
    std::cerr << "tarnwick: " << e.what() << '\n';
    return 1;
  }
}
