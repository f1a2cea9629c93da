// The delivered data of the quotation quiz: "quotquiz.dta", every spoken quotation of the bank
// (data/quotations.txt) with three wrong names each (data/games/quotation_quiz/other_names.txt),
// people there in the quotation's scene (data/story/timeline.txt), and a context and quotation
// that point at none of the four names (data/games/quotation_quiz/speaker_words.txt); and the clue
// file "clues" (data/games/quotation_quiz/clues.txt).
#include <map>
#include <set>
#include <sstream>

#include "builders.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/quotation_quiz/quotation_records.h"
#include "notes_quotations.h"
#include "notes_text.h"
#include "picture_language.h"
#include "picture_ranch_map.h"
#include "quotation_clues.h"
#include "quotation_context_check.h"
#include "quotation_other_names.h"
#include "source_lines.h"
#include "story_timeline.h"

namespace tw::build {

using quotation_quiz::context_revision_lines;
using quotation_quiz::context_width;
using quotation_quiz::measured_lines;
using quotation_quiz::name_max_length;
using quotation_quiz::quotation_file_bytes;
using quotation_quiz::quotation_file_name;
using quotation_quiz::quotation_max_lines;
using quotation_quiz::quotation_width;
using quotation_quiz::QuotationRecord;

namespace {

constexpr std::size_t min_quotations = 45;
// The question screen: the quotation's boxes end on row h + 12, above choice A on row 16, and hold
// h + 1 lines from row 10.
constexpr int first_choice_row = 16;
// After a second wrong answer row 3 reads, from column 20, "Oops... Still not correct... The answer
// was " and the speaker between blanks: the name must end by column 80.
constexpr std::size_t max_answer_name_length = 80 - (20 + 44) - 1;

// A name as the quiz shows it, after "A. ": the bank's "the boss" as "The boss".
std::string shown_name(const std::string& name, const std::string& where) {
  std::string shown = to_delivered_text(name, where);
  // Code page 437 keeps ASCII's letters, where a capital is 32 below its small letter: 't' is 116
  // and 'T' is 84. Only a first letter from a to z changes.
  if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z')
    shown[0] = static_cast<char>(shown[0] - 32);
  return shown;
}

QuotationRecord quiz_record(const Quotation& q, const OtherNames& others,
                            const std::string& where) {
  QuotationRecord record;
  record.quotation = to_delivered_text(q.text, where);
  record.speaker = shown_name(q.speaker, where);
  for (std::size_t k = 0; k < 3; ++k) record.other_names[k] = shown_name(others.names[k], where);
  record.context = to_delivered_text(q.context, where);
  record.chapter = static_cast<float>(q.chapter);
  record.page = static_cast<float>(q.page);
  return record;
}

// The sizes the quiz screens give a record.
void check_record(const QuotationRecord& r, const std::string& where) {
  // An empty quotation is the mark of one already used: it would never be asked.
  if (r.quotation.empty()) throw BuildError(where + ": an empty quotation");
  const int lines = wrapped_line_count(r.quotation, quotation_width);
  if (lines > quotation_max_lines)
    throw BuildError(where + ": the quotation takes " + std::to_string(lines) + " lines of " +
                     std::to_string(quotation_width) + "; the screens hold " +
                     std::to_string(quotation_max_lines));
  // The box is sized from measured_lines, not from the real wrapping, so both must agree. With h =
  // 3 the box ends on row 15 and holds 4 lines, so a quotation wrapping to 5 is refused; h = 4
  // would reach row 16, where choice A stands.
  const int h = measured_lines(r.quotation);
  if (h + 12 >= first_choice_row || lines > h + 1)
    throw BuildError(where + ": the quotation does not fit its box above the choices");
  const int context_lines = wrapped_line_count(r.context, context_width);
  const int shown_lines = measured_lines(r.context);
  if (context_lines > context_revision_lines || shown_lines > context_revision_lines)
    throw BuildError(where + ": the context takes more than " +
                     std::to_string(context_revision_lines) + " lines of " +
                     std::to_string(context_width));
  // Revision shows as many lines as were measured. If 2 are measured and the context wraps to 3,
  // the last would be lost; measuring too many does no harm here.
  if (context_lines > shown_lines)
    throw BuildError(where + ": revision shows " + std::to_string(shown_lines) +
                     " lines of the context, which wraps to " + std::to_string(context_lines));
  for (const std::string& name : {r.speaker, r.other_names[0], r.other_names[1], r.other_names[2]})
    if (name.size() > static_cast<std::size_t>(name_max_length))
      throw BuildError(where + ": '" + name + "' is longer than " +
                       std::to_string(name_max_length));
  // The limit works out as 80 - 64 - 1 = 15 characters. It binds the speaker alone, because the
  // answer row names nobody else.
  if (r.speaker.size() > max_answer_name_length)
    throw BuildError(where + ": the speaker's name does not fit the answer on row 3");
}

}  // namespace

void build_quotation_quiz(const BuildContext& context) {
  const std::filesystem::path bank_source = context.source / "quotations.txt";
  const std::filesystem::path names_source =
      context.source / "games" / "quotation_quiz" / "other_names.txt";
  const Quotations bank = Quotations::load(bank_source);
  std::map<std::string, OtherNames> other_names = read_other_names(names_source);

  std::set<std::string> characters;
  for (const Quotation& q : bank.all())
    if (q.speaker != narrator_speaker) characters.insert(q.speaker);
  const SpeakerWords speaker_words =
      read_speaker_words(context.source / "games" / "quotation_quiz" / "speaker_words.txt",
                         characters, bank_source.string());

  // What the screens can show comes first, then who was there to have said the words.
  std::vector<QuotationRecord> records;
  std::vector<std::pair<const Quotation*, OtherNames>> asked;
  for (const Quotation& q : bank.all()) {
    if (q.speaker == narrator_speaker) continue;
    const std::string where =
        bank_source.string() + ":" + std::to_string(q.source_line) + " [" + q.id + "]";
    const auto names = other_names.find(q.id);
    if (names == other_names.end())
      throw BuildError(where + ": no wrong names in " + names_source.string());
    check_words_hide_speaker(q.context, q.text, q.speaker, speaker_words, where);
    records.push_back(quiz_record(q, names->second, where));
    check_record(records.back(), where);
    asked.emplace_back(&q, names->second);
    other_names.erase(names);
  }
  if (!other_names.empty()) {
    const auto& [id, entry] = *other_names.begin();
    throw BuildError(names_source.string() + ":" + std::to_string(entry.line) + ": '" + id +
                     "' is no spoken quotation of the bank");
  }
  const std::filesystem::path timeline_file = timeline_source(context.source);
  const StoryTimeline timeline = StoryTimeline::load(timeline_file);
  check_quotation_scenes(timeline, bank, bank_source, timeline_file);
  for (const auto& [q, names] : asked) {
    const std::string where =
        bank_source.string() + ":" + std::to_string(q->source_line) + " [" + q->id + "]";
    check_other_names(*q, names, *timeline.find(q->scene), characters, speaker_words, where);
  }
  if (records.size() < min_quotations)
    throw BuildError(bank_source.string() + ": " + std::to_string(records.size()) +
                     " spoken quotations; the quiz needs " + std::to_string(min_quotations));
  write_delivered(context.study_data(), std::string(quotation_file_name),
                  quotation_file_bytes(records));

  const std::filesystem::path clue_source =
      context.source / "games" / "quotation_quiz" / "clues.txt";
  const std::filesystem::path ranch_source = context.source / "ranch" / "RANCH.txt";
  const ClueSource clues = read_clue_source(clue_source);
  check_clues(clues, read_ranch_descriptions(read_source_text(ranch_source), ranch_source.string()),
              clue_source.string());
  write_delivered(context.out, "clues", clue_file_text(clues));
}

}  // namespace tw::build
