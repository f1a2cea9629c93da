#pragma once
// A picture of what the printer would put on paper: the bytes of a job laid out on A4 sheets of 80
// columns and written as a PDF, so that a printout can be looked at without a printer. Both printer
// dialects the program sends are understood (Epson ESC codes and HP PCL escapes): underline and
// italic switch where the codes say, form feed and the PCL eject start a new sheet.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr int preview_columns = 80;
inline constexpr int preview_lines_per_page = 64;  // 6 lines an inch on A4, half-inch margins

// Consecutive characters of one line that share their style. `text` is code page 437 bytes.
struct PrintedRun {
  int line = 0;    // from 0 at the top of the sheet
  int column = 0;  // from 0 at the left margin
  std::string text;
  bool underline = false;
  bool italic = false;
  friend bool operator==(const PrintedRun&, const PrintedRun&) = default;
};

struct PrintedPage {
  std::vector<PrintedRun> runs;
};

// Lays the bytes out as the printer prints them. CR LF ends a line, and so does a lone CR (the
// printer port supplies the line feed); a lone LF goes down a line in the same column; a line
// longer than 80 columns wraps; a full sheet or form feed or PCL eject starts the next one. Unknown
// escape sequences are skipped. There is always at least one page; a sheet left blank after the
// last eject is not counted.
std::vector<PrintedPage> lay_out_printout(std::string_view printer_bytes);

// The preview PDF of a job, in memory; `title` goes into its metadata. A PDF that cannot be made
// raises 25 (device fault).
std::string print_preview_pdf(std::string_view printer_bytes, const std::string& title);

// Writes the preview PDF of a job, atomically (see AtomicOutputFile). A PDF that cannot be written
// raises 61 (disk full) or 25 (device fault), and no part of it is left.
void render_print_preview(std::string_view printer_bytes, const std::filesystem::path& pdf_path);
// The same, the PDF's title being `title` (code page 437) instead of the file's name.
void render_titled_print_preview(std::string_view printer_bytes,
                                 const std::filesystem::path& pdf_path, const std::string& title);

// A printout left as its job file alone (".prn" without the ".pdf" beside it, as a kill between
// the two namings leaves it) gets its PDF, with the title the print gave it (printout_title). Files
// that cannot be read or written are passed over: the next start tries again.
void complete_print_previews(const std::filesystem::path& prints_folder);

// Renders the job file `job_file` to a PDF beside it with the same name and ".pdf"; fits
// FilePrinterSink's job-finished callback. An unreadable job file raises 25.
void write_preview_beside(const std::filesystem::path& job_file);
// The same, with the printout's title as the PDF's title.
void write_titled_preview_beside(const std::filesystem::path& job_file, const std::string& title);

}  // namespace tw
