#pragma once
// The decisions of the chip-selection dialog, without the dialog.
#include "chips/Makers.h"
#include "images/ChipModel.h"

namespace qx {

// The maker the dialog opens on: its maker list is hidden, so only Silergy models are
// offered. Opening the dialog changes nothing in the chip state.
inline constexpr Maker ChipSelOpeningMaker = Maker::Silergy;

// What the dialog's OK hands back: row `Row` of the shown maker's model list (-1: none).
struct ChipChoice {
  u8 MakerIndex = 0;
  int Row = -1;
  bool operator==(const ChipChoice&) const = default;
};

// A row of the maker's list: only such a choice closes the dialog with OK.
bool ListedChoice(const ChipChoice& choice);

// A listed model is stored and its family select runs (SelectChip): true, and the caller
// then runs its reaction to the chosen chip, also when the name is the one shown already
// (the driver file may have changed). No row, or a row past the list: nothing changes, false.
bool ConfirmChipSelection(ChipModel& model, const ChipChoice& choice);

}  // namespace qx
