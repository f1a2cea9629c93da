#include "builders.h"

namespace tw::build {

void build_pictures(const BuildContext&) {}

}  // namespace tw::build
