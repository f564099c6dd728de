#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programmer/ResultCode.h"
#include "tests/programmer/session_fixture.h"

namespace qx::test {
namespace {

// The build holds the step table to the step list; what it cannot see is whether a step's
// row hands its replies to a handler that answers them. Every step of the list takes a
// failure through its row and ends once with the code's text; only an idle unit, and a unit
// other than 0 in one of unit 0's reads, drop the reply and stay as they were.
TEST(StepTable, EveryStepButIdleEndsOnAFailingReply) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(UnitStep::Count); ++i) {
    const auto step = static_cast<UnitStep>(i);
    for (const u8 k : {u8{0}, u8{3}}) {
      SCOPED_TRACE("step " + std::to_string(i) + ", unit " + std::to_string(k));
      SessionWorld w;
      auto& u = w.U(k);
      u.StepState = step;
      u.Busy = 1;
      w.Status(k, ResCommandError);
      const bool unit0Read = step == StepReadChipInfo || step == StepReadAddress;
      if (step == StepIdle || (unit0Read && k != 0)) {
        EXPECT_TRUE(w.op.Ends(k).empty());
        EXPECT_TRUE(w.Lines().empty());
        EXPECT_EQ(u.StepState, step);
        EXPECT_EQ(u.Busy, 1);
        continue;
      }
      const auto ends = w.op.Ends(k);
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_EQ(ends[0].step, step);
      EXPECT_EQ(ends[0].code, ResCommandError);
      EXPECT_FALSE(ends[0].ok);
      EXPECT_EQ(w.UnitTexts(k), std::vector<std::string>{"Command Execute Error!"});
      EXPECT_EQ(u.StepState, StepIdle);
      EXPECT_EQ(u.Busy, 0);
    }
  }
}

}  // namespace
}  // namespace qx::test
