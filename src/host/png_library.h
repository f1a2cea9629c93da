#pragma once
// libpng, loaded at the first screenshot (host/png_library.cpp).
#include <string>

namespace tw {

// Why libpng cannot be loaded, naming it; empty when it can.
std::string png_library_error();

}  // namespace tw
