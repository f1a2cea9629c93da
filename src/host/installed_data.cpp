// Finding the delivered files from the program's own location.
#include "host/installed_data.h"

#include <system_error>

#include "console/files.h"
#include "toolkit/configuration.h"

#ifndef TARNWICK_DATA_FROM_BIN
#define TARNWICK_DATA_FROM_BIN "../share/tarnwick"
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

// A delivered tree holds the shipped configuration file at its top.
bool holds_delivery(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && FileSystem(dir).exists(configuration_file_name);
}

}  // namespace

fs::path delivered_directory_for(const fs::path& program_file) {
  const fs::path program_dir = program_file.parent_path();
  const fs::path installed = (program_dir / TARNWICK_DATA_FROM_BIN).lexically_normal();
  if (holds_delivery(installed)) return installed;
  const fs::path build_tree = program_dir / "delivered";
  if (holds_delivery(build_tree)) return build_tree;
  return installed;
}

fs::path delivered_directory() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) program = fs::current_path() / "tarnwick";
  return delivered_directory_for(program);
}

}  // namespace tw
