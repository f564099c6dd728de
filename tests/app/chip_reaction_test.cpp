// The main window's reaction to a chosen chip: its log lines in order, the flash driver,
// the option view, and the option button and "Show Chip Option Data" commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/ChipReaction.h"
#include "app/OptionCommands.h"
#include "chips/ChipSelChoice.h"
#include "chips/FamilySetup.h"
#include "chips/MainWindowControls.h"
#include "chips/OptionListings.h"
#include "tests/app/ChipJobSupport.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {
namespace {

using test::Bench;
using test::Info;

// One chip to choose and what the reaction must then show: the full log, and whether the chip has
// option data, which decides both the option view and the hidden option tab.
struct LogCase {
  Maker maker;
  const char* model;
  // Every log line the reaction writes, in order; the empty strings are blank lines between the
  // sections.
  std::vector<std::string> lines;
  bool optionView;
};

TEST(ChipReaction, LogsTheChipAndItsLayoutInOrder) {
  // End addresses are start plus size minus one: 262144 bytes from 0x00000000 end at 0x0003FFFF,
  // and 131072 from 0x08000000 end at 0x0801FFFF. The third chip is the case without option data.
  const LogCase cases[] = {
      {Maker::Silergy,
       "SA32B14xx",
       {Info("Chip \"SA32B14xx\" has been selected!"), Info("Main Flash=262144Byte, EEP=131072Bytes"), "",
        Info("Chip Main Flash Memory Size = 262144Bytes."), Info("Chip Main Flash Start Address = 0x00000000."),
        Info("Chip Main Flash End Address  = 0x0003FFFF."), "", Info("Chip EEP Data Start Address = 0x20020000."),
        Info("Chip EEP Data End Address  = 0x2003FFFF.")},
       true},
      {Maker::AutoChip,
       "AC78013xDxx",
       {Info("Chip \"AC78013xDxx\" has been selected!"), Info("Main Flash=131072Byte, EEP=0Bytes"), "",
        Info("Chip Main Flash Memory Size = 131072Bytes."), Info("Chip Main Flash Start Address = 0x08000000."),
        Info("Chip Main Flash End Address  = 0x0801FFFF.")},
       true},
      {Maker::Indie,
       "IND83209xx",
       {Info("Chip \"IND83209xx\" has been selected!"), Info("Main Flash=65536Byte, EEP=0Bytes"), "",
        Info("Chip Main Flash Memory Size = 65536Bytes."), Info("Chip Main Flash Start Address = 0x00000000."),
        Info("Chip Main Flash End Address  = 0x0000FFFF.")},
       false},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.model);
    Bench b;
    test::Choose(*b.model, c.maker, c.model);
    // The driver file is written so that its load succeeds and no message box appears, which keeps
    // op.messages empty below.
    b.WriteDriver(c.model);
    // Nonzero ends set beforehand show that the reaction resets both to 0.
    b.model->BootInfoEnd = 0x100;
    b.model->AppInfoEnd = 0x200;

    const WindowChanges w = MCUNameEditChange(b.Reaction());

    EXPECT_EQ(b.log.Lines(), c.lines);
    EXPECT_TRUE(b.op.messages.empty());
    EXPECT_EQ(b.model->BootInfoEnd, 0u);
    EXPECT_EQ(b.model->AppInfoEnd, 0u);
    // One hex reset for each chip chosen; the test without a chip expects none.
    EXPECT_EQ(b.hexResets, 1);
    EXPECT_EQ(b.op.optionViews, c.optionView ? 1 : 0);
    // The family's changes first; the option-data tab is hidden only without option data.
    const WindowChanges family = ChipChosenChanges(*b.model);
    // For the third chip this is family.size() + 1. Only the names of the family's changes are
    // compared here, not their values.
    ASSERT_EQ(w.size(), family.size() + (c.optionView ? 0 : 1));
    for (std::size_t i = 0; i < family.size(); ++i) EXPECT_EQ(w[i].Name, family[i].Name) << i;
    if (!c.optionView) {
      EXPECT_EQ(w.back().Name, ctl::TabShtOPB);
      EXPECT_EQ(w.back().Visible, false);
    }
  }
}

// Unlike a chosen chip, no chip leaves BootInfoEnd at 0x100, logs nothing and resets no hex data.
TEST(ChipReaction, WithoutAChipOnlyTheOptionTabIsHidden) {
  Bench b;
  b.model->BootInfoEnd = 0x100;
  const WindowChanges w = MCUNameEditChange(b.Reaction());
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].Name, ctl::TabShtOPB);
  EXPECT_EQ(w[0].Visible, false);
  EXPECT_TRUE(b.log.Lines().empty());
  EXPECT_EQ(b.hexResets, 0);
  EXPECT_EQ(b.model->BootInfoEnd, 0x100u);
}

// Three fresh benches: a Silergy chip with its driver written, the same chip with no driver file,
// and an AUCU chip.
TEST(ChipReaction, LoadsTheFamilysDriverAndReportsAMissingOneWithoutStopping) {
  {
    Bench b;
    test::Choose(*b.model, Maker::Silergy, "SA32B14xx");
    b.WriteDriver("SA32B14xx");
    MCUNameEditChange(b.Reaction());
    EXPECT_EQ(b.driver.DriverLoaded, 1);
    // The driver is looked for in the DromixDRVs folder of the program folder, under the name
    // WriteDriver used.
    EXPECT_EQ(b.driver.DriverFilePath, b.appDir + "DromixDRVs/DRVSILRGY2X.KDV");
    // The loaded image keeps the first 8 bytes of the file.
    EXPECT_EQ(std::string(b.driver.Image.begin(), b.driver.Image.begin() + 8), "DXFLSDRV");
    EXPECT_TRUE(b.op.messages.empty());
  }
  {
    Bench b;
    test::Choose(*b.model, Maker::Silergy, "SA32B14xx");
    // Set beforehand, so the 0 below shows that a failed lookup clears a driver loaded earlier.
    b.driver.DriverLoaded = 1;
    MCUNameEditChange(b.Reaction());
    EXPECT_EQ(b.driver.DriverLoaded, 0);
    EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{"File \"" + b.appDir +
                                                         "DromixDRVs/DRVSILRGY2X.KDV\" is not exists, please check it!"});
    // Nine is the first test's Silergy count: two heading lines, a blank, three main-flash lines,
    // a blank and two EEP lines.
    EXPECT_EQ(b.log.Lines().size(), 9u);  // every line still comes
    EXPECT_EQ(b.op.optionViews, 1);
  }
  {
    // AUCU chips take no driver: nothing is looked for.
    Bench b;
    test::Choose(*b.model, Maker::Aucu, "AU301LDF51xx");
    MCUNameEditChange(b.Reaction());
    EXPECT_EQ(b.driver.DriverLoaded, 0);
    EXPECT_TRUE(b.driver.DriverFilePath.empty());
    EXPECT_TRUE(b.op.messages.empty());
  }
}

// The chip dialog's OK for the model shown already runs the whole reaction again: a
// driver file replaced meanwhile is read again.
TEST(ChipReaction, TheSameChipChosenAgainRunsEveryStep) {
  Bench b;
  const u8 silergy = IndexOf(Maker::Silergy);
  const int row = test::ListPosition(Maker::Silergy, "SA32B14xx");
  const std::string driverPath = b.WriteDriver("SA32B14xx");
  // The maker's index and the chip's row in its list; the second confirmation picks the model
  // already shown and must still succeed.
  ASSERT_TRUE(ConfirmChipSelection(*b.model, {silergy, row}));
  MCUNameEditChange(b.Reaction());
  EXPECT_EQ(b.driver.DriverLoaded, 1);

  // The driver file at the same path is overwritten with a default driver plus one trailing byte,
  // which the load must refuse.
  sim::Bytes damaged = sim::MakeDriverFile({});
  damaged.push_back(0);  // one byte more than the header says
  ASSERT_TRUE(sim::WriteBytesFile(driverPath, damaged));
  ASSERT_TRUE(ConfirmChipSelection(*b.model, {silergy, row}));
  MCUNameEditChange(b.Reaction());
  // The second load really ran: DriverLoaded drops to 0 and the check-error text is the only box.
  EXPECT_EQ(b.driver.DriverLoaded, 0);
  EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{"Driver Data Check Error, File may be corrupted!"});
  // Both runs reset the hex data and log the selection line, so each count is 2.
  EXPECT_EQ(b.hexResets, 2);
  EXPECT_EQ(std::count(b.log.Lines().begin(), b.log.Lines().end(), Info("Chip \"SA32B14xx\" has been selected!")), 2);
}

// Which listing routine a command is expected to run; None expects no lines at all.
enum class Listing { None, AC78x, Aucu, Lcmp, SilergyLines };

// The lines a listing writes for the chip, from the listing routines themselves: what is
// tested here is which one runs.
std::vector<std::string> ListingLines(Listing listing, const ChipModel& chip) {
  // A fixed-clock log, so these lines can match the command's own log line for line.
  MessageLog log = test::FixedClockLog();
  switch (listing) {
    case Listing::None: break;
    case Listing::AC78x: ShowCurrentOptionAC78x(log, chip); break;
    case Listing::Aucu: ShowCurrentOptionAucu(log, chip); break;
    case Listing::Lcmp: ShowCurrentOptionLcmp(log, chip); break;
    case Listing::SilergyLines: LogSilergyProtection(chip, log); break;
  }
  return log.Lines();
}

TEST(OptionButton, DialogAndFollowUpByMaker) {
  using L = Listing;
  using D = OptionDialog;
  // For maker 0 the subtype picks the dialog: 0 and 15 give AC78xOptB with a listing after OK,
  // while 16 gives AC784xOpb with no listing after it, though Show Chip Option Data still lists
  // AC78x.
  const struct {
    u8 maker;
    u8 subtype;
    OptionDialog dialog;
    Listing afterDialog;
    Listing showChipOptionData;
  } cases[] = {
      {0, 0, D::AC78xOptB, L::AC78x, L::AC78x}, {0, 15, D::AC78xOptB, L::AC78x, L::AC78x},
      {0, 16, D::AC784xOpb, L::None, L::AC78x}, {1, 0, D::None, L::None, L::None},
      {2, 0, D::None, L::None, L::None},        {3, 0, D::AucuCfg, L::Aucu, L::Aucu},
      {4, 0, D::None, L::None, L::None},        {5, 0, D::LcmpOpt, L::Lcmp, L::Lcmp},
      {6, 0, D::None, L::None, L::None},        {7, 0, D::None, L::None, L::None},
      {8, 0, D::Spd117xCfg, L::None, L::None},  {9, 0, D::None, L::None, L::None},
      {10, 0, D::SlgyCfg, L::SilergyLines, L::None}, {11, 0, D::None, L::None, L::None},
      {12, 0, D::None, L::None, L::None},       {13, 0, D::None, L::None, L::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "maker " << int(c.maker) << " subtype " << int(c.subtype));
    auto chip = test::ChosenChip();
    chip->Params.ManufacturerIndex = c.maker;
    chip->Params.Subtype = c.subtype;
    // ProtectBits and filled option bytes give each listing some content, so the comparison can
    // tell which routine ran.
    chip->ProtectBits = 1;
    const auto options = test::RandomBytes(OptionImageSize, c.maker);
    std::copy(options.begin(), options.end(), chip->OptionImage.begin());
    EXPECT_EQ(OptionDialogOf(*chip), c.dialog);

    MessageLog log = test::FixedClockLog();
    test::ViewRecorder op;
    // Accepted, so any follow-up listing is written to log.
    AfterOptionDialog(c.dialog, true, *chip, log, op);
    EXPECT_EQ(log.Lines(), ListingLines(c.afterDialog, *chip));

    MessageLog listed = test::FixedClockLog();
    ShowChipOptionData(*chip, listed);
    EXPECT_EQ(listed.Lines(), ListingLines(c.showChipOptionData, *chip));
    // An empty log would also match an empty expected listing, so a listing that is expected must
    // have written something.
    if (c.showChipOptionData != L::None) {
      EXPECT_FALSE(listed.Lines().empty());
    }
  }
}

TEST(OptionButton, ProgramOptionBoxFollowsTheFlagOnlyAfterOk) {
  struct Case {
    OptionDialog dialog;
    bool accepted;
    u8 optionsChanged;
    std::optional<bool> ticked;  // the change to CheckBoxOpt, if any
  } cases[] = {
      {OptionDialog::AC78xOptB, true, 1, true},   {OptionDialog::AC78xOptB, true, 0, false},
      {OptionDialog::AucuCfg, false, 0, std::nullopt}, {OptionDialog::LcmpOpt, false, 1, std::nullopt},
      {OptionDialog::SlgyCfg, true, 1, true},     {OptionDialog::None, true, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.dialog) << " accepted " << c.accepted);
    auto chip = test::ChosenChip();
    chip->OptionsChanged = c.optionsChanged;
    MessageLog log = test::FixedClockLog();
    test::ViewRecorder op;
    const WindowChanges w = AfterOptionDialog(c.dialog, c.accepted, *chip, log, op);
    // No expected tick means no change at all: a refused dialog, or None even when accepted.
    // AC78xOptB accepted with OptionsChanged 0 still gives one change, with the box unticked.
    if (!c.ticked) {
      EXPECT_TRUE(w.empty());
      continue;
    }
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].Name, ctl::CheckBoxOpt);
    EXPECT_EQ(w[0].Checked, c.ticked);
  }
}

// The settings collection reads ProtectBits from the read-protection box: OK shows the
// dialog's protection there, so the next command runs with it.
TEST(OptionButton, SilergyOkShowsItsProtectionInTheReadProtectionBox) {
  // Bits 0 and 2, with OptionsChanged following them: OK gives two changes, and cancel gives none.
  for (const u8 bits : {u8{0}, u8{2}}) {
    SCOPED_TRACE(int(bits));
    auto chip = std::make_unique<ChipModel>();
    test::Choose(*chip, Maker::Silergy, "SA32B14xx");
    chip->ProtectBits = bits;
    chip->OptionsChanged = bits != 0;
    MessageLog log = test::FixedClockLog();
    test::ViewRecorder op;
    const WindowChanges w = AfterOptionDialog(OptionDialog::SlgyCfg, true, *chip, log, op);
    // Only the second change is checked: the read-protection box, ticked exactly when the bits are
    // nonzero.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].Name, ctl::ChkBoxRDP);
    EXPECT_EQ(w[1].Checked, bits != 0);
    EXPECT_TRUE(AfterOptionDialog(OptionDialog::SlgyCfg, false, *chip, log, op).empty());
  }
}

TEST(OptionButton, OptionViewFollowsWhenTheChipHasOptionData) {
  for (const u8 optionCode : {u8{0}, u8{1}}) {
    auto chip = test::ChosenChip();
    chip->Params.ManufacturerIndex = IndexOf(Maker::Aucu);
    // OptionCode 0 or 1 is also the expected number of option views.
    chip->Params.OptionCode = optionCode;
    chip->OptionImage.fill(0x01);
    MessageLog log = test::FixedClockLog();
    test::ViewRecorder op;
    // The dialog is refused, yet the view and the sum still follow, so they depend on OptionCode
    // and not on OK.
    AfterOptionDialog(OptionDialog::AucuCfg, false, *chip, log, op);
    EXPECT_EQ(op.optionViews, optionCode);
    // The 16-bit option sum is computed only when the chip has option data; otherwise it stays 0.
    EXPECT_EQ(chip->Sums.OptionSum16, optionCode ? 256 : 0);
  }
}

// Bit 0 of ProtectBits decides the first line and bit 1 the second; a set bit gives the Off text.
TEST(OptionButton, SilergyProtectionStatusLines) {
  const std::string directOff = "SWD/JTAG直接读取Flash功能已禁止!";
  const std::string directOn = "SWD/JTAG直接读取Flash功能正常!";
  const std::string indirectOff = "SWD/JTAG间接读取Flash功能已禁止!";
  const std::string indirectOn = "SWD/JTAG间接读取Flash功能正常!";
  const struct {
    u8 protectBits;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {Info(directOn), Info(indirectOn)}},
      {1, {Info(directOff), Info(indirectOn)}},
      {2, {Info(directOn), Info(indirectOff)}},
      {3, {Info(directOff), Info(indirectOff)}},
  };
  for (const auto& c : cases) {
    auto chip = test::ChosenChip();
    chip->ProtectBits = c.protectBits;
    MessageLog log = test::FixedClockLog();
    LogSilergyProtection(*chip, log);
    EXPECT_EQ(log.Lines(), c.lines) << int(c.protectBits);
  }
  // The same Chinese texts in both builds.
  for (const TextKey id : {TextId::SlgyDirectReadDisabled, TextId::SlgyDirectReadNormal, TextId::SlgyIndirectReadDisabled,
                           TextId::SlgyIndirectReadNormal}) {
    EXPECT_EQ(TextIn(Language::English, id), TextIn(Language::Chinese, id));
  }
}

}  // namespace
}  // namespace qx
