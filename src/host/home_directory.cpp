// Finding and filling the program's home directory.
#include "host/home_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/files.h"
#include "host/home_upgrade.h"
#include "toolkit/configuration.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

fs::path environment_path(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? fs::path(value) : fs::path();
}

bool is_empty_directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && fs::is_empty(path, ec) && !ec;
}

}  // namespace

fs::path default_home() {
  fs::path current = fs::current_path();
  if (FileSystem(current).exists(configuration_file_name)) return current;
  fs::path data_home = environment_path("XDG_DATA_HOME");
  if (data_home.empty() || data_home.is_relative()) {  // a relative value is to be ignored
    fs::path user_home = environment_path("HOME");
    if (user_home.empty()) return current;
    data_home = user_home / ".local" / "share";
  }
  return data_home / "tarnwick";
}

void prepare_home(const fs::path& home, const fs::path& delivered_dir) {
  prepare_home(home, delivered_dir, std::cerr);
}

void prepare_home(const fs::path& home, const fs::path& delivered_dir, std::ostream& notices) {
  std::error_code ec;
  if (fs::exists(home, ec) && !is_empty_directory(home)) {
    // A home that holds files runs as it is without a delivery; with one, it receives what is new.
    if (!fs::is_directory(delivered_dir, ec)) return;
    try {
      upgrade_home(home, delivered_dir, notices);
    } catch (const std::exception& error) {
      // A home the user may not write (a read-only lab copy, say) still runs as it is.
      notices << "tarnwick: the home directory was not upgraded: " << error.what() << '\n';
    }
    return;
  }
  if (!fs::is_directory(delivered_dir, ec)) {
    throw std::runtime_error("the delivered program files are missing: " + delivered_dir.string());
  }
  // Fill a staging folder beside the home and rename it into place, so that an interrupted first
  // run leaves no half-filled home (which would never be filled again).
  fs::path target = fs::absolute(home).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  fs::create_directories(target.parent_path());
  fs::path staging = target.parent_path() /
                     ("." + target.filename().string() + ".filling-" + std::to_string(::getpid()));
  fs::remove_all(staging, ec);
  try {
    fs::copy(delivered_dir, staging, fs::copy_options::recursive);
    fs::remove(staging / ".stamp", ec);  // the build's marker, no program file
    fs::remove(staging / earlier_deliveries_file, ec);
    write_manifest(manifest_of_delivery(delivered_dir), staging / delivery_manifest_file);
    fs::rename(staging, target, ec);  // replaces an empty home directory too
    if (ec) {                           // e.g. the home is a mount point: fill it in place
      fs::copy(staging, target, fs::copy_options::recursive);
      fs::remove_all(staging, ec);
    }
  } catch (const fs::filesystem_error& error) {
    fs::remove_all(staging, ec);
    throw std::runtime_error(std::string("cannot fill the home directory: ") + error.what());
  }
}

}  // namespace tw
