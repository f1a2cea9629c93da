// Placeholder until notes printing lands.
#include "printing/print_notes.h"

#include "console/errors.h"

namespace tw {

void print_notes(Session&, const std::string&, const std::string&) {
  raise_error(error_code::internal_error, "printing is not built yet");
}

void print_topic(Session&, const std::string&) {
  raise_error(error_code::internal_error, "printing is not built yet");
}

}  // namespace tw
