#pragma once
// Option bytes of the AC7840x chips. OK converts every field first: a field that is not
// a number is reported, keeps the dialog open and changes nothing.
#include <QDialog>
#include <memory>

#include "base/Operator.h"
#include "chips/AC784xOptionBytes.h"

namespace Ui {
class TAC784xOpbFrm;
}

namespace qx {

class TAC784xOpbFrm : public QDialog {
  Q_OBJECT

 public:
  TAC784xOpbFrm(const ChipModel& job, Operator& op, QWidget* parent = nullptr);
  ~TAC784xOpbFrm() override;

  void FormShow();
  void BitBtnOKClick();

  AC784xOptionControls Controls() const;
  void SetControls(const AC784xOptionControls& controls);

  // What OK left: the option bytes as edited, a copy of the job's taken when it is shown; the
  // job itself is only read.
  using Edit = OptionBytes;
  const OptionBytes& Edited() const { return edited_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ChipModel& job_;
  OptionBytes edited_;
  Operator& op_;
  std::unique_ptr<Ui::TAC784xOpbFrm> ui_;
};

}  // namespace qx
