#pragma once
// Where printer jobs go: a file per job, a command the user configured, one stream file for
// headless runs, or a test's memory. Every sink raises error 25 (device fault) when its output
// fails, 61 (disk full) when a file of it finds no room; the test sink can also run out of paper
// (27).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

namespace tw {

// A file written under a hidden temporary name in its folder (".<name>.<pid>.<n>.tmp") and given
// its final name only when it is whole and on disk, so that a kill or a full disk never leaves a
// file that looks whole and is not. Failures raise 61 (disk full) or 25.
class AtomicOutputFile {
 public:
  // `name` is the file's name (or the start of it) for the temporary one.
  AtomicOutputFile(const std::filesystem::path& folder, const std::string& name);
  // Removes the temporary file when it was not committed.
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  void write(std::string_view bytes);
  // Flushes the file to disk and closes it; raises when that fails (the file is then removed).
  void finish();
  // After finish: gives the file the name `final_path`. Without `replace`, a file of that name is
  // kept and false returned (nothing changes; try another name).
  bool commit(const std::filesystem::path& final_path, bool replace);
  // Removes the temporary file.
  void discard();

 private:
  [[noreturn]] void fail(int error_number, const std::string& what);

  std::filesystem::path temp_;
  int fd_ = -1;
  bool done_ = false;
};

// The error for a failed write of a printout's file: 61 when the disk is full, else 25.
[[noreturn]] void raise_print_file_error(int error_number, const std::string& what);

// The job name as it may appear in a file name: letters, digits, '_' and '-'; anything else becomes
// '_'. Never empty, at most 40 characters.
std::string sanitised_job_name(std::string_view job_name);

// Each job becomes a file "<job>-YYYYMMDD-HHMMSS.prn" (local time) in `folder`, created on demand;
// a second job in the same second gets "-2", "-3", ... before the extension. No file is
// overwritten. The job is written under a temporary name and gets its name when whole (end_job):
// a kill or a full disk leaves no job file that looks whole and is not.
class FilePrinterSink : public PrinterSink {
 public:
  using JobFinished = std::function<void(const std::filesystem::path& job_file)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit FilePrinterSink(std::filesystem::path folder, JobFinished on_job_finished = {},
                           Clock clock = std::chrono::system_clock::now);
  ~FilePrinterSink() override;
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;

  void begin_job(const std::string& job_name) override;
  void write(std::string_view bytes) override;
  // Flushes the file to disk, names it and then calls the job-finished callback with its path; a
  // failure leaves no file (61 when the disk is full, else 25). A callback's failure leaves the
  // whole job file in place and is raised.
  void end_job() override;
  // Removes the file of a job cut short; a write that fails removes it too.
  void abort_job() override;

  const std::filesystem::path& folder() const { return folder_; }
  // The file of the last job finished (a job being printed has only its temporary name).
  const std::filesystem::path& last_job_file() const { return job_file_; }

 private:
  std::filesystem::path folder_;
  JobFinished on_job_finished_;
  Clock clock_;
  std::filesystem::path job_file_;
  std::string job_base_;                    // the job's file name before the copy number
  std::unique_ptr<AtomicOutputFile> file_;  // the job being printed, under its temporary name
};

// How long a printer command may take over a job before it is stopped: counted from its start
// (the whole job is there for it at once, in a file).
inline constexpr std::chrono::seconds default_printer_time_limit{30};

// Each job is collected and then fed to the standard input of `command`, run by /bin/sh -c (it is
// the user's own configured command, e.g. "lp -o raw"). Its output is discarded; a command that
// cannot start, exits non-zero or is still running after `time_limit` (it is then stopped) raises
// 25, with the first two lines of its error output as the error's note for the user. While the
// command runs, `while_waiting` is called with a short time to spend (a frontend keeps its
// window alive there; it may throw to end the session, and the command is stopped); without it
// the sink sleeps.
class CommandPrinterSink : public PrinterSink {
 public:
  using WhileWaiting = std::function<void(std::chrono::milliseconds)>;
  explicit CommandPrinterSink(std::string command,
                              std::chrono::milliseconds time_limit = default_printer_time_limit,
                              WhileWaiting while_waiting = {});
  ~CommandPrinterSink() override;
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;

  void begin_job(const std::string& job_name) override;
  void write(std::string_view bytes) override;
  void end_job() override;
  // The job is discarded: the command never sees half a job.
  void abort_job() override { discard_job(); }

 private:
  void discard_job();

  std::string command_;
  std::chrono::milliseconds time_limit_;
  WhileWaiting while_waiting_;
  std::FILE* job_ = nullptr;  // an anonymous temporary file holding the job's bytes
};

// Appends every byte of every job to one file (the headless runs' printer).
class StreamPrinterSink : public PrinterSink {
 public:
  explicit StreamPrinterSink(std::filesystem::path path);
  ~StreamPrinterSink() override;
  StreamPrinterSink(const StreamPrinterSink&) = delete;
  StreamPrinterSink& operator=(const StreamPrinterSink&) = delete;

  void begin_job(const std::string& job_name) override;
  void write(std::string_view bytes) override;
  void end_job() override;
  // The stream copies every byte sent, a cut-short job's too.
  void abort_job() override;

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

// Records each job in memory; can be told to fail the next write.
class TestPrinterSink : public PrinterSink {
 public:
  struct Job {
    std::string name;
    std::string bytes;
    bool finished = false;
  };

  void begin_job(const std::string& job_name) override;
  void write(std::string_view bytes) override;
  void end_job() override;
  // Leaves the job recorded as not finished.
  void abort_job() override { in_job_ = false; }

  // The next write raises `error_code` (25 device fault or 27 out of paper) and records nothing.
  void fail_next_write(int error_code) { fail_next_write_with_ = error_code; }

  const std::vector<Job>& jobs() const { return jobs_; }
  // The bytes of all jobs, one after another.
  std::string all_bytes() const;

 private:
  std::vector<Job> jobs_;
  bool in_job_ = false;
  int fail_next_write_with_ = 0;
};

// Hands every job to each of several sinks in turn (a headless run's stream file and the print
// folder, say).
class TeePrinterSink : public PrinterSink {
 public:
  explicit TeePrinterSink(std::vector<std::shared_ptr<PrinterSink>> sinks) : sinks_(std::move(sinks)) {}
  void begin_job(const std::string& job_name) override {
    for (auto& sink : sinks_) sink->begin_job(job_name);
  }
  void write(std::string_view bytes) override {
    for (auto& sink : sinks_) sink->write(bytes);
  }
  void end_job() override {
    for (auto& sink : sinks_) sink->end_job();
  }
  // Every sink drops its part, even when one of them fails; the first failure is raised.
  void abort_job() override;

 private:
  std::vector<std::shared_ptr<PrinterSink>> sinks_;
};

}  // namespace tw
