// Printing of a notes file: the confirmation screens, the print buffer and the printed layout.
#include "printing/print_notes.h"

#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "printing/print_screens.h"
#include "printing/printer_codes.h"
#include "printing/printout.h"
#include "toolkit/items.h"
#include "toolkit/number_text.h"

namespace tw {

namespace {

// The print buffer holds 200 entries, the last always empty; the page counts list holds 20.
constexpr int max_buffer_entries = 199;
constexpr int max_printed_pages = 20;
constexpr int line_width = 64;
const std::string page_break = "Break";
const std::string left_margin = "       ";
const std::string italic_indent = "  ";
const std::string page_separator = "                            %%%%%%%%%%%%%%%%%%";
const std::string end_banner = "                           %%%%%  THE END   %%%%%";

// A count read as an integer item, checked against what the buffer can hold.
int read_count(ItemReader& reader, int capacity, const std::string& what, const std::string& path) {
  const int count = reader.read_integer();
  if (count < 0 || count > capacity)
    raise_error(error_code::subscript_out_of_range,
                what + " " + std::to_string(count) + " does not fit the print buffer: " + path);
  return count;
}

// The notes file as the print buffer: each page's items, then "Break". An empty entry (past the
// end, or an empty item) ends the buffer. A file that does not fit raises 9 before anything is
// printed.
std::vector<std::string> read_print_buffer(Session& session, const std::string& path) {
  ItemReader reader = open_items(session.console.files(), path);
  const int page_count = read_count(reader, max_printed_pages, "page count", path);
  std::vector<std::string> buffer;
  for (int page = 1; page <= page_count; ++page) {
    const int room = max_buffer_entries - static_cast<int>(buffer.size()) - 1;
    const int item_count = read_count(reader, room, "item count", path);
    for (int item = 0; item < item_count; ++item) buffer.push_back(reader.read_string());
    buffer.push_back(page_break);
  }
  return buffer;
}

// The header of printed page `page_number`: the heading and the title, underlined and centred.
void page_header(Printout& out, const PrinterCodes& codes, const std::string& heading,
                 const std::string& title, int page_number) {
  out.empty_line();
  out.empty_line();
  out.text(blanks(centring_offset(heading)) + codes.underline_on + heading + codes.underline_off +
           "\r");
  out.empty_line();
  out.line(blanks(centring_offset(title)) + codes.underline_on + title + codes.underline_off +
           "     Page " + number_text(page_number));
  out.empty_line();
  out.empty_line();
}

// One notes item; a "*" item in italics, each of its lines two blanks further in.
void notes_item(Printout& out, const PrinterCodes& codes, const std::string& text) {
  const bool italic = text.front() == '*';
  if (italic) out.text(codes.italic_on);
  for (const std::string& line :
       printed_lines(italic ? text.substr(1) : text, line_width, italic ? italic_indent : ""))
    out.line(left_margin + line);
  out.text(codes.italic_off);
}

// Three notes pages to a sheet, separated by a row of percent signs; a new sheet starts with a
// page eject and a header with the next page number; the last page ends with the banner.
Printout lay_out_notes(const std::vector<std::string>& buffer, const PrinterCodes& codes,
                       const std::string& heading, const std::string& title) {
  // Entries count from 1; anything past the buffer is empty, which ends it.
  auto entry = [&buffer](std::size_t e) -> const std::string& {
    static const std::string none;
    return e >= 1 && e <= buffer.size() ? buffer[e - 1] : none;
  };
  Printout out;
  int page_number = 1;
  int sheet_pages = 0;
  page_header(out, codes, heading, title, page_number);
  for (std::size_t e = 1; !entry(e).empty(); ++e) {
    if (entry(e) != page_break) {
      notes_item(out, codes, entry(e));
      continue;
    }
    if (entry(e + 1).empty()) {  // the last page is done
      out.empty_line();
      break;
    }
    out.line("\r");
    out.line(page_separator + "\r");
    if (++sheet_pages == 3) {
      sheet_pages = 0;
      out.text(codes.page_eject);
      page_header(out, codes, heading, title, ++page_number);
    }
    // The entry after a break is looked at afresh, so that a page with no items gets its own
    // separator instead of having its "Break" printed as text.
  }
  out.text(end_banner + codes.page_eject);
  return out;
}

}  // namespace

void print_notes(Session& session, const std::string& path, const std::string& title) {
  if (!confirm_printing(session, "PRINTING NOTES", "Topic: " + title)) return;
  show_printing_now(session);
  const Printout printout =
      lay_out_notes(read_print_buffer(session, path), printer_codes(session.config.printer_type),
                    print_heading(session), title);
  printout.send(session.console, title);  // the printout is named after what it holds
  show_printing_finished(session, 62, "Any key to Return to the last Menu.");
}

void install_printing(Session& session) {
  session.services.print_notes = &print_notes;
  session.services.print_topic = &print_topic;
}

}  // namespace tw
