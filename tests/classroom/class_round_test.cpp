// The class server end to end: the real tarnwick-class process, a teacher's page and students as
// real WebSocket clients. A whole round, a student dropping and coming back, the refusals of bad
// input, and a server killed mid-game whose report still holds every acknowledged answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/class_server_process.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Connects, proves itself with the server's key and creates a game from `round`. If no game is
// made, `code` stays empty and `game` stays 0.
struct Teacher {
  ClassClient client;
  std::string code;
  std::int64_t game = 0;
  // The checks are EXPECTs because gtest's fatal ones cannot be used in a constructor.
  Teacher(const ClassServerProcess& server, const json& round) : client(server.port) {
    // This has to be accepted before the "create" message, which the server refuses from any
    // connection but the teacher's page.
    client.send({{"kind", "teacher"}, {"secret", server.key}});
    EXPECT_FALSE(client.wait_for("teacher").is_null());
    // Works on a copy, since `round` is constant and holds only the game's settings; the kind of
    // message is added here.
    json create = round;
    create["kind"] = "create";
    client.send(create);
    const json watching = client.wait_for("watching");
    EXPECT_FALSE(watching.is_null()) << "no game made";
    // Stops before the two lookups below, which need an object and not a null value.
    if (watching.is_null()) return;
    code = watching["code"];
    game = watching["game"];
  }
};

// The fields of a "create" message without its kind, which Teacher adds.
const json five_quotations = {{"questionKind", "who-said-it"}, {"questions", 5}, {"seconds", 30}};

// Hands back the next message whatever its kind, so a caller can look at a refusal as well as at
// "joined". If no message comes, the result is a null json.
json join(ClassClient& student, const std::string& code, const std::string& name) {
  student.send({{"kind", "join"}, {"code", code}, {"name", name}});
  return student.next().value_or(json());
}

TEST(ClassRound, ThreeStudentsPlayFiveQuestionsOneDroppingAndTheReportHoldsTheirAnswers) {
  // Declared before the server and so destroyed after it: the folder outlasts the process object
  // that was started on it.
  TempDir home("class-round");
  ClassServerProcess server;
  ASSERT_TRUE(server.start(home.path)) << server.output();
  Teacher teacher(server, five_quotations);
  ASSERT_EQ(teacher.code.size(), 6u);

  // Held by pointer, so that one student's client can be replaced in mid-game by a fresh
  // connection.
  std::vector<std::unique_ptr<ClassClient>> students;
  // `students`, `names` and `tokens` share their index: 2 is Cal in all three.
  std::vector<std::string> names = {"Ann", "Bea", "Cal"}, tokens;
  for (const std::string& name : names) {
    students.push_back(std::make_unique<ClassClient>(server.port));
    const json joined = join(*students.back(), teacher.code, name);
    ASSERT_EQ(joined["kind"], "joined") << joined;
    tokens.push_back(joined["token"]);
  }

  std::map<std::pair<int, std::string>, int> given;  // (question, name) -> choice
  for (int number = 1; number <= 5; ++number) {
    teacher.client.send({{"kind", "next"}});
    // All three must have the question before anyone answers, because it ends as soon as the last
    // answer is in.
    for (std::size_t s = 0; s < students.size(); ++s) {
      const json question = students[s]->wait_for("question");
      ASSERT_EQ(question["number"], number) << question;
      ASSERT_EQ(question["choices"].size(), 4u);
    }
    if (number == 3) {  // Cal's phone locks, and Cal comes back with the score kept
      students[2]->drop();
      students[2] = std::make_unique<ClassClient>(server.port);
      // The token from the first "joined" identifies the returning student; no name is sent, and
      // the reply has to bring "Cal" back.
      students[2]->send({{"kind", "rejoin"}, {"code", teacher.code}, {"token", tokens[2]}});
      const json back = students[2]->wait_for("joined");
      ASSERT_EQ(back["name"], "Cal") << back;
      // The server sends the current question again after a rejoin. It must be question 3 still,
      // since nobody has answered it yet.
      const json question = students[2]->wait_for("question");
      ASSERT_EQ(question["number"], 3) << "comes back into the question in progress";
    }
    for (std::size_t s = 0; s < students.size(); ++s) {
      // Spreads the choices so that the three students always differ: question 1 gives Ann 1, Bea
      // 2 and Cal 3, and question 3 gives them 3, 0 and 1. A mix-up of students in the report
      // would therefore show.
      const int choice = static_cast<int>((number + s) % 4);
      students[s]->send({{"kind", "answer"}, {"question", number}, {"choice", choice}});
      // Waits for the acknowledgement before noting the answer as given, and before the next
      // student sends one.
      const json taken = students[s]->wait_for("answerTaken");
      ASSERT_EQ(taken["question"], number) << taken;
      given[{number, names[s]}] = choice;
    }
    // Everyone has answered: the question ends at once with each one's result and the board.
    for (auto& student : students) {
      const json result = student->wait_for("result");
      ASSERT_EQ(result["question"], number);
      EXPECT_LE(result["leaderboard"].size(), 5u);
      EXPECT_GE(result["place"], 1);
    }
    // Keeps the teacher in step with the round: the next "next" goes out only once this question
    // is known to be over.
    const json end = teacher.client.wait_for("questionEnd");
    EXPECT_EQ(end["choiceCounts"].size(), 4u);
  }
  // The sixth "next", after five questions, ends the game instead of asking another.
  teacher.client.send({{"kind", "next"}});
  const json over = teacher.client.wait_for("gameOver");
  ASSERT_FALSE(over.is_null());
  EXPECT_LE(over["podium"].size(), 3u);
  for (auto& student : students) EXPECT_FALSE(student->wait_for("gameOver").is_null());

  const HttpReply reply = http_get(
      server.port, "/api/report?game=" + std::to_string(teacher.game) + "&key=" + server.key);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const json report = json::parse(reply.body);
  EXPECT_TRUE(report["game"]["ended"]);
  // Three students times five questions, Cal's answers from both connections included.
  ASSERT_EQ(report["answers"].size(), 15u);
  // The lookup goes by question and name, so what Cal answered after coming back must stand under
  // the same name as before.
  for (const json& answer : report["answers"])
    EXPECT_EQ(answer["choice"], (given[{answer["question"], answer["student"]}])) << answer.dump();
  // The report counts right answers per question and per student; both add up the same fifteen
  // answers, so the totals must agree.
  int right = 0;
  for (const json& q : report["questions"]) right += q["right"].get<int>();
  int right_by_student = 0;
  for (const json& s : report["students"]) right_by_student += s["right"].get<int>();
  EXPECT_EQ(right, right_by_student);

  const HttpReply csv =
      http_get(server.port, "/api/report.csv?game=" + std::to_string(teacher.game) +
                                "&part=students&key=" + server.key);
  EXPECT_EQ(csv.content_type, "text/csv; charset=utf-8");
  // The comma makes the name a whole field of the table and not the start of a longer one.
  for (const std::string& name : names) EXPECT_NE(csv.body.find(name + ","), std::string::npos);
  EXPECT_EQ(http_get(server.port, "/api/games?key=wrong").status, 403);
}

// Each bad message gets its refusal, and the connection goes on (the next message is answered).
TEST(ClassRound, EveryBadMessageIsRefusedAndTheConnectionGoesOn) {
  TempDir home("class-refusals");
  ClassServerProcess server;
  // Two places, so that Ann and Bea fill the game and the next student is refused.
  ASSERT_TRUE(server.start(home.path, {"--max-players", "2"})) << server.output();
  Teacher teacher(server, five_quotations);
  // Ann is in the game from the start and Bea joins later; `third` comes when it is full, and
  // `stranger` never gets in.
  ClassClient ann(server.port), bea(server.port), third(server.port), stranger(server.port);
  ASSERT_EQ(join(ann, teacher.code, "Ann")["kind"], "joined");

  // The message is kept as text and not as json, so that a row can hold something that does not
  // parse.
  struct Case {
    ClassClient* from;
    std::string text;
    std::string reason;  // a part of the refusal
  };
  const std::string code = teacher.code;
  // The rows run in order, before any question is asked. Several sit just past a limit: 21 letters
  // where 20 are allowed, or "aNN" beside "Ann", which shows that names are compared without
  // regard to case. Ann's choice of 9 is refused for its range although question 1 is not open, so
  // the range is checked first.
  const std::vector<Case> cases = {
      {&stranger, "{not json", "not valid JSON"},
      {&stranger, "[1,2]", "not a JSON object"},
      {&stranger, R"({"kind":"dance"})", "unknown kind of message \"dance\""},
      {&stranger, std::string(5000, ' ') + "{}", "longer than 4096 bytes"},
      {&stranger, json({{"kind", "join"}, {"code", "12"}, {"name", "X"}}).dump(), "six digits"},
      {&stranger, json({{"kind", "join"}, {"code", code}, {"name", "   "}}).dump(), "is empty"},
      {&stranger, json({{"kind", "join"}, {"code", code}, {"name", std::string(21, 'x')}}).dump(),
       "longer than 20 characters"},
      {&stranger, json({{"kind", "join"}, {"code", code}, {"name", "aNN"}}).dump(),
       "already taken"},
      {&stranger, json({{"kind", "join"}, {"code", "000000"}, {"name", "Zed"}}).dump(),
       "no game is open"},
      {&stranger,
       json(
           {{"kind", "create"}, {"questionKind", "who-said-it"}, {"questions", 5}, {"seconds", 30}})
           .dump(),
       "only the teacher's page"},
      {&stranger, json({{"kind", "teacher"}, {"secret", "0123"}}).dump(), "not the teacher's link"},
      {&stranger, json({{"kind", "answer"}, {"question", 1}, {"choice", 0}}).dump(),
       "join a game first"},
      {&ann, json({{"kind", "answer"}, {"question", 1}, {"choice", 0}}).dump(),
       "question 1 is not being asked"},
      {&ann, json({{"kind", "answer"}, {"question", 1}, {"choice", 9}}).dump(),
       "\"choice\" must be from 0 to 3"},
      {&teacher.client,
       json({{"kind", "create"},
             {"questionKind", "who-said-it"},
             {"questions", 50},
             {"seconds", 30}})
           .dump(),
       "\"questions\" must be from 5 to 30"},
      {&teacher.client,
       json({{"kind", "create"}, {"questionKind", "who-said-it"}, {"questions", 5}, {"seconds", 5}})
           .dump(),
       "\"seconds\" must be from 10 to 60"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters, or the row of 5000 spaces would fill the failure report.
    SCOPED_TRACE(c.text.substr(0, 80));
    c.from->send_text(c.text);
    const json refused = c.from->wait_for("refused");
    ASSERT_FALSE(refused.is_null());
    EXPECT_NE(refused["reason"].get<std::string>().find(c.reason), std::string::npos)
        << refused["reason"];
  }
  // The game is full at two players.
  ASSERT_EQ(join(bea, code, "Bea")["kind"], "joined");
  // Bea's joining just before shows that the refused joins above used up no place; Cy is the first
  // one too many.
  const json full = join(third, code, "Cy");
  EXPECT_NE(full["reason"].get<std::string>().find("the game is full"), std::string::npos) << full;

  // A second answer, and an answer after the question has ended.
  teacher.client.send({{"kind", "next"}});
  ann.wait_for("question");
  ann.send({{"kind", "answer"}, {"question", 1}, {"choice", 0}});
  ASSERT_FALSE(ann.wait_for("answerTaken").is_null());
  // Sends another choice than the first, so this also shows that an answer cannot be changed.
  ann.send({{"kind", "answer"}, {"question", 1}, {"choice", 1}});
  EXPECT_NE(ann.wait_for("refused")["reason"].get<std::string>().find("already answered"),
            std::string::npos);
  // Bea has not answered, so the question is still open and the teacher has to close it.
  teacher.client.send({{"kind", "close"}});
  // Bea's result proves that the question is over before the late answer is sent; otherwise that
  // answer could still count.
  ASSERT_FALSE(bea.wait_for("result").is_null());
  bea.send({{"kind", "answer"}, {"question", 1}, {"choice", 1}});
  EXPECT_NE(bea.wait_for("refused")["reason"].get<std::string>().find("not being asked"),
            std::string::npos);

  teacher.client.send({{"kind", "end"}});
  ASSERT_FALSE(teacher.client.wait_for("gameOver").is_null());
}

TEST(ClassRound, AFloodOrAHugeMessageFromOneConnectionClosesItAndTheServerGoesOn) {
  TempDir home("class-flood");
  ClassServerProcess server;
  ASSERT_TRUE(server.start(home.path)) << server.output();
  ClassClient flooder(server.port);
  bool slowed = false;
  // This connection is no teacher, so each "next" is a bad message in itself. The loop stops early
  // if the server has already hung up.
  for (int i = 0; i < 200 && !flooder.closed(); ++i) {
    flooder.send_text(R"({"kind":"next"})");
  }
  // It is told to slow down, and then the server closes the connection.
  for (int i = 0; i < 400; ++i) {
    // Reads up to 400 messages, twice the number sent, and stops at the first wait that brings
    // none.
    auto message = flooder.next(std::chrono::seconds(10));
    if (!message) break;
    // Tells the warning about speed from other refusals; a message without "about" yields null
    // here and is passed over.
    if ((*message)["about"] == "rate") slowed = true;
  }
  EXPECT_TRUE(slowed);
  EXPECT_TRUE(flooder.closed());
  // A message too large to read even for its refusal ends its connection alone.
  ClassClient huge(server.port);
  // 102,400 bytes. The 5,002 bytes in the test above are also over the limit of 4096, but they
  // still get a refusal in words; here the connection just closes.
  huge.send_text(std::string(100 * 1024, 'x'));
  EXPECT_FALSE(huge.next(std::chrono::seconds(10)).has_value());
  EXPECT_TRUE(huge.closed());
  // The server goes on for everyone else.
  ClassClient other(server.port);
  // A message without a kind is refused, and any reply at all shows that the server still works.
  other.send_text("{}");
  EXPECT_FALSE(other.wait_for("refused").is_null());
}

TEST(ClassRound, AServerKilledMidGameKeepsEveryAcknowledgedAnswerAndEndsTheGameOnRestart) {
  TempDir home("class-kill");
  std::int64_t game = 0;
  std::map<std::string, int> acknowledged;  // name -> choice of question 1
  {
    // In a block of its own, so that the killed server and its clients are gone before the second
    // server starts on the same folder.
    ClassServerProcess server;
    ASSERT_TRUE(server.start(home.path)) << server.output();
    Teacher teacher(server, five_quotations);
    game = teacher.game;
    std::vector<std::unique_ptr<ClassClient>> students;
    // Four join but only three answer, which keeps question 1 open: the server dies in the middle
    // of it.
    for (const char* name : {"Ann", "Bea", "Cal", "Dee"}) {
      students.push_back(std::make_unique<ClassClient>(server.port));
      ASSERT_EQ(join(*students.back(), teacher.code, name)["kind"], "joined");
    }
    teacher.client.send({{"kind", "next"}});
    for (std::size_t s = 0; s < 3; ++s) {  // Dee has not answered when the server dies
      students[s]->wait_for("question");
      students[s]->send({{"kind", "answer"}, {"question", 1}, {"choice", static_cast<int>(s)}});
      // Only an answer the server has confirmed goes into `acknowledged`, for that is what the
      // report must hold afterwards.
      ASSERT_FALSE(students[s]->wait_for("answerTaken").is_null());
      acknowledged[std::vector<std::string>{"Ann", "Bea", "Cal"}[s]] = static_cast<int>(s);
    }
    server.kill_now();
  }
  ClassServerProcess restarted;
  // The same home folder lets the new process find the old game; the log gets another name, so its
  // output is told apart from the first server's.
  ASSERT_TRUE(restarted.start(home.path, {}, "restarted.log")) << restarted.output();
  EXPECT_NE(restarted.output().find("now marked ended"), std::string::npos);
  // The port and key come from the restarted server, while the game's number is the one from
  // before the kill.
  const json report = json::parse(
      http_get(restarted.port, "/api/report?game=" + std::to_string(game) + "&key=" + restarted.key)
          .body);
  EXPECT_TRUE(report["game"]["ended"]);
  // Three answers, with no row for Dee, who gave none.
  ASSERT_EQ(report["answers"].size(), acknowledged.size());
  for (const json& answer : report["answers"])
    EXPECT_EQ(answer["choice"], acknowledged[answer["student"]]);
}

TEST(ClassRound, FilesAreServedFromTheSiteFolderOnly) {
  TempDir home("class-site");
  // The site lies in a subfolder of the home, so a path that climbs out of /play/ has real folders
  // above it to reach for.
  const auto browser = home.path / "browser";
  std::filesystem::create_directories(browser);
  std::ofstream(browser / "index.html") << "the browser version";
  ClassServerProcess server;
  ASSERT_TRUE(server.start(home.path, {"--browser-site", browser.string()})) << server.output();
  EXPECT_EQ(http_get(server.port, "/play/").body, "the browser version");
  struct Case {
    std::string target;
    int status;
  };
  // The climbing paths come plain and encoded: %2e is a dot, %2F a slash, %5c a backslash. They
  // get 403 even where the result would be a page that is served, as in /play/../teacher.html. %00
  // and the invalid %zz are refused too, while a well-formed name that does not exist gets 404.
  for (const Case& c : std::vector<Case>{{"/", 200},
                                         {"/teacher", 200},
                                         {"/../CMakeLists.txt", 403},
                                         {"/%2e%2e/CMakeLists.txt", 403},
                                         {"/%2E%2E%2FCMakeLists.txt", 403},
                                         {"/..%5cCMakeLists.txt", 403},
                                         {"/a/../../x", 403},
                                         {"//etc/passwd", 403},
                                         {"/.hidden", 403},
                                         {"/index.html%00.js", 403},
                                         {"/%zz", 403},
                                         {"/no-such-page.html", 404},
                                         {"/play/index.html", 200},
                                         {"/play/../teacher.html", 403},
                                         {"/play/%2e%2e/server.log", 403},
                                         {"/play/../../server.log", 403}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(http_get(server.port, c.target).status, c.status);
  }
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

// With a certificate the pages come over HTTPS and the games over WSS (a refusal of a bad
// message comes back through the encrypted WebSocket).
TEST(ClassRound, WithACertificateThePagesAndTheGamesGoOverTls) {
  if (!program_installed("openssl") || !program_installed("curl"))
    GTEST_SKIP() << "openssl or curl is not installed";
  TempDir home("class-tls");
  const std::string cert = (home.path / "class.crt").string(),
                    key = (home.path / "class.key").string();
  // Makes a self-signed certificate for one day; -nodes leaves the key unencrypted, so the server
  // can read it without a passphrase.
  shell_output("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
               key + "' -out '" + cert + "' 2>/dev/null");
  ClassServerProcess server;
  ASSERT_TRUE(server.start(home.path, {"--tls-cert", cert, "--tls-key", key})) << server.output();
  EXPECT_NE(server.output().find("https://127.0.0.1:"), std::string::npos) << server.output();
  const std::string base = "https://127.0.0.1:" + std::to_string(server.port);
  // -k lets curl accept a certificate that no authority has signed.
  EXPECT_NE(shell_output("curl -sk " + base + "/").find("Tarnwick class game"), std::string::npos);
  // curl prints 000 as the status when it received no HTTP response at all.
  EXPECT_EQ(shell_output("curl -s -o /dev/null -w '%{http_code}' http://127.0.0.1:" +
                         std::to_string(server.port) + "/"),
            "000")
      << "plain HTTP is not served beside TLS";

  namespace ssl = boost::asio::ssl;
  using namespace class_net;
  asio::io_context io;
  ssl::context context(ssl::context::tls_client);
  context.set_verify_mode(ssl::verify_none);  // the test's own certificate
  // Three layers, WebSocket over TLS over TCP. They are opened from the bottom up in the lines
  // below, since each handshake travels over the layer beneath it.
  websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws(io, context);
  tcp::resolver resolver(io);
  beast::get_lowest_layer(ws).connect(resolver.resolve("127.0.0.1", std::to_string(server.port)));
  ws.next_layer().handshake(ssl::stream_base::client);
  ws.handshake("127.0.0.1", "/ws");
  ws.write(asio::buffer(std::string("{}")));
  beast::flat_buffer buffer;
  ws.read(buffer);
  const json reply = json::parse(beast::buffers_to_string(buffer.data()));
  EXPECT_EQ(reply["kind"], "refused") << reply;
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

// In a game in teams the student is offered the teams, joins one, and each result adds up the
// teams' scores.
TEST(ClassRound, AGameInTeamsOffersItsTeamsAndAddsUpTheirScores) {
  TempDir home("class-teams");
  ClassServerProcess server;
  ASSERT_TRUE(server.start(home.path)) << server.output();
  // The two team names become a JSON array; their order matters for the last check of this test.
  Teacher teacher(server, {{"questionKind", "true-or-false"},
                           {"questions", 5},
                           {"seconds", 30},
                           {"teams", {"Red", "Blue"}}});
  ClassClient ann(server.port);
  // Joining without a team is refused, and the refusal carries the list to choose from. The same
  // connection then joins with a team.
  const json offered = join(ann, teacher.code, "Ann");
  ASSERT_EQ(offered["kind"], "refused") << offered;
  EXPECT_EQ(offered["teams"], json({"Red", "Blue"}));
  ann.send({{"kind", "join"}, {"code", teacher.code}, {"name", "Ann"}, {"team", "Blue"}});
  const json joined = ann.wait_for("joined");
  EXPECT_EQ(joined["team"], "Blue");
  teacher.client.send({{"kind", "next"}});
  const json question = ann.wait_for("question");
  ASSERT_EQ(question["choices"], json({"True", "False"}));
  ann.send({{"kind", "answer"}, {"question", 1}, {"choice", 0}});
  // Ann is the only student, so her one answer ends the question and the result follows without a
  // "close".
  const json result = ann.wait_for("result");
  ASSERT_EQ(result["teams"].size(), 2u) << result;
  const json first = result["teams"][0];
  // The test does not need to know whether "True" is right. If Ann scored, Blue leads; if not,
  // both teams have 0 and Red comes first, as in the list given at the start.
  EXPECT_EQ(first["name"], result["points"].get<int>() > 0 ? "Blue" : "Red") << result;
}

}  // namespace
}  // namespace tw::testing
