/*
 * Checks which bytes a PrinterPort hands to its sink, with a sink that keeps them in memory. Text
 * goes through begin_job, write and end_job of the port, and the recorded bytes show where line
 * feeds were supplied. A port without a sink has to raise an error.
 */
#include <gtest/gtest.h>

#include "console/errors.h"
#include "console/printer.h"
#include "support/error_helpers.h"

namespace tw {
namespace {

struct RecordingSink : PrinterSink {
  std::vector<std::string> jobs;
  std::string bytes;
  // Names and end marks pile up in one list, which shows the order of calls, while the bytes are
  // those of the latest job only.
  void begin_job(const std::string& name) override {
    jobs.push_back(name);
    bytes.clear();
  }
  void write(std::string_view b) override { bytes += b; }
  void end_job() override { jobs.push_back("end"); }
};

TEST(PrinterPort, EveryCarriageReturnIsFollowedByALineFeed) {
  struct Case {
    // Each write is a text and a flag; when the flag is true the port adds the line end itself.
    std::vector<std::pair<std::string, bool>> writes;
    std::string bytes;
  };
  const Case cases[] = {
      {{{"abc", true}}, "abc\r\n"},
      {{{"\r", false}, {"x", true}}, "\r\nx\r\n"},  // lone CR at the start of a line
      {{{"a\rb", false}}, "a\r\nb"},
      {{{"\r", false}, {"\n", false}}, "\r\n"},  // LF in the next write is not doubled
      {{{"end\r", false}}, "end\r\n"},           // supplied when the job ends
      {{{"\r", false}, {"", true}}, "\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // A fresh sink and port for each case keep a carriage return still waiting for its line feed
    // from reaching the next one.
    auto sink = std::make_shared<RecordingSink>();
    PrinterPort port;
    port.set_sink(sink);
    port.begin_job("t");
    for (const auto& [text, line_end] : c.writes) port.write(text, line_end);
    port.end_job();
    EXPECT_EQ(sink->bytes, c.bytes);
    EXPECT_EQ(sink->jobs, (std::vector<std::string>{"t", "end"}));
  }
}

TEST(PrinterPort, WritingWithoutASinkIsADeviceFault) {
  PrinterPort port;
  EXPECT_EQ(testing::error_code_of([&] { port.write("x", true); }), error_code::device_fault);
}

}  // namespace
}  // namespace tw
