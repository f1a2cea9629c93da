// Every builder writes its delivered files one way: whole or not at all, and a file that cannot be
// written fails the build with its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

class DeliveredFiles : public testing::DataBuilderTest {};

TEST_F(DeliveredFiles, AFileThatCannotBeWrittenFailsTheBuildNamingIt) {
  // A folder where the file should go: the file cannot replace it.
  const char* const blocked[] = {"data/Intro.NTS",
                                 "data/RANCH.NTS",
                                 "data/quotquiz.dta",
                                 "data/HANGMAN.DTA",
                                 "data/PAGE1.MWD",
                                 "data/PRNTQUIZ.DTA",
                                 "clues"};
  for (const char* name : blocked) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(out());
    std::filesystem::create_directories(out() / name);
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find((out() / name).string() + ": "), std::string::npos)
        << result.messages;
    EXPECT_TRUE(std::filesystem::is_directory(out() / name));
  }
}

}  // namespace
}  // namespace tw
