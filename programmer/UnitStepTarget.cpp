/*
 * Opens a unit's step from its StepTable row, then drives its block transfers. OpenStep sets the
 * step, GaugeRun and time-out. SendFirstBlock checks the driver before the first send.
 * SendNextBlockOrDone moves BlockIndex by 4 until it reaches BlockCount. The reply helpers read
 * the payload after the packet header in the unit's packet slot, bounded by ReplyPayloadBytes.
 */
#include "programmer/UnitStepTarget.h"

#include <algorithm>
#include <stdexcept>

#include "programmer/RequestLayout.h"
#include "programmer/ResultCode.h"
#include "programmer/StepTable.h"
#include "programmer/UnitStepFramework.h"
#include "texts/ProgrammerTexts.h"
#include "texts/Texts.h"

namespace qx {

void OpenStep(UnitSessions& s, u8 k, const StepOpening& opening) {
  const std::optional<StepArming>& arming = StepRowOf(opening.Step).Opening.value;
  // Throws before any unit state changes, so a row with NoOpening leaves the unit untouched.
  if (!arming) throw std::logic_error("the step opens otherwise");
  auto& u = s.Unit[k];
  u.StepState = opening.Step;
  if (arming->GaugeRun == GaugeRunRule::Set) u.GaugeRun = 1;
  if (arming->GaugeRun == GaugeRunRule::Clear) u.GaugeRun = 0;
  if (!opening.Text.value.empty()) AddUnitInfoLine(s, k, opening.Text);
  // Must follow the StepState assignment, because BeginUnitStep's gauge arming reports the unit's
  // current step to the operator.
  BeginUnitStep(s, k, arming->Ticks, opening.Length, arming->Gauge == GaugeBy::Blocks);
}

void AdvanceBlockGauge(UnitSessions& s, u8 k, int lead) {
  auto& u = s.Unit[k];
  u.BlockIndex = static_cast<u16>(u.BlockIndex + 4);
  SetGaugeProgress(s, k, u.BlockIndex + lead);
}

void StartBlockStep(UnitSessions& s, u8 k, UnitStep step, std::string_view text, u32 length, BlockSender send) {
  OpenStep(s, k, {.Step = step, .Text = text, .Length = length});
  SendFirstBlock(s, k, send);
}

void SendFirstBlock(UnitSessions& s, u8 k, BlockSender send) {
  if (RefuseWithoutDriver(s, k)) return;
  send(s, k);
}

bool SendNextBlockOrDone(UnitSessions& s, u8 k, int lead, BlockSender send) {
  AdvanceBlockGauge(s, k, lead);
  const auto& u = s.Unit[k];
  // Example: a 5000-byte step has BlockCount 5. The first acknowledgement moves BlockIndex to 4
  // and sends again; the second moves it to 8 and returns true.
  if (u.BlockIndex >= u.BlockCount) return true;
  send(s, k);
  return false;
}

bool RefuseWithoutDriver(UnitSessions& s, u8 k) {
  const ChipParams& p = s.Model.Params;
  // Only a flash-driver family with no driver loaded can be refused here.
  if (!p.UseFlashDriver || s.Wire.Driver.DriverLoaded) return false;
  if (!StepCarriesDriver(s.Unit[k].StepState, p.FamilyCode)) return false;
  AddUnitInfoLine(s, k, Text(TextId::DriverNotLoadedStop));
  EndUnitStep(s, k, true);
  return true;
}

std::span<const u8> ReplyPayloadOrFail(UnitSessions& s, u8 k, std::size_t need) {
  const std::size_t have = s.Unit[k].ReplyPayloadBytes;
  // A handler with nothing to read still needs a byte: the span is empty only on failure.
  if (have < std::max<std::size_t>(need, 1)) {
    ReportUnitResult(s, k, ResPacketError);
    return {};
  }
  return ReplyPayload(s, k);
}

std::span<const u8> ReplyPayload(const UnitSessions& s, u8 k) {
  // The span views the unit's packet slot in place; it is not a copy of the bytes.
  return std::span<const u8>(s.Wire.Units[k].PacketBuf).subspan(PacketHeaderSize, s.Unit[k].ReplyPayloadBytes);
}

}  // namespace qx
