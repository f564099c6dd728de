// The stop signals kept for the program: each one it catches waits in the pipe, and one the
// parent set to be ignored (nohup's SIGHUP, a background job's SIGINT) stays ignored while
// the pipe lives and after it, whatever comes.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <string>

#include "app/StopSignalPipe.h"

namespace qx {
namespace {

using Dispositions = std::array<struct sigaction, StopSignalPipe::Signals.size()>;

Dispositions Current() {
  Dispositions d{};
  for (std::size_t i = 0; i < d.size(); ++i) ::sigaction(StopSignalPipe::Signals[i], nullptr, &d[i]);
  return d;
}

bool Ignored(int sig) {
  struct sigaction now {};
  ::sigaction(sig, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
}

// The test process's own dispositions come back whatever a case did.
class StopSignalPipeTest : public ::testing::Test {
 protected:
  ~StopSignalPipeTest() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) ::sigaction(StopSignalPipe::Signals[i], &saved_[i], nullptr);
  }
  Dispositions saved_ = Current();
};

TEST_F(StopSignalPipeTest, ASignalTheParentIgnoresStaysIgnoredAndTheOthersWaitInThePipe) {
  // 0: none ignored; else the signal the parent ignores.
  for (const int ignored : {0, SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(ignored);
    for (const int sig : StopSignalPipe::Signals) ::signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
    {
      StopSignalPipe pipe;
      ASSERT_TRUE(pipe.Installed());
      for (const int sig : StopSignalPipe::Signals) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(Ignored(sig), sig == ignored);
        ASSERT_EQ(::raise(sig), 0);  // an ignored one passes by; a caught one waits
        EXPECT_EQ(pipe.Take(), sig == ignored ? 0 : sig);
      }
    }
    // Gone: what it replaced is back, and the ignored one was never replaced.
    for (const int sig : StopSignalPipe::Signals) {
      struct sigaction now {};
      ::sigaction(sig, nullptr, &now);
      EXPECT_EQ(now.sa_handler, sig == ignored ? SIG_IGN : SIG_DFL) << sig;
    }
  }
}

}  // namespace
}  // namespace qx
