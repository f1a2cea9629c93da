#pragma once
// The four passages of the missing-words menu: the label of each, which is also the title shown
// on its pages, and its passage file. The data builder reads the titles too: a title is on the
// screen with every gap of its passage.

#include <array>

namespace tw::missing_words {

struct PassageChoice {
  const char* label;
  const char* file;
};

inline constexpr std::array<PassageChoice, 4> passage_choices = {{
    {"VELLING RIVER", "PAGE1.MWD"},
    {"THE DREAM FARM", "DREAM.MWD"},
    {"TOBRIK KILLS FERRIT'S WIFE", "DEATH.MWD"},
    {"THE DEATH OF TOBRIK", "END.MWD"},
}};

}  // namespace tw::missing_words
