// Every unit command through its own rule row, on a unit an Auto has just run on: the
// finished Auto leaves the unit's chain flag set, and the command's row alone decides what
// the command does next. Each sends what it sends on a unit whose flag was never set, and
// counts no chip as done.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/UnitCommands.h"
#include "programmer/CommandCodes.h"
#include "tests/app/ChipJobSupport.h"
#include "tests/app/e2e/station_fixture.h"

namespace qx::test {
namespace {

constexpr const char* kChip = "AU301LDF51xx";  // main and data flash, option bytes

class UnitCommandRows : public ::testing::TestWithParam<UnitCommand> {
 protected:
  void SetUp() override {
    rig.Units(std::vector<sim::UnitConfig>(1));
    rig.FirmwareFile();
    std::filesystem::create_directories(rig.dir.Path() / "DromixDRVs");
    ASSERT_TRUE(sim::WriteBytesFile(rig.dir.Dir() + "DromixDRVs/" + std::string(sim::DriverStemFor(kChip)) + ".KDV",
                                    sim::MakeDriverFile({})));
    rig.Make();
    rig.StartUp();
    ASSERT_TRUE(rig.Linked(1));
    ChipModel& m = StationProbe::Model(*rig.st);
    Choose(m, Maker::Aucu, kChip);
    rig.st->ReactToChipName();
    ASSERT_EQ(rig.st->Driver().DriverLoaded, rig.st->Model().Params.UseFlashDriver);
    LoadJob(m, 21);
    for (std::size_t i = 0; i < 16; ++i) m.OptionImage[i] = static_cast<u8>(0x5A + i);
    m.ReadStart = m.Params.MainFlashStart + 0x100;
    m.ReadLength = 32;
    controls.CheckBoxOpt = true;  // the Auto ends with the option bytes
    controls.ChkBoxPrgEEP = true;
  }

  UnitCommandView View() {
    UnitCommandView v;
    v.ChipPageToFront = [](bool) {};
    v.Controls = [this] { return controls; };
    v.CustomerControls = [] { return CustomerInfoControls{}; };
    v.Apply = [](const WindowActions&) {};
    v.AskReadAddress = [] { return DialogEdit<ReadRange>{.Opened = true, .Edited = std::nullopt}; };
    v.ShowSerialNumber = [](const std::string&) {};
    return v;
  }
  // The requests of each kind the unit received while the command ran to its end.
  std::map<int, u32> Run(UnitCommand command) {
    const std::map<u8, u32> before = rig.sim->Stats(0).ByCommand;
    const auto restarts = [&] {
      const auto st = rig.sim->Stats(0);
      return st.ByCommand.count(CmdRestart) != 0 ? st.ByCommand.at(CmdRestart) : 0u;
    };
    const u32 restartsBefore = restarts();
    rig.st->RunUnitCommand(command, View());
    EXPECT_TRUE(rig.RunUntil([&] { return rig.st->BusyUnits().none(); }));
    // The download's last request, the restart, is not awaited: it reaches the unit after
    // the step ended.
    if (command == UnitCommand::Download) {
      EXPECT_TRUE(rig.RunUntil([&] { return restarts() > restartsBefore; }));
    }
    std::map<int, u32> sent;  // by command code
    for (const auto& [code, count] : rig.sim->Stats(0).ByCommand) {
      const auto was = before.find(code);
      const u32 now = count - (was == before.end() ? 0 : was->second);
      if (now > 0) sent[code] = now;
    }
    return sent;
  }
  void Auto() {
    ASSERT_FALSE(Run(UnitCommand::Auto).empty());
    ASSERT_TRUE(rig.op.Ends(0).back().ok);
    ASSERT_EQ(rig.U(0).AutoChain, 1);
  }

  StationRig rig;
  ProgramControls controls;
};

TEST_P(UnitCommandRows, AfterAnAutoSendsOnlyItsOwnRequestsAndCountsNoChip) {
  const UnitCommand command = GetParam();
  // What the command sends on the chip an Auto leaves, from a unit that never ran a chain.
  ASSERT_NO_FATAL_FAILURE(Auto());
  rig.U(0).AutoChain = 0;
  const std::map<int, u32> own = Run(command);
  ASSERT_FALSE(own.empty());

  ASSERT_NO_FATAL_FAILURE(Auto());
  const std::size_t advances = rig.op.serialAdvances.size();
  EXPECT_EQ(Run(command), own);
  EXPECT_EQ(rig.op.serialAdvances.size(), advances);
}

// Every unit command of the window's list but Auto, by its name there.
std::vector<UnitCommand> AllButAuto() {
  std::vector<UnitCommand> v;
#define QX_UNIT_COMMAND(Name, Unit) \
  if (UnitCommand::Unit != UnitCommand::Auto) v.push_back(UnitCommand::Unit);
#include "app/WindowCommandList.def"
  return v;
}

std::string NameOf(UnitCommand command) {
  switch (command) {
#define QX_UNIT_COMMAND(Name, Unit) \
  case UnitCommand::Unit:           \
    return #Unit;
#include "app/WindowCommandList.def"
    case UnitCommand::Count: break;
  }
  return "Count";
}

}  // namespace
}  // namespace qx::test

namespace qx {
// A case's command by its name in the messages of a failure.
static void PrintTo(UnitCommand command, std::ostream* out) { *out << test::NameOf(command); }
}  // namespace qx

namespace qx::test {
namespace {

INSTANTIATE_TEST_SUITE_P(EveryCommandButAuto, UnitCommandRows, ::testing::ValuesIn(AllButAuto()),
                         [](const ::testing::TestParamInfo<UnitCommand>& p) { return NameOf(p.param); });

}  // namespace
}  // namespace qx::test
