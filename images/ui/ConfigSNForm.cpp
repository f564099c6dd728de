/*
 * Builds the S/N constant dialog in code and turns its fields into an SnConstData block through
 * MakeSnConstData. The constructor creates the widgets, two button groups (area: 0 main flash, 1
 * data flash; format: 0 text, 1 hex) and the grid. showEvent calls FormShow on every showing,
 * which sets all texts and resets the area to main flash and the address to MainFlashStart. OK
 * checks that there is data, clears the previous block, and WriteSnData parses the address and
 * keeps a block in edited_ only when MakeSnConstData reports it written.
 */
#include "images/ui/ConfigSNForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Errors.h"
#include "images/NumberText.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// Passes the explicit length, so the view need not end with a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The button joins group under id, which Area and DataFormat read back through checkedId; box must
// already have a layout.
QRadioButton* AddChoice(QGroupBox* box, QButtonGroup* group, const char* name, int id) {
  auto* b = new QRadioButton(box);
  b->setObjectName(name);
  group->addButton(b, id);
  box->layout()->addWidget(b);
  return b;
}

}  // namespace

TConfigSNForm::TConfigSNForm(const ChipModel& job, Operator& op, QWidget* parent)
    : QDialog(parent), job_(job), op_(op) {
  setObjectName("ConfigSNForm");
  LabelAdrS = new QLabel(this);
  LabelAdrS->setObjectName("LabelAdrS");
  LabelCntDT = new QLabel(this);
  LabelCntDT->setObjectName("LabelCntDT");
  AddrEditSN = new QLineEdit(this);
  AddrEditSN->setObjectName("AddrEditSN");
  AddrEditSN->setMaxLength(10);
  EditDataSN = new QLineEdit(this);
  EditDataSN->setObjectName("EditDataSN");
  EditDataSN->setMaxLength(255);
  // Upper-cases the data as it is typed, restoring the cursor that setText moves to the end.
  // textEdited fires only on the operator's edits, so the setText here does not run the handler
  // again.
  connect(EditDataSN, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
      const int cursor = EditDataSN->cursorPosition();
      EditDataSN->setText(upper);
      EditDataSN->setCursorPosition(cursor);
    }
  });

  RadioGrpSN = new QGroupBox(this);
  RadioGrpSN->setObjectName("RadioGrpSN");
  RadioGrpSN->setLayout(new QVBoxLayout);
  areaButtons_ = new QButtonGroup(this);
  RadioSnMain = AddChoice(RadioGrpSN, areaButtons_, "RadioSnMain", 0);
  RadioSnEep = AddChoice(RadioGrpSN, areaButtons_, "RadioSnEep", 1);
  RadioSnMain->setChecked(true);
  // Only a change of the area runs the handler: clicking the checked item again keeps the
  // address the operator typed.
  connect(areaButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // idToggled fires for the button that goes off as well as the one that goes on; only the
    // second call resets the address.
    if (checked) RadioGrpSNClick();
  });

  RadioGroupFM = new QGroupBox(this);
  RadioGroupFM->setObjectName("RadioGroupFM");
  RadioGroupFM->setLayout(new QVBoxLayout);
  formatButtons_ = new QButtonGroup(this);
  RadioFmAscii = AddChoice(RadioGroupFM, formatButtons_, "RadioFmAscii", 0);
  RadioFmHex = AddChoice(RadioGroupFM, formatButtons_, "RadioFmHex", 1);
  RadioFmAscii->setChecked(true);

  ChkBoxSNEndin = new QCheckBox(this);
  ChkBoxSNEndin->setObjectName("ChkBoxSNEndin");
  // The byte-order box stays hidden, though FormShow still sets its text.
  ChkBoxSNEndin->setVisible(false);

  BitBtnOK = new QPushButton(Q(Text(TextId::ButtonOk)), this);
  BitBtnOK->setObjectName("BitBtnOK");
  BitBtnOK->setDefault(true);
  BitBtnCancel = new QPushButton(Q(Text(TextId::ButtonCancel)), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  // Cancel leaves edited_ untouched, so a block from an earlier OK on this dialog stays.
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(LabelAdrS, 0, 0);
  grid->addWidget(AddrEditSN, 0, 1);
  grid->addWidget(RadioGrpSN, 1, 0);
  grid->addWidget(RadioGroupFM, 1, 1);
  grid->addWidget(LabelCntDT, 2, 0, 1, 2);
  grid->addWidget(EditDataSN, 3, 0, 1, 2);
  grid->addWidget(ChkBoxSNEndin, 4, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  grid->addLayout(buttons, 5, 0, 1, 2);
}

void TConfigSNForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Any id but 1, including -1 when nothing is checked, counts as main flash.
SnArea TConfigSNForm::Area() const { return areaButtons_->checkedId() == 1 ? SnArea::EepFlash : SnArea::MainFlash; }

SnDataFormat TConfigSNForm::DataFormat() const {
  return formatButtons_->checkedId() == 1 ? SnDataFormat::Hex : SnDataFormat::Ascii;
}

void TConfigSNForm::FormShow() {
  setWindowTitle(Q(Text(TextId::SnFormCaption)));
  // If data flash was checked, this fires idToggled and RadioGrpSNClick; the next line sets the
  // address anyway, so the result is the same either way.
  RadioSnMain->setChecked(true);
  AddrEditSN->setText(Q(Tx(TextId::HexAddress8, job_.Params.MainFlashStart)));
  LabelAdrS->setText(Q(Text(TextId::SnAddressLabel)));
  LabelCntDT->setText(Q(Text(TextId::SnDataLabel)));
  RadioGrpSN->setTitle(Q(Text(TextId::SnScopeCaption)));
  RadioSnMain->setText(Q(Text(TextId::SnMainFlashArea)));
  RadioSnEep->setText(Q(Text(TextId::SnEepFlashArea)));
  RadioGroupFM->setTitle(Q(Text(TextId::SnFormatCaption)));
  RadioFmAscii->setText(Q(Text(TextId::SnFormatAscii)));
  RadioFmHex->setText(Q(Text(TextId::SnFormatHex)));
  ChkBoxSNEndin->setText(Q(Text(TextId::SnBigEndian)));
}

void TConfigSNForm::RadioGrpSNClick() {
  // The address field follows the chosen area's start, overwriting what the operator typed there.
  const u32 start = Area() == SnArea::EepFlash ? job_.Params.EepStart : job_.Params.MainFlashStart;
  AddrEditSN->setText(Q(Tx(TextId::HexAddress8, start)));
}

void TConfigSNForm::BitBtnOKClick() {
  // Empty data keeps the dialog open with focus on the data field.
  if (EditDataSN->text().isEmpty()) {
    op_.Ask(MsgKind::Warning, Text(TextId::SnDataMissing), MsgButtons::Ok);
    EditDataSN->setFocus();
    return;
  }
  // The result is Accepted even when the block is refused or the address fails to parse; callers
  // tell success by Edited.
  setResult(QDialog::Accepted);
  // Cleared first, so a refused attempt hands back no block rather than an earlier one.
  edited_.reset();
  try {
    if (Area() == SnArea::MainFlash) {
      WriteSnDataMain();
    } else {
      WriteSnDataEep();
    }
  } catch (const EConvertError& e) {
    op_.Ask(MsgKind::Error, e.what(), MsgButtons::Ok);
  }
  accept();
}

void TConfigSNForm::WriteSnDataMain() { WriteSnData(SnArea::MainFlash); }

void TConfigSNForm::WriteSnDataEep() { WriteSnData(SnArea::EepFlash); }

void TConfigSNForm::WriteSnData(SnArea area) {
  // StrToU32 raises EConvertError for a text that is not a number; BitBtnOKClick catches it.
  const u32 address = StrToU32(AddrEditSN->text().toStdString());
  // Upper-cased here as well, so the block does not rest on the live handler having run.
  const std::string text = EditDataSN->text().toUpper().toStdString();
  SnWriteResult r = MakeSnConstData(job_.Params, area, address, text, DataFormat());
  if (r.Written) {
    edited_ = std::move(r.Data);
  } else if (r.BadChar.empty()) {
    op_.Ask(MsgKind::Warning, Text(TextId::SnAddressOutOfChip), MsgButtons::Ok);
  } else {
    op_.Ask(MsgKind::Warning, Tx(TextId::SnNoOneByteForm, r.BadChar), MsgButtons::Ok);
  }
}

}  // namespace qx
