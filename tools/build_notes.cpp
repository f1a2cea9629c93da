#include "builders.h"

namespace tw::build {

void build_notes(const BuildContext&) {}

}  // namespace tw::build
