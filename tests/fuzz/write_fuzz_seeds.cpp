// Writes the seeds of the game loaders' fuzz targets from the delivered data:
// <out>/<target>/whole and <out>/<target>/cut_in_half, for each of game_loader_targets().
//
//   write_fuzz_seeds DELIVERED_DIR OUT_DIR
#include <cstdio>
#include <filesystem>

#include "loader_targets.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_fuzz_seeds DELIVERED_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path delivered = argv[1];
  const fs::path out = argv[2];
  for (const tw::fuzz::GameLoaderTarget& target : tw::fuzz::game_loader_targets()) {
    const fs::path seed = delivered / target.seed_file;
    if (!fs::is_regular_file(seed)) {
      std::fprintf(stderr, "write_fuzz_seeds: %s: no delivered file %s\n", target.name.c_str(),
                   seed.string().c_str());
      return 1;
    }
    const std::string bytes = tw::fuzz::file_bytes(seed);
    tw::fuzz::write_bytes(out / target.name / "whole", bytes);
    tw::fuzz::write_bytes(out / target.name / "cut_in_half", bytes.substr(0, bytes.size() / 2));
  }
  return 0;
}
