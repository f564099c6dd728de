/*
 * Tells where each request places flash-driver segments, by unit step and chip family. The step
 * table's rows give each step's request and segment entry. DriverSegmentPlacement fixes the packet
 * offsets per request and adds the common segment only when the family's requests ask for it. The
 * remaining functions scan every row to find how far a segment entry is copied and how much room
 * it gets.
 */
#include "programmer/RequestLayout.h"

#include <algorithm>

#include "chips/FamilyRequests.h"
#include "programmer/DriverSegments.h"

namespace qx {
namespace {

// Packet offsets of the segments.
constexpr u16 ChipCmdStepSegAt = 88;
constexpr u16 ChipCmdCommonSegAt = 1112;
constexpr u16 ProgramStepSegAt = 4184;
constexpr u16 ProgramCommonSegAt = 4440;
constexpr u16 WriteOptionStepSegAt = 1112;

}  // namespace

DriverRequest StepRequest(UnitStep step) { return StepRowOf(step).Request; }

u16 StepSegmentEntry(UnitStep step) { return StepRowOf(step).Segment; }

SegmentPlacement DriverSegmentPlacement(DriverRequest request, u8 familyCode) {
  const FamilyRequests family = RequestsOfFamily(familyCode);
  switch (request) {
    case DriverRequest::ChipCommand:
      // With a common segment, the step segment has 1112 - 88 = 1024 bytes.
      return {ChipCmdStepSegAt, family.commonInChipCommands ? ChipCmdCommonSegAt : u16{0}};
    case DriverRequest::ProgramBlock:
      // Here the step segment has 4440 - 4184 = 256 bytes.
      return {ProgramStepSegAt, family.commonInProgramBlocks ? ProgramCommonSegAt : u16{0}};
    case DriverRequest::WriteOption: return {WriteOptionStepSegAt, 0};
    case DriverRequest::None:
    case DriverRequest::Download: break;
  }
  return {};
}

bool StepCarriesDriver(UnitStep step, u8 familyCode) {
  const DriverRequest request = StepRequest(step);
  // The download counts as carrying the driver even without a segment entry.
  if (request == DriverRequest::Download) return true;
  return StepSegmentEntry(step) != 0 || DriverSegmentPlacement(request, familyCode).CommonAt != 0;
}

u16 FurthestSegmentDestination(u16 entryAt, u8 familyCode) {
  u16 furthest = 0;
  for (const StepRow& row : StepRows()) {
    // Every row with this entry counts, each at its own request's StepAt.
    if (row.Segment == entryAt) furthest = std::max(furthest, DriverSegmentPlacement(row.Request, familyCode).StepAt);
  }
  if (entryAt == SegCommonAt) {
    for (const DriverRequest request : {DriverRequest::ChipCommand, DriverRequest::ProgramBlock}) {
      furthest = std::max(furthest, DriverSegmentPlacement(request, familyCode).CommonAt);
    }
  }
  return furthest;
}

u16 StepSegmentRoom(u16 entryAt, u8 familyCode) {
  u16 room = 0xFFFF;
  for (const StepRow& row : StepRows()) {
    if (row.Segment != entryAt) continue;
    const SegmentPlacement at = DriverSegmentPlacement(row.Request, familyCode);
    // Rows with no common segment behind them leave room untouched, so 0xFFFF stays when none has
    // one.
    if (at.CommonAt != 0) room = std::min(room, static_cast<u16>(at.CommonAt - at.StepAt));
  }
  return room;
}

bool FamilyWritesLongOption(u8 familyCode) { return bool(RequestsOfFamily(familyCode).longOptionWrite); }

}  // namespace qx
