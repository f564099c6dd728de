/*
 * Dialog for AC78x option bytes. Each show copies the job's option bytes into edited_ and fills
 * two combo boxes and six word edits from AC78xControlsFromImage. Changing either combo box
 * refreshes its panel with the hex word for that entry. OK passes the controls to
 * WriteAC78xOptions: an error is shown against the six edits and keeps the dialog open, while no
 * error accepts the dialog. NG rejects.
 */
#include "chips/ui/AC78xOptBForm.h"

#include "chips/ui/FieldErrorBox.h"
#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "ui_AC78xOptBForm.h"

namespace qx {

TAC78xOptBForm::TAC78xOptBForm(const ChipModel& job, Operator& op, QWidget* parent)
    : QDialog(parent), job_(job), op_(op), ui_(std::make_unique<Ui::TAC78xOptBForm>()) {
  ui_->setupUi(this);
  ui_->Label1->setText(QText(TextId::AC78xRopLabel));
  ui_->ComBoxROP->addItem(QText(TextId::AC78xRopLevel0));
  ui_->ComBoxROP->addItem(QText(TextId::AC78xRopLevel1));
  ui_->Label2->setText(QText(TextId::AC78xWdtLabel));
  ui_->ComBoxWDT->addItem(QText(TextId::AC78xWdtOff));
  ui_->ComBoxWDT->addItem(QText(TextId::AC78xWdtOn));
  QLabel* const pageLabels[] = {ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6};
  // The four page labels cover ranges of 16: i=0 gives 0..15 and i=3 gives 48..63.
  for (int i = 0; i < 4; ++i) pageLabels[i]->setText(Q(Tx(TextId::AC78xErpLabel, 16 * i, 16 * i + 15)));
  ui_->Label7->setText(Q(Tx(TextId::AC78xUserLabel, 0)));
  ui_->Label8->setText(Q(Tx(TextId::AC78xUserLabel, 1)));
  ui_->BitBtnOK->setText(QText(TextId::ButtonOk));
  ui_->BitBtnNG->setText(QText(TextId::ButtonCancel));
  // Each index change refreshes the matching hex panel, so the panel follows the user's choice.
  connect(ui_->ComBoxROP, &QComboBox::currentIndexChanged, this, [this] { ComBoxROPChange(); });
  connect(ui_->ComBoxWDT, &QComboBox::currentIndexChanged, this, [this] { ComBoxWDTChange(); });
  connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(ui_->BitBtnNG, &QPushButton::clicked, this, [this] { BitBtnNGClick(); });
}

TAC78xOptBForm::~TAC78xOptBForm() = default;

// This order is the order of Words in AC78xOptionControls, so the fill loops and the error box all
// index the same field.
std::array<QLineEdit*, AC78xWordCount> TAC78xOptBForm::WordEdits() const {
  return {ui_->EditERP0, ui_->EditERP1, ui_->EditERP2, ui_->EditERP3, ui_->EditUSER0, ui_->EditUser1};
}

void TAC78xOptBForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TAC78xOptBForm::FormShow() {
  setWindowTitle(Q(Tx(TextId::OptWizardCaption, job_.ChipName)));
  edited_ = OptionBytesOf(job_);
  SetControls(AC78xControlsFromImage(edited_));
}

AC78xOptionControls TAC78xOptBForm::Controls() const {
  AC78xOptionControls c;
  // The combo box positions are stored as the entries, so the order of items added in the
  // constructor is part of the mapping.
  c.RopEntry = ui_->ComBoxROP->currentIndex();
  c.WdtEntry = ui_->ComBoxWDT->currentIndex();
  const auto edits = WordEdits();
  // The loop covers AC78xWordCount slots and uses every pointer from WordEdits, so each slot must
  // hold an edit box.
  for (std::size_t i = 0; i < AC78xWordCount; ++i) c.Words[i] = S(edits[i]->text());
  return c;
}

void TAC78xOptBForm::SetControls(const AC78xOptionControls& c) {
  ui_->ComBoxROP->setCurrentIndex(c.RopEntry);
  ui_->ComBoxWDT->setCurrentIndex(c.WdtEntry);
  const auto edits = WordEdits();
  for (std::size_t i = 0; i < AC78xWordCount; ++i) edits[i]->setText(Q(c.Words[i]));
  // setCurrentIndex emits currentIndexChanged only when the index actually changes. Calling both
  // handlers here also refreshes the panels when the index stays the same, for example on the
  // first show when both boxes are already at entry 0.
  ComBoxROPChange();
  ComBoxWDTChange();
}

void TAC78xOptBForm::ComBoxROPChange() {
  // The panel shows the word that AC78xRopWord gives for the current entry, written as hex.
  ui_->PanelROP->setText(Q(Tx(TextId::ChipHexNumber, AC78xRopWord(ui_->ComBoxROP->currentIndex()))));
}

void TAC78xOptBForm::ComBoxWDTChange() {
  ui_->PanelWDT->setText(Q(Tx(TextId::ChipHexNumber, AC78xWdtWord(ui_->ComBoxWDT->currentIndex()))));
}

void TAC78xOptBForm::BitBtnOKClick() {
  if (const auto error = WriteAC78xOptions(Controls(), edited_)) {
    const auto edits = WordEdits();
    // The six edits are passed in word order, matching the order in WordEdits.
    ShowFieldError(op_, *error, {edits[0], edits[1], edits[2], edits[3], edits[4], edits[5]});
    return;
  }
  accept();
}

// Cancel leaves edited_ as FormShow left it.
void TAC78xOptBForm::BitBtnNGClick() { reject(); }

}  // namespace qx
