// Ten simulated units through the station: start-up, linking, the chains, faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/ByteOrder.h"
#include "programmer/AutoChain.h"
#include "programmer/CommandCodes.h"
#include "programmer/DownloadChain.h"
#include "programmer/OnlineChains.h"
#include "tests/app/e2e/station_fixture.h"

namespace qx::test {
namespace {

using Kind = RecordingOperator::Kind;

class EndToEnd : public ::testing::Test {
 protected:
  void Start(std::vector<sim::UnitConfig> configs) {
    const auto n = static_cast<u8>(configs.size());
    rig.Units(std::move(configs));
    rig.FirmwareFile();
    rig.Make();
    rig.StartUp();
    ASSERT_TRUE(rig.Linked(n));
  }
  void PrepareImage(u32 size) {
    auto& m = StationProbe::Model(*rig.st);
    auto& p = m.Params;
    p.MainFlashStart = 0;
    p.MainFlashEnd = size - 1;
    p.MainFlashSize = size;
    p.DownloadSize = size;
    for (u32 i = 0; i < size; ++i) m.MainFlashImage[i] = static_cast<u8>((i * 31) ^ (i >> 9));
  }
  bool AllIdle() {
    for (u8 k = 0; k < rig.st->UnitCount(); ++k) {
      if (rig.U(k).Busy) return false;
    }
    return true;
  }
  std::vector<UnitStep> BeganSteps(u8 k) const {
    std::vector<UnitStep> steps;
    for (const auto& e : rig.op.Events(k, Kind::Began)) steps.push_back(e.step);
    return steps;
  }

  StationRig rig;
};

// Ten default units and a 256 KiB (0x40000) image; with 64 main blocks expected below, each main
// block carries 0x1000 bytes, and the 0x2000-byte data flash likewise arrives as 2 blocks of
// 0x1000.
TEST_F(EndToEnd, TenUnitsLinkAndTakeADownloadOfMainAndDataFlash) {
  Start(std::vector<sim::UnitConfig>(10));
  PrepareImage(0x40000);
  auto& m = StationProbe::Model(*rig.st);
  m.ProgramEep = 1;
  m.Params.EepSize = 0x2000;
  // The serial number starts at 1000 and grows by 2 per unit, so unit k should receive 1000 + 2k
  // (unit 9 gets 1018).
  m.Sn.SnValue = 1000;
  m.Sn.SnGain = 2;
  // UnitSet is compared with all its bits set, meaning the command was started on every one of the
  // ten units.
  EXPECT_EQ(rig.st->StartWritingCommand(StartDownloadChipData, AutoChainRule::Keep), UnitSet().set());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st->DownloadOkCount() == 10; }));
  for (u8 k = 0; k < 10; ++k) {
    SCOPED_TRACE(static_cast<int>(k));
    const auto st = rig.sim->Stats(k);
    EXPECT_TRUE(st.SettingsValid);
    EXPECT_EQ(st.DownloadSize, 0x40000u);
    EXPECT_EQ(st.ByCommand.at(CmdDownloadMainBlock), 64u);
    EXPECT_EQ(st.ByCommand.at(CmdDownloadEepBlock), 2u);
    EXPECT_EQ(st.BadFrames, 0u);
    u32 sn = 0;
    // The serial number is read as a little-endian 32-bit word at byte offset 96 of the last
    // settings block the unit received.
    rig.sim->WithUnit(k, [&](sim::SimUnit& u) { sn = GetLe32(u.LastSettingsBlock(), 96); });
    EXPECT_EQ(sn, 1000u + 2u * k);
    // A download chain begins exactly three steps in this order and ends once, on the data flash
    // step.
    EXPECT_EQ(BeganSteps(k), (std::vector<UnitStep>{StepDownloadChipData, StepDownloadMain, StepDownloadEep}));
    const auto ends = rig.op.Ends(k);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].ok);
    EXPECT_EQ(ends[0].step, StepDownloadEep);
    EXPECT_EQ(ends[0].gauge.State, GaugeState::Ok);
    EXPECT_EQ(ends[0].gauge.Progress, ends[0].gauge.Max);
  }
  // The restart after a download reaches the units after their chains have already ended, so it is
  // awaited separately.
  ASSERT_TRUE(rig.RunUntil([&] {
    for (u8 k = 0; k < 10; ++k) {
      if (!rig.sim->Stats(k).Restarted) return false;
    }
    return true;
  }));
}

// Units 3 to 7 each get one fault on their first request; the faults on 3 to 6 fail the chain at
// its first step, while the garbage on unit 7 does not stop its chain.
TEST_F(EndToEnd, AutoChainOnTenUnitsWithFaultsFailingExactlyThoseUnits) {
  Start(std::vector<sim::UnitConfig>(10));
  PrepareImage(0x8000);
  // Setting option-byte programming adds StepWriteOption as the last step of the auto chain.
  StationProbe::Model(*rig.st).ProgramOptionBytes = 1;
  rig.sim->SetFaults(3, {{sim::FaultKind::Status, 0, 0x2C}});
  rig.sim->SetFaults(4, {{sim::FaultKind::Silence, 0, 0}});
  rig.sim->SetFaults(5, {{sim::FaultKind::BadCheck, 0, 0}});
  rig.sim->SetFaults(6, {{sim::FaultKind::BadEscape, 0, 0}});
  rig.sim->SetFaults(7, {{sim::FaultKind::Garbage, 0, 0}});
  EXPECT_EQ(rig.st->StartWritingCommand(StartAutoProgram, AutoChainRule::Set), UnitSet().set());
  ASSERT_TRUE(rig.RunUntil([&] { return AllIdle(); }));
  const std::vector<u8> good = {0, 1, 2, 7, 8, 9};
  for (u8 k : good) {
    SCOPED_TRACE(static_cast<int>(k));
    const auto ends = rig.op.Ends(k);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].ok);
    EXPECT_EQ(ends[0].step, StepWriteOption);
    EXPECT_EQ(BeganSteps(k), (std::vector<UnitStep>{StepBlankCheck, StepProgramMain, StepVerifyMain, StepWriteOption}));
    bool same = false;
    rig.sim->WithUnit(k, [&](sim::SimUnit& u) {
      // Only the first 0x8000 bytes are compared, the size given to PrepareImage, so flash beyond
      // the image is ignored.
      same = std::equal(u.Main().begin(), u.Main().begin() + 0x8000, rig.st->Model().MainFlashImage.begin());
    });
    EXPECT_TRUE(same);
  }
  // Flash error, time-out, check word, framing: each ends its own unit's chain.
  const std::vector<std::pair<u8, u8>> failed = {{3, 0x2C}, {4, 64}, {5, 35}, {6, 32}};
  for (const auto& [k, code] : failed) {
    SCOPED_TRACE(static_cast<int>(k));
    const auto ends = rig.op.Ends(k);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].ok);
    EXPECT_EQ(ends[0].code, code);
    EXPECT_EQ(ends[0].step, StepBlankCheck);
    EXPECT_EQ(ends[0].gauge.State, GaugeState::Failed);
  }
  // Only units whose chains succeeded advance a serial number; the list is sorted because the
  // order of completion is not fixed.
  auto advanced = rig.op.serialAdvances;
  std::sort(advanced.begin(), advanced.end());
  EXPECT_EQ(advanced, good);
}

// Unit 4 runs old firmware and unit 7 sits in the boot loader; both must be upgraded during
// start-up before Start can see all ten linked.
TEST_F(EndToEnd, OldFirmwareAndBootLoaderUnitsAmongTenAreUpgradedAndLinkAgain) {
  std::vector<sim::UnitConfig> configs(10);
  configs[4].OldFirmware = true;
  configs[7].BootLoader = true;
  Start(configs);
  for (u8 k : {u8{4}, u8{7}}) {
    SCOPED_TRACE(static_cast<int>(k));
    EXPECT_TRUE(rig.sim->Stats(k).FirmwareEnded);
    // Each upgraded unit receives two firmware blocks, while a current unit such as unit 0
    // receives none.
    EXPECT_EQ(rig.sim->Stats(k).FirmwareBlocks, 2u);
    EXPECT_EQ(BeganSteps(k), std::vector<UnitStep>{StepFirmwareUpgrade});
    const auto ends = rig.op.Ends(k);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].ok);
    // After the upgrade the unit is back at StepIdle, so a later chain can start on it.
    EXPECT_EQ(rig.U(k).StepState, StepIdle);
  }
  for (u8 k = 0; k < 10; ++k) EXPECT_EQ(rig.U(k).Linked, 1);
  EXPECT_EQ(rig.sim->Stats(0).FirmwareBlocks, 0u);
}

TEST_F(EndToEnd, AHangUpClosesThatPortAndItsStepTimesOut) {
  Start(std::vector<sim::UnitConfig>(2));
  PrepareImage(0x10000);
  // Unit 1 hangs up at its second request, in the middle of its download, while unit 0 runs the
  // same download untouched.
  rig.sim->SetFaults(1, {{sim::FaultKind::HangUp, 2, 0}});
  rig.st->StartChain(0, StartDownloadChipData, AutoChainRule::Keep);
  rig.st->StartChain(1, StartDownloadChipData, AutoChainRule::Keep);
  ASSERT_TRUE(rig.RunUntil([&] { return AllIdle(); }));
  // Unit 1 ends with the time-out code, its port is closed and removed from the port list, and it
  // is no longer linked.
  EXPECT_EQ(rig.st->DownloadOkCount(), 1);
  EXPECT_FALSE(rig.st->PortOpen(1));
  EXPECT_EQ(rig.U(1).Linked, 0);
  // Of the two ports only unit 0's path is left in the list.
  EXPECT_EQ(rig.st->Ports().Entries, (std::vector<std::string>{rig.sim->Path(0)}));
  const auto ends = rig.op.Ends(1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].code, 64);
  EXPECT_FALSE(ends[0].ok);
}

// Unplugged and plugged in again (a new terminal): a new search finds the unit, links it
// again and it works as before; the units that stayed are linked again as well.
TEST_F(EndToEnd, AHangUpARePlugAndANewSearchLinkTheUnitAgainAndItTakesADownload) {
  Start(std::vector<sim::UnitConfig>(3));
  PrepareImage(0x10000);
  rig.sim->HangUp(1);
  // The hang-up is noticed asynchronously, so the test ticks until port 1 is closed.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.st->PortOpen(1); }));
  EXPECT_EQ(rig.U(1).Linked, 0);
  ASSERT_TRUE(rig.sim->Replug(1));
  // The replugged unit has a new terminal path, so the configuration file in the rig directory is
  // written again before the search.
  ASSERT_TRUE(rig.sim->WriteConfigFile(rig.dir.Dir()));
  // The probe count is taken before the search so the search can be shown to probe the replugged
  // unit exactly once.
  const u32 probes = rig.sim->Stats(1).Probes;
  rig.st->BitBtnFindDevClick();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st->LinkedCount() == 3; }));
  EXPECT_EQ(rig.st->Ports().Entries,
            (std::vector<std::string>{rig.sim->Path(0), rig.sim->Path(1), rig.sim->Path(2)}));
  EXPECT_TRUE(rig.st->PortOpen(1));
  EXPECT_EQ(rig.sim->Stats(1).Probes, probes + 1);
  for (u8 k = 0; k < 3; ++k) EXPECT_EQ(rig.U(k).Linked, 1) << int(k);

  // Ends recorded during start-up may already exist, so only the one new end from this download is
  // counted.
  const std::size_t endsBefore = rig.op.Ends(1).size();
  rig.st->StartChain(1, StartDownloadChipData, AutoChainRule::Keep);
  ASSERT_TRUE(rig.RunUntil([&] { return AllIdle(); }));
  const auto ends = rig.op.Ends(1);
  ASSERT_EQ(ends.size(), endsBefore + 1);
  EXPECT_TRUE(ends.back().ok);
  EXPECT_EQ(rig.U(1).DownloadDone, 1);
  EXPECT_EQ(rig.sim->Stats(1).BadFrames, 0u);
}

// A unit that fails at the first, a middle or the last request of a command ends that
// command failed with the unit's code, once, and receives nothing more; the other unit
// completes. One table for every writing command.
TEST(CommandFaults, AtTheFirstMiddleAndLastRequestOfEachCommand) {
  // Each entry gives how to start a command on one unit and the auto-chain rule it is started
  // with.
  struct Command {
    const char* name;
    UnitStarter start;
    AutoChainRule rule;
    bool programFirst;  // the chip must hold the image (verify)
    u32 unanswered;     // requests sent after the step ended (the download's restart)
  };
  const Command commands[] = {
      {"download", StartDownloadChipData, AutoChainRule::Keep, false, 1},
      {"auto", StartAutoProgram, AutoChainRule::Set, false, 0},
      {"blank check", StartBlankCheck, AutoChainRule::Clear, false, 0},
      {"erase", [](UnitSessions& s, u8 k) { StartErase(s, k, "erase"); }, AutoChainRule::Clear, false, 0},
      {"program", StartProgramMain, AutoChainRule::Clear, false, 0},
      {"verify", StartVerifyMain, AutoChainRule::Clear, true, 0},
  };
  // The status code injected on unit 1; the failed end must carry this same code.
  constexpr u8 kCode = 0x2C;
  struct Run {
    StationRig rig;
    // Builds a fresh two-unit station with a 0xA000-byte image, so each run starts from clean
    // simulator counters and chip contents.
    bool Start() {
      rig.Units(std::vector<sim::UnitConfig>(2));
      rig.FirmwareFile();
      rig.Make();
      rig.StartUp();
      if (!rig.Linked(2)) return false;
      auto& m = StationProbe::Model(*rig.st);
      auto& p = m.Params;
      p.MainFlashStart = 0;
      p.MainFlashEnd = 0x9FFF;
      p.MainFlashSize = 0xA000;
      p.DownloadSize = 0xA000;
      for (u32 i = 0; i < p.DownloadSize; ++i) m.MainFlashImage[i] = static_cast<u8>(i * 7 + (i >> 8));
      return true;
    }
    // Fails unless both units were started, then ticks until both are no longer busy.
    bool Do(const Command& c) {
      if (rig.st->StartWritingCommand(c.start, c.rule).count() != 2) return false;
      return rig.RunUntil([&] { return !rig.U(0).Busy && !rig.U(1).Busy; });
    }
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // The command's requests, counted on a clean run.
    u32 count = 0;
    {
      Run clean;
      ASSERT_TRUE(clean.Start());
      if (c.programFirst) {
        // commands[4] is the program entry; verify needs the chip to hold the image first, so the
        // array order matters.
        ASSERT_TRUE(clean.Do(commands[4]));
      }
      const u32 before = clean.rig.sim->Stats(1).Requests;
      ASSERT_TRUE(clean.Do(c));
      // The download's restart is not awaited: it reaches the unit after the step ended.
      if (c.unanswered > 0) {
        ASSERT_TRUE(clean.rig.RunUntil([&] { return clean.rig.sim->Stats(1).Restarted; }));
      }
      // Unit 1's request count for the whole command, including any unanswered restart.
      count = clean.rig.sim->Stats(1).Requests - before;
      ASSERT_TRUE(clean.rig.op.Ends(1).back().ok);
    }
    ASSERT_GT(count, c.unanswered);
    // The unanswered restart requests come after the step ended, so a fault there could not fail
    // the command; only the first count minus unanswered requests are tried.
    const u32 last = count - c.unanswered;
    // The set removes duplicates: with last = 10 the faults go at requests 1, 5 and 10; with last
    // = 1 only request 1 is tried.
    for (const u32 at : std::set<u32>{1u, (last + 1) / 2, last}) {
      SCOPED_TRACE("request " + std::to_string(at) + " of " + std::to_string(last));
      Run run;
      ASSERT_TRUE(run.Start());
      if (c.programFirst) {
        ASSERT_TRUE(run.Do(commands[4]));
      }
      const u32 before = run.rig.sim->Stats(1).Requests;
      const u32 before0 = run.rig.sim->Stats(0).Requests;
      const std::size_t ends0 = run.rig.op.Ends(0).size();
      const std::size_t ends1 = run.rig.op.Ends(1).size();
      // The fault index is absolute, so the requests already made during start-up and the optional
      // programming are added to the position.
      run.rig.sim->SetFaults(1, {{sim::FaultKind::Status, before + at, kCode}});
      ASSERT_TRUE(run.Do(c));
      run.rig.RunTicks(20);  // anything more would arrive meanwhile
      const auto failed = run.rig.op.Ends(1);
      ASSERT_EQ(failed.size(), ends1 + 1);
      EXPECT_FALSE(failed.back().ok);
      EXPECT_EQ(failed.back().code, kCode);
      EXPECT_EQ(failed.back().gauge.State, GaugeState::Failed);
      // Unit 1 received exactly at requests, so nothing was sent to it after the failing one.
      EXPECT_EQ(run.rig.sim->Stats(1).Requests - before, at);
      const auto good = run.rig.op.Ends(0);
      ASSERT_EQ(good.size(), ends0 + 1);
      EXPECT_TRUE(good.back().ok);
      // Unit 0 is given time to finish its own requests, including any restart; the exact match
      // below then shows it got neither more nor fewer than on the clean run.
      run.rig.RunUntil([&] { return run.rig.sim->Stats(0).Requests - before0 >= count; });
      EXPECT_EQ(run.rig.sim->Stats(0).Requests - before0, count);
      // The failed unit must not be marked as having completed a download, whatever the command.
      EXPECT_EQ(run.rig.U(1).DownloadDone, 0);
    }
  }
}

}  // namespace
}  // namespace qx::test
