#pragma once
// Where the delivered files (the program's own files and the study data that fill a new home) lie:
// found from the program's own location, so that an installed program can be moved with its prefix
// and a program run from its build tree uses that tree's files.

#include <filesystem>

namespace tw {

// The delivered tree for the program at `program_file`: <prefix>/share/tarnwick when the program
// is <prefix>/bin/tarnwick (the installed layout), else the "delivered" folder beside it (the build
// tree). When neither exists, the installed place, so that the error names where the files belong.
std::filesystem::path delivered_directory_for(const std::filesystem::path& program_file);

// delivered_directory_for the running program (/proc/self/exe).
std::filesystem::path delivered_directory();

}  // namespace tw
