#include "games/record/answer_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <type_traits>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "games/record/tab_fields.h"

namespace tw::record {

// The record's lines: the items as last folded, and the answers given since, in file order.
struct ParsedRecord {
  std::map<ItemKey, ItemRecord> items;
  std::vector<std::pair<Answer, std::int64_t>> answers;
};

namespace {

constexpr std::string_view header = "# Tarnwick record of answers 1";
// Days a record can name: 1970 to well past any student's exam.
constexpr std::int64_t last_day_named = 200000;

// A line that is not a record's: the whole file is set aside.
struct Damaged {
  std::string reason;
};

// Whole numbers by from_chars; reals through the classic locale, which the browser build's library
// offers where it has no from_chars for them, and which a student's locale (a decimal comma) never
// changes.
template <typename Number>
Number number_field(std::string_view text, Number least, Number most) {
  Number value{};
  bool read;
  if constexpr (std::is_floating_point_v<Number>) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    in >> value;
    read = !text.empty() && !in.fail() && in.peek() == std::char_traits<char>::eof();
  } else {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    read = error == std::errc() && end == text.data() + text.size();
  }
  if (!read || !(value >= least) || !(value <= most))
    throw Damaged{"not a number in its range: \"" + std::string(text.substr(0, 20)) + "\""};
  return value;
}

std::int64_t day_field(std::string_view text) {
  return number_field<std::int64_t>(text, 0, last_day_named);
}

std::optional<int> score_field(std::string_view text) {
  if (text == "-") return std::nullopt;
  return number_field<int>(text, -1000000, 1000000);
}

std::string name_field(std::string_view text) {
  if (text.empty() || text.size() > 200) throw Damaged{"a game or item name empty or too long"};
  return std::string(text);
}

template <typename Number>
void add_number(std::string& line, Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(17) << value;  // read back as the same number
    line += out.str();
  } else {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, end);
  }
}

void add_score(std::string& line, const std::optional<int>& score) {
  if (score)
    add_number(line, *score);
  else
    line += '-';
}

void check_name(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.find_first_of("\t\r\n") != std::string::npos)
    raise_error(error_code::illegal_function_call, "record item name: " + name.substr(0, 60));
}

std::string answer_line(const Answer& answer, std::int64_t day) {
  std::string line = "A\t";
  add_number(line, day);
  line += '\t' + answer.game + '\t' + answer.item + '\t';
  add_number(line, static_cast<int>(answer.grade));
  line += '\t';
  add_number(line, answer.chapter);
  line += '\t';
  add_score(line, answer.score);
  line += '\n';
  return line;
}

ParsedRecord parse(const std::string& text) {
  ParsedRecord parsed;
  if (text.empty()) return parsed;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      break;  // a last line a full disk left unfinished: never told done
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    // The header, and any comment: two programs starting a record at once may both write one.
    if (!line.empty() && line[0] == '#') continue;
    try {
      const std::vector<std::string_view> f = tab_fields(line);
      if (f[0] == "I" && f.size() == 12) {
        ItemRecord item;
        const ItemKey key{name_field(f[1]), name_field(f[2])};
        item.chapter = number_field(f[3], 0, 6);
        item.first_day = day_field(f[4]);
        item.last_day = day_field(f[5]);
        item.memory.stability_days = number_field(f[6], 0.001, 36500.0);
        item.memory.difficulty = number_field(f[7], 1.0, 10.0);
        item.due_day = day_field(f[8]);
        item.answers = number_field(f[9], 1, 100000000);
        item.right = number_field(f[10], 0, item.answers);
        item.best_score = score_field(f[11]);
        if (!parsed.items.emplace(key, item).second) throw Damaged{"an item twice"};
      } else if (f[0] == "A" && f.size() == 7) {
        Answer answer;
        const std::int64_t day = day_field(f[1]);
        answer.game = name_field(f[2]);
        answer.item = name_field(f[3]);
        answer.grade = static_cast<Grade>(number_field(f[4], 1, 4));
        answer.chapter = number_field(f[5], 0, 6);
        answer.score = score_field(f[6]);
        parsed.answers.emplace_back(std::move(answer), day);
      } else {
        throw Damaged{"not an item or an answer"};
      }
    } catch (const Damaged& damaged) {
      throw Damaged{"line " + std::to_string(number) + ": " + damaged.reason};
    }
  }
  return parsed;
}

// The name the damaged record is set aside under: ANSWERS.BAD, or ANSWERS.BAD.2, .3 ...
std::filesystem::path set_aside_name(const FileSystem& files) {
  const std::string base(damaged_record_name);
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    if (!files.exists(name)) return files.resolve(name);
  }
}

}  // namespace

AnswerRecord::Opened AnswerRecord::open(const FileSystem& files,
                                        std::optional<std::int64_t> exam_day) {
  Opened opened;
  opened.record.exam_day_ = exam_day;
  const std::string name(record_file_name);
  if (!files.exists(name)) return opened;
  const std::string text = files.read_file(name);
  ParsedRecord parsed;
  try {
    parsed = parse(text);
  } catch (const Damaged& damaged) {
    std::error_code ec;
    const std::filesystem::path aside = set_aside_name(files);
    std::filesystem::rename(files.resolve(name), aside, ec);
    if (ec) raise_error(write_error_code(ec.value()), name);
    opened.damaged_notice = "Your record of answers could not be read (" + damaged.reason +
                            "); it is kept as " + aside.filename().string() +
                            " and a new one starts.";
    return opened;
  }
  AnswerRecord& record = opened.record;
  const std::size_t unfolded_answers = parsed.answers.size();
  record.load(std::move(parsed));

  record.unfolded_answers_ = static_cast<int>(unfolded_answers);
  if (record.unfolded_answers_ > answers_before_folding) record.fold(files);
  return opened;
}

// Folded under the file's lock from what it holds then: answers another program added since this
// one read it are folded too, never dropped, and this one's items take them in.
void AnswerRecord::fold(const FileSystem& files) {
  std::optional<AnswerRecord> refolded;
  files.rewrite_file(record_file_name, [&](const std::string& current) {
    AnswerRecord again;
    again.exam_day_ = exam_day_;
    try {
      again.load(parse(current));
    } catch (const Damaged&) {
      return current;  // damaged since: left for the next opening to set aside
    }
    refolded = again;
    return again.folded_text();
  });
  if (refolded) items_ = std::move(refolded->items_);
  unfolded_answers_ = 0;
}

void AnswerRecord::load(ParsedRecord parsed) {
  items_ = std::move(parsed.items);
  // The due days follow today's exam date, whatever it was when the items were folded.
  for (auto& [key, item] : items_) item.due_day = due_day(item);
  for (const auto& [answer, day] : parsed.answers) apply(answer, day);
}

std::int64_t AnswerRecord::due_day(const ItemRecord& item) const {
  const std::int64_t due = item.last_day + schedule_.interval_days(item.memory.stability_days);
  if (exam_day_ && due > *exam_day_) return std::max(item.last_day + 1, *exam_day_);
  return due;
}

void AnswerRecord::apply(const Answer& answer, std::int64_t day) {
  ItemRecord& item = items_[ItemKey{answer.game, answer.item}];
  std::optional<MemoryState> before;
  if (item.answers > 0) before = item.memory;
  // Answers of two programs, or of a clock set back, may come out of day order: none is earlier
  // than the one before for the schedule.
  const std::int64_t elapsed =
      item.answers > 0 ? std::max<std::int64_t>(0, day - item.last_day) : 0;
  item.memory = schedule_.next_state(before, static_cast<double>(elapsed), answer.grade);
  if (item.answers == 0) item.first_day = day;
  item.last_day = std::max(item.last_day, day);
  ++item.answers;
  if (answer.grade != Grade::again) ++item.right;
  if (answer.chapter != 0) item.chapter = answer.chapter;
  if (answer.score && (!item.best_score || *answer.score > *item.best_score))
    item.best_score = answer.score;
  item.due_day = due_day(item);
}

void AnswerRecord::record(const FileSystem& files, const Answer& answer, std::int64_t today) {
  check_name(answer.game);
  check_name(answer.item);
  apply(answer, today);
  const std::string name(record_file_name);
  std::string line = answer_line(answer, today);
  if (!files.exists(name)) line = std::string(header) + '\n' + line;
  files.append_file(name, line);
  if (++unfolded_answers_ > answers_before_folding) fold(files);
}

double AnswerRecord::retrievability(const ItemRecord& item, std::int64_t today) const {
  const double elapsed = static_cast<double>(std::max<std::int64_t>(0, today - item.last_day));
  return schedule_.retrievability(elapsed, item.memory.stability_days);
}

std::string AnswerRecord::folded_text() const {
  std::string text = std::string(header) + '\n';
  for (const auto& [key, item] : items_) {
    text += "I\t" + key.game + '\t' + key.item + '\t';
    add_number(text, item.chapter);
    for (std::int64_t day : {item.first_day, item.last_day}) {
      text += '\t';
      add_number(text, day);
    }
    for (double value : {item.memory.stability_days, item.memory.difficulty}) {
      text += '\t';
      add_number(text, value);
    }
    text += '\t';
    add_number(text, item.due_day);
    text += '\t';
    add_number(text, item.answers);
    text += '\t';
    add_number(text, item.right);
    text += '\t';
    add_score(text, item.best_score);
    text += '\n';
  }
  return text;
}

}  // namespace tw::record
