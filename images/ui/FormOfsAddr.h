#pragma once
// The load-offset dialog: the address at which a binary object file begins. The caller
// gives the preset, shows the dialog modally and takes the address back (Edited).
#include <QDialog>

#include "base/Operator.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qx {

class TFormOfsAddr : public QDialog {
  Q_OBJECT

 public:
  explicit TFormOfsAddr(Operator& op, QWidget* parent = nullptr);

  // The address shown when it opens, and handed back unless OK reads another.
  void SetPreset(u32 address);
  void FormShow();
  // Closes with the OK result whatever the text; a text that is not a number is reported
  // and leaves the preset.
  void BitBtnOKClick();

  using Edit = u32;
  u32 Edited() const { return address_; }

  QLabel* LabelOfsBin;
  QLineEdit* EditOfsAddr;
  QPushButton* BitBtnOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Operator& op_;
  u32 address_ = 0;
};

}  // namespace qx
