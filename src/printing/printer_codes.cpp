/*
 * Chooses the control strings for a printer type.
 */
#include "printing/printer_codes.h"

namespace tw {

namespace {

const std::string esc = "\x1B";

}  // namespace

PrinterCodes printer_codes(std::string_view printer_type) {
  // The bytes 1 and 0 are added as single characters, because a zero byte in a string literal
  // would end the text there.
  if (printer_type == "Epson")
    return {esc + "-" + '\x01', esc + "-" + '\0', "\x0C", esc + "4", esc + "5"};
  if (printer_type == "Laser")
    return {esc + "&dD", esc + "&d@", esc + "&l0H", esc + "(s1S", esc + "(s0S"};
  return {};
}

}  // namespace tw
