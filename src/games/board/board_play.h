#pragma once
// One game of TOBRIK'S JOURNEY on the graphics screen: the set-up of the board, the turns with
// their throws, the token's moves, the events and questions of the squares, and the end screen.

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "games/board/board_data.h"
#include "toolkit/session.h"

namespace tw::board {

// What one visit of the game keeps from game to game: the data, read at the first start of play,
// and the question cursor, which runs on through all 24 slots before any comes again.
struct BoardVisit {
  bool needs_loading = true;
  int question_cursor = 0;  // the slot last asked, 0 before the first question
  BoardData data;
  record::ItemIndex items;  // the statements' ids for the record of answers
};

enum class GameEnd { finished, abandoned };

// Pause constants: each pause is k x speed delay steps.
inline constexpr int token_shown_pause = 100;
inline constexpr int token_hidden_pause = 10;
inline constexpr int question_blink_pause = 100;
inline constexpr int die_roll_pause = 15;
inline constexpr int forward_step_pause = 65;
inline constexpr int backward_step_pause = 70;
inline constexpr int exact_throw_pause = 800;
inline constexpr int message_before_move_pause = 1100;

class BoardPlay {
 public:
  BoardPlay(Session& session, BoardVisit& visit);

  // Loads the picture, cuts out the start block and the die faces, erases the strip with its
  // tones and turns the sound on: the token stands on square 0.
  void set_up();
  // Turns until the token reaches the finish (the end screen has been shown, and a key pressed)
  // or Esc is pressed at the throw or at a question.
  GameEnd play_turns();

  // Moves the token square by square from `previous` to `position`.
  void move_token();

  int position = start_square;
  int previous = start_square;
  int throws = 0;
  int die = 0;

 private:
  // What happened since the game last asked, said with what it asks next.
  std::vector<std::string> heard_;
  std::string spoken_news_and(std::vector<std::string> asked);
  static std::string spoken_square(int square);
  enum class TurnEnd { next_turn, finished, abandoned };

  TurnEnd turn();
  TurnEnd resolve_square();
  void throw_die();
  void good_event(const BoardEvent& event);
  void bad_event(const BoardEvent& event);
  bool ask_question();  // false when Esc abandoned the game
  // Blinks the token on its square until a key comes; returns the key's last character.
  char blink_token_until_key(int shown_pause, int hidden_pause);
  void draw_prompt_frame();
  void clear_prompt_area();
  void open_message_box();
  void clear_message_box();
  void close_message_box();
  void close_message_box_before_move();
  void write_event_text(const BoardEvent& event);
  void finish_screen();

  Session& session_;
  Console& console_;
  BoardVisit& visit_;
  GraphicsBlock square_background_;
  GraphicsBlock token_snapshot_;
  std::array<GraphicsBlock, 7> die_faces_;  // faces 1-6
  GraphicsBlock message_backup_;
};

// A whole game: set-up, then turns until the finish or Esc.
GameEnd play_board_game(Session& session, BoardVisit& visit);

}  // namespace tw::board
