// Choosing a chip in the real program: the window adapts to the chip's family, logs the
// chip's layout, loads its flash driver; the dialog's Cancel, busy units and hidden
// controls.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <functional>

#include "app/ProgramSettings.h"
#include "app/ui/WindowControls.h"
#include "programmer/OnlineChains.h"
#include "tests/app/ui/ChipWindowSupport.h"
#include "texts/AppTexts.h"
#include "texts/ChipsTexts.h"
#include "texts/Texts.h"

namespace qx::test {
namespace {

// Tests choosing a chip in the full window against a table with one row per family; Meiren has two
// rows. ExpectDesignedWindow and ExpectedLog turn a row into the expected control states and log
// lines, and each test compares them with what the window shows after the chip is chosen, either
// programmatically or through the dialog. Other tests cover typing the chip name into the field,
// the calls the hex grids receive, Cancel or OK without a model, choosing the same model again
// after its driver file has gone, refusal while a unit is busy, and controls hidden by one family
// that must not act for the next chip. Expected log lines carry the fixed time prefix that Stamped
// adds.
std::string Stamped(const std::string& text) { return "> 12:34:56 " + text; }

// Which option controls a family shows, and the chip-information menu item.
struct OptionControls {
  // Each field is true where that control or menu item should be visible; boxTicked is whether
  // "Program Option Byte" starts ticked. The constants below are positional aggregates in this
  // field order, so reordering the fields changes every row's meaning.
  bool button, box, boxTicked, writeButton, readMenu, writeMenu, showMenu, chipInfoMenu;
};
constexpr OptionControls kAC78x{true, true, false, true, true, true, true, true};
constexpr OptionControls kAucu{true, true, true, true, true, true, true, true};
constexpr OptionControls kLcmp{true, true, true, true, true, true, true, false};
// No option controls at all; this and the next constant differ only in whether "Read Chip
// Information" stays visible.
constexpr OptionControls kNone{false, false, false, false, false, false, false, true};
constexpr OptionControls kNoneNoChipInfo{false, false, false, false, false, false, false, false};
constexpr OptionControls kSonix{false, false, false, false, false, false, true, false};
// Shared by the Silergy and TEA rows, which expect the same option controls.
constexpr OptionControls kSilergy{false, false, false, true, true, true, true, false};

// One chip and everything the window should show for it. An eepSize of 0 means no data flash:
// ExpectedLog then adds no EEP lines, and ExpectDesignedWindow expects the EEP boxes, tab and menu
// items hidden.
struct Designed {
  Maker maker;
  const char* model;
  u32 mainStart, mainSize, eepStart, eepSize;
  bool optionData;  // the option-data tab
  int volt;         // RadioGpVolt
  OptionControls options;
  int pifIndex = 0;  // RadioGroupPIF, put on "SWD" where it is hidden
  // Checked only for Meiren rows, where the interface group is visible; other rows leave it false
  // and it is ignored.
  bool pifEnabled = false;
};

// DesignedOf returns the first row of a maker, so for Meiren it yields MR88FA02Cx, not MR88F705CI.
const Designed kDesigned[] = {
    {Maker::AutoChip, "AC78013xDxx", 0x08000000, 0x20000, 0, 0, true, 1, kAC78x},
    {Maker::Indie, "IND83209xx", 0, 0x10000, 0, 0, false, 0, kNone},
    {Maker::Lapis, "ML630Q448", 0x10000000, 0x80000, 0x18000000, 0x2000, false, 0, kNoneNoChipInfo},
    {Maker::Aucu, "AU302NDF51xx", 0x03000000, 0x8000, 0x03026000, 0x2000, true, 1, kAucu},
    {Maker::Meiren, "MR88FA02Cx", 0, 0x20000, 0x1FFFE000, 0x1A00, false, 1, kNone, 1, false},
    {Maker::Meiren, "MR88F705CI", 0, 0x20000, 0x1FFFE000, 0x1A00, false, 1, kNone, 0, true},
    {Maker::Lcm, "LCM32F037K8xx", 0x08000000, 0x10000, 0, 0, true, 1, kLcmp},
    {Maker::CmSemi, "BAT32G157GK48xx", 0, 0x20000, 0x500000, 0x400, false, 0, kNoneNoChipInfo},
    {Maker::Sonix, "SN32F7661BJG", 0, 0x10000, 0, 0, false, 0, kSonix},
    {Maker::Spintrol, "SPD1176ZAPW48", 0x10000000, 0x20000, 0x11002000, 0x3000, false, 1, kNoneNoChipInfo},
    {Maker::Lingsi, "LE5010AI", 0x18000000, 0x80000, 0, 0, false, 0, kNone},
    {Maker::Silergy, "SA32B14xx", 0, 0x40000, 0x20020000, 0x20000, true, 1, kSilergy},
    {Maker::Toshiba, "TMPM4KLFWAUG", 0, 0x20000, 0x30000000, 0x8000, false, 1, kNoneNoChipInfo},
    {Maker::Tea, "TEA32G5800TLF256", 0x08000000, 0x40000, 0, 0, true, 1, kSilergy},
};

// Linear search over the table; a maker without a row throws logic_error rather than returning a
// dangling reference.
const Designed& DesignedOf(Maker maker) {
  for (const Designed& d : kDesigned) {
    if (d.maker == maker) return d;
  }
  throw std::logic_error("no row");
}

// Builds the lines one chip choice appends, in order, with the unstamped empty lines as
// separators. For the AutoChip row: size 131072 in decimal, start 0x08000000, and end 0x08000000 +
// 0x20000 − 1 = 0x0801FFFF.
std::vector<std::string> ExpectedLog(const Designed& d) {
  std::vector<std::string> l = {
      Stamped(Tx(TextId::ChipSelectedLine, d.model)),
      Stamped(Tx(TextId::ChipMainEepSizes, d.mainSize, d.eepSize)),
      "",
      Stamped("Chip Main Flash Memory Size = " + std::to_string(d.mainSize) + "Bytes."),
      Stamped("Chip Main Flash Start Address = " + Hex8(d.mainStart) + "."),
      Stamped("Chip Main Flash End Address  = " + Hex8(d.mainStart + d.mainSize - 1) + "."),
  };
  // The data-flash block appears only for chips with data flash. For the Lapis row, start
  // 0x18000000 and size 0x2000 give an end address of 0x18001FFF.
  if (d.eepSize > 0) {
    l.push_back("");
    l.push_back(Stamped("Chip EEP Data Start Address = " + Hex8(d.eepStart) + "."));
    l.push_back(Stamped(Tx(TextId::ChipEepEndLine, d.eepStart + d.eepSize - 1)));
  }
  return l;
}

// Checks the groups of controls a chip choice sets, in this order: option controls and menus, the
// Silergy/TEA page and fields, the Lingsi restrictions, the interface and voltage groups, the
// data-flash controls, and the info label.
void ExpectDesignedWindow(ChipWindow& w, const Designed& d) {
  EXPECT_EQ(w.TextOf("MCUNameEdit"), d.model);
  const OptionControls& o = d.options;
  EXPECT_EQ(w.Shown("BtnOptionCfg"), o.button);
  EXPECT_EQ(w.Shown("CheckBoxOpt"), o.box);
  EXPECT_EQ(w.Checked("CheckBoxOpt"), o.boxTicked);
  EXPECT_TRUE(w.Find<QWidget>("CheckBoxOpt").isEnabled());
  EXPECT_EQ(w.Shown("SpdBtnWrtOPB"), o.writeButton);
  EXPECT_EQ(w.Find<QAction>("ReadOptionByte1").isVisible(), o.readMenu);
  EXPECT_EQ(w.Find<QAction>("WriteOptionByte1").isVisible(), o.writeMenu);
  EXPECT_EQ(w.Find<QAction>("ShowChipOptionData1").isVisible(), o.showMenu);
  EXPECT_EQ(w.Find<QAction>("ReadMG32xxChipID1").isVisible(), o.chipInfoMenu);

  // TEA shares Silergy's read-protection box and button captions, but not its visible page (see
  // below).
  const bool silergyFamily = d.maker == Maker::Silergy || d.maker == Maker::Tea;
  EXPECT_EQ(w.Shown("ChkBoxRDP"), silergyFamily);
  EXPECT_FALSE(w.Checked("ChkBoxRDP"));
  EXPECT_EQ(w.TextOf("BtnOptionCfg"), silergyFamily ? "Chip Configuration" : "Set Option Byte");
  EXPECT_EQ(w.TextOf("CheckBoxOpt"), silergyFamily ? "Program Info Page" : "Program Option Byte");
  // Only Silergy shows the customer-information page; TEA's set-up selects it but the page
  // control stays on a page the operator can see.
  const bool silergy = d.maker == Maker::Silergy;
  EXPECT_EQ(w.TabShown("PageControlSet", "TabSheetSLG"), silergy);
  EXPECT_EQ(w.CurrentPage("PageControlSet"), &w.Find<QWidget>(silergy ? "TabSheetSLG" : "TabSheetSN"));
  if (silergyFamily) {
    // Both rows of this family in the table have 0x40000 of main flash, so they expect 0x3FF40 and
    // 0x3FF3F; a 0x20000 part would expect 0x1FF40 and 0x1FF3F.
    const QString block = d.mainSize == 0x40000 ? "0x3FF40" : "0x1FF40";
    EXPECT_EQ(w.TextOf("EditSumy"), block);
    EXPECT_EQ(w.TextOf("EditAPAE"), d.mainSize == 0x40000 ? "0x3FF3F" : "0x1FF3F");
    EXPECT_EQ(w.TextOf("EditBTAS"), "0x0000");
    EXPECT_EQ(w.TextOf("EditBTAE"), "0x9FFF");
    EXPECT_EQ(w.TextOf("EditAPAS"), "0xA000");
  }

  // Lingsi hides the four programming buttons and disables the Execute menu and Download; blank
  // check and verify stay visible for every family.
  const bool lingsi = d.maker == Maker::Lingsi;
  for (const char* button : {"AutoSpdBtn", "SpdBtnErase", "SpdBtnProg", "SpdBtnDownLoad"}) {
    EXPECT_EQ(w.Shown(button), !lingsi) << button;
  }
  EXPECT_EQ(w.Find<QMenu>("Execute2").isEnabled(), !lingsi);
  EXPECT_EQ(w.Find<QAction>("Download1").isEnabled(), !lingsi);
  EXPECT_TRUE(w.Shown("SpdBtnBlankChk"));
  EXPECT_TRUE(w.Shown("SpdBtnVerify"));

  // The interface group is visible only for Meiren, but its index is checked for every row, so
  // hidden groups must sit on index 0.
  const auto& pif = w.Find<TRadioGroup>("RadioGroupPIF");
  EXPECT_EQ(!pif.isHidden(), d.maker == Maker::Meiren);
  EXPECT_EQ(pif.ItemIndex(), d.pifIndex);
  if (d.maker == Maker::Meiren) {
    EXPECT_EQ(pif.isEnabled(), d.pifEnabled);
  }
  const auto& volt = w.Find<TRadioGroup>("RadioGpVolt");
  EXPECT_EQ(volt.ItemIndex(), d.volt);
  EXPECT_TRUE(volt.isEnabled());
  EXPECT_FALSE(w.Shown("LabelDEVA"));
  EXPECT_FALSE(w.Shown("EditDevAdr"));

  // Every data-flash control follows eepSize alone, with no other per-family exception.
  const bool eep = d.eepSize > 0;
  EXPECT_EQ(w.Shown("ChkBoxPrgEEP"), eep);
  EXPECT_EQ(w.Shown("ChkBoxErsEEP"), eep);
  EXPECT_EQ(w.TabShown("ViewPageCtrl", "TabSheetEEP"), eep);
  for (const char* item : {"ReadEEPMemory1", "LoadEepDataFile1", "WriteEepDataMemory1", "SaveEepDatatoFile1"}) {
    EXPECT_EQ(w.Find<QAction>(item).isVisible(), eep) << item;
  }
  EXPECT_EQ(w.TabShown("ViewPageCtrl", "TabShtOPB"), d.optionData);
  // With data flash the label repeats the second log line's text. Without it, for example the
  // Indie row's 0x10000, it reads "Main Flash= 65536Bytes, No EEP.".
  EXPECT_EQ(w.Find<QLabel>("DpCpInfX").text().toStdString(),
            eep ? Tx(TextId::ChipMainEepSizes, d.mainSize, d.eepSize) : "Main Flash= " + std::to_string(d.mainSize) + "Bytes, No EEP.");
}

// Every row is chosen as a project would set it; only the Silergy row also goes through the
// dialog.
TEST(ChipChoice, EachMakersChipSetsUpTheWindowAndLogsItsLayout) {
  for (const Designed& d : kDesigned) {
    // The dialog offers the Silergy models only; every chip also comes as a project brings it.
    for (const bool throughDialog : {false, true}) {
      if (throughDialog && d.maker != Maker::Silergy) continue;
      SCOPED_TRACE(std::string(d.model) + (throughDialog ? " through the dialog" : " set as a project sets it"));
      ChipWindow w;
      // The driver file is written first so that loading the driver after the choice can succeed.
      w.WriteDriver(d.model);
      // The count taken here lets the test compare only the lines the choice appends.
      const std::size_t before = w.LogLines().size();
      if (throughDialog)
        w.ChooseInDialog(d.model);
      else
        w.ChooseProgrammatically(d.maker, d.model);

      ExpectDesignedWindow(w, d);
      const std::vector<std::string> added(w.LogLines().begin() + static_cast<std::ptrdiff_t>(before), w.LogLines().end());
      EXPECT_EQ(added, ExpectedLog(d));
      // The memo is compared only after a repaint; the check then looks for the first expected
      // line there.
      w.rig.Window().RepaintViews();
      EXPECT_TRUE(w.Find<QPlainTextEdit>("InfoMemo").toPlainText().contains(QString::fromStdString(ExpectedLog(d)[0])));
      // No message box may have been raised by a successful choice.
      EXPECT_TRUE(w.rig.boxes.empty()) << w.rig.boxes.front().text;
      // The Aucu row expects no driver loaded even though its file was written; every other row
      // expects one.
      EXPECT_EQ(w.rig.Core().Driver().DriverLoaded, d.maker == Maker::Aucu ? 0 : 1);
      EXPECT_EQ(w.Model().Params.ManufacturerIndex, IndexOf(d.maker));
    }
  }
}

// Editing the chip-name field runs the same reaction as choosing a chip. The field and the model
// are set separately to show that the reaction reads the model.
TEST(ChipChoice, AChangedChipNameRunsTheReaction) {
  ChipWindow w;
  auto& name = w.Find<QLineEdit>("MCUNameEdit");
  // No chip chosen: only the option-data tab is hidden.
  w.Window().ShowOptionData();
  ASSERT_TRUE(w.TabShown("ViewPageCtrl", "TabShtOPB"));
  const std::size_t before = w.LogLines().size();
  // Putting the model's current name (no chip chosen) into the field hides the tab but logs
  // nothing.
  name.setText(QString::fromStdString(w.Model().ChipName));
  EXPECT_FALSE(w.TabShown("ViewPageCtrl", "TabShtOPB"));
  EXPECT_EQ(w.LogLines().size(), before);

  // A chip in the model whose name the field now shows.
  const Designed& d = DesignedOf(Maker::Aucu);
  // Choose sets only the model. The following setText is what runs the reaction, which must then
  // produce the full Aucu set-up and log.
  test::Choose(w.Model(), d.maker, d.model);
  name.setText(QString::fromLatin1(d.model));
  ExpectDesignedWindow(w, d);
  const std::vector<std::string> added(w.LogLines().begin() + static_cast<std::ptrdiff_t>(before), w.LogLines().end());
  EXPECT_EQ(added, ExpectedLog(d));
}

// Records the name of each grid-refresh call in order, so a test can compare the exact sequence a
// grid received.
class RecordingRefresh : public GridRefresh {
 public:
  void ShowRange(u32, u32) override { calls.push_back("range"); }
  void UpdateRows(u32, u32) override { calls.push_back("rows"); }
  void Reload() override { calls.push_back("reload"); }
  void ShowHeaderOnly() override { calls.push_back("header"); }
  std::vector<std::string> calls;
};

TEST(ChipChoice, TheGridsGoBackToTheirHeaderAndTheOptionViewIsShown) {
  ChipWindow w;
  // One model is shared by all three grids; only the recorded calls matter here.
  QStandardItemModel model(1, HexGridColumns);
  RecordingRefresh main, eep, option;
  w.Window().AttachGridModel(HexGrid::Main, model, main);
  w.Window().AttachGridModel(HexGrid::Eep, model, eep);
  w.Window().AttachGridModel(HexGrid::Option, model, option);
  w.WriteDriver("SA32B14xx");
  w.ChooseInDialog("SA32B14xx");
  // Choosing a chip sends the main and data-flash grids back to their header with one call each,
  // while the option grid is reloaded once.
  EXPECT_EQ(main.calls, std::vector<std::string>{"header"});
  EXPECT_EQ(eep.calls, std::vector<std::string>{"header"});
  EXPECT_EQ(option.calls, std::vector<std::string>{"reload"});
  EXPECT_TRUE(w.TabShown("ViewPageCtrl", "TabShtOPB"));

  // A chip without option data hides the tab again.
  w.ChooseProgrammatically(Maker::Indie, "IND83209xx");
  // The Indie choice adds no reload to the option grid, yet it still hides the option-data tab.
  EXPECT_EQ(option.calls, std::vector<std::string>{"reload"});
  EXPECT_FALSE(w.TabShown("ViewPageCtrl", "TabShtOPB"));
}

// Each case leaves the dialog without a usable model. Afterwards the model's chip, sizes and load
// flag, the name field and the log must all be as before.
TEST(ChipChoice, CancelOrOkWithoutAModelChangesNothing) {
  struct Case {
    const char* name;
    bool chipBefore;
    std::function<void(QDialog&)> leave;
  };
  const Case cases[] = {
      {"Cancel after picking another model", true,
       [](QDialog& d) {
         d.findChild<QListWidget*>("ListBoxCP")->setCurrentRow(2);
         d.findChild<QPushButton*>("BitBtnNO")->click();
       }},
      {"OK without a model, then the close box", true,
       [](QDialog& d) {
         auto* list = d.findChild<QListWidget*>("ListBoxCP");
         // With no current row and no selection, OK has no model to take; the dialog stays open,
         // and reject() then closes it as the close box would.
         list->setCurrentRow(-1);
         list->clearSelection();
         d.findChild<QPushButton*>("BitBtnOK")->click();
         EXPECT_TRUE(d.isVisible());  // the dialog stays open
         d.reject();
       }},
      // The field held the start-up prompt: it shows the (empty) chip name again.
      {"No before any chip was chosen", false, [](QDialog& d) { d.findChild<QPushButton*>("BitBtnNO")->click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChipWindow w;
    if (c.chipBefore) {
      w.ChooseProgrammatically(Maker::Lcm, "LCM32F037K8xx");
      // A loaded object is faked so the test can see that leaving the dialog does not clear it.
      w.Model().ObjectLoaded = 1;
    } else {
      // Before any chip is chosen, the field shows a non-empty start-up prompt; after No it must
      // show the model's chip name instead.
      ASSERT_NE(w.TextOf("MCUNameEdit"), "");
    }
    const ChipParams params = w.Model().Params;
    const std::string name = w.Model().ChipName;
    const u8 loaded = w.Model().ObjectLoaded;
    const std::size_t lines = w.LogLines().size();
    // Runs in place of the modal loop: it shows the dialog, leaves it as the case says, and
    // returns the result the window sees.
    w.rig.onModal = [&c](QDialog& d) {
      d.show();
      c.leave(d);
      return d.result();
    };
    w.Find<QPushButton>("DevButton").click();
    // The button must open exactly one dialog, so the checks below follow that dialog.
    ASSERT_EQ(w.rig.modals.size(), 1u);
    EXPECT_EQ(w.Model().Params.ManufacturerIndex, params.ManufacturerIndex);
    EXPECT_EQ(w.Model().ChipName, name);
    EXPECT_EQ(w.Model().Params.MainFlashSize, params.MainFlashSize);
    EXPECT_EQ(w.Model().Params.DownloadSize, params.DownloadSize);
    EXPECT_EQ(w.Model().ObjectLoaded, loaded);
    EXPECT_EQ(w.TextOf("MCUNameEdit").toStdString(), name);
    EXPECT_EQ(w.LogLines().size(), lines);
    if (c.chipBefore) {
      EXPECT_TRUE(w.Shown("BtnOptionCfg"));  // the LCM set-up still stands
    } else {
      EXPECT_FALSE(w.TabShown("ViewPageCtrl", "TabShtOPB"));
    }
  }
}

TEST(ChipChoice, TheSameModelAgainRunsTheReactionAgain) {
  ChipWindow w;
  w.WriteDriver("SA32B14xx");
  w.ChooseInDialog("SA32B14xx");
  ASSERT_EQ(w.rig.Core().Driver().DriverLoaded, 1);
  // This field and the load flag are changed so the test can see that the second choice resets
  // both.
  w.Find<QLineEdit>("EditSumy").setText("0x12345");
  w.Model().ObjectLoaded = 1;
  // The driver file went away meanwhile: the second choice finds that out.
  std::filesystem::remove_all(w.rig.dir.Path() / "DromixDRVs");
  const std::size_t lines = w.LogLines().size();

  w.ChooseInDialog("SA32B14xx");
  ASSERT_EQ(w.rig.boxes.size(), 1u);
  EXPECT_EQ(w.rig.boxes[0].kind, MsgKind::Error);
  // The expected path is the rig directory followed by the Silergy driver file the program looks
  // for.
  EXPECT_EQ(w.rig.boxes[0].text, "File \"" + w.rig.dir.Dir() + "DromixDRVs/DRVSILRGY2X.KDV\" is not exists, please check it!");
  EXPECT_EQ(w.rig.Core().Driver().DriverLoaded, 0);
  EXPECT_EQ(w.Model().ObjectLoaded, 0);
  EXPECT_EQ(w.TextOf("EditSumy"), "0x3FF40");
  // The rest of the reaction ran on after the box.
  ASSERT_GT(w.LogLines().size(), lines);
  EXPECT_EQ(w.LogLines()[lines], Stamped("Chip \"SA32B14xx\" has been selected!"));
  // Exactly one chip choice's worth of lines follows the error box, starting with the "selected"
  // line.
  EXPECT_EQ(w.LogLines().size() - lines, ExpectedLog(DesignedOf(Maker::Silergy)).size());
  EXPECT_TRUE(w.TabShown("PageControlSet", "TabSheetSLG"));
}

TEST(ChipChoice, RefusedWhileAUnitIsBusy) {
  // Two simulated units. Unit index 1, the second unit, is silenced below so it stays busy.
  ChipWindow w(std::vector<sim::UnitConfig>(2));
  ASSERT_TRUE(w.rig.LinkUnits());
  w.WriteDriver("SA32B14xx");
  w.ChooseInDialog("SA32B14xx");
  ASSERT_EQ(w.rig.modals.size(), 1u);
  // Unit 2 takes its blank check and never answers; unit 1 finishes.
  w.rig.sim->SetFaults(1, {{sim::FaultKind::Silence, 0, 0}});
  w.rig.Core().StartWritingCommand(StartBlankCheck, AutoChainRule::Keep);
  // Runs until the first unit finishes its blank check, leaving only the silenced unit busy.
  ASSERT_TRUE(w.rig.RunUntil([&] { return !w.rig.Core().Unit(0).Busy; }));
  ASSERT_TRUE(w.rig.Core().Unit(1).Busy);
  const std::size_t lines = w.LogLines().size();

  // Choosing another model now opens no dialog, changes neither the model nor the field, and logs
  // nothing; it only raises the warning below.
  w.ChooseInDialog("SA32B12xx");
  EXPECT_EQ(w.rig.modals.size(), 1u);  // no dialog this time
  ASSERT_EQ(w.rig.boxes.size(), 1u);
  EXPECT_EQ(w.rig.boxes[0].kind, MsgKind::Warning);
  EXPECT_EQ(w.rig.boxes[0].text, "Busy programmers: 2. Please wait until they have finished!");
  EXPECT_EQ(w.Model().ChipName, "SA32B14xx");
  EXPECT_EQ(w.TextOf("MCUNameEdit"), "SA32B14xx");
  EXPECT_EQ(w.LogLines().size(), lines);
}

TEST(ChipChoice, HiddenControlsDoNotActForTheNextChip) {
  ChipWindow w;
  // Read protection ticked for a Silergy job: its option write is on.
  w.WriteDriver("SA32B14xx");
  w.ChooseInDialog("SA32B14xx");
  w.Find<QCheckBox>("ChkBoxRDP").click();
  // The settings collection reads the window's controls into the model's flags. Bit 0x40 of
  // ProgramFlags is what the ticked read-protection box sets here.
  CollectProgramSettings(ReadProgramControls(w.Window()), w.Model(), w.rig.Core().Log());
  ASSERT_EQ(w.Model().Control.ProgramFlags & 0x40, 0x40);
  // An AutoChip chip after it, "Program Option Byte" unticked by its set-up.
  w.ChooseProgrammatically(Maker::AutoChip, "AC78013xDxx");
  CollectProgramSettings(ReadProgramControls(w.Window()), w.Model(), w.rig.Core().Log());
  EXPECT_EQ(w.Model().Control.ProgramFlags & 0x40, 0);
  EXPECT_EQ(w.Model().ProgramOptionBytes, 0);

  // "SWE" chosen for a Shanghai Meiren chip drives it on SWE; the next family's chip is
  // driven on the interface its family sets.
  w.ChooseProgrammatically(Maker::Meiren, "MR88F705CI");
  // Index 1 of the interface group is SWE; the collection sets bit 0 of InterfaceFlags for it.
  w.Find<TRadioGroup>("RadioGroupPIF").SetItemIndex(1);
  CollectProgramSettings(ReadProgramControls(w.Window()), w.Model(), w.rig.Core().Log());
  ASSERT_EQ(w.Model().Control.InterfaceFlags & 1, 1);
  // AutoChip hides the interface group, so the SWE choice must not reach its InterfaceFlags.
  w.ChooseProgrammatically(Maker::AutoChip, "AC78013xDxx");
  CollectProgramSettings(ReadProgramControls(w.Window()), w.Model(), w.rig.Core().Log());
  EXPECT_EQ(w.Model().Control.InterfaceFlags & 1, 0);
}

TEST(ChipChoice, AFamilysRestrictionsGoWithTheNextChipButHiddenChipInfoStaysHidden) {
  ChipWindow w;
  // Each of these chips gets a driver file, so every choice in the sequence can load its driver.
  for (const char* chip : {"LE5010AI", "SA32B14xx", "TEA32G5800TLF256"}) w.WriteDriver(chip);
  w.ChooseProgrammatically(Maker::Lingsi, "LE5010AI");
  ASSERT_FALSE(w.Shown("SpdBtnDownLoad"));
  // The Lingsi row shows "Read Chip Information" (kNone), so its later hiding by Silergy is
  // visible.
  ASSERT_TRUE(w.Find<QAction>("ReadMG32xxChipID1").isVisible());

  w.ChooseInDialog("SA32B14xx");
  // Silergy lifts every Lingsi restriction, and its option-write button shows as well.
  for (const char* button : {"AutoSpdBtn", "SpdBtnErase", "SpdBtnProg", "SpdBtnDownLoad", "SpdBtnWrtOPB"}) {
    EXPECT_TRUE(w.Shown(button)) << button;
  }
  EXPECT_TRUE(w.Find<QMenu>("Execute2").isEnabled());
  EXPECT_TRUE(w.Find<QAction>("AutoProgram1").isEnabled());
  EXPECT_EQ(w.CurrentPage("PageControlSet"), &w.Find<QWidget>("TabSheetSLG"));

  // TEA hides the customer-information page that was in front: another page comes forward.
  w.ChooseProgrammatically(Maker::Tea, "TEA32G5800TLF256");
  EXPECT_FALSE(w.TabShown("PageControlSet", "TabSheetSLG"));
  QWidget* page = w.CurrentPage("PageControlSet");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page, &w.Find<QWidget>("TabSheetSLG"));
  EXPECT_TRUE(w.Find<QTabWidget>("PageControlSet").isTabVisible(w.Find<QTabWidget>("PageControlSet").indexOf(page)));

  // Silergy hid "Read Chip Information"; AutoChip leaves it as it is.
  w.ChooseProgrammatically(Maker::AutoChip, "AC78013xDxx");
  // Silergy hid the item, and AutoChip's set-up does not show it again; the read-protection box
  // goes away with the family.
  EXPECT_FALSE(w.Find<QAction>("ReadMG32xxChipID1").isVisible());
  EXPECT_FALSE(w.Shown("ChkBoxRDP"));
}

}  // namespace
}  // namespace qx::test
