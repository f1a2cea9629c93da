#pragma once
// The class server as the tests and the load benchmark meet it: the real tarnwick-class process
// on a free port of the loopback, and WebSocket and HTTP clients (Boost.Beast) that wait for what
// they expect with a time limit, never for a fixed time.

#include <signal.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_helpers.h"

namespace tw::testing {

namespace class_net {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
}  // namespace class_net

// A running tarnwick-class, stopped with the object; its output in `log`.
struct ClassServerProcess {
  std::filesystem::path dir;
  std::filesystem::path log;
  pid_t pid = -1;
  unsigned short port = 0;
  std::string key;  // the teacher's secret, read from the link it prints

  // `extra` adds options (--database, --max-players ...); the home is `dir`.
  bool start(const std::filesystem::path& home, const std::vector<std::string>& extra = {},
             const std::string& log_name = "server.log") {
    dir = home;
    log = home / log_name;
    std::vector<std::string> argv = {
        TARNWICK_CLASS_SERVER, "--port",        "0",          "--bind", "127.0.0.1", "--home",
        home.string(),         "--server-name", "test-server"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    pid = start_process(argv, {}, log.string());
    if (pid <= 0) return false;
    return eventually(
        [&] {
          const std::string text = output();
          std::smatch port_match, key_match;
          static const std::regex port_line(R"(Listening on port (\d+))");
          static const std::regex key_line(R"(#key=([0-9a-f]{32}))");
          if (!std::regex_search(text, port_match, port_line)) return false;
          if (!std::regex_search(text, key_match, key_line)) return false;
          port = static_cast<unsigned short>(std::stoi(port_match[1]));
          key = key_match[1];
          return true;
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20));
  }
  std::string output() const {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void kill_now() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      wait_exit(pid, std::chrono::seconds(5));
      pid = -1;
    }
  }
  ~ClassServerProcess() { stop_process(pid); }
};

// One browser's WebSocket to the server.
class ClassClient {
 public:
  explicit ClassClient(unsigned short port) {
    using namespace class_net;
    tcp::resolver resolver(io_);
    beast::get_lowest_layer(ws_).connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    ws_.handshake("127.0.0.1:" + std::to_string(port), "/ws");
  }

  void send(const nlohmann::json& message) { send_text(message.dump()); }
  void send_text(const std::string& text) { ws_.write(boost::asio::buffer(text)); }

  // The next message, or nothing when none comes within `limit` or the connection is closed.
  std::optional<nlohmann::json> next(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    using namespace class_net;
    bool done = false;
    beast::error_code error;
    ws_.async_read(buffer_, [&](beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    io_.restart();
    io_.run_for(limit);
    if (!done) {
      beast::get_lowest_layer(ws_).cancel();
      io_.restart();
      io_.run();
      closed_ = true;
      return std::nullopt;
    }
    if (error) {
      closed_ = true;
      return std::nullopt;
    }
    const std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    return nlohmann::json::parse(text);
  }

  // The next message of `kind`, passing over others; a null json when none comes.
  nlohmann::json wait_for(const std::string& kind,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      auto message = next(left);
      if (!message) return nullptr;
      if ((*message)["kind"] == kind) return *message;
    }
    return nullptr;
  }

  bool closed() const { return closed_; }
  void drop() {
    boost::beast::error_code ignored;
    boost::beast::get_lowest_layer(ws_).socket().close(ignored);
  }

 private:
  boost::asio::io_context io_;
  class_net::websocket::stream<class_net::beast::tcp_stream> ws_{io_};
  class_net::beast::flat_buffer buffer_;
  bool closed_ = false;
};

struct HttpReply {
  int status = 0;
  std::string body;
  std::string content_type;
};

inline HttpReply http_get(unsigned short port, const std::string& target) {
  using namespace class_net;
  asio::io_context io;
  beast::tcp_stream stream(io);
  tcp::resolver resolver(io);
  stream.connect(resolver.resolve("127.0.0.1", std::to_string(port)));
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1");
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  return {static_cast<int>(response.result_int()), response.body(),
          std::string(response[http::field::content_type])};
}

}  // namespace tw::testing
