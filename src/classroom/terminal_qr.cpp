#include "classroom/terminal_qr.h"

#include <qrencode.h>

#include <memory>

namespace tw::classroom {

std::string terminal_qr(const std::string& text) {
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), QRcode_free);
  if (!code) return {};
  const int width = code->width;
  constexpr int quiet = 2;
  // Dark modules are drawn as the terminal's background, light ones as blocks, so that the code
  // reads on a dark terminal; a module outside the code is light.
  auto dark = [&](int row, int column) {
    if (row < 0 || column < 0 || row >= width || column >= width) return false;
    return (code->data[row * width + column] & 1) != 0;
  };
  std::string out;
  for (int row = -quiet; row < width + quiet; row += 2) {
    for (int column = -quiet; column < width + quiet; ++column) {
      const bool top = !dark(row, column), bottom = !dark(row + 1, column);
      out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    out += "\n";
  }
  return out;
}

}  // namespace tw::classroom
