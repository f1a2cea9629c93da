// The delivered data of the hangman (not built yet).
#include "builders.h"

namespace tw::build {

void build_hangman(const BuildContext&) {}

}  // namespace tw::build
