// cairo's functions that the print preview calls, each handed on to cairo's own, which is loaded
// when the first preview is made (host/shared_library.h). Without cairo a preview cannot be made:
// it fails as a PDF that cannot be written does, with error 25 (device fault) naming the library.
#include <cairo-pdf.h>
#include <cairo.h>

#include "console/errors.h"
#include "host/shared_library.h"

namespace {

// A function-local static is built on the first call, not at program start, and every forward
// below then shares that one instance.
tw::SharedLibrary& cairo() {
  // The name carries cairo's ABI number: plain libcairo.so is usually installed only with the
  // development files, so a user's machine may lack it.
  static tw::SharedLibrary library("libcairo.so.2");
  return library;
}

}  // namespace

// Every preview starts with its surface.
extern "C" cairo_surface_t* cairo_pdf_surface_create_for_stream(cairo_write_func_t write,
                                                                void* closure, double width_pt,
                                                                double height_pt) {
  // Tested before the symbol lookup, so that a missing library is reported with the loader's own
  // error text in the message.
  if (!cairo().available())
    tw::raise_error(tw::error_code::device_fault,
                    "cannot make the print preview: " + cairo().error());
  // The pointer's type is taken from cairo's header, so it follows the declaration, but the quoted
  // name is not checked by the compiler and must match it exactly. Being static, it is looked up
  // once, on the first call that gets this far.
  static const auto real = reinterpret_cast<decltype(&cairo_pdf_surface_create_for_stream)>(
      tw::required_symbol(cairo(), "cairo_pdf_surface_create_for_stream"));
  // cairo keeps `write` and `closure` and may call them until the surface is finished, so what
  // `closure` points to must outlive this call.
  return real(write, closure, width_pt, height_pt);
}

// Each entry gives the library, return type, name, parameters and the arguments passed on. The
// parentheses keep the commas of a list within one macro argument, and the arguments must stand in
// the order of the parameters. Surfaces and contexts used here descend from the surface created
// above, so its check has already run.
TW_FORWARD(cairo(), void, cairo_pdf_surface_set_metadata,
           (cairo_surface_t * surface, cairo_pdf_metadata_t metadata, const char* utf8),
           (surface, metadata, utf8))
TW_FORWARD(cairo(), cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface))
TW_FORWARD(cairo(), void, cairo_surface_flush, (cairo_surface_t * surface), (surface))
TW_FORWARD(cairo(), void, cairo_surface_finish, (cairo_surface_t * surface), (surface))
TW_FORWARD(cairo(), void, cairo_surface_destroy, (cairo_surface_t * surface), (surface))
TW_FORWARD(cairo(), const char*, cairo_status_to_string, (cairo_status_t status), (status))
TW_FORWARD(cairo(), cairo_t*, cairo_create, (cairo_surface_t * target), (target))
TW_FORWARD(cairo(), void, cairo_destroy, (cairo_t * cr), (cr))
TW_FORWARD(cairo(), cairo_status_t, cairo_status, (cairo_t * cr), (cr))
TW_FORWARD(cairo(), void, cairo_set_source_rgb,
           (cairo_t * cr, double red, double green, double blue), (cr, red, green, blue))
TW_FORWARD(cairo(), void, cairo_select_font_face,
           (cairo_t * cr, const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight),
           (cr, family, slant, weight))
TW_FORWARD(cairo(), void, cairo_set_font_size, (cairo_t * cr, double size), (cr, size))
TW_FORWARD(cairo(), void, cairo_text_extents,
           (cairo_t * cr, const char* utf8, cairo_text_extents_t* extents), (cr, utf8, extents))
TW_FORWARD(cairo(), void, cairo_move_to, (cairo_t * cr, double x, double y), (cr, x, y))
TW_FORWARD(cairo(), void, cairo_show_text, (cairo_t * cr, const char* utf8), (cr, utf8))
TW_FORWARD(cairo(), void, cairo_rectangle,
           (cairo_t * cr, double x, double y, double width, double height),
           (cr, x, y, width, height))
TW_FORWARD(cairo(), void, cairo_fill, (cairo_t * cr), (cr))
TW_FORWARD(cairo(), void, cairo_show_page, (cairo_t * cr), (cr))
