/*
 * Chip picker. The current maker is held in maker_, and its models are shown in ListBoxCP. Each
 * show hides the maker list and the radio group, moves the model list and buttons left, narrows
 * the window and lists the opening maker's models. Clicks on a radio button or the maker list go
 * through ShowVendorModels, which keeps both in step. OK accepts only a maker and row that
 * ListedChoice allows, storing them in choice_ and setting chipChosen_.
 */
#include "chips/ui/ChipSelForm.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <utility>

#include "chips/ChipModelLists.h"
#include "chips/ChipSelChoice.h"
#include "chips/MakerRegistry.h"
#include "chips/ui/QtText.h"
#include "texts/ChipsTexts.h"
#include "texts/ImagesTexts.h"
#include "ui_ChipSelForm.h"

namespace qx {
namespace {

// Where the show handler puts the controls once the maker list is hidden.
constexpr int kModelListLeft = 16;
// The x position the OK and No buttons move to.
constexpr int kButtonsLeft = 266;
// The window width once the maker column is hidden.
constexpr int kNarrowWidth = 426;

}  // namespace

TChipSelForm::TChipSelForm(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TChipSelForm>()),
      maker_(IndexOf(ChipSelOpeningMaker)) {
  ui_->setupUi(this);
  const auto radios = ui_->RadioGrpSelMF->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
  for (QAbstractButton* b : ui_->SelMFButtons->buttons()) {
    // Each radio button's id is set to its position among the group box's direct child radios, and
    // ShowVendorModels and SetCaptions take that id to be the maker index. A button that is not a
    // direct child would get the id -1.
    ui_->SelMFButtons->setId(b, static_cast<int>(radios.indexOf(static_cast<QRadioButton*>(b))));
  }
  SetCaptions();
  connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(ui_->BitBtnNO, &QPushButton::clicked, this, &QDialog::reject);
  // The clicked id is ignored, and the handler reads checkedId instead.
  connect(ui_->SelMFButtons, &QButtonGroup::idClicked, this, [this](int) { RadioGrpSelMFClick(); });
  connect(ui_->ListBoxMFG, &QListWidget::itemClicked, this, [this] { ListBoxMFGClick(); });
}

TChipSelForm::~TChipSelForm() = default;

void TChipSelForm::SetCaptions() {
  setWindowTitle(QText(TextId::ChipSelCaption));
  ui_->LabelMFG->setText(QText(TextId::ChipSelMakerPrompt));
  ui_->LabelCPS->setText(QText(TextId::ChipSelModelPrompt));
  ui_->BitBtnOK->setText(QText(TextId::ButtonOk));
  ui_->BitBtnNO->setText(QText(TextId::ChipSelButtonNo));
  // The list is cleared so that a second call does not add the makers twice.
  ui_->ListBoxMFG->clear();
  for (std::size_t i = 0; i < MakerCount; ++i) {
    const QString name = QText(MakerModules[i]->name);
    ui_->ListBoxMFG->addItem(name);
    // The hidden radio group has the form's buttons only; the list holds every maker.
    if (QAbstractButton* b = ui_->SelMFButtons->button(static_cast<int>(i))) b->setText(name);
  }
}

void TChipSelForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TChipSelForm::FormShow() {
  // Reset on each show, so a later cancelled opening does not report an earlier pick.
  chipChosen_ = false;
  ui_->LabelMFG->hide();
  ui_->ListBoxMFG->hide();
  ui_->ListBoxCP->move(kModelListLeft, ui_->ListBoxCP->y());
  ui_->LabelCPS->move(kModelListLeft, ui_->LabelCPS->y());
  ui_->BitBtnOK->move(kButtonsLeft, ui_->BitBtnOK->y());
  ui_->BitBtnNO->move(kButtonsLeft, ui_->BitBtnNO->y());
  resize(kNarrowWidth, height());
  ui_->RadioGrpSelMF->hide();
  // Every show starts from the opening maker, not from the one picked last.
  ShowVendorModels(IndexOf(ChipSelOpeningMaker));
}

void TChipSelForm::ShowVendorModels(u8 manufacturerIndex) {
  // The index is passed through MakerOf and then IndexOf, so maker_ is set to IndexOf's result
  // rather than copied from the index passed in.
  maker_ = IndexOf(MakerOf(manufacturerIndex));
  ui_->ListBoxMFG->setCurrentRow(maker_);
  // Ticks the radio button for this maker, if the group has one; the group may have fewer buttons
  // than there are makers.
  if (QAbstractButton* b = ui_->SelMFButtons->button(maker_)) b->setChecked(true);
  ui_->ListBoxCP->clear();
  for (const std::string_view name : ModelsOfMaker(maker_)) ui_->ListBoxCP->addItem(Q(name));
  // The first model is preselected. For a maker with no models, nothing is selected, and OK then
  // sends row -1 to ListedChoice.
  ui_->ListBoxCP->setCurrentRow(0);
}

void TChipSelForm::RadioGrpSelMFClick() {
  // checkedId is -1 when no button is checked, and is then clamped to maker 0.
  ShowVendorModels(static_cast<u8>(std::max(0, ui_->SelMFButtons->checkedId())));
}

// currentRow is -1 when there is no current row, and is then clamped to 0.
void TChipSelForm::ListBoxMFGClick() { ShowVendorModels(static_cast<u8>(std::max(0, ui_->ListBoxMFG->currentRow()))); }

void TChipSelForm::BitBtnOKClick() {
  const auto selected = ui_->ListBoxCP->selectedItems();
  // The row comes from the selected item, not currentRow, and is -1 when nothing is selected.
  const int row = selected.isEmpty() ? -1 : ui_->ListBoxCP->row(selected.front());
  const ChipChoice choice{maker_, row};
  // A choice that ListedChoice rejects leaves the dialog open and keeps the earlier choice_.
  if (!ListedChoice(choice)) return;
  choice_ = choice;
  chipChosen_ = true;
  accept();
}

}  // namespace qx
