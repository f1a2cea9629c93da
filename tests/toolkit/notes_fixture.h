#pragma once
// Small notes files for the notes reader and viewer tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_directory.h"

namespace tw::testing_notes {

using Pages = std::vector<std::vector<std::string>>;

// A notes file in item syntax: the page count, then each page's item count and its items quoted,
// one a line with CR LF.
inline std::string notes_file_text(const Pages& pages) {
  std::string text = std::to_string(pages.size()) + "\r\n";
  for (const auto& page : pages) {
    text += std::to_string(page.size()) + "\r\n";
    for (const auto& item : page) text += "\"" + item + "\"\r\n";
  }
  return text;
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A fresh directory for the running test, apart from every other test's.
inline std::filesystem::path fresh_directory() { return tw::testing::fresh_test_directory(); }

}  // namespace tw::testing_notes
