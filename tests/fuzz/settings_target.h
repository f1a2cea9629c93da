#pragma once
// The fuzz target of tarnwick.ini, apart from the others because its reader lives with the
// program entry (src/app), which the other targets do not link.

#include <stdexcept>
#include <string_view>

#include "app/program_settings.h"
#include "fuzz_targets.h"

namespace tw::fuzz {

// The input is tarnwick.ini: read, or refused with std::runtime_error naming the file.
inline void check_program_settings(std::string_view input) {
  static WorkDirectory work("program_settings");
  const fs::path file = work.path() / program_settings_file;
  write_bytes(file, input);
  try {
    const ProgramFileSettings settings = read_program_settings(file);
    if (settings.printer_time_limit.count() < 1 || settings.printer_time_limit.count() > 3600)
      defect("a printer time limit out of range was taken");
  } catch (const std::runtime_error& refused) {
    if (std::string_view(refused.what()).find(file.string()) == std::string_view::npos)
      defect(std::string("a refusal that does not name the file: ") + refused.what());
  }
}

}  // namespace tw::fuzz
