#pragma once
// The three wrong names the quotation quiz offers beside each spoken quotation's speaker
// (data/games/quotation_quiz/other_names.txt), held to the scene of the story's timeline in which
// the words are said: a wrong name is someone there, so that only the book tells them apart.
//
// Source format (blank lines and lines starting with # are ignored):
//   grain-wont-wait: Grell, Ferrit, Vesk      the quotation's id and its three wrong names
//   spoken to: Tobrik, Dorran                 who the words speak to (never offered)
//   Ferrit not there: the foreman, ...        why someone not in the scene could have said them
// The lines "spoken to:" and "NAME not there:" belong to the quotation line above them. Someone
// not there is offered only when fewer than three others of the scene can be: everyone there who
// is not the speaker, not spoken to and not pointed at by the context or the quotation is offered
// first.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "notes_quotations.h"
#include "quotation_context_check.h"
#include "story_timeline.h"

namespace tw::build {

struct NotThere {
  std::string name;
  std::string reason;
  std::string where;  // "source:line"
};

struct OtherNames {
  std::vector<std::string> names;
  std::vector<std::string> spoken_to;
  std::vector<NotThere> not_there;
  int line = 0;
  std::string where;  // "source:line [id]", the quotation's line
};

// id -> its lines, each with three wrong names. Throws BuildError naming the file and line of a
// line it cannot read.
std::map<std::string, OtherNames> read_other_names(const std::filesystem::path& source);

// Holds `names` to the quotation, its scene and the words that point at each person: throws
// BuildError starting with `names.where` (or the line of a "not there" or "spoken to"), saying what
// is wrong. `q_where` is the quotation's place in the bank, for the messages.
void check_other_names(const Quotation& q, const OtherNames& names, const StoryScene& scene,
                       const std::set<std::string>& characters, const SpeakerWords& words,
                       const std::string& q_where);

}  // namespace tw::build
