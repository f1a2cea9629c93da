#include "shell/title_sequence.h"

#include <array>

#include "console/console.h"

namespace tw {

namespace {

// The phrases after which a waiting key ends the title; the last phrase is followed by the wait.
constexpr std::array<const char*, 3> interruptible_phrases = {
    "t150O2MNf4>c8f8p8p8<f4>l8cfp8p8<fa-gfb->d-c4",
    "<l8a->cp8p8",
    "<f4>c8f8p8p8<f4>l8cfp8p8",
};
constexpr const char* closing_phrase = "l8<f>fee-dc+c<a->c<b-f+>eMLf4f8";
constexpr double closing_wait_seconds = 5;

}  // namespace

void play_title_sequence(Session& session) {
  Console& console = session.console;
  console.set_mode(ScreenMode::graphics320);
  console.load_picture("KTB.pic", 0);
  console.play_tune("MB");
  for (const char* phrase : interruptible_phrases) {
    console.play_tune(phrase);
    if (!console.poll_key().empty()) return;  // the key is consumed; the phrases play on
  }
  console.play_tune(closing_phrase);
  console.play_tune("MF");
  console.wait_seconds(closing_wait_seconds);
  console.poll_key();  // a key that ended the wait is dropped, not left for the menu
}

}  // namespace tw
