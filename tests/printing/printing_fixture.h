#pragma once
// A headless console with a recording printer for the printing tests, and the printer codes of
// each printer type written out as the printers define them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/video_memory.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/printer_sinks.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/watching_host.h"
#include "toolkit/session.h"

namespace tw::testing_printing {

using namespace std::string_literals;

struct Codes {
  std::string printer_type;
  std::string underline_on, underline_off, page_eject, italic_on, italic_off;
};

// Epson ESC codes, HP PCL, and no codes at all for a type the program does not know.
inline const std::vector<Codes>& every_printer_type() {
  static const std::vector<Codes> types = {
      {"Epson", "\x1B-\x01"s, "\x1B-\0"s, "\x0C"s,
       "\x1B"
       "4"s,
       "\x1B"
       "5"s},
      {"Laser", "\x1B&dD"s, "\x1B&d@"s, "\x1B&l0H"s, "\x1B(s1S"s, "\x1B(s0S"s},
      {"Star", "", "", "", "", ""},
  };
  return types;
}

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

using tw::testing::error_code_of;
using tw::testing::no_error;
using tw::testing::WatchingHost;

// A recording printer that also calls `on_job_begun` as a job begins.
class WatchingSink : public TestPrinterSink {
 public:
  std::function<void()> on_job_begun;
  void begin_job(const std::string& job_name) override {
    if (on_job_begun) on_job_begun();
    TestPrinterSink::begin_job(job_name);
  }
};

struct PrintingTest : ::testing::Test {
  std::filesystem::path dir = fresh_directory();
  WatchingHost host;
  Console console{host, FileSystem(dir)};
  Session session{console};
  std::shared_ptr<WatchingSink> printer = std::make_shared<WatchingSink>();
  std::vector<std::string> screens_at_keys;  // the cells of page 0 at each wait for a key

  PrintingTest() {
    session.config.title = "TARNWICK";
    session.config.printer_type = "Epson";
    session.config.data_directory.path = "DATA\\";
    console.printer().set_sink(printer);
    host.on_key_wanted = [this](Console& c) {
      const auto& memory = std::as_const(c).video_memory();
      screens_at_keys.emplace_back(
          reinterpret_cast<const char*>(&memory[text_cell_offset(0, 1, 1)]), text_cells_bytes);
    };
  }

  static std::filesystem::path fresh_directory() {
    const auto path = tw::testing::fresh_test_directory();
    std::filesystem::create_directories(path / "data");
    return path;
  }
  void write_data_file(const std::string& name, const std::string& bytes) {
    tw::testing::write_file(dir / "data" / name, bytes);
  }
  void keys(const std::string& script) { host.append_script(parse_key_script(script)); }

  // Text and attribute of a screen seen at a wait for a key.
  static std::string text_of(const std::string& screen, int row, int column, int length) {
    std::string out;
    for (int c = column; c < column + length; ++c)
      out.push_back(screen[text_cell_offset(0, row, c)]);
    return out;
  }
  static std::uint8_t attribute_of(const std::string& screen, int row, int column) {
    return static_cast<std::uint8_t>(screen[text_cell_offset(0, row, column) + 1]);
  }
  std::string text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c)
      out.push_back(static_cast<char>(console.video_memory()[text_cell_offset(0, row, c)]));
    return out;
  }
  std::uint8_t attribute(int row, int column) const {
    return console.video_memory()[text_cell_offset(0, row, column) + 1];
  }
};

}  // namespace tw::testing_printing
