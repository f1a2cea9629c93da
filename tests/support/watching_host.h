#pragma once
// A headless host that calls `on_key_wanted` each time the program looks for a key and none is
// queued, so that a test can look at the screen the user is looking at between keys.

#include <functional>

#include "console/console.h"
#include "host/headless_host.h"

namespace tw::testing {

class WatchingHost : public HeadlessHost {
 public:
  std::function<void(Console&)> on_key_wanted;
  void collect_input(Console& console) override {
    if (on_key_wanted && console.keyboard().empty()) on_key_wanted(console);
    HeadlessHost::collect_input(console);
  }
};

}  // namespace tw::testing
