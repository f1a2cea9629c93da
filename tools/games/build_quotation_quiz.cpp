// The delivered data of the quotation_quiz (not built yet).
#include "builders.h"

namespace tw::build {

void build_quotation_quiz(const BuildContext&) {}

}  // namespace tw::build
