// The class pages in headless chromium (tests/web/class_play.js): the teacher's page and three
// students' pages play a round of five questions against the real server, one student reloading
// mid-question, and the report holds the answers given. Skipped where node or chromium is missing.
#include <gtest/gtest.h>

#include <string>

#include "support/process_helpers.h"

namespace tw::testing {
namespace {

TEST(ClassPages, TeacherAndThreeStudentsPlayARoundInChromiumAndTheReportMatches) {
  if (!program_installed("node") || !program_installed("chromium"))
    GTEST_SKIP() << "node or chromium is not installed (scripts/test installs them)";
  const std::string output =
      shell_output(std::string("node ") + TARNWICK_SOURCE_DIR +
                   "/tests/web/class_play.js --server " + TARNWICK_CLASS_SERVER + " 2>&1");
  EXPECT_NE(output.find("class play: 1 passed, 0 failed"), std::string::npos) << output;
}

}  // namespace
}  // namespace tw::testing
