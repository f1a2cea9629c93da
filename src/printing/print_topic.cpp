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
  for (const std::string& line : printed_lines(text, line_width))
    out.line(paragraph_indent + line);
}

Printout lay_out_topic(const std::vector<std::string>& lines, const PrinterCodes& codes) {
  Printout out;
  out.empty_line();
  out.line("            VERSELLO - COMPUTER PROGRAMMES FOR LITERATURE STUDY");
  out.empty_line();
  out.empty_line();
  out.line("                       TARNWICK - EXAM TOPIC");
  out.empty_line();
  out.empty_line();
  for (const std::string& line : lines) {
    const char marker = line.empty() ? '\0' : line.front();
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
      lay_out_topic(read_topic_file(session, session.config.data_directory + file_name), codes);
  printout.send(session.console, "topic");
  show_printing_finished(session, 58, "Any key to Return to Notes Menu");
}

}  // namespace tw
