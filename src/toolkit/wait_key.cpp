#include "console/console.h"
#include "toolkit/menu.h"

namespace tw {

char wait_key(Session& session) {
  const std::string code = session.console.read_key();
  session.key.extended = code.size() > 1;
  session.key.key = code.empty() ? '\0' : code.back();
  return session.key.key;
}

void draw_box(Session& session, int top, int left, int bottom, int right) {
  Console& console = session.console;
  const auto inner = static_cast<std::size_t>(right - left - 1);
  console.locate(top, left, false);
  console.put_text("\xC9" + std::string(inner, '\xCD') + "\xBB", true);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    console.locate(row, left, false);
    console.put_text("\xBA" + std::string(inner, ' ') + "\xBA");
  }
  console.locate(bottom, left, false);
  console.put_text("\xC8" + std::string(inner, '\xCD') + "\xBC");
}

}  // namespace tw
