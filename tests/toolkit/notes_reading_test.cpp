// What F9 reads in the notes viewer: which page of how many, the page's items in order, without the
// mark of a white item, and the new page after a page turn.
#include <gtest/gtest.h>

#include "support/game_harness.h"
#include "support/notes_files.h"
#include "support/speech_recorder.h"
#include "toolkit/notes_viewer.h"

namespace tw {
namespace {

TEST(NotesReading, F9ReadsThePagesItemsInOrder) {
  struct Case {
    const char* keys;
    std::vector<std::string> said;
  };
  // Which page of how many, the heading heard apart, a sentence wrapped over two lines read as one.
  const std::string first =
      "Page 1 of 2. The Dream. Dorran tells it again: a farm of their own, and rabbits";
  const Case cases[] = {
      {"{F9}{Esc}", {first}},
      // Reading on: PgDn reads the new page, and F9 again turns it off.
      {"{F9}{PgDn}{F9}{Esc}", {first, "Page 2 of 2. Page two, the last."}},
      // A turn that finds no page beeps and changes nothing: the first page is read again.
      {"{PgUp}{F9}{Esc}", {first}},
      {"{PgDn}{PgUp}{F9}{Esc}", {first}},
  };
  for (const Case& c : cases) {
    testing::GameHarness harness;
    harness.deliver({}, {"screen.pic"});
    testing::write_file(
        harness.data / "TEST.NTS",
        testing::notes_file_text(
            {{"*The Dream", "Dorran tells it again:", "a farm of their", "own, and rabbits"},
             {"Page two, the last."}}));
    auto speech = testing::record_speech(harness.console);
    speech->saying_us = 0;
    ASSERT_TRUE(harness.run([](Session& s) { view_notes(s, "TEST.NTS", "THE DREAM"); }, c.keys))
        << c.keys;
    EXPECT_EQ(speech->texts(), c.said) << c.keys;
  }
}

}  // namespace
}  // namespace tw
