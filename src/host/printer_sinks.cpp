#include "host/printer_sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <utility>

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
    raise_print_file_error(errno, "cannot write " + what);
}

// The title's characters that are safe in a file name on any file system, blanks for the others.
std::string file_safe(std::string_view text) {
  std::string safe;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool refused = byte < 32 || byte >= 127 ||
                         std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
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

// The first two lines of what a command writes to its error output, joined by " / ", each cut to
// 200 characters; the user sees them with the fault ("lp: printer not found"). Only those are
// kept, however much the command writes.
class ShownErrorLines {
 public:
  void take(std::string_view bytes) {
    for (const char c : bytes) {
      if (lines_ >= 2) return;
      if (c == '\n')
        end_line();
      else if (line_.size() < 200)  // shown on the console's screen: printable ASCII only
        line_ += (c >= 32 && c < 127) ? c : (c == '\t' ? ' ' : '?');
    }
  }
  std::string text() {
    if (lines_ < 2) end_line();
    return text_;
  }

 private:
  void end_line() {
    while (!line_.empty() && (line_.back() == '\r' || line_.back() == ' ')) line_.pop_back();
    if (!line_.empty()) {
      text_ += (text_.empty() ? "" : " / ") + line_;
      ++lines_;
    }
    line_.clear();
  }

  std::string text_;
  std::string line_;
  int lines_ = 0;
};

// The read end of the command's error output: read as it comes, so that the command never waits
// on a full pipe, and all but the shown lines dropped.
class ErrorOutput {
 public:
  ErrorOutput() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    if (fds_[0] >= 0) ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
    // Room for what a command writes between two reads, so that it rarely waits on the pipe.
    if (fds_[0] >= 0) ::fcntl(fds_[0], F_SETPIPE_SZ, 1 << 20);
#endif
  }
  ~ErrorOutput() {
    close_write_end();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  ErrorOutput(const ErrorOutput&) = delete;
  ErrorOutput& operator=(const ErrorOutput&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int write_end() const { return fds_[1]; }
  void close_write_end() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  // Reads what is there without waiting; with `wait`, first waits that long for something.
  void drain(std::chrono::milliseconds wait = {}) {
    if (wait.count() > 0) {
      // Once every writer has gone there is nothing to wait for: just the time passes.
      pollfd ready{fds_[0], POLLIN, 0};
      ::poll(&ready, ended_ ? 0 : 1, static_cast<int>(wait.count()));
    }
    char buffer[65536];
    while (!ended_) {
      const ssize_t count = ::read(fds_[0], buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) ended_ = true;
      if (count <= 0) return;  // nothing more for now, or every writer has gone
      shown_.take(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
  }
  std::string shown() { return shown_.text(); }

 private:
  int fds_[2] = {-1, -1};
  bool ended_ = false;
  ShownErrorLines shown_;
};

// "8,793": a count of bytes as the user reads it.
std::string grouped_number(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// The system's words for an error number, as part of a sentence ("argument list too long").
std::string error_words(int error_number) {
  std::string words = std::strerror(error_number);
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

// "30 s", or "300 ms" for a limit under a second.
std::string duration_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

}  // namespace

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

// ---------------------------------------------------------------- a file written whole or not at
// all

void raise_print_file_error(int error_number, const std::string& what, bool naming) {
  int code = naming ? error_code::path_file_access : error_code::device_fault;
  if (error_number == ENOSPC || error_number == EDQUOT || error_number == EFBIG)
    code = error_code::disk_full;
  if (error_number == EACCES || error_number == EPERM || error_number == EROFS)
    code = error_code::permission_denied;  // a read-only home or prints folder
  raise_error(code, what + ": " + std::strerror(error_number));
}

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& folder, const std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
    temp_ = folder / ("." + name + "." + std::to_string(::getpid()) + "." +
                      std::to_string(counter++) + ".tmp");
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) raise_print_file_error(errno, "cannot create " + temp_.string());
}

AtomicOutputFile::~AtomicOutputFile() { discard(); }

void AtomicOutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!done_) ::unlink(temp_.c_str());
  done_ = true;
}

void AtomicOutputFile::fail(int error_number, const std::string& what, bool naming) {
  discard();
  raise_print_file_error(error_number, what, naming);
}

void AtomicOutputFile::write(std::string_view bytes) {
  if (fd_ < 0) raise_error(error_code::device_fault, "the printout's file is closed");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(errno, "cannot write " + temp_.string());
    written += static_cast<std::size_t>(count);
  }
}

#ifndef __EMSCRIPTEN__
namespace {
constexpr const char* title_attribute = "user.tarnwick.title";
}  // namespace
#endif

void AtomicOutputFile::keep_title(const std::string& title) {
#ifndef __EMSCRIPTEN__
  // Where the file system keeps no such record the title is told by the file's name.
  if (fd_ >= 0) ::fsetxattr(fd_, title_attribute, title.data(), title.size(), 0);
#else
  (void)title;
#endif
}

std::string printout_title(const std::filesystem::path& job_file) {
#ifndef __EMSCRIPTEN__
  char kept[4096];
  const ssize_t size = ::getxattr(job_file.c_str(), title_attribute, kept, sizeof kept);
  if (size > 0) return std::string(kept, static_cast<std::size_t>(size));
#endif
  std::string name = job_file.stem().string();
  const auto is_digits = [&](std::size_t from, std::size_t count) {
    return from + count <= name.size() &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                       name.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  };
  // " (2)", " (3)", ... after the time.
  const auto copy = name.rfind(" (");
  if (copy != std::string::npos && name.back() == ')' && copy + 3 < name.size() &&
      is_digits(copy + 2, name.size() - copy - 3))
    name.erase(copy);
  // " YYYY-MM-DD HH-MM", as print_file_name writes the time.
  constexpr std::string_view time_shape = " dddd-dd-dd dd-dd";
  if (name.size() > time_shape.size()) {
    const std::size_t at = name.size() - time_shape.size();
    bool is_time = true;
    for (std::size_t i = 0; i < time_shape.size(); ++i)
      is_time =
          is_time && (time_shape[i] == 'd' ? is_digits(at + i, 1) : name[at + i] == time_shape[i]);
    if (is_time) name.erase(at);
  }
  return name;
}

void AtomicOutputFile::finish() {
  if (fd_ < 0) return;
  if (::fsync(fd_) != 0 && errno != EINVAL) fail(errno, "cannot write " + temp_.string());
  const int closing = ::close(fd_);
  fd_ = -1;
  if (closing != 0) fail(errno, "cannot write " + temp_.string());
}

bool AtomicOutputFile::commit(const std::filesystem::path& final_path, bool replace) {
  finish();
  if (done_) raise_error(error_code::device_fault, "the printout's file is gone");
  if (replace) {
    if (::rename(temp_.c_str(), final_path.c_str()) != 0)
      fail(errno, "cannot name " + final_path.string(), true);
  } else {
    // A hard link never replaces a file of that name; the temporary name then goes.
    if (::link(temp_.c_str(), final_path.c_str()) == 0) {
      ::unlink(temp_.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
      // A file system without hard links (a FAT stick, the browser's memory file system): look,
      // then rename. Only this program names files in its print folder, so nothing comes between
      // the two.
      struct stat existing {};
      if (::lstat(final_path.c_str(), &existing) == 0) return false;
      if (::rename(temp_.c_str(), final_path.c_str()) != 0)
        fail(errno, "cannot name " + final_path.string(), true);
    } else {
      fail(errno, "cannot name " + final_path.string(), true);
    }
  }
  done_ = true;
  // Make the new name durable too; a failure here no longer risks the file's contents.
  const int directory_fd =
      ::open(final_path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd >= 0) {
    ::fsync(directory_fd);
    ::close(directory_fd);
  }
  return true;
}

// ---------------------------------------------------------------- a file per job

FilePrinterSink::FilePrinterSink(std::filesystem::path folder, JobFinished on_job_finished,
                                 Clock clock)
    : folder_(std::move(folder)),
      on_job_finished_(std::move(on_job_finished)),
      clock_(std::move(clock)) {}

FilePrinterSink::~FilePrinterSink() = default;

void FilePrinterSink::begin_job(const std::string& job_name) {
  if (file_) end_job();
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) raise_print_file_error(ec.value(), "cannot create " + folder_.string());
  job_base_ = print_file_name(job_name, clock_());
  job_title_ = job_name;
  // The job is written under a temporary name and named when whole (end_job).
  file_ = std::make_unique<AtomicOutputFile>(folder_, job_base_ + ".prn");
  job_bytes_.clear();
}

void FilePrinterSink::write(std::string_view bytes) {
  if (!file_) begin_job("print");
  try {
    file_->write(bytes);
    if (make_companion_) job_bytes_ += bytes;
  } catch (...) {
    abort_job();  // the job is lost; a later end_job has nothing to finish
    throw;
  }
}

void FilePrinterSink::abort_job() { file_.reset(); }

void FilePrinterSink::end_job() {
  if (!file_) return;
  const std::unique_ptr<AtomicOutputFile> file = std::move(file_);
  // Should a kill leave the job file without its companion, the next start makes that with the
  // job's title.
  if (make_companion_) file->keep_title(job_title_);
  file->finish();  // a job not whole on disk raises here and leaves no file
  std::unique_ptr<AtomicOutputFile> companion;
  if (make_companion_) {
    const std::string bytes = make_companion_(job_bytes_, job_title_);
    job_bytes_.clear();
    companion = std::make_unique<AtomicOutputFile>(folder_, job_base_ + companion_extension_);
    companion->write(bytes);
    companion->finish();
  }
  const auto companion_of = [&](std::filesystem::path job_file) {
    return job_file.replace_extension(companion_extension_);
  };
  bool named = false;
  for (int copy = 1; copy < 1000 && !named; ++copy) {
    // A second job of the same title in the same minute gets " (2)", " (3)", ...; no earlier job
    // is overwritten.
    const std::string suffix = copy == 1 ? "" : " (" + std::to_string(copy) + ")";
    job_file_ = folder_ / (job_base_ + suffix + ".prn");
    std::error_code ec;
    if (companion && std::filesystem::exists(companion_of(job_file_), ec)) continue;
    named = file->commit(job_file_, false);
  }
  if (!named) device_fault("too many print jobs named " + job_base_);
  if (companion) {
    try {
      // The name was free a moment ago; a companion made there since (a start mending this
      // folder) stands for the same job, and this one replaces it.
      companion->commit(companion_of(job_file_), true);
    } catch (...) {
      ::unlink(job_file_.c_str());  // half a printout is none
      throw;
    }
  }
  if (on_job_finished_) on_job_finished_(job_file_);
  if (on_titled_job_finished_) on_titled_job_finished_(job_file_, job_title_);
  finished_one_ = true;
}

void FilePrinterSink::show_files_as(std::string shown_folder, std::string extension) {
  shown_folder_ = std::move(shown_folder);
  shown_extension_ = std::move(extension);
}

PrintDestination FilePrinterSink::last_destination() const {
  if (!finished_one_ || file_) return {};
  std::filesystem::path shown = job_file_.filename();
  shown.replace_extension(shown_extension_);
  std::string folder = shown_folder_.empty() ? folder_.filename().string() : shown_folder_;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return {PrintDestination::Kind::file, folder + shown.string()};
}

// ---------------------------------------------------------------- a command per job

CommandPrinterSink::CommandPrinterSink(std::string command, std::chrono::milliseconds time_limit,
                                       WhileWaiting while_waiting)
    : command_(std::move(command)),
      time_limit_(time_limit),
      while_waiting_(std::move(while_waiting)) {}

CommandPrinterSink::~CommandPrinterSink() { discard_job(); }

void CommandPrinterSink::discard_job() {
  if (job_) std::fclose(job_);
  job_ = nullptr;
}

void CommandPrinterSink::begin_job(const std::string&) {
  discard_job();
  if (command_.empty()) device_fault("no printer command");
  job_ = std::tmpfile();
  if (!job_) raise_print_file_error(errno, "cannot hold the print job");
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

namespace {

// Each living process with its parent, as /proc lists them (none where there is no /proc).
std::vector<std::pair<pid_t, pid_t>> processes_and_parents() {
  std::vector<std::pair<pid_t, pid_t>> processes;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::FILE* stat = std::fopen((it->path() / "stat").c_str(), "r");
    if (!stat) continue;
    char line[512];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    if (!read) continue;
    // "pid (name) state ppid ...": the name may hold blanks and brackets, so read after the last.
    const char* after_name = std::strrchr(line, ')');
    char state = 0;
    int parent = 0;
    if (after_name && std::sscanf(after_name + 1, " %c %d", &state, &parent) == 2)
      processes.emplace_back(static_cast<pid_t>(std::stol(name)), static_cast<pid_t>(parent));
  }
  return processes;
}

// Every living descendant of `root`, each stopped (SIGSTOP) as it is found so that none starts
// another meanwhile; a second look finds what was started during the first. A process that left
// for a session of its own is found too, as long as its parent is there to link it; one whose
// parent has gone (a daemon) is out of reach.
std::vector<pid_t> stopped_descendants(pid_t root) {
  std::vector<pid_t> found;
  for (int look = 0; look < 2; ++look) {
    const auto processes = processes_and_parents();
    std::vector<pid_t> parents{root};
    parents.insert(parents.end(), found.begin(), found.end());
    for (std::size_t i = 0; i < parents.size(); ++i) {
      for (const auto& [process, parent] : processes) {
        if (parent != parents[i] || std::find(found.begin(), found.end(), process) != found.end())
          continue;
        ::kill(process, SIGSTOP);
        found.push_back(process);
        parents.push_back(process);
      }
    }
  }
  return found;
}

// Stops the command and everything it started (its own process group, and what it moved to a
// session of its own) and collects it.
void stop_command(pid_t pid) {
  ::kill(pid, SIGSTOP);
  for (const pid_t descendant : stopped_descendants(pid)) ::kill(descendant, SIGKILL);
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Restores the SIGCHLD disposition it found when it goes.
class DefaultChildSignal {
 public:
  // An ignored SIGCHLD (inherited from whatever started the program) would make the system reap
  // the command itself, and its exit status would be lost: wait for it with the default.
  DefaultChildSignal() {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGCHLD, &default_action, &saved_);
  }
  ~DefaultChildSignal() { sigaction(SIGCHLD, &saved_, nullptr); }
  DefaultChildSignal(const DefaultChildSignal&) = delete;
  DefaultChildSignal& operator=(const DefaultChildSignal&) = delete;

 private:
  struct sigaction saved_ {};
};

// The signals that end the program: a kill, the terminal or session closing, Ctrl+C where it was
// started. Noted while a printer command runs, so that the command, in a process group of its own
// that they do not reach, is stopped before the program goes.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t ending_signal = 0;

extern "C" void note_ending_signal(int signal_number) { ending_signal = signal_number; }

// While it lives, an ending signal is only noted (one the program ignores stays ignored); when it
// goes, what the program did with each signal is put back and a noted one is delivered again.
class EndingSignalsNoted {
 public:
  EndingSignalsNoted() {
    ending_signal = 0;
    struct sigaction noting {};
    noting.sa_handler = note_ending_signal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = 0;  // no restart: a wait in progress returns at once
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
      sigaction(ending_signals[i], nullptr, &saved_[i]);
      const bool ignored =
          (saved_[i].sa_flags & SA_SIGINFO) == 0 && saved_[i].sa_handler == SIG_IGN;
      noted_[i] = !ignored && sigaction(ending_signals[i], &noting, nullptr) == 0;
    }
  }
  ~EndingSignalsNoted() { pass_on(); }
  EndingSignalsNoted(const EndingSignalsNoted&) = delete;
  EndingSignalsNoted& operator=(const EndingSignalsNoted&) = delete;

  bool arrived() const { return ending_signal != 0; }
  // Puts back the program's own handling and delivers the signal that arrived, if one did: by
  // default the program ends there.
  void pass_on() {
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
      if (std::exchange(noted_[i], false)) sigaction(ending_signals[i], &saved_[i], nullptr);
    const int arrived_signal = std::exchange(ending_signal, 0);
    if (arrived_signal != 0) std::raise(arrived_signal);
  }

 private:
  struct sigaction saved_[std::size(ending_signals)]{};
  bool noted_[std::size(ending_signals)] = {};
};

}  // namespace

void CommandPrinterSink::end_job() {
  if (!job_) return;
  // The job goes to the command from a file rather than a pipe, so a command that stops reading
  // early cannot break the program with SIGPIPE.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> job(job_, std::fclose);
  job_ = nullptr;
  if (std::fflush(job.get()) != 0 || std::ferror(job.get()))
    raise_print_file_error(errno, "cannot hold the print job");
  struct stat held {};
  if (::fstat(fileno(job.get()), &held) != 0)
    raise_print_file_error(errno, "cannot hold the print job");
  const off_t job_size = held.st_size;
  ErrorOutput errors;
  if (!errors.ok() || std::fseek(job.get(), 0, SEEK_SET) != 0)
    device_fault("cannot hold the print job");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(job.get()), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.write_end(), STDERR_FILENO);
  // A process group of its own, so that a command past its time is stopped with all it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string sh = "sh", dash_c = "-c";
  char* argv[] = {sh.data(), dash_c.data(), command_.data(), nullptr};
  DefaultChildSignal child_signal;
  EndingSignalsNoted ending_signals_noted;
  pid_t pid = 0;
  const int spawn_error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  errors.close_write_end();  // the command holds it now; its end shows as the pipe's end
  if (spawn_error != 0) {
    const std::string why = "the printer command cannot start: " + error_words(spawn_error);
    raise_error(error_code::device_fault, why, why);
  }

  const auto started = std::chrono::steady_clock::now();
  constexpr std::chrono::milliseconds poll_interval{50};
  int status = 0;
  for (;;) {
    if (ending_signals_noted.arrived()) {
      stop_command(pid);
      ending_signals_noted.pass_on();
      // The program's own handling let it go on.
      device_fault("the printer command was stopped: the program was asked to end");
    }
    errors.drain();
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) break;
    if (waited < 0 && errno != EINTR) {
      const int wait_error = errno;
      stop_command(pid);
      device_fault(std::string("cannot learn how the printer command ended: ") +
                   std::strerror(wait_error));
    }
    if (std::chrono::steady_clock::now() - started >= time_limit_) {
      stop_command(pid);
      errors.drain();
      const std::string said = errors.shown();
      const std::string stopped = "stopped after " + duration_text(time_limit_);
      raise_error(error_code::device_fault,
                  "printer command took too long" + (said.empty() ? "" : ": " + said),
                  stopped + (said.empty() ? "" : " / " + said));
    }
    try {
      if (while_waiting_)
        while_waiting_(poll_interval);
      else
        errors.drain(poll_interval);
    } catch (...) {
      stop_command(pid);  // the session ends: the command goes with it
      throw;
    }
  }
  ending_signals_noted.pass_on();  // the command has ended: nothing is left to stop
  // What the command wrote before it ended is in the pipe; a process it left running in the
  // background may hold the pipe open, so nothing waits for the pipe's end.
  errors.drain();
  const std::string said = errors.shown();
  // What went wrong, then what the command said about it.
  const auto fault = [&](const std::string& what) {
    const std::string note = what.empty() ? said : said.empty() ? what : what + " / " + said;
    raise_error(error_code::device_fault,
                "printer command failed" + (note.empty() ? "" : ": " + note), note);
  };
  if (WIFSIGNALED(status)) fault("stopped by signal " + std::to_string(WTERMSIG(status)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fault("");
  // The command shares the job file's position: what it has not read, it has not printed.
  const off_t taken = ::lseek(fileno(job.get()), 0, SEEK_CUR);
  if (taken >= 0 && taken < job_size)
    fault("the printer command took " + grouped_number(static_cast<std::uintmax_t>(taken)) +
          " of " + grouped_number(static_cast<std::uintmax_t>(job_size)) + " bytes");
  printed_one_ = true;
}

PrintDestination CommandPrinterSink::last_destination() const {
  if (!printed_one_) return {};
  // The command as the user configured it, so that they know which of their settings it was.
  std::string shown;
  for (const char c : command_) shown += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  const auto first = shown.find_first_not_of(' ');
  const auto last = shown.find_last_not_of(' ');
  shown = first == std::string::npos ? "" : shown.substr(first, last - first + 1);
  return {PrintDestination::Kind::command, shown};
}

// ---------------------------------------------------------------- one stream for all jobs

StreamPrinterSink::StreamPrinterSink(std::filesystem::path path) : path_(std::move(path)) {}

StreamPrinterSink::~StreamPrinterSink() {
  if (file_) std::fclose(file_);
}

void StreamPrinterSink::begin_job(const std::string&) {}

void StreamPrinterSink::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!file_) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) device_fault("cannot open " + path_.string() + ": " + std::strerror(errno));
  }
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
