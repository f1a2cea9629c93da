#pragma once
// One game in play, in memory: its questions, its players and their scores, the question being
// asked and its clock. It only decides; the server keeps each decision in the database before it
// tells anyone, and passes the time in (milliseconds of the server's clock).

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classroom/class_store.h"
#include "classroom/client_messages.h"
#include "classroom/question_bank.h"

namespace tw::classroom {

struct LivePlayer {
  std::int64_t id = 0;  // the database's
  std::string name, team, token;
  int score = 0;
  int right = 0;
  bool connected = true;
  std::map<int, int> choices;  // question -> choice
  int pending_question = 0;    // an answer being written to the database, not yet taken
  bool last_right = false;
  int last_points = 0;
};

struct Standing {
  std::string name;  // a player's or a team's
  int score = 0;
  int place = 0;  // 1 for the best; equal scores share a place
};

class LiveGame {
 public:
  enum class Phase { lobby, asking, showing_result, over };

  LiveGame(std::int64_t id, std::string code, std::vector<ClassQuestion> questions, int seconds,
           std::vector<std::string> teams, int max_players);

  std::int64_t id() const { return id_; }
  const std::string& code() const { return code_; }
  Phase phase() const { return phase_; }
  int seconds() const { return seconds_; }
  const std::vector<std::string>& teams() const { return teams_; }
  const std::vector<ClassQuestion>& questions() const { return questions_; }
  int question_count() const { return static_cast<int>(questions_.size()); }
  int current_number() const { return number_; }  // 0 before the first
  const ClassQuestion& current() const {
    return questions_.at(static_cast<std::size_t>(number_ - 1));
  }
  std::int64_t question_started_ms() const { return started_ms_; }
  std::int64_t ms_left(std::int64_t now_ms) const;

  // A refusal for a name taken (any case), a team that is not one of the game's, or a full game.
  std::optional<Refusal> check_join(const std::string& name, const std::string& team) const;
  LivePlayer& add_player(std::int64_t id, const std::string& name, const std::string& team,
                         const std::string& token);
  LivePlayer* player_with_token(const std::string& token);
  LivePlayer* player(std::int64_t id);
  const std::deque<LivePlayer>& players() const { return players_; }
  int connected_count() const;

  bool has_next_question() const { return number_ < question_count(); }
  void open_next_question(std::int64_t now_ms);

  // The answer as it is to be kept, or why it is refused: no question open, another question,
  // after its time, a second answer, a choice the question does not have.
  std::variant<AnswerRow, Refusal> check_answer(const LivePlayer& player,
                                                const AnswerMessage& answer,
                                                std::int64_t now_ms) const;
  void take_answer(LivePlayer& player, const AnswerRow& answer);
  int answered_count() const;
  bool everyone_answered() const;          // every connected player
  std::vector<int> choice_counts() const;  // of the current question

  void close_question();
  void finish() { phase_ = Phase::over; }

  // Players by score, best first; the leaderboard shows the first five, the end the first three.
  std::vector<Standing> standings() const;
  std::vector<Standing> team_standings() const;  // empty without teams
  int place_of(const LivePlayer& player) const;

 private:
  std::int64_t id_;
  std::string code_;
  std::vector<ClassQuestion> questions_;
  int seconds_;
  std::vector<std::string> teams_;
  int max_players_;
  std::deque<LivePlayer> players_;  // a deque: a player keeps its place as others join
  Phase phase_ = Phase::lobby;
  int number_ = 0;
  std::int64_t started_ms_ = 0;
};

// Points for a right answer: 500 for being right and up to 500 more for speed, falling evenly to
// nothing at the end of the time.
int points_for(bool right, int elapsed_ms, int seconds);

}  // namespace tw::classroom
