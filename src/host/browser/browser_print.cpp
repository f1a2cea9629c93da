// The layout of a print job handed to the page, which draws its sheets for the browser's print
// dialog: the same layout as the native PDF preview.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "host/print_preview.h"

namespace {

void append_json_string(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char ch : utf8) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace

// {"linesPerPage": 64, "pages": [[[line, column, "text", underline, italic], ...], ...]}; the text
// in UTF-8. The string lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_printout_json(const char* bytes, int size) {
  static std::string json;
  json = "{\"linesPerPage\":" + std::to_string(tw::preview_lines_per_page) + ",\"pages\":[";
  const auto pages = tw::lay_out_printout(std::string_view(bytes, static_cast<std::size_t>(size)));
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) json += ',';
    json += '[';
    for (std::size_t r = 0; r < pages[p].runs.size(); ++r) {
      const tw::PrintedRun& run = pages[p].runs[r];
      if (r > 0) json += ',';
      json += '[' + std::to_string(run.line) + ',' + std::to_string(run.column) + ',';
      append_json_string(json, tw::cp437_to_utf8(run.text));
      json += run.underline ? ",1" : ",0";
      json += run.italic ? ",1]" : ",0]";
    }
    json += ']';
  }
  json += "]}";
  return json.c_str();
}
