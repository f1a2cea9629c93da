// The data builder: turns the readable sources under data/ into the delivered files.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Builds Tarnwick's delivered data from its sources"};
  std::string source, out;
  app.add_option("--source", source)->required();
  app.add_option("--out", out)->required();
  CLI11_PARSE(app, argc, argv);
  std::filesystem::create_directories(out);
  return 0;
}
