#pragma once
// Whole numbers as the program writes them.

#include <string>

namespace tw {

// A whole number as the program writes it on screen and paper: a blank for the sign (or "-"), the
// digits, and a blank after them (" 7 ", "-3 ").
std::string number_text(long value);

}  // namespace tw
