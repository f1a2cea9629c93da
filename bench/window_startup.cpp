// Start of the program to its first frame in the window, on an Xvfb display started here: from
// starting the process until the title picture is in the display's framebuffer (Xvfb keeps it in a
// file, watched here), and the program's peak memory (VmHWM) by then. Median and slowest of a
// number of runs; the audio device is looked for as on a student's machine (no SDL_AUDIODRIVER).
//
//   window_startup [runs [program]]

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>

#include "idle_measure.h"

using namespace tw::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Xvfb on a display of its own, its framebuffer in `dir`/Xvfb_screen0.
class FramebufferDisplay {
 public:
  explicit FramebufferDisplay(const fs::path& dir) : dir_(dir) {
    name_ = tw::testing::start_xvfb(xvfb_, dir, "1600x1200x24", {"-fbdir", dir.string()});
  }
  ~FramebufferDisplay() { tw::testing::stop_process(xvfb_); }
  FramebufferDisplay(const FramebufferDisplay&) = delete;
  FramebufferDisplay& operator=(const FramebufferDisplay&) = delete;
  const std::string& name() const { return name_; }
  fs::path file() const { return dir_ / "Xvfb_screen0"; }

 private:
  fs::path dir_;
  std::string name_;
  pid_t xvfb_ = -1;
};

// Xvfb's framebuffer file, mapped: whether any pixel of the screen is lit.
class Framebuffer {
 public:
  explicit Framebuffer(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDONLY);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) return;
    size_ = static_cast<std::size_t>(status.st_size);
    bytes_ = static_cast<const unsigned char*>(mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0));
    close(fd);
    if (bytes_ == MAP_FAILED) {
      bytes_ = nullptr;
      return;
    }
    const auto field = [&](int index) {
      const unsigned char* p = bytes_ + index * 4;
      return static_cast<std::size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    start_ = field(0) + field(19) * 12;
  }
  ~Framebuffer() {
    if (bytes_ != nullptr) munmap(const_cast<unsigned char*>(bytes_), size_);
  }
  bool valid() const { return bytes_ != nullptr && start_ < size_; }
  // Every 61st byte of the pixels (the title picture lights many).
  bool any_lit() const {
    for (std::size_t at = start_; at < size_; at += 61)
      if (bytes_[at] != 0) return true;
    return false;
  }

 private:
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0, start_ = 0;
};

long peak_memory_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string program = argc > 2 ? argv[2] : program_path().string();
  const fs::path dir =
      fs::temp_directory_path() / ("tarnwick-window-startup-" + std::to_string(getpid()));
  fs::create_directories(dir / "fb");
  const fs::path home = dir / "home";
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);
  fs::remove(home / ".stamp");
  std::vector<double> first_frame_ms;
  std::vector<long> memory_kib;
  for (int run = 0; run < runs; ++run) {
    // A fresh display each run: the first frame is the only light on it.
    FramebufferDisplay display(dir / "fb");
    Framebuffer frame(display.file());
    if (!frame.valid() || frame.any_lit()) {
      std::fprintf(stderr, "cannot watch Xvfb's framebuffer\n");
      return 1;
    }
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", display.name().c_str(), 1);
      execl(program.c_str(), "tarnwick", "--frontend", "window", "--home", home.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    bool shown = false;
    while (!(shown = frame.any_lit()) && Clock::now() - start < 20s)
      std::this_thread::sleep_for(200us);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long kib = peak_memory_kib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!shown) {
      std::fprintf(stderr, "no frame within 20 s\n");
      return 1;
    }
    first_frame_ms.push_back(ms);
    memory_kib.push_back(kib);
  }
  std::sort(first_frame_ms.begin(), first_frame_ms.end());
  std::sort(memory_kib.begin(), memory_kib.end());
  std::printf(
      "window start to first frame on Xvfb, %d runs: median %.0f ms, slowest %.0f ms; "
      "peak memory by then median %.0f MiB\n",
      runs, first_frame_ms[first_frame_ms.size() / 2], first_frame_ms.back(),
      static_cast<double>(memory_kib[memory_kib.size() / 2]) / 1024.0);
  fs::remove_all(dir);
}
