#pragma once
// The interactive map of the ranch: a cursor moved over the picture, a description of the place
// under it in the panel on the right, and the search for the buried treasure.

#include "toolkit/session.h"

namespace tw {

// The most descriptions RANCH.NTS may hold; the map shows descriptions 1-7.
inline constexpr int ranch_description_capacity = 20;

enum class RanchMapEnd {
  maps_menu,  // the user pressed Esc
  main_menu,  // the treasure was found and shown
};

// Runs the ranch map from its opening (picture data directory + "FARM.PIC", descriptions data
// directory + "RANCH.NTS") until Esc or the treasure. Raises 9 when RANCH.NTS counts more
// descriptions than the map holds, or a description wraps to more lines than the line list holds.
RanchMapEnd ranch_map(Session& session);

}  // namespace tw
