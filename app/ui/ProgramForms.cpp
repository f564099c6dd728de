/*
 * Creates the long-lived dialogs in a fixed order and returns them in the struct that owns them.
 */
#include "app/ui/ProgramForms.h"

#include "app/ui/QtText.h"
#include "texts/CommonTexts.h"

namespace qx {

ProgramForms CreateProgramForms(TGenMFrmARM& window, const ChipModel& job, MessageLog& log, const std::string& appDir) {
  ProgramForms f;
  f.AC784xOpbFrm = std::make_unique<TAC784xOpbFrm>(job, window, &window);
  window.setWindowTitle(QtText(TextId::MainCaption));
  f.AboutForm = std::make_unique<TAboutForm>(&window);
  f.AboutForm->LabelTilA().setText(QtText(TextId::ProgramTitle));
  f.FormOfsAddr = std::make_unique<TFormOfsAddr>(window, &window);
  f.ConfigSNForm = std::make_unique<TConfigSNForm>(job, window, &window);
  f.LogCfgForm = std::make_unique<TLogCfgForm>(appDir, log, window, &window);
  // The window keeps plain pointers to three forms while the returned struct owns them, so Program
  // clears these pointers before it frees the forms.
  window.SetForms(f.AboutForm.get(), f.LogCfgForm.get(), f.FormOfsAddr.get());
  window.SetMessageLog(log);
  return f;
}

}  // namespace qx
