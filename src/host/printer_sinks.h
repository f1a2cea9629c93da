#pragma once
// Where printer jobs go: a file per job, a command the user configured, one stream file for
// headless runs, or a test's memory. Every sink raises error 25 (device fault) when its output
// fails, 61 (disk full) when a file of it finds no room, 70 (permission denied) when its folder
// may not be written and 75 (path/file access error) when a whole file cannot be named; the test
// sink can also run out of paper (27).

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
// file that looks whole and is not. Failures raise as raise_print_file_error says.
class AtomicOutputFile {
 public:
  // `name` is the file's name (or the start of it) for the temporary one.
  AtomicOutputFile(const std::filesystem::path& folder, const std::string& name);
  // Removes the temporary file when it was not committed.
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  void write(std::string_view bytes);
  // Keeps the printout's title with the file, where its file system keeps such a record (an
  // extended attribute, which goes with the file when it is named); see printout_title.
  void keep_title(const std::string& title);
  // Flushes the file to disk and closes it; raises when that fails (the file is then removed).
  void finish();
  // After finish: gives the file the name `final_path`. Without `replace`, a file of that name is
  // kept and false returned (nothing changes; try another name).
  bool commit(const std::filesystem::path& final_path, bool replace);
  // Removes the temporary file.
  void discard();

 private:
  [[noreturn]] void fail(int error_number, const std::string& what, bool naming = false);

  std::filesystem::path temp_;
  int fd_ = -1;
  bool done_ = false;
};

// The error for a failed write of a printout's file, or with `naming` of giving it its name: 61
// when the disk is full, 70 when writing there is refused (a read-only home), else 25 for a write
// and 75 for a name.
[[noreturn]] void raise_print_file_error(int error_number, const std::string& what,
                                         bool naming = false);

// The name of a printout's file, without extension: "Tarnwick - " and the title (the title alone
// when it starts with the program's name), then the local time "YYYY-MM-DD HH-MM". Characters that
// some file systems refuse or that would change the path (/ \ : * ? " < > |, control characters,
// bytes above 127) become blanks; runs of blanks are one, and blanks and dots leave the ends. The
// part before the time is at most 36 characters, so that "Saved in" and the path fit one row.
std::string print_file_name(std::string_view title, std::chrono::system_clock::time_point when);

// The title of the printout that a job file holds, for a PDF made for it later: the title it was
// printed with where the file keeps it (AtomicOutputFile::keep_title), else its name without the
// extension and without the time and copy number (" (2)") that this program puts after a title.
std::string printout_title(const std::filesystem::path& job_file);

// Each job becomes a file named by print_file_name with ".prn" in `folder`, created on demand; a
// second job of the same title in the same minute gets " (2)", " (3)", ... before the extension.
// No file is overwritten. The job is written under a temporary name and gets its name when whole
// (end_job): a kill or a full disk leaves no job file that looks whole and is not.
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
  // The last finished job's file in the folder as show_files_as names it, with its extension (by
  // default "prints/<job file>", the folder by its own name).
  PrintDestination last_destination() const override;

  // How last_destination names a job's file: in the folder `shown_folder` ("~/Documents/Tarnwick",
  // as the user reads the folder's path), with `extension` (the preview PDF beside the job file,
  // say).
  void show_files_as(std::string shown_folder, std::string extension);
  // Called after the job-finished callback, with the job's title as begin_job received it.
  using TitledJobFinished =
      std::function<void(const std::filesystem::path& job_file, const std::string& title)>;
  void on_titled_job_finished(TitledJobFinished callback) {
    on_titled_job_finished_ = std::move(callback);
  }

  // Each job gets a second file beside it, made from its bytes and title by `make` (a preview
  // PDF, say) and named as the job file with `extension`. The two are one printout: both are
  // written whole under temporary names before either is named, a name is taken only where it is
  // free for both, and a failure of either leaves neither. A kill between the two namings leaves
  // the job file alone, which the next start mends (complete_print_previews, for PDFs).
  using Companion =
      std::function<std::string(std::string_view job_bytes, const std::string& title)>;
  void keep_companion(std::string extension, Companion make) {
    companion_extension_ = std::move(extension);
    make_companion_ = std::move(make);
  }

  const std::filesystem::path& folder() const { return folder_; }
  // The file of the last job finished (a job being printed has only its temporary name).
  const std::filesystem::path& last_job_file() const { return job_file_; }

 private:
  std::filesystem::path folder_;
  JobFinished on_job_finished_;
  Clock clock_;
  std::filesystem::path job_file_;
  std::unique_ptr<AtomicOutputFile> file_;  // the job being printed, under its temporary name
  std::string job_base_;                    // the job's file name before the copy number
  std::string job_title_;
  TitledJobFinished on_titled_job_finished_;
  std::string shown_folder_;
  std::string shown_extension_ = ".prn";
  bool finished_one_ = false;
  std::string companion_extension_;
  Companion make_companion_;
  std::string job_bytes_;  // the job being printed, kept for its companion
};

// How long a printer command may take over a job before it is stopped: counted from its start
// (the whole job is there for it at once, in a file).
inline constexpr std::chrono::seconds default_printer_time_limit{30};

// Each job is collected and then fed to the standard input of `command`, run by /bin/sh -c (it is
// the user's own configured command, e.g. "lp -o raw"). Its output is discarded; a command that
// cannot start or exits non-zero raises 25, with the first two lines of its error output as the
// error's note for the user. Of its error output only those lines are kept: the rest is read and
// dropped as it comes, so a command that floods it neither fills memory or disk nor waits on the
// program. A command still running after `time_limit` is stopped with everything in its process
// group and raises 25, the note starting "stopped after 30 s" (the limit). A process that the
// command put into a session of its own (setsid) is stopped with it too while its parent is
// still there to link it to the command; one whose parent has ended (a daemon that forked twice)
// is beyond the system's reach and keeps running. While the command runs,
// `while_waiting` is called with a short time to spend (a frontend keeps its window alive there;
// it may throw to end the session, and the command is stopped); without it the sink waits on the
// command's error output.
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
  // The command as configured (blanks at its ends dropped) once a job has gone to it.
  PrintDestination last_destination() const override;

 private:
  void discard_job();

  std::string command_;
  std::chrono::milliseconds time_limit_;
  WhileWaiting while_waiting_;
  std::FILE* job_ = nullptr;  // an anonymous temporary file holding the job's bytes
  bool printed_one_ = false;
};

// Every byte of every job in one file (the headless runs' printer, --printer FILE): the file is
// made, or what it held replaced, at the first byte printed, so that a run that prints nothing
// leaves it as it was; the jobs that follow are appended.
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
  explicit TeePrinterSink(std::vector<std::shared_ptr<PrinterSink>> sinks)
      : sinks_(std::move(sinks)) {}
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
  // The last sink's that knows one.
  PrintDestination last_destination() const override;

 private:
  std::vector<std::shared_ptr<PrinterSink>> sinks_;
};

}  // namespace tw
