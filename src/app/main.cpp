// Program entry: options, the home directory, the choice of frontend, and what a run leaves behind
// (dumps and screenshots).

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/program_settings.h"
#include "app/wall_clock.h"
#include "console/console.h"
#include "console/errors.h"
#include "host/headless_host.h"
#include "host/terminal_host.h"
#include "host/window_host.h"
#include "host/key_script.h"
#include "host/raster.h"
#include "host/screen_dump.h"
#include "host/home_directory.h"
#include "host/installed_data.h"
#include "host/sound_switch.h"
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
  bool mute = false;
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

// The program's files: the home directory, and the drive letters its drives.txt maps.
tw::FileSystem program_files(const Options& options) {
  tw::FileSystem files(home_directory(options));
  files.load_drive_map(files.home() / tw::FileSystem::drive_map_file);
  return files;
}

// Runs the program on `host` to its end: QUIT, or a frontend ending the session (the window closed,
// a headless script used up). Both are a normal end.
void run_session(const Options& options, tw::Console& console) {
  if (options.seed) console.set_fixed_seed(*options.seed);
  const std::filesystem::path home = console.files().home();
  tw::ProgramFileSettings file_settings = tw::read_program_settings(home / tw::program_settings_file);
  if (!options.printer_command.empty()) file_settings.printer_command = options.printer_command;
  if (!options.support_telephone.empty()) file_settings.support_telephone = options.support_telephone;
  std::optional<std::filesystem::path> printer_stream;
  if (!options.printer.empty()) {
    // The file receives this run's printing only.
    std::filesystem::remove(options.printer);
    printer_stream = options.printer;
  }
  console.printer().set_sink(tw::make_printer_sink(home, file_settings.printer_command, printer_stream));
  tw::ProgramSettings settings;
  settings.support_telephone = file_settings.support_telephone;
  try {
    tw::run_program(console, settings);
  } catch (const tw::SessionEnded&) {
  }
  if (!options.screenshot.empty()) tw::write_png(tw::rasterize(console), options.screenshot);
}

// Whether the speaker starts muted: --mute, or "mute = yes" in tarnwick.ini.
bool starts_muted(const Options& options) {
  return options.mute ||
         tw::read_program_settings(home_directory(options) / tw::program_settings_file).mute;
}

int run_headless(const Options& options) {
  std::string script = options.keys;
  if (!options.keys_file.empty()) {
    std::ifstream in(options.keys_file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read key file " + options.keys_file);
    std::ostringstream text;
    text << in.rdbuf();
    script = text.str();
    // A key file may end with a newline; it is not a key.
    while (!script.empty() && (script.back() == '\n' || script.back() == '\r')) script.pop_back();
  }
  tw::HeadlessHost host(tw::parse_key_script(script));
  std::ofstream sound_out;
  std::unique_ptr<tw::SoundLog> sound_log;
  // Muted, the log receives no tones; the run's timing is the same.
  tw::SoundSwitch sound_switch(nullptr, starts_muted(options));
  if (!options.sound_log.empty()) {
    sound_out.open(options.sound_log, std::ios::binary);
    if (!sound_out) throw std::runtime_error("cannot write " + options.sound_log);
    sound_log = std::make_unique<tw::SoundLog>(sound_out);
    sound_switch.set_output(sound_log.get());
    host.set_sound_sink(&sound_switch);
  }
  tw::Console console(host, program_files(options));
  run_session(options, console);
  if (sound_log) {
    sound_out.close();
    if (!sound_out) throw std::runtime_error("cannot write " + options.sound_log);
  }
  if (!options.dump.empty()) write_text_file(options.dump, tw::dump_text(console));
  if (!options.dump_cells.empty()) write_text_file(options.dump_cells, tw::dump_cells(console));
  return 0;
}

int run_window(const Options& options, tw::WindowHost& host) {
  host.set_muted(starts_muted(options));
  tw::Console console(host, program_files(options));
  tw::set_wall_clock(console);
  run_session(options, console);
  return 0;
}

int run_terminal(const Options& options) {
  const bool muted = starts_muted(options);  // a fault in the settings shows before the screen goes
  tw::TerminalHost host;  // gives the terminal back however the run ends
  host.set_muted(muted);
  tw::Console console(host, program_files(options));
  tw::set_wall_clock(console);
  run_session(options, console);
  return 0;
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

int run(const Options& options) {
  const std::string frontend = chosen_frontend(options);
  // The first run fills the home; a newer version brings an older home up to its delivery.
  tw::prepare_home(home_directory(options), tw::delivered_directory());
  if (frontend == "headless") return run_headless(options);
  if (frontend == "window") {
    std::unique_ptr<tw::WindowHost> host;
    try {
      host = std::make_unique<tw::WindowHost>(home_directory(options));
    } catch (const std::exception&) {
      // Asked for by name, the window must open; chosen by default, the terminal stands in.
      if (!options.frontend.empty()) throw;
    }
    if (host) return run_window(options, *host);
  }
  return run_terminal(options);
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
  app.add_option("--dump-cells", options.dump_cells, "headless: write the final screen as hex cells");
  app.add_option("--screenshot", options.screenshot, "write the final screen as a PNG");
  app.add_option("--printer", options.printer, "every byte sent to the printer, also into FILE");
  app.add_option("--printer-command", options.printer_command,
                 "send each print job to this command, e.g. \"lp -o raw\" (default: files and a "
                 "PDF preview in the home directory's prints folder)");
  app.add_option("--support-telephone", options.support_telephone,
                 "the number shown in the unexpected-error box");
  app.add_option("--sound-log", options.sound_log, "headless: one line per tone");
  app.add_flag("--mute", options.mute,
               "start with the speaker silenced (F11 in the window or terminal turns it on); "
               "tunes keep their time");
  CLI11_PARSE(app, argc, argv);
  try {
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
