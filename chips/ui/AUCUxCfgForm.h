#pragma once
// Configuration bytes of the AUCU chips.
#include <QDialog>
#include <memory>

#include "chips/AucuConfigBytes.h"

namespace Ui {
class TAUCUxCfgForm;
}

namespace qx {

class TAUCUxCfgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAUCUxCfgForm(const ChipModel& job, QWidget* parent = nullptr);
  ~TAUCUxCfgForm() override;

  void FormShow();
  void BitBtn2Click();

  AucuConfigControls Controls() const;
  void SetControls(const AucuConfigControls& controls);

  // What OK left: the option bytes as edited, a copy of the job's taken when it is shown; the
  // job itself is only read.
  using Edit = OptionBytes;
  const OptionBytes& Edited() const { return edited_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ChipModel& job_;
  OptionBytes edited_;
  std::unique_ptr<Ui::TAUCUxCfgForm> ui_;
};

}  // namespace qx
