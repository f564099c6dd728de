#pragma once
// What the option and configuration dialogs edit: the option image and the two flags that
// go with it. A dialog edits a copy of the job's and hands it back; the station applies it.
#include <array>

#include "images/ChipModel.h"

namespace qx {

struct OptionBytes {
  std::array<u8, OptionImageSize> OptionImage{};
  u8 OptionsChanged = 0;
  u8 ProtectBits = 0;
  bool operator==(const OptionBytes&) const = default;
};

inline OptionBytes OptionBytesOf(const ChipModel& model) {
  return {model.OptionImage, model.OptionsChanged, model.ProtectBits};
}

inline void PutOptionBytes(const OptionBytes& bytes, ChipModel& model) {
  model.OptionImage = bytes.OptionImage;
  model.OptionsChanged = bytes.OptionsChanged;
  model.ProtectBits = bytes.ProtectBits;
}

}  // namespace qx
