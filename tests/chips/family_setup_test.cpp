/*
 * Tests how the window reacts when a chip is chosen. Each test builds a ChipModel through
 * SelectChip and turns it into control changes with ChipChosenChanges or a family set-up routine.
 * It then applies those changes to a WindowState and reads back visibility, ticks, captions and
 * texts. The main table names one model per maker and runs after several earlier window histories.
 * It runs both for a model straight from selection and for one rebuilt field by field, so the
 * reaction may depend only on the stored fields and on what the window already holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/chips/ChipTestSupport.h"
#include "tests/chips/WindowStateFixture.h"
#include "chips/ChipModelLists.h"
#include "chips/ChipSelect.h"
#include "chips/FamilySetup.h"
#include "texts/Texts.h"

namespace qx {
namespace {

using test::WindowState;

// Returns the model's index in its maker's list, which is the row SelectChip takes; a name not in
// the list fails the current test.
u8 PositionOf(Maker maker, std::string_view name) {
  const auto models = ChipModelLists[IndexOf(maker)];
  const auto it = std::find(models.begin(), models.end(), name);
  EXPECT_NE(it, models.end()) << name;
  return static_cast<u8>(it - models.begin());
}

// A chip as the chip-selection dialog leaves it.
std::unique_ptr<ChipModel> Chosen(Maker maker, std::string_view name) {
  auto m = test::FreshModel();
  // The list position is passed as the row, as the selection dialog would hand it over.
  SelectChip(*m, IndexOf(maker), name, PositionOf(maker, name));
  return m;
}

// The same chip as a project load leaves it: the stored state put back field by field on
// a model that has never seen a family select.
std::unique_ptr<ChipModel> Restored(const ChipModel& from) {
  // Only the fields copied below reach the new model, so a set-up that read any other state left
  // by SelectChip would give the two windows different results.
  auto m = test::FreshModel();
  m->Params = from.Params;
  m->Control = from.Control;
  m->ChipName = from.ChipName;
  m->ProtectBits = from.ProtectBits;
  // Set by hand, since nothing else here marks the rebuilt model as selected.
  m->ChipSelected = 1;
  return m;
}

// Both the selection path and the project-load path in these tests reach the window through this
// one step.
void Choose(WindowState& w, const ChipModel& m) { w.Apply(ChipChosenChanges(m)); }

// Expected window after one model is chosen; the bools follow the column order of the table header
// below and are read by ExpectRow.
struct FamilyRow {
  Maker maker;
  std::string_view model;
  bool optionButton, programOption, programOptionTicked, writeButton, readMenu, writeMenu, showMenu;
  // Holds only for a window no earlier family has touched; ExpectRow combines it with the
  // history's chipInfoMenuHidden.
  bool chipInfoMenuOnFreshWindow;
  bool configCaptions;  // "Chip Configuration" / "Program Info Page"
  bool rdpShown;
  bool pifShown, pifEnabled;
  // Expected ItemIndex of the interface group, checked even when the group is hidden.
  int pifIndex;
  // slgPageSelected is whether this family's set-up selects the page itself; a history may have
  // selected it already.
  bool slgTabShown, slgPageSelected;
  bool dataFlash;
  int voltage;
  bool commands;  // Command menu enabled, Auto/Erase/Program/Download shown
  std::string_view info;
};

// Short names so each row of the table below fits on one line.
constexpr bool Y = true, N = false;

// clang-format off
const FamilyRow kRows[] = {
  // maker            model              btn box tick wrt rd wr show chipInfo cfg rdp pif en idx slg page eep volt cmd info
  {Maker::AutoChip, "AC78013xDxx",      Y, Y, N, Y, Y, Y, Y, Y, N, N, N, N, 0, N, N, N, 1, Y, "Main Flash= 131072Bytes, No EEP."},
  {Maker::Indie,    "IND83209xx",       N, N, N, N, N, N, N, Y, N, N, N, N, 0, N, N, N, 0, Y, "Main Flash= 65536Bytes, No EEP."},
  {Maker::Lapis,    "ML630Q448",        N, N, N, N, N, N, N, N, N, N, N, N, 0, N, N, Y, 0, Y, "Main Flash=524288Byte, EEP=8192Bytes"},
  {Maker::Aucu,     "AU301LDF51xx",     Y, Y, Y, Y, Y, Y, Y, Y, N, N, N, N, 0, N, N, Y, 1, Y, "Main Flash=32768Byte, EEP=8192Bytes"},
  {Maker::Meiren,   "MR88F102Cx",       N, N, N, N, N, N, N, Y, N, N, Y, N, 1, N, N, Y, 1, Y, "Main Flash=131072Byte, EEP=6656Bytes"},
  {Maker::Lcm,      "LCM32F037K8xx",    Y, Y, Y, Y, Y, Y, Y, N, N, N, N, N, 0, N, N, N, 1, Y, "Main Flash= 65536Bytes, No EEP."},
  {Maker::CmSemi,   "BAT32G127GH40xx",  N, N, N, N, N, N, N, N, N, N, N, N, 0, N, N, Y, 0, Y, "Main Flash=131072Byte, EEP=2560Bytes"},
  {Maker::Sonix,    "SN32F7661BJG",     N, N, N, N, N, N, Y, N, N, N, N, N, 0, N, N, N, 0, Y, "Main Flash= 65536Bytes, No EEP."},
  {Maker::Spintrol, "SPD1176API56",     N, N, N, N, N, N, N, N, N, N, N, N, 0, N, N, Y, 1, Y, "Main Flash=131072Byte, EEP=12288Bytes"},
  {Maker::Lingsi,   "LE5010AI",         N, N, N, N, N, N, N, Y, N, N, N, N, 0, N, N, N, 0, N, "Main Flash= 524288Bytes, No EEP."},
  {Maker::Silergy,  "SA32B14xx",        N, N, N, Y, Y, Y, Y, N, Y, Y, N, N, 0, Y, Y, Y, 1, Y, "Main Flash=262144Byte, EEP=131072Bytes"},
  {Maker::Toshiba,  "TMPM4KLFWAUG",     N, N, N, N, N, N, N, N, N, N, N, N, 0, N, N, Y, 1, Y, "Main Flash=131072Byte, EEP=32768Bytes"},
  {Maker::Tea,      "TEA32G5800TLF256", N, N, N, Y, Y, Y, Y, N, Y, Y, N, N, 0, N, Y, N, 1, Y, "Main Flash= 262144Bytes, No EEP."},
};
// clang-format on

// What the window went through before the chip of a row is loaded from a project.
struct History {
  const char* name;
  // Puts a fresh WindowState into its earlier state before the row's chip is chosen.
  std::function<void(WindowState&)> run;
  bool chipInfoMenuHidden;  // a family before hid "&Read Chip Information" for good
  bool dataFlashTicked;     // the operator ticked the data-flash boxes
  bool slgPageSelected;     // a set-up selected the customer-information page (it stays)
};

// Each history leaves something the next chip must keep or undo. The Silergy history hides the
// chip-information menu for good, ticks RDP and the data-flash boxes, and selects the customer
// page. The Meiren history moves the interface group to SWE and ticks the data-flash boxes.
const History kHistories[] = {
    {"fresh window", [](WindowState&) {}, false, false, false},
    {"after a Lingsi chip", [](WindowState& w) { Choose(w, *Chosen(Maker::Lingsi, "LE5110BJ")); }, false, false, false},
    {"after a Silergy chip with every box ticked",
     [](WindowState& w) {
       Choose(w, *Chosen(Maker::Silergy, "SA32B16xx"));
       // RDP must come back unticked after any later choice; the data-flash ticks may survive only
       // where data flash is still shown.
       w["ChkBoxRDP"].Checked = w["ChkBoxPrgEEP"].Checked = w["ChkBoxErsEEP"].Checked = true;
     },
     true, true, true},
    {"after a Shanghai Meiren chip switched to SWE",
     [](WindowState& w) {
       Choose(w, *Chosen(Maker::Meiren, "MR88F105BI"));
       // Index 1 is SWE; every row expects the group back on its own pifIndex.
       w["RadioGroupPIF"].ItemIndex = 1;
       w["ChkBoxPrgEEP"].Checked = w["ChkBoxErsEEP"].Checked = true;
     },
     false, true, false},
};

// Compares every control the family set-ups touch against one row and folds in what the history
// left behind. Once hidden, the chip-information menu stays hidden, and a selected customer page
// stays selected. Data-flash ticks survive only where the new chip still shows data flash.
void ExpectRow(WindowState& w, const FamilyRow& r, const History& h) {
  EXPECT_EQ(w["BtnOptionCfg"].Visible, r.optionButton);
  EXPECT_EQ(w["CheckBoxOpt"].Visible, r.programOption);
  EXPECT_EQ(w["CheckBoxOpt"].Checked, r.programOptionTicked);
  // Enabled for every row, whether the box is shown or not.
  EXPECT_TRUE(w["CheckBoxOpt"].Enabled);
  EXPECT_EQ(w["SpdBtnWrtOPB"].Visible, r.writeButton);
  EXPECT_EQ(w["ReadOptionByte1"].Visible, r.readMenu);
  EXPECT_EQ(w["WriteOptionByte1"].Visible, r.writeMenu);
  EXPECT_EQ(w["ShowChipOptionData1"].Visible, r.showMenu);
  EXPECT_EQ(w["ReadMG32xxChipID1"].Visible, r.chipInfoMenuOnFreshWindow && !h.chipInfoMenuHidden);
  // One flag switches both captions between the two wordings.
  EXPECT_EQ(Text(w["BtnOptionCfg"].Caption.value_or(TextKey{})),
            r.configCaptions ? "Chip Configuration" : "Set Option Byte");
  EXPECT_EQ(Text(w["CheckBoxOpt"].Caption.value_or(TextKey{})),
            r.configCaptions ? "Program Info Page" : "Program Option Byte");

  // A hidden control must not act: hidden boxes are clear, the hidden group is on SWD.
  EXPECT_EQ(w["ChkBoxRDP"].Visible, r.rdpShown);
  // Unticked after any choice, even after the Silergy history ticked it.
  EXPECT_FALSE(w["ChkBoxRDP"].Checked);
  EXPECT_EQ(w["RadioGroupPIF"].Visible, r.pifShown);
  // Checked whether or not the group is shown; every row that hides the group expects 0.
  EXPECT_EQ(w["RadioGroupPIF"].ItemIndex, r.pifIndex);
  if (r.pifShown) {
    EXPECT_EQ(w["RadioGroupPIF"].Enabled, r.pifEnabled);
  }

  EXPECT_EQ(w["TabSheetSLG"].Visible, r.slgTabShown);
  // The page selection is sticky: a history that selected it wins even for a family whose set-up
  // does not select it.
  EXPECT_EQ(w["TabSheetSLG"].Selected, r.slgPageSelected || h.slgPageSelected);
  // All seven data-flash controls appear and disappear together.
  for (const char* name : {"ChkBoxPrgEEP", "ChkBoxErsEEP", "TabSheetEEP", "ReadEEPMemory1", "LoadEepDataFile1",
                           "WriteEepDataMemory1", "SaveEepDatatoFile1"}) {
    EXPECT_EQ(w[name].Visible, r.dataFlash) << name;
  }
  // A tick survives a chip change only if the new chip shows data flash; a hidden box ends up
  // cleared.
  EXPECT_EQ(w["ChkBoxPrgEEP"].Checked, r.dataFlash && h.dataFlashTicked);
  EXPECT_EQ(w["ChkBoxErsEEP"].Checked, r.dataFlash && h.dataFlashTicked);

  EXPECT_EQ(w["RadioGpVolt"].ItemIndex, r.voltage);
  EXPECT_TRUE(w["RadioGpVolt"].Enabled);
  // The device-address label and field stay hidden for every listed family.
  EXPECT_FALSE(w["LabelDEVA"].Visible);
  EXPECT_FALSE(w["EditDevAdr"].Visible);
  EXPECT_EQ(w["Execute2"].Enabled, r.commands);
  for (const char* name : {"AutoSpdBtn", "SpdBtnErase", "SpdBtnProg", "SpdBtnDownLoad"}) {
    EXPECT_EQ(w[name].Visible, r.commands) << name;
  }
  // The memory summary text differs in spacing between families and is compared exactly.
  EXPECT_EQ(w["DpCpInfX"].Text, r.info);
}

TEST(ChipChosenControls, OneModelOfEachMakerAfterEachHistory) {
  for (const History& h : kHistories) {
    for (const FamilyRow& r : kRows) {
      SCOPED_TRACE(std::string(h.name) + ", " + std::string(r.model));
      const auto chosen = Chosen(r.maker, r.model);
      // ASSERT here ends the whole test, not just this row.
      ASSERT_EQ(chosen->ChipSelected, 1);
      const auto restored = Restored(*chosen);
      // Through the dialog and as a project restores it: the same window.
      for (const ChipModel* m : {chosen.get(), restored.get()}) {
        // A fresh window for each model, so the two paths cannot see each other's changes.
        WindowState w;
        h.run(w);
        Choose(w, *m);
        ExpectRow(w, r, h);
      }
    }
  }
}

// Whatever the operator ticked before, no listed model leaves a hidden box ticked or the
// hidden interface group on SWE; the settings collection reads them all.
TEST(ChipChosenControls, NoListedModelLeavesAHiddenControlActing) {
  // Walks every model of every maker, not just the table's one model per maker.
  for (std::size_t maker = 0; maker < MakerCount; ++maker) {
    const auto models = ChipModelLists[maker];
    for (std::size_t i = 0; i < models.size(); ++i) {
      SCOPED_TRACE(std::string(models[i]));
      auto m = test::FreshModel();
      SelectChip(*m, static_cast<u8>(maker), models[i], static_cast<u8>(i));
      WindowState w;
      // Before the choice, every box that could act is ticked and the interface group is on SWE.
      for (const char* name : {"ChkBoxRDP", "CheckBoxOpt", "ChkBoxPrgEEP", "ChkBoxErsEEP"}) w[name].Checked = true;
      w["RadioGroupPIF"].ItemIndex = 1;
      Choose(w, *m);
      for (const char* name : {"ChkBoxRDP", "CheckBoxOpt", "ChkBoxPrgEEP", "ChkBoxErsEEP"}) {
        // Visible boxes may keep their tick; only hidden ones must be clear.
        if (!w[name].Visible) {
          EXPECT_FALSE(w[name].Checked) << name;
        }
      }
      if (!w["RadioGroupPIF"].Visible) {
        EXPECT_EQ(w["RadioGroupPIF"].ItemIndex, 0);
      }
    }
  }
}

TEST(ChipChosenControls, ShanghaiMeirenInterfaceFollowsTheModel) {
  struct Case {
    std::string_view model;
    bool enabled;
    int index;  // 0 SWD, 1 SWE
  };
  // Two models expect the group locked on SWE; the other two expect it free and reset to SWD.
  for (const Case& c : {Case{"MR88F102Cx", false, 1}, Case{"MR88F105BI", true, 0}, Case{"MR88FE02Cx", false, 1},
                        Case{"MR88FH05DI", true, 0}}) {
    SCOPED_TRACE(std::string(c.model));
    WindowState w;
    Choose(w, *Chosen(Maker::Meiren, c.model));
    EXPECT_TRUE(w["RadioGroupPIF"].Visible);
    EXPECT_EQ(w["RadioGroupPIF"].Enabled, c.enabled);
    EXPECT_EQ(w["RadioGroupPIF"].ItemIndex, c.index);
  }
}

TEST(ChipChosenControls, VoltageFollowsPowerFlagsBitZero) {
  // Only bit 0 counts: 0x81 and 0x01 give index 1, while 0x80 and 0x00 give 0.
  for (const auto& [flags, index] :
       {std::pair{u8{0x81}, 1}, std::pair{u8{0x80}, 0}, std::pair{u8{0x00}, 0}, std::pair{u8{0x01}, 1}}) {
    auto m = Chosen(Maker::AutoChip, "AC7811QJxx");
    m->Control.PowerFlags = flags;
    WindowState w;
    // Start on the other index so each case proves the choice wrote the index rather than left it.
    w["RadioGpVolt"].ItemIndex = 1 - index;
    Choose(w, *m);
    EXPECT_EQ(w["RadioGpVolt"].ItemIndex, index) << int{flags};
  }
}

// The customer information block takes the last 192 bytes of the main flash.
TEST(ChipChosenControls, SilergyCustomerInformationDefaultsFollowTheMainFlashSize) {
  struct Case {
    u32 size;
    std::string_view sumy, apae;
  };
  // Sizes fall into buckets. Below 153600 gives the 0x20000 block, 153600 up to 0x40FFF gives the
  // 0x40000 block, and 0x41000 and up gives the 0x80000 block. For 0x40000 the block starts at
  // 0x40000 - 0xC0 = 0x3FF40, and APAE ends one byte before that, at 0x3FF3F.
  for (const Case& c :
       {Case{0x20000, "0x1FF40", "0x1FF3F"}, Case{153599, "0x1FF40", "0x1FF3F"}, Case{153600, "0x3FF40", "0x3FF3F"},
        Case{0x40000, "0x3FF40", "0x3FF3F"}, Case{0x40FFF, "0x3FF40", "0x3FF3F"}, Case{0x41000, "0x7FF40", "0x7FF3F"},
        Case{0x80000, "0x7FF40", "0x7FF3F"}}) {
    SCOPED_TRACE(c.size);
    auto m = Chosen(Maker::Silergy, "SA32B16xx");
    m->Params.MainFlashSize = c.size;
    WindowState w;
    Choose(w, *m);
    // The boot and application start fields are the same for every size.
    EXPECT_EQ(w["EditBTAS"].Text, "0x0000");
    EXPECT_EQ(w["EditBTAE"].Text, "0x9FFF");
    EXPECT_EQ(w["EditAPAS"].Text, "0xA000");
    EXPECT_EQ(w["EditSumy"].Text, c.sumy);
    EXPECT_EQ(w["EditAPAE"].Text, c.apae);
  }
  // The three models carry the three sizes.
  for (const auto& [model, sumy] :
       {std::pair{"SA32B16xx", "0x7FF40"}, std::pair{"SA32B14xx", "0x3FF40"}, std::pair{"SA32B12xx", "0x1FF40"}}) {
    WindowState w;
    Choose(w, *Chosen(Maker::Silergy, model));
    EXPECT_EQ(w["EditSumy"].Text, sumy) << model;
  }
}

TEST(ChipChosenControls, UnknownMakerIndexTakesTheSilergySetUpWithoutItsTab) {
  auto m = Restored(*Chosen(Maker::Silergy, "SA32B12xx"));
  // Maker 200 is outside the maker list. The dispatch still gives the Silergy controls, but the
  // tab stays hidden while its page is selected.
  m->Params.ManufacturerIndex = 200;
  WindowState w;
  Choose(w, *m);
  EXPECT_TRUE(w["ChkBoxRDP"].Visible);
  EXPECT_TRUE(w["TabSheetSLG"].Selected);
  EXPECT_FALSE(w["TabSheetSLG"].Visible);
  EXPECT_FALSE(w["RadioGroupPIF"].Visible);
  // Same value the SA32B12xx model gives through the dialog path, so the size stored by its select
  // still drives the block address.
  EXPECT_EQ(w["EditSumy"].Text, "0x1FF40");
}

TEST(ChipChosenControls, SetUpRoutinesMatchTheDispatchAndTouchNothingElse) {
  // Each maker's set-up routine named by hand; Tea shares the Silergy routine.
  const std::pair<Maker, std::function<WindowChanges(const ChipModel&)>> routines[] = {
      {Maker::AutoChip, SetupUiAC78x}, {Maker::Indie, SetupUiIndie},     {Maker::Lapis, SetupUiLapis},
      {Maker::Aucu, SetupUiAucu},      {Maker::Meiren, SetupUiMeiren},   {Maker::Lcm, SetupUiLcmp},
      {Maker::CmSemi, SetupUiCmSemi},  {Maker::Sonix, SetupUiSonix},     {Maker::Spintrol, SetupUiSpintrol},
      {Maker::Lingsi, SetupUiLingsi},  {Maker::Silergy, SetupUiSilergy}, {Maker::Toshiba, SetupUiToshiba},
      {Maker::Tea, SetupUiSilergy},
  };
  for (const auto& [maker, routine] : routines) {
    // The first model of each list is enough to compare the routine with the dispatch.
    const auto m = Chosen(maker, ChipModelLists[IndexOf(maker)][0]);
    const WindowChanges own = routine(*m);
    const WindowChanges dispatched = SetupUiOfChip(*m);
    // Same length and, below, the same control names in the same order; the maker index in the
    // message tells which pair differed.
    ASSERT_EQ(own.size(), dispatched.size()) << int{IndexOf(maker)};
    for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i].Name, dispatched[i].Name);
    // The reaction's step names none of the data-flash controls or the tabs' visibility.
    for (const ControlChange& c : own) {
      EXPECT_NE(c.Name, "TabSheetEEP");
      EXPECT_FALSE(c.Name == "TabSheetSLG" && c.Visible.has_value());
    }
  }
}

}  // namespace
}  // namespace qx
