// The main of every GoogleTest program: the file-size limit, then the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/RunawayWriterLimit.h"

namespace {

// Wherever the writer was, the test ends at once with a failure that says why.
void RunawayWriterStopped(int) {
  static constexpr char kText[] = "\nA file reached the tests' size limit of 256 MiB: a writer ran away.\n";
  (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
  ::_exit(125);
}

}  // namespace

int main(int argc, char** argv) {
  qx::test::LimitFileSizes();
  std::signal(SIGXFSZ, RunawayWriterStopped);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
