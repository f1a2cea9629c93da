// What F9 reads in the notes viewer: the page's items in order, without the mark of a white item,
// and the new page after a page turn.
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
  const Case cases[] = {
      {"{F9}{Esc}", {"The Dream. Dorran tells it again. A farm of their own"}},
      {"{F9}{PgDn}{F9}{Esc}",
       {"The Dream. Dorran tells it again. A farm of their own", "Page two, the last."}},
      // A turn that finds no page beeps and changes nothing: the first page is read again.
      {"{PgUp}{F9}{Esc}", {"The Dream. Dorran tells it again. A farm of their own"}},
      {"{PgDn}{PgUp}{F9}{Esc}", {"The Dream. Dorran tells it again. A farm of their own"}},
  };
  for (const Case& c : cases) {
    testing::GameHarness harness;
    harness.deliver({}, {"screen.pic"});
    testing::write_file(
        harness.data / "TEST.NTS",
        testing::notes_file_text({{"*The Dream", "Dorran tells it again.", "A farm of their own"},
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
