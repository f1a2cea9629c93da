// CONFIG.KTB from data/config/configuration.txt, with every value checked against its range.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "builders.h"
#include "console/files.h"
#include "source_lines.h"
#include "toolkit/configuration.h"

namespace tw::build {

namespace {

// name -> value of every "name = value" line.
std::map<std::string, std::string> read_settings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError(file.string() + ": cannot read the configuration source");
  std::map<std::string, std::string> settings;
  std::string line;
  // The count goes up for blank and comment lines too, so the number in a message is the line's
  // real place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    // Only the first equals sign divides the line, so a value may hold others: "title = a=b" sets
    // title to "a=b".
    auto equals = text.find('=');
    std::string where = file.string() + " line " + std::to_string(number) + ": ";
    if (equals == std::string::npos) throw BuildError(where + "expected name = value");
    std::string name = trim(text.substr(0, equals));
    // emplace() does not overwrite; it reports false when the name is already there, which is how
    // a repeated setting is caught.
    if (!settings.emplace(name, trim(text.substr(equals + 1))).second) {
      throw BuildError(where + name + " is set twice");
    }
  }
  return settings;
}

}  // namespace

void build_configuration(const BuildContext& context) {
  const auto source = context.source / "config" / "configuration.txt";
  auto settings = read_settings(source);
  // Returns the error instead of throwing it, so that each caller shows its own throw.
  auto fail = [&](const std::string& reason) -> BuildError {
    return BuildError(source.string() + ": " + reason);
  };
  // The two loops below hold the source to exactly these names, none extra and none missing. After
  // them, settings[name] finds an entry and never adds an empty one.
  const std::set<std::string> names{"title",           "reserved",        "speed",
                                    "text_foreground", "text_background", "menu_colour",
                                    "printer_type",    "data_directory"};
  for (const auto& [name, value] : settings) {
    if (!names.count(name)) throw fail("unknown setting " + name);
  }
  for (const auto& name : names) {
    if (!settings.count(name)) throw fail("missing setting " + name);
  }
  // The number must use up the whole text: for "12x" stol stops after 2 of 3 characters, and the
  // value is refused.
  auto whole = [&](const std::string& name, long low, long high) {
    const std::string& text = settings[name];
    std::size_t used = 0;
    long value = 0;
    try {
      value = std::stol(text, &used);
    } catch (const std::exception&) {
      // Reached for text that is no number, such as an empty value, and for one too large for a
      // long. Both then get the same message as a value out of range.
      used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high) {
      throw fail(name + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
  };
  // A double quote would end the text early when the file is read back.
  auto text = [&](const std::string& name) {
    const std::string& value = settings[name];
    if (value.find('"') != std::string::npos) throw fail(name + " must not hold a double quote");
    return value;
  };

  ConfigurationRecord record;
  record.title = text("title");
  if (record.title.empty()) throw fail("title is empty");
  // The limits are those of a 16-bit integer, so the cast cannot change the value.
  record.reserved = static_cast<std::int16_t>(whole("reserved", -32768, 32767));
  record.speed = static_cast<float>(whole("speed", 0, 24));
  record.text_foreground = static_cast<float>(whole("text_foreground", 0, 15));
  record.text_background = static_cast<float>(whole("text_background", 0, 15));
  record.menu_colour = static_cast<float>(whole("menu_colour", 0, 15));
  // Exact comparison is sound here, because whole numbers from 0 to 15 are held exactly in a
  // float.
  if (record.text_foreground == record.text_background)
    throw fail("the notes text would be invisible");
  record.printer_type = text("printer_type");
  // The comparison is case-sensitive, so "epson" is refused.
  if (record.printer_type != "Epson" && record.printer_type != "Laser") {
    throw fail("printer_type must be Epson or Laser");
  }
  record.data_directory.path = text("data_directory");
  // Emptiness is tested first because back() may not be called on an empty string.
  if (!record.data_directory.path.empty() && record.data_directory.path.back() != '\\') {
    throw fail("data_directory must be empty or end in a backslash");
  }
  // Every check comes before this line, so a source that fails one throws before the record is
  // written.
  write_configuration(FileSystem(context.out), record);
  // The program's own settings file goes out as written; the program checks it when it reads it.
  std::filesystem::copy_file(context.source / "config" / "tarnwick.ini",
                             context.out / "tarnwick.ini",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace tw::build
