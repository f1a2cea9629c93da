#pragma once
// The fixture of the window's end-to-end tests: an Xvfb display of its own, xdotool to type into
// it and look at it, a home and an output folder; the program (program_) and Xvfb stopped after
// each test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/process_helpers.h"

namespace tw::testing {

class WindowOnXvfb : public ::testing::Test {
 protected:
  // `screen` as Xvfb takes it ("1024x768x24"); with `keep_framebuffer` Xvfb keeps the screen's
  // pixels in out_/Xvfb_screen0.
  WindowOnXvfb(const std::string& name, std::string screen, bool keep_framebuffer = false)
      : home_("tarnwick-" + name + "-home"),
        out_("tarnwick-" + name + "-out"),
        screen_(std::move(screen)),
        keep_framebuffer_(keep_framebuffer) {}

  void SetUp() override {
    if (!program_installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(program_installed("xdotool")) << "xdotool is missing (scripts/deps.sh installs it)";
    std::vector<std::string> more;
    if (keep_framebuffer_) more = {"-fbdir", out_.path.string()};
    display_ = start_xvfb(xvfb_, out_.path, screen_, more);
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    stop_process(program_);
    stop_process(xvfb_);
  }

  std::string xdotool(const std::string& arguments) {
    return shell_output("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
  }

  std::string display_;
  pid_t xvfb_ = -1;
  pid_t program_ = -1;
  TempDir home_;
  TempDir out_;

 private:
  std::string screen_;
  bool keep_framebuffer_;
};

}  // namespace tw::testing
