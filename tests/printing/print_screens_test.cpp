#include "printing/print_screens.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"

namespace tw {
namespace {

// The heading of the printer screen is centred with a blank each side; a title too long for
// that starts the heading at column 1 and cuts it at the row's end.
TEST(PrinterScreenHeading, LongTitlesStartAtColumnOne) {
  const std::string lead = "Versello Computer Programmes - ";
  struct Case {
    std::size_t title_length;
    int column;  // where the blank before the heading stands
  };
  const Case cases[] = {{8, 20}, {46, 1}, {47, 1}, {48, 1}, {49, 1}, {60, 1}, {200, 1}};
  for (const Case& c : cases) {
    HeadlessHost host;
    Console console{host, FileSystem(".")};
    Session session{console};
    session.config.title = std::string(c.title_length, 'T');
    host.append_script(parse_key_script("{Esc}"));
    EXPECT_FALSE(confirm_printing(session, "PRINTING NOTES", "Topic: x")) << c.title_length;
    const std::string row = screen_row(console, 3);
    const std::string shown = (" " + lead + session.config.title + " ").substr(0, 81 - c.column);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column - 1), shown.size()), shown)
        << c.title_length;
  }
}

}  // namespace
}  // namespace tw
