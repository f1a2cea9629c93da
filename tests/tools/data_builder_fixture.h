#pragma once
// Runs the data builder itself on a copy of the data sources, so that a test can replace one
// source with a small fixture and see the build pass or fail with its message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/files.h"
#include "support/text.h"

namespace tw::testing {

struct BuildResult {
  int status;
  std::string messages;
};

class DataBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fresh_test_directory();
    std::filesystem::copy(std::filesystem::path(TARNWICK_SOURCE_DIR) / "data", source(),
                          std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path source() const { return root_ / "data"; }
  std::filesystem::path out() const { return root_ / "out"; }

  // Replaces the first `from` in the source `file` (under data/) with `to`; false when the source
  // does not hold `from`.
  bool change_source(const std::string& file, std::string_view from, std::string_view to) const {
    const std::filesystem::path path = source() / file;
    std::string text = read_file(path);
    if (!replace_first(text, from, to)) return false;
    write_file(path, text);
    return true;
  }

  BuildResult build() const {
    const std::filesystem::path log = root_ / "build.log";
    const std::string command = std::string("'") + TARNWICK_BUILDER + "' --source '" +
                                source().string() + "' --out '" + out().string() + "' >'" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return {status, read_file(log)};
  }

  std::filesystem::path root_;
};

}  // namespace tw::testing
