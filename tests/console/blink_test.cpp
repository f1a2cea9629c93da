// Console::blink_until_key: the two phases drawn in turn until a key, or, on a frontend that would
// never show the hidden phase, no wake-up for the blinking at all and the key taken where the
// blinking would have looked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"

namespace tw {
namespace {

// Virtual time; one key arrives at `key_at_us`; screens shorter than `shortest_shown_us` are not
// shown. Counts the waits the console asks for.
class BlinkHost : public Host {
 public:
  TimeUs key_at_us = 0;
  TimeUs shortest_shown_us = 0;
  int waits = 0;

  TimeUs now_us() override { return now_; }
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    ++waits;
    if (wake_on_key && !typed_ && key_at_us <= deadline_us) {
      now_ = std::max(now_, key_at_us);
      type(console);
      return;
    }
    now_ = deadline_us;
    collect_input(console);
  }
  void collect_input(Console& console) override {
    if (!typed_ && now_ >= key_at_us) type(console);
  }
  bool shows_screen_for(TimeUs duration_us) const override {
    return duration_us >= shortest_shown_us;
  }

 private:
  void type(Console& console) {
    typed_ = true;
    console.keyboard().push("x");
  }
  TimeUs now_ = 0;
  bool typed_ = false;
};

struct Blinked {
  std::string key;
  TimeUs returned_at_us;
  std::vector<bool> draws;
  int waits;
};

Blinked blink(TimeUs key_at_us, TimeUs shortest_shown_us) {
  BlinkHost host;
  host.key_at_us = key_at_us;
  host.shortest_shown_us = shortest_shown_us;
  Console console(host, FileSystem("."));
  Blinked result;
  // 1000 steps shown (200 ms), 100 hidden (20 ms): as the board's token at the shipped speed.
  result.key =
      console.blink_until_key(1000, 100, [&](bool shown) { result.draws.push_back(shown); });
  result.returned_at_us = host.now_us();
  result.waits = host.waits;
  return result;
}

TEST(BlinkUntilKey, AFrontendThatShowsEveryPhaseSeesEachDrawnAndTheKeyAtTheLook) {
  // The key comes 1 s in, during the fifth blink's shown phase; the fifth look takes it.
  const Blinked shown = blink(1'000'000, 0);
  EXPECT_EQ(shown.key, "x");
  EXPECT_EQ(shown.draws,
            (std::vector<bool>{false, true, false, true, false, true, false, true, false, true}));
  EXPECT_GE(shown.waits, 10);
  // Four whole blinks (two phases and a look's step each), then the fifth's two phases.
  const TimeUs blink_us = 220'000 + Console::delay_step_us;
  EXPECT_EQ(shown.returned_at_us, 4 * blink_us + 220'000);
}

TEST(BlinkUntilKey, AFrontendThatNeverShowsTheHiddenPhaseIsNotWokenForIt) {
  const Blinked asleep = blink(1'000'000, 25'000);
  EXPECT_EQ(asleep.key, "x");
  EXPECT_TRUE(asleep.draws.empty()) << "the screen stays as it is";
  EXPECT_LE(asleep.waits, 2) << "one wait for the key, one to the blink's look";
  // The key is taken at the same moment as when the blink is drawn.
  EXPECT_EQ(asleep.returned_at_us, blink(1'000'000, 0).returned_at_us);
}

TEST(BlinkUntilKey, AKeyDuringTheLooksStepIsTakenAtOnce) {
  const TimeUs blink_us = 220'000 + Console::delay_step_us;
  const TimeUs during_look = 3 * blink_us + 220'000 + 100;
  for (TimeUs shortest : {TimeUs{0}, TimeUs{25'000}}) {
    const Blinked result = blink(during_look, shortest);
    EXPECT_EQ(result.key, "x") << shortest;
    EXPECT_EQ(result.returned_at_us, during_look) << shortest;
  }
}

}  // namespace
}  // namespace tw
