// The class server under a class of simulated students: the real tarnwick-class, and 300 then 2,000
// WebSocket clients that join one game and answer each of its questions at a random moment within
// the first seconds of its time. Prints, on SQLite and on PostgreSQL (a server of the benchmark's
// own, every commit synced to disk, where Debian's postgresql is installed): the time from an
// answer to its acknowledgement (median, 99th percentile, slowest), the time for the leaderboard to
// reach every student after the last answer, and the server's processor time and largest memory.
//
//   build/bench_class_load                       # 300 and 2000 students, both databases
//   build/bench_class_load 2000 sqlite           # one size, one database
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "support/class_server_process.h"
#include "support/postgres_server.h"

namespace {

using namespace tw::testing;
using namespace tw::testing::class_net;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int question_count = 5;
constexpr int question_seconds = 10;
constexpr int answer_spread_ms = 3000;  // each student answers within this of the question's start
constexpr int client_threads = 4;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Shared by the students on all client threads and by run: the lock guards the vectors, while the
// atomic counters can be polled without it.
struct Figures {
  std::mutex lock;
  std::vector<double> ack_ms;
  std::vector<Clock::time_point> last_ack, last_result;  // per question
  std::atomic<int> joined{0}, failed{0}, results{0};
  // Questions are numbered from 1, so 5 questions need 6 slots and slot 0 stays unused. A slot
  // starts at the clock's epoch, which any real arrival time replaces through std::max.
  Figures() : last_ack(question_count + 1), last_result(question_count + 1) {}
};

// One simulated student, driven wholly by asynchronous handlers. Each handler holds a shared
// pointer to it, which keeps it alive after run lets go of its own. Its handlers all run on one
// io_context with one thread, so its own members need no lock; only the Figures do.
class Student : public std::enable_shared_from_this<Student> {
 public:
  Student(asio::io_context& io, Figures& figures, int index)
      : ws_(io),
        timer_(io),
        figures_(figures),
        random_(static_cast<unsigned>(index) * 7919u + 1u),
        name_("student" + std::to_string(index)) {}

  void start(unsigned short port, const std::string& code) {
    code_ = code;
    auto self = shared_from_this();
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(ws_).async_connect(endpoint, [self, port](beast::error_code error) {
      if (error) return self->fail();
      self->ws_.async_handshake(
          "127.0.0.1:" + std::to_string(port), "/ws", [self](beast::error_code e) {
            if (e) return self->fail();
            self->send(
                json({{"kind", "join"}, {"code", self->code_}, {"name", self->name_}}).dump());
            self->read();
          });
    });
  }

 private:
  // Failures are counted so that run's wait for joined plus failed can finish without the students
  // who never connected.
  void fail() { ++figures_.failed; }

  // A websocket stream allows one write at a time. A size of 1 after the push means nothing is in
  // flight, so the writing starts here; otherwise write_next's handler reaches this text in its
  // turn.
  void send(std::string text) {
    outbox_.push_back(std::move(text));
    if (outbox_.size() == 1) write_next();
  }
  void write_next() {
    auto self = shared_from_this();
    ws_.async_write(asio::buffer(outbox_.front()), [self](beast::error_code error, std::size_t) {
      if (error) return;
      // Removed only now, because the write reads straight from the front string until it
      // completes.
      self->outbox_.pop_front();
      if (!self->outbox_.empty()) self->write_next();
    });
  }

  void read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code error, std::size_t) {
      if (error) return;
      // Taken before the parsing, so that the client's own JSON work is not counted as the
      // server's time.
      const auto now = Clock::now();
      const json message = json::parse(beast::buffers_to_string(self->buffer_.data()));
      // Empties the buffer, since the next read appends to whatever is left in it.
      self->buffer_.consume(self->buffer_.size());
      self->on_message(message, now);
      self->read();
    });
  }

  void on_message(const json& message, Clock::time_point now) {
    const std::string kind = message["kind"];
    if (kind == "joined") {
      ++figures_.joined;
    } else if (kind == "question") {
      const int number = message["number"];
      std::uniform_int_distribution<int> delay(0, answer_spread_ms);
      timer_.expires_after(std::chrono::milliseconds(delay(random_)));
      auto self = shared_from_this();
      timer_.async_wait([self, number](beast::error_code error) {
        if (error) return;
        // Stamped when the answer is queued, after the random delay, so the delay is no part of
        // the acknowledgement time.
        self->sent_ = Clock::now();
        self->send(json({{"kind", "answer"}, {"question", number}, {"choice", number % 2}}).dump());
      });
    } else if (kind == "answerTaken") {
      const int number = message["question"];
      std::lock_guard<std::mutex> hold(figures_.lock);
      figures_.ack_ms.push_back(ms_between(sent_, now));
      // Keeps the latest acknowledgement among all students, the moment from which the
      // leaderboard's time is measured.
      figures_.last_ack[static_cast<std::size_t>(number)] =
          std::max(figures_.last_ack[static_cast<std::size_t>(number)], now);
    } else if (kind == "result") {
      const int number = message["question"];
      std::lock_guard<std::mutex> hold(figures_.lock);
      figures_.last_result[static_cast<std::size_t>(number)] =
          std::max(figures_.last_result[static_cast<std::size_t>(number)], now);
      // Raised after the time is stored and with the lock still held, so once run sees the full
      // count and takes the lock, every time it counted is in place.
      ++figures_.results;
    } else if (kind == "refused") {
      if (figures_.failed++ == 0) std::printf("first refusal: %s\n", message.dump().c_str());
    }
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  Figures& figures_;
  std::mt19937 random_;
  std::string name_, code_;
  Clock::time_point sent_;
};

// The server's processor time (user + system) in seconds, and its largest resident memory in MiB.
std::pair<double, double> server_usage(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold spaces or parentheses, so the split
  // starts after the last one. The first value is then field 3 of the line, which puts user time
  // (field 14) at index 11 and system time (field 15) at 12.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> values((std::istream_iterator<std::string>(fields)),
                                  std::istream_iterator<std::string>());
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double cpu = (std::stod(values.at(11)) + std::stod(values.at(12))) / ticks;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  double peak_mib = 0;
  // The figure is in kB, so 204800 gives 200 MiB.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) peak_mib = std::stod(line.substr(6)) / 1024.0;
  return {cpu, peak_mib};
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // With 5 values, 0.5 gives index 2, the middle one; 1.0 gives index 5, which is held to 4, the
  // largest.
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

void run(int students, const std::string& database_name, const std::vector<std::string>& extra) {
  TempDir home("class-bench");
  ClassServerProcess server;
  std::vector<std::string> options = {"--max-players", "2000"};
  options.insert(options.end(), extra.begin(), extra.end());
  if (!server.start(home.path, options)) {
    std::printf("the server did not start: %s\n", server.output().c_str());
    return;
  }
  ClassClient teacher(server.port);
  teacher.send({{"kind", "teacher"}, {"secret", server.key}});
  teacher.wait_for("teacher");
  teacher.send({{"kind", "create"},
                {"questionKind", "true-or-false"},
                {"questions", question_count},
                {"seconds", question_seconds}});
  const json watching = teacher.wait_for("watching");
  const std::string code = watching["code"];

  // Declared before the io_contexts so that it outlives them: handlers still pending there hold
  // students, and those refer to it.
  Figures figures;
  std::vector<std::unique_ptr<asio::io_context>> ios;
  for (int t = 0; t < client_threads; ++t) ios.push_back(std::make_unique<asio::io_context>());
  // Students are dealt round the contexts in turn. They start before the threads do, because
  // run_for returns at once from a context that has no work.
  for (int s = 0; s < students; ++s)
    std::make_shared<Student>(*ios[static_cast<std::size_t>(s % client_threads)], figures, s)
        ->start(server.port, code);
  std::vector<std::thread> threads;
  for (auto& io : ios) threads.emplace_back([&io] { io->run_for(std::chrono::seconds(120)); });
  eventually([&] { return figures.joined + figures.failed >= students; }, std::chrono::seconds(60),
             std::chrono::milliseconds(10));
  // Read once the joining is over, so the connections and handshakes stay out of the processor
  // time. The peak memory read later does cover them.
  const auto [cpu_before, ignored] = server_usage(server.pid);
  (void)ignored;
  const auto started = Clock::now();
  std::vector<double> board_ms;
  for (int number = 1; number <= question_count; ++number) {
    teacher.send({{"kind", "next"}});
    teacher.wait_for("questionEnd", std::chrono::seconds(question_seconds + 10));
    // The results add up over the game: with 300 students, question 2 is complete at 600.
    eventually([&] { return figures.results >= students * number; }, std::chrono::seconds(20),
               std::chrono::milliseconds(5));
    std::lock_guard<std::mutex> hold(figures.lock);
    board_ms.push_back(ms_between(figures.last_ack[static_cast<std::size_t>(number)],
                                  figures.last_result[static_cast<std::size_t>(number)]));
  }
  const double elapsed_s = ms_between(started, Clock::now()) / 1000.0;
  const auto [cpu_after, peak_mib] = server_usage(server.pid);
  teacher.send({{"kind", "end"}});
  teacher.wait_for("gameOver");
  // Stopping the contexts ends the students' read loops, which would otherwise keep the threads
  // busy until their 120 seconds ran out.
  for (auto& io : ios) io->stop();
  for (auto& thread : threads) thread.join();

  std::lock_guard<std::mutex> hold(figures.lock);
  std::printf(
      "%-10s %5d students: %zu answers; answer to acknowledgement median %6.2f ms, 99th "
      "percentile %6.2f ms, slowest %6.2f ms; leaderboard to every student after the last answer "
      "median %6.2f ms, slowest %6.2f ms; server CPU %.2f s over %.1f s (%.0f%%), peak memory "
      "%.1f MiB%s\n",
      database_name.c_str(), students, figures.ack_ms.size(), percentile(figures.ack_ms, 0.5),
      percentile(figures.ack_ms, 0.99), percentile(figures.ack_ms, 1.0), percentile(board_ms, 0.5),
      percentile(board_ms, 1.0), cpu_after - cpu_before, elapsed_s,
      100.0 * (cpu_after - cpu_before) / elapsed_s, peak_mib,
      figures.failed ? (", " + std::to_string(figures.failed.load()) + " failures").c_str() : "");
  // Shows each line as soon as its run ends, even when the output goes to a pipe.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Each student is a socket on both sides: room for 2,000 and the server's own.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  // A process may raise its soft limit as far as the hard one without privileges, and the
  // processes it starts inherit the result.
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  // The benchmark's PostgreSQL syncs every commit to disk, as a school's server does.
  setenv("TARNWICK_POSTGRES_FSYNC", "on", 0);
  std::vector<int> sizes = {300, 2000};
  if (argc > 1) sizes = {std::atoi(argv[1])};
  const std::string only = argc > 2 ? argv[2] : "";
  for (int students : sizes) {
    if (only.empty() || only == "sqlite") run(students, "SQLite", {});
    if (only.empty() || only == "postgresql") {
      auto& postgres = PostgresServer::shared();
      if (!postgres.available()) {
        std::printf("PostgreSQL: skipped: %s\n", postgres.why_not().c_str());
        continue;
      }
      // A new database for each size, so that the second run does not start on the first one's
      // rows.
      run(students, "PostgreSQL", {"--database", postgres.new_database()});
    }
  }
  return 0;
}
