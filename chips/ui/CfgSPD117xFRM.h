#pragma once
// Configuration words of the SPD117x chips. The only button is OK; the close box leaves
// without changes.
#include <QDialog>
#include <memory>

#include "chips/Spd117xConfigBytes.h"

namespace Ui {
class TCfgSPD117xFRM;
}

namespace qx {

class TCfgSPD117xFRM : public QDialog {
  Q_OBJECT

 public:
  explicit TCfgSPD117xFRM(const ChipModel& job, QWidget* parent = nullptr);
  ~TCfgSPD117xFRM() override;

  void FormShow();
  void BitBtnOKClick();

  Spd117xConfigControls Controls() const;
  void SetControls(const Spd117xConfigControls& controls);

  // What OK left: the option bytes as edited, a copy of the job's taken when it is shown; the
  // job itself is only read.
  using Edit = OptionBytes;
  const OptionBytes& Edited() const { return edited_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ChipModel& job_;
  OptionBytes edited_;
  std::unique_ptr<Ui::TCfgSPD117xFRM> ui_;
};

}  // namespace qx
