/*
 * Holds the constant step table, one StepRow per UnitStep. Each row gives the kind of reply the
 * step awaits, the handler the reply dispatch calls, the request it sends with its driver segment
 * entry, how the step is armed (time-out ticks and gauge), and whether only unit 0 handles its
 * replies. Compile-time checks tie the table to the enum, so StepRowOf can index it by the step's
 * value. StepRows hands out the whole table to scans such as those of the request layout.
 */
#include "programmer/StepTable.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

#include "programmer/DriverSegments.h"
#include "programmer/ResultHandlers.h"
#include "programmer/UnitSession.h"

namespace qx {
namespace {

using R = DriverRequest;
using G = GaugeRunRule;

// The idle unit's: a late reply, or one to the off-line start, answers no step.
void DropReply(UnitSessions&, u8, u8) {}

// The arming most rows share: the command time-out, with the gauge by time and GaugeRun set.
// ByBlocks differs in the gauge by blocks and GaugeRun cleared.
constexpr StepArming ByTime{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Time, .GaugeRun = G::Set};
constexpr StepArming ByBlocks{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Blocks, .GaugeRun = G::Clear};

// One row a step, in the order of UnitStep; the checks below refuse a step without its row,
// rows out of order, and a step other than idle whose replies are dropped.
constexpr StepRow kSteps[] = {
    {.Step = StepDownloadChipData, .Reply = ReplyKind::Status, .Handler = HandleDownloadChipDataResult,
     .Request = R::Download, .Opening = ByTime},
    {.Step = StepDownloadMain, .Reply = ReplyKind::Status, .Handler = HandleDownloadMainResult, .Request = R::None,
     .Opening = ByBlocks},
    {.Step = StepDownloadEep, .Reply = ReplyKind::Status, .Handler = HandleDownloadEepResult, .Request = R::None,
     .Opening = ByBlocks},
    // Goes on in the chip data's step: its time-out and GaugeRun anew, the gauge as it stands.
    {.Step = StepDownloadDriver, .Reply = ReplyKind::Status, .Handler = HandleDownloadDriverResult,
     .Request = R::Download, .Opening = NoOpening},
    {.Step = StepBlankCheck, .Reply = ReplyKind::Status, .Handler = HandleBlankCheckResult,
     .Request = R::ChipCommand, .Segment = SegBlankCheckAt, .Opening = ByTime},
    {.Step = StepErase, .Reply = ReplyKind::Status, .Handler = HandleEraseResult, .Request = R::ChipCommand,
     .Segment = SegEraseAt,
     .Opening = StepArming{.Ticks = TicksForErase, .Gauge = GaugeBy::Time, .GaugeRun = G::Set}},
    {.Step = StepProgramMain, .Reply = ReplyKind::Status, .Handler = HandleProgramMainResult,
     .Request = R::ProgramBlock, .Segment = SegProgramAt, .Opening = ByBlocks},
    {.Step = StepProgramEep, .Reply = ReplyKind::Status, .Handler = HandleProgramEepResult,
     .Request = R::ProgramBlock, .Segment = SegProgramAt, .Opening = ByBlocks},
    {.Step = StepWriteOption, .Reply = ReplyKind::Status, .Handler = HandleWriteOptionResult,
     .Request = R::WriteOption, .Segment = SegWriteOptionAt, .Opening = ByTime},
    {.Step = StepVerifyMain, .Reply = ReplyKind::Data, .Handler = HandleVerifyMainResult, .Request = R::ChipCommand,
     .Opening = ByBlocks},
    {.Step = StepVerifyEep, .Reply = ReplyKind::Data, .Handler = HandleVerifyEepResult, .Request = R::ChipCommand,
     .Opening = ByBlocks},
    {.Step = StepReadMain, .Reply = ReplyKind::Data, .Handler = HandleReadMainResult, .Request = R::ChipCommand,
     .Opening = ByBlocks},
    {.Step = StepReadEep, .Reply = ReplyKind::Data, .Handler = HandleReadEepResult, .Request = R::ChipCommand,
     .Opening = ByBlocks},
    {.Step = StepReadChecksum, .Reply = ReplyKind::Data, .Handler = HandleReadChecksumResult,
     .Request = R::ChipCommand, .Segment = SegReadChecksumAt,
     .Opening = StepArming{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Blocks, .GaugeRun = G::Set}},
    {.Step = StepReadOption, .Reply = ReplyKind::Either, .Handler = HandleReadOptionResult,
     .Request = R::ChipCommand,
     .Opening = StepArming{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Time, .GaugeRun = G::Keep}},
    {.Step = StepReadChipInfo, .Reply = ReplyKind::Data, .Handler = HandleReadChipInfoResult,
     .Request = R::ChipCommand,
     .Opening = StepArming{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Time, .GaugeRun = G::Keep},
     .Unit0Only = true},
    {.Step = StepReadAddress, .Reply = ReplyKind::Either, .Handler = HandleReadAddressResult, .Request = R::None,
     .Opening = StepArming{.Ticks = TicksAfterCommand, .Gauge = GaugeBy::Time, .GaugeRun = G::Keep},
     .Unit0Only = true},
    // Counts the firmware's blocks, not a length.
    {.Step = StepFirmwareUpgrade, .Reply = ReplyKind::Either, .Handler = HandleFirmwareBlockResult,
     .Request = R::None, .Opening = NoOpening},
    {.Step = StepIdle, .Reply = ReplyKind::Either, .Handler = DropReply, .Request = R::None, .Opening = NoOpening},
};

// Row i must hold step i, because StepRowOf reads kSteps[step] directly. A row inserted or moved
// out of order stops the build.
constexpr bool RowsInStepOrder() {
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    if (static_cast<std::size_t>(kSteps[i].Step.value) != i) return false;
  }
  return true;
}

// Compares handler addresses: DropReply must sit on the idle row and on no other. Idle with a real
// handler fails too.
constexpr bool OnlyIdleDropsReplies() {
  for (const StepRow& row : kSteps) {
    if ((&row.Handler.value == &DropReply) != (row.Step.value == StepIdle)) return false;
  }
  return true;
}

// With the order check, this makes every value below Count find its own row.
static_assert(std::size(kSteps) == static_cast<std::size_t>(UnitStep::Count), "a step without its row");
static_assert(RowsInStepOrder(), "the rows stand in the order of UnitStep");
static_assert(OnlyIdleDropsReplies(), "a step's replies go to its handler; only the idle unit's are dropped");

}  // namespace

// A view of the static array, valid for the whole run.
std::span<const StepRow> StepRows() { return kSteps; }

const StepRow& StepRowOf(UnitStep step) {
  const auto i = static_cast<std::size_t>(step);
  // A value past the table, such as Count itself, throws with its index instead of reading past
  // the array.
  if (i >= std::size(kSteps)) throw std::logic_error("no such unit step: " + std::to_string(i));
  return kSteps[i];
}

}  // namespace qx
