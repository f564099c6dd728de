#include "app/ui/ChipCommands.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/OptionCommands.h"
#include "app/ui/EditInDialog.h"
#include "app/ui/QtText.h"
#include "chips/ui/AC784xOpbFrm.h"
#include "chips/ui/AC78xOptBForm.h"
#include "chips/ui/AUCUxCfgForm.h"
#include "chips/ui/CfgLCMPxOptForm.h"
#include "chips/ui/CfgSPD117xFRM.h"
#include "chips/ui/ChipSelForm.h"
#include "chips/ui/SlgyCfgFrm.h"
#include "texts/Texts.h"
#include "texts/WindowTexts.h"
#include "ui_GenMFrmARM.h"

namespace qx {

namespace {

// A dialog of its own for this press, centred on the window and freed when it closes.
template <class Dialog, class... Args>
DialogEdit<typename Dialog::Edit> EditInNewDialog(TGenMFrmARM& window, Args&... args) {
  Dialog dialog(args..., &window);
  return EditInDialog(window, dialog);
}

// Shows the family's option dialog on the job: the bytes its OK left, if it opened.
DialogEdit<OptionBytes> ShowOptionDialog(MainController& c, OptionDialog which) {
  TGenMFrmARM& w = c.Window();
  const ChipModel& job = c.Core().Model();
  Operator& op = w;
  switch (which) {
    case OptionDialog::AC78xOptB: return EditInNewDialog<TAC78xOptBForm>(w, job, op);
    case OptionDialog::AC784xOpb: {
      // The start-up instance; its show handler reads every control from the image.
      auto& form = c.Forms().AC784xOpbFrm;
      if (!form) form = std::make_unique<TAC784xOpbFrm>(job, op, &w);
      return EditInDialog(w, *form);
    }
    case OptionDialog::AucuCfg: return EditInNewDialog<TAUCUxCfgForm>(w, job);
    case OptionDialog::LcmpOpt: return EditInNewDialog<TCfgLCMPxOptForm>(w, job);
    case OptionDialog::Spd117xCfg: return EditInNewDialog<TCfgSPD117xFRM>(w, job);
    case OptionDialog::SlgyCfg: return EditInNewDialog<TSlgyCfgFrm>(w, job);
    case OptionDialog::None: break;
  }
  return {true, std::nullopt};
}

void DevButtonClick(MainController& c) {
  Station& s = c.Core();
  TChipSelForm form(&c.Window());
  const DialogEdit<ChipChoice> chosen = EditInDialog(c.Window(), form);
  if (!chosen.Opened) return;
  if (chosen.Edited && s.ApplyChipChoice(*chosen.Edited)) return RunChipReaction(c);
  // No leaves the chip as it was and the field shows its name again; when that differs from
  // what the field showed, its change event runs the chip reaction.
  c.Window().Form().MCUNameEdit->setText(QtText(s.Model().ChipName));
}

void BtnOptionCfgClick(MainController& c) {
  const OptionDialog which = OptionDialogOf(c.Core().Model());
  const DialogEdit<OptionBytes> edit = ShowOptionDialog(c, which);
  if (!edit.Opened) return;
  ApplyChipChanges(c, c.Core().ApplyOptionDialog(which, edit.Edited));
}

}  // namespace

void ApplyChipChanges(MainController& c, const WindowChanges& changes) {
  const std::vector<std::string> unknown = c.Window().ApplyWindowChanges(changes);
  if (unknown.empty()) return;
  std::string names;
  for (const std::string& n : unknown) names += (names.empty() ? "" : ", ") + n;
  throw std::logic_error(Tx(TextId::ChipWindowLacksControl, names));
}

void ShowChosenChip(MainController& c, const WindowChanges& changes) {
  {
    QLineEdit* name = c.Window().Form().MCUNameEdit;
    const QSignalBlocker quiet(name);
    name->setText(QtText(c.Core().Model().ChipName));
  }
  ApplyChipChanges(c, changes);
}

void RunChipReaction(MainController& c) { ShowChosenChip(c, c.Core().ReactToChipName()); }

void BindChipCommands(MainController& c) {
  c.Bind(WindowCommand::DevButtonClick, [&c] { DevButtonClick(c); });
  c.Bind(WindowCommand::MCUNameEditChange, [&c] { ApplyChipChanges(c, c.Core().ReactToChipName()); });
  c.Bind(WindowCommand::BtnOptionCfgClick, [&c] { BtnOptionCfgClick(c); });
  c.Bind(WindowCommand::ShowChipOptionData1Click,
         [&c] { ShowChipOptionData(c.Core().Model(), c.Core().Log()); });
}

}  // namespace qx
