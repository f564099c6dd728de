/*
 * Dialog for AC784x option bytes. Each time it is shown, it copies the job's option bytes into
 * edited_, turns them into control values with AC784xControlsFromImage and fills the widgets. OK
 * reads the widgets back into AC784xOptionControls and hands them to WriteAC784xOptions with
 * edited_. If that call returns an error, it is shown against the three edit boxes and the dialog
 * stays open; otherwise the dialog is accepted. Cancel rejects at once.
 */
#include "chips/ui/AC784xOpbFrm.h"

#include "chips/ui/FieldErrorBox.h"
#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "ui_AC784xOpbFrm.h"

namespace qx {

TAC784xOpbFrm::TAC784xOpbFrm(const ChipModel& job, Operator& op, QWidget* parent)
    : QDialog(parent), job_(job), op_(op), ui_(std::make_unique<Ui::TAC784xOpbFrm>()) {
  ui_->setupUi(this);
  ui_->ChkBoxROP4X->setText(QText(TextId::AC784xRopBox));
  // The two PWRP edit boxes are labelled for the ranges 0..15 and 16..31.
  ui_->Label3->setText(Q(Tx(TextId::AC784xPwrpLabel, 0, 15)));
  ui_->Label4->setText(Q(Tx(TextId::AC784xPwrpLabel, 16, 31)));
  ui_->Label5->setText(QText(TextId::AC784xDwrpLabel));
  ui_->BitBtnOK->setText(QText(TextId::ButtonOk));
  ui_->BitBtnNG->setText(QText(TextId::ButtonCancel));
  connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  // Cancel goes straight to reject, without touching edited_.
  connect(ui_->BitBtnNG, &QPushButton::clicked, this, &QDialog::reject);
}

TAC784xOpbFrm::~TAC784xOpbFrm() = default;

// FormShow runs before the base show handler, so every showing re-reads the job. An edit left in
// edited_ by an earlier OK is replaced unless it was copied into the job in between.
void TAC784xOpbFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TAC784xOpbFrm::FormShow() {
  setWindowTitle(Q(Tx(TextId::OptWizardCaption, job_.ChipName)));
  edited_ = OptionBytesOf(job_);
  SetControls(AC784xControlsFromImage(edited_));
}

AC784xOptionControls TAC784xOpbFrm::Controls() const {
  AC784xOptionControls c;
  c.ReadProtect = ui_->ChkBoxROP4X->isChecked();
  // The order PWRP1, PWRP2, DWRP must match the indices used in SetControls and the widget list
  // given to ShowFieldError.
  c.Fields = {S(ui_->EditPWRP1->text()), S(ui_->EditPWRP2->text()), S(ui_->EditDWRP->text())};
  return c;
}

void TAC784xOpbFrm::SetControls(const AC784xOptionControls& c) {
  ui_->ChkBoxROP4X->setChecked(c.ReadProtect);
  ui_->EditPWRP1->setText(Q(c.Fields[0]));
  ui_->EditPWRP2->setText(Q(c.Fields[1]));
  ui_->EditDWRP->setText(Q(c.Fields[2]));
}

void TAC784xOpbFrm::BitBtnOKClick() {
  // If there is no error, accept is reached; an error stops here and leaves the dialog open.
  if (const auto error = WriteAC784xOptions(Controls(), edited_)) {
    ShowFieldError(op_, *error, {ui_->EditPWRP1, ui_->EditPWRP2, ui_->EditDWRP});
    return;
  }
  accept();
}

}  // namespace qx
