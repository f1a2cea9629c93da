/*
 * Pads a whole number with blanks; to_string itself supplies any minus sign.
 */
#include "toolkit/number_text.h"

#include <string>

namespace tw {

std::string number_text(long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

}  // namespace tw
