/*
 * Works out how well an item is remembered and when to ask it again. The constructor turns the
 * target retention and the last weight into three constants that retrievability and interval_days
 * share. next_state takes a first answer's state from the weights; for a later one it finds the
 * chance of recall, picks one of three stability rules by the days elapsed and the grade, and
 * moves the difficulty separately. It changes nothing here: the caller keeps the state it returns.
 */
#include "games/record/memory_schedule.h"

#include <algorithm>
#include <cmath>

#include "console/errors.h"

namespace tw::record {

namespace {

constexpr double minimum_stability_days = 0.001;
constexpr double maximum_stability_days = 36500;

int grade_number(Grade grade) { return static_cast<int>(grade); }

}  // namespace

MemorySchedule::MemorySchedule(ScheduleParameters parameters) : parameters_(parameters) {
  // Written as a negation so that a NaN target, which fails both comparisons, is refused too.
  if (!(parameters_.target_retention > 0 && parameters_.target_retention < 1))
    raise_error(error_code::illegal_function_call, "target retention outside 0-1");
  decay_ = -parameters_.weights[20];
  // Solved from R = 0.9 at t = S: 1 + factor_ is 0.9^(1/decay_), and raising it to decay_ gives
  // 0.9 back. With a target of 0.9 interval_scale_ comes to 1, and the interval is the stability,
  // rounded.
  factor_ = std::pow(0.9, 1 / decay_) - 1;
  interval_scale_ = (std::pow(parameters_.target_retention, 1 / decay_) - 1) / factor_;
}

double MemorySchedule::retrievability(double elapsed_days, double stability_days) const {
  return std::pow(1 + factor_ * elapsed_days / stability_days, decay_);
}

double MemorySchedule::first_difficulty(Grade grade) const {
  const auto& w = parameters_.weights;
  return w[4] - std::exp((grade_number(grade) - 1) * w[5]) + 1;
}

// Difficulty moves against the grade, less as it nears 10, and reverts a little towards the
// first difficulty of an easy answer.
double MemorySchedule::next_difficulty(double difficulty, Grade grade) const {
  const auto& w = parameters_.weights;
  // A good answer gives no change, an easy one lowers the difficulty and the other two raise it.
  // Easy at difficulty 5 adds -3.0194 * 5 / 9, making about 3.32 before the reversion.
  const double change = -w[6] * (grade_number(grade) - 3);
  const double damped = difficulty + change * (10 - difficulty) / 9;
  const double reverted = w[7] * first_difficulty(Grade::easy) + (1 - w[7]) * damped;
  return std::clamp(reverted, 1.0, 10.0);
}

double MemorySchedule::stability_after_recall(const MemoryState& state, double r,
                                              Grade grade) const {
  const auto& w = parameters_.weights;
  const double hard_penalty = grade == Grade::hard ? w[15] : 1;
  const double easy_bonus = grade == Grade::easy ? w[16] : 1;
  // The lower r was, the larger the growth: at r = 1 the last factor in brackets is 0 and
  // stability stays as it was.
  const double growth = std::exp(w[8]) * (11 - state.difficulty) *
                        std::pow(state.stability_days, -w[9]) * (std::exp((1 - r) * w[10]) - 1) *
                        hard_penalty * easy_bonus;
  return std::clamp(state.stability_days * (1 + growth), minimum_stability_days,
                    maximum_stability_days);
}

// After a lapse stability starts again from a little, never above what it was before.
double MemorySchedule::stability_after_lapse(const MemoryState& state, double r) const {
  const auto& w = parameters_.weights;
  const double forgotten =
      std::clamp(w[11] * std::pow(state.difficulty, -w[12]) *
                     (std::pow(state.stability_days + 1, w[13]) - 1) * std::exp((1 - r) * w[14]),
                 minimum_stability_days, maximum_stability_days);
  const double floor = state.stability_days / std::exp(w[17] * w[18]);
  // The smaller of the two wins: with the default weights stability 10 comes out at no more than
  // 10 / 1.0507, about 9.5. forgotten is already at least the minimum, as clamp needs its bounds
  // in order.
  return std::clamp(floor, minimum_stability_days, forgotten);
}

double MemorySchedule::same_day_stability(double stability_days, Grade grade) const {
  const auto& w = parameters_.weights;
  double growth =
      std::pow(stability_days, -w[19]) * std::exp(w[17] * (grade_number(grade) - 3 + w[18]));
  if (grade >= Grade::hard) growth = std::max(growth, 1.0);  // a right answer never lowers it
  return std::clamp(stability_days * growth, minimum_stability_days, maximum_stability_days);
}

MemoryState MemorySchedule::next_state(const std::optional<MemoryState>& state, double elapsed_days,
                                       Grade grade) const {
  if (elapsed_days < 0) raise_error(error_code::illegal_function_call, "answer before the last");
  if (!state) {
    // Grades count from 1 and the weights from 0, so a first good answer starts at weights[2],
    // 2.3065 days.
    const double first = parameters_.weights[static_cast<std::size_t>(grade_number(grade) - 1)];
    return {std::max(first, 0.1), std::clamp(first_difficulty(grade), 1.0, 10.0)};
  }
  const double r = retrievability(elapsed_days, state->stability_days);
  double stability;
  if (elapsed_days == 0)
    stability = same_day_stability(state->stability_days, grade);
  else if (grade == Grade::again)
    stability = stability_after_lapse(*state, r);
  else
    stability = stability_after_recall(*state, r, grade);
  return {stability, next_difficulty(state->difficulty, grade)};
}

int MemorySchedule::interval_days(double stability_days) const {
  // A stability of 0.212 days rounds to 0, which the lower bound raises to 1.
  const double days = std::round(stability_days * interval_scale_);
  return static_cast<int>(
      std::clamp(days, 1.0, static_cast<double>(parameters_.maximum_interval_days)));
}

}  // namespace tw::record
