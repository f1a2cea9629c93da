#include "printing/print_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Where the printout went fits the screen's 80 columns whatever the path: a path too long for one
// row is the folder on one and the file's name on the next, a folder longer still loses its middle,
// and a character the screen lacks (a folder named in another script) is "?".
TEST(PrintDestinationRows, EveryPathFitsTheRowsBelowTheWindow) {
  const std::string long_title = "Tarnwick - LOOKOUT TOBRIK INSTRUCTIO 2026-12-20 19-30 (2).pdf";
  const std::string deep = "/srv/" + std::string(100, 'a') + "/class/Tarnwick/";
  using Kind = PrintDestination::Kind;
  const struct Case {
    PrintDestination destination;
    std::vector<std::string> rows;
  } cases[] = {
      {{Kind::file, "~/Documents/Tarnwick/Tarnwick - Introduction 2026-12-20 19-30.pdf"},
       {" Saved in ~/Documents/Tarnwick/Tarnwick - Introduction 2026-12-20 19-30.pdf "}},
      {{Kind::file, "~/Documents/Tarnwick/" + long_title},
       {" Saved in ~/Documents/Tarnwick/ ", " " + long_title + " "}},
      {{Kind::file, deep + "T.pdf"},
       {" Saved in /srv/" + std::string(17, 'a') + "..." + std::string(28, 'a') +
            "/class/Tarnwick/ ",
        " T.pdf "}},
      {{Kind::file, "~/Dok\xC3\xBCmente/\xD0\x94\xD0\xBE\x01/T.pdf"},
       {" Saved in ~/Dok\x81mente/?"
        "?"
        "?/T.pdf "}},
      {{Kind::command, "lp -d " + std::string(80, 'p')},
       {" Sent to lp -d " + std::string(61, 'p') + "... "}},
      {{Kind::unknown, "x"}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> rows = destination_rows(c.destination);
    EXPECT_EQ(rows, c.rows) << c.destination.name;
    for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
  }
}

}  // namespace
}  // namespace tw
