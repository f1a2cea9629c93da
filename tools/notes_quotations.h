#pragma once
// The quotations of the book, kept in one source (data/quotations.txt) so that the notes and the
// quotation quiz quote the same words with the same chapter and page.
//
// Source format: a block per quotation, opened by its id in brackets, then one field a line:
//   [no-more-trouble]
//   scene: last-telling        (the scene of data/story/timeline.txt where the words stand)
//   speaker: Dorran            (a character, or "narrator" for the book's own descriptions)
//   chapter: 6
//   page: 111
//   context: where and why the words are said
//   text: the words, without quotation marks
// Blank lines and lines starting with # are ignored.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tw::build {

// The speaker of the book's own descriptions; every other speaker is a person of the book.
inline constexpr const char* narrator_speaker = "narrator";

struct Quotation {
  std::string id;
  std::string speaker;  // UTF-8, as in the source
  std::string context;
  std::string text;
  std::string scene;  // a scene id of the story's timeline; only the builder's checks read it
  int chapter = 0;
  int page = 0;
  int source_line = 0;

  // The book's own words, which no character says.
  bool is_narration() const { return speaker == narrator_speaker; }
};

// A {quote:id} or {words:id} of a text, the characters from `start` up to `end` (past its "}").
struct QuotationMarker {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string id;
  bool with_speaker = true;  // {quote:id}
};

// The markers of `text` in order; a marker without its closing "}" throws BuildError naming
// `where`.
std::vector<QuotationMarker> quotation_markers(const std::string& text, const std::string& where);

class Quotations {
 public:
  // Reads and checks the source: every field present, chapter 1-6 and a page inside that
  // chapter, texts in code page 437 without double quotes, and sizes the quiz screens can show.
  static Quotations load(const std::filesystem::path& source);

  const Quotation* find(const std::string& id) const;
  const std::vector<Quotation>& all() const { return quotations_; }

  // `text` with every {quote:id} replaced by 'the words' (Speaker, chapter C, p. N), so a student
  // who copies the words has who said them and where; the book's own narration, which nobody
  // says, is cited as 'the words' (chapter C, p. N). An unknown id throws BuildError naming
  // `where`. {words:id} gives 'the words' (chapter C, p. N), for a question that asks who says
  // them.
  std::string expand(const std::string& text, const std::string& where) const;

 private:
  std::vector<Quotation> quotations_;
  std::map<std::string, std::size_t> by_id_;
};

// The pages of each chapter in the edition the notes cite.
struct ChapterPages {
  int first;
  int last;
};
ChapterPages chapter_pages(int chapter);  // chapter 1-6

}  // namespace tw::build
