/*
 * Drives the option-byte and protection dialogs of several chip makers through their widgets,
 * which are looked up by object name. Each test selects a chip through the fixture, which also
 * copies the chip's option image into defaults. Most tests then open one dialog to check what it
 * shows and cancel it, and build a second, fresh dialog on the same model to edit and accept.
 * Results are read from the dialog's Edited() copy, never from the model. The dialogs given the
 * fixture's RecordingOperator report bad input into op.messages.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "tests/chips/ChipTestSupport.h"
#include "tests/chips/ui/DialogTestSupport.h"
#include "chips/ChipSelect.h"
#include "chips/ui/AC784xOpbFrm.h"
#include "chips/ui/AC78xOptBForm.h"
#include "chips/ui/AUCUxCfgForm.h"
#include "chips/ui/CfgLCMPxOptForm.h"
#include "chips/ui/CfgSPD117xFRM.h"
#include "chips/ui/SlgyCfgFrm.h"
#include "tests/support/RecordingOperator.h"

namespace qx {
namespace {

using test::Find;
using test::Str;

class OptionDialog : public ::testing::Test {
 protected:
  // Selects variant 0 of the named chip for the maker's index, then copies the resulting option
  // image into defaults; tests that compare against defaults must call this first, since defaults
  // holds zeros until then.
  void Select(Maker maker, std::string_view name) {
    SelectChip(*chip, IndexOf(maker), name, 0);
    defaults = chip->OptionImage;
  }
  // Sends a real left-button click to the named QPushButton, so the button's own signal handling
  // runs as it would for a user.
  void Click(const QDialog& dlg, const char* button) {
    QTest::mouseClick(Find<QPushButton>(dlg, button), Qt::LeftButton);
  }

  // Each test gets a fresh model, so edits made by one test's dialogs cannot reach another test.
  std::unique_ptr<ChipModel> chip = test::FreshModel();
  std::array<u8, OptionImageSize> defaults{};
  // Collects the messages raised by the AC78x and AC784x dialogs, the only ones built with it;
  // each test starts with it empty.
  test::RecordingOperator op;
};

TEST_F(OptionDialog, AC78xShowsTheImageCancelsAndWritesEdits) {
  Select(Maker::AutoChip, "AC78013xDxx");
  {
    TAC78xOptBForm dlg(*chip, op);
    dlg.show();
    EXPECT_EQ(Str(dlg.windowTitle()), "Config Data Wizard --- AC78013xDxx");
    EXPECT_EQ(Find<QComboBox>(dlg, "ComBoxROP")->currentIndex(), 0);
    EXPECT_EQ(Str(Find<QLabel>(dlg, "PanelROP")->text()), "0xFFAC");
    EXPECT_EQ(Str(Find<QLabel>(dlg, "PanelWDT")->text()), "0xFFFF");
    for (const char* name : {"EditERP0", "EditERP1", "EditERP2", "EditERP3", "EditUSER0", "EditUser1"}) {
      EXPECT_EQ(Str(Find<QLineEdit>(dlg, name)->text()), "0xFFFF") << name;
    }
    // Changing the combo updates the PanelROP label at once, before any OK.
    Find<QComboBox>(dlg, "ComBoxROP")->setCurrentIndex(1);
    EXPECT_EQ(Str(Find<QLabel>(dlg, "PanelROP")->text()), "0xFF00");
    Click(dlg, "BitBtnNG");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TAC78xOptBForm dlg(*chip, op);
  dlg.show();
  // This is a fresh dialog, so the cancelled ROP change above plays no part.
  Find<QComboBox>(dlg, "ComBoxWDT")->setCurrentIndex(1);
  EXPECT_EQ(Str(Find<QLabel>(dlg, "PanelWDT")->text()), "0xFF33");
  Find<QLineEdit>(dlg, "EditERP0")->setText("0x1234");
  Click(dlg, "BitBtnOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const OptionBytes& edited = dlg.Edited();
  // The checked bytes come in complement pairs: 0x33 with 0xCC (0x33 + 0xCC = 0xFF), and for the
  // entered 0x1234 the low byte 0x34 at 8 with 0xED, the complement of the high byte 0x12, at 11.
  EXPECT_EQ(edited.OptionImage[4], 0x33);
  EXPECT_EQ(edited.OptionImage[6], 0xCC);
  EXPECT_EQ(edited.OptionImage[8], 0x34);
  EXPECT_EQ(edited.OptionImage[11], 0xED);
  EXPECT_EQ(edited.OptionsChanged, 1);
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(OptionDialog, AC78xBadFieldKeepsTheDialogOpenAndTheImage) {
  Select(Maker::AutoChip, "AC7811QJxx");
  TAC78xOptBForm dlg(*chip, op);
  dlg.show();
  Find<QComboBox>(dlg, "ComBoxROP")->setCurrentIndex(1);
  Find<QLineEdit>(dlg, "EditERP0")->setText("0x1234");
  // EditERP2 is made invalid while the ROP combo and EditERP0 carry valid edits, to show that the
  // failed OK writes none of them.
  QLineEdit* bad = Find<QLineEdit>(dlg, "EditERP2");
  bad->setText("0x12G4");
  // The failed OK leaves the dialog open, reports exactly one message naming the bad text, moves
  // focus to the bad field, and leaves Edited() equal to defaults with OptionsChanged still 0.
  Click(dlg, "BitBtnOK");
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "'0x12G4' is not a valid integer value");
  EXPECT_EQ(dlg.focusWidget(), bad);
  EXPECT_EQ(dlg.Edited().OptionImage, defaults);
  EXPECT_EQ(dlg.Edited().OptionsChanged, 0);
  // Mended, the same OK goes through.
  bad->setText("0x0001");
  Click(dlg, "BitBtnOK");
  EXPECT_FALSE(dlg.isVisible());
  // The edits made before the failed click are still in the controls, so they take effect now
  // together with the mended field.
  EXPECT_EQ(dlg.Edited().OptionImage[0], 0x00);
  EXPECT_EQ(dlg.Edited().OptionImage[16], 0x01);
}

TEST_F(OptionDialog, AC784xShowsTheImageCancelsAndWrites) {
  Select(Maker::AutoChip, "AC78409xGxx");
  // The flag starts at 1, so the last check only shows that an accepted edit leaves it at 1.
  chip->OptionsChanged = 1;
  {
    TAC784xOpbFrm dlg(*chip, op);
    dlg.show();
    EXPECT_EQ(Str(dlg.windowTitle()), "Config Data Wizard --- AC78409xGxx");
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxROP4X")->isChecked());
    EXPECT_EQ(Str(Find<QLineEdit>(dlg, "EditPWRP1")->text()), "0xFFFF");
    EXPECT_EQ(Str(Find<QLineEdit>(dlg, "EditPWRP2")->text()), "0xFFFF");
    EXPECT_EQ(Str(Find<QLineEdit>(dlg, "EditDWRP")->text()), "0xFF");
    // The length limits fit the shown texts: six characters for a 16-bit field such as 0xFFFF, and
    // four for the byte field 0xFF.
    EXPECT_EQ(Find<QLineEdit>(dlg, "EditPWRP1")->maxLength(), 6);
    EXPECT_EQ(Find<QLineEdit>(dlg, "EditDWRP")->maxLength(), 4);
    Find<QCheckBox>(dlg, "ChkBoxROP4X")->setChecked(true);
    Click(dlg, "BitBtnNG");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TAC784xOpbFrm dlg(*chip, op);
  dlg.show();
  // A '$' prefix is accepted: the second OK stores 0x07 from this field at 132, and only the '-'
  // below is reported.
  Find<QLineEdit>(dlg, "EditDWRP")->setText("$7");
  Find<QLineEdit>(dlg, "EditPWRP2")->setText("-");
  // The one bad field is reported once and nothing is written, even though EditDWRP already held a
  // valid value.
  Click(dlg, "BitBtnOK");
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "'-' is not a valid integer value");
  EXPECT_EQ(dlg.Edited().OptionImage, defaults);
  Find<QLineEdit>(dlg, "EditPWRP2")->setText("0xFFFF");
  Click(dlg, "BitBtnOK");
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Edited().OptionImage[132], 0x07);
  EXPECT_EQ(dlg.Edited().OptionsChanged, 1);
}

TEST_F(OptionDialog, AucuShowsLockedBoxesCancelsAndWrites) {
  Select(Maker::Aucu, "AU301LDF51xx");
  // A non-0xFF byte at 20 makes the dialog show ChkBoxDnJTAG checked and disabled; the accepted
  // dialog below writes 0xFF there again.
  chip->OptionImage[20] = 0xFE;
  {
    TAUCUxCfgForm dlg(*chip);
    dlg.show();
    EXPECT_EQ(Str(dlg.windowTitle()), "Config Setting ");
    EXPECT_TRUE(Find<QCheckBox>(dlg, "ChkBoxDnJTAG")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxDnJTAG")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxDnRGN1")->isEnabled());
    for (const char* name : {"ChkBoxLFC", "ChkBoxDnURT0", "ChkBoxDnURT1", "ChkBoxDnURT2", "ChkBoxDnBOT"}) {
      EXPECT_FALSE(Find<QCheckBox>(dlg, name)->isChecked()) << name;
      EXPECT_TRUE(Find<QCheckBox>(dlg, name)->isEnabled()) << name;
    }
    Find<QCheckBox>(dlg, "ChkBoxDnURT1")->setChecked(true);
    Click(dlg, "BitBtn1");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TAUCUxCfgForm dlg(*chip);
  dlg.show();
  // Uses click() rather than setChecked(), so the box's clicked signal fires as it would for a
  // user; the accepted result holds 0xFD at 16.
  Find<QCheckBox>(dlg, "ChkBoxDnURT1")->click();
  Click(dlg, "BitBtn2");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Edited().OptionImage[16], 0xFD);
  EXPECT_EQ(dlg.Edited().OptionImage[20], 0xFF);
  EXPECT_EQ(dlg.Edited().OptionsChanged, 1);
}

TEST_F(OptionDialog, LcmpOpeningAndCancelKeepTheFlagAndOkWritesTheControls) {
  Select(Maker::Lcm, "LCM32F037K8xx");
  chip->OptionsChanged = 1;  // a project asks for option programming
  {
    TCfgLCMPxOptForm dlg(*chip);
    dlg.show();
    // Opening the dialog alone leaves the flag the project set.
    EXPECT_EQ(dlg.Edited().OptionsChanged, 1);
    EXPECT_EQ(Str(dlg.windowTitle()), "LCM32F037K8xx Option Byte Setup");
    EXPECT_EQ(Find<QComboBox>(dlg, "ComBoxBOT0")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>(dlg, "ComBoxBTSEL")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(dlg, "ComBoxWDG")->currentIndex(), 1);
    EXPECT_EQ(Find<QSpinBox>(dlg, "SpinEditDAT1")->value(), 255);
    EXPECT_EQ(Find<QTabWidget>(dlg, "PageControl1")->count(), 4);
    EXPECT_EQ(Str(Find<QTabWidget>(dlg, "PageControl1")->tabText(2)), "WRP2 写保护");
    // Checks thirty-two write-protect boxes, named ChkBoxWRP followed by a page 0 to 3 and a bit 0
    // to 7 (e.g. ChkBoxWRP27); all of them start unchecked.
    for (int n = 0; n < 4; ++n) {
      for (int k = 0; k < 8; ++k) {
        const std::string name = "ChkBoxWRP" + std::to_string(n) + std::to_string(k);
        EXPECT_FALSE(Find<QCheckBox>(dlg, name.c_str())->isChecked()) << name;
      }
    }
    // Samples four of the twelve RDP combos (0 to 9, then A and B); each offers two choices, with
    // the second one selected.
    for (const char* name : {"ComBoxRDP0", "ComBoxRDP9", "ComBoxRDPA", "ComBoxRDPB"}) {
      ASSERT_EQ(Find<QComboBox>(dlg, name)->count(), 2) << name;
      EXPECT_EQ(Find<QComboBox>(dlg, name)->currentIndex(), 1) << name;
    }
    Find<QCheckBox>(dlg, "ChkBoxWRP00")->setChecked(true);
    Click(dlg, "BitBtnNG");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TCfgLCMPxOptForm dlg(*chip);
  dlg.show();
  Find<QCheckBox>(dlg, "ChkBoxWRP00")->setChecked(true);
  Find<QSpinBox>(dlg, "SpinEditDAT0")->setValue(0x12);
  // Switches all twelve RDP combos to their first choice; the accepted image then holds 0xAA at 16
  // and 0x55 at 39.
  for (const char* s : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B"}) {
    Find<QComboBox>(dlg, (std::string("ComBoxRDP") + s).c_str())->setCurrentIndex(0);
  }
  Click(dlg, "BitBtnOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const OptionBytes& edited = dlg.Edited();
  // The spin value 0x12 lands at 2, with its complement 0xED at 3; with ChkBoxWRP00 checked, byte
  // 8 reads 0xFE, with its complement 0x01 at 9.
  EXPECT_EQ(edited.OptionImage[2], 0x12);
  EXPECT_EQ(edited.OptionImage[3], 0xED);
  EXPECT_EQ(edited.OptionImage[8], 0xFE);
  EXPECT_EQ(edited.OptionImage[9], 0x01);
  EXPECT_EQ(edited.OptionImage[16], 0xAA);
  EXPECT_EQ(edited.OptionImage[39], 0x55);
  EXPECT_EQ(edited.OptionsChanged, 1);
}

TEST_F(OptionDialog, LcmpDataFieldsHoldOneByte) {
  Select(Maker::Lcm, "LCP037BTxxx");
  TCfgLCMPxOptForm dlg(*chip);
  dlg.show();
  QSpinBox* data = Find<QSpinBox>(dlg, "SpinEditDAT2");
  // QSpinBox clamps setValue to its range, so 256 reads back as 255 and -1 as 0: the field holds
  // exactly one byte.
  data->setValue(256);
  EXPECT_EQ(data->value(), 255);
  data->setValue(-1);
  EXPECT_EQ(data->value(), 0);
}

TEST_F(OptionDialog, SilergyProtectionCancelsAndWritesProtectBits) {
  Select(Maker::Silergy, "SA32B16xx");
  // ProtectBits 2 shows ChkBoxCpuRD checked and ChkBoxSWDRD clear; checking SWDRD below yields 3,
  // so SWDRD adds 1 to the 2 already there.
  chip->ProtectBits = 2;
  {
    TSlgyCfgFrm dlg(*chip);
    dlg.show();
    EXPECT_EQ(Str(dlg.windowTitle()), "Silergy Chip Protection Setup");
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxSWDRD")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dlg, "ChkBoxCpuRD")->isChecked());
    // For this chip these two boxes are shown but cannot be changed.
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxDisCNT")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dlg, "ChkBoxDnERS")->isEnabled());
    Find<QCheckBox>(dlg, "ChkBoxCpuRD")->setChecked(false);
    Click(dlg, "BitBtn1");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TSlgyCfgFrm dlg(*chip);
  dlg.show();
  Find<QCheckBox>(dlg, "ChkBoxSWDRD")->setChecked(true);
  Click(dlg, "BitBtn2");
  EXPECT_EQ(dlg.Edited().ProtectBits, 3);
  EXPECT_EQ(dlg.Edited().OptionsChanged, 1);
}

TEST_F(OptionDialog, Spd117xHasOnlyOkAndTheCloseBoxChangesNothing) {
  Select(Maker::Spintrol, "SPD1179DPW48");
  {
    TCfgSPD117xFRM dlg(*chip);
    dlg.show();
    EXPECT_EQ(Str(dlg.windowTitle()), "SPD117x Chip Configuration");
    EXPECT_EQ(Str(Find<QCheckBox>(dlg, "ChkBoxLckCP")->text()), "Lock Chip Debug Interface");
    // BitBtnOK is the only button, so the dialog can be cancelled only through Escape, which
    // QDialog maps to reject().
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 1);
    Find<QCheckBox>(dlg, "ChkBoxLckCP")->setChecked(true);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }

  TCfgSPD117xFRM dlg(*chip);
  dlg.show();
  // After OK, bytes 4 and 7 hold 0x33 and byte 0 stays 0xFF, yet OptionsChanged stays 0, unlike
  // the other dialogs' accepted edits.
  Find<QCheckBox>(dlg, "ChkBoxEnWDT")->setChecked(true);
  Click(dlg, "BitBtnOK");
  EXPECT_EQ(dlg.Edited().OptionImage[4], 0x33);
  EXPECT_EQ(dlg.Edited().OptionImage[7], 0x33);
  EXPECT_EQ(dlg.Edited().OptionImage[0], 0xFF);
  EXPECT_EQ(dlg.Edited().OptionsChanged, 0);
}

}  // namespace
}  // namespace qx
