// The scheduler against review histories scheduled by the reference implementation of FSRS-6
// (tests/games/record/fsrs_vectors.txt, written by tools/fsrs_vectors/write_vectors.mjs).
#include "games/record/memory_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/errors.h"

namespace tw::record {
namespace {

// Replays review histories from a vectors file through MemorySchedule and compares each result
// with the one the file gives. Each Step is one answer: its retrievability is the recall just
// before the answer, while its stability, difficulty and interval are those after it. Steps of one
// history must come in order, since each state is computed from the one before. Two further tests
// check the forgetting curve at known points and the inputs that must be refused.
struct Step {
  int history, step;
  double elapsed_days;
  int grade;
  double retrievability, stability_days, difficulty;
  int interval_days;
};

// Skips blank lines and # comments. A field that cannot be read leaves the stream failed, so one
// check after all nine covers the line. A missing file gives no steps, which the caller asserts
// against.
std::vector<Step> read_vectors() {
  std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/tests/games/record/fsrs_vectors.txt");
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Step s{};
    std::string bar;
    fields >> s.history >> s.step >> s.elapsed_days >> s.grade >> bar >> s.retrievability >>
        s.stability_days >> s.difficulty >> s.interval_days;
    if (!fields || bar != "|") ADD_FAILURE() << "unreadable vector: " << line;
    steps.push_back(s);
  }
  return steps;
}

// Equal to four significant figures.
::testing::AssertionResult same_to_4_figures(double expected, double actual) {
  // The tolerance is relative: an expected 40 allows a difference of 0.002, and an expected 0 must
  // match exactly.
  if (std::fabs(expected - actual) <= 5e-5 * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " where the reference gives " << expected;
}

TEST(MemorySchedule, FollowsTheReferenceOverLongHistoriesWithLapsesAndLongGaps) {
  const std::vector<Step> steps = read_vectors();
  ASSERT_FALSE(steps.empty());
  const MemorySchedule schedule;
  std::map<int, std::optional<MemoryState>> states;
  int lapses = 0, long_gaps = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("history " + std::to_string(s.history) + ", step " + std::to_string(s.step));
    // A history seen for the first time gets an empty state here. The reference lets the
    // assignment below keep the new state for the next step.
    std::optional<MemoryState>& state = states[s.history];
    if (state) {
      // Must run before the state is replaced, as it uses the stability left by the previous
      // answer.
      EXPECT_TRUE(same_to_4_figures(
          s.retrievability, schedule.retrievability(s.elapsed_days, state->stability_days)));
    }
    state = schedule.next_state(state, s.elapsed_days, static_cast<Grade>(s.grade));
    EXPECT_TRUE(same_to_4_figures(s.stability_days, state->stability_days));
    EXPECT_TRUE(same_to_4_figures(s.difficulty, state->difficulty));
    EXPECT_EQ(schedule.interval_days(state->stability_days), s.interval_days);
    // A wrong first answer is not a lapse, as nothing had been learned yet.
    lapses += s.step > 1 && s.grade == 1;
    long_gaps += s.elapsed_days > 150;
  }
  // The vectors hold what the scheduler must get right: histories of 20 steps and more, with
  // lapses and long gaps among them.
  EXPECT_GE(states.size(), 4u);
  EXPECT_GT(lapses, 0);
  EXPECT_GT(long_gaps, 0);
}

TEST(MemorySchedule, RecallIsNinetyPercentOneStabilityAfterTheAnswer) {
  const MemorySchedule schedule;
  for (double stability : {0.5, 3.0, 40.0, 900.0}) {
    EXPECT_NEAR(schedule.retrievability(0, stability), 1.0, 1e-12);
    EXPECT_NEAR(schedule.retrievability(stability, stability), 0.9, 1e-9);
    // The interval is the stability in whole days, at least 1: 0.5 rounds up to 1, and 40 stays
    // 40.
    EXPECT_EQ(schedule.interval_days(stability),
              std::max(1, static_cast<int>(std::round(stability))));
  }
}

TEST(MemorySchedule, RefusesAnAnswerBeforeTheLastAndATargetOutsideZeroToOne) {
  const MemorySchedule schedule;
  const MemoryState state = schedule.next_state(std::nullopt, 0, Grade::good);
  EXPECT_THROW(schedule.next_state(state, -1, Grade::good), RuntimeError);
  // The ends 0 and 1 are refused as well as what lies beyond them.
  for (double target : {0.0, 1.0, 1.5, -0.2})
    EXPECT_THROW(MemorySchedule({.target_retention = target}), RuntimeError) << target;
}

}  // namespace
}  // namespace tw::record
