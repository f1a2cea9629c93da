/*
 * Turns a browser's text into one typed message or a refusal saying what is wrong.
 * parse_client_message checks the length, the JSON and the "kind", then has the field helpers
 * check what that kind needs. Each helper returns either a value or a Refusal, which its caller
 * passes straight up, so a message with several mistakes is told of the first one. Nothing is kept
 * between calls, and fields a kind does not use are ignored.
 */
#include "classroom/client_messages.h"

#include <nlohmann/json.hpp>

#include "console/cp437.h"

namespace tw::classroom {

namespace {

using nlohmann::json;

Refusal refuse(std::string reason) { return Refusal{std::move(reason)}; }

// The string field `key`, or a refusal naming it.
std::variant<std::string, Refusal> string_field(const json& message, const char* key,
                                                std::size_t max_bytes) {
  const auto found = message.find(key);
  if (found == message.end() || !found->is_string())
    return refuse(std::string("\"") + key + "\" is missing or is not a string");
  // A reference into the message, so an overlong string is measured, in bytes, before it is
  // copied.
  const std::string& value = found->get_ref<const std::string&>();
  if (value.size() > max_bytes)
    return refuse(std::string("\"") + key + "\" is too long (at most " + std::to_string(max_bytes) +
                  " bytes)");
  return value;
}

// 20 passes but 20.0 does not, since the JSON library keeps it as a floating-point number.
std::variant<int, Refusal> whole_field(const json& message, const char* key, int low, int high) {
  const auto found = message.find(key);
  if (found == message.end() || !found->is_number_integer())
    return refuse(std::string("\"") + key + "\" is missing or is not a whole number");
  // Compared as long long before it is narrowed: 4294967297 cast straight to int would become 1.
  // An unsigned number too big even for long long comes out negative, and the range test refuses
  // it as long as low is 0 or more.
  const auto value = found->get<long long>();
  if (value < low || value > high)
    return refuse(std::string("\"") + key + "\" must be from " + std::to_string(low) + " to " +
                  std::to_string(high));
  return static_cast<int>(value);
}

// The code stays text so that leading zeros survive, as in "004217". The limit of 16 bytes is
// above six so that a code of seven digits is told the rule and not just that it is too long.
std::variant<std::string, Refusal> game_code(const json& message) {
  auto code = string_field(message, "code", 16);
  if (auto* refusal = std::get_if<Refusal>(&code)) return *refusal;
  const std::string& text = std::get<std::string>(code);
  if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return refuse("the game code is six digits");
  return text;
}

// The kind, the number of questions and the seconds must be present. Chapters and teams may be
// left out, which leaves their lists empty.
std::variant<ClientMessage, Refusal> parse_create(const json& message) {
  CreateGameMessage create;
  auto kind = string_field(message, "questionKind", 32);
  if (auto* refusal = std::get_if<Refusal>(&kind)) return *refusal;
  const auto named = kind_named(std::get<std::string>(kind));
  if (!named)
    return refuse(
        "\"questionKind\" must be who-said-it, true-or-false, missing-word or "
        "word-from-meaning");
  create.kind = *named;
  auto count = whole_field(message, "questions", min_questions, max_questions);
  if (auto* refusal = std::get_if<Refusal>(&count)) return *refusal;
  create.questions = std::get<int>(count);
  auto seconds = whole_field(message, "seconds", min_seconds, max_seconds);
  if (auto* refusal = std::get_if<Refusal>(&seconds)) return *refusal;
  create.seconds = std::get<int>(seconds);
  if (const auto chapters = message.find("chapters"); chapters != message.end()) {
    // An empty list passes and means the same as no list: every chapter.
    if (!chapters->is_array() || chapters->size() > chapter_count)
      return refuse("\"chapters\" must be a list of chapter numbers from 1 to 6");
    for (const json& chapter : *chapters) {
      // The type is tested first because get would throw on a string or a list.
      if (!chapter.is_number_integer() || chapter.get<long long>() < 1 ||
          chapter.get<long long>() > chapter_count)
        return refuse("\"chapters\" must be a list of chapter numbers from 1 to 6");
      create.chapters.push_back(chapter.get<int>());
    }
  }
  if (const auto teams = message.find("teams"); teams != message.end()) {
    // No teams or at least two: an empty list passes, a list of one is refused.
    if (!teams->is_array() || teams->size() == 1 || teams->size() > max_teams)
      return refuse("\"teams\" must be a list of 2 to 8 team names");
    for (const json& team : *teams) {
      if (!team.is_string()) return refuse("a team name must be text");
      auto name = checked_name(team.get<std::string>(), "a team name");
      if (auto* refusal = std::get_if<Refusal>(&name)) return *refusal;
      // Compares the names as checked_name trimmed them, so "Red" and " Red " clash, while "Red"
      // and "red" are two teams.
      for (const std::string& other : create.teams)
        if (other == std::get<std::string>(name)) return refuse("two teams have the same name");
      create.teams.push_back(std::get<std::string>(name));
    }
  }
  return create;
}

}  // namespace

std::variant<std::string, Refusal> checked_name(std::string_view name, std::string_view what) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return refuse(std::string(what) + " is empty");
  // For two blanks, "Ann" and two blanks, first is 2 and the last letter is at 4, so 4 - 2 + 1 = 3
  // bytes are kept. Blanks inside the name stay.
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  int characters = 0;
  // The loop has no step of its own: next_utf8 moves at past the character it reads.
  for (std::size_t at = 0; at < name.size();) {
    const auto c = next_utf8(name, at);
    if (!c) return refuse(std::string(what) + " is not valid UTF-8 text");
    // Covers the control characters on both sides of the printable ASCII range. A tab is among
    // them, and since trimming drops spaces alone, a tab at either end is refused.
    if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0))
      return refuse(std::string(what) + " holds a control character");
    ++characters;
  }
  // Counts code points and not bytes, so an accented letter stored in two bytes is one character.
  // The blanks trimmed above are not counted.
  if (characters > max_name_characters)
    return refuse(std::string(what) + " is longer than " + std::to_string(max_name_characters) +
                  " characters");
  return std::string(name);
}

std::variant<ClientMessage, Refusal> parse_client_message(std::string_view text) {
  // Refused before any parsing is done. The transport reads up to 64 KiB, so a message between the
  // two limits gets this answer and its connection goes on.
  if (text.size() > max_message_bytes)
    return refuse("the message is longer than " + std::to_string(max_message_bytes) + " bytes");
  // The false turns exceptions off: bad JSON gives a discarded value, tested next.
  const json message = json::parse(text.begin(), text.end(), nullptr, false);
  if (message.is_discarded()) return refuse("the message is not valid JSON");
  // A list or a bare number is valid JSON but has no fields to look up.
  if (!message.is_object()) return refuse("the message is not a JSON object");
  const auto kind_field = message.find("kind");
  if (kind_field == message.end() || !kind_field->is_string())
    return refuse("the message has no \"kind\"");
  const std::string& kind = kind_field->get_ref<const std::string&>();

  if (kind == "join") {
    auto code = game_code(message);
    if (auto* refusal = std::get_if<Refusal>(&code)) return *refusal;
    // 256 bytes leave room for twenty characters of up to four bytes each and some blanks;
    // checked_name then applies the real limit.
    auto raw_name = string_field(message, "name", 256);
    if (auto* refusal = std::get_if<Refusal>(&raw_name)) return *refusal;
    auto name = checked_name(std::get<std::string>(raw_name), "the name");
    if (auto* refusal = std::get_if<Refusal>(&name)) return *refusal;
    JoinMessage join{std::get<std::string>(code), std::get<std::string>(name), {}};
    // Without the field the team stays empty. With it only the type and length are checked, as the
    // game's own teams are not known here.
    if (message.contains("team")) {
      auto team = string_field(message, "team", 256);
      if (auto* refusal = std::get_if<Refusal>(&team)) return *refusal;
      join.team = std::get<std::string>(team);
    }
    return join;
  }
  if (kind == "rejoin") {
    auto code = game_code(message);
    if (auto* refusal = std::get_if<Refusal>(&code)) return *refusal;
    auto token = string_field(message, "token", 64);
    if (auto* refusal = std::get_if<Refusal>(&token)) return *refusal;
    return RejoinMessage{std::get<std::string>(code), std::get<std::string>(token)};
  }
  if (kind == "answer") {
    // Checked against the most questions any game may have, not against this game's number, which
    // is not known here.
    auto question = whole_field(message, "question", 1, max_questions);
    if (auto* refusal = std::get_if<Refusal>(&question)) return *refusal;
    // Choices count from 0, so this allows four.
    auto choice = whole_field(message, "choice", 0, 3);
    if (auto* refusal = std::get_if<Refusal>(&choice)) return *refusal;
    return AnswerMessage{std::get<int>(question), std::get<int>(choice)};
  }
  if (kind == "teacher") {
    auto secret = string_field(message, "secret", 64);
    if (auto* refusal = std::get_if<Refusal>(&secret)) return *refusal;
    return TeacherMessage{std::get<std::string>(secret)};
  }
  if (kind == "create") return parse_create(message);
  if (kind == "watch") {
    auto code = game_code(message);
    if (auto* refusal = std::get_if<Refusal>(&code)) return *refusal;
    return WatchMessage{std::get<std::string>(code)};
  }
  // These three carry no game code or other field, so the kind alone makes the message.
  if (kind == "next") return NextQuestionMessage{};
  if (kind == "close") return CloseQuestionMessage{};
  if (kind == "end") return EndGameMessage{};
  // Shown as JSON text, cut short: a name of any bytes stays readable and short.
  const std::string shown =
      json(kind.substr(0, 32)).dump(-1, ' ', false, json::error_handler_t::replace);
  // Cutting at 32 bytes can split a character in two; the replace handler puts a substitute there,
  // where the default one would throw.
  return refuse("unknown kind of message " + shown);
}

}  // namespace tw::classroom
