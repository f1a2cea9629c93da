// The record of answers at its cost: recording one answer, and opening the record of ten years of
// daily use (a million answers, the program opened once a day, as a student would). Prints the
// median and the slowest of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files.h"
#include "games/record/answer_record.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using tw::record::Answer;
using tw::record::AnswerRecord;
using tw::record::Grade;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void print_figures(const char* what, std::vector<double> runs_ms) {
  std::sort(runs_ms.begin(), runs_ms.end());
  std::printf("%-52s median %8.3f ms   slowest %8.3f ms   (%zu runs)\n", what,
              runs_ms[runs_ms.size() / 2], runs_ms.back(), runs_ms.size());
}

// The items a student meets: the quiz's quotations, the passages' gaps, the statements, the words.
Answer answer_of(long n) {
  static const char* const games[] = {"quotation_quiz", "missing_words", "board", "hangman"};
  const char* game = games[n % 4];
  return {game, std::string(game) + "-item-" + std::to_string(n % 300),
          n % 5 == 0 ? Grade::again : Grade::good, static_cast<int>(n % 6) + 1, std::nullopt};
}

fs::path fresh_home(const char* name) {
  const fs::path home = fs::temp_directory_path() / ("tarnwick-bench-record-" + std::string(name));
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}

}  // namespace

int main() {
  constexpr long answers = 1000000;
  constexpr long days = 3650;
  constexpr std::int64_t first_day = 20000;

  // Ten years, a day at a time: the program opened, then the day's answers recorded.
  const fs::path home = fresh_home("years");
  const tw::FileSystem files(home);
  std::vector<double> record_ms;
  long given = 0;
  for (long day = 0; day < days; ++day) {
    AnswerRecord record = AnswerRecord::open(files).record;
    const long today = (day + 1) * answers / days;
    for (; given < today; ++given) {
      const bool timed = given % 1000 == 0;
      const auto start = Clock::now();
      record.record(files, answer_of(given), first_day + day);
      if (timed) record_ms.push_back(ms(Clock::now() - start));
    }
  }
  print_figures("recording one answer", record_ms);

  std::vector<double> open_ms;
  std::size_t items = 0;
  for (int run = 0; run < 21; ++run) {
    const auto start = Clock::now();
    const AnswerRecord record = AnswerRecord::open(files).record;
    open_ms.push_back(ms(Clock::now() - start));
    items = record.items().size();
  }
  std::printf("(ten years: %ld answers on %zu items, the file %ju bytes)\n", given, items,
              static_cast<std::uintmax_t>(fs::file_size(home / tw::record::record_file_name)));
  print_figures("opening ten years of daily use", open_ms);
  fs::remove_all(home);
  return items == 0 ? 1 : 0;
}
