/*
 * Prints the progress summary, writes the CSV file, or does both, without a window or terminal. It
 * sets up a headless console and session over the home, opens the record of answers, and passes
 * that record with the session's known items to the two writers. The check that the home can be
 * written comes first, so nothing is opened in a home that fails it.
 */
#include "app/progress_report.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "console/console.h"
#include "console/files.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/record/answer_record.h"
#include "games/record/progress_summary.h"
#include "host/headless_host.h"
#include "toolkit/configuration.h"
#include "toolkit/session.h"

namespace tw {

void report_progress(const std::filesystem::path& home, const ProgressRequest& request,
                     std::ostream& out, std::ostream& notices) {
  // The record is the home's: one that may not be written could neither be set aside when damaged
  // nor keep the answers of a run.
  if (::access(home.c_str(), W_OK) != 0)
    throw std::runtime_error("the home " + home.string() +
                             " cannot be written: the record of answers lives there");
  HeadlessHost host;
  Console console(host, FileSystem(home));
  console.files().load_drive_map(home / FileSystem::drive_map_file);
  Session session(console);
  read_configuration(session);
  record::AnswerRecord::Opened opened =
      record::AnswerRecord::open(console.files(), request.exam_day);
  if (!opened.damaged_notice.empty()) notices << "tarnwick: " << opened.damaged_notice << '\n';
  const std::vector<record::IndexedItem> known = record::known_items(session);
  if (request.summary) {
    std::vector<std::string> clues;
    try {
      const quotation_quiz::ClueFile file = quotation_quiz::read_clue_file(console.files());
      // The second bound keeps the index inside the clue array when the file names more; a
      // negative count shows none.
      for (int k = 0; k < file.revealed && k < quotation_quiz::clue_count; ++k)
        clues.push_back(quotation_quiz::unscramble_clue(file.clues[static_cast<std::size_t>(k)]));
    } catch (const std::exception&) {
    }
    out << record::summary_text(record::summarize(opened.record, known, request.today), clues);
  }
  if (!request.csv_file.empty()) {
    std::ofstream csv(request.csv_file, std::ios::binary);
    csv << record::progress_csv(opened.record, known, request.today);
    // Closing flushes what is still buffered, so the test below catches a failed last write as
    // well as a failed open.
    csv.close();
    if (!csv) throw std::runtime_error("cannot write " + request.csv_file);
  }
}

}  // namespace tw
