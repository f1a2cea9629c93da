/*
 * Reads the quotations into records, writes them back as bytes, and picks an unused one at random.
 * Reader and writer share one field order, so a change to either needs the same change in the
 * other. An empty quotation marks a used record: the screens clear it once wrapped, and the choice
 * skips it.
 */
#include "games/quotation_quiz/quotation_records.h"

#include <algorithm>

#include "console/console.h"
#include "console/errors.h"
#include "games/game_services.h"
#include "toolkit/items.h"

namespace tw::quotation_quiz {

std::vector<QuotationRecord> read_quotations(Session& session) {
  ItemReader items =
      open_items(session.console.files(), session.config.data_directory.file(quotation_file_name));
  const int count = as_whole(items.read_real());
  if (count < 0)
    raise_error(error_code::subscript_out_of_range,
                std::string(quotation_file_name) + " counts " + std::to_string(count));
  std::vector<QuotationRecord> records;
  // Grown record by record: a count larger than the file ends in 62 at the first missing item,
  // not in a list reserved for records that are not there.
  for (int k = 0; k < count; ++k) {
    QuotationRecord record;
    record.quotation = items.read_string();
    record.speaker = items.read_string();
    for (std::string& name : record.other_names) name = items.read_string();
    record.context = items.read_string();
    record.chapter = items.read_real();
    record.page = items.read_real();
    records.push_back(std::move(record));
  }
  return records;
}

std::string quotation_file_bytes(const std::vector<QuotationRecord>& records) {
  std::string out = write_items({Item{static_cast<float>(records.size())}});
  for (const QuotationRecord& r : records)
    out += write_items({r.quotation, r.speaker, r.other_names[0], r.other_names[1],
                        r.other_names[2], r.context, Item{r.chapter}, Item{r.page}});
  return out;
}

int choose_quotation(Session& session, const std::vector<QuotationRecord>& records, bool reseed) {
  // This check must come first, as the loop below ends only on an unused quotation.
  const bool any_left = std::any_of(records.begin(), records.end(),
                                    [](const QuotationRecord& r) { return !r.quotation.empty(); });
  if (!any_left) return -1;
  if (reseed) session.console.randomize();
  const int count = static_cast<int>(records.size());
  for (;;) {
    // A used record is simply drawn again, so each unused one stays equally likely, though more
    // draws are needed as few remain.
    const int index = random_whole(session, count) - 1;
    if (!records[static_cast<std::size_t>(index)].quotation.empty()) return index;
  }
}

int measured_lines(std::string_view text) {
  // Whole division: 0 to 51 characters give 1, and 52 already gives 2.
  return static_cast<int>(text.size()) / box_measure_width + 1;
}

}  // namespace tw::quotation_quiz
