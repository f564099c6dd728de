/*
 * Fills the dialog from the job's read range each time it is shown and parses OK's input back into
 * Edited.
 */
#include "app/ui/SetAddressForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/ReadAddress.h"
#include "base/Errors.h"
#include "images/NumberText.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "texts/WindowTexts.h"
#include "ui_SetAddressForm.h"

namespace qx {

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

TSetAddressForm::TSetAddressForm(const ChipModel& job, Operator& op, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SetAddressForm>()), job_(job), op_(op) {
  // The widget pointers below are valid only after setupUi has built the widgets.
  ui_->setupUi(this);
  LabelAD = ui_->LabelAD;
  EditAddr = ui_->EditAddr;
  LabelLL = ui_->LabelLL;
  SpinEditRD = ui_->SpinEditRD;
  BitBtnOK = ui_->BitBtnOK;
  setWindowTitle(Q(Text(TextId::ReadAddressCaption)));
  BitBtnOK->setText(Q(Text(TextId::ButtonOk)));
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
}

TSetAddressForm::~TSetAddressForm() = default;

// The dialog is refilled on every show, so reopening it starts again from the job's range and
// drops earlier input.
void TSetAddressForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TSetAddressForm::FormShow() {
  // edited_ starts as the job's range, so a failed parse at OK leaves exactly these values.
  edited_ = ReadRangeOf(job_);
  SpinEditRD->setMaximum(ReadLengthMax);
  SpinEditRD->setValue(edited_.Length);
  LabelAD->setText(Q(Text(TextId::ReadAddressStartLabel)));
  LabelLL->setText(Q(Text(TextId::ReadAddressLengthLabel)));
  EditAddr->setText(Q(ReadStartText(edited_)));
}

void TSetAddressForm::BitBtnOKClick() {
  setResult(QDialog::Accepted);
  try {
    // If either conversion throws EConvertError, edited_ is not assigned and keeps what FormShow
    // put in it.
    edited_ = ReadRangeFrom(EditAddr->text().toStdString(), TryStrToInt(SpinEditRD->cleanText().toStdString()));
  } catch (const EConvertError& e) {
    // The error is reported through the operator, and the dialog still closes as accepted on the
    // next line.
    op_.Ask(MsgKind::Error, e.what(), MsgButtons::Ok);
  }
  accept();
}

}  // namespace qx
