#include "console/printer.h"

#include "console/errors.h"

namespace tw {

void PrinterPort::begin_job(const std::string& job_name) {
  if (in_job_) end_job();
  if (!sink_) raise_error(error_code::device_fault, "no printer");
  sink_->begin_job(job_name);
  in_job_ = true;
}

void PrinterPort::end_job() {
  if (!in_job_) return;
  in_job_ = false;
  sink_->end_job();
}

void PrinterPort::write(std::string_view text, bool line_end) {
  if (!in_job_) begin_job("print");
  sink_->write(text);
  if (line_end) sink_->write("\r\n");
}

}  // namespace tw
