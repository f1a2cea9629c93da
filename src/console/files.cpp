// DOS file names on the host file system: drive letters, case-insensitive lookup, the error codes
// of failing file operations, and atomic replacement of a file.
#include "console/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_ascii_letter(char c) { return ascii_upper(c) >= 'A' && ascii_upper(c) <= 'Z'; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

// Characters no DOS name may hold; ':' is allowed only after a drive letter, which the caller
// has already taken off.
bool is_illegal_in_name(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte < 32) return true;
  switch (c) {
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
    case '"':
    case ':': return true;
    default: return false;
  }
}

// One name component as the host spells it: ASCII unchanged, code page 437 bytes as UTF-8.
std::string host_spelling(std::string_view component) {
  std::string out;
  for (char c : component) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c);
    } else {
      out += cp437_to_utf8(std::string_view(&c, 1));
    }
  }
  return out;
}

// The entry of `directory` spelled `name` regardless of case: the exact spelling when it exists,
// else the first match in name order (so the choice does not depend on directory order).
std::optional<std::string> find_entry(const fs::path& directory, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(directory / name, ec))) return name;
  std::optional<std::string> best;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (same_ignoring_case(entry, name) && (!best || entry < *best)) best = entry;
  }
  return best;
}

bool is_existing_directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Where each error number a file operation can meet goes:
//   ENOENT                    53 reading (the file), 76 writing (its directory is missing)
//   ENOTDIR, ELOOP            76 path not found (a component is no directory / loops)
//   EACCES, EPERM             75 reading (access refused), 70 writing (write protect)
//   EROFS                     70 write protect (a read-only disk)
//   ENOSPC, EDQUOT, EFBIG     61 disk full (no room, over the quota, over the largest file size)
//   ENAMETOOLONG              64 bad file name
//   ENXIO, ENODEV, ENOMEDIUM  71 disk not ready (the device or its medium is gone)
//   EIO                       57 device I/O error
//   EMFILE, ENFILE            67 too many files
//   ENOMEM                    7 out of memory
//   EISDIR, EBUSY, ETXTBSY, EINVAL, EEXIST and anything else: 75 path/file access error
namespace {
int common_error_code(int error_number) {
  switch (error_number) {
    case ENOTDIR:
    case ELOOP: return error_code::path_not_found;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return error_code::disk_full;
    case ENAMETOOLONG: return error_code::bad_file_name;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return error_code::disk_not_ready;
    case EIO: return error_code::device_io_error;
    case EMFILE:
    case ENFILE: return error_code::too_many_files;
    case ENOMEM: return error_code::out_of_memory;
    default: return error_code::path_file_access;
  }
}
}  // namespace

int read_error_code(int error_number) {
  switch (error_number) {
    case ENOENT: return error_code::file_not_found;
    case EACCES:
    case EPERM: return error_code::path_file_access;
    default: return common_error_code(error_number);
  }
}

int write_error_code(int error_number) {
  switch (error_number) {
    case EACCES:
    case EROFS:
    case EPERM: return error_code::permission_denied;
    case ENOENT: return error_code::path_not_found;
    default: return common_error_code(error_number);
  }
}

FileSystem::FileSystem(fs::path home) : home_(home.empty() ? fs::path(".") : std::move(home)) {}

void FileSystem::map_drive(char letter, fs::path directory) {
  drives_[ascii_upper(letter)] = std::move(directory);
}

void FileSystem::load_drive_map(const fs::path& settings_file) {
  std::error_code ec;
  if (!fs::exists(settings_file, ec)) return;
  std::ifstream in(settings_file, std::ios::binary);
  if (!in) raise_error(error_code::path_file_access, settings_file.string());
  std::string line;
  for (int line_number = 1; std::getline(in, line); ++line_number) {
    std::string text = trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    std::string directory = text.size() > 2 ? trim(std::string_view(text).substr(2)) : "";
    bool well_formed = text.size() > 2 && is_ascii_letter(text[0]) && text[1] == ':' &&
                       (text[2] == ' ' || text[2] == '\t') && !directory.empty();
    if (!well_formed) {
      raise_error(error_code::bad_file_name,
                  settings_file.string() + " line " + std::to_string(line_number) +
                      ": expected a drive letter, a colon and a directory");
    }
    fs::path host_directory(directory);
    if (host_directory.is_relative()) host_directory = settings_file.parent_path() / host_directory;
    map_drive(text[0], host_directory);
  }
}

fs::path FileSystem::resolve(std::string_view dos_name) const {
  const std::string name(dos_name);
  if (dos_name.empty()) raise_error(error_code::bad_file_name, "empty file name");

  fs::path base = home_;
  std::string_view rest = dos_name;
  if (dos_name.size() >= 2 && dos_name[1] == ':') {
    if (!is_ascii_letter(dos_name[0])) raise_error(error_code::bad_file_name, name);
    char drive = ascii_upper(dos_name[0]);
    auto mapped = drives_.find(drive);
    if (mapped != drives_.end()) {
      base = mapped->second;
    } else if (drive != 'C') {
      raise_error(error_code::disk_not_ready, name);
    }
    if (!is_existing_directory(base)) raise_error(error_code::disk_not_ready, name);
    rest.remove_prefix(2);
  }
  for (char c : rest) {
    if (is_illegal_in_name(c)) raise_error(error_code::bad_file_name, name);
  }

  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || is_separator(rest[i])) {
      components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }

  // Host names of the components resolved so far, below `base`.
  std::vector<std::string> resolved;
  auto current_directory = [&] {
    fs::path path = base;
    for (const auto& part : resolved) path /= part;
    return path;
  };
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string_view component = components[i];
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (resolved.empty()) raise_error(error_code::path_not_found, name);  // above the drive
      resolved.pop_back();
      continue;
    }
    fs::path directory = current_directory();
    if (!is_existing_directory(directory)) raise_error(error_code::path_not_found, name);
    std::string spelling = host_spelling(component);
    std::optional<std::string> entry = find_entry(directory, spelling);
    bool last = i + 1 == components.size();
    if (!last && (!entry || !is_existing_directory(directory / *entry))) {
      raise_error(error_code::path_not_found, name);
    }
    resolved.push_back(entry ? *entry : spelling);
  }
  return current_directory();
}

std::string FileSystem::read_file(std::string_view dos_name) const {
  return read_file(dos_name, std::string::npos);
}

std::string FileSystem::read_file(std::string_view dos_name, std::size_t largest_bytes) const {
  const std::string name(dos_name);
  fs::path path = resolve(dos_name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) raise_error(error_code::file_not_found, name);
    raise_error(read_error_code(errno), name);
  }
  // A directory, a device or a pipe is no data file (and reading a pipe could wait for ever).
  if (!S_ISREG(info.st_mode)) raise_error(error_code::path_file_access, name);
  // A file far larger than its format holds is refused before it fills memory.
  if (static_cast<std::uintmax_t>(info.st_size) > largest_bytes)
    raise_error(error_code::overflow, name + " is larger than such a file can be");
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise_error(read_error_code(errno), name);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error_number = errno;
      ::close(fd);
      raise_error(read_error_code(error_number), name);
    }
    if (count == 0) break;
    // A file that grew while being read is held to the same limit.
    if (bytes.size() + static_cast<std::size_t>(count) > largest_bytes) {
      ::close(fd);
      raise_error(error_code::overflow, name + " is larger than such a file can be");
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

void FileSystem::write_file(std::string_view dos_name, std::string_view bytes) const {
  const std::string name(dos_name);
  fs::path target = resolve(dos_name);
  struct stat info {};
  bool replacing = ::stat(target.c_str(), &info) == 0;
  if (replacing) {
    if (S_ISDIR(info.st_mode)) raise_error(error_code::path_file_access, name);
    // A read-only file is not replaced, although the rename would be allowed.
    if (::access(target.c_str(), W_OK) != 0) raise_error(write_error_code(errno), name);
  }

  // A name of this process's own; one left by a killed process that had the same id is passed over.
  static std::atomic<unsigned> temp_counter{0};
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
            std::to_string(temp_counter++) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) raise_error(write_error_code(errno), name);
  auto fail = [&](int error_number) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    raise_error(write_error_code(error_number), name);
  };
  if (replacing) ::fchmod(fd, info.st_mode & 07777);  // keep the file's permissions

  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(errno);
    written += static_cast<std::size_t>(count);
  }
  if (::fsync(fd) != 0) fail(errno);
  int closing = ::close(fd);
  fd = -1;
  if (closing != 0) fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);

  // Make the rename itself durable; a failure here no longer risks the file's contents.
  int directory_fd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd >= 0) {
    ::fsync(directory_fd);
    ::close(directory_fd);
  }
}

void FileSystem::write_file_unless_same(std::string_view dos_name, std::string_view bytes) const {
  const fs::path target = resolve(dos_name);
  struct stat info {};
  const bool same_size = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                         static_cast<std::uintmax_t>(info.st_size) == bytes.size();
  bool same = false;
  if (same_size) {
    try {
      same = read_file(dos_name, bytes.size()) == bytes;
    } catch (const RuntimeError&) {
      same = false;  // unreadable: writing it says why
    }
  }
  if (!same) {
    write_file(dos_name, bytes);
    return;
  }
  // The checks write_file makes before it writes: the file itself, then the directory its copy
  // would be made in.
  if (::access(target.c_str(), W_OK) != 0 || ::access(target.parent_path().c_str(), W_OK) != 0) {
    raise_error(write_error_code(errno), std::string(dos_name));
  }
}

namespace {

// A file of the home opened and held under its lock (flock, which every program on one home takes
// the same way). The descriptor is the file the name stands for once the lock is held: when another
// program replaced it meanwhile (rewrite_file), the replaced one is let go and the new one opened.
// A file system without locks (a network share, the browser's) goes without.
class LockedFile {
 public:
  LockedFile(const fs::path& path, const std::string& name, int open_flags) : name_(name) {
    for (;;) {
      fd_ = ::open(path.c_str(), open_flags | O_CREAT | O_CLOEXEC, 0666);
      if (fd_ < 0)
        raise_error(errno == EISDIR ? error_code::path_file_access : write_error_code(errno), name);
      int locked;
      while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
      }
      struct stat held {
      }, named{};
      if (locked != 0 || ::fstat(fd_, &held) != 0) return;
      if (!S_ISREG(held.st_mode)) {
        ::close(fd_);
        raise_error(error_code::path_file_access, name);
      }
      if (::stat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
          named.st_dev == held.st_dev)
        return;
      ::close(fd_);  // replaced while this waited: take the new one
    }
  }
  ~LockedFile() { ::close(fd_); }  // closing lets the lock go
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  int fd() const { return fd_; }
  [[noreturn]] void fail(int error_number) const {
    raise_error(write_error_code(error_number), name_);
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// The size of the file's whole lines: up to and with its last newline.
off_t whole_lines_size(int fd, off_t size) {
  char buffer[4096];
  for (off_t end = size; end > 0;) {
    const off_t start =
        end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t count = ::pread(fd, buffer, static_cast<std::size_t>(end - start), start);
    if (count <= 0) return size;  // unreadable: leave it as it is
    for (ssize_t i = count - 1; i >= 0; --i)
      if (buffer[i] == '\n') return start + i + 1;
    end = start;
  }
  return 0;
}

}  // namespace

void FileSystem::append_file(std::string_view dos_name, std::string_view bytes) const {
  const LockedFile file(resolve(dos_name), std::string(dos_name), O_RDWR | O_APPEND);
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) file.fail(errno);
  off_t size = info.st_size;
  if (size > 0) {
    const off_t whole = whole_lines_size(file.fd(), size);
    if (whole != size && ::ftruncate(file.fd(), whole) == 0) size = whole;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(file.fd(), bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error_number = errno;
      // A part written is taken back; should that fail too, the next append cuts it off.
      [[maybe_unused]] const int taken_back = ::ftruncate(file.fd(), size);
      file.fail(error_number);
    }
    written += static_cast<std::size_t>(count);
  }
}

void FileSystem::rewrite_file(std::string_view dos_name,
                              const std::function<std::string(const std::string&)>& rewrite) const {
  const std::string name(dos_name);
  const LockedFile file(resolve(dos_name), name, O_RDWR);
  std::string bytes;
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t count = ::pread(file.fd(), buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) raise_error(read_error_code(errno), name);
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
  write_file(dos_name, rewrite(bytes));
}

FileSystem::HomeLock::HomeLock(const fs::path& file)
    : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FileSystem::HomeLock::~HomeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

bool FileSystem::exists(std::string_view dos_name) const {
  fs::path path;
  try {
    path = resolve(dos_name);
  } catch (const RuntimeError& error) {
    if (error.code() == error_code::path_not_found) return false;
    throw;
  }
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace tw
