#include "host/printer_sinks.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>

#include "console/errors.h"

extern char** environ;

namespace tw {

namespace {

[[noreturn]] void device_fault(const std::string& detail) {
  raise_error(error_code::device_fault, detail);
}

void write_all(std::FILE* file, std::string_view bytes, const std::string& what) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    device_fault("cannot write " + what + ": " + std::strerror(errno));
}

// The title's characters that are safe in a file name on any file system, blanks for the others.
std::string file_safe(std::string_view text) {
  std::string safe;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool refused = byte < 32 || byte >= 127 || std::string_view("/\\:*?\"<>|").find(c) !=
                                                          std::string_view::npos;
    const char kept = refused ? ' ' : c;
    if (kept == ' ' && (safe.empty() || safe.back() == ' ')) continue;
    safe += kept;
  }
  return safe;
}

// Without blanks and dots at either end (a leading dot hides a file, a trailing one is refused).
std::string trimmed(std::string text) {
  const auto inner = [](char c) { return c != ' ' && c != '.'; };
  const auto first = std::find_if(text.begin(), text.end(), inner);
  const auto last = std::find_if(text.rbegin(), text.rend(), inner).base();
  return first < last ? std::string(first, last) : std::string();
}

bool starts_with_program_name(std::string_view title) {
  constexpr std::string_view program = "tarnwick";
  if (title.size() < program.size()) return false;
  for (std::size_t i = 0; i < program.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(title[i])) != program[i]) return false;
  return true;
}

// The first line of what a command wrote to its error output.
std::string first_line(std::FILE* file) {
  std::string line;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF && c != '\n' && line.size() < 200;)
    line += static_cast<char>(c);
  return line;
}

}  // namespace

std::string sanitised_job_name(std::string_view job_name) {
  constexpr std::size_t longest = 40;
  std::string name;
  for (char c : job_name.substr(0, longest)) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
    name += kept ? c : '_';
  }
  return name.empty() ? "print" : name;
}

std::string print_file_name(std::string_view title, std::chrono::system_clock::time_point when) {
  constexpr std::size_t longest = 36;
  std::string name = trimmed(file_safe(title));
  if (!starts_with_program_name(name)) name = name.empty() ? "Tarnwick" : "Tarnwick - " + name;
  name = trimmed(name.substr(0, longest));
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, " %Y-%m-%d %H-%M", &local);
  return name + stamp;
}

// ---------------------------------------------------------------- a file per job

FilePrinterSink::FilePrinterSink(std::filesystem::path folder, JobFinished on_job_finished,
                                 Clock clock)
    : folder_(std::move(folder)),
      on_job_finished_(std::move(on_job_finished)),
      clock_(std::move(clock)) {}

FilePrinterSink::~FilePrinterSink() { close_quietly(); }

void FilePrinterSink::close_quietly() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void FilePrinterSink::begin_job(const std::string& job_name) {
  if (file_) end_job();
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) device_fault("cannot create " + folder_.string() + ": " + ec.message());

  const std::string base = print_file_name(job_name, clock_());
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string suffix = copy == 1 ? "" : " (" + std::to_string(copy) + ")";
    const std::filesystem::path path = folder_ / (base + suffix + ".prn");
    // "x": create the file only if it does not exist, so an earlier job is never overwritten.
    if (std::FILE* file = std::fopen(path.c_str(), "wbx")) {
      file_ = file;
      job_file_ = path;
      job_title_ = job_name;
      return;
    }
    if (errno != EEXIST)
      device_fault("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  device_fault("too many print jobs named " + base);
}

void FilePrinterSink::write(std::string_view bytes) {
  if (!file_) begin_job("print");
  try {
    write_all(file_, bytes, job_file_.string());
  } catch (...) {
    abort_job();  // the job is lost; a later end_job has nothing to finish
    throw;
  }
}

void FilePrinterSink::abort_job() {
  if (!file_) return;
  close_quietly();
  std::error_code ignored;  // a file that cannot be removed is no worse than the error itself
  std::filesystem::remove(job_file_, ignored);
}

void FilePrinterSink::end_job() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  const bool failed = std::fflush(file) != 0 || std::ferror(file);
  if (std::fclose(file) != 0 || failed) {
    std::error_code ignored;  // the job is not whole: leave no file that looks as if it were
    std::filesystem::remove(job_file_, ignored);
    device_fault("cannot write " + job_file_.string());
  }
  if (on_job_finished_) on_job_finished_(job_file_);
  if (on_titled_job_finished_) on_titled_job_finished_(job_file_, job_title_);
  finished_one_ = true;
}

void FilePrinterSink::show_files_as(std::filesystem::path shown_from, std::string extension) {
  shown_from_ = std::move(shown_from);
  shown_extension_ = std::move(extension);
}

PrintDestination FilePrinterSink::last_destination() const {
  if (!finished_one_ || file_) return {};
  std::filesystem::path shown = job_file_;
  shown.replace_extension(shown_extension_);
  const std::filesystem::path from = shown_from_.empty() ? folder_.parent_path() : shown_from_;
  return {PrintDestination::Kind::file, shown.lexically_relative(from).generic_string()};
}

// ---------------------------------------------------------------- a command per job

CommandPrinterSink::CommandPrinterSink(std::string command) : command_(std::move(command)) {}

CommandPrinterSink::~CommandPrinterSink() { discard_job(); }

void CommandPrinterSink::discard_job() {
  if (job_) std::fclose(job_);
  job_ = nullptr;
}

void CommandPrinterSink::begin_job(const std::string&) {
  discard_job();
  if (command_.empty()) device_fault("no printer command");
  job_ = std::tmpfile();
  if (!job_) device_fault(std::string("cannot hold the print job: ") + std::strerror(errno));
}

void CommandPrinterSink::write(std::string_view bytes) {
  if (!job_) begin_job("print");
  try {
    write_all(job_, bytes, "the print job");
  } catch (...) {
    discard_job();
    throw;
  }
}

void CommandPrinterSink::end_job() {
  if (!job_) return;
  // The job goes to the command from a file rather than a pipe, so a command that stops reading
  // early cannot break the program with SIGPIPE.
  std::FILE* job = job_;
  job_ = nullptr;
  std::FILE* errors = std::tmpfile();
  const bool job_ok =
      std::fflush(job) == 0 && !std::ferror(job) && std::fseek(job, 0, SEEK_SET) == 0;
  std::string failure;
  if (!job_ok || !errors) {
    failure = "cannot hold the print job";
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(job), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
    for (int fd : {fileno(job), fileno(errors)})
      if (fd > STDERR_FILENO) posix_spawn_file_actions_addclose(&actions, fd);
    std::string sh = "sh", dash_c = "-c";
    char* argv[] = {sh.data(), dash_c.data(), command_.data(), nullptr};
    // An ignored SIGCHLD (inherited from whatever started the program) would make the system
    // reap the command itself, and its exit status would be lost: wait for it with the default.
    struct sigaction default_action {};
    struct sigaction saved_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGCHLD, &default_action, &saved_action);
    pid_t pid = 0;
    const int spawn_error = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    pid_t waited = -1;
    if (spawn_error == 0) {
      while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
    }
    const int wait_error = errno;
    sigaction(SIGCHLD, &saved_action, nullptr);
    if (spawn_error != 0) {
      failure = std::string("cannot start the printer command: ") + std::strerror(spawn_error);
    } else if (waited != pid) {
      failure = std::string("cannot learn how the printer command ended: ") +
                std::strerror(wait_error);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string said = first_line(errors);
      failure = "printer command failed" + (said.empty() ? "" : ": " + said);
    }
  }
  std::fclose(job);
  if (errors) std::fclose(errors);
  if (!failure.empty()) device_fault(failure);
  printed_one_ = true;
}

PrintDestination CommandPrinterSink::last_destination() const {
  if (!printed_one_) return {};
  const auto start = command_.find_first_not_of(" \t");
  const auto end = command_.find_first_of(" \t", start);
  const std::string word = start == std::string::npos ? "" : command_.substr(start, end - start);
  return {PrintDestination::Kind::command, std::filesystem::path(word).filename().string()};
}

// ---------------------------------------------------------------- one stream for all jobs

StreamPrinterSink::StreamPrinterSink(std::filesystem::path path) : path_(std::move(path)) {}

StreamPrinterSink::~StreamPrinterSink() {
  if (file_) std::fclose(file_);
}

void StreamPrinterSink::begin_job(const std::string&) {
  if (file_) return;
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) device_fault("cannot open " + path_.string() + ": " + std::strerror(errno));
}

void StreamPrinterSink::write(std::string_view bytes) {
  if (!file_) begin_job("print");
  write_all(file_, bytes, path_.string());
}

void StreamPrinterSink::end_job() {
  if (file_ && std::fflush(file_) != 0) device_fault("cannot write " + path_.string());
}

void StreamPrinterSink::abort_job() {
  if (file_) std::fflush(file_);
}

// ---------------------------------------------------------------- several sinks

void TeePrinterSink::abort_job() {
  std::exception_ptr first_failure;
  for (auto& sink : sinks_) {
    try {
      sink->abort_job();
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

PrintDestination TeePrinterSink::last_destination() const {
  PrintDestination known;
  for (const auto& sink : sinks_) {
    const PrintDestination destination = sink->last_destination();
    if (destination.kind != PrintDestination::Kind::unknown) known = destination;
  }
  return known;
}

// ---------------------------------------------------------------- memory, for tests

void TestPrinterSink::begin_job(const std::string& job_name) {
  jobs_.push_back(Job{job_name, {}, false});
  in_job_ = true;
}

void TestPrinterSink::write(std::string_view bytes) {
  if (fail_next_write_with_ != 0) {
    const int code = fail_next_write_with_;
    fail_next_write_with_ = 0;
    raise_error(code, code == error_code::out_of_paper ? "out of paper" : "printer fault");
  }
  if (!in_job_) begin_job("print");
  jobs_.back().bytes += bytes;
}

void TestPrinterSink::end_job() {
  if (!in_job_) return;
  jobs_.back().finished = true;
  in_job_ = false;
}

std::string TestPrinterSink::all_bytes() const {
  std::string bytes;
  for (const Job& job : jobs_) bytes += job.bytes;
  return bytes;
}

}  // namespace tw
