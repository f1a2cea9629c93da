#pragma once
// Where printouts are kept, and how the screen names that folder so that a student finds it.

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct PrintsFolder {
  std::filesystem::path path;
  // The folder as the user reads it: "~/Documents/Tarnwick" for one under their home.
  std::string shown;
};

// The user's documents folder as `xdg-user-dir DOCUMENTS` names it: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), or of the environment, "$HOME" at its
// start standing for the user's home. Nothing when none is named, when it is the home itself (the
// value that means "none") or when it is not an existing directory.
std::optional<std::filesystem::path> user_documents_folder();

// `path` as the user reads it: "~/..." when it lies in their home ($HOME), else the whole path.
std::string shown_path(const std::filesystem::path& path);

// The folder for printouts: `setting` (prints_folder in tarnwick.ini) when given, "~/..." being in
// the user's home and a relative path in the program's `home`; else "Tarnwick" in the user's
// documents folder when there is one; else the home's "prints". The folder is made when the first
// printout goes into it.
PrintsFolder choose_prints_folder(const std::filesystem::path& home,
                                  const std::optional<std::string>& setting);

}  // namespace tw
