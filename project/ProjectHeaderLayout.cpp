/*
 * Describes the 354-byte project header as one table of fields, each with an offset, a width and
 * what it holds, and walks that table in each direction. On writing, StageProjectHeader copies the
 * model's values into a ProjectFileContent, then PutProjectHeader turns them into bytes. On
 * reading, GetProjectHeader checks the magic and fills the content, and only after the file passes
 * its checks does ApplyProjectHeader copy the content into the model. Static asserts check, at
 * compile time, that the table covers every header byte in order and that each width suits its
 * type.
 */
#include "project/ProjectHeaderLayout.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/ByteOrder.h"

namespace qx {
namespace {

using C = ProjectFileContent;

// Compared byte for byte on reading; written with key 0, so it stands plain in the file.
constexpr std::string_view kMagic = "Dromix";

// Where a header value lives in the chip model: a member of the model or of one of its parts.
template <class T>
using ModelPlace = std::variant<T ChipModel::*, T ChipParams::*, T ImageChecksums::*, T SnSettings::*>;

// Picks the part of the model the member pointer belongs to (Params, Sums, Sn or the model
// itself). With a const model the result is a const reference, so staging can read but not write.
template <class T, class Model>
auto& At(Model& m, const ModelPlace<T>& place) {
  return std::visit(
      [&m](auto member) -> auto& {
        if constexpr (std::is_same_v<decltype(member), T ChipParams::*>) return m.Params.*member;
        else if constexpr (std::is_same_v<decltype(member), T ImageChecksums::*>) return m.Sums.*member;
        else if constexpr (std::is_same_v<decltype(member), T SnSettings::*>) return m.Sn.*member;
        else return m.*member;
      },
      place);
}

// A value of the header: u8 in 1 byte, u16 in 2 bytes or in the low half of 4 (the high
// half 0), u32 in 4, a text in a name field of its width.
template <class T>
struct Value {
  T C::*Staged;
  ModelPlace<T> Model;
  // ApplyProjectHeader skips such a value, while staging, writing and reading still carry it.
  bool Applied = true;  // false: a copy of a value the file carries elsewhere
};
struct Magic {};    // "Dromix", plain
struct Version {};  // ProjectFormatVersion, not checked on reading
struct Zeros {};    // written as zeros, summed and skipped on reading

using Content = std::variant<Magic, Version, Zeros, Value<u8>, Value<u16>, Value<u32>, Value<std::string>>;

// Offset and Width are in header bytes; EachByteOnce requires each field to begin where the
// previous one ended.
struct HeaderField {
  std::size_t Offset;
  std::size_t Width;
  Content Holds;
};

// Builds a value that ApplyProjectHeader puts into the model; CopyField builds one it leaves out.
template <class T, class Part>
constexpr HeaderField Field(std::size_t offset, std::size_t width, T C::*staged, T Part::*model) {
  return {offset, width, Value<T>{staged, model}};
}

template <class T, class Part>
constexpr HeaderField CopyField(std::size_t offset, std::size_t width, T C::*staged, T Part::*model) {
  return {offset, width, Value<T>{staged, model, false}};
}

// A u16 with width 4 fills the low half of a 32-bit field: MainSum16 = 0x1234 at offset 306 is
// written as the bytes 34 12 00 00. SnGain has width 2, so it is written as two bytes.
constexpr std::array kHeader = {
    HeaderField{0, 6, Magic{}},
    HeaderField{6, 1, Version{}},
    Field(7, 1, &C::ProtocolKind, &ChipParams::ProtocolKind),
    Field(8, 16, &C::ProgrammerModel, &ChipModel::ProgrammerModel),
    Field(24, 20, &C::ChipName, &ChipModel::ChipName),
    Field(44, 48, &C::ObjectFileName, &ChipModel::ObjectFileName),
    HeaderField{92, 32, Zeros{}},
    Field(124, 4, &C::ChipChecksum, &ImageChecksums::ChipChecksum),
    Field(128, 4, &C::FileChecksum, &ImageChecksums::FileChecksum),
    Field(132, 4, &C::EepFileChecksum, &ImageChecksums::EepFileChecksum),
    HeaderField{136, 20, Zeros{}},
    CopyField(156, 4, &C::SnMaxCount, &SnSettings::SnMaxCount),
    Field(160, 4, &C::ObjectStart, &ChipModel::ObjectStart),
    Field(164, 4, &C::ObjectEnd, &ChipModel::ObjectEnd),
    Field(168, 2, &C::SnGain, &SnSettings::SnGain),
    HeaderField{170, 86, Zeros{}},
    Field(256, 1, &C::ProjectFlags, &ChipModel::ProjectFlags),
    Field(257, 1, &C::ManufacturerIndex, &ChipParams::ManufacturerIndex),
    Field(258, 4, &C::MainFlashSize, &ChipParams::MainFlashSize),
    Field(262, 4, &C::EepSize, &ChipParams::EepSize),
    Field(266, 4, &C::DownloadSize, &ChipParams::DownloadSize),
    HeaderField{270, 10, Zeros{}},
    Field(280, 4, &C::MainFlashStart, &ChipParams::MainFlashStart),
    Field(284, 4, &C::EepStart, &ChipParams::EepStart),
    Field(288, 4, &C::OptionStart, &ChipParams::OptionStart),
    Field(292, 4, &C::InfoStart, &ChipParams::InfoStart),
    HeaderField{296, 10, Zeros{}},
    Field(306, 4, &C::MainSum16, &ImageChecksums::MainSum16),
    Field(310, 4, &C::MainCheck16, &ImageChecksums::MainCheck16),
    Field(314, 4, &C::EepSum16, &ImageChecksums::EepSum16),
    Field(318, 4, &C::EepCheck16, &ImageChecksums::EepCheck16),
    Field(322, 4, &C::OptionSum16, &ImageChecksums::OptionSum16),
    Field(326, 4, &C::OptionCheck16, &ImageChecksums::OptionCheck16),
    HeaderField{330, 24, Zeros{}},
};

static_assert(std::holds_alternative<Magic>(kHeader[0].Holds) && kHeader[0].Offset == 0, "the magic opens the file");

// Every byte of the header belongs to one field, in order, and each width suits its value.
consteval bool EachByteOnce() {
  // Trace: Magic takes 0..5, Version 6, ProtocolKind 7 and ProgrammerModel 8..23. The last Zeros
  // field ends at 330 + 24 = 354, which must equal ProjectHeaderSize.
  std::size_t next = 0;
  for (const HeaderField& f : kHeader) {
    if (f.Offset != next || f.Width == 0) return false;
    next += f.Width;
  }
  return next == ProjectHeaderSize;
}
static_assert(EachByteOnce(), "the header's fields must follow each other from offset 0 to its end");

consteval bool WidthsSuitValues() {
  for (const HeaderField& f : kHeader) {
    const Content& h = f.Holds;
    // Names and Zeros fields may have any width; a name is cut to its field.
    const bool fits = std::holds_alternative<Magic>(h)        ? f.Width == kMagic.size()
                      : std::holds_alternative<Version>(h)    ? f.Width == 1
                      : std::holds_alternative<Value<u8>>(h)  ? f.Width == 1
                      : std::holds_alternative<Value<u16>>(h) ? f.Width == 2 || f.Width == 4
                      : std::holds_alternative<Value<u32>>(h) ? f.Width == 4
                                                              : true;
    if (!fits) return false;
  }
  return true;
}
static_assert(WidthsSuitValues(), "a header field's width must suit its value");

// Lets ForEachValue drop Magic, Version and Zeros at compile time, so callers only see entries
// with Staged and Model.
template <class T>
constexpr bool kIsValue = false;
template <class T>
constexpr bool kIsValue<Value<T>> = true;

// f(field, what it holds) for every field, in order.
template <class F>
void ForEachField(F&& f) {
  // std::visit hands f the concrete alternative, so each if constexpr branch below is compiled
  // only for its own type.
  for (const HeaderField& field : kHeader) std::visit([&](const auto& holds) { f(field, holds); }, field.Holds);
}

// f(field, value) for every field that holds a value of the model.
template <class F>
void ForEachValue(F&& f) {
  ForEachField([&](const HeaderField& field, const auto& holds) {
    if constexpr (kIsValue<std::remove_cvref_t<decltype(holds)>>) f(field, holds);
  });
}

// The first characters of text that fit, each XOR key (a character equal to the key becomes
// a zero), then zeros.
void PutName(std::span<u8> field, std::string_view text, u8 key) {
  const std::size_t used = std::min(field.size(), text.size());
  for (std::size_t i = 0; i < used; ++i) field[i] = static_cast<u8>(static_cast<u8>(text[i]) ^ key);
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(used), field.end(), u8{0});
}

// A zero byte stays zero, any other is XORed with key; the name ends at the first zero.
std::string GetName(std::span<const u8> field, u8 key) {
  std::string name;
  for (const u8 stored : field) {
    // A stored byte equal to the key also gives 0 here, so the name ends at that character. A
    // field with no zero yields a name the full width of the field.
    const u8 c = stored == 0 ? u8{0} : static_cast<u8>(stored ^ key);
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return name;
}

}  // namespace

void StageProjectHeader(const ChipModel& model, ProjectFileContent& c) {
  // Fills every value, including values marked as copies, since the header carries them all.
  ForEachValue([&](const HeaderField&, const auto& v) { c.*v.Staged = At(model, v.Model); });
}

void PutProjectHeader(const ProjectFileContent& c, std::span<u8, ProjectHeaderSize> bytes) {
  ForEachField([&](const HeaderField& f, const auto& holds) {
    const std::span<u8> at = bytes.subspan(f.Offset, f.Width);
    using H = std::remove_cvref_t<decltype(holds)>;
    if constexpr (std::is_same_v<H, Magic>) {
      // Key 0 leaves the magic characters as they are; Version and the zero fields are the same in
      // every file.
      PutName(at, kMagic, 0);
    } else if constexpr (std::is_same_v<H, Version>) {
      at[0] = ProjectFormatVersion;
    } else if constexpr (std::is_same_v<H, Zeros>) {
      std::fill(at.begin(), at.end(), u8{0});
    } else if constexpr (std::is_same_v<H, Value<std::string>>) {
      PutName(at, c.*holds.Staged, ProjectNameKey);
    } else if constexpr (std::is_same_v<H, Value<u8>>) {
      at[0] = c.*holds.Staged;
    } else if constexpr (std::is_same_v<H, Value<u16>>) {
      // SnGain (width 2) takes two bytes; the six image sums (width 4) take four with a zero high
      // half.
      if (f.Width == 2) PutLe16(at, 0, c.*holds.Staged);
      else PutLe32(at, 0, c.*holds.Staged);
    } else {
      PutLe32(at, 0, c.*holds.Staged);
    }
  });
}

bool GetProjectHeader(std::span<const u8, ProjectHeaderSize> bytes, ProjectFileContent& c) {
  const auto isMagic = [](char m, u8 b) { return static_cast<u8>(m) == b; };
  // The only case that returns false: the version byte and the zero fields are never read, so
  // their content cannot refuse a file.
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin(), isMagic)) return false;  // kHeader[0]
  ForEachValue([&](const HeaderField& f, const auto& v) {
    const std::span<const u8> at = bytes.subspan(f.Offset, f.Width);
    auto& value = c.*v.Staged;
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::string>) {
      value = GetName(at, ProjectNameKey);
    } else if constexpr (std::is_same_v<T, u8>) {
      value = at[0];
    } else if constexpr (std::is_same_v<T, u16>) {
      if (f.Width == 2) {
        value = GetLe16(at, 0);
      } else {
        // For example, a field of 0x00010234 gives the value 0x0234 and ORs 0x0001 into
        // SumHighHalves. CheckHeaderCopies then refuses the file if any of the six sums had a high
        // half.
        const u32 field = GetLe32(at, 0);
        value = static_cast<u16>(field);
        c.SumHighHalves = static_cast<u16>(c.SumHighHalves | (field >> 16));
      }
    } else {
      value = GetLe32(at, 0);
    }
  });
  return true;
}

void ApplyProjectHeader(const ProjectFileContent& c, ChipModel& model) {
  ForEachValue([&](const HeaderField&, const auto& v) {
    // The header's SnMaxCount is not applied; the model's value stays as it was.
    if (v.Applied) At(model, v.Model) = c.*v.Staged;
  });
}

}  // namespace qx
