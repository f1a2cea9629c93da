// The browser program's entry: the delivered files preloaded at /delivered fill the home directory,
// the page's saved files are laid over them, and the program runs on the browser host until QUIT.

#include <emscripten.h>

#include <exception>
#include <memory>

#include "app/wall_clock.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/browser/browser_host.h"
#include "host/browser/browser_speech.h"
#include "host/home_directory.h"
#include "host/printer_sinks.h"
#include "shell/program.h"

// clang-format off
// The seed the page was asked to fix (tests and the benchmark), or -1.
EM_JS(double, tw_page_fixed_seed, (), { return Module.twPage.fixedSeed(); });

// Lays the files saved in the browser's storage over the freshly filled home.
EM_ASYNC_JS(void, tw_page_restore_files, (), { await Module.twPage.restoreFiles(); });

EM_JS(void, tw_page_save_files_now, (), { Module.twPage.saveFiles(); });

EM_JS(void, tw_page_print_job, (const char* path), { Module.twPage.printJob(UTF8ToString(path)); });

EM_JS(void, tw_page_ended, (const char* message), { Module.twPage.ended(UTF8ToString(message)); });
// clang-format on

namespace {

constexpr const char* home_dir = "/home/tarnwick";
constexpr const char* delivered_dir = "/delivered";

}  // namespace

int main() {
  try {
    tw::prepare_home(home_dir, delivered_dir);
    tw_page_restore_files();
    tw::BrowserHost host;
    tw::FileSystem files(home_dir);
    tw::Console console(host, std::move(files));
    console.speech().set_sink(tw::make_browser_speech());
    const double seed = tw_page_fixed_seed();
    if (seed >= 0) {
      console.set_fixed_seed(static_cast<std::uint32_t>(seed));  // the clock stays at midnight too
      console.set_calendar_origin(tw::local_calendar_day());     // on today's date
    } else {
      tw::set_wall_clock(console);
    }
    console.printer().set_sink(std::make_shared<tw::FilePrinterSink>(
        console.files().home() / "prints",
        [](const std::filesystem::path& job_file) { tw_page_print_job(job_file.c_str()); }));
    try {
      tw::run_program(console);
    } catch (const tw::SessionEnded&) {
    }
    tw_page_save_files_now();
    tw_page_ended("");
  } catch (const std::exception& e) {
    tw_page_ended(e.what());
  }
  return 0;
}
