// Finding and filling the program's home directory.
#include "host/home_directory.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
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

bool all_digits(const std::string& name, std::size_t start, std::size_t end) {
  if (start >= end || end > name.size()) return false;
  for (std::size_t i = start; i < end; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// The process id written in a leftover's name from `pid_start` to `pid_end`, when it is one.
std::optional<pid_t> pid_in_name(const std::string& name, std::size_t pid_start,
                                 std::size_t pid_end) {
  if (pid_start >= pid_end || pid_end > name.size()) return std::nullopt;
  pid_t pid = 0;
  for (std::size_t i = pid_start; i < pid_end; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return std::nullopt;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

bool process_is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// ".<name>.<pid>.<n>.tmp": the process id of a temporary file of an atomic write.
std::optional<pid_t> temporary_file_pid(const std::string& name) {
  const std::string suffix = ".tmp";
  if (name.size() < 8 || name[0] != '.' ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  const std::size_t counter_dot = name.rfind('.', name.size() - suffix.size() - 1);
  if (counter_dot == std::string::npos || counter_dot == 0) return std::nullopt;
  if (!all_digits(name, counter_dot + 1, name.size() - suffix.size())) return std::nullopt;
  const std::size_t pid_dot = name.rfind('.', counter_dot - 1);
  if (pid_dot == std::string::npos || pid_dot == 0) return std::nullopt;
  return pid_in_name(name, pid_dot + 1, counter_dot);
}

// Reads the folder's names with readdir: this runs on the home at every start, and only hidden
// names are candidates, so no path is made for the rest.
void remove_dead_temporary_files(const fs::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] != '.') continue;
    const std::string name = entry->d_name;
    const std::optional<pid_t> pid = temporary_file_pid(name);
    if (!pid || !process_is_gone(*pid)) continue;
    std::error_code ignored;
    const fs::path file = folder / name;
    if (fs::is_regular_file(file, ignored)) fs::remove(file, ignored);
  }
  ::closedir(listing);
}

// The delivered tree copied into `to` (which must not exist), every folder and file the user's
// own: made with the user's normal modes whatever the delivered ones are.
void copy_tree_as_own(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    if (entry.is_directory())
      fs::create_directory(target);
    else if (entry.is_regular_file())
      copy_as_own_file(entry.path(), target);
  }
}

bool holds_files(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && !fs::is_empty(path, ec) && !ec;
}

// The one line for a home that cannot be made where it was looked for: what to do instead.
[[noreturn]] void cannot_make_home(const fs::path& home, const std::string& why) {
  throw std::runtime_error("cannot make the home directory " + home.string() + " (" + why +
                           "): name a writable one with --home DIR, or set XDG_DATA_HOME");
}

}  // namespace

namespace {

// In a home: a start that filled it saw another start's staging folder beside it, which a kill may
// yet leave behind; every start looks beside the home again until none is left.
constexpr const char* staging_check_marker = ".tarnwick-check-staging";

fs::path home_target(const fs::path& home) {
  fs::path target = fs::absolute(home).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  return target;
}

// Removes the staging folders that killed first starts left beside the home; returns whether a
// live start's staging folder remains. Lists the home's parent, which may be large (/tmp).
bool remove_dead_staging_folders(const fs::path& home) {
  const fs::path target = home_target(home);
  const std::string staging_start = "." + target.filename().string() + ".filling-";
  bool live_staging = false;
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(staging_start, 0) != 0) continue;
    const std::optional<pid_t> pid = pid_in_name(name, staging_start.size(), name.size());
    std::error_code ignored;
    if (!pid || !it->is_directory(ignored) || it->is_symlink(ignored)) continue;
    if (process_is_gone(*pid))
      fs::remove_all(it->path(), ignored);
    else if (*pid != ::getpid())
      live_staging = true;
  }
  return live_staging;
}

void mark_staging_check(const fs::path& home) {
  std::ofstream(home / staging_check_marker, std::ios::binary | std::ios::app);
}

void remove_dead_temporary_files_in_home(const fs::path& home) {
  for (const char* folder : {"", "prints", "data"}) remove_dead_temporary_files(home / folder);
}

}  // namespace

void remove_dead_leftovers(const fs::path& home) {
  remove_dead_temporary_files_in_home(home);
  remove_dead_staging_folders(home);
}

fs::path default_home() {
  fs::path current = fs::current_path();
  if (FileSystem(current).exists(configuration_file_name)) return current;
  fs::path data_home = environment_path("XDG_DATA_HOME");
  if (data_home.empty() || data_home.is_relative()) {  // a relative value is to be ignored
    fs::path user_home = environment_path("HOME");
    if (user_home.empty())
      throw std::runtime_error(
          "no home directory: $HOME is not set; name one with --home DIR, or set XDG_DATA_HOME");
    data_home = user_home / ".local" / "share";
  }
  return data_home / "tarnwick";
}

void prepare_home(const fs::path& home, const fs::path& delivered_dir) {
  prepare_home(home, delivered_dir, std::cerr);
}

void prepare_home(const fs::path& home, const fs::path& delivered_dir, std::ostream& notices) {
  std::error_code ec;
  remove_dead_temporary_files_in_home(home);
  if (fs::exists(home, ec) && !is_empty_directory(home)) {
    // Staging folders beside a filled home are looked for only while its marker says a start that
    // filled it saw one of another start (the parent may be large: /tmp); a killed first start
    // leaves no home, so the next start fills it and looks.
    if (fs::exists(home / staging_check_marker, ec) && !remove_dead_staging_folders(home))
      fs::remove(home / staging_check_marker, ec);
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
  remove_dead_staging_folders(home);
  const fs::path target = home_target(home);
  fs::create_directories(target.parent_path(), ec);
  if (ec) cannot_make_home(target, ec.message());
  fs::path staging = target.parent_path() /
                     ("." + target.filename().string() + ".filling-" + std::to_string(::getpid()));
  fs::remove_all(staging, ec);
  bool filled_by_another_start = false;
  try {
    copy_tree_as_own(delivered_dir, staging);
    // Another start that filled the home meanwhile cannot see this staging folder any more: it is
    // marked for the starts to come, in case a kill leaves it.
    if (holds_files(target)) mark_staging_check(target);
    for (const char* list : {".stamp", earlier_deliveries_file, delivery_checksums_file})
      fs::remove(staging / list, ec);  // the delivered tree's own lists, no program files
    write_manifest(manifest_of_delivery(delivered_dir), staging / delivery_manifest_file);
    fs::rename(staging, target, ec);  // replaces an empty home directory too
    filled_by_another_start = ec && holds_files(target);
    if (filled_by_another_start) {
      fs::remove_all(staging, ec);
    } else if (ec) {  // e.g. the home is a mount point: fill it in place
      fs::copy(staging, target, fs::copy_options::recursive);
      fs::remove_all(staging, ec);
    }
    // A start filling beside this one may be killed before it learns the home is filled: its
    // staging folder is looked for by the starts to come.
    if (!filled_by_another_start && remove_dead_staging_folders(target)) mark_staging_check(target);
  } catch (const std::exception& error) {
    fs::remove_all(staging, ec);
    const auto* file_error = dynamic_cast<const fs::filesystem_error*>(&error);
    if (file_error && (file_error->code() == std::errc::permission_denied ||
                       file_error->code() == std::errc::read_only_file_system))
      cannot_make_home(target, file_error->code().message());
    throw std::runtime_error(std::string("cannot fill the home directory: ") + error.what());
  }
  // Another start filled the home first: that home is the one, brought up to this delivery.
  if (filled_by_another_start) prepare_home(home, delivered_dir, notices);
}

}  // namespace tw
