/*
 * Checks and applies the chip dialog's OK. A choice counts only if its row lies inside the maker's
 * model list.
 */
#include "chips/ChipSelChoice.h"

#include "chips/ChipModelLists.h"
#include "chips/ChipSelect.h"

namespace qx {

bool ListedChoice(const ChipChoice& choice) {
  return choice.Row >= 0 && static_cast<std::size_t>(choice.Row) < ModelsOfMaker(choice.MakerIndex).size();
}

bool ConfirmChipSelection(ChipModel& model, const ChipChoice& choice) {
  if (!ListedChoice(choice)) return false;
  // The range check above keeps the row within the list; it is passed on as the model's position.
  const auto position = static_cast<u8>(choice.Row);
  SelectChip(model, choice.MakerIndex, ModelsOfMaker(choice.MakerIndex)[position], position);
  return true;
}

}  // namespace qx
