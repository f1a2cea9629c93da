// Upgrading a home directory to a newer delivery, keeping what the user changed.
#include "host/home_upgrade.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "console/files.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr const char* journal_file = "journal";
constexpr const char* staged_files_folder = "files";
constexpr const char* staged_manifest_file = "manifest";
constexpr const char* upgrade_lock_file = ".tarnwick-upgrade.lock";

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::string& why) {
  throw std::runtime_error("cannot " + what + " " + path.string() +
                           (why.empty() ? "" : ": " + why));
}

void write_text_atomically(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".writing-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) fail("write", temporary, "");
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    fail("write", file, ec.message());
  }
}

std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("read", file, "");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// "<checksum> <name>" lines, as the manifest and the earlier-deliveries list hold them.
std::multimap<std::string, std::string> read_checksum_lines(const fs::path& file) {
  std::multimap<std::string, std::string> entries;
  for (const std::string& line : read_lines(file)) {
    if (line[0] == '#') continue;
    const auto blank = line.find(' ');
    if (blank != 16 || blank + 1 >= line.size())
      throw std::runtime_error(file.string() + ": not a checksum and a name: " + line);
    entries.emplace(line.substr(blank + 1), line.substr(0, blank));
  }
  return entries;
}

// One journal line: the file's place in the home and the checksum it has once moved there.
struct JournalEntry {
  std::string place;
  std::string checksum;  // empty in a journal of an earlier version, which held names alone
};

std::vector<JournalEntry> read_journal(const fs::path& file) {
  std::vector<JournalEntry> entries;
  for (const std::string& line : read_lines(file)) {
    const bool has_checksum =
        line.size() > 17 && line[16] == ' ' && line.find_first_not_of("0123456789abcdef") == 16;
    if (has_checksum)
      entries.push_back({line.substr(17), line.substr(0, 16)});
    else
      entries.push_back({line, ""});
  }
  return entries;
}

bool holds_checksum(const fs::path& file, const std::string& checksum) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  try {
    return file_checksum(file) == checksum;
  } catch (const std::exception&) {
    return false;
  }
}

// Moves the journalled staged files into place, then the new manifest: the second half of an
// upgrade, run again in full by the next start when a kill stopped it. A file counts as moved only
// when it is in its place with the journalled checksum; a journal that names a file neither staged
// nor in place is no longer true, and it goes unused with its staging folder (the old manifest
// stays, so the upgrade is planned again). Returns whether the journal was completed.
bool complete_journalled_upgrade(const fs::path& home,
                                 const std::function<void()>& before_each_rename) {
  const fs::path staging = home / upgrade_staging_folder;
  std::error_code ec;
  if (!fs::exists(staging / journal_file, ec)) {
    fs::remove_all(staging, ec);  // a plan that never got its journal: start it again
    return false;
  }
  const std::vector<JournalEntry> journal = read_journal(staging / journal_file);
  for (const JournalEntry& entry : journal) {
    const fs::path staged = staging / staged_files_folder / entry.place;
    if (fs::exists(staged, ec) || entry.checksum.empty()) continue;
    if (!holds_checksum(home / entry.place, entry.checksum)) {
      fs::remove_all(staging, ec);
      return false;
    }
  }
  for (const JournalEntry& entry : journal) {
    const fs::path staged = staging / staged_files_folder / entry.place;
    if (!fs::exists(staged, ec)) continue;  // moved before the kill
    if (before_each_rename) before_each_rename();
    const fs::path target = home / entry.place;
    fs::create_directories(target.parent_path(), ec);
    fs::rename(staged, target, ec);
    if (ec) fail("replace", target, ec.message());
  }
  fs::rename(staging / staged_manifest_file, home / delivery_manifest_file, ec);
  if (ec && fs::exists(staging / staged_manifest_file))
    fail("write", home / delivery_manifest_file, ec.message());
  fs::remove_all(staging, ec);
  return true;
}

// Where the delivered file `name` lies in the home, found regardless of case as the program finds
// it; spelled as delivered below a folder the home lacks.
fs::path place_in_home(const FileSystem& home_files, const fs::path& home,
                       const std::string& name) {
  try {
    return home_files.resolve(name);
  } catch (const std::exception&) {
    return home / name;
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void copy_as_own_file(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) fail("read", from, std::strerror(errno));
  // Created with the modes a new file of the user gets (0666 less the umask), whatever the
  // delivered file's modes: a home filled from a read-only install is the user's to write.
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("write", to, std::strerror(errno));
  char buffer[65536];
  bool written = true;
  int write_error = 0;
  while (written && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) {
    const char* next = buffer;
    std::size_t left = static_cast<std::size_t>(in.gcount());
    while (left > 0) {
      const ssize_t count = ::write(fd, next, left);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        write_error = errno;
        written = false;
        break;
      }
      next += count;
      left -= static_cast<std::size_t>(count);
    }
  }
  if (::close(fd) != 0 && written) {
    write_error = errno;
    written = false;
  }
  if (!written) {
    ::unlink(to.c_str());
    fail("write", to, std::strerror(write_error));
  }
  if (in.bad()) {
    ::unlink(to.c_str());
    fail("read", from, "");
  }
}

std::string file_checksum(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("read", file, "");
  std::uint64_t hash = 14695981039346656037ull;
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
  }
  if (in.bad()) fail("read", file, "");
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool is_delivery_list(const std::string& name) {
  return name == ".stamp" || name == earlier_deliveries_file || name == delivery_checksums_file;
}

namespace {

// A file's size and modification time: what the checksums list holds to tell that a delivered
// file is still the one the build wrote.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t mtime_ns = 0;
};

// Whether `present` is still the file that was `listed`: the same size and time, or the time cut
// to whole seconds, as an install's copy keeps it.
bool still_as_listed(const FileStamp& present, const FileStamp& listed) {
  constexpr std::uint64_t ns_per_second = 1000000000ull;
  return present.size == listed.size &&
         (present.mtime_ns == listed.mtime_ns ||
          (present.mtime_ns % ns_per_second == 0 &&
           present.mtime_ns / ns_per_second == listed.mtime_ns / ns_per_second));
}

std::optional<FileStamp> stamp_of(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_size),
                   static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ull +
                       static_cast<std::uint64_t>(info.st_mtim.tv_nsec)};
}

bool parse_decimal(std::string_view digits, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// The file system's present time, as it would stamp a file written now.
FileStamp file_system_now(const fs::path& folder) {
  const fs::path probe = folder / (".clock-" + std::to_string(::getpid()));
  std::ofstream(probe, std::ios::binary).put('\n');
  const std::optional<FileStamp> stamp = stamp_of(probe);
  std::error_code ec;
  fs::remove(probe, ec);
  if (!stamp) fail("write", probe, std::strerror(errno));
  return *stamp;
}

struct ListedChecksum {
  std::string checksum;
  FileStamp stamp;
};

// The checksums list of a delivered tree; empty when it is missing or unreadable, and a line not
// in its form is passed over: either way the files it would name are hashed.
std::map<std::string, ListedChecksum> read_delivery_checksums(const fs::path& delivered_dir) {
  std::map<std::string, ListedChecksum> listed;
  const fs::path list = delivered_dir / delivery_checksums_file;
  std::ifstream in(list, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Parsed by hand: this runs at every start, and a stream per line costs more than the rest.
    ListedChecksum entry;
    const std::size_t size_end = line.find(' ', 17);
    const std::size_t mtime_end =
        size_end == std::string::npos ? std::string::npos : line.find(' ', size_end + 1);
    if (line.size() < 17 || line[16] != ' ' || mtime_end == std::string::npos ||
        mtime_end + 1 >= line.size() ||
        !parse_decimal(std::string_view(line).substr(17, size_end - 17), entry.stamp.size) ||
        !parse_decimal(std::string_view(line).substr(size_end + 1, mtime_end - size_end - 1),
                       entry.stamp.mtime_ns))
      continue;
    entry.checksum = line.substr(0, 16);
    listed.emplace(line.substr(mtime_end + 1), std::move(entry));
  }
  return listed;
}

// Calls `each_file(name, path)` for every regular file below `folder` (symbolic links to files
// count, links to folders are not followed), `name` relative to the top with '/' between folders.
// Made of readdir and strings: it runs over the delivered tree at every start.
void for_each_delivered_file(
    const std::string& folder, const std::string& prefix,
    const std::function<void(const std::string&, const std::string&)>& each_file) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) fail("read", folder, std::strerror(errno));
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view leaf = entry->d_name;
    if (leaf == "." || leaf == "..") continue;
    const std::string path = folder + "/" + std::string(leaf);
    unsigned char type = entry->d_type;
    struct stat info {};
    if (type == DT_UNKNOWN)
      type = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? DT_DIR : DT_LNK;
    if (type == DT_DIR)
      folders.push_back(std::string(leaf));
    else if (type == DT_REG ||
             (type == DT_LNK && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)))
      each_file(prefix + std::string(leaf), path);
  }
  ::closedir(listing);
  for (const std::string& leaf : folders)
    for_each_delivered_file(folder + "/" + leaf, prefix + leaf + "/", each_file);
}

}  // namespace

DeliveryManifest manifest_of_delivery(const fs::path& delivered_dir) {
  const std::map<std::string, ListedChecksum> listed = read_delivery_checksums(delivered_dir);
  DeliveryManifest manifest;
  for_each_delivered_file(delivered_dir.string(), "",
                          [&](const std::string& name, const std::string& path) {
                            if (is_delivery_list(name)) return;
                            const auto known = listed.find(name);
                            const std::optional<FileStamp> stamp =
                                known == listed.end() ? std::nullopt : stamp_of(path);
                            manifest[name] = stamp && still_as_listed(*stamp, known->second.stamp)
                                                 ? known->second.checksum
                                                 : file_checksum(path);
                          });
  return manifest;
}

void write_delivery_checksums(const fs::path& delivered_dir) {
  std::error_code ec;
  fs::remove(delivered_dir / delivery_checksums_file,
             ec);  // a list of an earlier build: every file is hashed
  const DeliveryManifest manifest = manifest_of_delivery(delivered_dir);
  // File times are coarse: a file stamped in the present clock tick could change again unseen at
  // the same time, so it goes unlisted and is hashed at each start.
  const FileStamp now = file_system_now(delivered_dir);
  std::string text;
  for (const auto& [name, checksum] : manifest) {
    const std::optional<FileStamp> stamp = stamp_of(delivered_dir / name);
    if (!stamp) fail("read", delivered_dir / name, std::strerror(errno));
    if (stamp->mtime_ns >= now.mtime_ns) continue;
    text += checksum + " " + std::to_string(stamp->size) + " " + std::to_string(stamp->mtime_ns) +
            " " + name + "\n";
  }
  write_text_atomically(delivered_dir / delivery_checksums_file, text);
}

void write_manifest(const DeliveryManifest& manifest, const fs::path& file) {
  std::string text;
  for (const auto& [name, checksum] : manifest) text += checksum + " " + name + "\n";
  write_text_atomically(file, text);
}

DeliveryManifest read_manifest(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  DeliveryManifest manifest;
  for (const auto& [name, checksum] : read_checksum_lines(file)) manifest[name] = checksum;
  return manifest;
}

UpgradeResult upgrade_home(const fs::path& home, const fs::path& delivered_dir,
                           std::ostream& notices, const std::function<void()>& before_each_rename) {
  // Held for the whole of an upgrade: two starts at once on one home (a double click) take turns,
  // and the second finds the home current. A home where the lock cannot be made (a read-only
  // copy) is not upgraded anyway, so it goes without.
  const FileSystem::HomeLock lock(home / upgrade_lock_file);
  complete_journalled_upgrade(home, before_each_rename);
  const DeliveryManifest delivery = manifest_of_delivery(delivered_dir);
  const fs::path manifest_path = home / delivery_manifest_file;
  std::error_code ec;
  const bool has_manifest = fs::exists(manifest_path, ec);
  const DeliveryManifest received = read_manifest(manifest_path);
  UpgradeResult result;
  if (has_manifest && received == delivery) return result;  // the usual start: nothing new

  // A home from before the manifest: what it holds counts as received when it matches a known
  // delivery, this one or an earlier one.
  std::multimap<std::string, std::string> earlier;
  if (!has_manifest && fs::exists(delivered_dir / earlier_deliveries_file, ec))
    earlier = read_checksum_lines(delivered_dir / earlier_deliveries_file);

  DeliveryManifest next = received;  // names no longer delivered stay recorded, their files stay
  // Delivered file -> its place in the home, spelled as the home spells it (names match
  // regardless of case, as the program finds them).
  std::vector<std::pair<std::string, std::string>> to_move;
  const FileSystem home_files(home);
  for (const auto& [name, checksum] : delivery) {
    next[name] = checksum;
    const fs::path in_home = place_in_home(home_files, home, name);
    const std::string place = in_home.lexically_relative(home).generic_string();
    const auto was = received.find(name);
    if (!fs::exists(in_home, ec)) {
      // A file the manifest says the home received was removed on purpose: it stays away. Without
      // a manifest there is no telling a removed file from one the home never had: it is added.
      if (was == received.end()) {
        result.added.push_back(name);
        to_move.emplace_back(name, place);
      }
      continue;
    }
    if (was != received.end() && was->second == checksum) continue;  // nothing new for it
    const std::string present = file_checksum(in_home);
    if (present == checksum) continue;  // already the new one
    bool as_delivered = was != received.end() && was->second == present;
    if (!has_manifest) {
      const auto [first, last] = earlier.equal_range(name);
      for (auto it = first; it != last; ++it) as_delivered = as_delivered || it->second == present;
    }
    if (as_delivered) {
      result.replaced.push_back(name);
      to_move.emplace_back(name, place);
    } else {
      result.kept.push_back(name);
    }
  }

  // Stage the new files and the manifest, then write the journal: from then on the upgrade is
  // decided, and a start after a kill completes it.
  const fs::path staging = home / upgrade_staging_folder;
  fs::remove_all(staging, ec);
  std::string journal;
  try {
    for (const auto& [name, place] : to_move) {
      const fs::path staged = staging / staged_files_folder / place;
      fs::create_directories(staged.parent_path());
      copy_as_own_file(delivered_dir / name, staged);
      journal += delivery.at(name) + " " + place + "\n";
    }
    fs::create_directories(staging);
  } catch (const std::exception& error) {
    fs::remove_all(staging, ec);
    throw std::runtime_error(std::string("cannot upgrade the home directory: ") + error.what());
  }
  write_manifest(next, staging / staged_manifest_file);
  write_text_atomically(staging / journal_file, journal);
  if (!result.kept.empty()) {
    notices << "tarnwick: this version delivers new copies of files changed in " << home.string()
            << "; your copies were kept: " << joined(result.kept) << '\n';
  }
  if (!complete_journalled_upgrade(home, before_each_rename))
    fail("upgrade", home, "the staged files went missing");
  return result;
}

}  // namespace tw
