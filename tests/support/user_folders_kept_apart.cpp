// No test may print into the documents folder of the user who runs the suite: the program and
// every process a test starts look for the user's folders (user-dirs.dirs) in an empty place of the
// suite's own, so printouts go to the home's "prints" unless a test names another documents folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool user_folders_kept_apart = [] {
  const std::filesystem::path none = std::filesystem::temp_directory_path() / "tarnwick_tests" /
                                     ("no-user-folders-" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_HOME", none.c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  return true;
}();

}  // namespace
