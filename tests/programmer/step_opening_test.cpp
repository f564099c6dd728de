/*
 * Checks that each step starter, called for unit 5 of a fresh session, opens that unit's step as
 * its table row says. The row gives the step state, GaugeRun, time-out ticks, gauge progress and
 * maximum, and the one text line logged. Every starter must also set Busy and send exactly one
 * packet on the unit's port. Each row runs twice, with GaugeRun first 0 and then 1.
 */
#include <gtest/gtest.h>

#include "programmer/AutoChain.h"
#include "programmer/DownloadChain.h"
#include "programmer/OnlineChains.h"
#include "tests/programmer/session_fixture.h"

namespace qx::test {
namespace {

using Starter = void (*)(UnitSessions&, u8);

struct OpeningCase {
  const char* name;
  // A plain function pointer, so the erase row wraps StartErase and its fixed text in a
  // capture-free lambda.
  Starter start;
  UnitStep step;
  // On -1 the test expects the GaugeRun value set before the call.
  int gaugeRun;  // -1: left as it was
  u16 ticks;
  i32 progress;
  i32 max;
  const char* line;
};

// Every starter opens its step with its own row: step, GaugeRun, time-out, gauge by time or
// by blocks of its length, start line; then it sends one request. DownloadSize, EepSize and
// MainFlashSize differ, so a starter that counts the wrong length shows.
TEST(StepOpening, EveryStarterOpensItsStepAsItsRowSays) {
  // For rows whose gauge counts blocks, Max is the length in 1024-byte blocks: 0x3000 download
  // bytes give 12, 0x1800 EEP bytes give 6, and 0x5000 main-flash bytes give 20. For the other
  // rows, Max equals the time-out ticks.
  const OpeningCase cases[] = {
      {"chip data", StartDownloadChipData, StepDownloadChipData, 1, 500, 15, 500, "Start to Download Chip Data......"},
      {"download main", StartDownloadMain, StepDownloadMain, 0, 500, 4, 12, "Start to Download Main Flash Data......"},
      {"download eep", StartDownloadEep, StepDownloadEep, 0, 500, 4, 6, "Start to Dwonload EEP Data......"},
      {"blank check", StartBlankCheck, StepBlankCheck, 1, 500, 15, 500, "Start to Chip Blank Checking......"},
      {"auto", StartAutoProgram, StepBlankCheck, 1, 500, 15, 500,
       "Start Auto-Programming, Do Chip Blank Checking......"},
      {"erase", [](UnitSessions& s, u8 k) { StartErase(s, k, "Do Chip Erase......"); }, StepErase, 1, 2000, 30, 2000,
       "Do Chip Erase......"},
      {"program main", StartProgramMain, StepProgramMain, 0, 500, 4, 12, "Start to Program Main Flash Data......"},
      {"program eep", StartProgramEep, StepProgramEep, 0, 500, 4, 6, "Start to program EEP Data......"},
      {"verify main", StartVerifyMain, StepVerifyMain, 0, 500, 4, 12, "Start to Verify Main Flash Data......"},
      {"verify eep", StartVerifyEep, StepVerifyEep, 0, 500, 4, 6, "Start to Verify EEP Data......"},
      {"write option", StartWriteOption, StepWriteOption, 1, 500, 15, 500, "Write Chip Option/Config Data......"},
      {"read option", StartReadOption, StepReadOption, -1, 500, 15, 500, "Read Chip Option/Config Data ......"},
      {"read main", StartReadMain, StepReadMain, 0, 500, 4, 20, "Read Chip Main Flash Data......"},
      {"read eep", StartReadEep, StepReadEep, 0, 500, 4, 6, "Read Chip EEP Data......"},
      {"checksum", StartReadChecksum, StepReadChecksum, 1, 500, 4, 12, "Read Chip CheckSum Data......"},
  };
  for (const OpeningCase& c : cases) {
    for (const u8 before : {u8{0}, u8{1}}) {
      SCOPED_TRACE(std::string(c.name) + " GaugeRun before " + std::to_string(before));
      SessionWorld w;
      auto& p = w.model->Params;
      p.DownloadSize = 0x3000;
      p.EepSize = 0x1800;
      p.MainFlashSize = 0x5000;
      p.MainFlashEnd = 0x4FFF;
      // Setting GaugeRun beforehand is what lets the read-option row prove the starter leaves the
      // flag untouched.
      w.U(5).GaugeRun = before;
      c.start(*w.s, 5);
      const auto& u = w.U(5);
      EXPECT_EQ(u.StepState, c.step);
      EXPECT_EQ(u.GaugeRun, c.gaugeRun < 0 ? before : c.gaugeRun);
      EXPECT_EQ(u.TimeoutTicks, c.ticks);
      EXPECT_EQ(u.Busy, 1);
      EXPECT_EQ(u.Gauge.Progress, c.progress);
      EXPECT_EQ(u.Gauge.Max, c.max);
      // The unit's texts must hold exactly this start line.
      EXPECT_EQ(w.UnitTexts(5), std::vector<std::string>{c.line});
      EXPECT_EQ(w.ports[5].packets.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace qx::test
