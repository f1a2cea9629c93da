// The program's layers as the build draws them (cmake/layers.cmake): every include of a source
// under src/ points into its own layer or one below it, and the core's libraries need nothing of
// the host machine. The build already refuses an upward include; this says which rule a file
// breaks, also for the browser's files, which only the browser build compiles.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each layer, with the layers its files may include (its own among them).
const std::map<std::string, std::set<std::string>> allowed_includes = {
    {"console", {"console"}},
    {"toolkit", {"console", "toolkit"}},
    {"printing", {"console", "toolkit", "printing"}},
    {"games", {"console", "toolkit", "printing", "games"}},
    {"shell", {"console", "toolkit", "printing", "games", "shell"}},
    {"host", {"console", "toolkit", "host"}},
    {"app", {"console", "toolkit", "printing", "games", "shell", "host", "app"}},
    {"classroom", {"console", "toolkit", "printing", "games", "host", "classroom"}},
};

struct Include {
  fs::path file;
  int line;
  std::string text;  // as written between the quotes
};

std::vector<Include> quoted_includes(const fs::path& file) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, include_line)) found.push_back({file, number, match[1]});
  }
  return found;
}

std::string where(const Include& include) {
  return fs::relative(include.file, TARNWICK_SOURCE_DIR).string() + ":" +
         std::to_string(include.line) + ": \"" + include.text + "\"";
}

TEST(Layers, EveryIncludePointsIntoItsOwnLayerOrOneBelow) {
  const fs::path src = fs::path(TARNWICK_SOURCE_DIR) / "src";
  int files_read = 0;
  for (const auto& [layer, allowed] : allowed_includes) {
    for (const auto& entry : fs::recursive_directory_iterator(src / layer)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      ++files_read;
      for (const Include& include : quoted_includes(entry.path())) {
        const auto slash = include.text.find('/');
        // A bare name is a file beside the includer; a path names its layer first.
        if (slash == std::string::npos) continue;
        const std::string target = include.text.substr(0, slash);
        EXPECT_NE(target, "..") << where(include) << ": a path out of the layer";
        EXPECT_TRUE(allowed.contains(target))
            << where(include) << ": " << layer << "/ may not include " << target << "/";
      }
    }
  }
  EXPECT_GT(files_read, 0) << "no sources under " << src;
}

std::string undefined_symbols(const fs::path& library) {
  const std::string command = "nm -u '" + library.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  return output;
}

TEST(Layers, TheCoreLinksNoLibraryOfTheHostMachine) {
  static const std::regex host_library_symbol(
      R"( U (gz|png_|cairo_|SDL_|initscr|newterm|wrefresh))");
  for (const char* layer : {"console", "toolkit", "printing", "games", "shell"}) {
    const fs::path library =
        fs::path(TARNWICK_BUILD_DIR) / ("libtarnwick_" + std::string(layer) + ".a");
    ASSERT_TRUE(fs::exists(library)) << library;
    const std::string symbols = undefined_symbols(library);
    std::smatch match;
    EXPECT_FALSE(std::regex_search(symbols, match, host_library_symbol))
        << layer << " needs " << match.str() << " from a library of the host machine";
  }
}

// The class server's libraries (Boost, OpenSSL, the databases) are its own: no source of another
// layer includes their headers, and no other layer's library needs their symbols.
TEST(Layers, OnlyTheClassServerUsesBoostAndTheDatabases) {
  static const std::regex server_header(
      R"re(^\s*#\s*include\s*<(boost/|openssl/|sqlite3\.h|libpq-fe\.h|nlohmann/|qrencode\.h))re");
  const fs::path src = fs::path(TARNWICK_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    if (fs::relative(entry.path(), src).begin()->string() == "classroom") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      EXPECT_FALSE(std::regex_search(line, server_header))
          << fs::relative(entry.path(), TARNWICK_SOURCE_DIR).string() << ":" << number << ": "
          << line << ": only src/classroom/ may use the class server's libraries";
  }
  static const std::regex server_symbol(R"( U (_ZN5boost|sqlite3_|PQ|SSL_|EVP_|QRcode_))");
  for (const char* layer : {"console", "toolkit", "printing", "games", "shell", "host", "app"}) {
    const fs::path library =
        fs::path(TARNWICK_BUILD_DIR) / ("libtarnwick_" + std::string(layer) + ".a");
    ASSERT_TRUE(fs::exists(library)) << library;
    const std::string symbols = undefined_symbols(library);
    std::smatch match;
    EXPECT_FALSE(std::regex_search(symbols, match, server_symbol))
        << layer << " needs " << match.str() << ", a library of the class server";
  }
}

}  // namespace
}  // namespace tw
