#pragma once
// The record of every answer a student gives in the games, kept in the home from one run to the
// next: for each item (a quotation, a gap of a passage, a statement, a word...) its memory state
// and when it is due again.
//
// The file (record_file_name) is lines of text, tab-separated:
//   # Tarnwick record of answers 1          the first line (a line starting "#" is a comment)
//   I game item chapter first last stability difficulty due answers right best
//                                             an item as it stood when the record was last folded
//   A day game item grade chapter score       an answer given since
// Days are whole days since 1970-01-01 on the student's calendar. An answer is one append of one
// line (FileSystem::append_file), so a kill loses nothing written and two programs on one home add
// their answers side by side; when the answers grow many, they are folded into the item lines
// (FileSystem::rewrite_file), so that ten years of answers open as fast as a week's.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "games/record/memory_schedule.h"

namespace tw {
class FileSystem;
}

namespace tw::record {

inline constexpr std::string_view record_file_name = "ANSWERS.REC";
// Where a record that cannot be read is set aside, whole (a number is added when one is there).
inline constexpr std::string_view damaged_record_name = "ANSWERS.BAD";

// One answer, as a game reports it.
struct Answer {
  std::string game;  // the game's name in the list of the games ("quotation_quiz")
  std::string item;  // the item's stable id within the game ("go-to-the-river", "DREAM.MWD:3")
  Grade grade = Grade::good;
  int chapter = 0;           // the chapter of the book it stands in; 0 when none
  std::optional<int> score;  // a score the answer earned, where the game keeps a best (PLOT SWAP)
};

struct ItemKey {
  std::string game, item;
  bool operator<(const ItemKey& other) const {
    return std::tie(game, item) < std::tie(other.game, other.item);
  }
  bool operator==(const ItemKey& other) const = default;
};

// What the record knows of one item.
struct ItemRecord {
  int chapter = 0;
  std::int64_t first_day = 0, last_day = 0;
  MemoryState memory{};
  std::int64_t due_day = 0;
  int answers = 0, right = 0;
  std::optional<int> best_score;  // the highest score any answer of it earned
};

struct ParsedRecord;  // the lines of a record file, as read

class AnswerRecord {
 public:
  // What opening found: the record, and a line for the student when the file was damaged and set
  // aside (empty otherwise).
  struct Opened;

  // Reads the record of the home (none yet is an empty record). A file that cannot be read as a
  // record is renamed to damaged_record_name, never deleted, and a new record starts. `exam_day`,
  // when set, caps every interval so that each item comes round before it.
  static Opened open(const FileSystem& files, std::optional<std::int64_t> exam_day = std::nullopt);

  // Adds the answer to the file, then to the items. Raises the file's run-time error when the
  // write fails; the items still count it for this run.
  void record(const FileSystem& files, const Answer& answer, std::int64_t today);

  const std::map<ItemKey, ItemRecord>& items() const { return items_; }
  // Today's chance of recall of an item.
  double retrievability(const ItemRecord& item, std::int64_t today) const;

  // The text of the record as folded now: the header and one item line each.
  std::string folded_text() const;

 private:
  void load(ParsedRecord parsed);
  void fold(const FileSystem& files);
  void apply(const Answer& answer, std::int64_t day);
  std::int64_t due_day(const ItemRecord& item) const;

  MemorySchedule schedule_;
  std::optional<std::int64_t> exam_day_;
  std::map<ItemKey, ItemRecord> items_;
  int unfolded_answers_ = 0;  // answer lines the file holds beyond its item lines, as far as known
};

struct AnswerRecord::Opened {
  AnswerRecord record;
  std::string damaged_notice;
};

// How many answer lines a record holds unfolded before they are folded.
inline constexpr int answers_before_folding = 500;

}  // namespace tw::record
