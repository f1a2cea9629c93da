#pragma once
// Days on the student's calendar as the record counts them: whole days since 1970-01-01, written
// as dates YYYY-MM-DD (tarnwick.ini's exam_date, --today, the progress summary).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::record {

// The day of a date written YYYY-MM-DD (years 1970-2399); nothing for any other text or a day
// the calendar does not have (2027-02-30).
std::optional<std::int64_t> parse_calendar_date(std::string_view text);

// The date of a day, YYYY-MM-DD.
std::string calendar_date_text(std::int64_t day);

}  // namespace tw::record
