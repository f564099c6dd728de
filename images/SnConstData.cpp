/*
 * Turns typed serial-number data into bytes and stores them in the main-flash or data-flash image.
 * MakeSnConstData tests the address against the area's window and converts either text, one byte
 * per UTF-8 character, or hex tokens. PutSnConstData copies the result into the image and drops
 * bytes past its end. WriteSnConstData does both, so a caller can also build the data first and
 * store it later.
 */
#include "images/SnConstData.h"

#include <vector>

namespace qx {
namespace {

// The code point of the UTF-8 sequence at text[pos] and its length; nullopt for a
// malformed sequence (its first byte then counts as one character).
std::optional<u32> DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto lead = static_cast<u8>(text[pos]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t n = 0;
  u32 cp = 0;
  // The lead byte gives the length and its payload bits: 110xxxxx means two bytes, 1110xxxx three
  // and 11110xxx four.
  if ((lead & 0xE0) == 0xC0) {
    n = 2;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4;
    cp = lead & 0x07u;
  } else {
    // A stray continuation byte (10xxxxxx) or a lead byte of 0xF8 and up starts no sequence.
    return std::nullopt;
  }
  // A sequence cut off by the text end is malformed.
  if (pos + n > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<u8>(text[pos + i]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  static constexpr u32 kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as C0 80 decoding to 0, which needs only one byte, and values
  // past U+10FFFF.
  if (cp < kSmallest[n] || cp > 0x10FFFF) return std::nullopt;
  length = n;
  return cp;
}

}  // namespace

SnTextBytes SnAsciiBytes(std::string_view utf8) {
  SnTextBytes out;
  out.Bytes.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 1;
    const std::optional<u32> cp = DecodeUtf8(utf8, pos, length);
    // For "é" (C3 A9) the byte 0xE9 is stored. "€" (E2 82 AC) decodes to 0x20AC, so its three
    // bytes become BadChar and no bytes are kept.
    if (!cp || *cp > 0xFF) {
      out.Bytes.clear();
      out.BadChar = std::string(utf8.substr(pos, length));
      return out;
    }
    out.Bytes.push_back(static_cast<u8>(*cp));
    pos += length;
  }
  return out;
}

std::optional<std::size_t> ParseHexToken(std::string_view text, std::size_t pos, u8& value) {
  value = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos >= text.size()) return std::nullopt;
  for (; pos < text.size() && text[pos] != ' '; ++pos) {
    const char c = text[pos];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 55;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 87;
    }
    // Multiplying in a u8 keeps only the last two digits: "1A3" runs 0x01, 0x1A, then 0xA3.
    value = static_cast<u8>(value * 16 + digit);
  }
  // A last token without a trailing space counts as well.
  return pos;
}

SnWriteResult MakeSnConstData(const ChipParams& p, SnArea area, u32 address, std::string_view data,
                              SnDataFormat format) {
  // Every area other than MainFlash uses the data-flash window.
  const AddressWindow window = area == SnArea::MainFlash ? MainWindow(p) : EepWindow(p);
  SnWriteResult r;
  r.Address = address;
  if (!window.Contains(address)) return r;

  std::vector<u8> bytes;
  if (format == SnDataFormat::Ascii) {
    SnTextBytes text = SnAsciiBytes(data);
    if (!text.BadChar.empty()) {
      r.BadChar = std::move(text.BadChar);
      return r;
    }
    bytes = std::move(text.Bytes);
  } else {
    u8 b = 0;
    std::size_t pos = 0;
    // Stops when only spaces or nothing remain, so hex text without tokens still gives Written
    // with Count 0.
    while (auto next = ParseHexToken(data, pos, b)) {
      bytes.push_back(b);
      pos = *next;
    }
  }
  r.Written = true;
  r.Count = static_cast<u32>(bytes.size());
  r.Data = {area, address, std::move(bytes)};
  return r;
}

void PutSnConstData(ChipModel& model, const SnConstData& data) {
  const ChipParams& p = model.Params;
  std::span<u8> image;
  u64 index;
  if (data.Area == SnArea::MainFlash) {
    image = model.MainFlashImage;
    // The same main-image index that FindRecordTarget gives object records, offset by
    // MainImageOffset.
    index = u64{data.Address - p.MainFlashStart} + p.MainImageOffset;
  } else {
    image = model.EepImage;
    index = data.Address - p.EepStart;
  }
  const std::vector<u8>& bytes = data.Bytes;
  for (std::size_t i = 0; i < bytes.size() && index + i < image.size(); ++i) image[index + i] = bytes[i];
}

SnWriteResult WriteSnConstData(ChipModel& model, SnArea area, u32 address, std::string_view data,
                               SnDataFormat format) {
  SnWriteResult r = MakeSnConstData(model.Params, area, address, data, format);
  if (r.Written) PutSnConstData(model, r.Data);
  return r;
}

}  // namespace qx
