// The mouse: clicks and wheel turns in key scripts, the listening rule of the mouse service, and
// the two screens that take the mouse (the menu selector and the notes viewer).
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "support/game_harness.h"
#include "toolkit/menu.h"
#include "toolkit/notes_viewer.h"

namespace tw {
namespace {

TEST(MouseScript, NamesClicksAndWheelTurnsAtTextCells) {
  struct Case {
    const char* script;
    MouseEvent event;
  };
  const Case cases[] = {
      {"{Click 5 27}", {MouseAction::click, 5, 27}},
      {"{click 25 80}", {MouseAction::click, 25, 80}},
      {"{WheelUp 1 1}", {MouseAction::wheel_up, 1, 1}},
      {"{WheelDown 12 40}", {MouseAction::wheel_down, 12, 40}},
  };
  for (const Case& c : cases) {
    const auto steps = parse_key_script(c.script);
    ASSERT_EQ(steps.size(), 1u) << c.script;
    EXPECT_TRUE(steps[0].key_code.empty()) << c.script;
    EXPECT_EQ(steps[0].mouse, c.event) << c.script;
  }
  for (const char* bad : {"{Click 0 5}", "{Click 26 5}", "{Click 5 81}", "{Click 5}",
                          "{Click 5 6 7}", "{WheelUp x y}"})
    EXPECT_THROW(parse_key_script(bad), std::invalid_argument) << bad;
}

TEST(MouseService, KeepsEventsOnlyWhileAScreenListens) {
  HeadlessHost host(parse_key_script("{Click 3 4}a{Click 5 6}b"));
  Console console(host, FileSystem("."));
  EXPECT_EQ(console.read_key(), "a");  // the click before it went to no screen
  {
    MouseListening listening(console.mouse());
    console.wait_for_input();
    const auto event = console.mouse().pop();
    ASSERT_TRUE(event);
    EXPECT_EQ(*event, (MouseEvent{MouseAction::click, 5, 6}));
    console.wait_for_input();
    EXPECT_TRUE(console.mouse().empty());
    EXPECT_EQ(console.read_key(), "b");
  }
  console.mouse().push({MouseAction::click, 1, 1});
  EXPECT_TRUE(console.mouse().empty());
}

struct MenuClicks : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  Session session{console};
  MenuClicks() {
    session.menu.title() = "MAIN MENU";
    for (int item = 1; item <= 9; ++item)
      session.menu.label(item) = item <= 4 ? "ITEM " + std::to_string(item) : "";
    session.menu.item_count = 4;  // labels "ITEM n" in columns 27-32 of rows 5, 7, 9, 11
  }
  int run(const std::string& keys) {
    host.append_script(parse_key_script(keys));
    try {
      return run_menu(session);
    } catch (const SessionEnded&) {
      return -1;
    }
  }
};

TEST_F(MenuClicks, AClickMovesTheBarAndASecondOneChooses) {
  struct Case {
    const char* keys;
    int chosen;  // -1: still waiting
  };
  const Case cases[] = {
      {"{Click 9 27}{Click 9 27}", 3},  // first moves, second chooses
      {"{Click 5 32}", 1},              // the bar's own item: chosen at once
      {"{Click 11 30}{Enter}", 4},      // Enter after a click chooses the clicked item
      {"{Click 9 27}{Up}{Enter}", 2},   // keys go on from where the click put the bar
      {"{Click 9 33}{Enter}", 1},       // right of the label
      {"{Click 9 26}{Enter}", 1},       // left of it
      {"{Click 8 27}{Enter}", 1},       // between items
      {"{Click 13 27}{Enter}", 1},      // below the last item
      {"{WheelDown 9 27}{Enter}", 1},   // the wheel does nothing in a menu
      {"{Click 9 27}", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.keys), c.chosen) << c.keys;
    if (c.chosen > 0) {
      // The bar shows on the chosen item (reversed colours).
      const std::size_t at = text_cell_offset(0, 2 * c.chosen + 3, 27) + 1;
      EXPECT_EQ(console.video_memory()[at], text_attribute(0, 7)) << c.keys;
    }
  }
}

TEST(NotesWheel, TurnsPagesAsPgDnAndPgUpDo) {
  const auto visible_after = [](const std::string& keys) {
    testing::GameHarness harness;
    harness.deliver({"Intro.NTS"}, {"screen.pic"});
    harness.run(
        [](Session& session) { view_notes(session, "Intro.NTS", "Tarnwick - Introduction"); },
        keys);
    return dump_text(harness.console);
  };
  const std::string first = visible_after("");
  const std::string second = visible_after("{PgDn}");
  ASSERT_NE(first, second);
  EXPECT_EQ(visible_after("{WheelDown 10 40}"), second);
  EXPECT_EQ(visible_after("{WheelDown 10 40}{WheelUp 3 3}"), first);
  EXPECT_EQ(visible_after("{PgDn}{PgDn}{WheelUp 3 3}"), visible_after("{PgDn}{PgDn}{PgUp}"));
  EXPECT_EQ(visible_after("{Click 10 40}"), first);  // a click turns no page
}

}  // namespace
}  // namespace tw
