#pragma once
// The step whose reply a unit awaits; it selects the result handler of a reply. The list is
// base/UnitStepList.def; each step's facts are its row of the step table (programmer/StepTable.h).
#include <array>
#include <cstddef>

#include "base/Types.h"

namespace qx {

// The designed state numbers: 0 and every number between them are no step.
enum class UnitStep : u8 {
#define QX_UNIT_STEP(Name, Code) Name = Code,
#include "base/UnitStepList.def"
#undef QX_UNIT_STEP
};

// Each step by its own name (StepIdle, not UnitStep::StepIdle); none converts to a number.
#define QX_UNIT_STEP(Name, Code) using UnitStep::Name;
#include "base/UnitStepList.def"
#undef QX_UNIT_STEP

// Every step, in the order of the list; the step table's rows stand in this order.
inline constexpr std::array kUnitSteps{
#define QX_UNIT_STEP(Name, Code) UnitStep::Name,
#include "base/UnitStepList.def"
#undef QX_UNIT_STEP
};
inline constexpr std::size_t kUnitStepCount = kUnitSteps.size();

// The step's place in the list; kUnitStepCount for a value that is no step.
constexpr std::size_t StepIndex(UnitStep step) {
  for (std::size_t i = 0; i < kUnitStepCount; ++i) {
    if (kUnitSteps[i] == step) return i;
  }
  return kUnitStepCount;
}

}  // namespace qx
