#pragma once
// Fixed serial-number data ("S/N constant"): a block of bytes, typed as text or as
// space-separated hex tokens, placed at an address of the main-flash or data-flash image.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/ChipModel.h"

namespace qx {

enum class SnArea : u8 { MainFlash = 0, EepFlash = 1 };
enum class SnDataFormat : u8 { Ascii = 0, Hex = 1 };

// Reads the token that starts at or after pos (leading spaces skipped) into value; returns
// the position just after it (the ending space or the text end), or nullopt when no token is
// left. Only the last two digits of a token count; a non-hex character counts as 0.
std::optional<std::size_t> ParseHexToken(std::string_view text, std::size_t pos, u8& value);

// Text data goes one byte per character: the characters U+0000..U+00FF as their code. A
// character beyond them has no one-byte form; the first such one is BadChar (UTF-8) and
// Bytes is empty. A malformed UTF-8 byte counts as such a character.
struct SnTextBytes {
  std::vector<u8> Bytes;
  std::string BadChar;
};
SnTextBytes SnAsciiBytes(std::string_view utf8);

// The bytes to store at an address of the area's image.
struct SnConstData {
  SnArea Area = SnArea::MainFlash;
  u32 Address = 0;
  std::vector<u8> Bytes;
  bool operator==(const SnConstData&) const = default;
};

struct SnWriteResult {
  bool Written = false;  // false: the address lies outside the area's window, or BadChar
  u32 Address = 0;
  u32 Count = 0;  // bytes of data (those past the image end are dropped when stored)
  std::string BadChar;  // text data: the first character without a one-byte form
  SnConstData Data;     // when Written: what to store
};

// The data (UTF-8 text or hex tokens) as bytes for address in the area's image, when the
// address lies in its window and, for text, every character has a one-byte form. Nothing is
// stored yet.
SnWriteResult MakeSnConstData(const ChipParams& params, SnArea area, u32 address, std::string_view data,
                              SnDataFormat format);

// Stores the bytes; those that would pass the image end are dropped.
void PutSnConstData(ChipModel& model, const SnConstData& data);

// MakeSnConstData, and the bytes stored when it gives them.
SnWriteResult WriteSnConstData(ChipModel& model, SnArea area, u32 address, std::string_view data,
                               SnDataFormat format);

}  // namespace qx
