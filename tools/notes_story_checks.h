#pragma once
// The notes held to the story's timeline (data/story/timeline.txt), so that what they say about
// the book stands where the book tells it:
// * A page reference ("p. 90", "pages 58 to 62", "Chapter 3, pp. 46-49") lies in the chapter it
//   names, or else in the chapter its page is about (every page of CHn.PLT, a page headed
//   "Chapter N: ..."), and what its sentence tells is that of a scene on those pages: the
//   sentence shares a word with the scene's id, place or what happens. A name or a place alone
//   does not place a sentence, as the same people and places come into many scenes, when
//   another of its words is a different scene's.
// * A page about one chapter quotes only quotations of that chapter.
// * A time of day that an item gives ("late at night", "that afternoon") is the time of a scene
//   that the item quotes or refers to.
// A failure throws BuildError naming the source, the line and what gives the mistake away.

#include <filesystem>

#include <vector>

#include "notes_quotations.h"
#include "notes_source.h"
#include "story_timeline.h"

namespace tw::build {

// `written`: the blocks of `source` as the notes or topic reader read them.
void check_notes_against_story(const std::filesystem::path& source,
                               const std::vector<SourceBlock>& written,
                               const Quotations& quotations, const StoryTimeline& timeline);

}  // namespace tw::build
