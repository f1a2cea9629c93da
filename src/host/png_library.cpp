// libpng's functions that a screenshot calls, each handed on to libpng's own, which is loaded at
// the first screenshot (host/shared_library.h). Without libpng the writer cannot be made, and the
// screenshot fails with png_library_error's reason.
#include <png.h>

#include <string>

#include "host/png_library.h"
#include "host/shared_library.h"

namespace {

tw::SharedLibrary& png() {
  static tw::SharedLibrary library("libpng16.so.16");
  return library;
}

}  // namespace

std::string tw::png_library_error() { return png().available() ? std::string() : png().error(); }

// Every screenshot starts with its writer: null, as for any writer that cannot be made, when
// libpng is missing.
extern "C" png_structp png_create_write_struct(png_const_charp version, png_voidp error_data,
                                               png_error_ptr on_error, png_error_ptr on_warning) {
  if (!png().available()) return nullptr;
  static const auto real = reinterpret_cast<decltype(&png_create_write_struct)>(
      tw::required_symbol(png(), "png_create_write_struct"));
  return real(version, error_data, on_error, on_warning);
}

TW_FORWARD(png(), png_infop, png_create_info_struct, (png_const_structrp writer), (writer))
TW_FORWARD(png(), void, png_destroy_write_struct, (png_structpp writer, png_infopp info),
           (writer, info))
TW_FORWARD(png(), jmp_buf*, png_set_longjmp_fn,
           (png_structrp writer, png_longjmp_ptr jump, size_t jmp_buf_size),
           (writer, jump, jmp_buf_size))
TW_FORWARD(png(), void, png_init_io, (png_structrp writer, png_FILE_p file), (writer, file))
TW_FORWARD(png(), void, png_set_IHDR,
           (png_const_structrp writer, png_inforp info, png_uint_32 width, png_uint_32 height,
            int bit_depth, int colour_type, int interlace, int compression, int filter),
           (writer, info, width, height, bit_depth, colour_type, interlace, compression, filter))
TW_FORWARD(png(), void, png_write_info, (png_structrp writer, png_const_inforp info),
           (writer, info))
TW_FORWARD(png(), void, png_write_row, (png_structrp writer, png_const_bytep row), (writer, row))
TW_FORWARD(png(), void, png_write_end, (png_structrp writer, png_inforp info), (writer, info))
