// Program entry: options, the home directory, the frontend, and the dumps of a headless run.

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "console/console.h"
#include "console/errors.h"
#include "console/frontends/headless_host.h"
#include "console/key_script.h"
#include "console/screen_dump.h"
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
  std::string sound_log;
};

void write_text_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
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
  if (!options.sound_log.empty()) {
    sound_out.open(options.sound_log, std::ios::binary);
    sound_log = std::make_unique<tw::SoundLog>(sound_out);
    host.set_sound_sink(sound_log.get());
  }
  tw::Console console(host, tw::FileSystem(options.home.empty() ? "." : options.home));
  if (options.seed) console.set_fixed_seed(*options.seed);
  try {
    tw::run_program(console);
  } catch (const tw::SessionEnded&) {
  }
  if (!options.dump.empty()) write_text_file(options.dump, tw::dump_text(console));
  if (!options.dump_cells.empty()) write_text_file(options.dump_cells, tw::dump_cells(console));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarnwick: study notes, maps and games for the set novel"};
  Options options;
  app.set_version_flag("--version", std::string("tarnwick ") + TARNWICK_VERSION);
  app.add_option("--home", options.home, "the program's own directory (CONFIG.KTB, pictures)");
  app.add_flag("--headless", options.headless, "run without a display, keys from a script");
  app.add_option("--keys", options.keys, "headless key script, e.g. \"3{Down}{Enter}\"");
  app.add_option("--keys-file", options.keys_file, "headless key script from a file");
  app.add_option("--seed", options.seed, "fix the random generator");
  app.add_option("--dump", options.dump, "headless: write the final screen as text");
  app.add_option("--dump-cells", options.dump_cells, "headless: write the final screen as hex cells");
  app.add_option("--screenshot", options.screenshot, "write the final screen as a PNG");
  app.add_option("--printer", options.printer, "headless: every byte sent to the printer");
  app.add_option("--sound-log", options.sound_log, "headless: one line per tone");
  CLI11_PARSE(app, argc, argv);
  try {
    return run_headless(options);
  } catch (const std::exception& e) {
    std::cerr << "tarnwick: " << e.what() << '\n';
    return 2;
  }
}
