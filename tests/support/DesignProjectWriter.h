#pragma once
// Project files as the design writes them, made step by step from the layout of the
// project file and of its settings block, without the program's writer: the tests' own
// witness of the files the program has to open. It writes whatever live state it is given,
// so a test first puts a model into the state the design saves it in (which may differ
// from the program's own, where the program keeps more current). The EEP section keeps at
// most 64 KiB, as the design's does; no extension follows.
#include <vector>

#include "base/Types.h"
#include "images/ChipModel.h"

namespace qx::test {

struct DesignWrite {
  u8 UnitCount = 1;          // the units in use when it was saved
  u8 ProgrammerType = 0x55;  // the caller passes ProtocolKind
  u32 Seed = 1;              // the random bytes: key table, key bytes, trailer, header values
};

std::vector<u8> DesignProjectFile(const ChipModel& model, const DesignWrite& how = {});

}  // namespace qx::test
