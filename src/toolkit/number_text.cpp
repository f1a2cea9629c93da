#include <string>

#include "toolkit/menu.h"

namespace tw {

std::string number_text(long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

}  // namespace tw
