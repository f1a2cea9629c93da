#pragma once
// Small passage files written straight into a test's data directory.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/items.h"

namespace tw::testing {

struct FixtureGap {
  std::string word;
  double row;
  double column;
};

struct FixturePage {
  std::vector<std::string> items;
  std::vector<FixtureGap> gaps;
};

// A passage file as the game reads it: the page count, then each page's item count, gap count,
// items and gap records.
inline std::string passage_text(const std::vector<FixturePage>& pages) {
  std::string out = write_items({Item{static_cast<float>(pages.size())}});
  for (const FixturePage& page : pages) {
    out += write_items({Item{static_cast<float>(page.items.size())}});
    out += write_items({Item{static_cast<float>(page.gaps.size())}});
    for (const std::string& item : page.items) out += write_items({Item{item}});
    for (const FixtureGap& gap : page.gaps)
      out += write_items({Item{gap.word}, Item{static_cast<float>(gap.row)},
                          Item{static_cast<float>(gap.column)}});
  }
  return out;
}

inline void write_passage(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace tw::testing
