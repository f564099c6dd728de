// The unit commands: one chain on one unit, the writing commands' loop, the unit-0 reads.
#include "app/Station.h"
#include "app/UnitSerialNumbers.h"
#include "images/ViewChecksums.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

void ApplyChainRule(UnitSession& u, AutoChainRule rule) {
  if (rule == AutoChainRule::Set) u.AutoChain = 1;
  if (rule == AutoChainRule::Clear) u.AutoChain = 0;
}

}  // namespace

// The received count is cleared before the chain rule and the starter, so the starter sees an
// empty buffer.
void Station::StartChain(u8 k, UnitStarter starter, AutoChainRule rule) {
  wire_->Units[k].RxCount = 0;
  ApplyChainRule(sessions_->Unit[k], rule);
  starter(*sessions_, k);
}

// For example, with UnitCount 3 and unit 1 busy, units 0 and 2 are started and the set {0, 2} is
// returned. Unit 1's bytes, AutoChain and serial patch stay untouched.
UnitSet Station::StartWritingCommand(UnitStarter starter, AutoChainRule rule, SerialNumbering numbering) {
  auto& s = *sessions_;
  UnitSet started;
  for (u8 k = 0; k < s.UnitCount && k < UnitMax; ++k) {
    auto& u = s.Unit[k];
    if (!u.Linked || u.Busy) continue;
    wire_->Units[k].RxCount = 0;
    ApplyChainRule(u, rule);
    // With Renumber set and no Run, the unit's patch is cleared, so it sends the image without its
    // own number. Without Renumber, the patch it had is kept.
    if (numbering.Renumber) {
      UnitSerialPatch& patch = wire_->Units[k].Serial;
      if (numbering.Run != nullptr) {
        NumberUnit(*numbering.Run, *model_, k, patch);
      } else {
        patch = {};
      }
    }
    starter(s, k);
    started.set(k);
  }
  return started;
}

bool Station::RefuseWhileBusy() { return RefusedWhileBusy(BusyUnits()); }

// Only busy units whose step is StepReadMain or StepReadEep count. Units busy with any other step
// do not cause a refusal here.
bool Station::RefuseWhileReadingBack() {
  UnitSet reading;
  for (u8 k = 0; k < sessions_->UnitCount && k < UnitMax; ++k) {
    const UnitSession& u = sessions_->Unit[k];
    if (u.Busy && (u.StepState == StepReadMain || u.StepState == StepReadEep)) reading.set(k);
  }
  return RefusedWhileBusy(reading);
}

// The link check comes first: an unlinked unit 0 gets the connect message and never the busy
// refusal.
bool Station::GuardUnit0() {
  if (!sessions_->Unit[0].Linked) {
    op_.Ask(MsgKind::Information, Text(TextId::ConnectDeviceFirst), MsgButtons::Ok);
    return false;
  }
  return !RefuseWhileBusy();
}

// Bytes left of a reply given up on would join the read's own reply into one broken frame.
void Station::StartReadOnUnit0(UnitStarter starter, AutoChainRule rule) { StartChain(0, starter, rule); }

WindowChanges Station::ReactToChipName() {
  return MCUNameEditChange(ChipReactionEnv{*model_, wire_->Driver, appDir_, log_, op_});
}

ObjectCommandResult Station::RunObjectFileCommand(ObjectFileCommand command, const std::string& path) {
  return command(ObjectFileContext{*model_, log_, op_}, path);
}

// A refusal returns false, the same as no chip chosen, so the window then skips the chip reaction.
bool Station::ApplyChipChoice(const ChipChoice& choice) {
  if (RefuseWhileBusy()) return false;
  return ConfirmChipSelection(*model_, choice);
}

// A Cancel (no edited bytes) is never refused and still runs the follow-up. A refused edit returns
// no changes and skips the follow-up as well.
WindowChanges Station::ApplyOptionDialog(OptionDialog dialog, const std::optional<OptionBytes>& edited) {
  if (edited) {
    if (RefuseWhileBusy()) return {};
    PutOptionBytes(*edited, *model_);
  }
  return qx::AfterOptionDialog(dialog, edited.has_value(), *model_, log_, op_);
}

void Station::ApplyConfigSn(const std::optional<SnConstData>& edited) {
  // Its sums and programmed size are the job's as well.
  if (RefuseWhileBusy()) return;
  // The refusal above comes before this test, so even a dialog left without a new block is refused
  // while a unit is busy.
  if (edited) {
    PutSnConstData(*model_, *edited);
    if (edited->Area == SnArea::MainFlash) {
      const auto count = static_cast<u32>(edited->Bytes.size());
      // The end of the range is the block's size with its low four bits set, plus one. For
      // example, 20 bytes give Address + 32, and 16 bytes also give Address + 32.
      op_.UpdateMainHexRows(edited->Address, edited->Address + ((count | 15u) + 1));
    } else {
      // An EEPROM block changes no hex rows. Its checksum is recomputed and the data view redrawn
      // instead.
      CalcEepChecksum(*model_, log_);
      op_.ShowEepData();
    }
    // The units' own numbers were placed over the image as it was.
    ForgetSerialNumbers(*this);
  }
  qx::AfterConfigSn(*model_, log_, op_);
}

std::optional<std::string> Station::SerialNumberAfterChip(const SerialNumberControls& controls, bool numbered) {
  return qx::SerialNumberAfterChip(model_->Sn, controls, numbered);
}

}  // namespace qx
