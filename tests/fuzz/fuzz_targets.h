#pragma once
// What each fuzz target does with one input, shared by the libFuzzer entries (fuzz_*.cpp) and by
// the unit test that replays the inputs under regressions/. Every file the program reads is taken
// through the code that reads it; a run-time error is an accepted outcome (the error handler shows
// it), anything else that goes wrong is a defect: a sanitizer report, a crash, an exception of
// another kind, a read that makes no progress, or a broken promise of the code under test (the
// writer's output not reading back, a failed read changing the file, bytes loaded outside their
// place).

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "shell/program.h"
#include "toolkit/configuration.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/notes_template.h"
#include "toolkit/notes_viewer.h"
#include "toolkit/session.h"

namespace tw::fuzz {

namespace fs = std::filesystem;

// A broken promise found by a target; the fuzz entries turn it into an abort.
struct Defect : std::logic_error {
  using std::logic_error::logic_error;
};

[[noreturn]] inline void defect(const std::string& what) { throw Defect(what); }

// Accepts a run-time error whose code is one of `allowed`; any other code is a defect.
inline void expect_code(const RuntimeError& error, std::initializer_list<int> allowed) {
  for (int code : allowed)
    if (error.code() == code) return;
  defect(std::string("unexpected run-time error: ") + error.what());
}

inline std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One directory per target and process, on a RAM disk where there is one (the configuration is
// flushed to disk on every write), removed when the process ends.
class WorkDirectory {
 public:
  explicit WorkDirectory(const std::string& target) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const std::string stem = "tarnwick-fuzz-" + target + "-";
    // A run that found a defect aborted without removing its directory.
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(stem, 0) != 0) continue;
      const long pid = std::atol(name.c_str() + stem.size());
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        fs::remove_all(entry.path(), ec);
    }
    path_ = base / (stem + std::to_string(::getpid()));
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
  }
  ~WorkDirectory() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// ---- the item reader

// The first byte chooses the kinds asked for (two bits a request, in turn); the rest is the file.
// Reads until the data ends or a request fails. Every string and integer read must come back
// unchanged through the writer; every real within the writer's seven digits.
inline void check_items(std::string_view input) {
  if (input.empty()) return;
  const auto plan = static_cast<std::uint8_t>(input[0]);
  const std::string data(input.substr(1));
  ItemReader reader(data);
  // Every request that succeeds consumes at least one byte, so more requests than bytes means the
  // reader is stuck.
  for (std::size_t request = 0; !reader.at_end(); ++request) {
    if (request > data.size()) defect("the item reader makes no progress");
    try {
      switch ((plan >> (2 * (request % 4))) & 3) {
        case 1: {
          const std::int16_t value = reader.read_integer();
          if (ItemReader(write_items({value})).read_integer() != value)
            defect("an integer does not read back: " + std::to_string(value));
          break;
        }
        case 2: {
          const float value = reader.read_real();
          if (!std::isfinite(value)) defect("a real item read as infinity or NaN");
          const float back = ItemReader(write_items({value})).read_real();
          if (std::fabs(back - value) > 1e-6f * std::fabs(value))
            defect("a real does not read back: " + format_real(value));
          break;
        }
        default: {
          const std::string value = reader.read_string();
          if (value.find('"') != std::string::npos) break;  // cut at the quote by design
          if (ItemReader(write_items({value})).read_string() != value)
            defect("a string does not read back: " + value);
        }
      }
    } catch (const RuntimeError& error) {
      expect_code(error, {error_code::input_past_end, error_code::overflow,
                          error_code::type_mismatch, error_code::string_too_long});
      return;
    }
  }
}

// ---- the configuration file

// Saves a notes template (white on blue) into the console's home directory.
inline void save_notes_template(Console& console) {
  Session session(console);
  session.config.text_foreground = 15;
  session.config.text_background = 1;
  draw_notes_template(session);
  console.save_picture(notes_template_file, 0, text_cells_bytes);
}

// A home with what the first screens read: the title picture, the notes template and the two
// notes files of the main menu, made once, so that a configuration can be tried on the whole
// program.
inline const fs::path& configuration_home() {
  static WorkDirectory work("configuration");
  static const bool filled = [] {
    HeadlessHost host;
    Console console(host, FileSystem(work.path()));
    save_notes_template(console);
    console.set_mode(ScreenMode::graphics320);
    console.draw_circle(160, 100, 50);
    console.save_picture("KTB.pic", 0, video_memory_bytes);
    const std::string notes =
        "2\r\n2\r\n\"*HEADING\"\r\n\"A paragraph, long enough to wrap onto a "
        "second line of the page when it is shown.\"\r\n1\r\n\"Page two\"\r\n";
    write_bytes(work.path() / "data" / "Intro.NTS", notes);
    write_bytes(work.path() / "data" / "Compet.NTS", notes);
    return true;
  }();
  (void)filled;
  return work.path();
}

inline bool same_real(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::fabs(a); }

// The input is CONFIG.KTB. A failed read leaves the file as it was; a good one rewrites it so that
// it reads back the same. Then the program starts with it, opens the introduction and the
// competition notes and ends: every failure must end in the error box, never escape the program.
inline void check_configuration(std::string_view input) {
  const fs::path& home = configuration_home();
  const fs::path config_file = home / std::string(configuration_file_name);
  write_bytes(config_file, input);
  const FileSystem files(home);
  ConfigurationRecord record;
  try {
    read_configuration(files, record);
  } catch (const RuntimeError& error) {
    expect_code(error, {error_code::input_past_end, error_code::overflow, error_code::type_mismatch,
                        error_code::string_too_long});
    if (file_bytes(config_file) != input) defect("a failed configuration read changed the file");
  }
  if (file_bytes(config_file) == input) {
    // Not rewritten: only an error may have stopped it.
  } else if (record.title.find('"') == std::string::npos &&
             record.printer_type.find('"') == std::string::npos &&
             record.data_directory.path.find('"') == std::string::npos) {
    // (The writer escapes nothing: a string holding a quote is cut there when read back, and the
    // items after it shift.)
    ConfigurationRecord again;
    try {
      read_configuration(files, again);
    } catch (const RuntimeError& error) {
      defect(std::string("the rewritten configuration does not read: ") + error.what());
    }
    if (again.title != record.title || again.reserved != record.reserved ||
        !same_real(record.speed, again.speed) ||
        !same_real(record.text_foreground, again.text_foreground) ||
        !same_real(record.text_background, again.text_background) ||
        !same_real(record.menu_colour, again.menu_colour) ||
        again.printer_type != record.printer_type ||
        again.data_directory.path != record.data_directory.path)
      defect("the rewritten configuration reads back different");
  }

  write_bytes(config_file, input);
  HeadlessHost host(
      parse_key_script("{Enter}{PgDn}{Esc}{Down}{Down}{Down}{Down}{Enter}{Esc}{Esc}"));
  Console console(host, FileSystem(home));
  console.set_fixed_seed(1);
  try {
    run_program(console);
  } catch (const SessionEnded&) {
  } catch (const RuntimeError& error) {
    defect(std::string("a run-time error escaped the error handler: ") + error.what());
  }
}

// ---- the notes file and the viewer

inline const fs::path& notes_home() {
  static WorkDirectory work("notes");
  static const bool template_saved = [] {
    HeadlessHost host;
    Console console(host, FileSystem(work.path()));
    save_notes_template(console);
    return true;
  }();
  (void)template_saved;
  return work.path();
}

// The input is a notes file in the data directory: read into the page store and shown from page 1,
// a few pages turned, then Esc.
inline void check_notes_file(std::string_view input) {
  const fs::path& home = notes_home();
  write_bytes(home / "data" / "FUZZ.NTS", input);
  HeadlessHost host(parse_key_script("{PgDn}{PgDn}{PgUp}{PgDn}{Esc}"));
  Console console(host, FileSystem(home));
  Session session(console);
  session.config.text_foreground = 14;
  session.config.text_background = 1;
  session.config.data_directory.path = "DATA\\";
  try {
    view_notes(session, "FUZZ.NTS", "FUZZED NOTES");
  } catch (const RuntimeError& error) {
    expect_code(error, {error_code::input_past_end, error_code::overflow, error_code::type_mismatch,
                        error_code::string_too_long, error_code::subscript_out_of_range});
  } catch (const SessionEnded&) {
    defect("the viewer did not leave on Esc");
  }
}

// ---- pictures

// The input is a picture file, loaded at the start of each text page and onto the graphics screen.
// A load puts the picture's bytes at its offset and touches nothing else; a loaded picture saves
// back as the same file.
inline void check_picture(std::string_view input) {
  static WorkDirectory work("picture");
  write_bytes(work.path() / "FUZZ.PIC", input);
  HeadlessHost host;
  Console console(host, FileSystem(work.path()));
  for (const ScreenMode mode : {ScreenMode::text80, ScreenMode::graphics320}) {
    for (const std::size_t offset : {std::size_t{0}, text_page_bytes, 3 * text_page_bytes}) {
      if (mode == ScreenMode::graphics320 && offset != 0) continue;
      console.set_mode(mode);
      VideoMemory& memory = console.video_memory();
      for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i * 7 + 1);
      const VideoMemory before = memory;
      try {
        console.load_picture("FUZZ.PIC", offset);
      } catch (const RuntimeError& error) {
        expect_code(error, {error_code::bad_file_mode, error_code::input_past_end,
                            error_code::overflow, error_code::illegal_function_call});
        if (memory != before) defect("a failed picture load changed video memory");
        continue;
      }
      const std::size_t length =
          static_cast<std::uint8_t>(input[5]) |
          (static_cast<std::size_t>(static_cast<std::uint8_t>(input[6])) << 8);
      for (std::size_t i = 0; i < memory.size(); ++i) {
        const bool inside = i >= offset && i < offset + length;
        const std::uint8_t expected =
            inside ? static_cast<std::uint8_t>(input[7 + i - offset]) : before[i];
        if (memory[i] != expected) defect("picture byte " + std::to_string(i) + " loaded wrong");
      }
      console.save_picture("SAVED.PIC", offset, length);
      const std::string saved = file_bytes(work.path() / "SAVED.PIC");
      if (saved.substr(5) != input.substr(5, 2 + length))
        defect("a loaded picture does not save back");
    }
  }
}

// The input is the match-maker's screen image. Effect 9 leaves page 0 holding the image (zeros past
// its end); another effect leaves the screen alone.
inline void check_reveal(std::string_view input) {
  static WorkDirectory work("reveal");
  write_bytes(work.path() / "MatchScr.BAS", input);
  for (const int effect : {9, 3}) {
    HeadlessHost host;
    Console console(host, FileSystem(work.path()));
    Session session(console);
    VideoMemory& memory = console.video_memory();
    for (std::size_t i = 0; i < memory.size(); ++i)
      memory[i] = static_cast<std::uint8_t>(i * 5 + 3);
    const VideoMemory before = memory;
    try {
      reveal_screen_image(session, "MatchScr.BAS", effect);
    } catch (const RuntimeError& error) {
      expect_code(error, {error_code::bad_file_mode, error_code::input_past_end,
                          error_code::overflow, error_code::illegal_function_call});
      if (memory != before) defect("a failed reveal changed video memory");
      continue;
    }
    const std::string image = console.read_picture_data("MatchScr.BAS");
    for (std::size_t i = 0; i < memory.size(); ++i) {
      std::uint8_t expected = before[i];
      if (effect == 9 && i < text_cells_bytes)
        expected = i < image.size() ? static_cast<std::uint8_t>(image[i]) : 0;
      if (memory[i] != expected) defect("screen byte " + std::to_string(i) + " revealed wrong");
    }
  }
}

// ---- the fuzz entries

// Runs a target on one libFuzzer input; a defect or an exception of another kind aborts, so that
// libFuzzer keeps the input.
template <typename Target>
int run_fuzz_input(Target target, const std::uint8_t* data, std::size_t size) {
  try {
    target(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Defect& found) {
    std::fprintf(stderr, "DEFECT: %s\n", found.what());
    std::abort();
  } catch (const std::exception& other) {
    std::fprintf(stderr, "DEFECT: exception escaped: %s\n", other.what());
    std::abort();
  }
  return 0;
}

}  // namespace tw::fuzz
