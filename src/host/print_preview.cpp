#include "host/print_preview.h"

// The browser build lays jobs out for its page and draws no PDF: it has no cairo.
#ifndef __EMSCRIPTEN__
#include <cairo-pdf.h>
#include <cairo.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "console/cp437.h"
#include "console/errors.h"
#include "host/printer_sinks.h"

namespace tw {

namespace {

constexpr char esc = 27;

// The printer's state while it works through the bytes of one job.
class PrintoutLayout {
 public:
  std::vector<PrintedPage> lay_out(std::string_view bytes) {
    bytes_ = bytes;
    pages_.assign(1, PrintedPage{});
    std::size_t i = 0;
    while (i < bytes_.size()) {
      const auto byte = static_cast<unsigned char>(bytes_[i]);
      ++i;
      switch (byte) {
        case '\r':
          if (i < bytes_.size() && bytes_[i] == '\n') ++i;  // CR LF is one line end
          column_ = 0;
          line_feed();
          break;
        case '\n': line_feed(); break;
        case '\f': eject(); break;
        case '\t':
          column_ = std::min(preview_columns, (column_ / 8 + 1) * 8);  // the next character wraps
          break;
        case '\b': column_ = std::max(0, column_ - 1); break;
        case esc: i = escape(i); break;
        default:
          if (byte >= 32 && byte != 127)
            put(static_cast<char>(byte));  // other controls print nothing
      }
    }
    // The sheet fed in after the last eject stays blank and is not printed.
    if (pages_.size() > 1 && pages_.back().runs.empty()) pages_.pop_back();
    return std::move(pages_);
  }

 private:
  void put(char byte) {
    if (column_ >= preview_columns) wrap();
    std::vector<PrintedRun>& runs = pages_.back().runs;
    const bool continues =
        !runs.empty() && runs.back().line == line_ &&
        runs.back().column + static_cast<int>(runs.back().text.size()) == column_ &&
        runs.back().underline == underline_ && runs.back().italic == italic_;
    if (continues) {
      runs.back().text += byte;
    } else {
      runs.push_back(PrintedRun{line_, column_, std::string(1, byte), underline_, italic_});
    }
    ++column_;
  }

  void wrap() {
    column_ = 0;
    line_feed();
  }

  void line_feed() {
    if (++line_ >= preview_lines_per_page) eject();
  }

  void eject() {
    pages_.emplace_back();
    line_ = 0;
    column_ = 0;
  }

  // `i` is just past the ESC; returns the index past the whole sequence, never past the end.
  std::size_t escape(std::size_t i) {
    const std::size_t n = bytes_.size();
    if (i >= n) return n;
    const char c = bytes_[i];
    if (c == '-') {  // Epson underline: ESC "-" and 1 or "1" (on), 0 or "0" (off)
      if (i + 1 >= n) return n;
      const char mode = bytes_[i + 1];
      if (mode == 1 || mode == '1') underline_ = true;
      if (mode == 0 || mode == '0') underline_ = false;
      return i + 2;
    }
    if (c == '4') italic_ = true;                // Epson italic on
    if (c == '5') italic_ = false;               // Epson italic off
    if (c == '@') underline_ = italic_ = false;  // Epson reset
    if (c >= '!' && c <= '/') return pcl_escape(i);
    return i + 1;  // any other two-byte sequence
  }

  // A PCL parameterised escape: a parameter character ('!' to '/'), a group character ('`' to '~',
  // absent in some), then value and parameter pairs; a lower-case parameter continues the sequence,
  // an upper-case one ends it. `i` is at the parameter character.
  std::size_t pcl_escape(std::size_t i) {
    const std::size_t n = bytes_.size();
    const char kind = bytes_[i++];
    char group = 0;
    if (i < n && bytes_[i] >= '`' && bytes_[i] <= '~') group = bytes_[i++];
    while (i < n) {
      std::string value;
      while (i < n && (std::isdigit(static_cast<unsigned char>(bytes_[i])) || bytes_[i] == '+' ||
                       bytes_[i] == '-' || bytes_[i] == '.'))
        value += bytes_[i++];
      if (i >= n) return n;
      const char parameter = bytes_[i++];
      const bool last = parameter >= '@' && parameter <= '^';
      if (!last && !(parameter >= '`' && parameter <= '~')) return i;  // malformed: drop it
      const char command = last ? parameter : static_cast<char>(parameter - ('a' - 'A'));
      apply_pcl(kind, group, value, command);
      // Commands followed by binary data (raster rows, downloads, transparent print) carry its
      // length as their value; that data is not text.
      if (command == 'W' || (kind == '&' && group == 'p' && command == 'X')) {
        const std::size_t length = value.empty() ? 0 : std::strtoul(value.c_str(), nullptr, 10);
        i += std::min(length, n - i);
      }
      if (last) return i;
    }
    return n;
  }

  void apply_pcl(char kind, char group, const std::string& value, char command) {
    const double number = value.empty() ? 0 : std::strtod(value.c_str(), nullptr);
    if (kind == '&' && group == 'd' && command == 'D') underline_ = true;
    if (kind == '&' && group == 'd' && command == '@') underline_ = false;
    if (kind == '(' && group == 's' && command == 'S') italic_ = number != 0;
    if (kind == '&' && group == 'l' && command == 'H' && number == 0) eject();
  }

  std::string_view bytes_;
  std::vector<PrintedPage> pages_;
  int line_ = 0;
  int column_ = 0;
  bool underline_ = false;
  bool italic_ = false;
};

#ifndef __EMSCRIPTEN__
// A4 in points, the text area of 80 columns at 10 characters and 6 lines an inch (a little
// narrower so that 80 columns fit between side margins).
constexpr double page_width_pt = 595.276;
constexpr double page_height_pt = 841.890;
constexpr double left_margin_pt = 18;
constexpr double top_margin_pt = 36;
constexpr double column_pt = 7.0;
constexpr double line_pt = 12.0;
constexpr double baseline_pt = 9.5;  // below the top of the line
constexpr double underline_gap_pt = 1.6;
constexpr double underline_pt = 0.7;
constexpr const char* font_family = "DejaVu Sans Mono";

struct CairoDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void check(cairo_status_t status, const std::filesystem::path& pdf_path) {
  if (status != CAIRO_STATUS_SUCCESS)
    raise_error(error_code::device_fault,
                "cannot write " + pdf_path.string() + ": " + cairo_status_to_string(status));
}

void select_font(cairo_t* cr, bool italic) {
  cairo_select_font_face(cr, font_family,
                         italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  // Sized so that one character advances exactly one column.
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "0", &extents);
  cairo_set_font_size(cr, extents.x_advance > 0 ? column_pt / extents.x_advance : 12.0);
}

void draw_run(cairo_t* cr, const PrintedRun& run) {
  const double x = left_margin_pt + run.column * column_pt;
  const double y = top_margin_pt + run.line * line_pt + baseline_pt;
  select_font(cr, run.italic);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, cp437_to_utf8(run.text).c_str());
  if (run.underline) {
    cairo_rectangle(cr, x, y + underline_gap_pt, static_cast<double>(run.text.size()) * column_pt,
                    underline_pt);
    cairo_fill(cr);
  }
}
#endif

}  // namespace

std::vector<PrintedPage> lay_out_printout(std::string_view printer_bytes) {
  return PrintoutLayout().lay_out(printer_bytes);
}

#ifndef __EMSCRIPTEN__
namespace {
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string print_preview_pdf(std::string_view printer_bytes, const std::string& title) {
  const std::vector<PrintedPage> pages = lay_out_printout(printer_bytes);
  std::string pdf;
  const std::filesystem::path what = title;
  {
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_pdf_surface_create_for_stream(append_to_string, &pdf, page_width_pt, page_height_pt));
    check(cairo_surface_status(surface.get()), what);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    for (const PrintedPage& page : pages) {
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      for (const PrintedRun& run : page.runs) draw_run(cr.get(), run);
      cairo_show_page(cr.get());
    }
    check(cairo_status(cr.get()), what);
    cr.reset();
    cairo_surface_flush(surface.get());
    cairo_surface_finish(surface.get());
    // The status after finishing covers every byte handed to the stream.
    check(cairo_surface_status(surface.get()), what);
  }
  return pdf;
}

void render_print_preview(std::string_view printer_bytes, const std::filesystem::path& pdf_path) {
  render_titled_print_preview(printer_bytes, pdf_path, pdf_path.stem().string());
}

void render_titled_print_preview(std::string_view printer_bytes,
                                 const std::filesystem::path& pdf_path, const std::string& title) {
  const std::string pdf = print_preview_pdf(printer_bytes, cp437_to_utf8(title));
  // Written under a temporary name and renamed when whole: a kill or a full disk leaves the
  // previous PDF or none, never a cut one.
  AtomicOutputFile file(pdf_path.parent_path().empty() ? "." : pdf_path.parent_path(),
                        pdf_path.filename().string());
  file.write(pdf);
  file.commit(pdf_path, true);
}

void write_preview_beside(const std::filesystem::path& job_file) {
  write_titled_preview_beside(job_file, job_file.stem().string());
}

void write_titled_preview_beside(const std::filesystem::path& job_file, const std::string& title) {
  std::ifstream in(job_file, std::ios::binary);
  if (!in) raise_error(error_code::device_fault, "cannot read " + job_file.string());
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) raise_error(error_code::device_fault, "cannot read " + job_file.string());
  std::filesystem::path pdf_path = job_file;
  pdf_path.replace_extension(".pdf");
  render_titled_print_preview(bytes, pdf_path, title);
}

void complete_print_previews(const std::filesystem::path& prints_folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(prints_folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& job_file = it->path();
    std::error_code ignored;
    if (job_file.extension() != ".prn" || job_file.filename().string().front() == '.' ||
        !it->is_regular_file(ignored))
      continue;
    std::filesystem::path pdf_path = job_file;
    pdf_path.replace_extension(".pdf");
    if (std::filesystem::exists(pdf_path, ignored) || ignored) continue;
    try {
      write_titled_preview_beside(job_file, printout_title(job_file));
    } catch (const std::exception&) {
    }
  }
}

#endif

}  // namespace tw
