/*
 * Dialog for AUCU configuration bytes, made only of check boxes. Each show copies the job's option
 * bytes into edited_ and ticks the boxes from AucuControlsFromImage. OK reads the seven boxes,
 * writes them into edited_ with WriteAucuConfig and accepts. Cancel rejects without writing.
 */
#include "chips/ui/AUCUxCfgForm.h"

#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "ui_AUCUxCfgForm.h"

namespace qx {

TAUCUxCfgForm::TAUCUxCfgForm(const ChipModel& job, QWidget* parent)
    : QDialog(parent), job_(job), ui_(std::make_unique<Ui::TAUCUxCfgForm>()) {
  ui_->setupUi(this);
  // The caption is a fixed text without the chip name, unlike the AC78x and LCM dialogs, so it is
  // set once here rather than on each show.
  setWindowTitle(QText(TextId::AucuCfgCaption));
  ui_->ChkBoxLFC->setText(QText(TextId::AucuLifeCycle));
  // The three UART boxes are numbered 0, 1 and 2 in their captions, matching NoUart0..NoUart2.
  ui_->ChkBoxDnURT0->setText(Q(Tx(TextId::AucuDisableUart, 0)));
  ui_->ChkBoxDnURT1->setText(Q(Tx(TextId::AucuDisableUart, 1)));
  ui_->ChkBoxDnURT2->setText(Q(Tx(TextId::AucuDisableUart, 2)));
  ui_->ChkBoxDnJTAG->setText(QText(TextId::AucuDisableJtag));
  ui_->ChkBoxDnBOT->setText(QText(TextId::AucuDisableBoot));
  ui_->ChkBoxDnRGN1->setText(QText(TextId::AucuLockRgn1));
  ui_->BitBtn2->setText(QText(TextId::ButtonOk));
  ui_->BitBtn1->setText(QText(TextId::ButtonCancel));
  connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TAUCUxCfgForm::~TAUCUxCfgForm() = default;

void TAUCUxCfgForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Runs on every show, so re-opening the dialog discards ticks left by an earlier OK unless the job
// was updated in between.
void TAUCUxCfgForm::FormShow() {
  edited_ = OptionBytesOf(job_);
  SetControls(AucuControlsFromImage(edited_));
}

AucuConfigControls TAUCUxCfgForm::Controls() const {
  AucuConfigControls c;
  c.LifeCycle = ui_->ChkBoxLFC->isChecked();
  c.NoUart0 = ui_->ChkBoxDnURT0->isChecked();
  c.NoUart1 = ui_->ChkBoxDnURT1->isChecked();
  c.NoUart2 = ui_->ChkBoxDnURT2->isChecked();
  c.NoJtag = ui_->ChkBoxDnJTAG->isChecked();
  // ChkBoxDnBOT is stored as NoUart0Boot; SetControls reads the same field back.
  c.NoUart0Boot = ui_->ChkBoxDnBOT->isChecked();
  c.LockRgn1 = ui_->ChkBoxDnRGN1->isChecked();
  return c;
}

void TAUCUxCfgForm::SetControls(const AucuConfigControls& c) {
  ui_->ChkBoxLFC->setChecked(c.LifeCycle);
  ui_->ChkBoxDnURT0->setChecked(c.NoUart0);
  ui_->ChkBoxDnURT1->setChecked(c.NoUart1);
  ui_->ChkBoxDnURT2->setChecked(c.NoUart2);
  ui_->ChkBoxDnJTAG->setChecked(c.NoJtag);
  ui_->ChkBoxDnBOT->setChecked(c.NoUart0Boot);
  ui_->ChkBoxDnRGN1->setChecked(c.LockRgn1);
}

// Every control is a check box, so there is no input to reject, and OK accepts straight after
// writing.
void TAUCUxCfgForm::BitBtn2Click() {
  WriteAucuConfig(Controls(), edited_);
  accept();
}

}  // namespace qx
