#include "notes_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>

#include "builders.h"
#include "games/game_list.h"
#include "notes_checks.h"
#include "notes_text.h"
#include "source_lines.h"
#include "toolkit/wrap_text.h"

namespace tw::build {
namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The length of the marker of a list item with its blank ("- " 2, "12. " 4), or 0 when the line
// does not start an item of a list.
std::size_t list_marker_length(const std::string& line) {
  if (starts_with(line, "- ")) return 2;
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  return digits > 0 && line.compare(digits, 2, ". ") == 0 ? digits + 2 : 0;
}

bool starts_list_item(const std::string& line) { return list_marker_length(line) > 0; }

// A line indented by a blank or a tab continues the item above it (a paragraph wrapped by hand);
// any other line starts an item of its own.
bool continues_item(const std::string& raw) {
  return !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
}

std::vector<SourceBlock> read_source_blocks(const std::filesystem::path& source, bool topic) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw BuildError(source.string() + ": cannot read");
  std::vector<SourceBlock> blocks;
  SourceBlock current;
  bool open = false;
  auto close = [&] {
    if (open) blocks.push_back(current);
    open = false;
  };
  auto start = [&](const std::string& text, int line) {
    close();
    current = SourceBlock{false, text, line};
    open = true;
  };
  std::string raw;
  int line_number = 0;
  bool in_list_item = false;  // the open item is a list item
  while (std::getline(in, raw)) {
    ++line_number;
    const std::string line = trim(raw);
    if (starts_with(line, "#")) continue;
    if (line.empty()) {
      close();
      in_list_item = false;
    } else if (line[0] == '@') {
      close();
      blocks.push_back(SourceBlock{true, line, line_number});
    } else if (starts_with(line, "* ") || line == "*") {
      start("*" + trim(line.substr(1)), line_number);
      close();  // a heading is one line
    } else if (topic && (starts_with(line, "! ") || line == "!")) {
      start("!" + trim(line.substr(1)), line_number);
    } else if (starts_list_item(line)) {
      start(line, line_number);
      current.list_item = true;
      in_list_item = true;
      continue;
    } else if (open && continues_item(raw)) {
      current.text += " " + line;
      continue;
    } else {
      // An unindented line starts an item of its own. Right after a list item it might have been
      // meant as the item's last words: say so, since the page then reads differently.
      if (open && in_list_item)
        std::cerr << "tarnwick_build_data: warning: " << source.string() << ":" << line_number
                  << ": a plain line right after a list item starts a new paragraph; indent it"
                     " to continue the item, or leave a blank line or @gap before it\n";
      start(line, line_number);
    }
    in_list_item = false;
  }
  close();
  return blocks;
}

std::string place(const std::filesystem::path& source, int line) {
  return source.string() + ":" + std::to_string(line);
}

// The code page 437 text of an item: quotations written out, references kept whole.
std::string delivered_item(const Quotations& quotations, const std::string& text,
                           const std::string& where) {
  return to_delivered_text(join_references(quotations.expand(text, where)), where);
}

// A list item wrapped by hand at `width` into one item (or topic line) a row, each row after the
// first indented under the item's first word: the viewer and the printing wrap an item flush at
// its first column, so a hanging indent has to be made of blanks. Notes rows are cut at the
// screen's width and so fit the wider printed line too.
std::vector<std::string> hanging_rows(const std::string& item, int width) {
  const int full_width = width;
  const std::size_t indent = list_marker_length(item);
  std::vector<std::string> rows;
  std::string rest = item;
  while (!rest.empty()) {
    std::string row = rest;
    split_line(row, rest, width);
    const auto end = row.find_last_not_of(' ');
    row.erase(end == std::string::npos ? 0 : end + 1);
    rows.push_back((rows.empty() ? std::string() : std::string(indent, ' ')) + row);
    width = full_width - static_cast<int>(indent);
  }
  return rows;
}

}  // namespace

bool is_topic_file(const std::string& name) {
  return name.size() == 10 && name.rfind("TOPIC", 0) == 0 && name.substr(6) == ".NTS";
}

std::string delivered_name(const std::filesystem::path& source) { return source.stem().string(); }

std::vector<std::filesystem::path> notes_sources(const std::filesystem::path& notes_dir) {
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(notes_dir))
    for (const auto& entry : std::filesystem::directory_iterator(notes_dir))
      if (entry.is_regular_file() && entry.path().extension() == ".txt")
        sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

std::string study_games_phrase() {
  const char* const number_words[] = {"no",   "one", "two",   "three", "four",
                                      "five", "six", "seven", "eight", "nine"};
  std::size_t count = 0;
  for (const GameRecord* game : game_list) count += game->name == "print_quiz" ? 0 : 1;
  return std::string(number_words[std::min(count, std::size(number_words) - 1)]) + " study games";
}

NotesFile read_notes_source(const std::filesystem::path& source, const Quotations& quotations,
                            const StoryTimeline* timeline) {
  NotesFile file{delivered_name(source), source, {}, read_source_blocks(source, false)};
  std::vector<SourceBlock> blocks;
  for (SourceBlock block : file.written) {
    // The count of the games is the list's: "{study games}" is "six study games" while it holds
    // six games and the printed quiz.
    for (std::size_t at; (at = block.text.find(study_games_marker)) != std::string::npos;)
      block.text.replace(at, study_games_marker.size(), study_games_phrase());
    const bool lists_days =
        block.is_marker && (block.text == "@timeline" || starts_with(block.text, "@timeline "));
    if (!(timeline && lists_days)) {
      blocks.push_back(block);
      continue;
    }
    // The story's days, each a list point of its own, told where the marker stands: all of
    // them, or the one day that the marker names ("@timeline 2"), so that they can share pages.
    const std::vector<std::string> days = timeline->day_summaries();
    const std::string day = trim(block.text.substr(std::string("@timeline").size()));
    const bool all_days = day.empty();
    const bool known_day = !all_days && day.size() <= 2 &&
                           day.find_first_not_of("0123456789") == std::string::npos &&
                           std::stoi(day) >= 1 && std::stoul(day) <= days.size();
    if (!all_days && !known_day)
      throw BuildError(file.name + " (" + place(source, block.line) + "): '" + block.text +
                       "': the story's timeline has days 1 to " + std::to_string(days.size()));
    for (std::size_t n = 0; n < days.size(); ++n)
      if (all_days || n + 1 == std::stoul(day))
        blocks.push_back(SourceBlock{false, "- " + days[n], block.line, true});
  }
  for (const SourceBlock& block : blocks) {
    const std::string page_no = std::to_string(file.pages.size());
    if (block.is_marker && block.text == "@page") {
      file.pages.push_back(NotesPage{{}, block.line});
      continue;
    }
    if (block.is_marker && block.text != "@gap")
      throw BuildError(file.name + " (" + place(source, block.line) + "): unknown marker '" +
                       block.text + "' (a notes source knows @page and @gap" +
                       (timeline ? ", and @timeline)" : ")"));
    if (file.pages.empty())
      throw BuildError(file.name + " (" + place(source, block.line) +
                       "): text before the first @page");
    NotesPage& page = file.pages.back();
    const std::string where = file.name + " page " + page_no + " item " +
                              std::to_string(page.items.size() + 1) + " (" +
                              place(source, block.line) + ")";
    // A gap is an item of one blank: an empty row on screen and an empty line on paper (an
    // empty item would end the printing).
    if (block.is_marker) {
      page.items.push_back(SourceItem{" ", block.line});
      continue;
    }
    const std::string text = delivered_item(quotations, block.text, where);
    if (!block.list_item) {
      page.items.push_back(SourceItem{text, block.line});
      continue;
    }
    for (const std::string& row : hanging_rows(text, screen_width))
      page.items.push_back(SourceItem{row, block.line});
  }
  return file;
}

TopicFile read_topic_source(const std::filesystem::path& source, const Quotations& quotations) {
  TopicFile file{delivered_name(source), source, {}, read_source_blocks(source, true)};
  for (const SourceBlock& block : file.written) {
    const std::string where = file.name + " line " + std::to_string(file.lines.size() + 1) + " (" +
                              place(source, block.line) + ")";
    if (block.is_marker) {
      if (block.text != "@space")
        throw BuildError(where + ": unknown marker '" + block.text +
                         "' (a topic source knows @space)");
      file.lines.push_back(SourceItem{"", block.line});
      continue;
    }
    const std::string text = delivered_item(quotations, block.text, where);
    if (!block.list_item) {
      file.lines.push_back(SourceItem{text, block.line});
      continue;
    }
    for (const std::string& row : hanging_rows(text, topic_width))
      file.lines.push_back(SourceItem{row, block.line});
  }
  return file;
}

}  // namespace tw::build
