/*
 * Works out the folder for printouts and the text that names it on screen. A non-empty setting
 * decides first, then the user's documents folder, then a folder in the program's own home; the
 * chosen path is normalised and passed to shown_path, which shortens it against $HOME. Paths are
 * compared as text, so symbolic links are not followed. Nothing here creates a folder, and the
 * environment is read afresh on each call.
 */
#include "host/prints_folder.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

namespace {

// The user's home, $HOME, as a plain absolute path; empty when it is not set.
fs::path user_home() {
  const char* value = std::getenv("HOME");
  // A relative $HOME counts as unset.
  if (value == nullptr || *value != '/') return {};
  fs::path home = fs::path(value).lexically_normal();
  if (home.has_filename() || home == "/") return home;
  return home.parent_path();  // "/home/ann/" is "/home/ann"
}

// A value of user-dirs.dirs: a double-quoted string with backslash escapes, "$HOME" at its start
// standing for the user's home. Nothing for a value of another shape.
std::optional<fs::path> user_dir_value(std::string_view quoted, const fs::path& home) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  std::string value;
  std::size_t at = 1;
  for (; at < quoted.size() && quoted[at] != '"'; ++at) {
    // A backslash is dropped and the next character kept, so an escaped quote does not end the
    // value.
    if (quoted[at] == '\\' && at + 1 < quoted.size()) ++at;
    value += quoted[at];
  }
  if (at >= quoted.size()) return std::nullopt;  // no closing quote
  constexpr std::string_view home_variable = "$HOME";
  // The name must end there or at a slash: "$HOME/Docs" is expanded, while "$HOMER/Docs" falls
  // through and is refused as not absolute.
  if (value.compare(0, home_variable.size(), home_variable) == 0 &&
      (value.size() == home_variable.size() || value[home_variable.size()] == '/')) {
    if (home.empty()) return std::nullopt;
    return fs::path(home.string() + value.substr(home_variable.size()));
  }
  if (value.empty() || value.front() != '/') return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::optional<fs::path> user_documents_folder() {
  const fs::path home = user_home();
  std::optional<fs::path> documents;
  // Only a starting value: a usable entry in user-dirs.dirs replaces it below.
  if (const char* named = std::getenv("XDG_DOCUMENTS_DIR"); named != nullptr && *named == '/')
    documents = fs::path(named);
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const fs::path config = config_home != nullptr && *config_home == '/' ? fs::path(config_home)
                          : home.empty()                                ? fs::path()
                                                                        : home / ".config";
  if (!config.empty()) {
    std::ifstream dirs(config / "user-dirs.dirs");
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(dirs, line);) {
      const auto start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
      std::string_view value(line);
      value.remove_prefix(start + key.size());
      // A malformed entry leaves the earlier value standing.
      if (const auto folder = user_dir_value(value, home)) documents = folder;  // the last counts
    }
  }
  if (!documents) return std::nullopt;
  const fs::path folder = documents->lexically_normal();
  // Normalising keeps a trailing slash, so "$HOME/" arrives as "/home/ann/" and needs the second
  // comparison.
  if (!home.empty() && (folder == home || folder == home / "")) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

std::string shown_path(const fs::path& path) {
  std::error_code ec;
  fs::path whole = fs::absolute(path, ec).lexically_normal();
  if (ec) whole = path;
  // Drops a trailing slash, "/" itself excepted.
  if (!whole.has_filename() && whole.has_parent_path() && whole != "/") whole = whole.parent_path();
  const fs::path home = user_home();
  if (home.empty() || home == "/") return whole.string();
  const fs::path inside = whole.lexically_relative(home);
  // "/home/anna" relative to "/home/ann" is "../anna", so a mere shared prefix does not count as
  // inside.
  if (inside.empty() || *inside.begin() == "..") return whole.string();
  return inside == "." ? "~" : "~/" + inside.string();
}

PrintsFolder choose_prints_folder(const fs::path& home, const std::optional<std::string>& setting) {
  fs::path folder;
  if (setting && !setting->empty()) {
    const std::string& named = *setting;
    // For "~" the min gives substr(1), an empty rest; "~/x" gives "x". Without a usable $HOME, "~"
    // is an ordinary folder name under `home`.
    if ((named == "~" || named.compare(0, 2, "~/") == 0) && !user_home().empty())
      folder = user_home() / named.substr(std::min<std::size_t>(2, named.size()));
    else
      folder = home / named;  // an absolute path stays as it is
  } else if (const auto documents = user_documents_folder()) {
    folder = *documents / "Tarnwick";
  } else {
    folder = home / "prints";
  }
  folder = folder.lexically_normal();
  return {folder, shown_path(folder)};
}

}  // namespace tw
