#pragma once
// DOS file names on the host file system. A name is a data directory prefix plus a file name
// ("C:\TARNWICK\CH1.PLT"), or a bare name in the program's home directory. Backslashes (and forward
// slashes) separate components, names match regardless of case one component at a time, and a drive
// letter maps to a host directory ("C:" is the home directory unless mapped otherwise).
//
// Resolution rules:
// * No drive: the name is relative to the home directory; a leading backslash means the root of the
//   current drive, which is the home directory too.
// * "X:" and "X:\": relative to, or the root of, drive X's directory; both are the same directory,
//   since a mapped drive has no current directory of its own.
// * ".." goes up one component but never above the drive's directory: a name that tries is not
//   found (76). "." and empty components (two backslashes in a row) are ignored.
// * Each existing component is found regardless of (ASCII) case, an exact spelling first; a missing
//   last component is kept as spelled, so that a new file gets the name the program asked for.
// * Bytes 128-255 of a name are code page 437 and become their UTF-8 spelling on the host.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw {

// The run-time error for a host error number (errno) met while reading a file, and while writing,
// creating or renaming one. The two differ where the same number means another thing to the user:
// a refused read is an access error (75), a refused write the write-protect error (70).
int read_error_code(int error_number);
int write_error_code(int error_number);

class FileSystem {
 public:
  // The optional settings file in the home directory that maps drive letters to host directories,
  // read by load_drive_map.
  static constexpr std::string_view drive_map_file = "drives.txt";

  explicit FileSystem(std::filesystem::path home);

  const std::filesystem::path& home() const { return home_; }
  // Maps drive `letter` (either case) to a host directory.
  void map_drive(char letter, std::filesystem::path directory);
  // Reads drive mappings from a settings file, when it exists. One mapping a line:
  //   D: /media/floppy
  //   a: exams        (a relative directory is taken from the settings file's directory)
  // Blank lines and lines starting with '#' or ';' are comments. A line of any other form raises 64
  // with its line number; a missing file maps nothing.
  void load_drive_map(const std::filesystem::path& settings_file);

  // The host path for a DOS name: each existing component found regardless of case, a missing last
  // component kept as spelled. Raises 64 (bad name), 71 (drive not mapped, or its directory
  // missing), 76 (a directory of the name missing).
  std::filesystem::path resolve(std::string_view dos_name) const;

  // The whole file as bytes. Raises 53 when it does not exist, 76 when its directory does not,
  // 75 when it cannot be read (a directory, no permission), others as read_error_code. With
  // `largest_bytes`, a file longer than that raises 6 (overflow) before any of it is read.
  std::string read_file(std::string_view dos_name) const;
  std::string read_file(std::string_view dos_name, std::size_t largest_bytes) const;
  // Replaces the file with `bytes` atomically: a temporary file beside it, written, flushed to disk
  // and renamed over the target, so a crash or a full disk leaves the previous file whole. Raises
  // 70 when writing is refused (read-only file, directory or disk), 76 when the directory does not
  // exist, 61 when the disk is full, others as write_error_code.
  void write_file(std::string_view dos_name, std::string_view bytes) const;
  // As write_file, but a file that holds `bytes` already is left as it stands: no new copy, no
  // flush to disk. It still raises 70 where write_file would be refused (a read-only file,
  // directory or disk), so that a file which could not be saved is reported the same either way.
  void write_file_unless_same(std::string_view dos_name, std::string_view bytes) const;
  // Adds `bytes` at the end of the file (made when missing) in one write, holding the file's lock,
  // so that two programs adding to one file never mix their lines nor lose one to a rewrite
  // (below). A last line left unfinished by a full disk is cut off first, so the file stays whole
  // lines. Raises as write_file.
  void append_file(std::string_view dos_name, std::string_view bytes) const;
  // Replaces the file (as write_file) with what `rewrite` makes of its contents (empty when it is
  // missing), holding its lock from the reading to the replacing: nothing another program adds in
  // between is lost. Raises as read_file and write_file.
  void rewrite_file(std::string_view dos_name,
                    const std::function<std::string(const std::string&)>& rewrite) const;
  // Whether the file exists; false also when its directory does not. Raises 64 and 71 as resolve.
  bool exists(std::string_view dos_name) const;

  // The home's lock, held while it lives (an flock on `lock_file` in the home). Two programs open
  // on one home change a shared file (CONFIG.KTB, the clue file) under it: read the file as it
  // stands, change it, write it, so that neither undoes what the other saved. Not to be taken
  // twice at once in one program (the second would wait for the first for ever). A home where the
  // lock file cannot be made (a read-only copy) goes without: nothing is saved there anyway.
  class HomeLock {
   public:
    explicit HomeLock(const std::filesystem::path& file);
    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

   private:
    int fd_;
  };
  static constexpr std::string_view lock_file = ".tarnwick.lock";
  [[nodiscard]] HomeLock lock_home() const { return HomeLock(home_ / lock_file); }

 private:
  std::filesystem::path home_;
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace tw
