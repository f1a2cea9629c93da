// The item reader and writer of the data files.
#include "toolkit/items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/errors.h"
#include "console/files.h"

namespace tw {

namespace {

constexpr char end_of_data_byte = 26;
constexpr std::size_t max_string_length = 32767;
constexpr long max_exponent = 1'000'000;  // far beyond any real; keeps the sum from overflowing

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number an item spells, before conversion to the requested kind.
struct Number {
  bool negative = false;
  std::string digits;           // every mantissa digit, the point left out
  long point = 0;               // how many of `digits` stand before the point, exponent applied
  bool whole_form = true;       // written without a point or an exponent
  std::optional<double> based;  // the value of an &H, &O or & number
  char mark = 0;                // the type mark after the number, if any
};

// Digits of a number in base 8 or 16 from `text[i]` on, advancing `i` past them; the value
// saturates at infinity.
double based_digits(std::string_view text, std::size_t& i, int base) {
  double value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '7') {
      digit = c - '0';
    } else if (base == 16 && (c == '8' || c == '9')) {
      digit = c - '0';
    } else if (base == 16 && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
      digit = (c | 0x20) - 'a' + 10;
    } else {
      break;
    }
    value = value * base + digit;
  }
  // A value that fits in 16 bits unsigned is a signed 16-bit value.
  if (value >= 32768 && value <= 65535) value -= 65536;
  return value;
}

// Applies the number syntax to the text of one numeric item. Tabs and LFs are ignored inside a
// decimal number; the number ends at the first character that cannot continue it.
Number parse_number(std::string_view text) {
  Number number;
  std::size_t i = 0;
  auto skip_ignored = [&] {
    while (i < text.size() && (text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  skip_ignored();

  if (at(i) == '&') {
    const char kind = at(++i);
    int base = 8;  // "&" directly followed by octal digits
    if (kind == 'H' || kind == 'h') {
      base = 16;
      ++i;
    } else if (kind == 'O' || kind == 'o') {
      ++i;
    }
    number.based = based_digits(text, i, base);
    const char after = at(i);
    if (after == '%' || after == '&' || after == '!' || after == '#') number.mark = after;
    return number;
  }

  if (at(i) == '+' || at(i) == '-') {
    number.negative = at(i) == '-';
    ++i;
  }
  bool seen_point = false;
  for (;; ++i) {
    skip_ignored();
    char c = at(i);
    if (is_digit(c)) {
      number.digits.push_back(c);
      if (!seen_point) ++number.point;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      number.whole_form = false;
    } else {
      break;
    }
  }
  if (number.digits.empty()) return Number{};  // no digits at all: 0, and no mark to check

  char c = at(i);
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    number.whole_form = false;
    ++i;
    skip_ignored();
    bool negative_exponent = false;
    if (at(i) == '+' || at(i) == '-') {
      negative_exponent = at(i) == '-';
      ++i;
    }
    long exponent = 0;
    for (;; ++i) {
      skip_ignored();
      if (!is_digit(at(i))) break;
      exponent = std::min(max_exponent, exponent * 10 + (at(i) - '0'));
    }
    number.point += negative_exponent ? -exponent : exponent;
  }
  skip_ignored();
  c = at(i);
  if (c == '%' || c == '&' || c == '!' || c == '#') number.mark = c;
  return number;
}

// The decimal number rounded to a whole number, halves to the even neighbour, exactly (no binary
// rounding on the way); nothing when it lies beyond any 16-bit value.
std::optional<long> rounded_whole(const Number& number) {
  std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  std::string_view digits = std::string_view(number.digits).substr(first);
  long point = number.point - static_cast<long>(first);  // value = 0.digits x 10^point
  if (point > 6) return std::nullopt;
  auto digit_at = [&](long k) {
    return (k >= 0 && k < static_cast<long>(digits.size())) ? digits[static_cast<std::size_t>(k)]
                                                            : '0';
  };
  long whole = 0;
  for (long k = 0; k < point; ++k) whole = whole * 10 + (digit_at(k) - '0');
  char next = digit_at(point);
  bool more = false;
  for (long k = std::max(point + 1, 0L); k < static_cast<long>(digits.size()); ++k) {
    if (digits[static_cast<std::size_t>(k)] != '0') more = true;
  }
  if (next > '5' || (next == '5' && (more || whole % 2 == 1))) ++whole;
  return number.negative ? -whole : whole;
}

bool fits_int16(double value) { return value >= -32768 && value <= 32767; }

// The checks of a type mark: "%" wants a whole 16-bit value written without point or exponent,
// "&" a value written without point or exponent.
void check_mark(const Number& number) {
  if (number.mark == '%') {
    bool fits = number.based ? fits_int16(*number.based) : [&] {
      auto whole = rounded_whole(number);
      return whole && fits_int16(static_cast<double>(*whole));
    }();
    if (!number.whole_form || !fits) raise_error(error_code::type_mismatch, "% after the number");
  } else if (number.mark == '&' && !number.whole_form) {
    raise_error(error_code::type_mismatch, "& after the number");
  }
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : data_(std::move(bytes)) {
  auto end = data_.find(end_of_data_byte);
  if (end != std::string::npos) data_.resize(end);
}

bool ItemReader::at_end() const {
  return data_.find_first_not_of(' ', position_) == std::string::npos;
}

void ItemReader::start_item() {
  while (position_ < data_.size() && data_[position_] == ' ') ++position_;
  if (position_ == data_.size()) raise_error(error_code::input_past_end, "Input past end of file");
}

void ItemReader::skip_separator() {
  while (position_ < data_.size() && data_[position_] == ' ') ++position_;
  if (position_ == data_.size()) return;
  if (data_[position_] == ',') {
    ++position_;
  } else if (data_[position_] == '\r') {
    ++position_;
    if (position_ < data_.size() && data_[position_] == '\n') ++position_;
  }
}

std::string ItemReader::unquoted_item(bool numeric) {
  std::string text;
  bool after_line_feed = false;
  while (position_ < data_.size()) {
    char c = data_[position_++];
    if (c == '\0') continue;
    if (c == '\n') {
      // Not a line end: dropped from a string, left in a number for the number syntax to ignore.
      after_line_feed = true;
      if (numeric) text.push_back(c);
      continue;
    }
    if (c == '\r') {
      if (after_line_feed) {  // LF CR joins two lines into one item
        after_line_feed = false;
        continue;
      }
      if (position_ < data_.size() && data_[position_] == '\n') ++position_;
      return text;
    }
    after_line_feed = false;
    if (c == ',') return text;
    if (numeric && c == ' ') {
      skip_separator();
      return text;
    }
    text.push_back(c);
  }
  return text;
}

std::string ItemReader::read_string() {
  start_item();
  std::string value;
  if (data_[position_] == '"') {
    ++position_;
    while (position_ < data_.size() && data_[position_] != '"') {
      if (data_[position_] != '\0') value.push_back(data_[position_]);
      ++position_;
    }
    if (position_ < data_.size()) ++position_;  // the closing quote
    skip_separator();
  } else {
    std::string text = unquoted_item(false);
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
      value.clear();
    } else if (text[first] == '"') {
      std::size_t close = text.find('"', first + 1);
      value = text.substr(first + 1,
                          close == std::string::npos ? std::string::npos : close - first - 1);
    } else {
      std::size_t last = text.find_last_not_of(' ');
      value = text.substr(first, last - first + 1);
    }
  }
  if (value.size() > max_string_length) raise_error(error_code::string_too_long, "string item");
  return value;
}

std::string ItemReader::numeric_item() {
  start_item();
  return unquoted_item(true);
}

std::int16_t ItemReader::read_integer() {
  Number number = parse_number(numeric_item());
  check_mark(number);
  if (number.based) {
    if (!fits_int16(*number.based)) raise_error(error_code::overflow, "integer item");
    return static_cast<std::int16_t>(*number.based);
  }
  auto whole = rounded_whole(number);
  if (!whole || !fits_int16(static_cast<double>(*whole)))
    raise_error(error_code::overflow, "integer item");
  return static_cast<std::int16_t>(*whole);
}

float ItemReader::read_real() {
  Number number = parse_number(numeric_item());
  check_mark(number);
  float value;
  if (number.based) {
    value = static_cast<float>(*number.based);
  } else if (number.digits.empty()) {
    value = 0;
  } else {
    // strtof rounds the decimal text straight to the nearest single, with no double on the way.
    long fraction_digits = static_cast<long>(number.digits.size()) - number.point;
    std::string text =
        (number.negative ? "-" : "") + number.digits + "e" + std::to_string(-fraction_digits);
    value = std::strtof(text.c_str(), nullptr);
  }
  if (std::isinf(value)) raise_error(error_code::overflow, "real item");
  return value;
}

ItemReader open_items(const FileSystem& files, std::string_view dos_name) {
  return ItemReader(files.read_file(dos_name, largest_item_file_bytes));
}

ItemReader open_items(const FileSystem& files, std::string_view dos_name,
                      std::size_t largest_bytes) {
  return ItemReader(files.read_file(dos_name, largest_bytes));
}

std::string format_real(float value) {
  if (!std::isfinite(value)) raise_error(error_code::overflow, "real to write");
  double exact = value;
  if (exact == std::trunc(exact) && std::fabs(exact) < 1e7) {
    return std::to_string(static_cast<long>(exact));  // -0 is written as 0
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(exact));  // d.dddddde+XX: seven digits
  std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
  int exponent = std::atoi(buffer + 9);
  digits.erase(digits.find_last_not_of('0') + 1);
  int last_digit_power = exponent - static_cast<int>(digits.size()) + 1;

  std::string out = exact < 0 ? "-" : "";
  if (last_digit_power >= -7 && last_digit_power <= 7 && exponent <= 6) {
    if (exponent >= 0) {
      auto before_point = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() < before_point) digits.append(before_point - digits.size(), '0');
      out += digits.substr(0, before_point);
      if (digits.size() > before_point) out += "." + digits.substr(before_point);
    } else {
      out += "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += power;
  }
  return out;
}

std::string write_items(const std::vector<Item>& items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line.push_back(',');
    std::visit(
        [&](const auto& item) {
          using T = std::decay_t<decltype(item)>;
          if constexpr (std::is_same_v<T, std::string>) {
            line += '"' + item + '"';
          } else if constexpr (std::is_same_v<T, std::int16_t>) {
            line += std::to_string(item);
          } else {
            line += format_real(item);
          }
        },
        items[i]);
  }
  line += "\r\n";
  return line;
}

}  // namespace tw
