// The delivered data of the missing_words (not built yet).
#include "builders.h"

namespace tw::build {

void build_missing_words(const BuildContext&) {}

}  // namespace tw::build
