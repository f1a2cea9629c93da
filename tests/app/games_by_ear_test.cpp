// Every game played to its end by ear: a player that reads nothing but the speech log (with what a
// student of the novel knows, taken from the data sources) chooses each next key, the program runs
// the keys so far again, and the log must carry the player through to the game's win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;
using Log = std::vector<std::string>;

const fs::path sources = fs::path(TARNWICK_SOURCE_DIR) / "data";

// The program's games menu, from the title; PLAY from a game's menu, past its loading.
const std::string games = "{Esc}{Down}{Enter}";
const std::string start_game = "{Enter}{Enter}{wait 5}";

// Runs the program with reading aloud on from the start and returns what it said, line by line.
Log said_for(const fs::path& dir, const std::string& keys) {
  fs::remove_all(dir / "home");
  fs::create_directories(dir / "home");
  tw::testing::write_file(dir / "home" / "tarnwick.ini", "read_aloud = yes\n");
  tw::testing::write_file(dir / "keys.txt", keys);
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --seed 5 --home " +
                              (dir / "home").string() + " --keys-file " +
                              (dir / "keys.txt").string() + " --speech-log " +
                              (dir / "speech.txt").string() + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << keys;
  Log said;
  std::istringstream in(read_file(dir / "speech.txt"));
  for (std::string line; std::getline(in, line);)
    said.push_back(line.substr(std::min(line.find(' ') + 1, line.size())));
  return said;
}

// The player: given what the last run said, the keys it presses next; nothing once it is done.
using Player = std::function<std::optional<std::string>(const Log& said)>;

// A player that needs only the last thing said.
Player by_last(std::function<std::optional<std::string>(const std::string& last)> player) {
  return [player = std::move(player)](const Log& said) { return player(said.back()); };
}

struct Game {
  Log said;
  std::string keys;
  int runs = 1;  // how many times the program ran
};

Game play_by_ear(const std::string& start, const Player& player, int most_moves) {
  const fs::path dir = tw::testing::fresh_test_directory();
  Game game{said_for(dir, start), start};
  for (int move = 0; move < most_moves && !game.said.empty(); ++move) {
    const std::optional<std::string> keys = player(game.said);
    if (!keys) return game;
    game.keys += *keys;
    game.said = said_for(dir, game.keys);
    ++game.runs;
  }
  ADD_FAILURE() << "the player did not finish in " << most_moves
                << " moves; last said: " << (game.said.empty() ? "" : game.said.back());
  return game;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The lines of a data source, comments and blank lines left out.
std::vector<std::string> source_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A text without its closing full stop, as it is compared with what was said.
std::string bare(std::string text) {
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(trimmed(field));
  return fields;
}

// The quotations of the novel: their words, and who says them.
std::map<std::string, std::string> quotation_texts_by_id(std::map<std::string, std::string>* by) {
  std::map<std::string, std::string> texts;
  std::string id, speaker;
  for (const std::string& line : source_lines(sources / "quotations.txt")) {
    if (line.front() == '[') id = line.substr(1, line.size() - 2);
    if (line.rfind("speaker: ", 0) == 0) speaker = line.substr(9);
    if (line.rfind("text: ", 0) == 0) {
      texts[id] = line.substr(6);
      if (by) (*by)[line.substr(6)] = speaker;
    }
  }
  return texts;
}

// The letter of the name said as "A. name. B. name. C. name. D. name" at the end of a question.
std::optional<char> letter_of(const std::string& question, const std::string& name) {
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    const std::string choice = std::string(1, letter) + ". " + name;
    const auto at = lower(question).rfind(lower(choice));
    if (at != std::string::npos) {
      const std::size_t end = at + choice.size();
      if (end == question.size() || question.compare(end, 2, ". ") == 0) return letter;
    }
  }
  return std::nullopt;
}

TEST(GamesByEar, QuotationQuizWonToAClue) {
  std::map<std::string, std::string> speakers;
  quotation_texts_by_id(&speakers);
  int answered = 0;
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    if (has(last, "Here is your first clue")) return std::nullopt;
    if (has(last, "You qualify for a clue")) return "x{wait 2}";
    if (has(last, "Any key to continue")) return answered >= 20 ? "{Esc}{wait 1}" : "x{wait 1}";
    if (has(last, "Question ")) {
      for (const auto& [text, speaker] : speakers)
        if (has(last, text)) {
          const std::optional<char> letter = letter_of(last, speaker);
          if (!letter) break;
          ++answered;
          return std::string(1, *letter) + "{wait 1}";
        }
      ADD_FAILURE() << "no quotation known in: " << last;
      return std::nullopt;
    }
    ADD_FAILURE() << "nothing to do on: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear(games + "{Down}{Down}" + start_game, player, 60);
  const std::string said = [&] {
    std::string all;
    for (const std::string& line : game.said) all += line + "\n";
    return all;
  }();
  EXPECT_TRUE(has(said, ": right. ")) << said;
  EXPECT_TRUE(has(said, "Score 20 of 20")) << said;
  EXPECT_TRUE(has(said, "Congratulations! You qualify for a clue.")) << said;
  EXPECT_TRUE(has(game.said.back(), "Seek it neither in the river nor on the road")) << said;
}

TEST(GamesByEar, PlotSwapPutInStoryOrder) {
  std::vector<std::string> story;  // the beginners' level, in story order: twelve are dealt
  for (const std::string& line : source_lines(sources / "games/plot_swap/BEGSWAP.DTA.txt"))
    story.push_back(split_bars(line).back());
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    if (has(last, "Congratulations")) return std::nullopt;
    if (!has(last, "Correct so far")) {
      ADD_FAILURE() << "nothing to do on: " << last;
      return std::nullopt;
    }
    // The letter of each event as said: "C. Ferrit's wife is killed in the barn."
    std::map<std::string, char> letters;
    for (const std::string& event : story)
      for (char letter = 'A'; letter <= 'L'; ++letter)
        if (has(last, std::string(1, letter) + ". " + event)) letters[event] = letter;
    if (letters.size() != 12) {
      ADD_FAILURE() << "the board was not said whole: " << last;
      return std::nullopt;
    }
    // The twelve dealt, in the order the story tells them (the list is in story order).
    std::vector<std::string> dealt;
    for (const std::string& event : story)
      if (letters.count(event)) dealt.push_back(event);
    for (std::size_t place = 0; place < dealt.size(); ++place) {
      const char wanted = static_cast<char>('A' + place);
      const char at = letters[dealt[place]];
      if (at != wanted) return std::string{wanted, at} + "{Enter}{wait 2}";
    }
    ADD_FAILURE() << "in order but not won: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear(games + start_game, player, 14);
  EXPECT_TRUE(has(game.said.back(), "Congratulations!")) << game.said.back();
  EXPECT_TRUE(std::any_of(game.said.begin(), game.said.end(), [](const std::string& s) {
    return has(s, "Swapped ") && has(s, "Correct so far: ");
  }));
}

TEST(GamesByEar, MissingWordsPassageAnsweredToTheScore) {
  // The first passage's missing words in order: "[Word]" and "{book:id|Word}".
  std::vector<std::string> words;
  static const std::regex gap(R"(\[([A-Za-z']+)\]|\{[a-z]+:[a-z0-9-]+\|([A-Za-z']+)\})");
  const std::string passage = read_file(sources / "games/missing_words/PAGE1.MWD.txt");
  for (const std::string& line : source_lines(sources / "games/missing_words/PAGE1.MWD.txt"))
    for (auto it = std::sregex_iterator(line.begin(), line.end(), gap);
         it != std::sregex_iterator(); ++it)
      words.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  std::size_t asked = 0;
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    if (has(last, "Percentage Correct")) return std::nullopt;
    if (has(last, "Give the first letter of the missing word")) {
      if (asked >= words.size()) {
        ADD_FAILURE() << "more gaps than the passage has: " << last;
        return std::nullopt;
      }
      return std::string(1, words[asked++][0]) + "{wait 4}";
    }
    if (has(last, "Any key to continue")) return "x{wait 2}";
    ADD_FAILURE() << "nothing to do on: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear(games + "{Down}{Down}{Down}" + start_game, player, 40);
  EXPECT_EQ(asked, words.size());
  EXPECT_TRUE(has(game.said[game.said.size() - 2], "Right: ")) << game.said.back();
  EXPECT_TRUE(std::regex_search(
      game.said.back(), std::regex("Questions Correct: ([0-9]+)\\. Percentage Correct: 100")))
      << game.said.back();
  EXPECT_TRUE(std::any_of(game.said.begin(), game.said.end(), [](const std::string& s) {
    return has(s, "Gap 2 of ") && has(s, " blank");
  }));
}

TEST(GamesByEar, TobriksJourneyToTheFinish) {
  std::map<std::string, char> answers;  // statement -> T or F
  for (const std::string& line : source_lines(sources / "games/board/BORDATA.DTA.txt"))
    if (line.size() > 2 && (line[0] == 'T' || line[0] == 'F') && line[1] == ' ')
      answers[split_bars(line.substr(2)).front()] = line[0];
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    if (has(last, "You reached the Finish")) return std::nullopt;
    if (has(last, "Rolling... Any key to stop")) return "x{wait 8}";
    if (has(last, "True or False")) {
      for (const auto& [statement, answer] : answers)
        if (has(last, statement)) return std::string(1, answer) + "{wait 8}";
      ADD_FAILURE() << "no statement known in: " << last;
      return std::nullopt;
    }
    if (has(last, "Press Space to roll the dice")) return " {wait 1}";
    ADD_FAILURE() << "nothing to do on: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear(games + "{Down}{Down}{Down}{Down}" + start_game, player, 120);
  EXPECT_TRUE(has(game.said.back(), "You reached the Finish. Moves taken: ")) << game.said.back();
  const auto heard = [&](const char* part) {
    return std::any_of(game.said.begin(), game.said.end(),
                       [&](const std::string& s) { return has(s, part); });
  };
  EXPECT_TRUE(heard("You threw "));
  EXPECT_TRUE(heard(": correct! Move ahead 2 spaces."));
  EXPECT_TRUE(heard("On square "));
}

TEST(GamesByEar, LookOutTobrikEveryWordToTheEnd) {
  std::vector<std::string> words;  // the words a student knows: the game's list
  for (const std::string& line : source_lines(sources / "games/hangman/HANGMAN.DTA.txt"))
    if (line.rfind("= ", 0) == 0) words.push_back(line.substr(2));
  // One run for each word where the log leaves one word of the list, and one more for each letter
  // that has to tell two or more apart: a run presses every letter it is sure of, then at most one
  // whose answer it must hear.
  const Player player = [&](const Log& said) -> std::optional<std::string> {
    const std::string& last = said.back();
    if (has(last, "That's all the words...")) return std::nullopt;
    if (has(last, "Any key for next word")) return "x{wait 4}";
    std::smatch parts;
    static const std::regex asked(
        "Word so far: (.+)\\. Wrong letters: (.+)\\. Guesses left: ([0-9]+)\\..*");
    if (!std::regex_match(last, parts, asked)) {
      ADD_FAILURE() << "nothing to do on: " << last;
      return std::nullopt;
    }
    // "blank, A, blank" -> ".A.", and every letter tried: those found and the wrong ones.
    std::string pattern;
    std::istringstream places(parts[1].str());
    for (std::string place; std::getline(places, place, ',');)
      pattern += trimmed(place) == "blank" ? '.' : trimmed(place)[0];
    std::string tried;
    for (const char c : parts[2].str() + pattern)
      if (c >= 'A' && c <= 'Z') tried += c;
    // Each word is asked once: those the log has told are out.
    std::vector<std::string> told;
    static const std::regex word_told("The word was ([A-Z]+)");
    for (const std::string& line : said) {
      std::smatch found;
      if (std::regex_search(line, found, word_told)) told.push_back(found[1].str());
    }
    const auto untried = [&](char c) { return tried.find(c) == std::string::npos; };
    std::vector<std::string> fitting;
    for (const std::string& word : words) {
      if (word.size() != pattern.size() || std::count(told.begin(), told.end(), word)) continue;
      bool fits = true;
      for (std::size_t k = 0; k < word.size() && fits; ++k)
        fits = pattern[k] == '.' ? untried(word[k]) : word[k] == pattern[k];
      if (fits) fitting.push_back(word);
    }
    if (fitting.empty()) {
      ADD_FAILURE() << "no word of the list fits: " << last;
      return std::nullopt;
    }
    std::string keys;
    const auto press = [&](char c) {  // each answer's message is heard whole: at most 3 s
      keys += std::string(1, c) + "{wait 3}";
      tried += c;
    };
    if (fitting.size() == 1) {  // spelled whole, then on to the next word
      for (const char c : fitting.front())
        if (untried(c)) press(c);
      return keys + "x{wait 4}";
    }
    // Letters every fitting word holds are sure: pressed first.
    for (char c = 'A'; c <= 'Z'; ++c)
      if (untried(c) && std::all_of(fitting.begin(), fitting.end(), [&](const auto& word) {
            return word.find(c) != std::string::npos;
          }))
        press(c);
    const auto complete_with = [&](const std::string& word, char extra) {
      return std::all_of(word.begin(), word.end(),
                         [&](char c) { return c == extra || !untried(c); });
    };
    if (std::any_of(fitting.begin(), fitting.end(),
                    [&](const auto& word) { return complete_with(word, '\0'); }))
      return keys;  // that word's end, or the next prompt, is heard next
    // Then letters pressed unheard, each parting the fitting words further, while none of them
    // could lose its word or end it before the last: the next run's log tells which word it is.
    const int guesses_left = std::stoi(parts[3].str());
    std::vector<std::string> held(
        fitting.size());  // per fitting word: which pressed letters it holds
    std::vector<int> wrong(fitting.size(), 0);
    const auto kinds = [](const std::vector<std::string>& marks) {
      return std::set<std::string>(marks.begin(), marks.end()).size();
    };
    while (kinds(held) < fitting.size()) {
      std::optional<char> best;
      std::size_t best_kinds = kinds(held);
      std::size_t best_missing = 0;
      for (char c = 'A'; c <= 'Z'; ++c) {
        if (!untried(c)) continue;
        std::vector<std::string> marks = held;
        std::size_t missing = 0;
        bool safe = true;
        for (std::size_t w = 0; w < fitting.size() && safe; ++w) {
          const bool in = fitting[w].find(c) != std::string::npos;
          marks[w] += in ? '1' : '0';
          missing += in ? 0 : 1;
          safe = in ? !complete_with(fitting[w], c) : wrong[w] + 1 < guesses_left;
        }
        if (safe && (kinds(marks) > best_kinds ||
                     (best && kinds(marks) == best_kinds && missing < best_missing))) {
          best = c;
          best_kinds = kinds(marks);
          best_missing = missing;
        }
      }
      if (!best) break;
      for (std::size_t w = 0; w < fitting.size(); ++w) {
        const bool in = fitting[w].find(*best) != std::string::npos;
        held[w] += in ? '1' : '0';
        wrong[w] += in ? 0 : 1;
      }
      press(*best);
    }
    return keys;
  };
  const Game game = play_by_ear(games + "{Down}{Down}{Down}{Down}{Down}" + start_game, player,
                                static_cast<int>(3 * words.size()));
  EXPECT_TRUE(has(game.said.back(), "That's all the words...")) << game.said.back();
  const auto lines_with = [&](const char* part) {
    return std::count_if(game.said.begin(), game.said.end(),
                         [&](const std::string& s) { return has(s, part); });
  };
  EXPECT_EQ(lines_with("Well done! You have saved Tobrik! The word was "),
            static_cast<std::ptrdiff_t>(words.size()));
  EXPECT_EQ(lines_with("You have failed"), 0);
  EXPECT_GT(lines_with(" is in the word"), 0);
  EXPECT_LT(game.runs, static_cast<int>(2 * words.size())) << "the player re-ran too often";
}

TEST(GamesByEar, MatchMakerEveryPairMatched) {
  // What answers each card: a name its description, a quotation who said it, an event its
  // chapter.
  const std::map<std::string, std::string> quotations = quotation_texts_by_id(nullptr);
  std::map<std::string, std::string> partner;
  for (const std::string& line : source_lines(sources / "games/match_maker/MatchUp.DTA.txt")) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::vector<std::string> fields = split_bars(line.substr(colon + 2));
    if (fields.size() < 2) continue;
    if (line.rfind("quotation", 0) == 0) fields[0] = quotations.at(fields[0]);
    partner[bare(fields[0])] = bare(fields[1]);
    partner[bare(fields[1])] = bare(fields[0]);
  }
  std::map<int, std::string> seen;    // card number -> its text, as said when turned
  std::vector<bool> gone(31, false);  // matched and taken off the board
  std::optional<int> first;
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    static const std::regex turned(
        "(First|Second) card, ([0-9]+): (.+?)\\. (Second Card No|Press ).*");
    std::smatch parts;
    if (has(last, "CONGRATULATIONS")) return std::nullopt;
    if (std::regex_match(last, parts, turned)) {
      const int card = std::stoi(parts[2].str());
      seen[card] = bare(parts[3].str());
      if (parts[1] == "First") {
        first = card;
        // Its partner when that card was heard before, else a card not heard yet.
        for (const auto& [number, text] : seen)
          if (number != card && partner.count(seen[card]) && partner[seen[card]] == text)
            return std::to_string(number) + "{Enter}{wait 1}";
        for (int number = 1; number <= 30; ++number)
          if (!seen.count(number) && !gone[static_cast<std::size_t>(number)])
            return std::to_string(number) + "{Enter}{wait 1}";
      }
      const std::string& a = seen[*first];
      const bool pair = partner.count(a) && partner[a] == seen[card];
      if (pair) {
        seen.erase(*first);
        seen.erase(card);
        gone[static_cast<std::size_t>(*first)] = gone[static_cast<std::size_t>(card)] = true;
      }
      return pair ? "{Enter}{wait 2}" : "{Esc}{wait 1}";
    }
    if (has(last, "Cards on the board: ")) {
      // Turn the first card of a pair already heard, else the first card not heard yet.
      static const std::regex numbers("[0-9]+");
      const std::string list = last.substr(last.find("Cards on the board: "));
      std::vector<int> on_board;
      for (auto it = std::sregex_iterator(list.begin(), list.end(), numbers);
           it != std::sregex_iterator(); ++it)
        on_board.push_back(std::stoi(it->str()));
      for (int a : on_board)
        for (int b : on_board)
          if (a != b && seen.count(a) && seen.count(b) && partner.count(seen[a]) &&
              partner[seen[a]] == seen[b])
            return std::to_string(a) + "{Enter}{wait 1}";
      for (int a : on_board)
        if (!seen.count(a)) return std::to_string(a) + "{Enter}{wait 1}";
      return std::to_string(on_board.front()) + "{Enter}{wait 1}";
    }
    if (has(last, "Second Card No. ") || has(last, "Card No. ")) return "{wait 1}";
    ADD_FAILURE() << "nothing to do on: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear(games + "{Down}" + start_game, player, 150);
  // The last match is heard before the end box, which is then read alone.
  EXPECT_EQ(game.said.back(),
            "A match! Matches made: 15 of 15. CONGRATULATIONS! Press any key to see your score.");
  EXPECT_TRUE(std::any_of(game.said.begin(), game.said.end(), [](const std::string& s) {
    return has(s, "A match! Matches made: 14 of 15. Cards on the board: ");
  }));
}

TEST(GamesByEar, TheTreasureFoundOnTheRanchMapFromTheClues) {
  // The clues lead to the barn, high under the peak of its roof: the top middle of the barn. The
  // player walks the cursor by what it hears until it stands there, and searches.
  int searches = 0;
  const Player player = by_last([&](const std::string& last) -> std::optional<std::string> {
    if (has(last, "YOU HAVE FOUND THE TREASURE")) return std::nullopt;
    if (has(last, "THE BARN, top middle") && !has(last, "Searching")) {
      ++searches;
      return "S{wait 4}";
    }
    if (has(last, "RANCH MAP") || has(last, " across, ") || has(last, "Searching"))
      return "{Right}{wait 1}";
    ADD_FAILURE() << "nothing to do on: " << last;
    return std::nullopt;
  });
  const Game game = play_by_ear("{Esc}{Down}{Down}{Down}{Enter}{Enter}", player, 60);
  EXPECT_TRUE(has(game.said.back(), "YOU HAVE FOUND THE TREASURE! Hidden in the hay of the barn"))
      << game.said.back();
  EXPECT_TRUE(has(game.said.back(), "The word to send in is ")) << game.said.back();
  EXPECT_LE(searches, 3);
}

}  // namespace
