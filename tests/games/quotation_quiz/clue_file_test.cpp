// The clue file and the clue section: the three layouts of the clue screen, the count capped at
// five, hand-edited and unwritable files, and a rewrite that survives being killed half-way.
#include "games/quotation_quiz/clue_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/files.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "quiz_fixture.h"
#include "support/error_helpers.h"
#include "support/file_size_limit.h"
#include "tools/data_builder_fixture.h"

namespace tw::quotation_quiz {
namespace {

using testing::error_code_of;
using testing::fixture_clues;
using testing::QuizHarness;
using testing::read_file;

// (row, text at column 16) pairs of a clue screen; "" for a row blank from column 16 on.
struct RowText {
  int row;
  std::string text;
};

struct ClueScreenCase {
  const char* name;
  int count_before;
  int count_after;
  std::string heading;  // row 5
  std::vector<RowText> rows;
};

std::string clue(int k) { return fixture_clues[static_cast<std::size_t>(k - 1)]; }

TEST(ClueSection, ShowsTheClueScreenForEachCount) {
  const ClueScreenCase cases[] = {
      {"first", 0, 1, "Here is your first clue:", {{6, ""}, {7, clue(1)}, {8, ""}}},
      {"third",
       2,
       3,
       "Clues so far:",
       {{6, ""}, {7, clue(1)}, {8, ""}, {9, clue(2)}, {10, ""}, {11, ""}, {13, clue(3)}}},
      {"fifth",
       4,
       5,
       "Clues so far:",
       {{7, clue(1)}, {9, clue(2)}, {11, clue(3)}, {13, clue(4)}, {15, ""}, {17, clue(5)}}},
      {"all seen",
       5,
       5,
       "You have already seen all the clues.",
       {{6, "Here they are again:"},
        {7, ""},
        {9, clue(1)},
        {10, ""},
        {11, clue(2)},
        {13, clue(3)},
        {15, clue(4)},
        {17, clue(5)},
        {18, ""}}},
  };
  for (const ClueScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuizHarness quiz;
    quiz.write_clues(c.count_before);
    quiz.host.append_script(parse_key_script(" "));
    ASSERT_TRUE(quiz.run(show_clue_section));
    const auto& shot = quiz.host.snapshots.back();
    EXPECT_EQ(shot.text_at(3, 35, 11), "<< CLUES >>");
    EXPECT_EQ(shot.text_at(5, 16, c.heading.size()), c.heading);
    for (const RowText& r : c.rows) {
      SCOPED_TRACE(r.row);
      EXPECT_EQ(shot.text_at(r.row, 16, 60), r.text + std::string(60 - r.text.size(), ' '));
    }
    if (c.count_before > 0 && c.count_before < 5) {
      EXPECT_EQ(shot.text_at(2 * c.count_before + 8, 1, 15), "Your new clue: ");
    }
    EXPECT_EQ(shot.text_at(22, 16, 31), "Write the clues down carefully.");
    EXPECT_EQ(shot.attribute(9, 27), 0x1E);  // text colours: yellow on blue
    EXPECT_EQ(read_clue_file(quiz.console.files()).revealed, c.count_after);
  }
}

TEST(ClueSection, CountNeverPassesFive) {
  QuizHarness quiz;
  quiz.write_clues(3);
  for (int expected : {4, 5, 5, 5}) {
    quiz.host.append_script(parse_key_script(" "));
    ASSERT_TRUE(quiz.run(show_clue_section));
    const ClueFile file = read_clue_file(quiz.console.files());
    EXPECT_EQ(file.revealed, expected);
    for (int k = 1; k <= clue_count; ++k)
      EXPECT_EQ(unscramble_clue(file.clues[static_cast<std::size_t>(k - 1)]), clue(k));
  }
  const std::string text = read_file(quiz.home / "clues");
  EXPECT_EQ(text.substr(0, 3), "5\r\n");
}

struct BadClueFile {
  const char* name;
  std::string bytes;  // empty: no file
  int error;
};

TEST(ClueSection, BadClueFilesAreRunTimeErrorsAndStayAsTheyWere) {
  std::string clues;
  for (int k = 1; k <= clue_count; ++k) clues += "\"" + scramble_clue(clue(k)) + "\"\r\n";
  const BadClueFile cases[] = {
      {"a count above five", "6\r\n" + clues, error_code::subscript_out_of_range},
      {"a negative count", "-1\r\n" + clues, error_code::subscript_out_of_range},
      {"no clue file", "", error_code::file_not_found},
      {"two clues only",
       "1\r\n\"" + scramble_clue(clue(1)) + "\"\r\n\"" + scramble_clue(clue(2)) + "\"\r\n",
       error_code::input_past_end},
      {"a double quote in an unquoted clue",
       "1\r\n" + clues.substr(0, clues.rfind("\"\r\n\"") + 3) + "a\"b\r\n",
       error_code::type_mismatch},
  };
  for (const BadClueFile& c : cases) {
    SCOPED_TRACE(c.name);
    QuizHarness quiz;
    if (!c.bytes.empty()) QuizHarness::write_bytes(quiz.home / "clues", c.bytes);
    EXPECT_EQ(error_code_of([&] { quiz.run(show_clue_section); }), c.error);
    if (!c.bytes.empty()) {
      EXPECT_EQ(read_file(quiz.home / "clues"), c.bytes);
    }
  }
}

using testing::FileSizeLimit;

TEST(ClueSection, AClueFileThatCannotBeRewrittenIsAnErrorAndKeepsItsCount) {
  QuizHarness quiz;
  quiz.write_clues(2);
  const std::string before = read_file(quiz.home / "clues");
  int code = 0;
  {
    FileSizeLimit full_disk(16);
    code = error_code_of([&] { quiz.run(show_clue_section); });
  }
  EXPECT_EQ(code, error_code::disk_full);
  EXPECT_EQ(read_file(quiz.home / "clues"), before);
}

// A writer process rewrites the clue file over and over and is killed at a random moment; the file
// it leaves must always read whole, with one of the counts it wrote and the five clues. A temporary
// file left beside it shows that a kill came in the middle of a rewrite (after the temporary file
// was made, before it replaced the clue file).
TEST(ClueFileRewrite, IsWholeAfterTheWriterIsKilledMidRewrite) {
  const std::filesystem::path home = testing::fresh_test_directory();
  const FileSystem files(home);
  ClueFile original;
  // Long clues, so that each rewrite takes a while and kills land inside it.
  for (int k = 1; k <= clue_count; ++k)
    original.clues[static_cast<std::size_t>(k - 1)] =
        scramble_clue(clue(k) + std::string(20000, '.'));
  write_clue_file(files, original);

  int kills_mid_rewrite = 0;
  for (int round = 0; round < 200 && kills_mid_rewrite < 3; ++round) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ClueFile file = original;
      for (int i = 0;; ++i) {
        file.revealed = i % (clue_count + 1);
        try {
          write_clue_file(files, file);
        } catch (...) {
          ::_exit(1);
        }
      }
    }
    ::usleep(static_cast<useconds_t>(500 + (round * 977) % 5000));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    const ClueFile read = read_clue_file(files);
    EXPECT_GE(read.revealed, 0);
    EXPECT_LE(read.revealed, clue_count);
    EXPECT_EQ(read.clues, original.clues);
    for (const auto& entry : std::filesystem::directory_iterator(home)) {
      if (entry.path().filename() == "clues") continue;
      ++kills_mid_rewrite;  // a temporary file of the killed rewrite
      std::filesystem::remove(entry.path());
    }
  }
  EXPECT_GE(kills_mid_rewrite, 1) << "no kill came during a rewrite";
}

TEST(ClueFile, ScramblingLowersEachCodeByTheOffset) {
  EXPECT_EQ(scramble_clue("Ab ,"), std::string({static_cast<char>('A' - clue_scramble_offset),
                                                static_cast<char>('b' - clue_scramble_offset),
                                                static_cast<char>(' ' - clue_scramble_offset),
                                                static_cast<char>(',' - clue_scramble_offset)}));
  EXPECT_EQ(unscramble_clue(scramble_clue("\x82t\xE9 x")), "\x82t\xE9 x");
}

}  // namespace
}  // namespace tw::quotation_quiz
