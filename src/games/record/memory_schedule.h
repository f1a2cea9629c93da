#pragma once
// When an item a student has answered should come round again: the FSRS-6 model of memory (the
// Free Spaced Repetition Scheduler, version 6, with its published default parameters). Each item
// has a stability S (the days it takes the chance of recall to fall from 100 % to 90 %) and a
// difficulty D (1-10); its retrievability R is the chance of recall now. Each answer updates S
// and D from its grade and the days since the last answer, and the next review falls where R
// reaches the target retention.

#include <array>
#include <optional>

namespace tw::record {

// How an answer went, as the games report it: a wrong answer is `again`, a right one at the
// second try or after a hint `hard`, a right first try `good`.
enum class Grade { again = 1, hard = 2, good = 3, easy = 4 };

struct MemoryState {
  double stability_days;
  double difficulty;  // 1 (easy) to 10 (hard)
};

struct ScheduleParameters {
  // The model's 21 weights, w0-w20, as the reference implementation ships them.
  std::array<double, 21> weights{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                 0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
  double target_retention = 0.9;
  int maximum_interval_days = 36500;
};

class MemorySchedule {
 public:
  explicit MemorySchedule(ScheduleParameters parameters = {});

  // The chance of recall `elapsed_days` after the last answer.
  double retrievability(double elapsed_days, double stability_days) const;

  // The state after an answer of `grade`, `elapsed_days` after the one before; no state for the
  // item's first answer. Same-day answers (0 days) move stability by the short-term rule.
  MemoryState next_state(const std::optional<MemoryState>& state, double elapsed_days,
                         Grade grade) const;

  // Whole days to the next review: where retrievability falls to the target, at least 1.
  int interval_days(double stability_days) const;

 private:
  double first_difficulty(Grade grade) const;
  double next_difficulty(double difficulty, Grade grade) const;
  double stability_after_recall(const MemoryState& state, double r, Grade grade) const;
  double stability_after_lapse(const MemoryState& state, double r) const;
  double same_day_stability(double stability_days, Grade grade) const;

  ScheduleParameters parameters_;
  double decay_;           // -w20
  double factor_;          // makes R = 0.9 when t = S
  double interval_scale_;  // days of interval per day of stability at the target retention
};

}  // namespace tw::record
