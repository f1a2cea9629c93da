#pragma once
// Run-time errors of the console and of every routine above it. A failing operation raises one of
// these with its numeric code; the one handler in the main menu loop catches it.

#include <stdexcept>
#include <string>
#include <utility>

namespace tw {

namespace error_code {
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int subscript_out_of_range = 9;
inline constexpr int type_mismatch = 13;
inline constexpr int string_too_long = 15;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int out_of_memory = 7;
inline constexpr int internal_error = 51;
inline constexpr int device_io_error = 57;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;  // a file that is not of the kind expected (no picture)
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int permission_denied = 70;  // shown as the write-protect message
inline constexpr int disk_not_ready = 71;
inline constexpr int path_file_access = 75;
inline constexpr int path_not_found = 76;
}  // namespace error_code

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, const std::string& detail, std::string note = {})
      : std::runtime_error("error " + std::to_string(code) + (detail.empty() ? "" : ": " + detail)),
        code_(code),
        note_(std::move(note)) {}
  int code() const { return code_; }
  // Words for the user beside the error's own message (a printer command's error output, say);
  // empty for most errors.
  const std::string& note() const { return note_; }

 private:
  int code_;
  std::string note_;
};

[[noreturn]] inline void raise_error(int code, const std::string& detail = {}) {
  throw RuntimeError(code, detail);
}
// With words for the user, shown with the error's message.
[[noreturn]] inline void raise_error(int code, const std::string& detail, const std::string& note) {
  throw RuntimeError(code, detail, note);
}

// Thrown by a frontend when the session is over without QUIT: the window was closed, or a headless
// key script is used up. It is not a run-time error: nothing catches it but the program entry.
class SessionEnded {};

}  // namespace tw
