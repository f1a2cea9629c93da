// tarnwick-class: the class server. A teacher runs it on the machine at the projector; students
// open its address in a browser and join the games the teacher's page makes.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <CLI/CLI.hpp>
#include <boost/asio/signal_set.hpp>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "classroom/class_room.h"
#include "classroom/class_server.h"
#include "classroom/class_store.h"
#include "classroom/question_bank.h"
#include "classroom/teacher_secret.h"
#include "classroom/terminal_qr.h"
#include "host/home_directory.h"
#include "host/installed_data.h"

namespace fs = std::filesystem;
using namespace tw::classroom;

namespace {

// On Linux this link names the running program wherever it was started from. If it cannot be read,
// the name is assumed to lie in the current directory.
fs::path program_file() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() / "tarnwick-class" : program;
}

// <prefix>/share/tarnwick-class/site for an installed program, else "class-site" beside it (the
// build tree).
fs::path default_site_dir() {
  const fs::path dir = program_file().parent_path();
  // A program in /usr/bin gives /usr/share/tarnwick-class/site; the ".." is resolved in the text
  // of the path alone.
  const fs::path installed = (dir / "../share/tarnwick-class/site").lexically_normal();
  std::error_code ec;
  // With the error code a folder that is missing or cannot be examined counts as absent and does
  // not throw.
  if (fs::is_directory(installed, ec)) return installed;
  return dir / "class-site";
}

// The browser version: <prefix>/share/tarnwick-class/browser where it is installed, else the
// browser build of the source tree (build-web/site beside the build folder); empty when neither.
fs::path default_browser_dir() {
  const fs::path dir = program_file().parent_path();
  std::error_code ec;
  // The folder alone is not enough: index.html must be in it. An empty result is a valid outcome,
  // for which answer_http reports under /play/ that the browser version is not installed.
  for (const fs::path& candidate :
       {(dir / "../share/tarnwick-class/browser").lexically_normal(), dir / "../build-web/site"})
    if (fs::is_regular_file(candidate / "index.html", ec)) return candidate;
  return {};
}

// The addresses of this machine that students' phones can reach (IPv4, not the loopback), or the
// bound address itself.
std::vector<std::string> student_addresses(const std::string& bound) {
  // Only a server bound to every interface needs the search; any other bound address is already
  // the one to open.
  if (bound != "0.0.0.0" && bound != tw::classroom::every_interface) return {bound};
  std::vector<std::string> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {"127.0.0.1"};
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface may have no address at all, so the null test has to come before the family is
    // read. Once the family is AF_INET the cast to sockaddr_in below is valid.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
              sizeof text);
    if (std::string(text).rfind("127.", 0) != 0) found.emplace_back(text);
  }
  freeifaddrs(list);
  // The result is never empty on any path; main relies on that when it calls front().
  if (found.empty()) found.emplace_back("127.0.0.1");
  return found;
}

std::string host_name() {
  char name[256] = {};
  // The last byte of the zeroed buffer is held back, so the name ends in a zero even when a long
  // one is cut.
  gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

// Reads the options, opens and migrates the store, builds the room and the listener, prints the
// links, then runs the event loop until a signal. The store, bank, io context and secret are
// declared before the room and listener that take them, so they are destroyed after them; keep
// that order.
int main(int argc, char** argv) {
  CLI::App app{
      "tarnwick-class: live class rounds of the Tarnwick study games, in students' browsers"};
  ServerOptions server;
  RoomOptions room_options;
  std::string home, database, data_dir, site_dir, browser_dir;
  // Held as an int so that the range check sees the number as typed; after it, the narrowing to
  // unsigned short loses nothing.
  int port = 8080;
  app.add_option("--port", port, "TCP port to listen on (default 8080; 0 picks a free one)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--bind", server.bind_address, "address to listen on (default every interface)");
  app.add_option("--home", home, "the home directory, where the class database lies");
  app.add_option("--database", database,
                 "postgresql://... for a PostgreSQL server, or an SQLite file (default "
                 "HOME/class.sqlite)");
  app.add_option("--max-players", room_options.max_players,
                 "most players in one game (default 300, at most 2000)")
      ->check(CLI::Range(1, 2000));
  app.add_option("--tls-cert", server.tls_cert_file,
                 "certificate chain (PEM): serve HTTPS and WSS");
  app.add_option("--tls-key", server.tls_key_file, "the certificate's private key (PEM)");
  app.add_option("--site", site_dir, "folder of the class pages (default: the installed one)");
  app.add_option("--browser-site", browser_dir,
                 "folder of the browser version, served under /play/ (default: the installed one)");
  app.add_option("--data", data_dir, "the delivered Tarnwick files (default: the installed ones)");
  app.add_option("--server-name", room_options.server_name,
                 "this server's name among those sharing a database (default HOST:PORT)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help by this exception; exit() prints the right text and returns 0 for
    // help, nonzero for a real mistake.
    return app.exit(error);
  }
  server.port = static_cast<unsigned short>(port);
  server.site_dir = site_dir.empty() ? default_site_dir() : fs::path(site_dir);
  server.browser_site_dir = browser_dir.empty() ? default_browser_dir() : fs::path(browser_dir);

  try {
    // --home matters only when --database is absent. The directory is created first because SQLite
    // creates a missing file but not a missing folder.
    if (database.empty()) {
      const fs::path home_dir = home.empty() ? tw::default_home() : fs::path(home);
      fs::create_directories(home_dir);
      database = (home_dir / "class.sqlite").string();
    }
    const fs::path delivered = data_dir.empty() ? tw::delivered_directory() : fs::path(data_dir);
    const QuestionBank bank = read_question_bank(delivered);
    auto store = open_class_store(database);
    // Brings the tables up to date before anything below reads or writes them.
    store->migrate();

    boost::asio::io_context io;
    TeacherSecret secret;
    ClassRoom room(io, *store, bank, secret, room_options);
    ClassServer listener(io, room, server);
    // The default name needs the port, which --port 0 knows only once listening.
    if (room_options.server_name.empty())
      room_options.server_name = host_name() + ":" + std::to_string(listener.port());
    // The room was built before the name was settled, so it is told here.
    room.set_server_name(room_options.server_name);
    // Closes games that an earlier run left open, for instance after a crash. They are found by
    // server name, so games of other servers on a shared database stay untouched, and the name has
    // to be the same from run to run for this to find them.
    const int ended = store->end_open_games(room_options.server_name, now_ms());
    if (ended > 0)
      std::cout << ended << " game(s) left open when the server stopped are now marked ended.\n";
    const std::string scheme = listener.tls() ? "https" : "http";
    const std::string key = secret.make();
    const auto addresses = student_addresses(server.bind_address);
    const std::string port_text = std::to_string(listener.port());
    // For PostgreSQL only the kind is printed, since the connection URL may carry a password.
    std::cout << "Tarnwick class server: " << bank.questions.size() << " questions, database "
              << (database.rfind("postgres", 0) == 0 ? "PostgreSQL" : database) << "\n";
    for (const std::string& address : addresses)
      std::cout << "Students open: " << scheme << "://" << address << ":" << port_text << "/\n";
    std::cout << terminal_qr(scheme + "://" + addresses.front() + ":" + port_text + "/");
    // The key follows '#', a part of the address that browsers do not send with the page request;
    // teacher_api expects it later in the query.
    std::cout << "Teacher's link (shown only now; keep it to yourself):\n  " << scheme << "://"
              << addresses.front() << ":" << port_text << "/teacher#key=" << key << "\n";
    // endl flushes, so a program reading this output through a pipe sees the lines at once.
    std::cout << "Listening on port " << port_text << std::endl;

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    // Stopping the loop lets run() return and the lines after it end the open games; by default
    // either signal would kill the process before that.
    signals.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    io.run();
    store->end_open_games(room_options.server_name, now_ms());
    std::cout << "The class server has stopped; its games are marked ended." << std::endl;
    return 0;
  } catch (const std::exception& error) {
    // Any failure in setting up or running, such as a database that cannot be reached, ends here
    // with its message and exit code 1.
    std::cerr << "tarnwick-class: " << error.what() << std::endl;
    return 1;
  }
}
