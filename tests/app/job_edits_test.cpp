// The station's calls that apply what a dialog hands back, one a kind of edit: each changes
// the job when no unit runs, and refuses with the busy text while one does, whoever showed
// the dialog (a dialog shown past the window's helpers is refused here all the same).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Station.h"
#include "images/Checksums.h"
#include "tests/app/ChipJobSupport.h"
#include "tests/app/e2e/station_fixture.h"
#include "tests/support/StationProbe.h"

namespace qx::test {
namespace {

struct EditCase {
  const char* name;
  std::function<void(Station&)> apply;
  std::function<bool(const ChipModel&)> applied;
};

OptionBytes ReadProtectedAC78x(const ChipModel& m) {
  OptionBytes b = OptionBytesOf(m);
  b.OptionImage[0] = 0x00;
  b.OptionsChanged = 1;
  return b;
}

TEST(JobEdits, EachRefusesWhileAUnitRunsAndAppliesOtherwise) {
  const EditCase cases[] = {
      {"chip choice", [](Station& s) { s.ApplyChipChoice({IndexOf(Maker::Silergy), 1}); },
       [](const ChipModel& m) { return m.ChipName == "SA32B14xx"; }},
      {"option bytes",
       [](Station& s) { s.ApplyOptionDialog(OptionDialog::AC78xOptB, ReadProtectedAC78x(s.Model())); },
       [](const ChipModel& m) { return m.OptionImage[0] == 0x00 && m.OptionsChanged == 1; }},
      {"S/N constant",
       [](Station& s) {
         s.ApplyConfigSn(SnConstData{SnArea::MainFlash, s.Model().Params.MainFlashStart + 0x10, {0x12, 0x34}});
       },
       [](const ChipModel& m) { return m.MainFlashImage[0x10] == 0x12 && m.MainFlashImage[0x11] == 0x34; }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool busy : {true, false}) {
      StationRig rig;
      Station& st = rig.Make();
      ChipModel& m = StationProbe::Model(st);
      Choose(m, Maker::AutoChip, "AC78013xDxx");
      LoadJob(m, 5);
      StationProbe::Sessions(st).UnitCount = 2;
      StationProbe::Sessions(st).Unit[1].Busy = busy;
      const auto before = std::make_unique<ChipModel>(m);
      c.apply(st);
      std::vector<std::string> boxes;
      for (const auto& b : rig.op.messages) boxes.push_back(b.text);
      if (busy) {
        EXPECT_EQ(boxes, std::vector<std::string>{"Busy programmers: 2. Please wait until they have finished!"});
        EXPECT_TRUE(m == *before);
      } else {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(c.applied(m));
      }
    }
  }
}

// A block for the data flash: its sums follow before its grid shows it.
TEST(JobEdits, AnSnConstantBlockInTheDataFlashTakesItsSumsAndItsView) {
  StationRig rig;
  Station& st = rig.Make();
  ChipModel& m = StationProbe::Model(st);
  Choose(m, Maker::Lapis, "ML630Q464");
  LoadJob(m, 6);
  const u32 at = m.Params.EepSize - 2;
  st.ApplyConfigSn(SnConstData{SnArea::EepFlash, m.Params.EepStart + at, {0x12, 0x03, 0xBC}});
  EXPECT_EQ(m.EepImage[at], 0x12);
  EXPECT_EQ(m.EepImage[at + 2], 0xBC);  // past the window, inside the image
  const u32 eepSum = CalcAcc32(m.EepImage, 0, m.Params.EepSize - 1);
  EXPECT_EQ(m.Sums.EepAcc32, eepSum);
  char line[64];
  std::snprintf(line, sizeof line, "> 12:34:56 Chip EEP Data ACC32 CheckSum   = 0x%08X", eepSum);
  EXPECT_NE(std::find(rig.op.logLines.begin(), rig.op.logLines.end(), line), rig.op.logLines.end());
  EXPECT_EQ(rig.op.eepShows, 1);
}

}  // namespace
}  // namespace qx::test
