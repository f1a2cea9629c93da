#pragma once
// DOS file names on the host file system. A name is a data directory prefix plus a file name
// ("C:\TARNWICK\CH1.PLT"), or a bare name in the program's home directory. Backslashes separate
// components, names match regardless of case one component at a time, and a drive letter maps to a
// host directory ("C:" is the home directory unless mapped otherwise).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tw {

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path home);

  const std::filesystem::path& home() const { return home_; }
  // Maps drive `letter` (either case) to a host directory.
  void map_drive(char letter, std::filesystem::path directory);

  // The host path for a DOS name: each existing component found regardless of case, a missing last
  // component kept as spelled. Raises 64 (bad name), 71 (drive not mapped), 76 (directory missing).
  std::filesystem::path resolve(std::string_view dos_name) const;

  // The whole file as bytes. Raises 53 when it does not exist, 76 when its directory does not,
  // 75 when it cannot be read.
  std::string read_file(std::string_view dos_name) const;
  // Replaces the file with `bytes` atomically: a temporary file beside it, then a rename, so a crash
  // or a full disk leaves the previous file whole. Raises 70 when writing is refused, 76 when the
  // directory does not exist, 75 on any other failure.
  void write_file(std::string_view dos_name, std::string_view bytes) const;
  bool exists(std::string_view dos_name) const;

 private:
  std::filesystem::path home_;
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace tw
