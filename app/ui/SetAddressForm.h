#pragma once
// The read-address dialog: start address and length of the "Read Specific Address"
// command. Created, shown modally and freed by the command each time; it shows the job's
// and hands back what OK read (Edited), which the command stores; any other close leaves them.
#include <QDialog>
#include <memory>

#include "app/ReadAddress.h"
#include "base/Operator.h"
#include "images/ChipModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class SetAddressForm;
}

namespace qx {

class TSetAddressForm : public QDialog {
  Q_OBJECT

 public:
  TSetAddressForm(const ChipModel& job, Operator& op, QWidget* parent = nullptr);
  ~TSetAddressForm() override;

  void FormShow();
  // Closes with the OK result whatever the text; an address that is not a number is
  // reported and leaves both values as shown.
  void BitBtnOKClick();

  using Edit = ReadRange;
  const ReadRange& Edited() const { return edited_; }

  QLabel* LabelAD;
  QLineEdit* EditAddr;
  QLabel* LabelLL;
  QSpinBox* SpinEditRD;
  QPushButton* BitBtnOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::SetAddressForm> ui_;
  const ChipModel& job_;
  Operator& op_;
  ReadRange edited_;
};

}  // namespace qx
