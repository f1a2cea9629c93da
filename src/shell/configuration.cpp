// Reading and writing the configuration record.
#include "shell/configuration.h"

#include "console/console.h"
#include "console/files.h"
#include "toolkit/items.h"

namespace tw {

void read_configuration(const FileSystem& files, ConfigurationRecord& record) {
  ItemReader reader = open_items(files, configuration_file_name);
  // Each item is stored as soon as it is read, so that an early end keeps the items before it.
  record.title = reader.read_string();
  record.reserved = reader.read_integer();
  record.speed = reader.read_real();
  record.text_foreground = reader.read_real();
  record.text_background = reader.read_real();
  record.menu_colour = reader.read_real();
  record.printer_type = reader.read_string();
  record.data_directory = reader.read_string();
  // The directory is used as a plain prefix of file names, so it must end in a separator.
  if (!record.data_directory.empty() && record.data_directory.back() != '\\') {
    record.data_directory.push_back('\\');
  }
  write_configuration(files, record);
}

void read_configuration(Session& session) { read_configuration(session.console.files(), session.config); }

void write_configuration(const FileSystem& files, const ConfigurationRecord& record) {
  std::string line = write_items({record.title, record.reserved, record.speed, record.text_foreground,
                                  record.text_background, record.menu_colour, record.printer_type,
                                  record.data_directory});
  files.write_file(configuration_file_name, line);
}

void write_configuration(Session& session) { write_configuration(session.console.files(), session.config); }

}  // namespace tw
