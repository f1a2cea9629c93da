// Key scripts and the headless host's virtual time: when scripted keys are typed, what a {wait S}
// lets pass, and when a run whose script is used up ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"

namespace tw {
namespace {

constexpr TimeUs second_us = 1'000'000;

TEST(KeyScript, ParsesCharactersNamedKeysBracesAndWaits) {
  struct Case {
    const char* script;
    std::vector<ScriptStep> steps;
  };
  const Case cases[] = {
      {"a1 ", {{"a", 0}, {"1", 0}, {" ", 0}}},
      {"{Enter}{esc}{BKSP}{Tab}", {{"\r", 0}, {"\x1b", 0}, {"\b", 0}, {"\t", 0}}},
      {"{Up}{PgDn}{Ctrl+Right}",
       {{extended_key(72), 0}, {extended_key(81), 0}, {extended_key(116), 0}}},
      {"{F1}{F10}{Ctrl+A}{ctrl+z}",
       {{extended_key(59), 0}, {extended_key(68), 0}, {"\x01", 0}, {"\x1a", 0}}},
      {"{{}}", {{"{", 0}, {"}", 0}}},
      {"{wait 2.5}x{WAIT 0}", {{"", 2'500'000}, {"x", 0}, {"", 0}}},
      {"{wait 86400}", {{"", 86400 * second_us}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_key_script(c.script), c.steps) << c.script;
}

TEST(KeyScript, BadScriptsAreRefused) {
  // A wait beyond a virtual day would overflow the clock in microseconds.
  for (const char* script :
       {"}", "{Enter", "{NoSuchKey}", "{wait}", "{wait x}", "{wait -1}", "{wait 2s}", "{wait nan}",
        "{wait inf}", "{wait 86401}", "{wait 1e300}"}) {
    EXPECT_THROW(parse_key_script(script), std::invalid_argument) << script;
  }
}

struct HeadlessHostTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};

  // The virtual time at which the run ended for want of keys.
  TimeUs end_of_run(const std::function<void()>& program) {
    try {
      program();
    } catch (const SessionEnded&) {
      return host.now_us();
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }
};

TEST_F(HeadlessHostTest, AScriptedKeyIsTypedWhenTheProgramLooksAndFindsNone) {
  host.append_script(parse_key_script("ab"));
  EXPECT_EQ(console.poll_key(), "a");
  console.flush_keys();  // type-ahead flushing cannot eat a scripted key
  EXPECT_EQ(console.read_key(), "b");
  EXPECT_EQ(host.now_us(), 0);
}

TEST_F(HeadlessHostTest, WaitStepLetsTimePassBeforeTheNextKey) {
  host.append_script(parse_key_script("{wait 3}x"));
  EXPECT_EQ(console.poll_key(), "");                 // nothing is typed before the time has passed
  EXPECT_EQ(host.now_us(), Console::delay_step_us);  // a look that finds nothing takes a step
  console.wait_seconds(1);  // the program's own waits use up the script's wait
  EXPECT_EQ(host.now_us(), 1 * second_us + Console::delay_step_us);
  console.delay_steps(5000);  // one second
  EXPECT_EQ(console.read_key(), "x");
  EXPECT_EQ(host.now_us(), 3 * second_us);
}

TEST_F(HeadlessHostTest, APauseThatNoKeyEndsDoesNotTypeTheNextKey) {
  host.append_script(parse_key_script("x"));
  console.delay_steps(5000);
  EXPECT_EQ(host.now_us(), 1 * second_us);
  EXPECT_TRUE(console.keyboard().empty());
  EXPECT_EQ(console.read_key(), "x");
}

TEST_F(HeadlessHostTest, RunEndsAfterTenSecondsOfWaitingForAKeyOnceTheScriptIsUsedUp) {
  host.append_script(parse_key_script("x{wait 2}"));
  EXPECT_EQ(console.read_key(), "x");
  // The trailing wait passes first; then ten seconds of waiting for a key, counted over every
  // wait that looked for one.
  EXPECT_EQ(end_of_run([&] {
              console.wait_seconds(4);
              console.read_key();
            }),
            12 * second_us);
}

TEST_F(HeadlessHostTest, WorkAfterTheLastKeyIsNotWaitingForAKey) {
  // The last key starts something that takes a while (a long tune, an animation): that time is
  // not idle, and the run ends only after the program has then waited ten seconds for a key.
  host.append_script(parse_key_script("x"));
  EXPECT_EQ(console.read_key(), "x");
  EXPECT_EQ(end_of_run([&] {
              console.delay_steps(75'000);  // 15 seconds
              console.read_key();
            }),
            25 * second_us);
}

TEST_F(HeadlessHostTest, PausesBetweenLooksForAKeyCountAsWaiting) {
  // An animation that polls for a key between its steps is waiting for one.
  EXPECT_EQ(end_of_run([&] {
              for (;;) {
                if (!console.poll_key().empty()) return;
                console.delay_steps(500);  // a tenth of a second
              }
            }),
            10 * second_us);
}

}  // namespace
}  // namespace tw
