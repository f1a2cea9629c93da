/*
 * Runs one game from the picture to the rating. A turn blinks the token until a key comes, rolls
 * the die and, unless the throw overshoots the finish, moves the token and settles the square it
 * lands on. Moves go through `previous` and `position`: both are set first, then move_token walks
 * the screen from one to the other. square_background_ holds the picture under the token and is
 * put back when the token leaves. What happens on the way collects in heard_ and is spoken with
 * the next prompt, question or end screen.
 */
#include "games/board/board_play.h"

#include "console/spoken_text.h"
#include "games/board/board_layout.h"
#include "games/game_services.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::board {

namespace {

constexpr std::uint16_t prompt_dashes_magenta = 0xEDDB;
constexpr std::uint16_t prompt_dashes_cyan = 0x1224;  // the complement of the magenta dashes

// Played once the strip's faces 6, 5, 4, 3 and 2 are erased; nothing follows face 1.
constexpr std::array<double, 7> strip_tone_hz = {0, 0, 140, 130, 120, 110, 100};
// Too high to hear, so a tone at this pitch serves as a rest.
constexpr double silence_hz = 32767;
constexpr double die_click_hz = 40;
constexpr double die_click_ticks = 0.1;
constexpr double forward_step_hz = 200;

constexpr const char* finish_tune =
    "mfo5l16t130c<ge>c<ge"
    "afdafdgecgec"
    "fd<b>fd<b>c2";

void fill_box(Console& console, const PixelBox& box, int colour) {
  console.draw_line(box.left, box.top, box.right, box.bottom, colour, LineShape::filled_box);
}

GraphicsBlock get_box(const Console& console, const PixelBox& box) {
  return console.get_block(box.left, box.top, box.right, box.bottom);
}

}  // namespace

BoardPlay::BoardPlay(Session& session, BoardVisit& visit)
    : session_(session), console_(session.console), visit_(visit) {}

// The order matters: the start block and the faces are copied from the picture before their places
// are blanked, and every later throw and move draws from these copies.
void BoardPlay::set_up() {
  console_.set_mode(ScreenMode::graphics320);
  console_.set_graphics_colour(0, 1);  // black, cyan, magenta, white
  console_.clear_screen();
  console_.load_picture(session_.config.data_directory.file(board_picture_file), 0);
  square_background_ = get_box(console_, start_block);
  fill_box(console_, start_block, 0);
  for (int face = 1; face <= 6; ++face)
    die_faces_[static_cast<std::size_t>(face)] =
        get_box(console_, die_faces[static_cast<std::size_t>(face)]);
  console_.play_tune("MF");
  // The strip is erased from right to left, each face put over itself; these tones sound
  // whatever the sound flag.
  for (int face = 6; face >= 1; --face) {
    const PixelBox& place = die_faces[static_cast<std::size_t>(face)];
    // XOR of a face with itself leaves colour 0, which erases it.
    console_.put_block(place.left, place.top, die_faces_[static_cast<std::size_t>(face)],
                       PutMode::xor_bits);
    if (face > 1) {
      console_.sound_tone(strip_tone_hz[static_cast<std::size_t>(face)], 1);
      console_.sound_tone(silence_hz, 10);
    }
  }
  start_round(session_, board_record);
  console_.put_text_at(sound_row, sound_column, "SOUND ON");
  position = previous = start_square;
  throws = 0;
}

GameEnd BoardPlay::play_turns() {
  for (;;) {
    // A `break` here leaves only the switch, so the loop goes on with the next turn. Esc skips the
    // end screen and leaves the graphics screen as it is.
    switch (turn()) {
      case TurnEnd::next_turn: break;
      case TurnEnd::abandoned: return GameEnd::abandoned;
      case TurnEnd::finished: finish_screen(); return GameEnd::finished;
    }
  }
}

std::string BoardPlay::spoken_square(int square) {
  if (square == start_square) return "On the start";
  return "On square " + std::to_string(square) + " of " + std::to_string(finish_square);
}

// Hands over the collected news once: heard_ is empty afterwards, so a prompt that is drawn again
// does not repeat it. The clear() is needed because a moved-from vector has no guaranteed content.
std::string BoardPlay::spoken_news_and(std::vector<std::string> asked) {
  std::vector<std::string> parts = std::move(heard_);
  heard_.clear();
  parts.insert(parts.end(), asked.begin(), asked.end());
  return join_spoken(parts);
}

BoardPlay::TurnEnd BoardPlay::turn() {
  for (;;) {
    draw_prompt_frame();
    console_.put_text_at(15, 15, "Press Space");
    console_.put_text_at(16, 12, "to roll the dice.");
    // Where the token stands, unless what happened since the last throw ended by saying it.
    console_.set_reading(spoken_news_and({heard_.empty() ? spoken_square(position) : "",
                                          "Throws so far: " + std::to_string(throws),
                                          "Press Space to roll the dice"}));
    const char key = blink_token_until_key(token_shown_pause, token_hidden_pause);
    if (key == key_esc) return TurnEnd::abandoned;
    // Ctrl-S switches the sound and asks again without using up a throw; any other key but Esc
    // rolls the die, not just Space.
    if (key != key_ctrl_s) break;
    toggle_sound(session_, sound_row, sound_column, "SOUND: ");
  }
  throw_die();
  // Takes the rolling text away before a message box can save the area under it; otherwise closing
  // that box would bring the text back.
  clear_prompt_area();
  ++throws;
  heard_.push_back("You threw " + std::to_string(die));
  // From square 45 a 2 reaches 47 and finishes, while a 3 would make 48: the token stays, but the
  // throw has already been counted.
  if (position + die > finish_square) {
    heard_.push_back("You must throw the exact number. Try again!");
    console_.beep();
    open_message_box();
    console_.put_text_at(14, 5, "You must throw the exact number.");
    console_.put_text_at(16, 9, "Try again!");
    pause_speed(session_, exact_throw_pause);
    close_message_box();
    return TurnEnd::next_turn;
  }
  previous = position;
  position += die;
  move_token();
  heard_.push_back(spoken_square(position));
  return resolve_square();
}

// Settles squares until the token rests on a plain one or the finish, or Esc is pressed. Each
// event or answer changes `position`, and the loop looks at the new square.
BoardPlay::TurnEnd BoardPlay::resolve_square() {
  // An event or an answer moves the token on to another square, which may hold another.
  for (;;) {
    switch (square_kind(position)) {
      case SquareKind::finish: return TurnEnd::finished;
      // The board:: prefix picks the free function that looks the event up, since the member of
      // the same name hides it. The dereference relies on square_kind naming only squares that
      // have such an event.
      case SquareKind::good_event: good_event(*board::good_event(position)); break;
      case SquareKind::bad_event: bad_event(*board::bad_event(position)); break;
      case SquareKind::question:
        if (!ask_question()) return TurnEnd::abandoned;
        break;
      case SquareKind::plain: return TurnEnd::next_turn;
    }
  }
}

// Shows one random face after another; the face on the screen when a key is found is the throw.
// The key is looked for only after a face is drawn, so at least one always appears, and Esc here
// merely stops the die.
void BoardPlay::throw_die() {
  clear_prompt_area();
  console_.put_text_at(15, 15, "Rolling...");
  console_.put_text_at(16, 13, "Any key to stop.");
  for (;;) {
    die = random_whole(session_, 6);
    pause_speed(session_, die_roll_pause);
    fill_box(console_, die_window, 0);
    console_.sound_tone(die_click_hz, die_click_ticks);
    pause_speed(session_, die_roll_pause);
    // XOR onto the window just blanked to 0 gives the face unchanged. Without the blanking it
    // would mix with the face before.
    console_.put_block(die_window.left, die_window.top, die_faces_[static_cast<std::size_t>(die)],
                       PutMode::xor_bits);
    if (!console_.poll_key().empty()) return;
  }
}

// The snapshot is taken with the token already on its square, so blinking swaps two stored blocks
// and draws no circle. Both pauses grow with the speed setting: a shown pause of 100 at speed 3 is
// 300 delay steps.
char BoardPlay::blink_token_until_key(int shown_pause, int hidden_pause) {
  const SquareCentre& centre = visit_.data.centres[static_cast<std::size_t>(position)];
  const PixelBox block = token_block(centre.x, centre.y);
  token_snapshot_ = get_box(console_, block);
  const long speed = session_.config.speed_setting();
  const std::string key =
      console_.blink_until_key(shown_pause * speed, hidden_pause * speed, [&](bool shown) {
        console_.put_block(block.left, block.top, shown ? token_snapshot_ : square_background_,
                           PutMode::overwrite);
      });
  return key.back();
}

void BoardPlay::move_token() {
  // Needed for the loop below, which tests for the end only after a step: with equal squares it
  // would step past `position` and run off the centres.
  if (position == previous) return;
  const bool forward = position > previous;
  const int step = forward ? 1 : -1;
  for (int k = previous + step;; k += step) {
    const SquareCentre& from = visit_.data.centres[static_cast<std::size_t>(k - step)];
    const SquareCentre& to = visit_.data.centres[static_cast<std::size_t>(k)];
    const PixelBox from_block = token_block(from.x, from.y);
    // Restores the square being left, whichever half of the blink was on the screen.
    console_.put_block(from_block.left, from_block.top, square_background_, PutMode::overwrite);
    // Must come before the circle is drawn, or the token itself would be saved as background and
    // stay behind on the next step.
    square_background_ = get_box(console_, token_block(to.x, to.y));
    console_.draw_circle(to.x, to.y, token_radius, 3);
    // The fill starts inside the circle and is held in by its outline, so the circle has to be
    // drawn first.
    console_.flood_fill(to.x + 1, to.y + 1, 2, 3);
    if (forward) {
      tone_if_sound(session_, forward_step_hz, 1);
      pause_speed(session_, forward_step_pause);
    } else {
      // The pitch falls with the square number: going back from 10 to 8 sounds 80 Hz at square 9
      // and 75 Hz at square 8.
      tone_if_sound(session_, 5.0 * k + 35, 2);
      pause_speed(session_, backward_step_pause);
    }
    if (k == position) return;
  }
}

void BoardPlay::good_event(const BoardEvent& event) {
  // Fourteen rising tones, 59 to 98 Hz in steps of 3; a bad event plays the same ones downwards.
  if (session_.games.sound)
    for (int hz = 59; hz <= 98; hz += 3) console_.sound_tone(hz, 1);
  open_message_box();
  write_event_text(event);
  // A count of 1 changes only the wording; the token still moves by that count.
  console_.put_text_at(16, 5,
                       event.count == 1 ? std::string("Go to the Finish!")
                                        : "Go forward " + number_text(event.count) + " spaces.");
  heard_.push_back(
      join_spoken({std::string(event.text),
                   event.count == 1 ? std::string("Go to the Finish!")
                                    : "Go forward " + std::to_string(event.count) + " spaces."}));
  previous = position;
  // A move that would pass the finish stops on it, unlike a throw, which has to be exact.
  position = on_board(position + event.count);
  close_message_box_before_move();
  move_token();
  heard_.push_back(spoken_square(position));
}

void BoardPlay::bad_event(const BoardEvent& event) {
  if (session_.games.sound)
    for (int hz = 98; hz >= 59; hz -= 3) console_.sound_tone(hz, 1);
  open_message_box();
  write_event_text(event);
  console_.put_text_at(16, 5, "Go back " + number_text(event.count) + " spaces.");
  heard_.push_back(join_spoken(
      {std::string(event.text), "Go back " + std::to_string(event.count) + " spaces."}));
  previous = position;
  // Going back stops at square 0, so a count larger than the square number is harmless.
  position = on_board(position - event.count);
  close_message_box_before_move();
  move_token();
  heard_.push_back(spoken_square(position));
}

bool BoardPlay::ask_question() {
  // Steps 0 to 1 for the first question, 23 to 24, and 24 back to 1, so slot 0 is never asked. The
  // cursor lives in the visit and carries on into the next game.
  visit_.question_cursor = visit_.question_cursor % statement_count + 1;
  const Statement& statement = visit_.data.deck[static_cast<std::size_t>(visit_.question_cursor)];
  open_message_box();
  write_event_text({statement.text, 0});
  console_.put_text_at(16, 5, "True or False (T/F)?");
  console_.set_reading(spoken_news_and({"A question", statement.text, "True or False, T or F"}));
  char answer = 0;
  for (;;) {
    const char key = blink_token_until_key(question_blink_pause, question_blink_pause);
    // The message box stays open and the question stays unrecorded; the cursor has moved on all
    // the same.
    if (key == key_esc) return false;
    answer = upper_case(key);
    if (answer == 'T' || answer == 'F') break;
  }
  clear_message_box();
  previous = position;
  // The key was made upper case but the stored answer is compared as it stands, so it must be
  // exactly one capital letter.
  const bool right = statement.answer == std::string(1, answer);
  // Looked up by the statement's place in the file, because its slot changes with each shuffle. A
  // statement without an index entry is played as usual but not reported.
  if (const record::IndexedItem* item =
          visit_.items.at(record::item_place(board_data_file, statement.number)))
    report_answer(session_, {"board", item->id, right ? record::Grade::good : record::Grade::again,
                             item->chapter, std::nullopt});
  if (right) {
    console_.put_text_at(14, 12, "CORRECT!!");
    console_.put_text_at(16, 9, "Move ahead 2 spaces.");
    heard_.push_back(std::string(1, answer) + ": correct! Move ahead 2 spaces.");
    position = on_board(position + 2);
  } else {
    console_.put_text_at(14, 12, "WRONG!");
    console_.put_text_at(16, 9, "Go back 2 spaces.");
    heard_.push_back(std::string(1, answer) + ": wrong! Go back 2 spaces.");
    position = on_board(position - 2);
  }
  close_message_box_before_move();
  move_token();
  heard_.push_back(spoken_square(position));
  return true;
}

// The two dash patterns are complements (0xEDDB + 0x1224 = 0xFFFF), so the second pass fills
// exactly the gaps of the first.
void BoardPlay::draw_prompt_frame() {
  const PixelBox& f = prompt_frame;
  console_.draw_line(f.left, f.top, f.right, f.bottom, 2, LineShape::box, prompt_dashes_magenta);
  console_.draw_line(f.left, f.top, f.right, f.bottom, 1, LineShape::box, prompt_dashes_cyan);
}

void BoardPlay::clear_prompt_area() { fill_box(console_, prompt_area, 0); }

// There is one backup only, so a box has to be closed before another is opened. To change the text
// of an open box use clear_message_box, which leaves the backup alone.
void BoardPlay::open_message_box() {
  message_backup_ = get_box(console_, message_box);
  clear_message_box();
}

void BoardPlay::clear_message_box() {
  fill_box(console_, message_box, 0);
  const PixelBox& f = message_frame;
  console_.draw_line(f.left, f.top, f.right, f.bottom, 1, LineShape::box);
}

void BoardPlay::close_message_box() {
  console_.put_block(message_box.left, message_box.top, message_backup_, PutMode::overwrite);
}

// The box has to go before the token moves: move_token saves pieces of the screen as background
// and would pick up the message, and a later restore could wipe out the token.
void BoardPlay::close_message_box_before_move() {
  pause_speed(session_, message_before_move_pause);
  close_message_box();
}

// Uses only the text, which lets ask_question pass a statement with a count of 0. The text is cut
// once, so whatever is left goes on the second row uncut.
void BoardPlay::write_event_text(const BoardEvent& event) {
  std::string first(event.text);
  std::string rest;
  split_line(first, rest, event_text_area.width);
  console_.put_text_at(event_text_at.row, event_text_at.column, first);
  console_.put_text_at(event_text_at.row + 1, event_text_at.column, rest);
}

// The tune is started while the board is still up; the change of mode then replaces it with the
// text screen.
void BoardPlay::finish_screen() {
  console_.play_tune(finish_tune);
  console_.set_mode(ScreenMode::text80);
  set_text_colours(session_);
  console_.clear_screen();
  set_reversed_text_colours(session_);
  draw_box(session_, 7, 18, 17, 61);
  draw_box(session_, 8, 20, 16, 59);
  console_.put_text_at(10, 25, "MOVES TAKEN: " + number_text(throws));
  console_.put_text_at(14, 25, "RATING: ");
  console_.put_text_at(14, 34, rating_word(rating_for(throws)));
  console_.put_text_at(25, 26, " PRESS ANY KEY TO CONTINUE ");
  console_.set_reading(spoken_news_and(
      {"You reached the Finish", "Moves taken: " + std::to_string(throws),
       "Rating: " + std::string(rating_word(rating_for(throws))), "Press any key to continue"}));
  wait_key(session_);
}

// A new BoardPlay for each game starts with no throws and no news; only the visit carries over.
// set_up has to run first, since the turns use the blocks it cuts out.
GameEnd play_board_game(Session& session, BoardVisit& visit) {
  BoardPlay play(session, visit);
  play.set_up();
  return play.play_turns();
}

}  // namespace tw::board
