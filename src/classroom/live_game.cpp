/*
 * Holds the rules of one game: who may join, when an answer counts, what it earns and how scores
 * are ranked. Changes come in pairs, a const check that returns a refusal or a result and a later
 * call that applies it: check_join before add_player, check_answer before take_answer.
 * open_next_question and close_question move the phase, and number_, phase_ and started_ms_ decide
 * what the checks accept. The applying calls do not check again, so callers must keep the order.
 */
#include "classroom/live_game.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tw::classroom {

namespace {

std::string folded(const std::string& name) {
  std::string out = name;
  // tolower is undefined for negative values, and char may be signed, hence the cast to unsigned
  // char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Places by score: equal scores share the place of the first of them.
std::vector<Standing> ranked(std::vector<Standing> standings) {
  // The stable sort keeps players with equal scores in the order they joined, so the list does not
  // shuffle between calls.
  std::stable_sort(standings.begin(), standings.end(),
                   [](const Standing& a, const Standing& b) { return a.score > b.score; });
  // Scores 100, 80, 80, 50 get places 1, 2, 2, 4: a tie copies the place above it, and the next
  // lower score takes its index plus one.
  for (std::size_t i = 0; i < standings.size(); ++i)
    standings[i].place = i > 0 && standings[i].score == standings[i - 1].score
                             ? standings[i - 1].place
                             : static_cast<int>(i) + 1;
  return standings;
}

}  // namespace

// With 20 seconds, a right answer after 5000 ms has 0.75 of the time left and earns 500 + 375 =
// 875; at once it earns 1000, at the limit 500. The clamp keeps the result within 500 to 1000, and
// adding 0.5 rounds to the nearest point.
int points_for(bool right, int elapsed_ms, int seconds) {
  if (!right) return 0;
  const double limit_ms = seconds * 1000.0;
  const double left = std::clamp(1.0 - elapsed_ms / limit_ms, 0.0, 1.0);
  return 500 + static_cast<int>(500.0 * left + 0.5);
}

LiveGame::LiveGame(std::int64_t id, std::string code, std::vector<ClassQuestion> questions,
                   int seconds, std::vector<std::string> teams, int max_players)
    : id_(id),
      code_(std::move(code)),
      questions_(std::move(questions)),
      seconds_(seconds),
      teams_(std::move(teams)),
      max_players_(max_players) {}

// Zero in every phase but asking. For a 20 second question started at 10000, a clock of 25000
// leaves 5000.
std::int64_t LiveGame::ms_left(std::int64_t now_ms) const {
  if (phase_ != Phase::asking) return 0;
  return std::max<std::int64_t>(0, started_ms_ + seconds_ * 1000LL - now_ms);
}

// Joining is open in every phase but over, so a student can come in during a question. The limit
// counts everyone who has joined, connected or not.
std::optional<Refusal> LiveGame::check_join(const std::string& name,
                                            const std::string& team) const {
  if (phase_ == Phase::over) return Refusal{"this game has ended"};
  if (static_cast<int>(players_.size()) >= max_players_)
    return Refusal{"the game is full (" + std::to_string(max_players_) + " players)"};
  for (const LivePlayer& player : players_)
    if (folded(player.name) == folded(name))
      return Refusal{"the name is already taken in this game: choose another"};
  // A game without teams takes only an empty team; a game with teams needs an exact match.
  if (teams_.empty()) {
    if (!team.empty()) return Refusal{"this game has no teams"};
  } else if (std::find(teams_.begin(), teams_.end(), team) == teams_.end()) {
    return Refusal{"choose one of the game's teams"};
  }
  return std::nullopt;
}

// Assumes check_join has passed. The returned reference stays valid as more players are added,
// since push_back on a deque does not move its elements.
LivePlayer& LiveGame::add_player(std::int64_t id, const std::string& name, const std::string& team,
                                 const std::string& token) {
  LivePlayer player;
  player.id = id;
  player.name = name;
  player.team = team;
  player.token = token;
  players_.push_back(std::move(player));
  return players_.back();
}

LivePlayer* LiveGame::player_with_token(const std::string& token) {
  for (LivePlayer& player : players_)
    if (player.token == token) return &player;
  return nullptr;
}

LivePlayer* LiveGame::player(std::int64_t id) {
  for (LivePlayer& player : players_)
    if (player.id == id) return &player;
  return nullptr;
}

int LiveGame::connected_count() const {
  return static_cast<int>(
      std::count_if(players_.begin(), players_.end(), [](const auto& p) { return p.connected; }));
}

// Call only while has_next_question() holds: past the last question current() would throw. The
// last result is cleared so that a student who gives no answer is not shown the points of the
// question before.
void LiveGame::open_next_question(std::int64_t now_ms) {
  ++number_;
  started_ms_ = now_ms;
  phase_ = Phase::asking;
  for (LivePlayer& player : players_) {
    player.last_right = false;
    player.last_points = 0;
  }
}

// Changes nothing, so the row can be stored before take_answer applies it. The phase test comes
// first because in the lobby number_ is 0 and current() would throw. pending_question blocks a
// second answer while the first is still being written.
std::variant<AnswerRow, Refusal> LiveGame::check_answer(const LivePlayer& player,
                                                        const AnswerMessage& answer,
                                                        std::int64_t now_ms) const {
  if (phase_ != Phase::asking || answer.question != number_)
    return Refusal{"question " + std::to_string(answer.question) + " is not being asked"};
  if (player.choices.contains(number_) || player.pending_question == number_)
    return Refusal{"question " + std::to_string(number_) + " is already answered"};
  const auto elapsed = now_ms - started_ms_;
  // An answer exactly at the limit still counts: with 20 seconds, 20000 ms is accepted and 20001
  // is refused.
  if (elapsed > seconds_ * 1000LL)
    return Refusal{"the time for question " + std::to_string(number_) + " is over"};
  const ClassQuestion& question = current();
  // Choices count from 0 inside and from 1 in the message.
  if (answer.choice < 0 || answer.choice >= static_cast<int>(question.choices.size()))
    return Refusal{"question " + std::to_string(number_) + " has no choice " +
                   std::to_string(answer.choice + 1)};
  const bool right = answer.choice == question.right_choice;
  // A clock that steps backwards would give a negative time; it is kept as 0.
  const int elapsed_ms = static_cast<int>(std::max<std::int64_t>(0, elapsed));
  return AnswerRow{number_,
                   player.id,
                   answer.choice,
                   right,
                   now_ms,
                   elapsed_ms,
                   points_for(right, elapsed_ms, seconds_)};
}

// Apply each row once, as the points are added to the score. The choice is filed under the row's
// own question number, not under number_.
void LiveGame::take_answer(LivePlayer& player, const AnswerRow& answer) {
  player.pending_question = 0;
  player.choices[answer.question] = answer.choice;
  player.last_right = answer.right;
  player.last_points = answer.points;
  player.score += answer.points;
  if (answer.right) ++player.right;
}

int LiveGame::answered_count() const {
  return static_cast<int>(std::count_if(players_.begin(), players_.end(), [&](const auto& p) {
    return p.choices.contains(number_);
  }));
}

// Answers still pending do not count, and neither do players who are away. With nobody connected
// the result is false, so an empty room does not pass for a finished one.
bool LiveGame::everyone_answered() const {
  bool anyone = false;
  for (const LivePlayer& player : players_) {
    if (!player.connected) continue;
    anyone = true;
    if (!player.choices.contains(number_)) return false;
  }
  return anyone;
}

std::vector<int> LiveGame::choice_counts() const {
  // Before the first question there is no current() to ask, so the list is empty.
  std::vector<int> counts(number_ > 0 ? current().choices.size() : 0, 0);
  for (const LivePlayer& player : players_) {
    const auto found = player.choices.find(number_);
    if (found != player.choices.end() && found->second < static_cast<int>(counts.size()))
      ++counts[static_cast<std::size_t>(found->second)];
  }
  return counts;
}

// Closing the last question goes straight to over, without showing_result.
void LiveGame::close_question() {
  phase_ = has_next_question() ? Phase::showing_result : Phase::over;
}

std::vector<Standing> LiveGame::standings() const {
  std::vector<Standing> all;
  for (const LivePlayer& player : players_) all.push_back({player.name, player.score, 0});
  return ranked(std::move(all));
}

// A team's score is the sum over its players, so a larger team can gather more; a team without
// players is listed with 0.
std::vector<Standing> LiveGame::team_standings() const {
  std::vector<Standing> all;
  for (const std::string& team : teams_) {
    int score = 0;
    for (const LivePlayer& player : players_)
      if (player.team == team) score += player.score;
    all.push_back({team, score, 0});
  }
  return ranked(std::move(all));
}

// Counts only strictly better scores, which gives the same places as ranked(): with 100, 80, 80,
// 50 the last player has three above and is fourth.
int LiveGame::place_of(const LivePlayer& player) const {
  int better = 0;
  for (const LivePlayer& other : players_)
    if (other.score > player.score) ++better;
  return better + 1;
}

}  // namespace tw::classroom
