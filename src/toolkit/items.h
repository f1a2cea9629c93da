#pragma once
// The item syntax that every data file shares. A file is a stream of items, each asked for as a
// string, a 16-bit integer or a single-precision real; commas, line ends (CR, or CR LF) and, for
// numbers, blanks separate them. The writer writes one line of items that the reader reads back
// unchanged, as long as no string holds a double quote (nothing is escaped).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

class FileSystem;

// Reads the items of one file, in file order. The only state is the read position; a failing
// request raises its run-time error (62 past the end of data, 6 overflow, 13 type mismatch,
// 15 a string over 32767 characters) and leaves what was read before it as read.
class ItemReader {
 public:
  // `bytes` is the whole file; the data ends at its first byte 26 (Ctrl-Z), if any.
  explicit ItemReader(std::string bytes);

  std::string read_string();
  std::int16_t read_integer();
  float read_real();

  // True when only blanks (or nothing) remain, so that the next request would fail with 62.
  bool at_end() const;

 private:
  // Skips blanks before an item; raises 62 when the data ends first.
  void start_item();
  // The text of an unquoted item, up to its terminator, which it consumes.
  std::string unquoted_item(bool numeric);
  // After a closing quote or a terminating blank: skips blanks, then one comma or line end.
  void skip_separator();
  // The text of the next numeric item.
  std::string numeric_item();

  std::string data_;
  std::size_t position_ = 0;
};

// Far larger than any file of items the program reads (its largest data file holds some 12 KB):
// a larger one is refused before it is read.
inline constexpr std::size_t largest_item_file_bytes = 4 * 1024 * 1024;

// Reads a whole file into an ItemReader. Raises 53 when the file does not exist, 76 when its
// directory does not, 6 (overflow) when it is larger than largest_item_file_bytes.
ItemReader open_items(const FileSystem& files, std::string_view dos_name);
// The same for a file that is refused (6, overflow) when larger than `largest_bytes`, before it is
// read.
ItemReader open_items(const FileSystem& files, std::string_view dos_name,
                      std::size_t largest_bytes);

// One item of a line to write. Build integers and reals with their own types:
// Item{std::int16_t{3}}, Item{2.5f}.
using Item = std::variant<std::string, std::int16_t, float>;

// One line: the items in order, separated by commas, strings in double quotes, ended by CR LF.
std::string write_items(const std::vector<Item>& items);

// A real as the writer spells it: whole values of up to seven digits as digits; anything else
// rounded to seven significant digits, in fixed form with no zero before the point (".5", "-.25")
// when its last digit lies between 1E-07 and 1E+07 and it has at most seven digits before the
// point, else in exponent form ("1E+07", "1.5E-08"). Raises 6 for an infinity or NaN.
std::string format_real(float value);

}  // namespace tw
