// The delivered data of the board_game (not built yet).
#include "builders.h"

namespace tw::build {

void build_board_game(const BuildContext&) {}

}  // namespace tw::build
