// The delivered data of the print_quiz (not built yet).
#include "builders.h"

namespace tw::build {

void build_print_quiz(const BuildContext&) {}

}  // namespace tw::build
