#pragma once
// The games the server runs and what each message does to them: a student joins, comes back,
// answers; the teacher's page makes a game, paces it and ends it. Each answer is in the database
// before it is acknowledged: the answers that arrive together are written in one transaction (one
// commit to wait for, however many students answer at once), then acknowledged. The transport
// (class_server.h) hands every message in here and sends what comes out; the time a question lasts
// is kept with the connection's executor's timers.

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_store.h"
#include "classroom/live_game.h"
#include "classroom/question_bank.h"
#include "classroom/teacher_secret.h"

namespace tw::classroom {

// One browser's open connection, as the game logic sees it.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual void send(std::string text) = 0;
  // Ends the connection, telling the browser why.
  virtual void close(std::string_view reason) = 0;

  bool teacher = false;
  std::string game_code;       // the game it plays in or watches; empty for none
  std::int64_t player_id = 0;  // 0 for none (the teacher's page)
};

struct RoomOptions {
  int max_players = 300;
  std::string server_name;  // which server's open games to end at start
};

class ClassRoom {
 public:
  ClassRoom(boost::asio::io_context& io, ClassStore& store, const QuestionBank& bank,
            TeacherSecret& secret, RoomOptions options);
  ~ClassRoom();

  void handle(const std::shared_ptr<Connection>& connection, std::string_view text);
  void disconnected(const std::shared_ptr<Connection>& connection);

  void set_server_name(std::string name) { options_.server_name = std::move(name); }
  ClassStore& store() { return store_; }
  const TeacherSecret& secret() const { return secret_; }
  std::size_t open_games() const { return games_.size(); }

 private:
  struct Room;

  void refuse(Connection& connection, std::string_view about, const std::string& reason);
  void join(const std::shared_ptr<Connection>& connection, const JoinMessage& message);
  void rejoin(const std::shared_ptr<Connection>& connection, const RejoinMessage& message);
  void answer(const std::shared_ptr<Connection>& connection, const AnswerMessage& message);
  void create(const std::shared_ptr<Connection>& connection, const CreateGameMessage& message);
  void watch(const std::shared_ptr<Connection>& connection, const std::string& code);
  void next_question(Room& room);
  void close_question(Room& room);
  // Writes the answers waiting for the database and then acknowledges them.
  void flush_answers();
  void end_game(Room& room);

  Room* room_of(const Connection& connection);
  void send_question(Room& room, Connection& connection, const LivePlayer* player);
  void send_joined(Room& room, Connection& connection, const LivePlayer& player);
  void tell_watchers(Room& room, const std::string& text);
  void tell_players_list(Room& room);
  std::string new_code();

  boost::asio::io_context& io_;
  ClassStore& store_;
  const QuestionBank& bank_;
  TeacherSecret& secret_;
  RoomOptions options_;
  std::map<std::string, std::unique_ptr<Room>> games_;  // by code
  struct PendingAnswer {
    std::string code;
    AnswerRow row;
    std::weak_ptr<Connection> connection;
  };
  std::vector<PendingAnswer> pending_;
  bool flush_posted_ = false;
  std::mt19937 random_;
};

// Milliseconds since 1970 on the server's clock.
std::int64_t now_ms();

}  // namespace tw::classroom
