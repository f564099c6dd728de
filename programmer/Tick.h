#pragma once
// The 10 ms clock of the unit operations.
#include "programmer/UnitSessions.h"

namespace qx {

// One tick: for every busy unit, creep its gauge when it runs by time, count its time-out
// down and end its step as failed when it reaches zero. A unit whose reply handler is still
// running (waiting in a box its own step raised, such as a verify mismatch) is not counted
// down: the handler ends the step itself, so the step ends once.
void TickUnits(UnitSessions& s);

}  // namespace qx
