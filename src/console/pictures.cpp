// Picture files: a 7-byte header (0xFD, segment, offset, length, little-endian) and the raw bytes
// of video memory.

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"

namespace tw {

namespace {
constexpr std::size_t header_bytes = 7;

std::uint16_t read_le16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}
void append_le16(std::string& out, std::size_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
}  // namespace

std::string Console::read_picture_data(std::string_view file_name) {
  // No picture is larger than the video memory it is loaded into.
  std::string bytes = files_->read_file(file_name, header_bytes + video_memory_bytes);
  // A file too short for its header, or without the picture mark, is a file of another kind.
  if (bytes.size() < header_bytes || static_cast<std::uint8_t>(bytes[0]) != 0xFD)
    raise_error(error_code::bad_file_mode, "not a picture file: " + std::string(file_name));
  const std::size_t length = read_le16(bytes, 5);
  if (bytes.size() < header_bytes + length)
    raise_error(error_code::input_past_end, "picture shorter than its header says");
  return bytes.substr(header_bytes, length);
}

void Console::load_picture(std::string_view file_name, std::size_t offset) {
  const std::string data = read_picture_data(file_name);
  if (offset > video_.size() || data.size() > video_.size() - offset)
    raise_error(error_code::illegal_function_call, "picture past the end of video memory");
  std::memcpy(video_.data() + offset, data.data(), data.size());
  xor_blocks_.clear();
  mark_changed();
}

void Console::save_picture(std::string_view file_name, std::size_t offset, std::size_t length) {
  if (offset > video_.size() || length > video_.size() - offset)
    raise_error(error_code::illegal_function_call, "picture past the end of video memory");
  std::string out;
  out.reserve(header_bytes + length);
  out.push_back(static_cast<char>(0xFD));
  append_le16(out, colour_segment);
  append_le16(out, offset);
  append_le16(out, length);
  out.append(reinterpret_cast<const char*>(video_.data() + offset), length);
  files_->write_file(file_name, out);
}

}  // namespace tw
