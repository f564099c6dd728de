#pragma once
// The chip-selection dialog. It opens on the Silergy models with the maker list hidden and
// changes nothing itself: OK with a listed model selected hands back the choice (Edited),
// which the caller applies (the family select) before its reaction to the chosen chip,
// also for the name it shows already. exec() returns Accepted exactly when a chip was
// chosen.
#include <QDialog>
#include <memory>

#include "chips/ChipSelChoice.h"

namespace Ui {
class TChipSelForm;
}

namespace qx {

class TChipSelForm : public QDialog {
  Q_OBJECT

 public:
  explicit TChipSelForm(QWidget* parent = nullptr);
  ~TChipSelForm() override;

  void FormShow();
  // Without a selected model it does nothing and the dialog stays open.
  void BitBtnOKClick();
  // Fills the model list with a maker's models (an unknown index: Silergy's) and selects
  // the first; the maker lists follow, so OK takes the maker whose models are shown.
  void ShowVendorModels(u8 manufacturerIndex);
  void RadioGrpSelMFClick();
  void ListBoxMFGClick();

  bool ChipChosen() const { return chipChosen_; }
  using Edit = ChipChoice;
  const ChipChoice& Edited() const { return choice_; }
  u8 ShownMaker() const { return maker_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetCaptions();

  std::unique_ptr<Ui::TChipSelForm> ui_;
  u8 maker_;
  bool chipChosen_ = false;
  ChipChoice choice_;
};

}  // namespace qx
