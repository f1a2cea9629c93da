#pragma once
// Bringing a home directory up to the delivery of the program that starts on it. The home keeps a
// manifest of the delivered files it received (name and checksum); a newer delivery replaces the
// files still as they were delivered, adds the files new in it, and keeps every delivered file that
// the user or the program changed (CONFIG.KTB, screen.pic in the user's colours, the clues), naming
// those once. The upgrade is atomic: the new files are staged and the renames journalled first, so
// that a run killed in the middle leaves a home that the next start completes. One upgrade runs at
// a time on a home: a second start waits for the first (a lock file in the home) and then finds the
// home current.

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// The manifest in the home, and the folder an upgrade stages its files in (both inside the home).
inline constexpr const char* delivery_manifest_file = ".tarnwick-delivered";
inline constexpr const char* upgrade_staging_folder = ".tarnwick-upgrade";
// In a delivered tree: checksums of the files of earlier deliveries, "<checksum> <name>" a line.
// A home from before the manifest counts a file matching one of them as unchanged.
inline constexpr const char* earlier_deliveries_file = "earlier-deliveries.txt";
// In a delivered tree: the checksum of each delivered file with the size and modification time it
// had when the build wrote it, "<checksum> <size> <mtime_ns> <name>" a line, so that a start need
// not read every delivered file to know the delivery.
inline constexpr const char* delivery_checksums_file = "delivered-checksums.txt";

// Relative file name ('/' between folders) -> checksum, as 16 hex digits.
using DeliveryManifest = std::map<std::string, std::string>;

// Copies the file's bytes into a new file `to` made with the user's normal modes (0666 less the
// umask), not the source's: delivered files may be read-only. Throws std::runtime_error.
void copy_as_own_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The 64-bit FNV-1a checksum of a file's bytes, as 16 lower-case hex digits. Throws
// std::runtime_error when the file cannot be read.
std::string file_checksum(const std::filesystem::path& file);

// Every regular file of a delivered tree with its checksum, except the build's marker, the
// earlier-deliveries list and the checksums list. A file the checksums list names with its present
// size and modification time takes the listed checksum; every other file (none listed, changed or
// new since the build) is read and hashed.
DeliveryManifest manifest_of_delivery(const std::filesystem::path& delivered_dir);

// Whether `name` (relative, '/' between folders) is one of the delivered tree's own lists rather
// than a program file: the build's marker, the earlier deliveries, the checksums.
bool is_delivery_list(const std::string& name);

// Writes the checksums list of the delivered tree into it (the data builder, once per build).
void write_delivery_checksums(const std::filesystem::path& delivered_dir);

// Writes `manifest` to `file` through a temporary file and a rename.
void write_manifest(const DeliveryManifest& manifest, const std::filesystem::path& file);
// A missing file gives an empty manifest; a malformed line throws std::runtime_error.
DeliveryManifest read_manifest(const std::filesystem::path& file);

struct UpgradeResult {
  std::vector<std::string> replaced;  // delivered files still as delivered, replaced by new ones
  std::vector<std::string> added;     // new in this delivery (or missing from the home)
  std::vector<std::string> kept;  // changed in the home and delivered anew: the home's copy kept
};

// Brings the home (which holds files) up to the delivery in `delivered_dir`: first completes an
// upgrade a killed run left journalled, then compares. Names the kept files once, on `notices`.
// Throws std::runtime_error when a file cannot be read or written. `before_each_rename` is called
// before each staged file goes into place (tests stop the upgrade there as a kill would).
UpgradeResult upgrade_home(const std::filesystem::path& home,
                           const std::filesystem::path& delivered_dir, std::ostream& notices,
                           const std::function<void()>& before_each_rename = {});

}  // namespace tw
