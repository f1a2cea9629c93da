// The page's copy of the screen's words: it follows every change, except the back and forth of a
// screen that blinks by writing and wiping its own words, where it keeps the visible phase.

#include "host/browser/screen_text_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// One call to take() and its expected answer. The answer depends on the calls before it, so the
// order within a case matters.
struct Shown {
  std::string text;
  std::uint64_t inputs_taken;
  // Milliseconds, in spite of the type; the test multiplies by 1000 when it passes the time on, so
  // 140 goes in as 140,000 microseconds.
  TimeUs at_ms;
  bool sent;  // whether the page is given it
};

struct CopyCase {
  const char* what;
  std::vector<Shown> shown;
};

// The wiped and the visible phase of one blinking screen.
const std::string blank = "gap      here\n";
const std::string placeholder = "gap _?__?_ here\n";
const std::string other = "TRY AGAIN\n";

// The blinking cases change phase every 70 or 140 ms with no new input; a rising input count or
// gaps of 2,000 ms make the same two texts count as real changes. In the third case the wiped
// phase at 280 ms is held back, which leaves the page with the visible words sent at 210 ms.
const CopyCase copy_cases[] = {
    {"the same words again are not sent",
     {{blank, 0, 0, true}, {blank, 0, 10, false}, {placeholder, 0, 20, true}}},
    {"a blink is sent three phases, then the page keeps its visible phase",
     {{blank, 0, 0, true},
      {placeholder, 0, 140, true},
      {blank, 0, 210, true},
      {placeholder, 0, 350, true},
      {blank, 0, 420, false},
      {placeholder, 0, 560, false},
      {blank, 0, 630, false}}},
    {"a blink that reaches its fourth phase wiped sends the visible phase again",
     {{placeholder, 0, 0, true},
      {blank, 0, 70, true},
      {placeholder, 0, 210, true},
      {blank, 0, 280, false},
      {placeholder, 0, 420, false}}},
    {"other words end the blink and are sent, and so is the blink after them",
     {{blank, 0, 0, true},
      {placeholder, 0, 140, true},
      {blank, 0, 210, true},
      {placeholder, 0, 350, true},
      {other, 1, 400, true},
      {placeholder, 1, 500, true},
      {blank, 1, 600, true}}},
    {"screens that alternate by the user's keys are each sent",
     {{blank, 0, 0, true},
      {placeholder, 1, 100, true},
      {blank, 2, 200, true},
      {placeholder, 3, 300, true},
      {blank, 4, 400, true}}},
    {"screens that alternate slower than a blink are each sent",
     {{blank, 0, 0, true},
      {placeholder, 0, 2'000, true},
      {blank, 0, 4'000, true},
      {placeholder, 0, 6'000, true},
      {blank, 0, 8'000, true}}},
};

TEST(ScreenTextCopy, FollowsTheScreenButNotItsOwnBlinking) {
  for (const CopyCase& c : copy_cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, since it remembers what it was given before.
    ScreenTextCopy copy;
    for (std::size_t at = 0; at < c.shown.size(); ++at) {
      const Shown& shown = c.shown[at];
      SCOPED_TRACE(at);
      EXPECT_EQ(copy.take(shown.text, shown.inputs_taken, shown.at_ms * 1000), shown.sent);
    }
  }
}

}  // namespace
}  // namespace tw
