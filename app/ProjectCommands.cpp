/*
 * Runs the save and load of project files. Save derives ProjectFlags, collects the settings and
 * writes the file. Load reads the file into the model, decodes its settings block, runs the chip
 * reaction and fills a ProjectLoadResult for the window to apply. ProjectEnv bundles the model and
 * services; FileEnv narrows it to what the file reader and writer take. The flag constants give
 * the bit layout of ProjectFlags, which ProjectFlagsOf uses on save and LoadProjectFile reverses
 * on load.
 */
#include "app/ProjectCommands.h"

#include "app/ChipReaction.h"
#include "app/ObjectFileCommands.h"
#include "app/ProjectSettings.h"
#include "base/Errors.h"
#include "chips/MainWindowControls.h"
#include "images/ViewChecksums.h"
#include "project/LogFileWriter.h"
#include "project/ProjectFile.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// These three bits are the whole of ProjectFlags and must stay the same in both directions.
constexpr u8 kFlagSnDecimal = 0x01;
constexpr u8 kFlagOnlineSn = 0x02;
constexpr u8 kFlagFlashDriver = 0x04;

// Aggregate initialisation is positional, so this order must match ProjectFileEnv's member order.
ProjectFileEnv FileEnv(ProjectEnv& env) {
  return {env.Model, env.Log,       env.Op,          env.Random,     env.Section,
          env.UnitCount, env.CmdLineMode, env.Unattended, env.ErrorOut};
}

// The setting controls as the chip reaction's changes leave them.
void FollowChanges(const WindowChanges& changes, ProgramControls& c) {
  // Only four check boxes and two radio groups are followed. A change copies only the optional
  // fields it actually carries.
  for (const ControlChange& change : changes) {
    if (change.Checked) {
      if (change.Name == ctl::CheckBoxOpt) c.CheckBoxOpt = *change.Checked;
      if (change.Name == ctl::ChkBoxRDP) c.ChkBoxRDP = *change.Checked;
      if (change.Name == ctl::ChkBoxPrgEEP) c.ChkBoxPrgEEP = *change.Checked;
      if (change.Name == ctl::ChkBoxErsEEP) c.ChkBoxErsEEP = *change.Checked;
    }
    if (change.ItemIndex) {
      if (change.Name == ctl::RadioGpVolt) c.RadioGpVolt = *change.ItemIndex;
      if (change.Name == ctl::RadioGroupPIF) c.RadioGroupPIF = *change.ItemIndex;
    }
  }
}

}  // namespace

// The push order follows the enum order, which is the order the window runs the reactions in.
std::vector<ReactingBox> ChangedReactingBoxes(const ProgramControls& before, const ProgramControls& after) {
  std::vector<ReactingBox> boxes;
  if (before.ChkBoxAuto != after.ChkBoxAuto) boxes.push_back(ReactingBox::ChkBoxAuto);
  if (before.CheckBoxCtrl != after.CheckBoxCtrl) boxes.push_back(ReactingBox::CheckBoxCtrl);
  if (before.CheckBoxSN != after.CheckBoxSN) boxes.push_back(ReactingBox::CheckBoxSN);
  if (before.ChkBoxSNDP != after.ChkBoxSNDP) boxes.push_back(ReactingBox::ChkBoxSNDP);
  return boxes;
}

bool ProjectSaveAllowed(const ChipModel& model, Operator& op) {
  // The chip check comes first, so the object message appears only once a chip is chosen.
  if (!ChipChosen(model, op)) return false;
  if (!model.ObjectLoaded) {
    op.Ask(MsgKind::Information, Text(TextId::PrjLoadObjectFirst), MsgButtons::Ok);
    return false;
  }
  return true;
}

u8 ProjectFlagsOf(const ProgramControls& controls, const ChipParams& params) {
  // For example, decimal display on, online S/N off and the flash driver on give 0x05.
  return static_cast<u8>((controls.ChkBoxSNDP ? kFlagSnDecimal : 0) | (controls.ChkBoxPCSN ? kFlagOnlineSn : 0) |
                         (params.UseFlashDriver ? kFlagFlashDriver : 0));
}

void SavetoProjectFile(const std::string& path, const ProgramControls& controls, ProjectEnv& env) {
  // The flags are set before the collection, so a collection that throws leaves them updated but
  // writes no file.
  env.Model.ProjectFlags = ProjectFlagsOf(controls, env.Model.Params);
  CollectProgramSettings(controls, env.Model, env.Log);
  ProjectFileEnv file = FileEnv(env);
  try {
    WriteProjectFile(path, env.Model.Params.ProtocolKind, file);
  } catch (const EInOutError& e) {
    // The error box is gone once closed; the log keeps the path and the reason.
    env.Log.AddInfoLine(e.what());
    // Rethrowing keeps the original exception for the window's error box.
    throw;
  }
}

ProjectLoadResult LoadProjectFile(const std::string& path, const ProgramControls& controls, ProjectEnv& env) {
  ChipModel& m = env.Model;
  ProjectLoadResult r;
  // Starting from the window's current state, controls that nothing below touches come back
  // unchanged.
  r.Controls = controls;

  const std::string date = env.ShortDate.empty() ? CurrentLogStamp().ShortDate : env.ShortDate;
  env.Log.AddInfoLine(Tx(TextId::PrjLoadLine, path) + date);

  ProjectFileEnv file = FileEnv(env);
  r.Read = ReadProjectFile(path, file);
  // On failure nothing below runs, so Changes and Actions stay empty.
  if (r.Read != ProjectReadResult::PrjOk) return r;

  // A good file counts as both a chosen chip and a loaded object.
  m.ObjectLoaded = 1;
  m.ChipSelected = 1;
  // These undo ProjectFlagsOf bit for bit.
  m.Params.UseFlashDriver = (m.ProjectFlags & kFlagFlashDriver) != 0 ? 1 : 0;
  r.Controls.ChkBoxSNDP = (m.ProjectFlags & kFlagSnDecimal) != 0;
  r.Controls.ChkBoxPCSN = (m.ProjectFlags & kFlagOnlineSn) != 0;

  ApplyProjectSettings(m, env.Section);

  r.Changes = MCUNameEditChange({m, env.Driver, env.AppDir, env.Log, env.Op});
  // Controls now reflect the reaction's changes, so ShowProjectSettings and ChangedReactingBoxes
  // work from the post-reaction state.
  FollowChanges(r.Changes, r.Controls);

  // The shown settings come after the family set-up, so the loaded values stand; the model
  // fields that go with them are set before the sums, which cover MainImageOffset's range.
  ShowProjectSettings(m, r.Controls);
  RefreshChecksumsAndViews(m, env.Log, env.Op, r.Actions);

  // The three status-bar texts come from the final model.
  r.Actions.StatusFilePath = m.ObjectFileName;
  r.StatusFileChecksum = FileChecksumText(m);
  r.StatusChipChecksum = ChipChecksumText(m);
  return r;
}

}  // namespace qx
