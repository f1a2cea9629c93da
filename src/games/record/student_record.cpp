/*
 * Opens the record of answers and ties it to the session through two callbacks, one storing an
 * answer and one showing progress. Both hold the same shared StudentRecord, so the screen reads
 * what this run has recorded, and the state lives as long as either callback or the returned
 * pointer does.
 */
#include "games/record/student_record.h"

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/record/progress_screen.h"
#include "toolkit/session.h"

namespace tw::record {

std::shared_ptr<StudentRecord> install_record(Session& session,
                                              std::optional<std::int64_t> exam_day) {
  auto student = std::make_shared<StudentRecord>();
  student->exam_day = exam_day;
  Console& console = session.console;
  try {
    AnswerRecord::Opened opened = AnswerRecord::open(console.files(), exam_day);
    student->record = std::move(opened.record);
    if (!opened.damaged_notice.empty()) console.host().notify(opened.damaged_notice);
  } catch (const std::exception& error) {
    console.host().notify(std::string("Your record of answers could not be read: ") + error.what());
  }
  session.services.record_answer = [student](Session& s, const Answer& answer) {
    try {
      student->record.record(s.console.files(), answer, s.console.calendar_day());
    } catch (const std::exception& error) {
      if (!student->write_failure_told) {
        // Set before the notice goes out, so later failures stay quiet; each new answer is still
        // tried.
        student->write_failure_told = true;
        s.console.host().notify(std::string("Your answers are not being recorded: ") +
                                error.what());
      }
    }
  };
  session.services.show_progress = [student](Session& s) { show_progress(s, *student); };
  return student;
}

}  // namespace tw::record
