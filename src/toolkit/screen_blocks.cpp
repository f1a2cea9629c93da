// Routines that read and write the cell bytes of page 0 of text screen memory directly.
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/frames.h"

namespace tw {

namespace {

// A rectangle outside the screen would address memory that is not its cells.
void check_rectangle(int left, int right, int top, int bottom) {
  if (left < 1 || right > text_columns || left > right || top < 1 || bottom > text_rows ||
      top > bottom)
    raise_error(error_code::illegal_function_call, "screen block outside the screen");
}

// Call check_rectangle first: a reversed rectangle can give a negative block_size, which the cast
// would turn into a huge count.
void check_buffer(std::size_t buffer_size, int left, int right, int top, int bottom) {
  if (buffer_size < static_cast<std::size_t>(block_size(left, right, top, bottom)))
    raise_error(error_code::subscript_out_of_range, "screen block buffer too small");
}

}  // namespace

// Counts buffer elements, two for each cell: its character and its attribute. Columns 1 to 80 of
// rows 1 to 25 give 80 * 25 * 2 = 4000.
int block_size(int left, int right, int top, int bottom) {
  return (right - left + 1) * (bottom - top + 1) * 2;
}

// The console has one adapter: a block is always of its page 0.
void save_block(Session& session, int left, int right, int top, int bottom,
                std::span<std::int16_t> buffer) {
  check_rectangle(left, right, top, bottom);
  check_buffer(buffer.size(), left, right, top, bottom);
  const VideoMemory& memory = std::as_const(session.console).video_memory();
  const auto row_bytes = static_cast<std::size_t>((right - left + 1) * 2);
  std::size_t next = 0;
  for (int row = top; row <= bottom; ++row) {
    const std::size_t start = text_cell_offset(0, row, left);
    // Each element holds one byte, 0 to 255, row after row with no gap. The buffer doesn't record
    // its shape, so restore_block needs a rectangle of the same width to put the cells back in
    // line.
    for (std::size_t i = 0; i < row_bytes; ++i) buffer[next++] = memory[start + i];
  }
}

void restore_block(Session& session, int left, int right, int top, int bottom,
                   std::span<const std::int16_t> buffer) {
  // Both checks come before the first write, so a refused call leaves the screen as it was.
  check_rectangle(left, right, top, bottom);
  check_buffer(buffer.size(), left, right, top, bottom);
  VideoMemory& memory = session.console.video_memory();
  const auto row_bytes = static_cast<std::size_t>((right - left + 1) * 2);
  std::size_t next = 0;
  for (int row = top; row <= bottom; ++row) {
    const std::size_t start = text_cell_offset(0, row, left);
    for (std::size_t i = 0; i < row_bytes; ++i)
      memory[start + i] = static_cast<std::uint8_t>(buffer[next++] & 0xFF);
  }
}

void reveal_screen_image(Session& session, std::string_view file_name, int effect) {
  Console& console = session.console;
  constexpr std::size_t buffer_bytes = 4001;
  const std::string data = console.read_picture_data(file_name);
  // The size is tested before the copy because memcpy would run past the array. A shorter file
  // leaves zeros in the remaining cells.
  if (data.size() > buffer_bytes)
    raise_error(error_code::illegal_function_call, "screen image larger than a text page");
  std::array<std::uint8_t, buffer_bytes> image{};
  std::memcpy(image.data(), data.data(), data.size());
  // Other effects draw nothing, yet the file has been read and checked by then, so its errors
  // still surface.
  if (effect != 9) return;

  // The halves fill in opposite directions: step 0 draws column 1 of rows 1-12 and column 80 of
  // rows 13-25, step 79 the reverse.
  for (int k = 0; k <= 79; ++k) {
    VideoMemory& memory = console.video_memory();  // afresh each step: the pause lets a frame show
    auto copy_cell = [&](int row, int column) {
      // The image is laid out like page 0, so one offset serves both.
      const std::size_t at = text_cell_offset(0, row, column);
      memory[at] = image[at];
      memory[at + 1] = image[at + 1];
    };
    for (int row = 1; row <= 12; ++row) copy_cell(row, k + 1);
    for (int row = 13; row <= 25; ++row) copy_cell(row, 80 - k);
    console.animation_pause();
  }
}

int cell_colour(const Session& session, int row, int column) {
  if (row < 1 || row > text_rows || column < 1 || column > text_columns)
    raise_error(error_code::illegal_function_call, "cell_colour outside the screen");
  const std::uint8_t attribute =
      std::as_const(session.console).video_memory()[text_cell_offset(0, row, column) + 1];
  // The low four bits give 0-15 and the top bit adds 16; bits 4-6 are dropped. Attribute 0x9E
  // gives 14 + 16 = 30, and 0x1E gives 14.
  return attribute % 16 + ((attribute & 0x80) != 0 ? 16 : 0);
}

std::uint16_t video_segment() { return colour_segment; }

}  // namespace tw
