#pragma once
// A full disk for the length of a test: a file-size limit makes every write past `bytes` fail
// with EFBIG, as a full disk fails with ENOSPC, and for root too. The limit is the process's, so
// it holds only while this lives.

#include <signal.h>
#include <sys/resource.h>

namespace tw::testing {

struct FileSizeLimit {
  rlimit saved{};
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace tw::testing
