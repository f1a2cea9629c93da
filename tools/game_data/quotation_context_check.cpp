/*
 * Keeps the words that point at a speaker out of the text shown with a question. The table built
 * by read_speaker_words is what word_held searches, one person at a time, and
 * check_words_hide_speaker turns a hit on the speaker into a BuildError. An entry whose place in
 * the source is empty stands for the person's own name, and the messages are worded by that.
 */
#include "quotation_context_check.h"

#include <sstream>

#include "builders.h"
#include "source_lines.h"
#include "text_words.h"

namespace tw::build {

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

SpeakerWords read_speaker_words(const std::filesystem::path& source,
                                const std::set<std::string>& speakers,
                                const std::string& bank_name) {
  SpeakerWords result;
  // Gives each speaker an entry before the file is read, so a speaker without a line can still be
  // found by name. Being first, the name is also what word_held reports when a listed word stands
  // in the text too.
  for (const std::string& speaker : speakers)
    result[speaker].push_back({lower_case_words(speaker), {}});
  // Kept apart from the result, which already has an entry for each speaker and so cannot tell
  // whether a line for them was read.
  std::set<std::string> listed;
  for (const auto& [line, where, number] :
       read_source_file_lines(source, "the words that point at a speaker")) {
    const auto colon = line.find(':');
    if (colon == std::string::npos)
      throw BuildError(where + ": expected 'speaker: word, word, ...'");
    const std::string speaker = trim(line.substr(0, colon));
    if (!speakers.count(speaker))
      throw BuildError(where + ": '" + speaker + "' is no speaker of " + bank_name);
    if (!listed.insert(speaker).second)
      throw BuildError(where + ": '" + speaker + "' has two lines");
    std::istringstream list(line.substr(colon + 1));
    for (std::string entry; std::getline(list, entry, ',');) {
      // An entry of several words stays one phrase: "big man" becomes "big", "man" and is looked
      // for as a whole. Nothing between two commas gives no words and throws.
      std::vector<std::string> words = lower_case_words(entry);
      if (words.empty()) throw BuildError(where + ": an empty word for " + speaker);
      result[speaker].push_back({std::move(words), where});
    }
  }
  return result;
}

const SpeakerWord* word_held(const std::string& text, const std::string& person,
                             const SpeakerWords& words) {
  // A person with no entry gives nullptr, the same answer as a text without any of their words. A
  // hit points into `words`, so it must not outlive that table.
  const auto own = words.find(person);
  if (own == words.end()) return nullptr;
  const std::vector<std::string> text_words = lower_case_words(text);
  for (const SpeakerWord& word : own->second)
    if (holds_phrase(text_words, word.words)) return &word;
  return nullptr;
}

std::string word_described(const SpeakerWord& word, const std::string& person) {
  if (word.where.empty()) return "names " + person;
  return "says '" + joined(word.words) + "', a word for " + person + " (" + word.where + ")";
}

void check_words_hide_speaker(const std::string& context, const std::string& quotation,
                              const std::string& speaker, const SpeakerWords& words,
                              const std::string& where) {
  const std::pair<const char*, const std::string*> parts[] = {{"context", &context},
                                                              {"quotation", &quotation}};
  // The context is searched before the quotation, and the first hit throws, so one message names
  // one word even where both parts hold some.
  for (const auto& [part, text] : parts)
    if (const SpeakerWord* word = word_held(*text, speaker, words))
      throw BuildError(where + ": the " + part + " " +
                       (word->where.empty()
                            ? "names its speaker, " + speaker
                            : "says '" + joined(word->words) + "', a word for its speaker " +
                                  speaker + " (" + word->where + ")") +
                       "; it gives the answer away");
}

}  // namespace tw::build
