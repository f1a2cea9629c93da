/*
 * Turns one parsed request into one complete response and keeps nothing between requests.
 * answer_http turns away methods other than GET and HEAD, hands paths under /api/ to teacher_api
 * together with the decoded query, and treats the rest as files that site_file looks up under one
 * of two root folders. teacher_api checks the key before it touches the store, then picks a report
 * and shapes it as JSON or CSV. Both paths end in response(), which gives every answer the same
 * set of headers.
 */
#include "classroom/http_routes.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "classroom/class_reports.h"
#include "classroom/site_files.h"

namespace tw::classroom {

namespace http = boost::beast::http;
using nlohmann::json;

namespace {

// Splits the part after '?' at each '&' and decodes key and value separately, after the split, so
// an encoded '&' or '=' stays inside its value. "/api/report?key=abc&game=12" gives key=abc and
// game=12. A pair without '=' gets an empty value, a pair that does not decode is dropped, and of
// two equal keys the last one wins.
std::map<std::string, std::string> query_of(std::string_view target) {
  std::map<std::string, std::string> query;
  const auto mark = target.find('?');
  if (mark == std::string_view::npos) return query;
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const auto equals = pair.find('=');
    const auto key = percent_decoded(pair.substr(0, equals));
    const auto value =
        percent_decoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    if (key && value) query[*key] = *value;
    // substr(0, npos) has already taken the whole remainder as the last pair; without this break,
    // amp + 1 would wrap to 0 and the loop would read the same pair forever.
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return query;
}

// Common end of every answer: status, headers, then body. HTTP version and keep-alive follow the
// request, so the connection is treated as the client asked.
HttpResponse response(const HttpRequest& request, http::status status, std::string content_type,
                      std::string body) {
  HttpResponse out{status, request.version()};
  out.set(http::field::server, "tarnwick-class");
  out.set(http::field::content_type, content_type);
  out.set("X-Content-Type-Options", "nosniff");
  out.set("Referrer-Policy", "no-referrer");
  // Pages may load only from this server; ws: and wss: are listed for the live connection, and
  // data: lets pages show images built inline. A page that needs another origin is blocked by the
  // browser until this line allows it.
  out.set("Content-Security-Policy",
          "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:");
  out.keep_alive(request.keep_alive());
  out.body() = std::move(body);
  // Sets Content-Length from the body, so it has to come after the body is in place.
  out.prepare_payload();
  return out;
}

HttpResponse text(const HttpRequest& request, http::status status, const std::string& message) {
  return response(request, status, "text/plain; charset=utf-8", message + "\n");
}

json report_json(const GameReport& report) {
  json questions = json::array(), students = json::array(), answers = json::array();
  for (const auto& q : report.questions)
    questions.push_back({{"number", q.number},
                         {"prompt", q.prompt},
                         {"rightAnswer", q.right_answer},
                         {"answered", q.answered},
                         {"right", q.right},
                         {"mostChosenWrong", q.most_chosen_wrong},
                         {"mostChosenWrongCount", q.most_chosen_wrong_count}});
  for (const auto& s : report.students)
    students.push_back({{"name", s.name},
                        {"team", s.team},
                        {"answered", s.answered},
                        {"right", s.right},
                        {"timeMs", s.time_ms},
                        {"score", s.score}});
  // Answers carry only a player's id, so the names are indexed once here. An id with no player row
  // gives an empty name through operator[], not an error.
  std::map<std::int64_t, std::string> names;
  for (const auto& p : report.players) names[p.id] = p.name;
  for (const auto& a : report.answers)
    answers.push_back({{"question", a.question},
                       {"student", names[a.player]},
                       {"choice", a.choice},
                       {"right", a.right},
                       {"answeredMs", a.answered_ms},
                       {"elapsedMs", a.elapsed_ms},
                       {"points", a.points}});
  const GameRow& g = report.game;
  return {{"game",
           {{"id", g.id},
            {"code", g.code},
            {"questionKind", g.kind},
            {"seconds", g.seconds},
            {"teams", g.teams},
            {"createdMs", g.created_ms},
            {"ended", g.ended_ms.has_value()}}},
          {"questions", questions},
          {"students", students},
          {"answers", answers}};
}

json missed_json(const std::vector<MissedItem>& items) {
  json list = json::array();
  for (const auto& item : items)
    list.push_back({{"questionKind", item.kind},
                    {"prompt", item.prompt},
                    {"rightAnswer", item.right_answer},
                    {"chapter", item.chapter},
                    {"page", item.page},
                    {"answered", item.answered},
                    {"missed", item.missed}});
  return list;
}

// Compact JSON with non-ASCII text left as UTF-8. The replace handler puts U+FFFD in place of
// invalid bytes; the default handler would throw, and one badly encoded name would cost the whole
// report.
std::string dumped(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The file name goes into the header unescaped, so callers must pass plain names: here either a
// constant or one built from a game number already checked to be digits.
HttpResponse csv(const HttpRequest& request, const std::string& file_name, std::string body) {
  HttpResponse out =
      response(request, http::status::ok, "text/csv; charset=utf-8", std::move(body));
  out.set(http::field::content_disposition, "attachment; filename=\"" + file_name + "\"");
  return out;
}

// The key is checked first, so without it even an unknown /api/ path answers 403. The routes that
// need no game come next; whatever is left must name a game that exists before its path is
// compared. StoreError from the first group passes up to answer_http, which answers 503.
HttpResponse teacher_api(const HttpRequest& request, ClassRoom& room, std::string_view path,
                         const std::map<std::string, std::string>& query) {
  const auto key = query.find("key");
  if (key == query.end() || !room.secret().matches(key->second))
    return text(request, http::status::forbidden, "the reports need the teacher's link");
  if (path == "/api/games") {
    json list = json::array();
    for (const GameRow& g : room.store().games())
      list.push_back({{"id", g.id},
                      {"code", g.code},
                      {"questionKind", g.kind},
                      {"createdMs", g.created_ms},
                      {"ended", g.ended_ms.has_value()}});
    return response(request, http::status::ok, "application/json", dumped(list));
  }
  // This route and its CSV twin pass the same 50, so the page and the download show the same list.
  if (path == "/api/missed")
    return response(request, http::status::ok, "application/json",
                    dumped(missed_json(most_missed(room.store(), 50))));
  if (path == "/api/missed.csv")
    return csv(request, "missed.csv", missed_csv(most_missed(room.store(), 50)));
  const auto game = query.find("game");
  std::int64_t id = 0;
  // Digits only and at most 18 of them: the largest 64-bit value has 19 digits, so std::stoll
  // below can neither overflow nor meet a sign or a space. An empty value is refused here because
  // stoll would throw on it.
  if (game == query.end() || game->second.empty() || game->second.size() > 18 ||
      game->second.find_first_not_of("0123456789") != std::string::npos)
    return text(request, http::status::bad_request, "name the game: ?game=NUMBER");
  id = std::stoll(game->second);
  GameReport report;
  try {
    report = game_report(room.store(), id);
  } catch (const StoreError&) {
    return text(request, http::status::not_found, "there is no game " + game->second);
  }
  if (path == "/api/report")
    return response(request, http::status::ok, "application/json", dumped(report_json(report)));
  if (path == "/api/report.csv") {
    const auto part = query.find("part");
    // Without a part the questions table is sent.
    const std::string which = part == query.end() ? "questions" : part->second;
    if (which == "questions")
      return csv(request, "game-" + game->second + "-questions.csv", questions_csv(report));
    if (which == "students")
      return csv(request, "game-" + game->second + "-students.csv", students_csv(report));
    return text(request, http::status::bad_request, "part must be questions or students");
  }
  return text(request, http::status::not_found, "no such report");
}

}  // namespace

HttpResponse answer_http(const HttpRequest& request, ClassRoom& room,
                         const std::filesystem::path& site_dir,
                         const std::filesystem::path& browser_dir) {
  if (request.method() != http::verb::get && request.method() != http::verb::head)
    return text(request, http::status::method_not_allowed, "only GET is served here");
  const std::string_view target(request.target().data(), request.target().size());
  // Both views point into the request, which outlives this call. With no '?' find gives npos and
  // the path is the whole target.
  const std::string_view path = target.substr(0, target.find('?'));
  try {
    // rfind with position 0 tests only the start of the path, so "/x/api/" does not match.
    if (path.rfind("/api/", 0) == 0) return teacher_api(request, room, path, query_of(target));
  } catch (const StoreError& error) {
    return text(request, http::status::service_unavailable,
                std::string("the class database failed: ") + error.what());
  }
  // The file target keeps its query unless one of the short names below replaces it. "/play"
  // becomes "/play/" first, so that the prefix test after it catches both forms.
  std::string file_target(target);
  std::filesystem::path root = site_dir;
  if (path == "/teacher") file_target = "/teacher.html";
  if (path == "/report") file_target = "/report.html";
  if (path == "/play") file_target = "/play/";
  if (file_target.rfind("/play/", 0) == 0) {
    if (browser_dir.empty())
      return text(request, http::status::not_found,
                  "the browser version of Tarnwick is not installed with this server");
    root = browser_dir;
    // Removes "/play" but keeps the slash: "/play/app.js" becomes "/app.js" under the browser
    // folder.
    file_target.erase(0, 5);
  }
  std::string refusal;
  const auto file = site_file(root, file_target, refusal);
  // site_file explains a failure through refusal; the exact text "not found" selects 404 and other
  // reasons give 403, so that wording must stay in step with it.
  if (!file)
    return text(request, refusal == "not found" ? http::status::not_found : http::status::forbidden,
                refusal);
  std::ifstream in(file->path, std::ios::binary);
  std::ostringstream body;
  body << in.rdbuf();
  HttpResponse out = response(request, http::status::ok, file->content_type, body.str());
  // The body is cleared only after response() has set Content-Length, so HEAD reports the size
  // that GET would send.
  if (request.method() == http::verb::head) out.body().clear();
  return out;
}

}  // namespace tw::classroom
