// Printing of an essay topic with its plan: a fixed heading, underlined sub-headings, paragraphs
// and italic passages.
#include <cmath>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "printing/print_notes.h"
#include "printing/print_screens.h"
#include "printing/printer_codes.h"
#include "printing/printout.h"
#include "toolkit/items.h"

namespace tw {

namespace {

constexpr int max_topic_lines = 50;
constexpr int line_width = 60;
const std::string paragraph_indent = "         ";
const std::string sub_heading_indent = "     ";
// The lines a printer puts on a page at six lines an inch: A4 less the printers' top and bottom
// margins (an HP printer's default text length, and the preview's sheet).
constexpr int page_lines = 64;
// The heading block above the first line of the topic.
constexpr int heading_lines = 7;

// "TOPIC1.NTS" is labelled "TOPIC 1".
std::string topic_label(const std::string& file_name) {
  return file_name.substr(0, 5) + " " + (file_name.size() > 5 ? file_name.substr(5, 1) : "");
}

std::vector<std::string> read_topic_file(Session& session, const std::string& path) {
  ItemReader reader = open_items(session.console.files(), path);
  const double count = reader.read_real();
  if (!(count >= 0) || count >= max_topic_lines + 1)
    raise_error(error_code::subscript_out_of_range,
                "a topic of " + std::to_string(count) + " lines: " + path);
  std::vector<std::string> lines(static_cast<std::size_t>(std::floor(count)));
  for (std::string& line : lines) line = reader.read_string();
  return lines;
}

void wrapped_paragraph(Printout& out, const std::string& text) {
  for (const std::string& line : printed_lines(text, line_width)) out.line(paragraph_indent + line);
}

// The printed lines of one line of the topic: a sub-heading is never wrapped.
int printed_line_count(const std::string& line) {
  const char marker = line.empty() ? '\0' : line.front();
  if (marker == '*') return 1;
  return static_cast<int>(printed_lines(marker == '!' ? line.substr(1) : line, line_width).size());
}

// A sub-heading stays on the page of the paragraph it heads: when the sub-heading (with any
// sub-headings right below it) and that paragraph would not fit together below `page_line` (the
// lines already printed on this page), the sub-heading starts the next page.
bool sub_heading_starts_page(const std::vector<std::string>& lines, std::size_t heading,
                             int page_line) {
  int together = 0;
  std::size_t next = heading;
  for (; next < lines.size() && lines[next].starts_with('*'); ++next) ++together;
  if (next < lines.size()) together += printed_line_count(lines[next]);
  return page_line > 0 && page_line + together > page_lines;
}

// Moves the paper on to the top of the next page: with the eject code where the printer has one,
// or else with empty lines to the foot of the page.
void next_page(Printout& out, const PrinterCodes& codes, int page_line) {
  if (!codes.page_eject.empty()) {
    out.text(codes.page_eject);
    return;
  }
  for (int line = page_line; line < page_lines; ++line) out.empty_line();
}

Printout lay_out_topic(const std::vector<std::string>& lines, const PrinterCodes& codes) {
  Printout out;
  int page_line = heading_lines;
  out.empty_line();
  out.line("            VERSELLO - COMPUTER PROGRAMMES FOR LITERATURE STUDY");
  out.empty_line();
  out.empty_line();
  out.line("                       TARNWICK - EXAM TOPIC");
  out.empty_line();
  out.empty_line();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const char marker = line.empty() ? '\0' : line.front();
    if (marker == '*' && sub_heading_starts_page(lines, i, page_line)) {
      next_page(out, codes, page_line);
      page_line = 0;
    }
    page_line = (page_line + printed_line_count(line)) % page_lines;
    if (marker == '*') {
      out.line(sub_heading_indent + codes.underline_on + line.substr(1));
      out.text(codes.underline_off);
    } else if (marker == '!') {
      out.text(codes.italic_on);
      wrapped_paragraph(out, line.substr(1));
      out.text(codes.italic_off);
    } else {
      wrapped_paragraph(out, line);
    }
  }
  out.empty_line();
  out.empty_line();
  out.empty_line();
  out.line("                           *** THE END ***");
  out.text(codes.page_eject);
  return out;
}

}  // namespace

void print_topic(Session& session, const std::string& file_name) {
  const PrinterCodes codes = printer_codes(session.config.printer_type);
  if (!confirm_printing(session, "PRINTING EXAM TOPICS/PLANS", topic_label(file_name))) return;
  show_printing_now(session);
  const Printout printout =
      lay_out_topic(read_topic_file(session, session.config.data_directory.file(file_name)), codes);
  printout.send(session.console, "Tarnwick - " + topic_label(file_name));
  show_printing_finished(session, 58, "Any key to Return to Notes Menu");
}

}  // namespace tw
