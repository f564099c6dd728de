/*
 * Converts between the job's read range and the dialog's texts, clamping the length and aligning
 * the start down to 16 bytes.
 */
#include "app/ReadAddress.h"

#include <algorithm>

#include "images/NumberText.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"

namespace qx {

std::string ReadStartText(const ReadRange& range) { return Tx(TextId::HexAddress8, range.Start); }

u16 ReadLengthOf(std::optional<int> value) {
  return static_cast<u16>(std::clamp(value.value_or(ReadLengthMin), ReadLengthMin, ReadLengthMax));
}

ReadRange ReadRangeFrom(std::string_view addressText, std::optional<int> length) {
  // For example, 0x1234567F becomes start 0x12345670.
  return {StrToU32(addressText) & 0xFFFFFFF0u, ReadLengthOf(length)};
}

}  // namespace qx
