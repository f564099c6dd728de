#pragma once
// The step whose reply a unit awaits; it selects the result handler of a reply. The list is
// base/UnitStepList.def; each step's facts are its row of the step table (programmer/StepTable.h).
#include "base/Types.h"

namespace qx {

enum class UnitStep : u8 {
#define QX_UNIT_STEP(Name) Name,
#include "base/UnitStepList.def"
#undef QX_UNIT_STEP
  Count,  // not a step: how many there are
};

// Each step by its own name (StepIdle, not UnitStep::StepIdle); none converts to a number.
#define QX_UNIT_STEP(Name) using UnitStep::Name;
#include "base/UnitStepList.def"
#undef QX_UNIT_STEP

}  // namespace qx
