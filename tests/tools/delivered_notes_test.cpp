// The delivered notes and topics as the program reads them: every notes file reads back whole
// with the item reader, and every essay topic prints within the printed line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/printer_sinks.h"
#include "printing/print_notes.h"
#include "support/files.h"
#include "toolkit/items.h"
#include "toolkit/session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path delivered_data = fs::path(TARNWICK_DELIVERED_DIR) / "data";

using testing::read_file;

TEST(DeliveredNotes, EveryNotesFileReadsBackWhole) {
  const char* const files[] = {
      "Intro.NTS",    "Compet.NTS", "OVERALL.PLT", "CH1.PLT",      "CH2.PLT",      "CH3.PLT",
      "CH4.PLT",      "CH5.PLT",    "CH6.PLT",     "TOBRIK.CHR",   "DORRAN.CHR",   "VESK.CHR",
      "FERRIT.CHR",   "WIFE.CHR",   "GRELL.CHR",   "OTHERS.CHR",   "THEMES.NTS",   "SETTING.NTS",
      "LANGUAGE.NTS", "AUTHOR.NTS", "ESSAYS.NTS",  "EXTOPICS.NTS", "EXAMTIPS.NTS",
  };
  for (const char* name : files) {
    SCOPED_TRACE(name);
    ItemReader reader(read_file(delivered_data / name));
    const float pages = reader.read_real();
    EXPECT_GE(pages, 2.0f);
    EXPECT_LE(pages, 17.0f);
    for (int page = 1; page <= static_cast<int>(pages); ++page) {
      const float items = reader.read_real();
      EXPECT_GE(items, 1.0f) << "page " << page;
      EXPECT_LE(items, 21.0f) << "page " << page;
      for (int item = 0; item < static_cast<int>(items); ++item)
        EXPECT_FALSE(reader.read_string().empty()) << "page " << page;
    }
    EXPECT_TRUE(reader.at_end());
  }
}

// Runs print_topic on a delivered topic and returns the printed bytes.
std::string print_delivered_topic(const std::string& name) {
  HeadlessHost host(parse_key_script("xx"));  // confirm, then leave the final message
  Console console(host, FileSystem(TARNWICK_DELIVERED_DIR));
  auto sink = std::make_shared<TestPrinterSink>();
  console.printer().set_sink(sink);
  Session session(console);
  session.config.printer_type = "Epson";
  session.config.data_directory.path = "DATA\\";
  print_topic(session, name);
  return sink->all_bytes();
}

TEST(DeliveredNotes, EveryTopicPrintsWithinTheLine) {
  for (const char* name : {"TOPIC1.NTS", "TOPIC2.NTS", "TOPIC3.NTS"}) {
    SCOPED_TRACE(name);
    std::string bytes = print_delivered_topic(name);
    EXPECT_NE(bytes.find("TARNWICK - EXAM TOPIC"), std::string::npos);
    EXPECT_NE(bytes.find("*** THE END ***"), std::string::npos);
    // Without the Epson codes (ESC and one character, or ESC "-" and one), each line fits 80.
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == 27) {
        i += bytes[i + 1] == '-' ? 2 : 1;
        continue;
      }
      text += bytes[i];
    }
    std::istringstream lines(text);
    int printed = 0;
    for (std::string line; std::getline(lines, line, '\r');) {
      if (!line.empty() && line[0] == '\n') line.erase(0, 1);
      EXPECT_LE(line.size(), 80u) << line;
      ++printed;
    }
    EXPECT_GT(printed, 40);
  }
}

}  // namespace
}  // namespace tw
