/*
 * Picks the option dialog for the selected chip's maker and, once that dialog has closed, logs the
 * maker's current options, builds the check-box changes the window applies, and opens the option
 * view. OptionDialogOf and ShowChipOptionData both look the maker up through FindModule. A maker
 * with no registered module gets no dialog and no listing. AfterOptionDialog reads the ChipModel
 * fields the dialog writes (OptionsChanged, ProtectBits), so it has to run only after the dialog
 * has returned.
 */
#include "app/OptionCommands.h"

#include "app/ImageViews.h"
#include "chips/ControlChangeMaking.h"
#include "chips/MainWindowControls.h"
#include "chips/MakerRegistry.h"
#include "chips/OptionListings.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

// Dispatch on the stored index itself: an unknown index takes Silergy's window set-up but
// not its dialog.
OptionDialog OptionDialogOf(const ChipModel& model) {
  const MakerModule* maker = FindModule(model.Params.ManufacturerIndex);
  // A null module gives None. Otherwise the module's dialog is narrowed by Subtype through
  // DialogForSubtype.
  return maker == nullptr ? OptionDialog::None : DialogForSubtype(maker->optionDialog, model.Params.Subtype);
}

WindowChanges AfterOptionDialog(OptionDialog dialog, bool accepted, ChipModel& model, MessageLog& log, Operator& op) {
  // The listing runs whether or not the dialog was accepted, so Cancel still logs the current
  // options. AC784xOpb and Spd117xCfg log nothing here.
  switch (dialog) {
    case OptionDialog::AC78xOptB: ShowCurrentOptionAC78x(log, model); break;
    case OptionDialog::AucuCfg: ShowCurrentOptionAucu(log, model); break;
    case OptionDialog::LcmpOpt: ShowCurrentOptionLcmp(log, model); break;
    case OptionDialog::SlgyCfg: LogSilergyProtection(model, log); break;
    case OptionDialog::None:
    case OptionDialog::AC784xOpb:
    case OptionDialog::Spd117xCfg: break;
  }
  WindowChanges w;
  if (dialog != OptionDialog::None && accepted) {
    ControlChange box = change::Named(ctl::CheckBoxOpt);
    // A nonzero OptionsChanged ticks the box and zero clears it.
    box.Checked = model.OptionsChanged != 0;
    w.push_back(box);
    // Only makers whose DifferencesOf entry has readProtectBox get the second change.
    if (DifferencesOf(model.Params.ManufacturerIndex).readProtectBox) {
      ControlChange rdp = change::Named(ctl::ChkBoxRDP);
      rdp.Checked = model.ProtectBits != 0;
      w.push_back(rdp);
    }
  }
  // The option view opens whenever OptionCode is nonzero, whatever the dialog and its result were.
  if (model.Params.OptionCode != 0) ShowOptionData(model, op);
  return w;
}

void LogSilergyProtection(const ChipModel& model, MessageLog& log) {
  // Each bit is tested on its own, so ProtectBits 3 gives both "disabled" lines.
  log.AddInfoLine(Text((model.ProtectBits & 1) != 0 ? TextId::SlgyDirectReadDisabled : TextId::SlgyDirectReadNormal));
  log.AddInfoLine(Text((model.ProtectBits & 2) != 0 ? TextId::SlgyIndirectReadDisabled : TextId::SlgyIndirectReadNormal));
}

void ShowChipOptionData(const ChipModel& model, MessageLog& log) {
  const MakerModule* maker = FindModule(model.Params.ManufacturerIndex);
  // The module and its listing pointer are both checked, so a maker without a listing logs
  // nothing.
  if (maker != nullptr && maker->currentOptionListing != nullptr) maker->currentOptionListing(log, model);
}

}  // namespace qx
