// The delivered data of the plot_swap (not built yet).
#include "builders.h"

namespace tw::build {

void build_plot_swap(const BuildContext&) {}

}  // namespace tw::build
