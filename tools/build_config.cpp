#include "builders.h"

namespace tw::build {

void build_configuration(const BuildContext&) {}

}  // namespace tw::build
