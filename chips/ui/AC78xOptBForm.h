#pragma once
// Option bytes of the AC7801x and AC781x chips. OK converts every field first: a field
// that is not a number is reported, keeps the dialog open and changes nothing.
#include <QDialog>
#include <array>
#include <memory>

#include "base/Operator.h"
#include "chips/AC78xOptionBytes.h"

class QLineEdit;

namespace Ui {
class TAC78xOptBForm;
}

namespace qx {

class TAC78xOptBForm : public QDialog {
  Q_OBJECT

 public:
  TAC78xOptBForm(const ChipModel& job, Operator& op, QWidget* parent = nullptr);
  ~TAC78xOptBForm() override;

  void FormShow();
  void BitBtnOKClick();
  void BitBtnNGClick();
  void ComBoxROPChange();
  void ComBoxWDTChange();

  AC78xOptionControls Controls() const;
  void SetControls(const AC78xOptionControls& controls);

  // What OK left: the option bytes as edited, a copy of the job's taken when it is shown; the
  // job itself is only read.
  using Edit = OptionBytes;
  const OptionBytes& Edited() const { return edited_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // EditERP0..EditERP3, EditUSER0, EditUser1: the order of the option words.
  std::array<QLineEdit*, AC78xWordCount> WordEdits() const;

  const ChipModel& job_;
  OptionBytes edited_;
  Operator& op_;
  std::unique_ptr<Ui::TAC78xOptBForm> ui_;
};

}  // namespace qx
