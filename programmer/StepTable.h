#pragma once
// One row a step: what its request asks for, who takes its reply, what driver bytes its
// request carries, and how OpenStep arms the unit for it. The rows are in
// programmer/StepTable.cpp, checked at compile time against the step list (base/UnitStepList.def).
#include <optional>
#include <span>

#include "base/Required.h"
#include "base/Types.h"
#include "base/UnitStep.h"

namespace qx {

struct UnitSessions;

// The kind of reply a step's request asks for: a status, the chip's bytes, or either.
enum class ReplyKind : u8 { Status, Data, Either };

// A step's result handler (programmer/ResultHandlers.h): the reply's status code, or 0 for a
// data reply, whose bytes lie in the unit's packet slot. A function, never null.
using ResultHandler = void (&)(UnitSessions& s, u8 k, u8 code);

// The requests that carry driver bytes.
enum class DriverRequest : u8 {
  None,
  Download,      // a step of the download chain, which sends the driver block
  ChipCommand,   // SendChipCommand (0x93, 0x9B, 0x9D)
  ProgramBlock,  // SendProgramMainBlockCmd, SendProgramEepBlockCmd
  WriteOption,   // SendWriteOptionCmd
};

enum class GaugeBy : u8 { Time, Blocks };
// What opening the step does with the unit's GaugeRun flag (the gauge's creep on the 10 ms tick).
enum class GaugeRunRule : u8 { Keep, Set, Clear };

// How OpenStep arms the unit for a step: its time-out, its gauge by time or by blocks of the
// step's length, and its GaugeRun.
struct StepArming {
  Required<u16> Ticks;
  Required<GaugeBy> Gauge;
  Required<GaugeRunRule> GaugeRun;
};
// A step its starter arms by itself (it goes on in the step before, or counts its own blocks),
// or that never opens.
inline constexpr std::optional<StepArming> NoOpening = std::nullopt;

struct StepRow {
  Required<UnitStep> Step;
  Required<ReplyKind> Reply;
  Required<ResultHandler> Handler;
  Required<DriverRequest> Request;
  u16 Segment = 0;  // the driver's segment-table entry the request carries (DriverSegments.h); 0: none
  Required<std::optional<StepArming>> Opening;  // NoOpening: OpenStep does not open it
  bool Unit0Only = false;  // the replies of any other unit in this step are dropped
};

// Every row, in the order of UnitStep.
std::span<const StepRow> StepRows();
// Count and values cast from outside the enumeration are no step: std::logic_error.
const StepRow& StepRowOf(UnitStep step);

}  // namespace qx
