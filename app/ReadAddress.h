#pragma once
// The start address and length of the "Read Specific Address" command, as its dialog
// shows them and hands them back.
#include <optional>
#include <string>
#include <string_view>

#include "images/ChipModel.h"

namespace qx {

inline constexpr int ReadLengthMin = 16;
inline constexpr int ReadLengthMax = 1024;
inline constexpr int ReadLengthStep = 16;

// ReadStart and ReadLength of the job.
struct ReadRange {
  u32 Start = 0;
  u16 Length = 64;
  bool operator==(const ReadRange&) const = default;
};

inline ReadRange ReadRangeOf(const ChipModel& model) { return {model.ReadStart, model.ReadLength}; }
inline void PutReadRange(const ReadRange& range, ChipModel& model) {
  model.ReadStart = range.Start;
  model.ReadLength = range.Length;
}

// The address edit's text when the dialog opens: "0x%0.8x" of the start.
std::string ReadStartText(const ReadRange& range);

// The length the dialog stores for the length field's value: limited to 16..1024, a text
// that is not a number (nullopt) counts as 16.
u16 ReadLengthOf(std::optional<int> value);

// OK: the start is the address text's value with its low four bits cleared (leading blanks
// skipped), the length ReadLengthOf(length). A text that is not a number raises
// EConvertError.
ReadRange ReadRangeFrom(std::string_view addressText, std::optional<int> length);

}  // namespace qx
