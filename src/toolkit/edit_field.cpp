// The fixed-width field editor.
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"

namespace tw {

namespace {

// The extended keys the editor knows.
constexpr char key_left = scan_left;
constexpr char key_right = scan_right;
constexpr char key_home = scan_home;
constexpr char key_end = scan_end;
constexpr char key_delete = scan_code::del;
constexpr char key_insert = scan_code::insert;
constexpr char key_word_left = scan_code::ctrl_left;
constexpr char key_word_right = scan_code::ctrl_right;
constexpr char key_clear_field = 25;  // Ctrl+Y
constexpr char key_delete_word = 20;  // Ctrl+T

// The field with a 1-based cursor position p (1 to length + 1).
struct FieldCursor {
  std::string& text;
  int p = 1;

  int length() const { return static_cast<int>(text.size()); }
  // The character at 1-based position `at`; positions past the end read as none.
  bool blank_at(int at) const { return at >= 1 && at <= length() && text[at - 1] == ' '; }
  bool non_blank_at(int at) const { return at >= 1 && at <= length() && text[at - 1] != ' '; }

  // Characters p+1..L move one place left and position L becomes a blank. With the cursor past
  // the last position there is nothing under it to delete.
  void delete_at_cursor() {
    if (p > length()) return;
    text.erase(static_cast<std::size_t>(p - 1), 1);
    text.push_back(' ');
  }

  void type(char ch, bool insert_mode) {
    if (p > length()) return;
    if (insert_mode) {
      text.insert(text.begin() + (p - 1), ch);
      text.pop_back();
    } else {
      text[static_cast<std::size_t>(p - 1)] = ch;
    }
    ++p;
  }

  void to_end() {
    p = length();
    while (p >= 2 && blank_at(p)) --p;
    if (p > 1) ++p;
  }

  // To the start of the current word, or of the previous one when already at a start.
  void word_left() {
    if (p <= 1) return;
    do --p;
    while (p > 1 && !non_blank_at(p));
    if (p > 1) {
      do --p;
      while (p > 1 && !blank_at(p));
    }
    if (blank_at(p)) ++p;
  }

  // To the start of the next word.
  void word_right() {
    if (p > length()) return;
    do ++p;
    while (p <= length() && !blank_at(p));
    if (p <= length()) {
      do ++p;
      while (p <= length() && !non_blank_at(p));
    }
  }

  // Deletes the word at the cursor, then the blanks after it. The counter starts at p and the
  // loops stop when it reaches L - p.
  void delete_word() {
    int counter = p;
    while (non_blank_at(p) && counter < length() - p) {
      delete_at_cursor();
      ++counter;
    }
    while (blank_at(p) && counter < length() - p) {
      delete_at_cursor();
      ++counter;
    }
  }
};

}  // namespace

void edit_field(Session& session, std::string& field, int column, int row, int foreground,
                int background) {
  Console& console = session.console;
  const std::string on_entry = field;
  FieldCursor cursor{field};
  bool insert_mode = false;
  console.set_colour(foreground, background);
  console.locate(row, column);
  console.put_text(field);
  console.locate(row, column + cursor.p - 1, true, 1, 7);

  bool finished = false;
  while (!finished) {
    const std::string key = console.read_key();
    const bool extended = key.size() > 1;
    const char code = key.empty() ? '\0' : key.back();
    const auto ch = static_cast<unsigned char>(code);
    if (!extended && ch >= 32 && ch <= 254) {
      cursor.type(code, insert_mode);
    } else if (extended && code == key_left) {
      if (cursor.p > 1) --cursor.p;
    } else if (extended && code == key_right) {
      if (cursor.p < cursor.length()) ++cursor.p;
    } else if (extended && code == key_home) {
      cursor.p = 1;
    } else if (extended && code == key_end) {
      cursor.to_end();
    } else if (extended && code == key_delete) {
      cursor.delete_at_cursor();
    } else if (!extended && code == key_backspace) {
      if (cursor.p > 1) {
        --cursor.p;
        cursor.delete_at_cursor();
      }
    } else if (extended && code == key_insert) {
      insert_mode = !insert_mode;
    } else if (extended && code == key_word_left) {
      cursor.word_left();
    } else if (extended && code == key_word_right) {
      cursor.word_right();
    } else if (!extended && code == key_clear_field) {
      field.assign(field.size(), ' ');
      cursor.p = 1;
    } else if (!extended && code == key_delete_word) {
      cursor.delete_word();
    } else if (!extended && code == key_enter) {
      finished = true;
    } else if (!extended && code == key_esc) {
      field = on_entry;
      finished = true;
    } else {
      console.play_tune("L60 N1 N0 N1");
    }
    console.show_cursor(false);
    console.locate(row, column);
    console.put_text(field);
    if (insert_mode)
      console.locate(row, column + cursor.p - 1, true, 6, 7);
    else
      console.locate(row, column + cursor.p - 1, true, 1, 7);
  }
}

}  // namespace tw
