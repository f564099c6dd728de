/*
 * A dialog for the read protection of a Silergy chip. Each time it is shown, it copies the job's
 * option bytes into edited_ and sets the SWD and CPU read boxes from that copy. OK writes those
 * two boxes back into the copy and accepts. The job is only read, and Cancel leaves the copy as it
 * was when the dialog was shown.
 */
#include "chips/ui/SlgyCfgFrm.h"

#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "ui_SlgyCfgFrm.h"

namespace qx {

TSlgyCfgFrm::TSlgyCfgFrm(const ChipModel& job, QWidget* parent)
    : QDialog(parent), job_(job), ui_(std::make_unique<Ui::TSlgyCfgFrm>()) {
  ui_->setupUi(this);
  setWindowTitle(QText(TextId::SlgyCaption));
  ui_->ChkBoxSWDRD->setText(QText(TextId::SlgySwdRead));
  ui_->ChkBoxCpuRD->setText(QText(TextId::SlgyCpuRead));
  ui_->ChkBoxDisCNT->setText(QText(TextId::SlgyNoDebugger));
  ui_->ChkBoxDnERS->setText(QText(TextId::SlgyInfoReadOnly));
  ui_->BitBtn2->setText(QText(TextId::ButtonOk));
  ui_->BitBtn1->setText(QText(TextId::ButtonCancel));
  connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TSlgyCfgFrm::~TSlgyCfgFrm() = default;

void TSlgyCfgFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// This runs from every showEvent, so a second exec() starts again from the job and does not keep
// the edits from an earlier OK.
void TSlgyCfgFrm::FormShow() {
  edited_ = OptionBytesOf(job_);
  SetControls(SilergyControlsFromChip(edited_));
}

SilergyProtectionControls TSlgyCfgFrm::Controls() const {
  return {ui_->ChkBoxSWDRD->isChecked(), ui_->ChkBoxCpuRD->isChecked()};
}

void TSlgyCfgFrm::SetControls(const SilergyProtectionControls& c) {
  ui_->ChkBoxSWDRD->setChecked(c.NoSwdRead);
  ui_->ChkBoxCpuRD->setChecked(c.NoCpuRead);
}

// The boxes reach edited_ only here, so that copy changes only when the user presses OK.
void TSlgyCfgFrm::BitBtn2Click() {
  WriteSilergyProtection(Controls(), edited_);
  accept();
}

}  // namespace qx
