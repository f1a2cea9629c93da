#pragma once
// The record of answers of one run, as start-up installs it in the session's services: the games'
// answers go into it (session.services.record_answer) dated by the console's calendar day, and
// YOUR PROGRESS (F2) reads it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "games/record/answer_record.h"

namespace tw {
struct Session;
}

namespace tw::record {

struct StudentRecord {
  AnswerRecord record;
  std::optional<std::int64_t> exam_day;
  bool write_failure_told = false;  // a write that failed is told once a run
};

// Opens the record of the home, telling the host's notice once when a damaged record was set
// aside or the record could not be read (the run then goes on with an empty one, which writes
// what it can), and fills session.services.record_answer and show_progress.
std::shared_ptr<StudentRecord> install_record(Session& session,
                                              std::optional<std::int64_t> exam_day);

}  // namespace tw::record
