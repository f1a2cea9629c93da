#pragma once
// The program's home directory: where its own files live (CONFIG.KTB, the pictures, the clue
// file) and, in its "data" folder, the study data. It plays the part of the current directory of
// a DOS program.

#include <filesystem>
#include <ostream>

namespace tw {

// The current directory when it holds a configuration file (any case of "CONFIG.KTB"), so that a
// copy of the program's files can be run where it lies; else $XDG_DATA_HOME/tarnwick, or
// ~/.local/share/tarnwick when that variable is not set. Without either variable there is no
// place for a home: std::runtime_error, saying to name one with --home DIR or XDG_DATA_HOME.
std::filesystem::path default_home();

// On the first run, when `home` does not exist or is empty: creates it and copies the delivered
// tree into it (program files at the top, study data in "data") with the manifest of what it
// received. The shipped configuration names the data directory "DATA\", which resolves to that
// folder below the home directory. A home that holds files is upgraded to the delivery
// (upgrade_home: new files added, files as delivered replaced, changed ones kept and named on
// `notices`, by default stderr). Throws std::runtime_error when the delivered tree is missing for a
// new home or a copy fails; a home that cannot be made where it is (a $HOME that is missing, not
// writable or no directory) gets one line that names --home DIR and XDG_DATA_HOME.
// Removes first what killed runs left behind (remove_dead_leftovers).
void prepare_home(const std::filesystem::path& home, const std::filesystem::path& delivered_dir);
void prepare_home(const std::filesystem::path& home, const std::filesystem::path& delivered_dir,
                  std::ostream& notices);

// Removes the leftovers of runs that were killed, and only those of processes that are gone: the
// hidden temporary files of atomic writes (".<name>.<pid>.<n>.tmp") in the home, its prints and
// data folders, and the staging folder of an interrupted first run (".<home>.filling-<pid>")
// beside the home. Nothing else is touched; a failure to remove one is passed over.
void remove_dead_leftovers(const std::filesystem::path& home);

}  // namespace tw
