#pragma once
// Files for tests: a fresh directory for the running test, apart from every other test's (tests
// run in parallel, and several build trees may run the same suite at once), and reading and
// writing whole files. No test writes anywhere else.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace tw::testing {

// The fresh directory of a test: named after the test and this process.
inline std::filesystem::path test_directory_of(const ::testing::TestInfo& test) {
  return std::filesystem::temp_directory_path() / "tarnwick_tests" /
         (std::string(test.test_suite_name()) + "." + test.name() + "-" +
          std::to_string(::getpid()));
}

// Removes a passing test's fresh directory when the test ends, so that repeated runs leave nothing
// behind; a failing test's directory stays to be looked at.
class FreshDirectoryRemover : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (test.result() == nullptr || test.result()->Failed()) return;
    std::error_code ignored;
    std::filesystem::remove_all(test_directory_of(test), ignored);
  }
};

inline const bool fresh_directory_remover_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDirectoryRemover);
  return true;
}();

// An empty directory for the running test, apart from every other test's, created afresh.
inline std::filesystem::path fresh_test_directory() {
  const auto dir = test_directory_of(*::testing::UnitTest::GetInstance()->current_test_info());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The bytes of a file; empty when there is no such file.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as the whole file, making its directory first when there is none.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tw::testing
