/*
 * Exercises the offset-address dialog and the S/N constant dialog through their widgets, as a user
 * would, with QTest clicks, typed keys and direct text edits. Each test gets a fresh chip model
 * from MakeChip and a RecordingOperator. A refused input shows up as an entry in op.messages,
 * which the tests count and read. After OK they check result(), whether the dialog is still
 * visible, and what Edited() returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/images/ObjectFileFixture.h"
#include "images/ui/ConfigSNForm.h"
#include "images/ui/FormOfsAddr.h"
#include "tests/support/QtAppEnvironment.h"

namespace qx {
namespace {

// Shared fixture: the chip model and the recording operator that each dialog under test is built
// over.
class Dialogs : public ::testing::Test {
 protected:
  // Declared in the base fixture, so it is destroyed after SnDialog's dlg, which is built over
  // *chip.
  std::unique_ptr<ChipModel> chip = test::MakeChip();
  test::RecordingOperator op;
};

// The edit starts from the dialog's own default and then shows SetPreset's value. When OK is
// clicked, Edited returns the value that was typed.
TEST_F(Dialogs, OfsAddrShowsPresetAndHandsBackTheEdit) {
  TFormOfsAddr dlg(op);
  // Checks that the member pointer and the child found by object name are the same widget.
  ASSERT_EQ(dlg.findChild<QLineEdit*>("EditOfsAddr"), dlg.EditOfsAddr);
  EXPECT_EQ(dlg.EditOfsAddr->text(), "0x00008000");
  dlg.SetPreset(0x08000000);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Set Binary Offset Address");
  EXPECT_EQ(dlg.EditOfsAddr->text(), "0x08000000");
  dlg.EditOfsAddr->setText("0x08004000");
  QTest::mouseClick(dlg.findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Edited(), 0x08004000u);
  EXPECT_TRUE(op.messages.empty());
}

// An unparsable address does not keep the dialog open: it closes as Accepted, leaves Edited at the
// preset and records exactly one message.
TEST_F(Dialogs, OfsAddrBadNumberReportsKeepsPresetAndCloses) {
  TFormOfsAddr dlg(op);
  dlg.SetPreset(0x08000000);
  dlg.show();
  dlg.EditOfsAddr->setText("0x8000G");
  dlg.BitBtnOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Edited(), 0x08000000u);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "'0x8000G' is not a valid integer value");
}

// The S/N constant dialog reads the job and hands back the block OK made (the caller stores
// it).
class SnDialog : public Dialogs {
 protected:
  // Runs the base SetUp first, so the dialog is built over an existing chip and operator and is
  // already shown when each test starts.
  void SetUp() override {
    Dialogs::SetUp();
    dlg = std::make_unique<TConfigSNForm>(*chip, op);
    dlg->show();
  }
  std::unique_ptr<TConfigSNForm> dlg;
};

// Choosing the data-flash area puts its start, 0x08080000, into the address field, and choosing
// main flash puts back 0x08000000. A length limit of 10 fits "0x" plus eight digits.
TEST_F(SnDialog, ShowAndAreaChoiceSetTheAddress) {
  EXPECT_EQ(dlg->windowTitle(), "Config S/N Constant");
  EXPECT_EQ(dlg->AddrEditSN->text(), "0x08000000");
  EXPECT_FALSE(dlg->findChild<QCheckBox*>("ChkBoxSNEndin")->isVisible());
  EXPECT_EQ(dlg->AddrEditSN->maxLength(), 10);
  QTest::mouseClick(dlg->RadioSnEep, Qt::LeftButton);
  EXPECT_EQ(dlg->AddrEditSN->text(), "0x08080000");
  QTest::mouseClick(dlg->RadioSnMain, Qt::LeftButton);
  EXPECT_EQ(dlg->AddrEditSN->text(), "0x08000000");
}

// Clicking the area that is already chosen is no change: the address typed stays.
TEST_F(SnDialog, ClickingTheCheckedAreaAgainKeepsTheTypedAddress) {
  struct Case {
    QRadioButton* area;
    const char* typed;
  };
  // Each case first selects its area, then types an address, then clicks the same checked area
  // again.
  for (const Case c : {Case{dlg->RadioSnMain, "0x08000123"}, Case{dlg->RadioSnEep, "0x08080040"}}) {
    QTest::mouseClick(c.area, Qt::LeftButton);
    dlg->AddrEditSN->setText(c.typed);
    QTest::mouseClick(c.area, Qt::LeftButton);
    EXPECT_EQ(dlg->AddrEditSN->text(), c.typed);
  }
  QTest::mouseClick(dlg->RadioSnMain, Qt::LeftButton);  // a real change sets the area's start
  EXPECT_EQ(dlg->AddrEditSN->text(), "0x08000000");
}

// The message names only the CJK character, so the e-acute before it passed. Edited stays empty
// even though the dialog is accepted.
TEST_F(SnDialog, TextWithACharacterOfNoOneByteFormIsRefused) {
  dlg->EditDataSN->setText(QString::fromUtf8("A\xC3\xA9\xE4\xB8\xAD"));  // A, e acute, a CJK character
  dlg->BitBtnOK->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text,
            "The character \"\xE4\xB8\xAD\" has no one-byte form and cannot be stored as S/N data!");
  EXPECT_FALSE(dlg->Edited().has_value());
}

// Lower-case letters become upper-case as they are typed. The stored bytes 0x41 0x42 0x31 0x32 are
// the ASCII codes of "AB12".
TEST_F(SnDialog, AsciiInMainFlashIsUpperCased) {
  dlg->EditDataSN->setFocus();
  QTest::keyClicks(dlg->EditDataSN, "ab12");
  EXPECT_EQ(dlg->EditDataSN->text(), "AB12");
  dlg->AddrEditSN->setText("0x08000010");
  dlg->BitBtnOK->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->Edited(), (SnConstData{SnArea::MainFlash, 0x08000010, {0x41, 0x42, 0x31, 0x32}}));
}

// In hex format, tokens are split at spaces and each becomes one byte: "3" gives 0x03 and "ABC"
// keeps its last two digits, 0xBC. A "$" prefix is read as hex. The limit is on the start address:
// three bytes from 0x08080FFF pass, while one byte at 0x08081000 is refused.
TEST_F(SnDialog, HexInDataFlashAtItsEndAndRefusedAboveIt) {
  QTest::mouseClick(dlg->RadioSnEep, Qt::LeftButton);
  dlg->RadioFmHex->setChecked(true);
  dlg->EditDataSN->setText("12 3 ABC");
  dlg->AddrEditSN->setText("$08080FFF");
  dlg->BitBtnOK->click();
  EXPECT_EQ(dlg->Edited(), (SnConstData{SnArea::EepFlash, 0x08080FFF, {0x12, 0x03, 0xBC}}));

  dlg->show();  // opening again keeps text and format, resets the area
  EXPECT_EQ(dlg->EditDataSN->text(), "12 3 ABC");
  EXPECT_TRUE(dlg->RadioFmHex->isChecked());
  EXPECT_TRUE(dlg->RadioSnMain->isChecked());
  QTest::mouseClick(dlg->RadioSnEep, Qt::LeftButton);
  dlg->AddrEditSN->setText("0x08081000");
  dlg->EditDataSN->setText("77");
  dlg->BitBtnOK->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "Address is out of Chip Memory!");
  EXPECT_FALSE(dlg->Edited().has_value());
}

// Empty data is the one case here that leaves the dialog visible. A bad address still closes it,
// with a message and no Edited value.
TEST_F(SnDialog, EmptyDataKeepsTheDialogOpenAndBadAddressIsReported) {
  dlg->EditDataSN->clear();
  dlg->BitBtnOK->click();
  EXPECT_TRUE(dlg->isVisible());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "Please input valid Serial No. Data!");

  dlg->EditDataSN->setText("A");
  dlg->AddrEditSN->setText("hello");
  dlg->BitBtnOK->click();
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(op.messages[1].text, "'hello' is not a valid integer value");
  EXPECT_FALSE(dlg->Edited().has_value());
}

}  // namespace
}  // namespace qx
