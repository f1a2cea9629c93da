// The rules of a class game without the network: the points for speed, the places of equal
// scores, team totals, and the questions the delivered data gives each kind of round.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "classroom/live_game.h"
#include "classroom/question_bank.h"

namespace tw::classroom {
namespace {

// The points fall evenly from 1000 at once to 500 at the time limit: 10000 ms of 20 s is half the
// time, so 1000 - 500 / 2 = 750. What counts is the share of the time used, so 5000 ms of 10 s
// gives 750 as well. Past the limit the points stay at 500, and a wrong answer gets 0 however
// quick.
TEST(LiveGame, ARightAnswerScoresMoreTheQuickerItIs) {
  struct Case {
    bool right;
    int elapsed_ms, seconds, points;
  };
  for (const Case& c :
       {Case{true, 0, 20, 1000}, Case{true, 10000, 20, 750}, Case{true, 20000, 20, 500},
        Case{true, 25000, 20, 500}, Case{false, 0, 20, 0}, Case{true, 5000, 10, 750}}) {
    SCOPED_TRACE(std::to_string(c.elapsed_ms) + " of " + std::to_string(c.seconds) + " s");
    EXPECT_EQ(points_for(c.right, c.elapsed_ms, c.seconds), c.points);
  }
}

// Only the index of the right choice varies; 0 makes "A" right.
ClassQuestion question(int right) {
  return {QuestionKind::who_said_it, "Who?", {"A", "B", "C", "D"}, right, 1, 2, "q"};
}

TEST(LiveGame, EqualScoresShareAPlaceAndTeamsAddTheirPlayersScores) {
  LiveGame game(1, "123456", {question(0), question(1), question(2), question(3), question(0)}, 20,
                {"Red", "Blue"}, 10);
  EXPECT_TRUE(game.check_join("Ann", "Green").has_value()) << "not one of the game's teams";
  // These references are used after more players have been added, so add_player must not move the
  // players already in the game.
  LivePlayer& ann = game.add_player(1, "Ann", "Red", "t1");
  LivePlayer& bea = game.add_player(2, "Bea", "Blue", "t2");
  LivePlayer& cal = game.add_player(3, "Cal", "Blue", "t3");
  EXPECT_TRUE(game.check_join("ANN", "Red").has_value()) << "a name taken in another case";
  // Question 1 opens at 1000 ms with 20 s to answer, so its time runs out at 21000 ms.
  game.open_next_question(1000);
  for (LivePlayer* p : {&ann, &bea}) {
    // Ann and Bea answer rightly at the opening moment, for 1000 points each. check_answer gives
    // either a row or a Refusal, and the row counts only once take_answer gets it; std::get throws
    // if the answer was refused.
    auto row = game.check_answer(*p, {1, 0}, 1000);
    game.take_answer(*p, std::get<AnswerRow>(row));
  }
  auto wrong = game.check_answer(cal, {1, 1}, 2000);
  game.take_answer(cal, std::get<AnswerRow>(wrong));
  EXPECT_TRUE(game.everyone_answered());
  // The time is still open at 2000 ms, so what stands against this answer is that Ann has already
  // given one.
  EXPECT_TRUE(std::holds_alternative<Refusal>(game.check_answer(ann, {1, 2}, 2000)));
  LivePlayer& late = game.add_player(4, "Dee", "Red", "t4");
  // At 21001 ms this is one millisecond past the limit. Dee has not answered yet, so only the time
  // can be the reason.
  const auto too_late = game.check_answer(late, {1, 0}, 1000 + 20 * 1000 + 1);
  ASSERT_TRUE(std::holds_alternative<Refusal>(too_late));
  EXPECT_EQ(std::get<Refusal>(too_late).reason, "the time for question 1 is over");
  late.connected = false;  // gone without answering: the others need not wait for Dee
  game.close_question();
  const auto standings = game.standings();
  EXPECT_EQ(standings[0].place, 1);
  EXPECT_EQ(standings[1].place, 1);
  // Two players share first place with 1000 points, so the next place is 3, not 2.
  EXPECT_EQ(standings[2].place, 3);
  EXPECT_EQ(game.place_of(cal), 3);
  const auto teams = game.team_standings();
  // Both teams have 1000: Red from Ann and Dee (1000 + 0), Blue from Bea and Cal (1000 + 0). Red
  // is expected first in the tie, so the order is not by name.
  EXPECT_EQ(teams[0].name, "Red");
  EXPECT_EQ(teams[0].score, 1000);
  EXPECT_EQ(teams[1].score, 1000);
  EXPECT_EQ(teams[1].place, 1);
}

TEST(QuestionBank, EveryKindOfRoundHasQuestionsFromTheDeliveredData) {
  const QuestionBank bank = read_question_bank(TARNWICK_DELIVERED_DIR);
  // A fixed seed makes the draws repeat, so a failing round can be run again.
  std::mt19937 random(7);
  for (const QuestionKind kind : {QuestionKind::who_said_it, QuestionKind::true_or_false,
                                  QuestionKind::missing_word, QuestionKind::word_from_meaning}) {
    SCOPED_TRACE(std::string(kind_name(kind)));
    // The empty braces set no limit on chapters. Thirty questions are asked for, but a kind that
    // yields as few as 10 still passes.
    const auto round = draw_round(bank, kind, {}, 30, random);
    EXPECT_GE(round.size(), 10u);
    for (const ClassQuestion& q : round) {
      EXPECT_FALSE(q.prompt.empty());
      EXPECT_EQ(q.choices.size(), kind == QuestionKind::true_or_false ? 2u : 4u) << q.prompt;
      EXPECT_GE(q.right_choice, 0);
      EXPECT_LT(q.right_choice, static_cast<int>(q.choices.size()));
      // Sorting brings equal choices side by side for adjacent_find. It is done on a copy because
      // right_choice is an index into the original order.
      std::vector<std::string> sorted = q.choices;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
          << "two choices alike: " << q.prompt;
      if (kind == QuestionKind::word_from_meaning) {
        std::string lower = q.prompt, word = q.choices[static_cast<std::size_t>(q.right_choice)];
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes beyond ASCII can be where char is signed.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // This is a plain substring search, so a word found inside a longer one fails too, as
        // "art" in "party" would.
        EXPECT_EQ(lower.find(word), std::string::npos)
            << "the meaning gives its word away: " << q.prompt;
      }
      if (kind == QuestionKind::missing_word) {
        EXPECT_NE(q.prompt.find("_____"), std::string::npos) << q.prompt;
      }
      // The byte 0xFF cannot occur in valid UTF-8 text, so finding it means a placeholder was not
      // filled in.
      EXPECT_EQ(q.prompt.find('\xFF'), std::string::npos) << "a slot left in " << q.prompt;
    }
  }
  // The quotations, statements and gaps of one chapter only, each with its page (the delivered
  // index places the statements and gaps); the words of the book stand in no chapter.
  for (const QuestionKind kind :
       {QuestionKind::who_said_it, QuestionKind::true_or_false, QuestionKind::missing_word}) {
    SCOPED_TRACE(std::string(kind_name(kind)));
    const std::vector<ClassQuestion> of_chapter = bank.of_kind(kind, {5});
    EXPECT_FALSE(of_chapter.empty());
    // Strictly fewer than with no chapter given, which shows that the chapter really narrows the
    // choice.
    EXPECT_LT(of_chapter.size(), bank.of_kind(kind, {}).size());
    for (const ClassQuestion& q : of_chapter) {
      EXPECT_EQ(static_cast<int>(q.chapter), 5) << q.prompt;
      EXPECT_GE(q.page, 81) << q.prompt;
      EXPECT_LE(q.page, 98) << q.prompt;
    }
  }
}

}  // namespace
}  // namespace tw::classroom
