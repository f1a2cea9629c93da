#pragma once
// A headless console and session for testing a screen or a game: a fresh home directory with a
// data directory, the shipped colours, the delivered data files a test asks for, every tone the
// speaker plays, and snapshots of the screen at each scripted key.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/key_script.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/screen_recorder.h"
#include "support/sound_recorders.h"
#include "toolkit/session.h"

namespace tw::testing {

// `HostType` is the headless host the console runs on: the screen recorder, or a host of a game's
// own tests that reads the screen as it goes.
template <class HostType = testing_shell::ScreenRecorder>
struct BasicGameHarness {
  std::filesystem::path home = fresh_test_directory();
  std::filesystem::path data = home / "DATA";
  HostType host;
  ToneRecorder sound;
  Console console{host, FileSystem(home)};
  Session session{console};

  BasicGameHarness() {
    std::filesystem::create_directories(data);
    host.set_sound_sink(&sound);
    console.set_fixed_seed(1);
    session.config.title = "TARNWICK";
    session.config.speed = 10;
    session.config.text_foreground = 14;
    session.config.text_background = 1;
    session.config.menu_colour = 11;
    session.config.printer_type = "Epson";
    session.config.data_directory.path = "DATA\\";
  }

  // Copies delivered files of the data directory (`data_files`) and of the program's own
  // directory (`program_files`) from the build's delivered folder into this home.
  void deliver(const std::vector<std::string>& data_files,
               const std::vector<std::string>& program_files = {}) {
    const std::filesystem::path delivered = TARNWICK_DELIVERED_DIR;
    for (const std::string& name : data_files)
      std::filesystem::copy_file(delivered / "data" / name, data / name,
                                 std::filesystem::copy_options::overwrite_existing);
    for (const std::string& name : program_files)
      std::filesystem::copy_file(delivered / name, home / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // Runs `screen` with `keys` (key-script syntax) typed one at a time as it asks for them.
  // Returns normally when the screen returns; when the screen still waits for a key after the
  // script is used up, the run ends with SessionEnded, which is caught here and reported.
  bool run(const std::function<void(Session&)>& screen, const std::string& keys) {
    host.append_script(parse_key_script(keys));
    try {
      screen(session);
    } catch (const SessionEnded&) {
      return false;  // the screen was still waiting for keys
    }
    return true;
  }
};

using GameHarness = BasicGameHarness<>;

}  // namespace tw::testing
