// The delivered notes and topics as the program reads them: every notes file reads back whole
// with the item reader, every essay topic prints within the printed line, and the competition
// notes end with the entry form their rules promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

using Pages = std::vector<std::vector<std::string>>;

// A delivered notes file read with the item reader, page by page; a count outside what the viewer
// holds (17 pages of 21 items) fails the test and ends the reading.
Pages delivered_pages(const std::string& name) {
  ItemReader reader(read_file(delivered_data / name));
  const float page_count = reader.read_real();
  if (page_count < 1.0f || page_count > 17.0f) {
    ADD_FAILURE() << name << ": " << page_count << " pages";
    return {};
  }
  Pages pages(static_cast<std::size_t>(page_count));
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const float items = reader.read_real();
    if (items < 1.0f || items > 21.0f) {
      ADD_FAILURE() << name << " page " << page + 1 << ": " << items << " items";
      return {};
    }
    for (int item = 0; item < static_cast<int>(items); ++item)
      pages[page].push_back(reader.read_string());
  }
  EXPECT_TRUE(reader.at_end()) << name;
  return pages;
}

TEST(DeliveredNotes, EveryNotesFileReadsBackWhole) {
  const char* const files[] = {
      "Intro.NTS",    "Compet.NTS", "OVERALL.PLT", "CH1.PLT",      "CH2.PLT",      "CH3.PLT",
      "CH4.PLT",      "CH5.PLT",    "CH6.PLT",     "TOBRIK.CHR",   "DORRAN.CHR",   "VESK.CHR",
      "FERRIT.CHR",   "WIFE.CHR",   "GRELL.CHR",   "OTHERS.CHR",   "THEMES.NTS",   "SETTING.NTS",
      "LANGUAGE.NTS", "AUTHOR.NTS", "ESSAYS.NTS",  "EXTOPICS.NTS", "EXAMTIPS.NTS",
  };
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const Pages pages = delivered_pages(name);
    EXPECT_GE(pages.size(), 2u);
    for (std::size_t page = 0; page < pages.size(); ++page)
      for (const std::string& item : pages[page]) EXPECT_FALSE(item.empty()) << "page " << page + 1;
  }
}

// Runs a printing routine on the delivered data, the printer type Epson, and returns the printed
// bytes. The keys confirm the printing, then leave the final message.
std::string printed_from_delivered(const std::function<void(Session&)>& print) {
  HeadlessHost host(parse_key_script("xx"));
  Console console(host, FileSystem(TARNWICK_DELIVERED_DIR));
  auto sink = std::make_shared<TestPrinterSink>();
  console.printer().set_sink(sink);
  Session session(console);
  session.config.printer_type = "Epson";
  session.config.data_directory.path = "DATA\\";
  print(session);
  return sink->all_bytes();
}

// The printed lines without the Epson codes (ESC and one character, or ESC "-" and one).
std::vector<std::string> paper_lines(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 27) {
      i += bytes[i + 1] == '-' ? 2 : 1;
      continue;
    }
    text += bytes[i];
  }
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line, '\r');) {
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    lines.push_back(line);
  }
  return lines;
}

TEST(DeliveredNotes, EveryTopicPrintsWithinTheLine) {
  for (const char* name : {"TOPIC1.NTS", "TOPIC2.NTS", "TOPIC3.NTS"}) {
    SCOPED_TRACE(name);
    const std::string bytes =
        printed_from_delivered([name](Session& session) { print_topic(session, name); });
    EXPECT_NE(bytes.find("TARNWICK - EXAM TOPIC"), std::string::npos);
    EXPECT_NE(bytes.find("*** THE END ***"), std::string::npos);
    const std::vector<std::string> lines = paper_lines(bytes);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GT(lines.size(), 40u);
  }
}

// What a student fills in on the entry form, in the order the form asks for it: each is a label
// followed by a line to write on.
const char* const entry_form_fields[] = {
    "Name: ",        "Age: ",    "School: ", "Class: ",  "Clue 1: ",
    "Clue 2: ",      "Clue 3: ", "Clue 4: ", "Clue 5: ", "Where the treasure lies: ",
    "Secret word: ",
};
const std::string write_on = std::string(10, '_');

TEST(DeliveredNotes, TheCompetitionNotesEndWithTheEntryForm) {
  const Pages pages = delivered_pages("Compet.NTS");
  ASSERT_GE(pages.size(), 2u);
  const std::vector<std::string>& form = pages.back();
  EXPECT_EQ(form.front().rfind("*Entry form", 0), 0u) << form.front();
  for (const char* field : entry_form_fields) {
    SCOPED_TRACE(field);
    const auto holds_field = [field](const std::string& item) {
      const std::size_t at = item.find(field);
      return at != std::string::npos &&
             item.compare(at + std::strlen(field), write_on.size(), write_on) == 0;
    };
    EXPECT_TRUE(std::any_of(form.begin(), form.end(), holds_field));
  }
  // The rules name the form; no page before the last holds it.
  for (std::size_t page = 0; page + 1 < pages.size(); ++page)
    for (const std::string& item : pages[page])
      EXPECT_EQ(item.find(write_on), std::string::npos) << "page " << page + 1 << ": " << item;
}

TEST(DeliveredNotes, TheEntryFormPrintsLastWithEveryLineWhole) {
  const std::vector<std::string> lines = paper_lines(printed_from_delivered([](Session& session) {
    print_notes(session, "DATA\\Compet.NTS", "TARNWICK - COMPETITION");
  }));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  // The form follows the last row of percent signs between pages, ahead of the closing banner,
  // its fields in order, each on one line with the whole of its line to write on.
  const auto last_separator = std::find_if(
      lines.rbegin(), lines.rend(),
      [](const std::string& line) { return line.find(std::string(18, '%')) != std::string::npos; });
  ASSERT_NE(last_separator, lines.rend());
  const auto banner = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("THE END") != std::string::npos;
  });
  ASSERT_NE(banner, lines.end());
  auto at = last_separator.base();
  ASSERT_LT(at, banner);
  EXPECT_NE(std::find_if(at, banner,
                         [](const std::string& line) {
                           return line.find("Entry form: ") != std::string::npos;
                         }),
            banner);
  for (const char* field : entry_form_fields) {
    SCOPED_TRACE(field);
    at = std::find_if(at, banner, [field](const std::string& line) {
      return line.find(std::string(field) + write_on) != std::string::npos;
    });
    ASSERT_NE(at, banner) << "not found in order before the banner";
  }
}

}  // namespace
}  // namespace tw
