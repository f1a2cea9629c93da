#pragma once
// A fresh temporary directory for the running test, apart from every other test's: tests run in
// parallel, and several build trees may run the same suite at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tw::testing {

inline std::filesystem::path fresh_test_directory() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::temp_directory_path() / "tarnwick_tests" /
                   (std::string(test->test_suite_name()) + "." + test->name() + "-" +
                    std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace tw::testing
