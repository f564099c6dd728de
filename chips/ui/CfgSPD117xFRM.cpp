/*
 * Dialog for the two SPD117x configuration switches. Each show copies the job's option bytes into
 * edited_ and ticks the two boxes from Spd117xControlsFromImage. OK writes the boxes into edited_
 * with WriteSpd117xConfig and accepts.
 */
#include "chips/ui/CfgSPD117xFRM.h"

#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "ui_CfgSPD117xFRM.h"

namespace qx {

TCfgSPD117xFRM::TCfgSPD117xFRM(const ChipModel& job, QWidget* parent)
    : QDialog(parent), job_(job), ui_(std::make_unique<Ui::TCfgSPD117xFRM>()) {
  ui_->setupUi(this);
  // A fixed caption, set once.
  setWindowTitle(QText(TextId::SpdCaption));
  ui_->ChkBoxLckCP->setText(QText(TextId::SpdLockDebug));
  ui_->ChkBoxEnWDT->setText(QText(TextId::SpdStartWatchdog));
  ui_->BitBtnOK->setText(QText(TextId::ButtonOk));
  connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
}

TCfgSPD117xFRM::~TCfgSPD117xFRM() = default;

void TCfgSPD117xFRM::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TCfgSPD117xFRM::FormShow() {
  edited_ = OptionBytesOf(job_);
  SetControls(Spd117xControlsFromImage(edited_));
}

Spd117xConfigControls TCfgSPD117xFRM::Controls() const {
  // The order of the braces is LockDebug, then StartWatchdog, the same fields that SetControls
  // reads.
  return {ui_->ChkBoxLckCP->isChecked(), ui_->ChkBoxEnWDT->isChecked()};
}

void TCfgSPD117xFRM::SetControls(const Spd117xConfigControls& c) {
  ui_->ChkBoxLckCP->setChecked(c.LockDebug);
  ui_->ChkBoxEnWDT->setChecked(c.StartWatchdog);
}

void TCfgSPD117xFRM::BitBtnOKClick() {
  // With only two check boxes there is nothing to validate, so OK accepts straight after writing.
  WriteSpd117xConfig(Controls(), edited_);
  accept();
}

}  // namespace qx
