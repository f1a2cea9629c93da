/*
 * Converts both ways between YYYY-MM-DD text and a count of days from 1970-01-01, leaving month
 * lengths and leap years to the chrono calendar types.
 */
#include "games/record/calendar_days.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace tw::record {

namespace {

// Looks at each character first, since from_chars alone would take "-123" as a number and stop
// without error at the x of "12x4".
std::optional<int> digits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_calendar_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  if (!year || !month || !day || *year < 1970 || *year > 2399) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // A year_month_day holds 2027-02-30 as readily as a real date, so ok() has to come before the
  // conversion to days. 1970-01-02 passes and gives 1.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::string calendar_date_text(std::int64_t day) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{static_cast<int>(day)}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace tw::record
