/*
 * Reads the wrong names set for each quotation and holds them to the scene in which it is spoken.
 * Reading goes line by line: a quotation line opens an entry, and the "spoken to" and "not there"
 * lines below it add to that entry. The check then takes one entry with its quotation and scene,
 * and stops at the first broken rule with a BuildError. Reading settles the form of the lines;
 * whether a name is known, present or given away is left to the check.
 */
#include "quotation_other_names.h"

#include <algorithm>
#include <sstream>

#include "builders.h"
#include "source_lines.h"

namespace tw::build {

namespace {

constexpr const char* spoken_to_label = "spoken to";
constexpr const char* not_there_label = " not there";

// Keeps a blank piece between two commas as an empty string, so the callers can see it. "Grell, ,
// Vesk" gives three items, which passes the count of three in read_other_names; the empty name is
// then looked up among the characters in check_other_names.
std::vector<std::string> comma_list(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream list(text);
  for (std::string item; std::getline(list, item, ',');) items.push_back(trim(item));
  return items;
}

bool holds(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::map<std::string, OtherNames> read_other_names(const std::filesystem::path& source) {
  std::map<std::string, OtherNames> result;
  // The entry that the lines below a quotation line add to; null until the first one is read. It
  // points into the map, whose elements stay where they are when others are added.
  OtherNames* current = nullptr;
  for (const auto& [line, where, number] : read_source_file_lines(source, "the wrong names")) {
    const auto colon = line.find(':');
    const std::string head = colon == std::string::npos ? "" : trim(line.substr(0, colon));
    const std::string rest = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
    const bool is_spoken_to = head == spoken_to_label;
    // A person's name must stand before the label, so the head has to be longer than the label's
    // 10 characters. In "Ferrit not there" (16 characters) the label is found at 6, and 6 + 10 =
    // 16 shows that it ends the head; the name is the 6 characters before it.
    const std::size_t label = head.size() > std::string(not_there_label).size()
                                  ? head.rfind(not_there_label)
                                  : std::string::npos;
    const bool is_not_there =
        label != std::string::npos && label + std::string(not_there_label).size() == head.size();
    if (is_spoken_to || is_not_there) {
      if (!current)
        throw BuildError(where + ": '" + head + ":' belongs under a line 'id: name, name, name'");
      if (is_spoken_to) {
        // A second "spoken to:" line under the same quotation adds its names to the first, whereas
        // a second reason for one person throws.
        for (const std::string& name : comma_list(rest)) {
          if (name.empty()) throw BuildError(where + ": an empty name after 'spoken to:'");
          current->spoken_to.push_back(name);
        }
      } else {
        const std::string name = trim(head.substr(0, label));
        if (rest.empty())
          throw BuildError(where + ": '" + name + " not there:' needs the reason why " + name +
                           " could have said the words");
        for (const NotThere& given : current->not_there)
          if (given.name == name)
            throw BuildError(where + ": a second reason for " + name + " (first " + given.where +
                             ")");
        // Keeps the line of the reason itself, so that a later message about it points there and
        // not at the quotation's line.
        current->not_there.push_back({name, rest, where});
      }
      continue;
    }
    // A line without a colon also comes to this test, with an empty head.
    if (!is_source_id(head))
      throw BuildError(where +
                       ": expected 'id: name, name, name', 'spoken to: name, ...' or "
                       "'NAME not there: reason'");
    OtherNames entry;
    entry.names = comma_list(rest);
    entry.line = number;
    entry.where = where + " [" + head + "]";
    if (entry.names.size() != 3) throw BuildError(entry.where + ": needs three wrong names");
    // Emplace leaves an earlier entry of the same id untouched and says so in `added`, which is
    // how a repeated id is noticed.
    const auto [at, added] = result.emplace(head, entry);
    if (!added) throw BuildError(where + ": '" + head + "' has two lines");
    current = &at->second;
  }
  return result;
}

// Takes `names` to be the entry of `q` and `scene` to be the scene of `q`; neither is tested here.
// The people spoken to are checked first, because the wrong names are then compared with them.
void check_other_names(const Quotation& q, const OtherNames& names, const StoryScene& scene,
                       const std::set<std::string>& characters, const SpeakerWords& words,
                       const std::string& q_where) {
  const std::string& where = names.where;
  const std::string in_scene = "scene " + scene.described();

  // Whether the context or the quotation points at `person`, as a message; empty if neither does.
  auto pointed_at = [&](const std::string& person) -> std::string {
    const std::pair<const char*, const std::string*> parts[] = {{"context", &q.context},
                                                                {"quotation", &q.text}};
    // Searches the context first and gives the first hit. The text is both the answer (empty for
    // none) and the middle of the caller's message.
    for (const auto& [part, text] : parts)
      if (const SpeakerWord* word = word_held(*text, person, words))
        return std::string("the ") + part + " (" + q_where + ") " + word_described(*word, person);
    return "";
  };

  for (const std::string& name : names.spoken_to) {
    if (name == q.speaker) throw BuildError(where + ": the speaker " + name + " is spoken to");
    if (!scene.has_present(name))
      throw BuildError(where + ": " + name + " is spoken to, but is not there in " + in_scene);
  }
  std::set<std::string> seen;
  for (const std::string& name : names.names) {
    if (!characters.count(name))
      throw BuildError(where + ": '" + name + "' is no speaker of the quotation bank");
    if (name == q.speaker) throw BuildError(where + ": '" + name + "' is the speaker");
    if (!seen.insert(name).second) throw BuildError(where + ": '" + name + "' is offered twice");
    if (holds(names.spoken_to, name))
      throw BuildError(where + ": '" + name + "' is spoken to, so cannot have said the words");
    const std::string pointer = pointed_at(name);
    if (!pointer.empty())
      throw BuildError(where + ": " + pointer + ", and so rules out the wrong name '" + name + "'");
    // Presence and a reason must exclude each other: someone there needs no reason, someone absent
    // must have one. The other two combinations throw, the needless reason at its own line and the
    // missing one at the quotation's.
    const bool there = scene.has_present(name);
    const auto reason = std::find_if(names.not_there.begin(), names.not_there.end(),
                                     [&](const NotThere& n) { return n.name == name; });
    if (there && reason != names.not_there.end())
      throw BuildError(reason->where + ": " + name + " is there in " + in_scene +
                       "; no reason is needed");
    if (!there && reason == names.not_there.end())
      throw BuildError(where + ": '" + name + "' is not there in " + in_scene +
                       "; offer someone there, or give the reason on a line '" + name +
                       " not there: ...'");
  }
  // Catches a reason whose person is not among the three names, which the loop over the names
  // never meets.
  for (const NotThere& reason : names.not_there)
    if (!holds(names.names, reason.name))
      throw BuildError(reason.where + ": " + reason.name + " is not a wrong name of [" + q.id +
                       "]");

  // Someone not there stands in only for want of people there to offer.
  if (names.not_there.empty()) return;
  // Looks for anyone present who could have taken the absent person's place. With Dorran speaking,
  // Tobrik spoken to, and Grell and Vesk also there, offering Grell and two absent people throws
  // for Vesk, unless the context or the quotation points at Vesk.
  for (const std::string& person : scene.present) {
    if (person == q.speaker || holds(names.names, person) || holds(names.spoken_to, person) ||
        !pointed_at(person).empty())
      continue;
    throw BuildError(where + ": " + person + " is there in " + in_scene +
                     " and can be offered before '" + names.not_there.front().name +
                     "', who is not");
  }
}

}  // namespace tw::build
