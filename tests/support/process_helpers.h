#pragma once
// Small process helpers for the end-to-end tests of the frontends and the benchmarks: run a shell
// command and read its output, start a program in the background, wait for it with a time limit,
// start Xvfb.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.h"

extern char** environ;

namespace tw::testing {

inline std::string shell_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

inline bool program_installed(const std::string& name) {
  return !shell_output("command -v " + name + " 2>/dev/null").empty();
}

// Starts `argv` with `extra_env` ("NAME=value") added to this process's environment, its output
// into `log` (or /dev/null), its error output there too unless `error_log` is named.
inline pid_t start_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extra_env = {},
                           const std::string& log = "/dev/null",
                           const std::string& error_log = "") {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_strings(extra_env);
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (auto& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (error_log.empty())
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, error_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status (or 128 + signal) once the process ends, or nothing after `limit`.
inline std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Whether the process `pid` has ended: gone, or a zombie waiting for whichever process adopted it.
inline bool process_has_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto after_name = line.rfind(')');
  return after_name != std::string::npos && line.substr(after_name + 2, 1) == "Z";
}

inline void stop_process(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!wait_exit(pid, std::chrono::seconds(3))) {
    kill(pid, SIGKILL);
    wait_exit(pid, std::chrono::seconds(3));
  }
}

// A fresh directory under the system's temporary folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& stem) {
    path = std::filesystem::temp_directory_path() /
           (stem + "-" + std::to_string(getpid()) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Starts Xvfb with one screen of `screen` ("1024x768x24") and the arguments `more` on a display it
// picks itself and names in `dir`/display.txt. The display (":N"), or "" when it has not named one
// within a generous limit; `xvfb` is its process, for stop_process.
inline std::string start_xvfb(pid_t& xvfb, const std::filesystem::path& dir,
                              const std::string& screen,
                              const std::vector<std::string>& more = {}) {
  const auto number_file = dir / "display.txt";
  std::vector<std::string> argv = {shell_output("command -v Xvfb | tr -d '\\n'"),
                                   "-displayfd",
                                   "1",
                                   "-screen",
                                   "0",
                                   screen,
                                   "-nolisten",
                                   "tcp"};
  argv.insert(argv.end(), more.begin(), more.end());
  xvfb = start_process(argv, {}, number_file.string(), "/dev/null");
  if (xvfb <= 0) return "";
  std::string display;
  eventually(
      [&] {
        std::ifstream in(number_file);
        std::string number;
        if (!std::getline(in, number) || number.empty()) return false;
        display = ":" + number;
        return true;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(50));
  return display;
}

}  // namespace tw::testing
