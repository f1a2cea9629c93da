// The one way the builders write a delivered file.
#include <string>

#include "builders.h"
#include "console/errors.h"
#include "console/files.h"

namespace tw::build {

void write_delivered(const std::filesystem::path& directory, std::string_view name,
                     std::string_view bytes) {
  try {
    FileSystem(directory).write_file(name, bytes);
  } catch (const RuntimeError& e) {
    throw BuildError((directory / std::string(name)).string() + ": " + e.what());
  }
}

}  // namespace tw::build
