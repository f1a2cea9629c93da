#pragma once
// The class server's network side, on Boost.Beast: HTTP for the pages (from the site folder only)
// and the teacher's reports, WebSocket for the games, plain or over TLS. One thread runs it all, so
// the games need no locks; each message is checked (size, rate) before the class room sees it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "classroom/class_room.h"

namespace tw::classroom {

inline constexpr std::string_view every_interface = "::";

struct ServerOptions {
  // Every interface: IPv6 and IPv4 on one socket where the machine has IPv6, else IPv4 alone.
  std::string bind_address = std::string(every_interface);
  unsigned short port = 8080;  // 0: one the system picks
  std::filesystem::path site_dir;
  std::filesystem::path browser_site_dir;  // the browser version, served under /play/; may be empty
  std::string tls_cert_file, tls_key_file;  // both or neither
};

// Messages a connection may send a second, and how many it may send at once after a quiet spell.
inline constexpr double messages_per_second = 10;
inline constexpr double message_burst = 20;
// Messages over the rate, one after another, that a connection may send before it is closed.
inline constexpr int flood_strikes_before_close = 10;
// A WebSocket message is read up to this size so that its refusal can be sent; larger ones end the
// connection.
inline constexpr std::size_t largest_message_read = 64 * 1024;

class ClassServer {
 public:
  // Opens the listening socket (throws std::runtime_error with the reason when it cannot).
  ClassServer(boost::asio::io_context& io, ClassRoom& room, ServerOptions options);
  ~ClassServer();
  unsigned short port() const;
  bool tls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw::classroom
