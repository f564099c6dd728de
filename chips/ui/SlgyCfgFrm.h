#pragma once
// Read protection of the Silergy chips (ProtectBits).
#include <QDialog>
#include <memory>

#include "chips/SilergyProtection.h"

namespace Ui {
class TSlgyCfgFrm;
}

namespace qx {

class TSlgyCfgFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSlgyCfgFrm(const ChipModel& job, QWidget* parent = nullptr);
  ~TSlgyCfgFrm() override;

  void FormShow();
  void BitBtn2Click();

  SilergyProtectionControls Controls() const;
  void SetControls(const SilergyProtectionControls& controls);

  // What OK left: the option bytes as edited, a copy of the job's taken when it is shown; the
  // job itself is only read.
  using Edit = OptionBytes;
  const OptionBytes& Edited() const { return edited_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ChipModel& job_;
  OptionBytes edited_;
  std::unique_ptr<Ui::TSlgyCfgFrm> ui_;
};

}  // namespace qx
