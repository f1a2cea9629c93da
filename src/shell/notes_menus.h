#pragma once
// The notes branch below the main menu (notes_menu is declared with the other submenus in
// shell/screens.h), and the routine its PRINT TOPICS MENU hands a topic file to: print_topic, or a
// stand-in that a test puts in its place to see which file the menu passes on.

#include <string>

#include "toolkit/session.h"

namespace tw {

using TopicPrinter = void (*)(Session& session, const std::string& file_name);

// The current routine; assign to it to replace it.
TopicPrinter& topic_printer();

}  // namespace tw
