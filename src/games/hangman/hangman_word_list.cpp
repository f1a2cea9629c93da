/*
 * Reads the word file in its own order and puts each entry straight into its shuffled place, so
 * the list comes back ready to play.
 */
#include "games/hangman/hangman_word_list.h"

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/items.h"
#include "toolkit/random_whole.h"

namespace tw::hangman {

namespace {

constexpr int max_word_count = 32767;

}  // namespace

std::vector<WordEntry> read_word_list(Session& session) {
  ItemReader items =
      open_items(session.console.files(), session.config.data_directory.file(word_list_file));
  const int count = as_whole(items.read_real());
  if (count < 0 || count > max_word_count)
    raise_error(error_code::subscript_out_of_range,
                std::string(word_list_file) + " holds " + std::to_string(count) + " words");

  // One slot more than there are words, so that both lists are indexed from 1 to N.
  std::vector<double> order(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) order[static_cast<std::size_t>(i)] = i;
  shuffle_order(session, order);

  std::vector<WordEntry> positions(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    // If order[1] is 3, the file's first word is played third. The order must hold each position
    // once, or one entry would overwrite another.
    WordEntry& entry = positions[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    entry.word = items.read_string();
    entry.definition = items.read_string();
  }
  positions.erase(positions.begin());  // position 0 is unused
  return positions;
}

}  // namespace tw::hangman
