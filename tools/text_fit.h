#pragma once
// Whether a text fits the box its screen writes it in, with the box's size taken from the screen's
// own values (a TextArea of the game's layout header), so that the screen and the build cannot
// disagree.

#include <string>
#include <string_view>

#include "toolkit/text_box.h"

namespace tw::build {

// The lines `text` takes in `area`, wrapped as the screens wrap it (split_line at area.width).
int lines_in(const std::string& text, TextArea area);

// Throws BuildError "where: <what> takes N lines of W columns; <box> holds L" (without the
// "<what> " when `what` is empty) when `text` takes more lines than `area` holds.
void check_fits(const std::string& text, TextArea area, const std::string& where,
                std::string_view what, std::string_view box);

}  // namespace tw::build
