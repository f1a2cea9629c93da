#pragma once
// The class server's message handler under fuzzing: each line of the input is one message from
// one of three connections (first byte: t = the teacher's page, s or u = a student, d = student s
// drops), "$KEY" standing for the teacher's secret, so that the fuzzer reaches games made, joined,
// paced and answered. Every message must be answered with JSON that names its kind, and nothing
// may escape the handler: a refusal is the accepted outcome for anything bad.

#include <boost/asio/io_context.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_room.h"
#include "classroom/class_store.h"
#include "classroom/question_bank.h"
#include "fuzz_targets.h"

namespace tw::fuzz {

class RecordingConnection : public classroom::Connection {
 public:
  void send(std::string text) override {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("kind"))
      defect("the server sent something that is not a message: " + text.substr(0, 200));
    ++sent;
  }
  void close(std::string_view) override { closed = true; }
  int sent = 0;
  bool closed = false;
};

inline void check_class_messages(std::string_view input) {
  static const classroom::QuestionBank bank = classroom::read_question_bank(TARNWICK_DELIVERED_DIR);
  boost::asio::io_context io;
  auto store = classroom::open_sqlite_store(":memory:");
  store->migrate();
  classroom::TeacherSecret secret;
  const std::string key = secret.make();
  classroom::ClassRoom room(io, *store, bank, secret, {3, "fuzz"});
  std::vector<std::shared_ptr<RecordingConnection>> connections = {
      std::make_shared<RecordingConnection>(), std::make_shared<RecordingConnection>(),
      std::make_shared<RecordingConnection>()};
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string line(input.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    const char who = line[0];
    line.erase(0, 1);
    for (std::size_t at; (at = line.find("$KEY")) != std::string::npos;) line.replace(at, 4, key);
    auto& connection = connections[who == 't' ? 0 : who == 'u' ? 2 : 1];
    if (who == 'd') {
      room.disconnected(connection);
      continue;
    }
    room.handle(connection, line);
    io.poll();
  }
}

}  // namespace tw::fuzz
