// Soak tests: the whole program under long runs of random keys (seeded, so every run can be
// repeated), on the delivered data and on damaged copies of it. The program must never crash or
// hang, every fault must show the error box and come back to the main menu, and CONFIG.KTB must
// always be left whole.
//
// Two kinds of run:
// * in this process, with a host that makes up the keys as the program asks for them: it can look
//   at the screen, so it steers clear of QUIT and runs tens of thousands of keys deep, and it
//   checks the screen after every error box;
// * the built program (TARNWICK_BINARY) with --keys-file, many short runs on the same home (each
//   ends at its last key or at QUIT): exit status 0 within a time limit, no sanitizer report, no
//   error box left on the screen after the closing Esc keys, and a whole CONFIG.KTB after every
//   run;
// and, for the first screens, each fault the damage causes checked on its own: the error box with
// its code, then the main menu after one key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/home_upgrade.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "shell/program.h"
#include "support/files.h"
#include "support/process_helpers.h"
#include "support/random_keys.h"
#include "toolkit/configuration.h"
#include "toolkit/items.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// ---- what the final dump shows

bool dump_shows_main_menu(const std::string& dump) {
  return dump.find("MAIN MENU") != std::string::npos &&
         dump.find("INTRODUCTION") != std::string::npos;
}

bool blank(const std::string& dump) { return dump.find_first_not_of(" \n") == std::string::npos; }

// ---- the home directory and its damage

fs::path delivered_dir() { return TARNWICK_DELIVERED_DIR; }

void fill_home(const fs::path& home) {
  fs::copy(delivered_dir(), home,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(home / ".stamp");
  // The record of what the home received, as the program's first fill writes it.
  tw::write_manifest(tw::manifest_of_delivery(delivered_dir()), home / tw::delivery_manifest_file);
}

std::vector<fs::path> files_below(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool is_configuration(const fs::path& file) { return file.filename() == "CONFIG.KTB"; }

using Damage = std::function<void(const fs::path& home, std::mt19937& random)>;

// Every other study file, the notes template and the title picture are gone.
void remove_files(const fs::path& home, std::mt19937&) {
  int k = 0;
  for (const auto& file : files_below(home / "data"))
    if (k++ % 2 == 0) fs::remove(file);
  fs::remove(home / "screen.pic");
  fs::remove(home / "KTB.pic");
}

// The settings of the program itself (tarnwick.ini: the support number, the printer command) are
// no study data: a damaged one stops the program with a message before it starts, by design.
bool is_program_setting(const fs::path& file) {
  return file.filename() == "tarnwick.ini" || file.filename() == "drives.txt";
}

// Every file but the configuration cut off at a random place.
void truncate_files(const fs::path& home, std::mt19937& random) {
  for (const auto& file : files_below(home)) {
    if (is_configuration(file) || is_program_setting(file)) continue;
    const auto size = fs::file_size(file);
    fs::resize_file(file, size == 0 ? 0 : random() % size);
  }
}

// Every file but the configuration replaced by random bytes of about its length.
void scramble_files(const fs::path& home, std::mt19937& random) {
  for (const auto& file : files_below(home)) {
    if (is_configuration(file) || is_program_setting(file)) continue;
    std::string bytes(std::min<std::uintmax_t>(fs::file_size(file), 6000), '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    write_file(file, bytes);
  }
}

// A hand-edited configuration: a speed and a text colour far beyond any whole number, a data
// directory that does not exist.
void edit_configuration(const fs::path& home, std::mt19937&) {
  write_file(home / "CONFIG.KTB", "\"TARNWICK\",0,1E+30,1E+30,1,11,\"Epson\",\"NOWHERE\\\"\r\n");
}

void cut_configuration(const fs::path& home, std::mt19937&) {
  write_file(home / "CONFIG.KTB", "\"TARNWICK\",0,10,14\r\n");
}

// The home directory and the data directory refuse every write. Root ignores permission bits, so
// the directories are made immutable; where that is not allowed, the binary runs as nobody over
// directories without write permission.
class ReadOnlyHome {
 public:
  explicit ReadOnlyHome(const fs::path& home) : home_(home) {
    immutable_ = testing::shell_output("chattr +i '" + home_.string() + "' '" +
                                       (home_ / "data").string() + "' 2>&1 && echo ok") == "ok\n";
    if (!immutable_) {
      fs::permissions(home_,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      fs::permissions(home_ / "data",
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  ~ReadOnlyHome() {
    if (immutable_)
      testing::shell_output("chattr -i '" + home_.string() + "' '" + (home_ / "data").string() +
                            "'");
    fs::permissions(home_, fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(home_ / "data", fs::perms::owner_write, fs::perm_options::add);
  }
  // Whether writes fail in this process too (immutable directories, or not root).
  bool binds_here() const { return immutable_ || ::geteuid() != 0; }
  // The command prefix under which the binary sees a read-only home.
  std::vector<std::string> runner() const {
    if (immutable_ || ::geteuid() != 0) return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }

 private:
  fs::path home_;
  bool immutable_ = false;
};

// ---- CONFIG.KTB

// A whole configuration file: the eight items of the record on one line and nothing after them.
std::string configuration_fault(const fs::path& file) {
  if (!fs::exists(file)) return {};
  const std::string bytes = read_file(file);
  if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n")
    return "CONFIG.KTB does not end its line: " + bytes;
  try {
    ItemReader reader(bytes);
    reader.read_string();
    reader.read_integer();
    for (int i = 0; i < 4; ++i) reader.read_real();
    reader.read_string();
    reader.read_string();
    if (!reader.at_end()) return "CONFIG.KTB holds more than the record: " + bytes;
  } catch (const RuntimeError& error) {
    return std::string("CONFIG.KTB does not read: ") + error.what() + ": " + bytes;
  }
  return {};
}

// ---- in this process

// Checks each screen the random keys are typed on: after an error box comes the main menu with the
// bar on its first item (or, when the main menu itself fails, the next error box).
class SoakHost : public quality::RandomKeyHost {
 public:
  using RandomKeyHost::RandomKeyHost;

  int error_boxes = 0;
  std::map<std::string, int> codes_shown;
  std::vector<std::string> faults;  // what went wrong, with the screen

 protected:
  void before_key(const Console& console) override {
    using quality::shows_error_box;
    if (after_error_box_ && !shows_error_box(console) && !quality::shows_main_menu(console, 1))
      faults.push_back("after the error box, not the main menu:\n" + dump_text(console));
    after_error_box_ = shows_error_box(console);
    if (after_error_box_) {
      ++error_boxes;
      ++codes_shown[screen_row(console, 7).substr(29, 14)];
    }
  }

 private:
  bool after_error_box_ = false;
};

struct InProcessResult {
  int error_boxes = 0;
  std::map<std::string, int> codes_shown;
  std::vector<std::string> faults;
  double seconds = 0;
};

InProcessResult soak_in_process(const fs::path& home, std::uint32_t seed, int key_count) {
  SoakHost host(seed, key_count);
  Console console(host, FileSystem(home));
  console.set_fixed_seed(seed);
  InProcessResult result;
  const auto start = std::chrono::steady_clock::now();
  try {
    run_program(console);
    result.faults.push_back("the program quit although QUIT was never chosen");
  } catch (const SessionEnded&) {
  } catch (const std::exception& escaped) {
    result.faults.push_back(std::string("escaped the error handler: ") + escaped.what() + "\n" +
                            dump_text(console));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.error_boxes = host.error_boxes;
  result.codes_shown = host.codes_shown;
  result.faults.insert(result.faults.end(), host.faults.begin(), host.faults.end());
  return result;
}

// ---- the built program

struct BinaryRun {
  std::optional<int> status;  // nothing: it hung
  std::string dump;
  std::string log;
};

BinaryRun run_binary(const fs::path& home, const fs::path& work, const std::string& keys,
                     const std::vector<std::string>& runner = {}) {
  const fs::path key_file = work / "keys.txt";
  const fs::path dump_file = work / "dump.txt";
  const fs::path log_file = work / "log.txt";
  write_file(key_file, keys);
  // A program run as another user must be able to write its dump here.
  if (!runner.empty()) fs::permissions(work, fs::perms::all, fs::perm_options::add);
  fs::remove(dump_file);
  std::vector<std::string> argv = runner;
  for (const std::string& a : {std::string(TARNWICK_BINARY), std::string("--home"), home.string(),
                               std::string("--keys-file"), key_file.string(), std::string("--seed"),
                               std::string("7"), std::string("--dump"), dump_file.string()})
    argv.push_back(a);
  const pid_t pid = testing::start_process(argv, {}, log_file.string());
  BinaryRun run;
  run.status = testing::wait_exit(pid, 30s);
  if (!run.status) testing::stop_process(pid);
  run.dump = read_file(dump_file);
  run.log = read_file(log_file);
  return run;
}

// Keys that leave menus, notes, error boxes and games for the main menu. (A screen that waits for
// Y or N or a typed line stays; the final screen is checked only for an error box left unanswered.)
const std::string back_to_main_menu = "{Esc}{Esc}{Esc}{Esc}{Esc}{Esc}{Esc}{Esc}";

bool dump_shows_error_box(const std::string& dump) {
  return dump.find(" Press any key to return to Main Menu ") != std::string::npos;
}

// Many runs of the binary on one home, `keys_per_run` random keys each and then the way back to
// the main menu. Returns what went wrong; counts the runs that ended on the main menu or after
// QUIT.
std::vector<std::string> soak_binary(const fs::path& home, const fs::path& work, std::uint32_t seed,
                                     int runs, int keys_per_run,
                                     const std::vector<std::string>& runner,
                                     int* runs_at_main_menu) {
  std::vector<std::string> faults;
  quality::KeyMaker keys(seed);
  for (int run_number = 0; run_number < runs && faults.size() < 3; ++run_number) {
    const std::string config_before = read_file(home / "CONFIG.KTB");
    const BinaryRun run =
        run_binary(home, work, keys.script(keys_per_run) + back_to_main_menu, runner);
    const std::string where =
        "run " + std::to_string(run_number) + " (seed " + std::to_string(seed) + "): ";
    if (!run.status) {
      faults.push_back(where + "hung");
      continue;
    }
    if (*run.status != 0)
      faults.push_back(where + "exit status " + std::to_string(*run.status) + "\n" + run.log);
    if (run.log.find("Sanitizer") != std::string::npos ||
        run.log.find("runtime error") != std::string::npos)
      faults.push_back(where + "sanitizer report\n" + run.log);
    if (dump_shows_error_box(run.dump))
      faults.push_back(where + "an Esc left the error box on the screen:\n" + run.dump);
    if (dump_shows_main_menu(run.dump) || blank(run.dump)) ++*runs_at_main_menu;
    // The file is either as it was (the program could not write it) or a whole record.
    if (read_file(home / "CONFIG.KTB") != config_before) {
      const std::string fault = configuration_fault(home / "CONFIG.KTB");
      if (!fault.empty()) faults.push_back(where + fault);
    }
  }
  return faults;
}

std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const auto& f : faults) text += f + "\n";
  return text;
}

// ---- the variants

struct Variant {
  const char* name;
  Damage damage;  // empty: the delivered data as it is
  bool read_only = false;
};

const std::vector<Variant>& variants() {
  static const std::vector<Variant> all = {
      {"delivered", {}},
      {"missing files", remove_files},
      {"truncated files", truncate_files},
      {"random bytes", scramble_files},
      {"edited configuration", edit_configuration},
      {"cut configuration", cut_configuration},
      {"read-only home", {}, true},
  };
  return all;
}

// The delivered data gets the most keys; the damaged homes fewer, since most keys there meet the
// same error boxes again.
constexpr int keys_per_home = 3000;
constexpr int delivered_homes = 10;
constexpr int binary_runs = 12;
constexpr int binary_keys_per_run = 400;

class Soak : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    fill_home(home_.path);
    std::mt19937 random(seed());
    if (variant().damage) variant().damage(home_.path, random);
  }
  const Variant& variant() const { return variants()[GetParam()]; }
  std::uint32_t seed() const { return 1000 + static_cast<std::uint32_t>(GetParam()); }

  TempDir home_{"tarnwick-soak-home"};
  TempDir work_{"tarnwick-soak-work"};
};

TEST_P(Soak, RandomKeysInProcess) {
  std::optional<ReadOnlyHome> read_only;
  if (variant().read_only) {
    read_only.emplace(home_.path);
    if (!read_only->binds_here())
      GTEST_SKIP() << "root ignores write permission here and chattr is refused";
  }
  // The keys soon change the settings (a data directory typed at random leaves nothing to read),
  // so the delivered data gets several fresh homes.
  const int homes = variant().damage || variant().read_only ? 1 : delivered_homes;
  InProcessResult total;
  for (int round = 0; round < homes; ++round) {
    if (round > 0) {
      fs::remove_all(home_.path);
      fill_home(home_.path);
    }
    const std::string config_before = read_file(home_.path / "CONFIG.KTB");
    const InProcessResult result = soak_in_process(
        home_.path, seed() + 100 * static_cast<std::uint32_t>(round), keys_per_home);
    EXPECT_TRUE(result.faults.empty()) << joined(result.faults);
    if (read_file(home_.path / "CONFIG.KTB") != config_before) {
      EXPECT_EQ(configuration_fault(home_.path / "CONFIG.KTB"), "");
    }
    total.seconds += result.seconds;
    total.error_boxes += result.error_boxes;
    for (const auto& [code, times] : result.codes_shown) total.codes_shown[code] += times;
  }
  std::string codes;
  for (const auto& [code, times] : total.codes_shown)
    codes += code + "x" + std::to_string(times) + "; ";
  std::cout << "[ soak     ] " << variant().name << ": " << homes * keys_per_home << " keys in "
            << total.seconds << " s, " << total.error_boxes << " error boxes: " << codes << "\n";
}

TEST_P(Soak, RandomKeysThroughTheProgram) {
  std::optional<ReadOnlyHome> read_only;
  if (variant().read_only) read_only.emplace(home_.path);
  int at_main_menu = 0;
  const auto faults =
      soak_binary(home_.path, work_.path, seed(), binary_runs, binary_keys_per_run,
                  read_only ? read_only->runner() : std::vector<std::string>{}, &at_main_menu);
  EXPECT_TRUE(faults.empty()) << joined(faults);
  std::cout << "[ soak     ] " << variant().name << ": " << binary_runs << " runs of "
            << binary_keys_per_run << " keys, " << at_main_menu
            << " ended on the main menu or after QUIT\n";
}

INSTANTIATE_TEST_SUITE_P(Homes, Soak, ::testing::Range<std::size_t>(0, variants().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name = variants()[info.param].name;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

// Each fault the damage causes where the first screens read their files: the error box with its
// code, then the main menu after one key.
struct Fault {
  const char* name;
  Damage damage;
  bool read_only;
  std::string keys;  // from start-up to the error box
  const char* code;  // as the box shows it, "ERROR #  53 "
};

TEST(SoakFaults, EachFaultShowsTheErrorBoxThenTheMainMenu) {
  const auto remove = [](const char* file) {
    return [file](const fs::path& home, std::mt19937&) { fs::remove(home / file); };
  };
  const auto cut = [](const char* file) {
    return [file](const fs::path& home, std::mt19937&) { fs::resize_file(home / file, 3); };
  };
  const auto scramble = [](const char* file) {
    return [file](const fs::path& home, std::mt19937& random) {
      std::string bytes(500, '\0');
      for (char& b : bytes) b = static_cast<char>('0' + random() % 10);
      write_file(home / file, "\xFD" + bytes);
    };
  };
  const std::vector<Fault> faults = {
      {"introduction missing", remove("data/Intro.NTS"), false, " {Enter}", "ERROR #  53 "},
      {"competition cut short", cut("data/Compet.NTS"), false, " {Down}{Down}{Down}{Down}{Enter}",
       "ERROR #  62 "},
      {"notes template not a picture", scramble("screen.pic"), false, " {Enter}", "ERROR #  62 "},
      {"configuration missing", remove("CONFIG.KTB"), false, "", "ERROR #  53 "},
      {"configuration pointing nowhere", edit_configuration, false, " {Enter}", "ERROR #  76 "},
      {"read-only home", {}, true, "", "ERROR #  70 "},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    TempDir home("tarnwick-fault-home");
    TempDir work("tarnwick-fault-work");
    fill_home(home.path);
    std::mt19937 random(1);
    if (fault.damage) fault.damage(home.path, random);
    std::optional<ReadOnlyHome> read_only;
    if (fault.read_only) read_only.emplace(home.path);
    const auto runner = read_only ? read_only->runner() : std::vector<std::string>{};

    const BinaryRun at_fault = run_binary(home.path, work.path, fault.keys, runner);
    ASSERT_EQ(at_fault.status, 0) << at_fault.log;
    EXPECT_NE(at_fault.dump.find(" ERROR "), std::string::npos) << at_fault.dump;
    EXPECT_NE(at_fault.dump.find(fault.code), std::string::npos) << at_fault.dump;
    const BinaryRun after = run_binary(home.path, work.path, fault.keys + "{Esc}", runner);
    ASSERT_EQ(after.status, 0) << after.log;
    EXPECT_TRUE(dump_shows_main_menu(after.dump)) << after.dump;
  }
}

}  // namespace
}  // namespace tw
