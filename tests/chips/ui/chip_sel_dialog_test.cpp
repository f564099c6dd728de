/*
 * Drives the Qt chip-selection form, TChipSelForm, with simulated clicks and keys. The form opens
 * on the Silergy models with the maker controls hidden. It reports a maker index and list row
 * through ChipChosen and Edited, and closes on OK only when a row is selected. The tests pass
 * Edited to ConfirmChipSelection to check the resulting chip, starting from a model that already
 * holds an AUCU project.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/chips/ChipTestSupport.h"
#include "tests/chips/ui/DialogTestSupport.h"
#include "chips/ChipSelect.h"
#include "chips/ui/ChipSelForm.h"

namespace qx {
namespace {

using test::Find;
using test::Str;

// The dialog hands back the model chosen; the caller applies it to the job (the family
// select of ConfirmChipSelection), which the dialog itself never touches.
class ChipSelDialog : public ::testing::Test {
 protected:
  // Each test starts from another maker's chip with an object loaded, which a confirmed choice
  // must replace.
  void SetUp() override {
    // A project of another maker was loaded before.
    SelectChip(*chip, IndexOf(Maker::Aucu), "AU302NDF51xx", 1);
    chip->ObjectLoaded = 1;
    chip->OptionImage[7] = 0x12;
  }

  QListWidget* Models(const TChipSelForm& dlg) { return Find<QListWidget>(dlg, "ListBoxCP"); }

  // Built when the fixture is constructed, before SetUp runs.
  std::unique_ptr<ChipModel> chip = test::FreshModel();
};

TEST_F(ChipSelDialog, OpensOnTheSilergyModelsWithoutMakerChoice) {
  TChipSelForm dlg;
  dlg.show();
  EXPECT_EQ(Str(dlg.windowTitle()), "Chip Select Dialog");
  // Narrowed to 426 pixels with the maker column hidden; the list and buttons sit at x 16 and 266.
  EXPECT_EQ(dlg.width(), 426);
  QListWidget* models = Models(dlg);
  ASSERT_EQ(models->count(), 3);
  EXPECT_EQ(Str(models->item(0)->text()), "SA32B16xx");
  EXPECT_EQ(Str(models->item(1)->text()), "SA32B14xx");
  EXPECT_EQ(Str(models->item(2)->text()), "SA32B12xx");
  EXPECT_EQ(models->currentRow(), 0);
  EXPECT_TRUE(models->item(0)->isSelected());
  EXPECT_FALSE(Find<QLabel>(dlg, "LabelMFG")->isVisible());
  EXPECT_FALSE(Find<QListWidget>(dlg, "ListBoxMFG")->isVisible());
  EXPECT_FALSE(Find<QGroupBox>(dlg, "RadioGrpSelMF")->isVisible());
  EXPECT_EQ(models->x(), 16);
  EXPECT_EQ(Find<QLabel>(dlg, "LabelCPS")->x(), 16);
  EXPECT_EQ(Find<QPushButton>(dlg, "BitBtnOK")->x(), 266);
  EXPECT_EQ(Find<QPushButton>(dlg, "BitBtnNO")->x(), 266);
  EXPECT_EQ(dlg.ShownMaker(), IndexOf(Maker::Silergy));
  // Every button and list stays inside the narrowed dialog.
  for (QWidget* w : {static_cast<QWidget*>(models), static_cast<QWidget*>(Find<QPushButton>(dlg, "BitBtnOK"))}) {
    EXPECT_LE(w->geometry().right(), dlg.width());
  }
  // Nothing counts as chosen until OK accepts.
  EXPECT_FALSE(dlg.ChipChosen());
}

TEST_F(ChipSelDialog, OkHandsBackTheSelectedModel) {
  TChipSelForm dlg;
  dlg.show();
  QListWidget* models = Models(dlg);
  // Clicks the centre of row 1 through the real widgets, then clicks OK.
  QTest::mouseClick(models->viewport(), Qt::LeftButton, {}, models->visualItemRect(models->item(1)).center());
  QTest::mouseClick(Find<QPushButton>(dlg, "BitBtnOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.ChipChosen());
  EXPECT_FALSE(dlg.isVisible());
  // The dialog returns only maker and row; the chip is untouched until ConfirmChipSelection.
  EXPECT_EQ(dlg.Edited(), (ChipChoice{IndexOf(Maker::Silergy), 1}));

  ASSERT_TRUE(ConfirmChipSelection(*chip, dlg.Edited()));
  EXPECT_EQ(chip->Params.ManufacturerIndex, IndexOf(Maker::Silergy));
  EXPECT_EQ(chip->ChipName, "SA32B14xx");
  EXPECT_EQ(chip->Params.Subtype, 1);
  // Main and data-flash sizes as the SA32B14xx select sets them.
  EXPECT_EQ(chip->Params.DownloadSize, 0x40000u);
  EXPECT_EQ(chip->Params.EepDownloadSize, 0x20000u);
  EXPECT_EQ(chip->ObjectLoaded, 0);
  EXPECT_EQ(chip->ChipSelected, 1);
}

TEST_F(ChipSelDialog, NoAndTheCloseKeyChooseNothing) {
  for (const bool useKey : {false, true}) {
    TChipSelForm dlg;
    dlg.show();
    // A row is selected, so the test shows that rejection ignores it.
    Models(dlg)->setCurrentRow(2);
    if (useKey) {
      QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
      QTest::mouseClick(Find<QPushButton>(dlg, "BitBtnNO"), Qt::LeftButton);
    }
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.ChipChosen());
  }
}

TEST_F(ChipSelDialog, TheSameModelAgainIsReportedAndItsSelectRunsAgain) {
  SelectChip(*chip, IndexOf(Maker::Silergy), "SA32B16xx", 0);
  chip->ObjectLoaded = 1;
  chip->OptionImage[3] = 0x77;
  TChipSelForm dlg;
  // The caller learns of the choice from exec(), not from a changed name.
  QTimer::singleShot(0, &dlg, [&dlg] { Find<QPushButton>(dlg, "BitBtnOK")->click(); });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_TRUE(dlg.ChipChosen());
  ASSERT_TRUE(ConfirmChipSelection(*chip, dlg.Edited()));
  EXPECT_EQ(chip->ChipName, "SA32B16xx");
  EXPECT_EQ(chip->ObjectLoaded, 0);
  // Confirming the same model reruns its select, which resets the option byte set above and clears
  // ObjectLoaded.
  EXPECT_EQ(chip->OptionImage[3], 0x00);
}

TEST_F(ChipSelDialog, OkWithoutASelectedModelDoesNothing) {
  TChipSelForm dlg;
  dlg.show();
  // With no row selected, OK neither closes the form nor chooses.
  Models(dlg)->clearSelection();
  Find<QPushButton>(dlg, "BitBtnOK")->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.ChipChosen());
  // A model chosen afterwards is taken.
  Models(dlg)->setCurrentRow(2);
  Find<QPushButton>(dlg, "BitBtnOK")->click();
  EXPECT_TRUE(dlg.ChipChosen());
  EXPECT_EQ(dlg.Edited(), (ChipChoice{IndexOf(Maker::Silergy), 2}));
}

TEST_F(ChipSelDialog, OkTakesTheMakerWhoseModelsAreShown) {
  TChipSelForm dlg;
  dlg.show();
  // Switches the shown maker without a click on the hidden maker list; that list's current row
  // follows.
  dlg.ShowVendorModels(IndexOf(Maker::Tea));
  EXPECT_EQ(Models(dlg)->count(), 5);
  EXPECT_EQ(Find<QListWidget>(dlg, "ListBoxMFG")->currentRow(), IndexOf(Maker::Tea));
  Models(dlg)->setCurrentRow(3);
  Find<QPushButton>(dlg, "BitBtnOK")->click();
  EXPECT_EQ(dlg.Edited(), (ChipChoice{IndexOf(Maker::Tea), 3}));
  ASSERT_TRUE(ConfirmChipSelection(*chip, dlg.Edited()));
  EXPECT_EQ(chip->Params.ManufacturerIndex, IndexOf(Maker::Tea));
  EXPECT_EQ(chip->ChipName, "TEA32G5800TLF256");
  EXPECT_EQ(chip->Params.Subtype, 3);

  TChipSelForm other;
  other.show();
  // Maker 200 has no list, so the form falls back to the Silergy models.
  other.ShowVendorModels(200);
  EXPECT_EQ(other.ShownMaker(), IndexOf(Maker::Silergy));
  EXPECT_EQ(Str(Models(other)->item(0)->text()), "SA32B16xx");
}

}  // namespace
}  // namespace qx
