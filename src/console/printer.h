#pragma once
// The printer port. Print routines mark where a job begins and ends; the bytes go to a sink: a file
// per job, a command, or a test's buffer. A sink that fails raises error 25 (device fault) or 27
// (out of paper).

#include <memory>
#include <string>
#include <string_view>

namespace tw {

// Where a finished print job went, for the user to find it: a file (its path as the user should
// read it) or a command (its name).
struct PrintDestination {
  enum class Kind { unknown, file, command };
  Kind kind = Kind::unknown;
  std::string name;
  friend bool operator==(const PrintDestination&, const PrintDestination&) = default;
};

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void begin_job(const std::string& job_name) = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void end_job() = 0;
  // Drops a job that an error cut short, so that it is not taken for a whole one. Sinks that keep
  // nothing of a job until it ends may leave this as end_job.
  virtual void abort_job() { end_job(); }
  // Where the last finished job went; unknown for sinks that cannot tell.
  virtual PrintDestination last_destination() const { return {}; }
};

class PrinterPort {
 public:
  void set_sink(std::shared_ptr<PrinterSink> sink) { sink_ = std::move(sink); }
  PrinterSink* sink() const { return sink_.get(); }
  // Bytes written outside a begin_job/end_job pair start a job of their own ("print").
  void begin_job(const std::string& job_name);
  void end_job();
  // The text, then CR LF when `line_end` is set. Like the PC's printer driver, the port follows
  // every carriage return with a line feed, so a lone CR advances the paper one line.
  void write(std::string_view text, bool line_end);
  // Ends a job that an error interrupted, without waiting for more of it: the sink drops it.
  void abort_job();
  bool in_job() const { return in_job_; }
  PrintDestination last_destination() const {
    return sink_ ? sink_->last_destination() : PrintDestination{};
  }

 private:
  std::shared_ptr<PrinterSink> sink_;
  bool in_job_ = false;
  bool after_cr_ = false;  // the last byte sent was a CR; a LF must follow
};

}  // namespace tw
