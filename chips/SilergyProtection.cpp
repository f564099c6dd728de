/*
 * Converts between ProtectBits in the option bytes and the Silergy dialog's two boxes, with bit 0
 * and bit 1 each mapped to one box.
 */
#include "chips/SilergyProtection.h"

namespace qx {

SilergyProtectionControls SilergyControlsFromChip(const OptionBytes& bytes) {
  return {(bytes.ProtectBits & 1) != 0, (bytes.ProtectBits & 2) != 0};
}

void WriteSilergyProtection(const SilergyProtectionControls& controls, OptionBytes& bytes) {
  bytes.ProtectBits = static_cast<u8>((controls.NoSwdRead ? 1 : 0) | (controls.NoCpuRead ? 2 : 0));
  bytes.OptionsChanged = bytes.ProtectBits != 0 ? 1 : 0;
}

}  // namespace qx
