#pragma once
// The students' address as a QR code in the terminal (two modules a character cell, upper and lower
// half blocks), so that phones can open it from the projector.

#include <string>

namespace tw::classroom {

// The lines of the code with a quiet zone, or "" when the text cannot be encoded.
std::string terminal_qr(const std::string& text);

}  // namespace tw::classroom
