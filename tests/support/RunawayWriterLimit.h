#pragma once
// The limit on the size of the files a test program writes: a writer that runs away (a save
// that never ends) ends its test at the limit instead of filling the disk. The largest file
// a test means to write is a 4 MiB image as text, about 11 MB.
#include <sys/resource.h>

#include <algorithm>

namespace qx::test {

inline constexpr rlim_t kRunawayWriterLimit = rlim_t{256} << 20;

// For this process and the programs it starts; a write past the limit raises SIGXFSZ.
inline void LimitFileSizes() {
  rlimit r{};
  if (::getrlimit(RLIMIT_FSIZE, &r) != 0) return;
  r.rlim_cur = std::min(r.rlim_max, kRunawayWriterLimit);
  ::setrlimit(RLIMIT_FSIZE, &r);
}

}  // namespace qx::test
