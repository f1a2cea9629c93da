// Reading and writing the configuration record.
#include "toolkit/configuration.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "toolkit/items.h"

namespace tw {

namespace {

// The colours of the record are 0-15. A hand-edited file may hold any number there; taken as it
// stands, such a colour makes every menu (and every setup screen that could mend it) fail, so it is
// brought into range the way the display would wrap it: the whole number modulo 16.
float colour_in_range(float colour) {
  if (colour >= 0 && colour <= 15 && colour == std::nearbyint(colour)) return colour;
  if (!std::isfinite(colour)) return 0;
  const double wrapped = std::fmod(std::nearbyint(static_cast<double>(colour)), 16.0);
  return static_cast<float>(wrapped < 0 ? wrapped + 16 : wrapped);
}

}  // namespace

namespace {

// The record as the file holds it, the data directory normalised; nothing written.
void read_record(const FileSystem& files, ConfigurationRecord& record) {
  ItemReader reader = open_items(files, configuration_file_name);
  // Each item is stored as soon as it is read, so that an early end keeps the items before it.
  record.title = reader.read_string();
  record.reserved = reader.read_integer();
  record.speed = reader.read_real();
  record.text_foreground = colour_in_range(reader.read_real());
  record.text_background = colour_in_range(reader.read_real());
  record.menu_colour = colour_in_range(reader.read_real());
  record.printer_type = reader.read_string();
  record.data_directory.path = reader.read_string();
  // The directory is used as a plain prefix of file names, so it must end in a separator.
  if (!record.data_directory.path.empty() && record.data_directory.path.back() != '\\') {
    record.data_directory.path.push_back('\\');
  }
}

// `stored` with each field that `changed` holds differently from `before`.
ConfigurationRecord with_changes(ConfigurationRecord stored, const ConfigurationRecord& before,
                                 const ConfigurationRecord& changed) {
  const auto take = [&](auto member) {
    if (!(changed.*member == before.*member)) stored.*member = changed.*member;
  };
  take(&ConfigurationRecord::title);
  take(&ConfigurationRecord::reserved);
  take(&ConfigurationRecord::speed);
  take(&ConfigurationRecord::text_foreground);
  take(&ConfigurationRecord::text_background);
  take(&ConfigurationRecord::menu_colour);
  take(&ConfigurationRecord::printer_type);
  take(&ConfigurationRecord::data_directory);
  return stored;
}

}  // namespace

namespace {

std::string configuration_line(const ConfigurationRecord& record) {
  return write_items({record.title, record.reserved, record.speed, record.text_foreground,
                      record.text_background, record.menu_colour, record.printer_type,
                      record.data_directory.path});
}

}  // namespace

void read_configuration(const FileSystem& files, ConfigurationRecord& record) {
  read_record(files, record);
  // Written back at every start; a record that reads back as it stands needs no new copy, but a
  // write-protected one is still reported.
  files.write_file_unless_same(configuration_file_name, configuration_line(record));
}

void read_configuration(Session& session) {
  const auto lock = session.console.files().lock_home();
  read_configuration(session.console.files(), session.config);
  session.config_as_stored = session.config;
}

void write_configuration(const FileSystem& files, const ConfigurationRecord& record) {
  files.write_file(configuration_file_name, configuration_line(record));
}

void write_configuration(Session& session, const std::function<void()>& before_writing) {
  const FileSystem& files = session.console.files();
  const auto lock = files.lock_home();
  ConfigurationRecord merged = session.config;
  if (session.config_as_stored) {
    ConfigurationRecord stored;
    bool readable = true;
    try {
      read_record(files, stored);
    } catch (const RuntimeError&) {
      readable = false;  // missing or damaged: this program's record replaces it whole
    }
    if (readable) merged = with_changes(stored, *session.config_as_stored, session.config);
  }
  session.config = merged;
  if (before_writing) before_writing();
  write_configuration(files, merged);
  session.config_as_stored = merged;
}

void save_configuration(Session& session, std::string_view message,
                        const std::function<void()>& before_writing) {
  session.console.clear_screen();
  session.console.put_text_at(10, 10, message);
  write_configuration(session, before_writing);
}

}  // namespace tw
