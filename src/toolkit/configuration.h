#pragma once
// The configuration file "CONFIG.KTB" in the home directory: the eight items of the configuration
// record on one line (title, reserved, speed, text foreground, text background, menu colour,
// printer type, data directory).

#include <functional>
#include <string_view>

#include "toolkit/session.h"

namespace tw {

class FileSystem;

inline constexpr std::string_view configuration_file_name = "CONFIG.KTB";

// Reads the record at start-up, normalises the data directory (a backslash appended when it is
// not empty and does not end in one) and writes the record straight back. A missing file (53) or
// one that ends early (62) raises its error after the items read so far have been stored; the
// items not yet read keep their values and nothing is written. The session's form (the program's
// start) does so under the home's lock and keeps what it read as `config_as_stored`.
void read_configuration(Session& session);
void read_configuration(const FileSystem& files, ConfigurationRecord& record);

// Saves the session's record under the home's lock: the fields it changed since it was read or
// last saved (`config_as_stored`) go over the file as it stands, so that another program on the
// same home keeps what it saved meanwhile; the merged record becomes the session's. With no
// record read, or a file missing or damaged, the whole record is written. `before_writing` runs
// under the lock with the merged record in place (the notes template is drawn in its colours).
void write_configuration(Session& session, const std::function<void()>& before_writing = {});
// Replaces the file with the whole record, atomically: a failed or interrupted write leaves the
// previous file whole.
void write_configuration(const FileSystem& files, const ConfigurationRecord& record);

// What the setup screens show while they save.
inline constexpr std::string_view writing_changes = "Writing Changes to disk...";

// Clears the screen, shows `message` at row 10, column 10 and saves the record.
void save_configuration(Session& session, std::string_view message,
                        const std::function<void()>& before_writing = {});

}  // namespace tw
