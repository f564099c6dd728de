// The read-address dialog: what it shows when opened, what OK hands back, and that a bad
// address hands back the values it opened on.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "tests/app/AppTestSupport.h"
#include "tests/support/QtAppEnvironment.h"
#include "app/ReadAddress.h"
#include "app/ui/SetAddressForm.h"
#include "base/Errors.h"

namespace qx {
namespace {

// ReadLengthOf clamps a missing or out-of-range length into 16..1024 and keeps one inside it as
// typed: 2000 becomes 1024, 8 and -5 become 16, no value gives 16, and 100 stays 100 because
// nothing rounds it to a multiple of 16.
TEST(ReadAddressRule, LengthLimitsAndStartAlignment) {
  struct Case {
    std::optional<int> value;
    u16 stored;
  } cases[] = {{100, 100}, {2000, 1024}, {8, 16}, {std::nullopt, 16}, {1024, 1024}, {16, 16}, {-5, 16}};
  for (const Case& c : cases) EXPECT_EQ(ReadLengthOf(c.value), c.stored) << c.value.value_or(-1);

  // ReadRangeFrom skips the leading space and rounds the start down, here 0x20000005 to
  // 0x20000000, while the length of 100 passes through unchanged; ReadStartText then prints the
  // start as eight hex digits.
  const ReadRange range = ReadRangeFrom(" 0x20000005", 100);
  EXPECT_EQ(range, (ReadRange{0x20000000u, 100}));
  EXPECT_EQ(ReadStartText(range), "0x20000000");
  // A non-hex digit makes ReadRangeFrom throw EConvertError instead of returning a partial value.
  EXPECT_THROW(ReadRangeFrom("0x2000000G", 512), EConvertError);
}

// Each test gets a fresh chip model and an operator that records every message it is given.
class ReadAddressDialog : public ::testing::Test {
 protected:
  ChipModel chip;
  test::RecordingOperator op;
};

TEST_F(ReadAddressDialog, FirstUseShowsTheStartUpValuesAndOkKeepsThem) {
  // A fresh ChipModel holds start 0 and length 64, which is what the dialog opens on.
  TSetAddressForm dlg(chip, op);
  EXPECT_EQ(dlg.objectName(), "SetAddressForm");
  for (const char* name : {"LabelAD", "EditAddr", "LabelLL", "SpinEditRD", "BitBtnOK"}) {
    EXPECT_NE(dlg.findChild<QWidget*>(name), nullptr) << name;
  }
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Specify Read Address");
  EXPECT_EQ(dlg.LabelAD->text(), "Set the Start Read Address: ");
  EXPECT_EQ(dlg.LabelLL->text(), "Set the Length to be read: ");
  EXPECT_EQ(dlg.EditAddr->text(), "0x00000000");
  EXPECT_EQ(dlg.SpinEditRD->value(), 64);
  EXPECT_EQ(dlg.SpinEditRD->maximum(), 1024);
  EXPECT_EQ(dlg.SpinEditRD->minimum(), 16);
  EXPECT_EQ(dlg.SpinEditRD->singleStep(), 16);
  EXPECT_EQ(dlg.BitBtnOK->text(), "OK");
  // OK accepts and hides the dialog, and Edited returns the opening values because nothing was
  // typed.
  QTest::mouseClick(dlg.BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Edited(), (ReadRange{0, 64}));
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ReadAddressDialog, OkStoresTheTypedValues) {
  TSetAddressForm dlg(chip, op);
  dlg.show();
  dlg.EditAddr->clear();
  QTest::keyClicks(dlg.EditAddr, "0x20000005");
  dlg.SpinEditRD->selectAll();
  QTest::keyClicks(dlg.SpinEditRD, "100");
  dlg.BitBtnOK->click();
  EXPECT_EQ(dlg.Edited(), (ReadRange{0x20000000u, 100}));
  // Edited only reports the typed range; the chip changes when PutReadRange stores it.
  EXPECT_EQ(chip.ReadStart, 0u);  // the job is only read

  PutReadRange(dlg.Edited(), chip);
  // The second dialog opens on the aligned start, not on the typed 0x20000005.
  TSetAddressForm again(chip, op);  // a new dialog each time shows the stored values
  again.show();
  EXPECT_EQ(again.EditAddr->text(), "0x20000000");
  EXPECT_EQ(again.SpinEditRD->value(), 100);
}

TEST_F(ReadAddressDialog, BadAddressIsReportedClosesAndKeepsBothValues) {
  chip.ReadStart = 0x100;
  chip.ReadLength = 32;
  TSetAddressForm dlg(chip, op);
  dlg.show();
  // The length of 512 is valid, yet a bad address makes OK hand back both opening values, 0x100
  // and 32, not just the old address.
  dlg.EditAddr->setText("0x1000z");
  dlg.SpinEditRD->setValue(512);
  dlg.BitBtnOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "'0x1000z' is not a valid integer value");
  EXPECT_EQ(dlg.Edited(), (ReadRange{0x100u, 32}));
}

TEST_F(ReadAddressDialog, ClosingWithoutOkEndsRejected) {
  TSetAddressForm dlg(chip, op);
  dlg.show();
  dlg.EditAddr->setText("0x300");
  dlg.SpinEditRD->setValue(256);
  // Escape rejects the dialog whatever was typed, so no value is checked here.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace qx
