/*
 * Dialog for LCM option bytes. The constructor gathers the user, data, write-protect and
 * read-protect widgets into arrays, some by object name, and SetCaptions then fills their texts
 * and items. Each show copies the job's option bytes into edited_ and sets every array from
 * LcmpControlsFromImage. Controls and SetControls walk the same arrays in the same order. OK
 * writes them into edited_ with WriteLcmpOptions and accepts, and NG rejects.
 */
#include "chips/ui/CfgLCMPxOptForm.h"

#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "ui_CfgLCMPxOptForm.h"

namespace qx {
namespace {

// Read-protection boxes are numbered 0..9, A, B in the form.
QString RdpSuffix(std::size_t i) { return QString::number(static_cast<int>(i), 16).toUpper(); }

}  // namespace

TCfgLCMPxOptForm::TCfgLCMPxOptForm(const ChipModel& job, QWidget* parent)
    : QDialog(parent), job_(job), ui_(std::make_unique<Ui::TCfgLCMPxOptForm>()) {
  ui_->setupUi(this);
  // Index b here is User[b]; SetCaptions treats the first three entries as the boot boxes and
  // fills WDG on its own.
  user_ = {ui_->ComBoxBOT0, ui_->ComBoxBOT1, ui_->ComBoxBTSEL, ui_->ComBoxWDG};
  data_ = {ui_->SpinEditDAT0, ui_->SpinEditDAT1, ui_->SpinEditDAT2};
  for (std::size_t n = 0; n < LcmpWrpRegisters; ++n) {
    for (std::size_t k = 0; k < 8; ++k) {
      // Check boxes are found by the name ChkBoxWRP followed by the register and bit in decimal,
      // so n=2 and k=5 gives "ChkBoxWRP25". Every such name must exist in the form, because the
      // later loops use these pointers without checking them.
      wrp_[n][k] = findChild<QCheckBox*>(QStringLiteral("ChkBoxWRP%1%2").arg(n).arg(k));
    }
  }
  for (std::size_t i = 0; i < LcmpRdpBytes; ++i) {
    // Read-protect boxes use a hex suffix, so i=10 gives "ComBoxRDPA"; here too each name must
    // exist.
    rdp_[i] = findChild<QComboBox*>(QStringLiteral("ComBoxRDP") + RdpSuffix(i));
  }
  // This call must come after the arrays are filled, because SetCaptions adds items through them.
  SetCaptions();
  connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(ui_->BitBtnNG, &QPushButton::clicked, this, [this] { BitBtnNGClick(); });
}

TCfgLCMPxOptForm::~TCfgLCMPxOptForm() = default;

void TCfgLCMPxOptForm::SetCaptions() {
  ui_->LabelBOT0->setText(QText(TextId::LcmpBoot0Label));
  ui_->LabelBOT1->setText(QText(TextId::LcmpBoot1Label));
  ui_->LabelBTSEL->setText(QText(TextId::LcmpBootSelLabel));
  ui_->LabelWDG->setText(QText(TextId::LcmpWdgLabel));
  // Each of the first three user boxes gets two items, made from its entry text with 0 and then 1;
  // the combo box index then equals that value.
  const TextKey entries[] = {TextId::LcmpBoot0Entry, TextId::LcmpBoot1Entry, TextId::LcmpBootSelEntry};
  for (std::size_t b = 0; b < 3; ++b) {
    for (int v = 0; v < 2; ++v) user_[b]->addItem(Q(Tx(entries[b], v)));
  }
  ui_->ComBoxWDG->addItem(QText(TextId::LcmpWdgHardware));
  ui_->ComBoxWDG->addItem(QText(TextId::LcmpWdgSoftware));
  QLabel* const dataLabels[] = {ui_->LabelDAT0, ui_->LabelDAT1, ui_->LabelDAT2};
  for (int i = 0; i < 3; ++i) dataLabels[i]->setText(Q(Tx(TextId::LcmpDataLabel, i)));
  for (std::size_t n = 0; n < LcmpWrpRegisters; ++n) {
    // Tab n is labelled for WRP register n, so the tab order in PageControl1 must follow the
    // register order.
    ui_->PageControl1->setTabText(static_cast<int>(n), Q(Tx(TextId::LcmpWrpTab, n)));
    for (std::size_t k = 0; k < 8; ++k) wrp_[n][k]->setText(Q(Tx(TextId::LcmpWrpBox, n, k)));
  }
  for (std::size_t i = 0; i < LcmpRdpBytes; ++i) {
    // The label is found with the same hex suffix as its combo box and must exist too.
    findChild<QLabel*>(QStringLiteral("LabelRDP") + RdpSuffix(i))->setText(Q(Tx(TextId::LcmpRdpLabel, i)));
    // Item 0 is the off entry and item 1 the on entry, so ReadProtect[i] holds 0 or 1.
    rdp_[i]->addItem(QText(TextId::LcmpRdpOffEntry));
    rdp_[i]->addItem(QText(TextId::LcmpRdpOnEntry));
  }
  ui_->BitBtnOK->setText(QText(TextId::ButtonOk));
  ui_->BitBtnNG->setText(QText(TextId::ButtonCancel));
}

void TCfgLCMPxOptForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The caption carries the chip name, so it is set on each show rather than in the constructor.
void TCfgLCMPxOptForm::FormShow() {
  setWindowTitle(Q(Tx(TextId::LcmpCaption, job_.ChipName)));
  edited_ = OptionBytesOf(job_);
  SetControls(LcmpControlsFromImage(edited_));
}

LcmpOptionControls TCfgLCMPxOptForm::Controls() const {
  LcmpOptionControls c;
  // The array sizes LcmpUserBits, LcmpDataBytes, LcmpWrpRegisters and LcmpRdpBytes bound the
  // loops, the same as in SetControls.
  for (std::size_t b = 0; b < LcmpUserBits; ++b) c.User[b] = user_[b]->currentIndex();
  for (std::size_t i = 0; i < LcmpDataBytes; ++i) c.Data[i] = data_[i]->value();
  for (std::size_t n = 0; n < LcmpWrpRegisters; ++n) {
    for (std::size_t k = 0; k < 8; ++k) c.WriteProtect[n][k] = wrp_[n][k]->isChecked();
  }
  for (std::size_t i = 0; i < LcmpRdpBytes; ++i) c.ReadProtect[i] = rdp_[i]->currentIndex();
  return c;
}

void TCfgLCMPxOptForm::SetControls(const LcmpOptionControls& c) {
  for (std::size_t b = 0; b < LcmpUserBits; ++b) user_[b]->setCurrentIndex(c.User[b]);
  for (std::size_t i = 0; i < LcmpDataBytes; ++i) data_[i]->setValue(c.Data[i]);
  for (std::size_t n = 0; n < LcmpWrpRegisters; ++n) {
    for (std::size_t k = 0; k < 8; ++k) wrp_[n][k]->setChecked(c.WriteProtect[n][k]);
  }
  for (std::size_t i = 0; i < LcmpRdpBytes; ++i) rdp_[i]->setCurrentIndex(c.ReadProtect[i]);
}

void TCfgLCMPxOptForm::BitBtnOKClick() {
  // No control can hold text that fails to convert, so the result is written and the dialog
  // accepted at once.
  WriteLcmpOptions(Controls(), edited_);
  accept();
}

void TCfgLCMPxOptForm::BitBtnNGClick() { reject(); }

}  // namespace qx
