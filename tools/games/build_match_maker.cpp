// The delivered data of the match_maker (not built yet).
#include "builders.h"

namespace tw::build {

void build_match_maker(const BuildContext&) {}

}  // namespace tw::build
