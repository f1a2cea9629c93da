#pragma once
// What a browser may send the class server, checked before anything acts on it: each message is
// a JSON object with a "kind"; anything malformed, unknown, too long or out of range gets a
// refusal that says what is wrong, and the connection goes on.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "classroom/question_bank.h"

namespace tw::classroom {

inline constexpr std::size_t max_message_bytes = 4096;
inline constexpr int max_name_characters = 20;
inline constexpr int min_questions = 5, max_questions = 30;
inline constexpr int min_seconds = 10, max_seconds = 60;
inline constexpr int chapter_count = 6;
inline constexpr int max_teams = 8;

// A student joins game `code` under `name` (and `team`, where the game has teams).
struct JoinMessage {
  std::string code, name, team;
};
// A student whose connection dropped comes back with the token the join gave.
struct RejoinMessage {
  std::string code, token;
};
struct AnswerMessage {
  int question = 0;  // 1, 2, ...
  int choice = 0;    // 0-based
};
// The teacher's page proves itself with the secret of the teacher's link.
struct TeacherMessage {
  std::string secret;
};
struct CreateGameMessage {
  QuestionKind kind = QuestionKind::who_said_it;
  std::vector<int> chapters;  // empty: every chapter
  int questions = 10;
  int seconds = 20;
  std::vector<std::string> teams;  // empty: no teams
};
// The teacher's page (re)attaches to an open game.
struct WatchMessage {
  std::string code;
};
struct NextQuestionMessage {};   // ask the next question (the first one starts the game)
struct CloseQuestionMessage {};  // end the question before its time
struct EndGameMessage {};

using ClientMessage =
    std::variant<JoinMessage, RejoinMessage, AnswerMessage, TeacherMessage, CreateGameMessage,
                 WatchMessage, NextQuestionMessage, CloseQuestionMessage, EndGameMessage>;

struct Refusal {
  std::string reason;  // for the person: what is wrong and what is allowed
};

std::variant<ClientMessage, Refusal> parse_client_message(std::string_view text);

// The name as it is kept: blanks at either end dropped. A refusal when it is empty, longer than
// 20 characters, not UTF-8, or holds a control character.
std::variant<std::string, Refusal> checked_name(std::string_view name, std::string_view what);

}  // namespace tw::classroom
