/*
 * Maps the SPD117x configuration words in the option image to the dialog's two boxes. A word reads
 * as set unless all four of its bytes are 0xFF, so 55 55 55 55 ticks LockDebug, and so does FF FF
 * FF 00.
 */
#include "chips/Spd117xConfigBytes.h"

#include <algorithm>

namespace qx {
namespace {

constexpr std::size_t kLockAt = 0;
constexpr std::size_t kWatchdogAt = 4;
constexpr std::size_t kWordBytes = 4;

bool Erased(const OptionBytes& bytes, std::size_t at) {
  const auto first = bytes.OptionImage.begin() + static_cast<std::ptrdiff_t>(at);
  return std::all_of(first, first + kWordBytes, [](u8 b) { return b == 0xFF; });
}

void Put(OptionBytes& bytes, std::size_t at, u8 value) {
  std::fill_n(bytes.OptionImage.begin() + static_cast<std::ptrdiff_t>(at), kWordBytes, value);
}

}  // namespace

Spd117xConfigControls Spd117xControlsFromImage(const OptionBytes& bytes) {
  return {!Erased(bytes, kLockAt), !Erased(bytes, kWatchdogAt)};
}

void WriteSpd117xConfig(const Spd117xConfigControls& controls, OptionBytes& bytes) {
  // Filling first returns an unticked box's word to all 0xFF.
  bytes.OptionImage.fill(0xFF);
  if (controls.LockDebug) Put(bytes, kLockAt, 0x55);
  if (controls.StartWatchdog) Put(bytes, kWatchdogAt, 0x33);
}

}  // namespace qx
