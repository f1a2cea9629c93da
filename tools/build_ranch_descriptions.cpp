// RANCH.NTS, the descriptions of the ranch map's places, from data/ranch/RANCH.txt.
#include "builders.h"
#include "console/errors.h"
#include "console/files.h"
#include "picture_ranch_map.h"

namespace tw::build {

void build_ranch_descriptions(const BuildContext& context) {
  const std::filesystem::path source = context.source / "ranch" / "RANCH.txt";
  const std::vector<std::string> descriptions =
      read_ranch_descriptions(read_source_text(source), source.string());
  write_delivered(context.study_data(), "RANCH.NTS", ranch_descriptions_file(descriptions));
}

}  // namespace tw::build
