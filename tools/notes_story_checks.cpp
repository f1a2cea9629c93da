#include "notes_story_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "builders.h"
#include "page_references.h"

namespace tw::build {
namespace {

// Words that tell no scene from another.
const std::set<std::string> function_words{
    "a",    "all",  "an",    "and",   "as",   "at",   "be",    "but",   "by",   "can",  "could",
    "did",  "do",   "does",  "for",   "from", "had",  "has",   "have",  "he",   "her",  "hers",
    "him",  "his",  "if",    "in",    "into", "is",   "it",    "its",   "me",   "my",   "no",
    "not",  "of",   "off",   "on",    "one",  "or",   "our",   "out",   "over", "she",  "so",
    "than", "that", "the",   "their", "them", "then", "there", "they",  "this", "to",   "up",
    "us",   "was",  "we",    "were",  "what", "when", "where", "which", "who",  "whom", "why",
    "will", "with", "would", "you",   "your"};

// A word as the check compares it: lower case, without a possessive "'s" or a plural "s"
// ("Grell's" and "Grell", "bunks" and "bunk"); empty for a function word.
std::string compared_word(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!word.empty() && word.front() == '\'') word.erase(0, 1);
  while (!word.empty() && word.back() == '\'') word.pop_back();
  if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) word.resize(word.size() - 2);
  if (function_words.count(word)) return {};
  if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') word.pop_back();
  return word.size() < 2 || function_words.count(word) ? std::string() : word;
}

struct Word {
  std::string written;
  std::string compared;
};

// The words of `text` that can tell a scene: runs of letters and apostrophes.
std::vector<Word> words_of(std::string_view text) {
  std::vector<Word> words;
  for (std::size_t at = 0; at < text.size();) {
    auto is_letter = [&](std::size_t i) {
      return std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '\'';
    };
    if (!is_letter(at)) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && is_letter(end)) ++end;
    const std::string written(text.substr(at, end - at));
    if (std::string compared = compared_word(written); !compared.empty())
      words.push_back({written, compared});
    at = end;
  }
  return words;
}

// The times of day that a phrase of the notes names, in the words the timeline's scenes use for
// them (story_timeline's times of day). Longer phrases come first, so that "late in the evening"
// is not read as "in the evening".
struct TimePhrase {
  const char* phrase;
  std::vector<std::string> times;
};
const std::array<TimePhrase, 16> time_phrases{{
    {"late in the morning", {"late morning"}},
    {"late in the afternoon", {"late afternoon"}},
    {"late in the evening", {"evening"}},
    {"late at night", {"late night"}},
    {"late morning", {"late morning"}},
    {"late afternoon", {"late afternoon"}},
    {"in the morning", {"morning", "late morning"}},
    {"that morning", {"morning", "late morning"}},
    {"at noon", {"noon"}},
    {"in the afternoon", {"afternoon", "late afternoon"}},
    {"that afternoon", {"afternoon", "late afternoon"}},
    {"at dusk", {"dusk"}},
    {"in the evening", {"dusk", "evening"}},
    {"that evening", {"dusk", "evening"}},
    {"at night", {"night", "late night"}},
    {"that night", {"night", "late night"}},
}};

// What the timeline knows of each scene, as words, and the people's names (the capitalised words
// of the quotation bank's speakers), which come into many scenes.
class StoryWords {
 public:
  StoryWords(const StoryTimeline& timeline, const Quotations& quotations) : timeline_(timeline) {
    for (const StoryScene& scene : timeline.scenes()) {
      std::set<std::string>& words = scene_words_.emplace_back();
      std::string id = scene.id;
      std::replace(id.begin(), id.end(), '-', ' ');
      for (const Word& word : words_of(id + " " + scene.place + " " + scene.what_happens))
        words.insert(word.compared);
    }
    for (const StoryScene& scene : timeline.scenes())
      for (const Word& word : words_of(scene.place)) places_.insert(word.compared);
    for (const Quotation& q : quotations.all())
      if (!q.is_narration())
        for (const Word& word : words_of(q.speaker))
          if (std::isupper(static_cast<unsigned char>(word.written[0])))
            names_.insert(word.compared);
  }

  const std::set<std::string>& of(const StoryScene& scene) const {
    return scene_words_[timeline_.position(scene)];
  }
  bool is_name(const std::string& word) const { return names_.count(word) > 0; }
  // A name or a place ("Grell", "barn") comes into many scenes: alone it places no sentence.
  bool is_weak(const std::string& word) const { return is_name(word) || places_.count(word) > 0; }

  std::vector<const StoryScene*> scenes_on(int first_page, int last_page) const {
    std::vector<const StoryScene*> scenes;
    for (const StoryScene& scene : timeline_.scenes())
      if (scene.last_page >= first_page && scene.first_page <= last_page) scenes.push_back(&scene);
    return scenes;
  }

  bool in_scenes(const std::string& word, const std::vector<const StoryScene*>& scenes) const {
    return std::any_of(scenes.begin(), scenes.end(),
                       [&](const StoryScene* scene) { return of(*scene).count(word) > 0; });
  }

  // "'puppy' is a word of scene the-puppy (chapter 3, pp. 41-45)" for the first word of `words`,
  // not a name, that `scenes` do not have and another scene has; empty when there is none.
  std::string other_scene_of(const std::vector<Word>& words,
                             const std::vector<const StoryScene*>& scenes) const {
    for (const Word& word : words) {
      if (is_name(word.compared) || in_scenes(word.compared, scenes)) continue;
      for (const StoryScene& scene : timeline_.scenes())
        if (of(scene).count(word.compared))
          return "'" + word.written + "' is a word of scene " + scene.described();
    }
    return {};
  }

 private:
  const StoryTimeline& timeline_;
  std::vector<std::set<std::string>> scene_words_;  // in the timeline's order
  std::set<std::string> names_;
  std::set<std::string> places_;
};

std::string scenes_described(const std::vector<const StoryScene*>& scenes, bool with_time) {
  std::string text = scenes.size() == 1 ? "scene " : "scenes ";
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const StoryScene& scene = *scenes[i];
    text += (i ? "; " : "") + scene.described() + ": " +
            (with_time ? scene.time_of_day + ", " : std::string()) + scene.place + ", " +
            scene.what_happens;
  }
  return text;
}

// The chapter that the summary file `name` (CHn.PLT) is about; 0 for any other file.
int summary_chapter(const std::string& name) {
  return name.size() == 7 && name.rfind("CH", 0) == 0 && name[2] >= '1' && name[2] <= '6' &&
                 name.substr(3) == ".PLT"
             ? name[2] - '0'
             : 0;
}

// The chapter that a heading ("*Chapter 3: Evening in the bunk house") is about, or 0.
int heading_chapter(const std::string& heading) {
  static const std::string start = "*Chapter ";
  return heading.rfind(start, 0) == 0 && heading.size() > start.size() &&
                 heading[start.size()] >= '1' && heading[start.size()] <= '6' &&
                 (heading.size() == start.size() + 1 ||
                  !std::isdigit(static_cast<unsigned char>(heading[start.size() + 1])))
             ? heading[start.size()] - '0'
             : 0;
}

bool ends_sentence(const std::string& text, std::size_t i) {
  return (text[i] == '.' || text[i] == '!' || text[i] == '?') && i + 2 < text.size() &&
         text[i + 1] == ' ' && std::isupper(static_cast<unsigned char>(text[i + 2]));
}

// The sentence of `text` that holds the reference: the whole item when the reference opens it
// (a point headed by its reference: "- Chapter 2, p. 24: his first sight of Tobrik. He ..."),
// else the sentence around it.
std::string sentence_around(const std::string& text, const PageReference& reference) {
  const std::size_t opening = text.find_first_not_of("*-(0123456789. ");
  if (opening == std::string::npos || opening >= reference.start) return text;
  std::size_t begin = 0;
  for (std::size_t i = reference.start; i-- > 0;)
    if (ends_sentence(text, i)) {
      begin = i + 2;
      break;
    }
  std::size_t end = text.size();
  for (std::size_t i = reference.start + reference.length; i < text.size(); ++i)
    if (ends_sentence(text, i)) {
      end = i + 1;
      break;
    }
  return text.substr(begin, end - begin);
}

// Where the notes stand, page by page: the chapter that the page is about, and why.
struct PageAbout {
  int chapter = 0;
  std::string why;  // "CH3.PLT summarises chapter 3", "the page's heading '...' is about chapter 1"
};

class ItemCheck {
 public:
  ItemCheck(const StoryWords& words, const Quotations& quotations, const StoryTimeline& timeline,
            const PageAbout& about, const std::string& where)
      : words_(words), quotations_(quotations), timeline_(timeline), about_(about), where_(where) {}

  void run(const std::string& written) {
    std::string text = written;
    const std::vector<QuotationMarker> markers = quotation_markers(written, where_);
    for (const QuotationMarker& marker : markers)
      check_quotation(written.substr(marker.start, marker.end - marker.start), marker.id);
    // The quotation's words are the book's, and its reference the bank's.
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker)
      text.replace(marker->start, marker->end - marker->start, " ");
    for (const PageReference& reference : find_page_references(text))
      check_reference(text, reference);
    check_times(text);
  }

 private:
  void check_quotation(const std::string& marker, const std::string& id) {
    const Quotation* q = quotations_.find(id);
    if (!q) return;  // the notes reader names an unknown quotation
    if (const StoryScene* scene = timeline_.find(q->scene)) scenes_.push_back(scene);
    if (about_.chapter != 0 && q->chapter != about_.chapter)
      throw BuildError(where_ + ": " + marker + " quotes chapter " + std::to_string(q->chapter) +
                       " (p. " + std::to_string(q->page) + "), but " + about_.why +
                       ", and quotes only that chapter");
  }

  void check_reference(const std::string& text, const PageReference& reference) {
    const std::string where = where_ + ": '" + reference.text + "'";
    if (reference.names_chapter && (reference.chapter < 1 || reference.chapter > 6))
      throw BuildError(where + ": the book has chapters 1 to 6");
    const int chapter = reference.names_chapter ? reference.chapter : about_.chapter;
    if (chapter != 0) {
      const ChapterPages pages = chapter_pages(chapter);
      if (reference.first_page < pages.first || reference.last_page > pages.last ||
          reference.last_page < reference.first_page)
        throw BuildError(where + " points outside chapter " + std::to_string(chapter) + " (pages " +
                         std::to_string(pages.first) + "-" + std::to_string(pages.last) + ")" +
                         (reference.names_chapter ? std::string() : ", and " + about_.why));
    }
    if (reference.last_page < reference.first_page)
      throw BuildError(where + ": its pages end before they begin");
    const std::vector<const StoryScene*> scenes =
        words_.scenes_on(reference.first_page, reference.last_page);
    if (reference.first_page < 1 || scenes.empty() ||
        reference.last_page > scenes.back()->last_page)
      throw BuildError(where + " points outside the book (pages " +
                       std::to_string(chapter_pages(1).first) + "-" +
                       std::to_string(chapter_pages(6).last) + ")");
    scenes_.insert(scenes_.end(), scenes.begin(), scenes.end());

    // What the sentence tells must be what happens on those pages, as far as words show it.
    const std::string sentence = sentence_around(text, reference);
    const std::vector<Word> said = words_of(sentence);
    std::string shared_weak;
    for (const Word& word : said)
      if (words_.in_scenes(word.compared, scenes)) {
        if (!words_.is_weak(word.compared)) return;
        if (shared_weak.empty()) shared_weak = word.written;
      }
    const std::string other = words_.other_scene_of(said, scenes);
    if (!shared_weak.empty() && other.empty()) return;
    throw BuildError(where + " lies in " + scenes_described(scenes, false) + ", but '" + sentence +
                     "' " +
                     (shared_weak.empty() ? "names nothing of it"
                                          : "shares only '" + shared_weak + "' with it") +
                     (other.empty() ? std::string() : "; " + other));
  }

  // Each time of day the item gives is the time of one of the scenes it quotes or refers to.
  void check_times(const std::string& text) {
    if (scenes_.empty()) return;
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const TimePhrase& time : time_phrases) {
      const std::string phrase = time.phrase;
      for (std::size_t at = lower.find(phrase); at != std::string::npos;
           at = lower.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        if ((at > 0 && std::isalpha(static_cast<unsigned char>(lower[at - 1]))) ||
            (end < lower.size() && std::isalpha(static_cast<unsigned char>(lower[end]))))
          continue;
        const bool agrees = std::any_of(scenes_.begin(), scenes_.end(), [&](const StoryScene* s) {
          return std::find(time.times.begin(), time.times.end(), s->time_of_day) !=
                 time.times.end();
        });
        if (!agrees)
          throw BuildError(where_ + ": '" + text.substr(at, phrase.size()) +
                           "' is not the time of the item's " + scenes_described(scenes_, true));
        lower.replace(at, phrase.size(), phrase.size(), ' ');  // read once, by its longest phrase
      }
    }
  }

  const StoryWords& words_;
  const Quotations& quotations_;
  const StoryTimeline& timeline_;
  const PageAbout& about_;
  const std::string& where_;
  std::vector<const StoryScene*> scenes_;  // the scenes the item quotes and refers to
};

}  // namespace

void check_notes_against_story(const std::filesystem::path& source,
                               const std::vector<SourceBlock>& written,
                               const Quotations& quotations, const StoryTimeline& timeline) {
  const StoryWords words(timeline, quotations);
  const std::string name = delivered_name(source);
  const int file_chapter = summary_chapter(name);
  const PageAbout whole_file{file_chapter, file_chapter == 0 ? std::string()
                                                             : name + " summarises chapter " +
                                                                   std::to_string(file_chapter)};
  PageAbout about = whole_file;
  for (const SourceBlock& block : written) {
    if (block.is_marker) {
      if (block.text == "@page") about = whole_file;
      continue;
    }
    if (block.text[0] == '*' && file_chapter == 0) {
      const int chapter = heading_chapter(block.text);
      about = chapter == 0
                  ? whole_file
                  : PageAbout{chapter, "the page's heading '" + block.text.substr(1) +
                                           "' is about chapter " + std::to_string(chapter)};
    }
    const std::string where = source.string() + ":" + std::to_string(block.line);
    ItemCheck(words, quotations, timeline, about, where).run(block.text);
  }
}

}  // namespace tw::build
