/*
 * Reads the quotation source into a checked list and writes its entries into texts that cite them
 * by marker. Loading goes line by line: an id line opens a quotation, field lines fill the newest
 * one, and each is checked once its block is over. Any failure throws BuildError, so a loaded bank
 * holds only quotations that passed. Expansion first collects a text's markers, then looks up each
 * id and puts the words and their citation in its place.
 */
#include "notes_quotations.h"

#include <array>
#include <fstream>

#include "builders.h"
#include "games/quotation_quiz/quotation_records.h"
#include "notes_text.h"
#include "source_lines.h"
#include "text_fit.h"

namespace tw::build {
namespace {

// Indexed by chapter less one; the ranges follow on without gaps, so a page belongs to exactly one
// chapter.
constexpr std::array<ChapterPages, 6> chapters{
    {{1, 16}, {17, 38}, {39, 64}, {65, 80}, {81, 98}, {99, 112}}};

// What the quotation quiz screens can show (quotation_records.h): the words wrapped at 50 in five
// lines, the context wrapped at 52 in four lines (revision), a name after "A. " at column 30.
constexpr TextArea quote_area = quotation_quiz::quotation_area;
constexpr TextArea context_area = quotation_quiz::context_revision_area;
constexpr std::size_t max_name_length = 48;

// Digits only, so a sign or a blank inside is refused, and at most four of them, so `std::stoi`
// can neither fail nor overflow. "0" passes here, but `check_quotation` then takes it for a
// missing field.
int parse_number(const std::string& value, const std::string& where) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
      value.size() > 4)
    throw BuildError(where + ": '" + value + "' is not a whole number");
  return std::stoi(value);
}

void check_quotation(const Quotation& q, const std::string& where) {
  // Zero is the default of chapter and page and so means "not given". The scene may be missing; it
  // is not asked for here.
  if (q.speaker.empty() || q.text.empty() || q.context.empty() || q.chapter == 0 || q.page == 0)
    throw BuildError(where + ": needs speaker, chapter, page, context and text");
  // Must come before `chapter_pages`, whose `at` would throw `std::out_of_range` instead of an
  // error naming the source line.
  if (q.chapter < 1 || q.chapter > 6) throw BuildError(where + ": the book has chapters 1 to 6");
  const ChapterPages pages = chapter_pages(q.chapter);
  if (q.page < pages.first || q.page > pages.last)
    throw BuildError(where + ": page " + std::to_string(q.page) + " is not in chapter " +
                     std::to_string(q.chapter) + " (pages " + std::to_string(pages.first) + "-" +
                     std::to_string(pages.last) + ")");
  // Lengths and wrapped lines are measured on the delivered text, because an accented letter takes
  // several bytes in the UTF-8 source and would count more than once.
  const std::string speaker = to_delivered_text(q.speaker, where + " speaker");
  const std::string text = to_delivered_text(q.text, where + " text");
  const std::string context = to_delivered_text(q.context, where + " context");
  if (speaker.size() > max_name_length)
    throw BuildError(where + ": speaker longer than " + std::to_string(max_name_length));
  if (lines_in(text, quote_area) > quote_area.lines)
    throw BuildError(where + ": the words take more than " + std::to_string(quote_area.lines) +
                     " lines of " + std::to_string(quote_area.width));
  if (lines_in(context, context_area) > context_area.lines)
    throw BuildError(where + ": the context takes more than " + std::to_string(context_area.lines) +
                     " lines of " + std::to_string(context_area.width));
}

}  // namespace

ChapterPages chapter_pages(int chapter) {
  return chapters.at(static_cast<std::size_t>(chapter - 1));
}

Quotations Quotations::load(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw BuildError(source.string() + ": cannot read the quotations");
  Quotations result;
  std::string line;
  int line_number = 0;
  // Errors about a whole quotation point to its [id] line; errors about a single line use `here`
  // instead.
  auto where = [&](const Quotation& q) {
    return source.string() + ":" + std::to_string(q.source_line) + " [" + q.id + "]";
  };
  // Checks the newest quotation. It does nothing before the first id, so the loop can call it at
  // every id line; the last block has no id after it and needs the call after the loop.
  auto finish = [&] {
    if (result.quotations_.empty()) return;
    const Quotation& q = result.quotations_.back();
    check_quotation(q, where(q));
  };
  while (std::getline(in, line)) {
    ++line_number;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string here = source.string() + ":" + std::to_string(line_number);
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) throw BuildError(here + ": expected [id]");
      // Must run before the new quotation is pushed, while `back()` is still the block that has
      // just ended.
      finish();
      Quotation q;
      q.id = line.substr(1, line.size() - 2);
      q.source_line = line_number;
      if (!is_source_id(q.id))
        throw BuildError(here + ": an id is lower-case letters, digits and '-'");
      if (result.by_id_.count(q.id)) throw BuildError(here + ": id '" + q.id + "' used twice");
      // The map holds positions, not pointers, since the vector may move its elements as it grows.
      // The size before the push is the position the new quotation gets.
      result.by_id_[q.id] = result.quotations_.size();
      result.quotations_.push_back(q);
      continue;
    }
    if (result.quotations_.empty()) throw BuildError(here + ": a field before the first [id]");
    // Only the first colon divides the line, so a value may hold colons of its own.
    const auto colon = line.find(':');
    if (colon == std::string::npos) throw BuildError(here + ": expected 'field: value'");
    const std::string field = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    // The fields may come in any order; one given twice keeps its last value.
    Quotation& q = result.quotations_.back();
    if (field == "speaker")
      q.speaker = value;
    else if (field == "chapter")
      q.chapter = parse_number(value, here);
    else if (field == "page")
      q.page = parse_number(value, here);
    else if (field == "context")
      q.context = value;
    else if (field == "text")
      q.text = value;
    else if (field == "scene")
      q.scene = value;
    else
      throw BuildError(here + ": unknown field '" + field + "'");
  }
  finish();
  return result;
}

// Gives null for an unknown id. The pointer leads into this object's own list, so it must not
// outlive the object.
const Quotation* Quotations::find(const std::string& id) const {
  const auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : &quotations_[it->second];
}

std::vector<QuotationMarker> quotation_markers(const std::string& text, const std::string& where) {
  // {quote:id} names the speaker; {words:id} does not, for a question that asks who says them.
  static const std::string markers[] = {"{quote:", "{words:"};
  // Both markers are seven characters long, so one size serves to cut the id out of either; a
  // marker of another length would need its own.
  constexpr std::size_t marker_size = 7;
  std::vector<QuotationMarker> found;
  for (std::size_t at = 0;;) {
    QuotationMarker marker;
    // `npos` is the largest value, so any marker found is smaller and the loop below ends with the
    // earliest of the two kinds, which keeps the result in text order.
    marker.start = std::string::npos;
    for (const std::string& name : markers) {
      const auto start = text.find(name, at);
      if (start < marker.start) {
        marker.start = start;
        marker.with_speaker = name == markers[0];
      }
    }
    if (marker.start == std::string::npos) return found;
    const auto close = text.find('}', marker.start);
    if (close == std::string::npos)
      throw BuildError(where + ": " + text.substr(marker.start, marker_size) +
                       " without its closing }");
    // In "See {quote:savings}." the marker starts at 4 and closes at 18, so the id is the 18 - 4 -
    // 7 = 7 characters from 11, and `end` is 19.
    marker.id = text.substr(marker.start + marker_size, close - marker.start - marker_size);
    marker.end = close + 1;
    at = marker.end;
    found.push_back(marker);
  }
}

// The offsets of the markers belong to `text`, so the result is built in a separate string and
// `at` marks how much of `text` has been used. Inserted words are not searched again: a marker
// inside a quotation would stay as written.
std::string Quotations::expand(const std::string& text, const std::string& where) const {
  std::string out;
  std::size_t at = 0;
  for (const QuotationMarker& marker : quotation_markers(text, where)) {
    const Quotation* q = find(marker.id);
    if (!q)
      throw BuildError(where + ": unknown quotation " + text.substr(marker.start, 7) + marker.id +
                       "}");
    out += text.substr(at, marker.start - at);
    out += "'" + q->text + "' (";
    if (marker.with_speaker && !q->is_narration()) {
      // The speaker's name is kept on one line (U+00A0 between its words), as is "p. N".
      std::string speaker = q->speaker;
      // The replacement holds no plain blank, so each pass leaves one fewer and the loop ends.
      for (std::size_t blank; (blank = speaker.find(' ')) != std::string::npos;)
        speaker.replace(blank, 1, "\u00A0");
      out += speaker + ", ";
    }
    out += "chapter " + std::to_string(q->chapter) + ", p. " + std::to_string(q->page) + ")";
    at = marker.end;
  }
  // What follows the last marker, or the whole text when it has none.
  return out + text.substr(at);
}

}  // namespace tw::build
