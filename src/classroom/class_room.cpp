/*
 * Runs the open games of the class: each message from a page is parsed, dispatched by type and
 * applied to the room its connection belongs to. Answers take a longer way: they are checked,
 * queued, written to the database in batches, and scored and acknowledged after that. A question
 * closes by its timer, by the teacher, or when everyone has answered, and all three go through the
 * same function. Connections hold a game code and rooms hold weak pointers back, so neither keeps
 * the other alive. No locks are taken, so calls must not overlap.
 */
#include "classroom/class_room.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <chrono>
#include <nlohmann/json.hpp>

namespace tw::classroom {

using nlohmann::json;

namespace {

// Compact JSON on one line. Bytes that are not valid UTF-8 are replaced, since by default dump()
// throws on them and one odd name would stop the whole message.
std::string text_of(const json& message) {
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Takes the first `limit` entries in the order given, so the standings must come sorted; a shorter
// list is sent whole.
json standings_json(const std::vector<Standing>& standings, std::size_t limit) {
  json list = json::array();
  for (std::size_t i = 0; i < standings.size() && i < limit; ++i)
    list.push_back({{"name", standings[i].name},
                    {"score", standings[i].score},
                    {"place", standings[i].place}});
  return list;
}

}  // namespace

// The system clock and not the steady one, because these times are stored and must still mean
// something after a restart.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One open game with its timer and its pages. Students are keyed by player id, so a page that
// comes back replaces the old entry; watchers have no id and are dropped once their pointers
// expire.
struct ClassRoom::Room {
  Room(boost::asio::io_context& io, LiveGame live) : game(std::move(live)), timer(io) {}
  LiveGame game;
  boost::asio::steady_timer timer;
  std::map<std::int64_t, std::weak_ptr<Connection>> students;  // by player id
  std::vector<std::weak_ptr<Connection>> watchers;
};

// The context, store, bank and secret are kept by reference and must outlive this object. It must
// itself outlive the handlers it gives to the context, which capture `this`.
ClassRoom::ClassRoom(boost::asio::io_context& io, ClassStore& store, const QuestionBank& bank,
                     TeacherSecret& secret, RoomOptions options)
    : io_(io),
      store_(store),
      bank_(bank),
      secret_(secret),
      options_(std::move(options)),
      random_(std::random_device{}()) {}

// Defined here, where Room is a complete type, because destroying the map of games destroys the
// rooms.
ClassRoom::~ClassRoom() = default;

// `about` tells the page which request failed. The connection stays open, so the page can try
// again.
void ClassRoom::refuse(Connection& connection, std::string_view about, const std::string& reason) {
  connection.send(text_of({{"kind", "refused"}, {"about", about}, {"reason", reason}}));
}

// The room is looked up by code at each use, so a connection cannot hold a pointer to a game that
// has ended. Null when no open game has the code.
ClassRoom::Room* ClassRoom::room_of(const Connection& connection) {
  const auto found = games_.find(connection.game_code);
  return found == games_.end() ? nullptr : found->second.get();
}

// Messages a student may send come first and need no rights. The teacher's message sets the flag
// on the connection, and each type after it is refused without that flag. An exception ends in a
// refusal to the sender and does not reach the server's loop.
void ClassRoom::handle(const std::shared_ptr<Connection>& connection, std::string_view text) {
  auto parsed = parse_client_message(text);
  if (auto* refusal = std::get_if<Refusal>(&parsed)) {
    refuse(*connection, "message", refusal->reason);
    return;
  }
  try {
    std::visit(
        [&](const auto& message) {
          using Message = std::decay_t<decltype(message)>;
          if constexpr (std::is_same_v<Message, JoinMessage>) {
            join(connection, message);
          } else if constexpr (std::is_same_v<Message, RejoinMessage>) {
            rejoin(connection, message);
          } else if constexpr (std::is_same_v<Message, AnswerMessage>) {
            answer(connection, message);
          } else if constexpr (std::is_same_v<Message, TeacherMessage>) {
            if (!secret_.matches(message.secret)) {
              refuse(*connection, "teacher", "that is not the teacher's link of this server");
              return;
            }
            connection->teacher = true;
            connection->send(text_of({{"kind", "teacher"}}));
          } else {
            if (!connection->teacher) {
              refuse(*connection, "teacher", "only the teacher's page may do that");
              return;
            }
            // Creating and watching choose a game themselves; the remaining messages act on the
            // game the page already watches.
            if constexpr (std::is_same_v<Message, CreateGameMessage>) {
              create(connection, message);
            } else if constexpr (std::is_same_v<Message, WatchMessage>) {
              watch(connection, message.code);
            } else {
              Room* room = room_of(*connection);
              if (room == nullptr) {
                refuse(*connection, "game", "the page watches no open game");
                return;
              }
              if constexpr (std::is_same_v<Message, NextQuestionMessage>) {
                next_question(*room);
              } else if constexpr (std::is_same_v<Message, CloseQuestionMessage>) {
                // The timer may have closed the question while the teacher's message was on its
                // way; then there is nothing left to do.
                if (room->game.phase() == LiveGame::Phase::asking) close_question(*room);
              } else {
                end_game(*room);
              }
            }
          }
        },
        std::get<ClientMessage>(parsed));
  } catch (const StoreError& error) {
    // The database refused: nothing was acknowledged; the browser may try again.
    refuse(*connection, "database", std::string("the class database failed: ") + error.what());
  } catch (const std::exception& error) {
    // Whatever else went wrong stays with this message: the server goes on for everyone.
    refuse(*connection, "server", std::string("the server could not do that: ") + error.what());
  }
}

// The order is check, store, game, connection. The database hands out the player's id, so it comes
// before the live game; if it throws, no player has been added and the page can join again.
void ClassRoom::join(const std::shared_ptr<Connection>& connection, const JoinMessage& message) {
  if (connection->player_id != 0 || connection->teacher) {
    refuse(*connection, "join", "this page is already in a game");
    return;
  }
  const auto found = games_.find(message.code);
  if (found == games_.end()) {
    refuse(*connection, "join", "no game is open with the code " + message.code);
    return;
  }
  Room& room = *found->second;
  if (auto refusal = room.game.check_join(message.name, message.team)) {
    json refused = {{"kind", "refused"}, {"about", "join"}, {"reason", refusal->reason}};
    // The page offers the game's teams to choose from.
    if (!room.game.teams().empty()) refused["teams"] = room.game.teams();
    connection->send(text_of(refused));
    return;
  }
  const std::int64_t id =
      store_.add_player(room.game.id(), {0, message.name, message.team, now_ms()});
  // The token is what the page shows later to get this player back through rejoin().
  LivePlayer& player = room.game.add_player(id, message.name, message.team, random_hex(16));
  connection->game_code = message.code;
  connection->player_id = id;
  room.students[id] = connection;
  send_joined(room, *connection, player);
  tell_players_list(room);
}

// Gives a returning page its old player, found by token, with score and answers as they were. If
// another page still plays as that player, the newest one wins.
void ClassRoom::rejoin(const std::shared_ptr<Connection>& connection,
                       const RejoinMessage& message) {
  const auto found = games_.find(message.code);
  LivePlayer* player =
      found == games_.end() ? nullptr : found->second->game.player_with_token(message.token);
  if (player == nullptr || connection->teacher) {
    refuse(*connection, "rejoin", "that game has ended or does not know this page: join again");
    return;
  }
  Room& room = *found->second;
  if (auto old = room.students[player->id].lock(); old && old != connection) {
    // The old page loses its id and code before it is closed. Otherwise its disconnected() call
    // would find the room and mark the player absent, though the new page has just taken over.
    old->player_id = 0;
    old->game_code.clear();
    old->close("the game continues on another page");
  }
  connection->game_code = message.code;
  connection->player_id = player->id;
  room.students[player->id] = connection;
  player->connected = true;
  send_joined(room, *connection, *player);
  tell_players_list(room);
}

// Joining and rejoining share this message, so it carries score and place: a page that comes back
// can restore its display from it alone.
void ClassRoom::send_joined(Room& room, Connection& connection, const LivePlayer& player) {
  connection.send(text_of({{"kind", "joined"},
                           {"code", room.game.code()},
                           {"name", player.name},
                           {"team", player.team},
                           {"token", player.token},
                           {"score", player.score},
                           {"place", room.game.place_of(player)},
                           {"questions", room.game.question_count()}}));
  // One who joins late, or comes back, plays from the question in progress.
  if (room.game.phase() == LiveGame::Phase::asking) send_question(room, connection, &player);
}

// A null player means a watcher, who gets the counts of answers and players instead of a choice of
// their own. The right choice is left out of the message for both.
void ClassRoom::send_question(Room& room, Connection& connection, const LivePlayer* player) {
  const ClassQuestion& question = room.game.current();
  json message = {{"kind", "question"},
                  {"number", room.game.current_number()},
                  {"of", room.game.question_count()},
                  {"questionKind", kind_name(question.kind)},
                  {"prompt", question.prompt},
                  {"choices", question.choices},
                  {"seconds", room.game.seconds()},
                  {"msLeft", room.game.ms_left(now_ms())}};
  if (player != nullptr) {
    // A choice already taken is sent back, so a page that reloads in the middle of a question can
    // show it.
    const auto chosen = player->choices.find(room.game.current_number());
    if (chosen != player->choices.end()) message["answered"] = chosen->second;
  } else {
    message["answeredCount"] = room.game.answered_count();
    message["players"] = room.game.connected_count();
  }
  connection.send(text_of(message));
}

// Checks an answer and queues it; the page hears nothing yet unless it is refused. The points come
// with the checked row, but the player's score waits for flush_answers().
void ClassRoom::answer(const std::shared_ptr<Connection>& connection,
                       const AnswerMessage& message) {
  Room* room = room_of(*connection);
  LivePlayer* player = room == nullptr ? nullptr : room->game.player(connection->player_id);
  if (player == nullptr) {
    refuse(*connection, "answer", "join a game first");
    return;
  }
  auto checked = room->game.check_answer(*player, message, now_ms());
  if (auto* refusal = std::get_if<Refusal>(&checked)) {
    refuse(*connection, "answer", refusal->reason);
    return;
  }
  // Kept before it is acknowledged: with the others that arrive meanwhile, once this turn of the
  // server's loop has read them all.
  player->pending_question = message.question;
  // The entry names its game by code and not by pointer, since the room may be gone when the batch
  // is written.
  pending_.push_back({connection->game_code, std::get<AnswerRow>(checked), connection});
  // One flush is posted however many answers arrive before it runs: thirty answers to one game
  // read in the same turn make one call to the database.
  if (!flush_posted_) {
    flush_posted_ = true;
    boost::asio::post(io_, [this] { flush_answers(); });
  }
}

// Writes the queued answers game by game, then scores and acknowledges them. It runs from the
// posted handler or straight from close_question(); in the second case the handler still comes
// later and finds the queue empty, or takes what has arrived since.
void ClassRoom::flush_answers() {
  flush_posted_ = false;
  if (pending_.empty()) return;
  std::vector<PendingAnswer> batch;
  // The queue is emptied before anything else happens, so a close_question() called from here
  // finds nothing pending and does not flush again.
  batch.swap(pending_);
  // Grouped so that a failure in one game leaves the answers of the others alone. The pointers
  // lead into `batch`, which is not changed after this.
  std::map<std::string, std::vector<const PendingAnswer*>> by_game;
  for (const PendingAnswer& answer : batch) by_game[answer.code].push_back(&answer);
  for (const auto& [code, answers] : by_game) {
    const auto found = games_.find(code);
    if (found == games_.end()) continue;  // ended meanwhile (end_game flushes first)
    Room& room = *found->second;
    std::vector<AnswerRow> rows;
    for (const PendingAnswer* answer : answers) rows.push_back(answer->row);
    try {
      // Stored before take_answer() below, so the scores in memory do not run ahead of the
      // database.
      store_.record_answers(room.game.id(), rows);
    } catch (const StoreError& error) {
      // Nothing of the batch was kept: each student is told, and may answer again.
      for (const PendingAnswer* answer : answers) {
        // Clears the mark set when the answer was queued, as that answer is no longer on its way.
        if (LivePlayer* player = room.game.player(answer->row.player)) player->pending_question = 0;
        if (auto connection = answer->connection.lock())
          refuse(*connection, "answer",
                 std::string("the class database failed: ") + error.what() + ": answer again");
      }
      continue;
    }
    for (const PendingAnswer* answer : answers) {
      LivePlayer* player = room.game.player(answer->row.player);
      if (player == nullptr) continue;
      room.game.take_answer(*player, answer->row);
      if (auto connection = answer->connection.lock())
        connection->send(text_of({{"kind", "answerTaken"},
                                  {"question", answer->row.question},
                                  {"choice", answer->row.choice}}));
    }
    // One message for the whole batch and not one per answer, as the watchers need just the new
    // totals.
    tell_watchers(room, text_of({{"kind", "answered"},
                                 {"question", room.game.current_number()},
                                 {"count", room.game.answered_count()},
                                 {"players", room.game.connected_count()}}));
    // Tested after the whole batch is scored, so that the results sent on closing include all of
    // it.
    if (room.game.phase() == LiveGame::Phase::asking && room.game.everyone_answered())
      close_question(room);
  }
}

// Six digits without a leading zero, drawn until no game open here has the same code. A code held
// by another server shows up later, when create() stores the game.
std::string ClassRoom::new_code() {
  std::uniform_int_distribution<int> digits(100000, 999999);
  for (;;) {
    const std::string code = std::to_string(digits(random_));
    if (!games_.contains(code)) return code;
  }
}

// Draws the questions, stores the game, opens its room and makes the creating page its first
// watcher.
void ClassRoom::create(const std::shared_ptr<Connection>& connection,
                       const CreateGameMessage& message) {
  std::vector<ClassQuestion> questions =
      draw_round(bank_, message.kind, message.chapters, message.questions, random_);
  // A round may come out shorter than asked for and is still played; it is refused when it falls
  // below the minimum.
  if (static_cast<int>(questions.size()) < min_questions) {
    refuse(*connection, "create",
           "only " + std::to_string(questions.size()) +
               " questions of that kind in those chapters: choose more chapters or another kind");
    return;
  }
  std::vector<QuestionRow> rows;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const ClassQuestion& q = questions[i];
    // Numbers start at 1 while the list starts at 0, so questions[0] is stored as question 1.
    // Answers and reports refer to this number.
    rows.push_back({static_cast<int>(i) + 1, std::string(kind_name(q.kind)), q.prompt, q.choices,
                    q.right_choice, q.chapter, q.page, q.source});
  }
  std::string code;
  // Up to 21 codes are tried, attempts 0 to 20; if the last is taken as well, the exception goes
  // on to the caller.
  for (int attempt = 0;; ++attempt) {
    code = new_code();
    GameRow game{0,
                 code,
                 std::string(kind_name(message.kind)),
                 options_.server_name,
                 message.seconds,
                 !message.teams.empty(),
                 now_ms(),
                 std::nullopt};
    try {
      const std::int64_t id = store_.create_game(game, rows);
      // The room is opened after the database has accepted the code and given the id, so a failed
      // create_game() leaves no room behind.
      games_[code] = std::make_unique<Room>(
          io_, LiveGame(id, code, questions, message.seconds, message.teams, options_.max_players));
      break;
    } catch (const CodeTaken&) {
      if (attempt >= 20) throw;  // another server holds the code open: draw again
    }
  }
  watch(connection, code);
}

// Makes the page a watcher and sends it the state of the game: settings, players and any question
// in progress. A page that watches the same game again is not listed twice but gets all of this
// anew.
void ClassRoom::watch(const std::shared_ptr<Connection>& connection, const std::string& code) {
  const auto found = games_.find(code);
  if (found == games_.end()) {
    refuse(*connection, "watch", "no game is open with the code " + code);
    return;
  }
  Room& room = *found->second;
  // A page watches one game: the one it watched before no longer tells it anything.
  if (Room* before = room_of(*connection); before != nullptr && before != &room)
    std::erase_if(before->watchers, [&](const auto& weak) { return weak.lock() == connection; });
  connection->game_code = code;
  if (std::none_of(room.watchers.begin(), room.watchers.end(),
                   [&](const auto& weak) { return weak.lock() == connection; }))
    room.watchers.push_back(connection);
  connection->send(text_of({{"kind", "watching"},
                            {"code", code},
                            {"game", room.game.id()},
                            {"questions", room.game.question_count()},
                            {"seconds", room.game.seconds()},
                            {"teams", room.game.teams()},
                            {"maxPlayers", options_.max_players}}));
  tell_players_list(room);
  if (room.game.phase() == LiveGame::Phase::asking) send_question(room, *connection, nullptr);
}

// Expired pointers are removed first, or the list would grow with each page that was closed or
// reloaded.
void ClassRoom::tell_watchers(Room& room, const std::string& text) {
  std::erase_if(room.watchers, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : room.watchers)
    if (auto watcher = weak.lock()) watcher->send(text);
}

// Sends the full list to the watchers at each change, so a page can replace what it shows without
// tracking who came or left.
void ClassRoom::tell_players_list(Room& room) {
  json names = json::array();
  for (const LivePlayer& player : room.game.players())
    names.push_back(
        {{"name", player.name}, {"team", player.team}, {"connected", player.connected}});
  tell_watchers(room, text_of({{"kind", "players"}, {"players", names}}));
}

// Opens the next question for everyone and starts its timer. After the last question it ends the
// game instead, which destroys `room`, so a caller must not use the reference afterwards.
void ClassRoom::next_question(Room& room) {
  if (room.game.phase() == LiveGame::Phase::asking) return;  // one question at a time
  if (!room.game.has_next_question()) {
    end_game(room);
    return;
  }
  // Opened before anything is sent, since send_question() reads the current question and the time
  // left from the game.
  room.game.open_next_question(now_ms());
  for (auto& [id, weak] : room.students)
    if (auto student = weak.lock()) send_question(room, *student, room.game.player(id));
  std::erase_if(room.watchers, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : room.watchers)
    if (auto watcher = weak.lock()) send_question(room, *watcher, nullptr);
  const int number = room.game.current_number();
  room.timer.expires_after(std::chrono::seconds(room.game.seconds()));
  // The handler keeps the code and the question's number, not the room, which may be gone by then.
  // An expiry already queued when the timer is cancelled still arrives without an error: if
  // question 3 was closed early and 4 is open, the number keeps the late call from closing 4.
  room.timer.async_wait([this, code = room.game.code(), number](boost::system::error_code error) {
    if (error) return;
    const auto found = games_.find(code);
    if (found == games_.end()) return;
    Room& timed = *found->second;
    if (timed.game.phase() == LiveGame::Phase::asking && timed.game.current_number() == number)
      close_question(timed);
  });
}

// Ends the question in progress and sends the results: each connected student gets their own, the
// watchers the count for each choice. The game must be in the asking phase.
void ClassRoom::close_question(Room& room) {
  // The answers given in time but still on their way to the database count.
  if (!pending_.empty()) {
    flush_answers();
    // The flush closes the question itself when its answers were the last ones missing; going on
    // would send the results twice.
    if (room.game.phase() != LiveGame::Phase::asking) return;  // the flush closed it
  }
  room.timer.cancel();
  room.game.close_question();
  const ClassQuestion& question = room.game.current();
  // Built once, as these parts are the same for everyone. The board stops at five, so a student in
  // sixth place learns it from the separate `place`.
  const json leaderboard = standings_json(room.game.standings(), 5);
  const json teams = standings_json(room.game.team_standings(), max_teams);
  for (auto& [id, weak] : room.students) {
    auto student = weak.lock();
    const LivePlayer* player = room.game.player(id);
    if (!student || player == nullptr) continue;
    student->send(text_of({{"kind", "result"},
                           {"question", room.game.current_number()},
                           {"answered", player->choices.contains(room.game.current_number())},
                           {"right", player->last_right},
                           {"points", player->last_points},
                           {"score", player->score},
                           {"place", room.game.place_of(*player)},
                           {"rightChoice", question.right_choice},
                           {"leaderboard", leaderboard},
                           {"teams", teams},
                           {"last", !room.game.has_next_question()}}));
  }
  tell_watchers(room, text_of({{"kind", "questionEnd"},
                               {"question", room.game.current_number()},
                               {"rightChoice", question.right_choice},
                               {"choiceCounts", room.game.choice_counts()},
                               {"leaderboard", leaderboard},
                               {"teams", teams},
                               {"last", !room.game.has_next_question()}}));
}

// Finishes the game, tells every page and removes the room; `room` is gone when this returns.
void ClassRoom::end_game(Room& room) {
  // Closing first brings in the answers still queued and sends the last question's results before
  // the final standings are taken.
  if (room.game.phase() == LiveGame::Phase::asking) close_question(room);
  room.timer.cancel();
  room.game.finish();
  // Stored before the pages are told: if the database fails here, no page hears that the game is
  // over and the room stays open.
  store_.end_game(room.game.id(), now_ms());
  const auto standings = room.game.standings();
  const json podium = standings_json(standings, 3);
  const json teams = standings_json(room.game.team_standings(), max_teams);
  for (auto& [id, weak] : room.students) {
    auto student = weak.lock();
    const LivePlayer* player = room.game.player(id);
    if (!student || player == nullptr) continue;
    student->send(text_of({{"kind", "gameOver"},
                           {"podium", podium},
                           {"teams", teams},
                           {"score", player->score},
                           {"place", room.game.place_of(*player)},
                           {"players", room.game.players().size()}}));
    // join() refuses a page that still has a player id, so clearing it lets the same page enter
    // another game.
    student->player_id = 0;
    student->game_code.clear();
  }
  tell_watchers(room, text_of({{"kind", "gameOver"},
                               {"game", room.game.id()},
                               {"podium", podium},
                               {"teams", teams},
                               {"players", room.game.players().size()}}));
  for (const auto& weak : room.watchers)
    if (auto watcher = weak.lock()) watcher->game_code.clear();
  // Last of all, because this destroys the room and its timer.
  games_.erase(room.game.code());
}

// Marks a student absent but keeps the player, so that rejoin() can find score and token again. A
// watcher needs nothing here, as its weak pointer expires. A page whose game has ended, or whose
// player moved to another page, has no code left and is passed over.
void ClassRoom::disconnected(const std::shared_ptr<Connection>& connection) {
  Room* room = room_of(*connection);
  if (room == nullptr) return;
  if (connection->player_id != 0) {
    if (LivePlayer* player = room->game.player(connection->player_id)) player->connected = false;
    tell_players_list(*room);
    // The one still to answer may have been the last who had not.
    if (room->game.phase() == LiveGame::Phase::asking && room->game.everyone_answered())
      close_question(*room);
  }
}

}  // namespace tw::classroom
