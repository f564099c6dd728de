// One busy rule for every change of the job: while a gang Auto runs, each dialog and command
// that would change what the units' chains read is refused with the busy text before
// anything opens, and the units end with the same chip. Unit 1 is held back by the test (its
// simulated unit cannot answer while the test holds it), so it is still busy when unit 0 has
// finished and the command is tried.
#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "tests/app/ui/WindowJobFixture.h"
#include "tests/support/CaseName.h"

namespace qx::test {
namespace {

using W = TGenMFrmARM;

struct Row {
  const char* name;
  Maker maker;
  const char* chip;
  W::Handler command;
  const char* file = nullptr;  // what the file dialog would answer, were it asked
  // A box cleared in the window before the command (a writing command collects it).
  const char* cleared = nullptr;
};

const Row kRows[] = {
    {"chip dialog", Maker::AutoChip, "AC78013xDxx", &W::DevButtonClick},
    {"AC78x option dialog", Maker::AutoChip, "AC78013xDxx", &W::BtnOptionCfgClick},
    {"AC784x option dialog", Maker::AutoChip, "AC78406xFxx", &W::BtnOptionCfgClick},
    {"AUCU configuration dialog", Maker::Aucu, "AU302NDF51xx", &W::BtnOptionCfgClick},
    {"LCM option dialog", Maker::Lcm, "LCM32F037K8xx", &W::BtnOptionCfgClick},
    {"SPD117x configuration dialog", Maker::Spintrol, "SPD1176ZAPW48", &W::BtnOptionCfgClick},
    {"Silergy configuration dialog", Maker::Silergy, "SA32B14xx", &W::BtnOptionCfgClick},
    {"S/N constant dialog", Maker::AutoChip, "AC78013xDxx", &W::ButtonCfgSNClick},
    {"binary offset dialog", Maker::AutoChip, "AC78013xDxx", &W::FileOpenBtnClick, "other.bin"},
    {"object load", Maker::AutoChip, "AC78013xDxx", &W::FileOpenBtnClick, "other.hex"},
    {"object load more", Maker::AutoChip, "AC78013xDxx", &W::SpdBtnLoadMoreClick, "other.hex"},
    {"data-flash load", Maker::Lapis, "ML630Q464", &W::LoadEepDataFile1Click, "other.hex"},
    {"project open", Maker::AutoChip, "AC78013xDxx", &W::SpdBtnLdPrjClick, "other.pqz"},
    {"Auto again with a changed setting", Maker::AutoChip, "AC78013xDxx", &W::AutoSpdBtnClick, nullptr,
     "CheckBoxOpt"},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class BusyRule : public WindowJob, public ::testing::WithParamInterface<Row> {
 protected:
  // Qt's events without the timers' ticks, so no unit times out, until done.
  static bool Serve(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  }
  std::vector<u8> ChipOption(std::size_t k) {
    std::vector<u8> v;
    rig.sim->WithUnit(k, [&](sim::SimUnit& u) { v = u.Option(); });
    return v;
  }
};

TEST_P(BusyRule, RefusesEveryChangeOfTheJobBeforeAnythingOpens) {
  const Row& row = GetParam();
  Start(2, row.maker, row.chip);
  Job(31);
  Check("CheckBoxOpt");  // the chain writes the option bytes as well
  if (row.file != nullptr) {
    WriteFile(rig.dir.File(row.file), RandomBytes(0x100, 32));
    files.push_back(FileDialogChoice{rig.dir.File(row.file), 1});
  }
  const auto job = std::make_unique<ChipModel>(Model());

  rig.sim->WithUnit(1, [&](sim::SimUnit&) {
    Click(&W::AutoSpdBtnClick);
    ASSERT_TRUE(Serve([&] { return !rig.Core().Unit(0).Busy; }));
    ASSERT_TRUE(rig.Core().Unit(1).Busy);
    const auto unchanged = std::make_unique<ChipModel>(Model());
    rig.boxes.clear();
    rig.modals.clear();
    if (row.cleared != nullptr) Check(row.cleared, false);
    Click(row.command);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Busy programmers: 2. Please wait until they have finished!"});
    EXPECT_TRUE(rig.modals.empty());
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(Model() == *unchanged);
    EXPECT_FALSE(rig.Core().Unit(0).Busy);
  });

  ASSERT_TRUE(Idle());
  const std::size_t n = Model().Params.DownloadSize;
  EXPECT_EQ(ChipMain(0, 0, n), ChipMain(1, 0, n));
  EXPECT_EQ(ChipMain(0, 0, n), std::vector<u8>(job->MainFlashImage.begin(), job->MainFlashImage.begin() + n));
  EXPECT_EQ(ChipOption(0), ChipOption(1));
  for (const u8 k : {u8{0}, u8{1}}) EXPECT_EQ(rig.Core().Unit(k).Gauge.State, GaugeState::Ok) << int{k};
}

INSTANTIATE_TEST_SUITE_P(EachDialogAndCommandThatEditsTheJob, BusyRule, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& param) { return CaseName(param.param.name); });

}  // namespace
}  // namespace qx::test
