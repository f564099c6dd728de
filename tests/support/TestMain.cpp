// The main of every GoogleTest program: the limits on runaway writers, then the tests.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "tests/support/RunawayWriterLimit.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QX_SANITIZED 1
#endif
#endif

namespace {

// Wherever the writer was, the test ends at once with a failure that says why.
void RunawayWriterStopped(int) {
  static constexpr char kText[] = "\nA file reached the tests' size limit of 256 MiB: a writer ran away.\n";
  (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
  ::_exit(125);
}

// A writer that runs away in memory (a whole text that never ends) fails its allocation at
// 8 GiB of address space, more than three times what the largest test program takes,
// instead of taking the machine's memory. The sanitizers reserve far more for their shadow.
void LimitAddressSpace() {
#ifndef QX_SANITIZED
  rlimit r{};
  if (::getrlimit(RLIMIT_AS, &r) != 0) return;
  r.rlim_cur = std::min(r.rlim_max, rlim_t{8} << 30);
  ::setrlimit(RLIMIT_AS, &r);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  qx::test::LimitFileSizes();
  std::signal(SIGXFSZ, RunawayWriterStopped);
  LimitAddressSpace();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
