// Not built yet: the games menu shows the unexpected error for this item until it lands.
#include "console/errors.h"
#include "games/games.h"

namespace tw {

void missing_words_game(Session&) { raise_error(error_code::internal_error, "missing_words_game not built"); }

}  // namespace tw
