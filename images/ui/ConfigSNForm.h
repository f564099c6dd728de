#pragma once
// The S/N constant dialog: a fixed block of bytes, typed as text or hex tokens, for an
// address of the main-flash or data-flash image. It reads the job and hands back the block
// (Edited); the caller stores it.
#include <QDialog>
#include <optional>

#include "base/Operator.h"
#include "images/ChipModel.h"
#include "images/SnConstData.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qx {

class TConfigSNForm : public QDialog {
  Q_OBJECT

 public:
  TConfigSNForm(const ChipModel& job, Operator& op, QWidget* parent = nullptr);

  void FormShow();
  void RadioGrpSNClick();
  // Closes with the OK result once there is data; an address that is not a number or lies
  // outside the area, or a character without a one-byte form, is reported and gives no block.
  void BitBtnOKClick();
  void WriteSnDataMain();
  void WriteSnDataEep();

  // The block OK made; none when it was refused, or before OK.
  using Edit = std::optional<SnConstData>;
  const std::optional<SnConstData>& Edited() const { return edited_; }

  SnArea Area() const;
  SnDataFormat DataFormat() const;

  QLabel* LabelAdrS;
  QLabel* LabelCntDT;
  QLineEdit* AddrEditSN;
  QLineEdit* EditDataSN;
  QGroupBox* RadioGrpSN;
  QRadioButton* RadioSnMain;
  QRadioButton* RadioSnEep;
  QGroupBox* RadioGroupFM;
  QRadioButton* RadioFmAscii;
  QRadioButton* RadioFmHex;
  QCheckBox* ChkBoxSNEndin;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void WriteSnData(SnArea area);

  const ChipModel& job_;
  Operator& op_;
  std::optional<SnConstData> edited_;
  QButtonGroup* areaButtons_;
  QButtonGroup* formatButtons_;
};

}  // namespace qx
