// What a start loads: a headless run to the main menu and QUIT loads none of the window's, the
// audio's, the print preview's, the speech's, the terminal's or the screenshots' libraries (the
// dynamic loader's own account, LD_DEBUG=libs); and a library that cannot be opened says which it
// is.
#include <gtest/gtest.h>

#include <string>

#include "host/shared_library.h"
#include "support/process_helpers.h"

namespace tw {
namespace {

TEST(StartLibraries, AHeadlessRunLoadsNoLibraryOfTheWindowAudioPreviewOrSpeech) {
  const testing::TempDir home("tarnwick-start-libraries");
  // A space passes the title, Up wraps the bar to QUIT, Enter quits.
  const std::string loaded = testing::shell_output(
      "LD_DEBUG=libs '" + std::string(TARNWICK_BINARY) + "' --home '" + home.path.string() +
      "' --headless --keys ' {Up}{Enter}' 2>&1 >/dev/null");
  ASSERT_NE(loaded.find("calling init: "), std::string::npos) << "no loader account:\n" << loaded;
  ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << "the account names no library";
  for (const char* library : {"libSDL2", "libX11", "libwayland", "libpulse", "libasound",
                              "libcairo", "libespeak", "libncursesw", "libtinfo", "libpng"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded:\n" << loaded;
}

TEST(StartLibraries, ALibraryThatCannotBeOpenedIsNamedInItsError) {
  SharedLibrary missing("libtarnwick-no-such-library.so.7");
  EXPECT_FALSE(missing.available());
  EXPECT_EQ(missing.symbol("any_function"), nullptr);
  EXPECT_NE(missing.error().find("libtarnwick-no-such-library.so.7"), std::string::npos)
      << missing.error();
}

TEST(StartLibraries, AnOpenedLibraryGivesItsFunctionsAndNamesOneItLacks) {
  SharedLibrary c_library("libc.so.6");
  ASSERT_TRUE(c_library.available()) << c_library.error();
  EXPECT_NE(c_library.symbol("strlen"), nullptr);
  EXPECT_EQ(c_library.symbol("tarnwick_no_such_function"), nullptr);
  EXPECT_NE(c_library.error().find("tarnwick_no_such_function"), std::string::npos)
      << c_library.error();
}

}  // namespace
}  // namespace tw
