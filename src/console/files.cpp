// DOS file names on the host file system. (Being written: case-insensitive lookup, drives, errors.)
#include "console/files.h"

#include <fstream>
#include <sstream>

#include "console/errors.h"

namespace tw {

FileSystem::FileSystem(std::filesystem::path home) : home_(std::move(home)) {}

void FileSystem::map_drive(char letter, std::filesystem::path directory) {
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(directory);
}

std::filesystem::path FileSystem::resolve(std::string_view dos_name) const {
  return home_ / std::string(dos_name);
}

std::string FileSystem::read_file(std::string_view dos_name) const {
  std::ifstream in(resolve(dos_name), std::ios::binary);
  if (!in) raise_error(error_code::file_not_found, std::string(dos_name));
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void FileSystem::write_file(std::string_view dos_name, std::string_view bytes) const {
  std::ofstream out(resolve(dos_name), std::ios::binary | std::ios::trunc);
  if (!out) raise_error(error_code::path_file_access, std::string(dos_name));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileSystem::exists(std::string_view dos_name) const {
  return std::filesystem::exists(resolve(dos_name));
}

}  // namespace tw
