#pragma once
// The five control strings that every printout uses, chosen by the printer type of the
// configuration record: Epson escape codes, HP PCL for a laser printer, nothing for any other
// type (plain text, no page ejects).

#include <string>
#include <string_view>

namespace tw {

struct PrinterCodes {
  std::string underline_on;
  std::string underline_off;
  std::string page_eject;
  std::string italic_on;
  std::string italic_off;
};

// The codes for `printer_type`, compared exactly: "Epson" or "Laser"; empty codes otherwise.
PrinterCodes printer_codes(std::string_view printer_type);

}  // namespace tw
