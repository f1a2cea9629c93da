/*
 * Runs a line-based drawing language on a Console and returns the words and places recorded on the
 * way. The whole source is split into tokens and its repeat blocks are matched before the screen
 * mode is set; other mistakes surface only when their line runs. A program counter then walks the
 * lines, while a stack of repeat frames supplies both the jumps back and the shift added to each
 * point. Failures are reported as BuildError with the source name and line. The lettering check is
 * a separate pass that reads the screen back, so the console must still hold the finished picture.
 */
#include "picture_language.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "console/console.h"
#include "console/errors.h"
#include "console/graphics_text.h"
#include "console/psf_font.h"

namespace tw::build {

namespace {

constexpr int max_repeat_count = 1000;
constexpr int max_repeat_step = graphics_width;
// Nested repeats multiply: past this many commands drawn a source is taken to be a mistake.
constexpr long max_commands_drawn = 200000;
constexpr int max_label_scale = 8;

// quoted keeps "3" apart from 3: a quoted token is never taken as a command, number, colour or
// keyword, and a text argument must be one.
struct Token {
  std::string text;
  bool quoted = false;
};

// Lines kept by the interpreter have at least one token, the first unquoted, so tokens[0] can be
// read as the command without a test.
struct SourceLine {
  int number = 0;  // from 1
  std::vector<Token> tokens;
};

// Splits at blanks and drops carriage returns, so CRLF sources read the same. A quote or # also
// ends a bare word. There is no escape inside quotes, so a text cannot hold a double quote.
std::vector<Token> tokenize(std::string_view line, const std::string& where) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
    } else if (ch == '#') {
      // A # within quotes does not get here, because the quoted branch jumps past the closing
      // quote.
      break;
    } else if (ch == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos)
        throw BuildError(where + ": the text has no closing quote");
      tokens.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
      i = close + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '"' && line[end] != '#')
        ++end;
      tokens.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return tokens;
}

// Reads decimal or 0x numbers with an optional sign, so "-0x10" gives -16. A bare "0x" is too
// short for the hexadecimal branch and fails as decimal at the x.
std::optional<int> parse_number(const std::string& text) {
  int value = 0;
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The whole token must be used up, so "12a" is no number; a value too large for int is refused
  // too.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

// The arguments of one command, taken in order.
class Arguments {
 public:
  // tokens_ refers to the line's own vector, so the SourceLine must outlive this object and stay
  // unchanged.
  Arguments(const SourceLine& line, std::string where)
      : tokens_(line.tokens), where_(std::move(where)) {}

  // Being noreturn lets value-returning methods such as colour() end in a call to it.
  [[noreturn]] void fail(const std::string& reason) const {
    throw BuildError(where_ + ": " + reason);
  }

  int number(const char* what) {
    const Token& token = next(what);
    const auto value = token.quoted ? std::nullopt : parse_number(token.text);
    if (!value) fail(std::string(what) + " must be a whole number, not '" + token.text + "'");
    return *value;
  }
  int number_in(const char* what, int low, int high) {
    const int value = number(what);
    if (value < low || value > high)
      fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) +
           "-" + std::to_string(high));
    return value;
  }
  int colour(const char* what = "colour") {
    static const std::pair<const char*, int> names[] = {
        {"black", 0}, {"cyan", 1}, {"magenta", 2}, {"white", 3}};
    const Token& token = next(what);
    if (!token.quoted) {
      for (const auto& [name, value] : names)
        if (token.text == name) return value;
      const auto value = parse_number(token.text);
      if (value && *value >= 0 && *value <= 3) return *value;
    }
    fail(std::string(what) + " must be 0-3 or black, cyan, magenta, white, not '" + token.text +
         "'");
  }
  std::string text(const char* what) {
    const Token& token = next(what);
    if (!token.quoted) fail(std::string(what) + " must be in double quotes");
    // Bytes above 127 are refused whether char is signed (they are below 32) or unsigned (above
    // 126).
    for (const char ch : token.text)
      if (ch < 32 || ch > 126)
        fail(std::string(what) + " may hold printable ASCII characters only");
    return token.text;
  }
  // An optional "keyword value" pair at the end of the line.
  bool keyword(const char* name) {
    // The token is consumed only on a match; otherwise it stays for the next keyword or for
    // finish() to reject.
    if (index_ < tokens_.size() && !tokens_[index_].quoted && tokens_[index_].text == name) {
      ++index_;
      return true;
    }
    return false;
  }
  bool more() const { return index_ < tokens_.size(); }
  const std::string& where() const { return where_; }
  // Commands with a fixed argument list call this before they draw or record, so a stray token
  // stops the line without effect.
  void finish() const {
    if (more()) fail("unexpected '" + tokens_[index_].text + "'");
  }

 private:
  const Token& next(const char* what) {
    if (index_ >= tokens_.size()) fail(std::string("missing ") + what);
    return tokens_[index_++];
  }

  const std::vector<Token>& tokens_;
  std::string where_;
  std::size_t index_ = 1;  // token 0 is the command
};

// done counts finished passes and is 0 during the first, which is therefore drawn unshifted.
struct RepeatFrame {
  std::size_t body;  // index of the first line of the block
  int count;
  int done = 0;
  int dx, dy;
};

class Interpreter {
 public:
  // Serves one source: run() moves the drawing out, and the lines and the command count are not
  // reset.
  Interpreter(Console& console, std::string source_name)
      : console_(console), source_name_(std::move(source_name)) {}

  PictureDrawing run(std::string_view source) {
    read_lines(source);
    check_blocks();
    console_.set_mode(ScreenMode::graphics320);
    std::size_t pc = 0;
    while (pc < lines_.size()) {
      const SourceLine& line = lines_[pc];
      const std::string& command = line.tokens[0].text;
      Arguments args(line, where(line));
      if (command == "repeat") {
        // At least 1, because the body runs once before its end tests the count.
        const int count = args.number_in("repeat count", 1, max_repeat_count);
        const int dx = args.number_in("dx", -max_repeat_step, max_repeat_step);
        const int dy = args.number_in("dy", -max_repeat_step, max_repeat_step);
        args.finish();
        repeats_.push_back({pc + 1, count, 0, dx, dy});
        ++pc;
      } else if (command == "end") {
        args.finish();
        // check_blocks has paired each end with a repeat, so the stack holds a frame here.
        RepeatFrame& frame = repeats_.back();
        // With "repeat 3 10 0" done becomes 1 and 2, jumping back each time, then 3, which leaves
        // the loop: the passes are shifted by 0, 10 and 20.
        if (++frame.done < frame.count) {
          pc = frame.body;
        } else {
          repeats_.pop_back();
          ++pc;
        }
      } else {
        // Counts commands as they run, not as they are written; repeat and end lines are not
        // counted. One command inside two nested repeats of 1000 would run a million times and
        // stops here.
        if (++commands_drawn_ > max_commands_drawn)
          args.fail("the repeats draw more than " + std::to_string(max_commands_drawn) +
                    " commands");
        try {
          run_command(command, args);
        } catch (const RuntimeError& e) {
          // Rethrown as a BuildError so that the message gains the source name and line.
          args.fail(e.what());
        }
        ++pc;
      }
    }
    return std::move(drawing_);
  }

 private:
  std::string where(const SourceLine& line) const {
    return source_name_ + ":" + std::to_string(line.number);
  }

  void read_lines(std::string_view source) {
    std::size_t start = 0;
    int number = 0;
    // The <= lets a last line without a newline through; after a final newline it reads one more,
    // empty line, which is dropped. Empty lines still raise number, so messages match the file.
    while (start <= source.size()) {
      std::size_t end = source.find('\n', start);
      if (end == std::string_view::npos) end = source.size();
      ++number;
      SourceLine line{number, tokenize(source.substr(start, end - start),
                                       source_name_ + ":" + std::to_string(number))};
      if (!line.tokens.empty()) {
        if (line.tokens[0].quoted)
          throw BuildError(where(line) + ": a line must start with a command");
        lines_.push_back(std::move(line));
      }
      start = end + 1;
    }
  }

  // Every repeat has its end, before anything is drawn.
  void check_blocks() const {
    std::vector<const SourceLine*> open;
    for (const SourceLine& line : lines_) {
      if (line.tokens[0].text == "repeat") open.push_back(&line);
      if (line.tokens[0].text == "end") {
        if (open.empty()) throw BuildError(where(line) + ": end without repeat");
        open.pop_back();
      }
    }
    // Names the latest repeat still open.
    if (!open.empty()) throw BuildError(where(*open.back()) + ": repeat without end");
  }

  // Nested shifts add up: an outer repeat with dx 100 on its second pass and an inner one with dx
  // 5 on its third give 100 + 10 = 110. The inner frame is pushed afresh on each outer pass, so
  // its share starts again at 0.
  int offset_x() const {
    int sum = 0;
    for (const RepeatFrame& f : repeats_) sum += f.done * f.dx;
    return sum;
  }
  int offset_y() const {
    int sum = 0;
    for (const RepeatFrame& f : repeats_) sum += f.done * f.dy;
    return sum;
  }

  struct Point {
    int x, y;
  };
  // The range is tested after the shift, so a repeat may draw several passes before one leaves the
  // screen and fails.
  Point point(Arguments& args) {
    const int x = args.number("x") + offset_x();
    const int y = args.number("y") + offset_y();
    if (x < 0 || x >= graphics_width || y < 0 || y >= graphics_height)
      args.fail("point (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the screen");
    return {x, y};
  }
  std::optional<std::uint16_t> dash(Arguments& args) {
    if (!args.keyword("dash")) return std::nullopt;
    return static_cast<std::uint16_t>(args.number_in("dash pattern", 0, 0xFFFF));
  }

  void run_command(const std::string& command, Arguments& args) {
    if (command == "line" || command == "box" || command == "fill_box") {
      const Point a = point(args);
      // Separate statements fix the order in which the two points take their tokens.
      const Point b = point(args);
      const int colour = args.colour();
      const LineShape shape = command == "line"  ? LineShape::line
                              : command == "box" ? LineShape::box
                                                 : LineShape::filled_box;
      // A filled box takes no dash, so the word is left over and finish() rejects it.
      const auto pattern = shape == LineShape::filled_box ? std::nullopt : dash(args);
      args.finish();
      console_.draw_line(a.x, a.y, b.x, b.y, colour, shape, pattern);
    } else if (command == "path") {
      const int colour = args.colour();
      // A braced list is evaluated left to right, so the first pair of numbers becomes the first
      // point. Two points are the minimum; the loop then takes the rest of the line, which leaves
      // nothing for finish() to check.
      std::vector<Point> points{point(args), point(args)};
      while (args.more()) points.push_back(point(args));
      for (std::size_t i = 1; i < points.size(); ++i)
        console_.draw_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour);
    } else if (command == "circle") {
      const Point centre = point(args);
      const int radius = args.number_in("radius", 0, graphics_width);
      const int colour = args.colour();
      args.finish();
      console_.draw_circle(centre.x, centre.y, radius, colour);
    } else if (command == "paint") {
      const Point at = point(args);
      const int colour = args.colour();
      // Without the keyword the fill colour is its own border, which suits an outline drawn in
      // that colour.
      const int border = args.keyword("border") ? args.colour("border colour") : colour;
      args.finish();
      console_.flood_fill(at.x, at.y, colour, border);
    } else if (command == "pixel") {
      const Point at = point(args);
      const int colour = args.colour();
      args.finish();
      console_.pset(at.x, at.y, colour);
    } else if (command == "text") {
      if (!repeats_.empty()) args.fail("text is placed by row and column and cannot be repeated");
      const int row = args.number_in("row", 1, graphics_text_rows);
      const int column = args.number_in("column", 1, graphics_text_columns);
      const std::string text = args.text("text");
      args.finish();
      // The last letter stands in column + size - 1: five letters from column 36 end in column 40.
      if (column + static_cast<int>(text.size()) - 1 > graphics_text_columns)
        args.fail("the text runs past column " + std::to_string(graphics_text_columns));
      console_.locate(row, column);
      console_.put_text(text);
      // Rows and columns count from 1 and pixels from 0, so row 3, column 2 is recorded at x 8, y
      // 16, which is on the grid that check_lettering asks for.
      drawing_.words.push_back({(column - 1) * 8, (row - 1) * 8, 1, text, args.where()});
    } else if (command == "label") {
      const Point at = point(args);
      const int colour = args.colour();
      const std::string text = args.text("text");
      const int scale = args.keyword("scale") ? args.number_in("scale", 1, max_label_scale) : 1;
      args.finish();
      draw_label(args, at, colour, text, scale);
      drawing_.words.push_back({at.x, at.y, scale, text, args.where()});
    } else if (command == "place") {
      const int region = args.number_in("region", 1, 99);
      const Point a = point(args);
      const Point b = point(args);
      args.finish();
      // Draws nothing. The corners may be given in either order; they are stored as left, top,
      // right, bottom.
      drawing_.places.push_back({region, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                 std::max(a.y, b.y), args.where()});
    } else {
      args.fail("unknown command '" + command + "'");
    }
  }

  // Sets only the pixels that belong to a letter, each as a scale by scale square, and leaves the
  // background as it was. The right and bottom edges are tested before the first pixel: with a
  // font 8 wide, three letters at scale 2 from x 10 reach x 10 + 48 - 1 = 57.
  void draw_label(Arguments& args, Point at, int colour, const std::string& text, int scale) {
    const BitmapFont& font = graphics_font();
    const int right = at.x + static_cast<int>(text.size()) * font.width * scale - 1;
    const int bottom = at.y + font.height * scale - 1;
    if (right >= graphics_width || bottom >= graphics_height)
      args.fail("the label runs off the screen");
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto ch = static_cast<std::uint8_t>(text[i]);
      const int left = at.x + static_cast<int>(i) * font.width * scale;
      for (int gy = 0; gy < font.height; ++gy)
        for (int gx = 0; gx < font.width; ++gx)
          if (font.pixel(ch, gx, gy))
            for (int sy = 0; sy < scale; ++sy)
              for (int sx = 0; sx < scale; ++sx)
                console_.pset(left + gx * scale + sx, at.y + gy * scale + sy, colour);
    }
  }

  Console& console_;
  std::string source_name_;
  std::vector<SourceLine> lines_;
  // The innermost repeat is last; empty outside any block.
  std::vector<RepeatFrame> repeats_;
  PictureDrawing drawing_;
  long commands_drawn_ = 0;
};

}  // namespace

// Tests recorded words by their scale: 3 and above is accepted as block lettering, 2 is refused,
// and 1 must lie on the grid and read back from video memory exactly as written. Run it after the
// whole picture is drawn, since a later command can draw over a word.
void check_lettering(const Console& console, const PictureDrawing& drawing) {
  constexpr int cell = 8;
  constexpr int least_block_scale = 3;
  for (const PictureWords& words : drawing.words) {
    const std::string quoted = "\"" + words.text + "\"";
    if (words.scale >= least_block_scale) continue;
    if (words.scale > 1)
      throw BuildError(words.where + ": " + quoted + " at scale " + std::to_string(words.scale) +
                       " reads neither as text nor as block lettering (use scale 1 on the 8 x 8 "
                       "grid, or scale " +
                       std::to_string(least_block_scale) + " or more)");
    // For example, x 12 leaves 4 over and is refused.
    if (words.x % cell != 0 || words.y % cell != 0)
      throw BuildError(words.where + ": " + quoted + " at (" + std::to_string(words.x) + ", " +
                       std::to_string(words.y) +
                       ") is off the 8 x 8 text grid (x and y multiples of " +
                       "8), so it cannot be read as text");
    const int column = words.x / cell;
    // The row is counted from 1 but the position in the string from 0: words at x 16, y 8 are read
    // from row 2, starting at index 2.
    const std::string read = graphics_text_row(console.video_memory(), words.y / cell + 1)
                                 .substr(static_cast<std::size_t>(column), words.text.size());
    if (read != words.text)
      throw BuildError(words.where + ": " + quoted + " reads as \"" + read +
                       "\" (its cells must hold nothing but the letters on one colour)");
  }
}

PictureDrawing draw_picture(Console& console, std::string_view source,
                            const std::string& source_name) {
  return Interpreter(console, source_name).run(source);
}

std::string read_source_text(const std::filesystem::path& file) {
  // Binary mode leaves line endings untouched; the tokenizer skips the carriage returns.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

PictureDrawing draw_picture_file(Console& console, const std::filesystem::path& file) {
  return draw_picture(console, read_source_text(file), file.string());
}

}  // namespace tw::build
