#include "builders.h"

namespace tw::build {

void build_screen_template(const BuildContext&) {}

}  // namespace tw::build
