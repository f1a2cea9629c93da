/*
 * Turns the console's next key code into one character, '\0' for an empty code.
 */
#include "toolkit/wait_key.h"
#include "console/console.h"

namespace tw {

char wait_key(Session& session) {
  const std::string code = session.console.read_key();
  session.key.extended = code.size() > 1;
  session.key.key = code.empty() ? '\0' : code.back();
  return session.key.key;
}

}  // namespace tw
