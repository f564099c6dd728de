// The window's unit commands against simulated units: what the chips end up holding, the
// log lines, the boxes, and the units a command leaves alone.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include "app/ui/SetAddressForm.h"
#include "images/Checksums.h"
#include "programmer/CommandCodes.h"
#include "base/UnitStep.h"
#include "tests/app/ui/WindowJobFixture.h"
#include "tests/support/StationProbe.h"

namespace qx::test {
namespace {

using W = TGenMFrmARM;
constexpr const char* kAutoChip = "AC78016xBxx";  // 32 KiB at 0x08000000, option bytes, no data flash
constexpr u32 kStart = 0x08000000;

// The fixture carries the helpers used below (Start, Job, Click, Idle, Texts, Count, Image,
// ChipMain).
class UnitCommandsWindow : public WindowJob {};

TEST_F(UnitCommandsWindow, DownloadLogsTheSettingsAndOptionsAndReachesEveryUnit) {
  Start(2, Maker::AutoChip, kAutoChip);
  Job(1);
  // Another tab is made current first, so that the switch to the ChipSett page can be seen after
  // the download.
  Control<QTabWidget>("ViewPageCtrl").setCurrentIndex(1);
  // Lines are indexed from this count, so that only lines added by the download are checked.
  const std::size_t before = Texts().size();
  Click(&W::SpdBtnDownLoadClick);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Control<QTabWidget>("ViewPageCtrl").currentWidget(), &Control<QWidget>("ChipSett"));
  const auto t = Texts();
  ASSERT_GT(t.size(), before + 3);
  EXPECT_EQ(t[before], "");
  // 4003 in the settings line is the same download size, 0x4003, that every unit later reports.
  EXPECT_EQ(t[before + 1].rfind("> Chip Control Settting : 00,00,08, 00,00,4003, ", 0), 0u) << t[before + 1];
  EXPECT_EQ(t[before + 2].rfind("Current Option:", 0), 0u) << t[before + 2];
  EXPECT_EQ(t[before + 3], "C1 : Start to Download Chip Data......");
  EXPECT_EQ(Count("C1 : Data Donwload Success!"), 1u);
  EXPECT_EQ(Count("C2 : Data Donwload Success!"), 1u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_TRUE(rig.sim->Stats(k).SettingsValid);
    EXPECT_EQ(rig.sim->Stats(k).DownloadSize, 0x4003u);
  }
  EXPECT_TRUE(rig.boxes.empty()) << BoxTexts().front();
}

TEST_F(UnitCommandsWindow, AutoWithOptionBytesProgramsVerifiesAndWritesTheOptions) {
  Start(2, Maker::AutoChip, kAutoChip);
  Job(2);
  // The 64 option bytes get distinct values, 0xA0 upwards, so that a shifted or partial copy would
  // not match.
  for (std::size_t i = 0; i < 64; ++i) Model().OptionImage[i] = static_cast<u8>(0xA0 + i);
  Check("CheckBoxOpt");
  // Unit index 1 is logged as C2; one programmed byte makes it not blank, so it erases while C1
  // finds its chip blank.
  rig.sim->WithUnit(1, [](sim::SimUnit& u) { u.Main()[0x100] = 0x00; });  // not blank: erased first
  Click(&W::AutoSpdBtnClick);
  ASSERT_TRUE(Idle());
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(ChipMain(k, 0, 0x4003), Image(0, 0x4003)) << k;
    std::vector<u8> options;
    rig.sim->WithUnit(k, [&](sim::SimUnit& u) { options.assign(u.Option().begin(), u.Option().begin() + 64); });
    EXPECT_EQ(options, std::vector<u8>(Model().OptionImage.begin(), Model().OptionImage.begin() + 64));
    const std::string c = "C" + std::to_string(k + 1) + " : ";
    EXPECT_EQ(Count(c + "Main Flash Data Verify Successed!"), 1u);
    EXPECT_EQ(Count(c + "Write Option Byte Successed!"), 1u);
    EXPECT_EQ(rig.Core().Unit(static_cast<u8>(k)).Gauge.State, GaugeState::Ok);
  }
  EXPECT_EQ(Count("C1 : Chip is Blank!"), 1u);
  EXPECT_EQ(Count("C2 : Chip is not blank, do erasing......"), 1u);
}

// Three units, three numbers; the image keeps its bytes, the grid shows unit 0's number, and
// the next run goes on after the last number given.
TEST_F(UnitCommandsWindow, AutoWithOnlineSerialNumbersGivesEveryChipItsOwnNumber) {
  Start(3, Maker::AutoChip, kAutoChip);
  Job(3);
  Check("CheckBoxOpt");  // the chain ends with the option step, which reports each chip done
  Control<QCheckBox>("CheckBoxSN").click();
  EXPECT_TRUE(Control<QLineEdit>("SNEdit1").isEnabled());
  Check("ChkBoxPCSN");
  // Numbers start at 0xFE and step by 0x01 at 0x08001000, which is offset 0x1000 into the main
  // flash image.
  SetText("SNEdit1", "0x000000FE");
  SetText("GainEdit", "0x01");
  SetText("AddrEdit", "0x08001000");
  const std::vector<u8> loaded = Image(0x1000, 4);

  Click(&W::AutoSpdBtnClick);
  ASSERT_TRUE(Idle());
  // Unit k gets 0xFE + k, written big-endian: 0xFE, 0xFF, then 0x100 as 00 00 01 00.
  const std::vector<std::vector<u8>> first = {{0, 0, 0, 0xFE}, {0, 0, 0, 0xFF}, {0, 0, 1, 0x00}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(ChipMain(k, 0x1000, 4), first[k]) << k;
    EXPECT_EQ(ChipMain(k, 0, 0x1000), Image(0, 0x1000)) << k;
    EXPECT_EQ(Count("C" + std::to_string(k + 1) + " : Write Option Byte Successed!"), 1u);
  }
  // The serial number goes only to the chips; the loaded image keeps the bytes it had at that
  // address.
  EXPECT_EQ(Image(0x1000, 4), loaded);
  // After three numbers the edit holds the next one, 0xFE + 3 = 0x101.
  EXPECT_EQ(Control<QLineEdit>("SNEdit1").text(), "0x00000101");
  EXPECT_EQ(grid->Cell(0x100, 4), "FE");  // row of 0x08001000, fourth byte
  EXPECT_TRUE(rig.boxes.empty());

  Click(&W::AutoSpdBtnClick);
  ASSERT_TRUE(Idle());
  // The second run goes on from 0x101, so the units get 0x101 to 0x103 and the edit moves to
  // 0x104.
  const std::vector<std::vector<u8>> second = {{0, 0, 1, 0x01}, {0, 0, 1, 0x02}, {0, 0, 1, 0x03}};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(ChipMain(k, 0x1000, 4), second[k]) << k;
  EXPECT_EQ(Control<QLineEdit>("SNEdit1").text(), "0x00000104");
  EXPECT_EQ(grid->Cell(0x100, 4), "01");
}

TEST_F(UnitCommandsWindow, BlankEraseAndProgramOnEveryUnit) {
  Start(2, Maker::AutoChip, kAutoChip);
  Job(4);
  // The cases share the same chips and run in order: each one expects the contents left by the
  // case before it.
  struct Case {
    W::Handler command;
    bool blankBefore;
    std::string line;
    bool imageAfter;  // else erased
  } cases[] = {
      {&W::SpdBtnBlankChkClick, true, "Chip is Blank!", false},
      {&W::SpdBtnProgClick, true, "Main Flash Programming Success!", true},
      {&W::SpdBtnBlankChkClick, false, "Chip is not blank!", true},
      {&W::SpdBtnEraseClick, false, "Chip has been erased!", false},
  };
  for (const Case& c : cases) {
    const std::size_t before = Texts().size();
    Click(c.command);
    ASSERT_TRUE(Idle());
    const auto t = Texts();
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string line = "C" + std::to_string(k + 1) + " : " + c.line;
      // The search starts after the lines that existed before this command, so lines from earlier
      // cases do not count.
      EXPECT_NE(std::find(t.begin() + static_cast<std::ptrdiff_t>(before), t.end(), line), t.end()) << line;
      EXPECT_EQ(ChipMain(k, 0, 0x4003), c.imageAfter ? Image(0, 0x4003) : std::vector<u8>(0x4003, 0xFF)) << c.line;
    }
  }
}

TEST_F(UnitCommandsWindow, VerifyMismatchAsksPerByteUntilAbort) {
  Start(1, Maker::AutoChip, kAutoChip);
  Job(5);
  rig.sim->WithUnit(0, [this](sim::SimUnit& u) {
    std::copy_n(Model().MainFlashImage.begin(), 0x4003, u.Main().begin());
    // The chip matches the image except at 0x10, 0x20 and 0x30, where each byte is inverted.
    for (std::size_t at : {0x10, 0x20, 0x30}) u.Main()[at] = static_cast<u8>(~Model().MainFlashImage[at]);
  });
  // Yes goes on to the next mismatch and Abort stops, so only two boxes appear and the third
  // mismatch is never asked about.
  rig.answers = {MsgAnswer::Yes, MsgAnswer::Abort};
  Click(&W::SpdBtnVerifyClick);
  ASSERT_TRUE(Idle());
  ASSERT_EQ(rig.boxes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // The i-th box names the i-th mismatch, at 0x10 and then 0x20.
    const u32 at = 0x10 * static_cast<u32>(i + 1);
    char text[80];
    std::snprintf(text, sizeof text, "Chip 1: Address=0x%08X,Buffer=0x%02X,Chip=0x%02X", at, Model().MainFlashImage[at],
                  static_cast<u8>(~Model().MainFlashImage[at]));
    EXPECT_EQ(rig.boxes[i].text, text);
    EXPECT_EQ(rig.boxes[i].buttons, MsgButtons::YesAbort);
  }
  EXPECT_EQ(Count("C1 : Data Verify error!"), 1u);
  EXPECT_EQ(rig.Core().Unit(0).Gauge.State, GaugeState::Failed);
  // After the abort, focus is back on the button panel.
  EXPECT_EQ(rig.Window().focusWidget(), &Control<QFrame>("PanelBtns"));
}

// Reads on unit 0 of a chip with data flash.
TEST_F(UnitCommandsWindow, ReadsOfMainDataFlashChecksumChipInformationAndAnAddress) {
  Start(2, Maker::Lapis, "ML630Q464");  // 32 KiB at 0x10000000, 2 KiB of data flash
  const ChipParams& p = Model().Params;
  // Separate seeds give the main and data flash contents that differ from each other.
  const auto main = RandomBytes(p.MainFlashSize, 11);
  const auto eep = RandomBytes(p.EepSize, 12);
  rig.sim->WithUnit(0, [&](sim::SimUnit& u) {
    std::copy(main.begin(), main.end(), u.Main().begin());
    std::copy(eep.begin(), eep.end(), u.Eep().begin());
  });

  // Panel 2 is filled before the read, so that its clearing by the read can be seen.
  rig.Window().SetStatusPanel(2, "before.bin");  // a file loaded before the read
  Click(&W::ReadChipMemory1Click);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Image(0, p.MainFlashSize), main);
  EXPECT_EQ(Model().ObjectLoaded, 1);
  EXPECT_EQ(p.DownloadSize, p.MainFlashSize);
  EXPECT_EQ(Count("C1 : Main Flash Has been read out!"), 1u);
  // The status bar describes the bytes read: their sum with the data flash, no file name.
  const auto panels = Control<QStatusBar>("StatusBar1").findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 3);
  char chipSum[40];
  std::snprintf(chipSum, sizeof chipSum, "Chip CheckSum: 0x%08X",
                CalcAcc32(main, 0, p.MainFlashSize - 1) + CalcAcc32(Model().EepImage, 0, p.EepSize - 1));
  EXPECT_EQ(panels[1]->text().toStdString(), chipSum);
  EXPECT_EQ(panels[2]->text(), "");

  Click(&W::ReadEEPMemory1Click);
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(std::equal(eep.begin(), eep.end(), Model().EepImage.begin()));
  EXPECT_EQ(Count("C1 : EEP Data has been read out!"), 1u);

  Click(&W::ReadChipCheckSum1Click);
  ASSERT_TRUE(Idle());
  char line[80];
  std::snprintf(line, sizeof line, "C1 : Read Chip CRC16/ACC32 CheckSum:  0x%04X/0x%08X.",
                CalcCheck16(std::span<const u8>(main)), CalcAcc32(main, 0, p.MainFlashSize - 1));
  EXPECT_EQ(Count(line), 1u);

  // Lines are indexed from this count, so that the first line of the chip-information read can be
  // checked.
  const std::size_t beforeInfo = Texts().size();
  Click(&W::ReadMG32xxChipID1Click);
  ASSERT_TRUE(Idle());
  auto t = Texts();
  EXPECT_EQ(t[beforeInfo], "Read Chip Information Data......");
  EXPECT_EQ(Count(">     Chip Information Data as Below: "), 1u);
  EXPECT_EQ(t.back().rfind("  0x038001F0 :", 0), 0u) << t.back();

  // The modal hook stands in for the user: it types an unaligned start and a length of 32, then
  // clicks OK.
  rig.onModal = [](QDialog& d) {
    auto* form = qobject_cast<TSetAddressForm*>(&d);
    if (form == nullptr) return static_cast<int>(QDialog::Rejected);
    form->show();
    form->EditAddr->setText("0x10000105");
    form->SpinEditRD->setValue(32);
    form->BitBtnOK->click();
    return form->result();
  };
  Click(&W::ReadSpcAddressClick);
  ASSERT_TRUE(Idle());
  // The typed 0x10000105 is stored rounded down to 0x10000100.
  EXPECT_EQ(Model().ReadStart, 0x10000100u);
  t = Texts();
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[t.size() - 3], "> Read Address Memory Data below: ");
  // 32 bytes from 0x10000100 make two rows, so the last row starts at 0x10000110 and the header is
  // third from last; its bytes are main[0x110..0x11F] because the main flash starts at 0x10000000.
  std::string row = "0x10000110 : ";
  for (std::size_t i = 0; i < 16; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", main[0x110 + i]);
    row += b;
  }
  EXPECT_EQ(t.back(), row);
  EXPECT_TRUE(rig.boxes.empty()) << BoxTexts().front();
}

// A unit that does not answer stays busy: a second command starts the others only, leaves
// that unit's step, chain flag and bytes alone, and the loads and reads wait for it.
TEST_F(UnitCommandsWindow, ABusyUnitIsLeftAloneAndLoadsAndReadsAreRefused) {
  std::vector<sim::UnitConfig> units(2);
  Start(units, Maker::AutoChip, kAutoChip);
  Job(6);
  // Unit 1 is silenced, so it never answers the erase and stays busy.
  rig.sim->SetFaults(1, {{sim::FaultKind::Silence, 0, 0}});
  Click(&W::SpdBtnEraseClick);
  auto& s = StationProbe::Sessions(rig.Core());
  ASSERT_TRUE(rig.RunUntil([&] { return s.Unit[0].Busy == 0; }));
  ASSERT_EQ(s.Unit[1].Busy, 1);
  ASSERT_EQ(s.Unit[1].StepState, StepErase);
  // A partial reply is set up so that the check below can show the second command does not discard
  // it.
  StationProbe::Wire(rig.Core()).Units[1].RxCount = 3;  // part of a reply on its way
  const auto erases = [this] {
    const auto by = rig.sim->Stats(1).ByCommand;
    return by.count(CmdChipOperation) != 0 ? by.at(CmdChipOperation) : 0u;
  };
  // The silent unit must have taken the erase request before its request count is recorded.
  ASSERT_TRUE(rig.RunUntil([&] { return erases() == 1; }));
  const u32 requests = rig.sim->Stats(1).Requests;

  // The auto command starts its chain on unit 0 only; unit 1 keeps its erase step and chain flag
  // of 0.
  Click(&W::AutoSpdBtnClick);
  EXPECT_EQ(s.Unit[0].AutoChain, 1);
  EXPECT_EQ(s.Unit[0].StepState, StepBlankCheck);
  EXPECT_EQ(s.Unit[1].AutoChain, 0);
  EXPECT_EQ(s.Unit[1].StepState, StepErase);
  EXPECT_EQ(rig.Core().ReceivedCount(1), 3);
  ASSERT_TRUE(rig.RunUntil([&] { return s.Unit[0].Busy == 0; }));
  // No new request reached the busy unit.
  EXPECT_EQ(rig.sim->Stats(1).Requests, requests);

  // The refusal names programmer 2, which is unit index 1, the one still busy.
  const std::string refusal = "Busy programmers: 2. Please wait until they have finished!";
  for (const W::Handler h : {&W::FileOpenBtnClick, &W::SpdBtnLoadMoreClick, &W::LoadEepDataFile1Click,
                             &W::ButtonCfgSNClick, &W::ReadChipMemory1Click, &W::ReadSpcAddressClick}) {
    rig.boxes.clear();
    Click(h);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
  }
  // None of the refused commands opened a file dialog or a modal.
  EXPECT_TRUE(fileRequests.empty());
  EXPECT_TRUE(rig.modals.empty());
  EXPECT_EQ(s.Unit[0].Busy, 0);
}

}  // namespace
}  // namespace qx::test
