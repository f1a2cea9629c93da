/*
 * Accepts connections on one port and carries each from HTTP to the game's messages. The accept
 * loop gives each socket, under TLS where a certificate is set, to an HttpSession, which answers
 * requests in turn until the browser asks for a WebSocket at /ws; the stream then moves into a
 * WebSocketSession and the HTTP side ends. That session hands each message to the ClassRoom and
 * reads the next once the rate allows, while what the room sends waits in an outbox written one
 * text at a time. Sessions stay alive through the shared pointers their pending handlers hold.
 */
#include "classroom/class_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>

#include "classroom/http_routes.h"

namespace tw::classroom {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

// A browser whose messages a game answers may queue this many of ours before it is taken for gone.
constexpr std::size_t outbox_limit = 4096;

// Lets a connection send `messages_per_second`, `message_burst` at once; past that each message
// waits its turn (the reading pauses), and a connection that keeps flooding is closed.
class MessageRate {
 public:
  // How long to wait before reading the next message (zero: at once).
  std::chrono::milliseconds take(std::chrono::steady_clock::time_point now) {
    // Refills ten tokens a second up to twenty, then charges one for this message. The count may
    // go below zero, and that debt is the wait: at -1 it is 100 ms, in which one token comes back
    // and the next message spends it. A sender with more waiting therefore stays near -1 and
    // collects a strike each time, until it leaves about 200 ms between two messages.
    tokens_ = std::min(message_burst, tokens_ + std::chrono::duration<double>(now - last_).count() *
                                                    messages_per_second);
    last_ = now;
    tokens_ -= 1;
    if (tokens_ >= 0) {
      strikes_ = 0;  // back within the rate
      return std::chrono::milliseconds(0);
    }
    ++strikes_;
    // Fractions of a millisecond are cut off: a debt of 0.005 tokens is 0.5 ms and gives zero, so
    // the next read starts at once though the strike was counted.
    return std::chrono::milliseconds(static_cast<int>(-tokens_ / messages_per_second * 1000));
  }
  // After a burst of twenty, the 21st message is the first strike and the 31st, the eleventh
  // strike, makes this true.
  bool flooding() const { return strikes_ > flood_strikes_before_close; }  // in a row

 private:
  double tokens_ = message_burst;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  int strikes_ = 0;
};

template <class Stream>
class WebSocketSession : public Connection,
                         public std::enable_shared_from_this<WebSocketSession<Stream>> {
 public:
  // pause_ takes its executor from ws_, so ws_ must stay declared before it: members are built in
  // order of declaration.
  WebSocketSession(Stream&& stream, ClassRoom& room)
      : ws_(std::move(stream)), room_(room), pause_(ws_.get_executor()) {}

  void start(HttpRequest request) {
    // Takes off the deadline the HTTP session set on the socket, which would otherwise cut the
    // game off when its 30 seconds ran out. The WebSocket stream's own timeouts, set next, replace
    // it.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(largest_message_read);
    ws_.async_accept(request, [self = this->shared_from_this()](beast::error_code error) {
      if (!error) self->read();
    });
  }

  void send(std::string text) override {
    if (closing_) return;
    if (outbox_.size() >= outbox_limit) {
      close("the page does not read what the server sends");
      return;
    }
    outbox_.push_back(std::move(text));
    // A size of one means nothing was being written, so the chain of writes starts here; otherwise
    // the handler in write_next comes to this text in its turn. Beast does not allow a second
    // write beside one still under way.
    if (outbox_.size() == 1) write_next();
  }

  void close(std::string_view reason) override {
    if (closing_) return;
    // From here on send drops what it is given, but texts queued earlier still go out. The close
    // frame follows the last of them: from here when the queue is empty, else from write_next's
    // handler.
    closing_ = true;
    close_reason_ = std::string(reason.substr(0, 120));  // a close frame holds at most 123 bytes
    if (outbox_.empty()) send_close();
  }

 private:
  void read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](
                                beast::error_code error, std::size_t) { self->on_read(error); });
  }

  void on_read(beast::error_code error) {
    if (error) {
      // A message over largest_message_read ends here too: Beast has closed with "too big".
      room_.disconnected(this->shared_from_this());
      return;
    }
    const std::string text = beast::buffers_to_string(buffer_.data());
    // Emptied before the next read, which appends to the buffer: otherwise the next message would
    // arrive with this one in front of it.
    buffer_.consume(buffer_.size());
    if (!ws_.got_text()) {
      room_.handle(this->shared_from_this(), "binary");  // refused as not JSON
    } else {
      room_.handle(this->shared_from_this(), text);
    }
    if (closing_) return;
    // The message has been handled by now, so the charge delays the one after it. take must run
    // before flooding is asked, since it counts the strike.
    const auto wait = rate_.take(std::chrono::steady_clock::now());
    if (rate_.flooding()) {
      close("too many messages: the connection is closed");
      // No read is started after this, so no read error will report the end; the room has to be
      // told here.
      room_.disconnected(this->shared_from_this());
      return;
    }
    if (wait.count() == 0) {
      read();
      return;
    }
    // Said once in a connection's life, as warned_ is not set back; later pauses are silent.
    if (!warned_) {
      warned_ = true;
      send(R"({"kind":"refused","about":"rate","reason":"too many messages: slow down"})");
    }
    pause_.expires_after(wait);
    // closing_ is checked when the timer ends because the room may have closed the connection
    // during the pause.
    pause_.async_wait([self = this->shared_from_this()](beast::error_code wait_error) {
      if (!wait_error && !self->closing_) self->read();
    });
  }

  void write_next() {
    ws_.text(true);
    // The text stays at the front of the queue until its write ends, since Beast reads from it
    // meanwhile; adding to the back of a deque does not move it.
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                      if (error) {
                        // A failed write just empties the queue. The room learns of the loss from
                        // on_read.
                        self->outbox_.clear();
                        return;
                      }
                      self->outbox_.pop_front();
                      if (!self->outbox_.empty())
                        self->write_next();
                      else if (self->closing_)
                        self->send_close();
                    });
  }

  void send_close() {
    websocket::close_reason reason(websocket::close_code::policy_error);
    reason.reason = close_reason_;
    // The handler has nothing to do, but the pointer it holds keeps the session alive until the
    // close is finished.
    ws_.async_close(reason, [self = this->shared_from_this()](beast::error_code) {});
  }

  websocket::stream<Stream> ws_;
  ClassRoom& room_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  MessageRate rate_;
  asio::steady_timer pause_;
  bool warned_ = false;
  bool closing_ = false;
  std::string close_reason_;
};

// Serves one connection's requests in turn: read, answer, read again. When a step starts nothing
// further, the last shared pointer goes and the socket closes with the session.
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Stream&& stream, ClassRoom& room, const ServerOptions& options)
      : stream_(std::move(stream)), room_(room), options_(options) {}

  void start() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      // Covers the handshake alone, as read sets a deadline of its own.
      beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(15));
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code error) {
                                if (!error) self->read();
                              });
    } else {
      read();
    }
  }

 private:
  void read() {
    // A parser takes one message, so each request gets a new one with its limits set again. The
    // deadline starts afresh too, so a kept-alive connection may idle for 30 seconds.
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(4 * 1024);
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(30));
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                       self->on_read(error);
                     });
  }

  void on_read(beast::error_code error) {
    if (error) return;  // closed, timed out, or a request over the limits
    HttpRequest request = parser_->release();
    if (websocket::is_upgrade(request)) {
      const std::string_view target(request.target().data(), request.target().size());
      // The query is left out of the comparison: "/ws?x=1" counts as "/ws". An upgrade asked for
      // at another path falls through and is answered as an ordinary request.
      if (target.substr(0, target.find('?')) == "/ws") {
        std::make_shared<WebSocketSession<Stream>>(std::move(stream_), room_)
            ->start(std::move(request));
        return;
      }
    }
    // Held in a member because async_write refers to the response until it has gone out.
    response_ = std::make_shared<HttpResponse>(
        answer_http(request, room_, options_.site_dir, options_.browser_site_dir));
    http::async_write(
        stream_, *response_,
        [self = this->shared_from_this()](beast::error_code write_error, std::size_t) {
          if (write_error) return;
          if (self->response_->keep_alive())
            self->read();
          else
            beast::get_lowest_layer(self->stream_)
                .socket()
                .shutdown(tcp::socket::shutdown_send, write_error);
        });
  }

  Stream stream_;
  ClassRoom& room_;
  // Refers to the options inside ClassServer::Impl, which must outlive the session's use of them.
  const ServerOptions& options_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> response_;
};

}  // namespace

struct ClassServer::Impl {
  Impl(asio::io_context& io, ClassRoom& room, ServerOptions options)
      : io(io), room(room), options(std::move(options)), acceptor(io) {}

  void accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      // Tested before any member is touched: when the server's destructor closes the acceptor,
      // this handler runs later, with the Impl already gone.
      if (error == asio::error::operation_aborted) return;
      if (!error) {
        if (tls_context) {
          std::make_shared<HttpSession<TlsStream>>(TlsStream(std::move(socket), *tls_context), room,
                                                   options)
              ->start();
        } else {
          std::make_shared<HttpSession<PlainStream>>(PlainStream(std::move(socket)), room, options)
              ->start();
        }
      }
      // Reached after a failed accept as well, so one bad connection does not end the listening.
      accept();
    });
  }

  asio::io_context& io;
  ClassRoom& room;
  ServerOptions options;
  tcp::acceptor acceptor;
  std::optional<asio::ssl::context> tls_context;
};

ClassServer::ClassServer(asio::io_context& io, ClassRoom& room, ServerOptions options)
    : impl_(std::make_unique<Impl>(io, room, std::move(options))) {
  // Read from impl_, since the parameter has been moved from.
  const ServerOptions& o = impl_->options;
  if (!o.tls_cert_file.empty() || !o.tls_key_file.empty()) {
    if (o.tls_cert_file.empty() || o.tls_key_file.empty())
      throw std::runtime_error("--tls-cert and --tls-key go together");
    auto& context = impl_->tls_context.emplace(asio::ssl::context::tls_server);
    // Leaves TLS 1.2 and later.
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
    beast::error_code error;
    context.use_certificate_chain_file(o.tls_cert_file, error);
    if (error)
      throw std::runtime_error("cannot read the certificate " + o.tls_cert_file + ": " +
                               error.message());
    context.use_private_key_file(o.tls_key_file, asio::ssl::context::pem, error);
    if (error)
      throw std::runtime_error("cannot read the key " + o.tls_key_file + ": " + error.message());
  }
  beast::error_code error;
  const auto address = asio::ip::make_address(o.bind_address, error);
  if (error) throw std::runtime_error("not an address to listen on: " + o.bind_address);
  auto& acceptor = impl_->acceptor;
  // Each step runs only if the one before succeeded, so the shared error keeps the first failure
  // for the code below.
  const auto listen_on = [&](const asio::ip::address& on) {
    const tcp::endpoint endpoint(on, o.port);
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    // The IPv6 socket of every interface takes IPv4's connections too.
    if (!error && on.is_v6() && on.is_unspecified())
      acceptor.set_option(asio::ip::v6_only(false), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  };
  listen_on(address);
  if (error && o.bind_address == every_interface) {  // a machine without IPv6: IPv4 alone
    beast::error_code ignored;
    // The first try may have opened the socket before it failed, and an open acceptor cannot be
    // opened again. If IPv4 fails too, the message below gives that second error.
    acceptor.close(ignored);
    error = {};
    listen_on(asio::ip::address_v4::any());
  }
  if (error)
    throw std::runtime_error("cannot listen on " + o.bind_address + " port " +
                             std::to_string(o.port) + ": " + error.message());
  impl_->accept();
}

// Closing the acceptor ends the pending accept with operation_aborted, which stops the loop.
ClassServer::~ClassServer() {
  beast::error_code ignored;
  impl_->acceptor.close(ignored);
}

// Asks the socket and not the options, so a configured port of 0 gives the one the system picked.
unsigned short ClassServer::port() const { return impl_->acceptor.local_endpoint().port(); }

bool ClassServer::tls() const { return impl_->tls_context.has_value(); }

}  // namespace tw::classroom
