#pragma once
// What every submenu does around run_menu: fill the shared menu description anew and
// take the choice, and clear the text screen after a viewer or printout before the next menu.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit/session.h"

namespace tw {

// The most items a submenu shows: the rows of the menu box.
inline constexpr std::size_t menu_items_max = 9;

// Fills session.menu with `title` and `labels` (at most menu_items_max) and returns the item chosen
// (1..n), with page 0 active and visible as run_menu expects.
int choose_from_menu(Session& session, const std::string& title,
                     std::initializer_list<const char*> labels);
int choose_from_menu(Session& session, const std::string& title,
                     const std::vector<std::string>& labels);

// Page 0 active and visible, cleared in the current colours.
void clear_text_screen(Session& session);

}  // namespace tw
