// Not built yet: the games menu shows the unexpected error for this item until it lands.
#include "printing/print_quiz.h"

#include "console/errors.h"

namespace tw {

void print_quiz(Session&) { raise_error(error_code::internal_error, "print_quiz not built"); }

}  // namespace tw
