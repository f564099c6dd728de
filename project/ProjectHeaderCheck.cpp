#include "project/ProjectHeaderCheck.h"

#include <numeric>
#include <span>
#include <string_view>

#include "base/ByteOrder.h"
#include "images/Checksums.h"
#include "programmer/ChipInfoHeader.h"
#include "programmer/SettingsBlock.h"
#include "programmer/WireBuffers.h"

// What is compared, and by which rule:
//
// - The settings block's check word (block bytes 508..509, over 0..507) and its byte sum
//   (510..511, over 0..509): the block builder writes them last, over what it wrote. They
//   cover everything of the block the load applies: control bytes, serial-number settings,
//   option bytes, the family codes.
// - Equal, as the writer takes both from one setting: ProtocolKind (header byte 7, block
//   header byte 3), DownloadSize, EepSize, MainFlashStart, EepStart (block header bytes 16,
//   20, 24, 28), the six 16-bit image sums (block header bytes 48..59; MainSum16 also at
//   block byte 100), FileChecksum (block byte 102) and SnMaxCount (block byte 86).
// - The image sums' upper halves in the header are 0.
// - SnGain: block bytes 90..91 hold SnGain times the units in use when it was saved (0 to
//   10), in 16 bits; some count in that range must give them.
// - ChipName: the header keeps up to 20 characters, each XOR 0xEE (a character 0xEE so
//   becomes the end of the name); the block keeps up to 16 as they are, "?" for none. The
//   block's name is the header's cut to 16, or goes on where the header's was cut.
//
// Not compared, having no copy in the block and no rule that derives them from one:
// MainFlashSize, OptionStart, InfoStart and the maker index (the chip tables do not: the
// chip dialog left with No stores maker 10 over another maker's chip), the chip and file
// sums of the header (ChipChecksum, EepFileChecksum), ObjectStart and ObjectEnd, the flags.
// Nor ObjectFileName: the block keeps only its last path part, and both copies are cut, so
// neither gives the other.

namespace qx {

namespace {

using C = ProjectCheck;

ProjectRefusal SettingsBlockCheck(std::span<const u8, SettingsBlockSize> block) {
  if (CalcCheck16(block.first(SbCheckAt)) != GetLe16(block, SbCheckAt)) return {C::SettingsCheckWord};
  const u32 sum = std::accumulate(block.begin(), block.begin() + SbSumAt, 0u);
  if (static_cast<u16>(sum) != GetLe16(block, SbSumAt)) return {C::SettingsSum};
  return {};
}

// The block's step comes from the header's SnGain times some number of units in use.
bool SnStepAgrees(u16 gain, u16 step) {
  for (u32 units = 0; units <= UnitMax; ++units) {
    if (static_cast<u16>(gain * units) == step) return true;
  }
  return false;
}

std::string_view BlockName(std::span<const u8> field) {
  const std::string_view raw(reinterpret_cast<const char*>(field.data()), field.size());
  return raw.substr(0, raw.find('\0'));
}

bool ChipNameAgrees(std::string_view header, std::string_view block) {
  if (header.empty() && block == "?") return true;
  const std::string_view shown = header.substr(0, SbChipNameSize);
  if (!block.starts_with(shown)) return false;
  // Equal, or the header's copy ends at a character the key turned into its end.
  return block.size() == shown.size() || static_cast<u8>(block[shown.size()]) == ProjectNameKey;
}

}  // namespace

ProjectRefusal CheckHeaderCopies(const ProjectFileContent& c) {
  const std::span<const u8, SettingsBlockSize> block(c.Section.data(), SettingsBlockSize);
  if (const ProjectRefusal r = SettingsBlockCheck(block); r.Check != C::None) return r;

  constexpr std::size_t h = SbHeaderAt;
  const struct {
    C check;
    u32 header;
    u32 copy;
  } copies[] = {
      {C::ProtocolKind, c.ProtocolKind, block[h + ChipInfoProtocolKindAt]},
      {C::DownloadSize, c.DownloadSize, GetLe32(block, h + ChipInfoDownloadSizeAt)},
      {C::EepSize, c.EepSize, GetLe32(block, h + ChipInfoEepSizeAt)},
      {C::MainFlashStart, c.MainFlashStart, GetLe32(block, h + ChipInfoMainFlashStartAt)},
      {C::EepStart, c.EepStart, GetLe32(block, h + ChipInfoEepStartAt)},
      {C::MainCheck16, c.MainCheck16, GetLe16(block, h + ChipInfoMainCheck16At)},
      {C::MainSum16, c.MainSum16, GetLe16(block, h + ChipInfoMainSum16At)},
      {C::MainSum16Again, c.MainSum16, GetLe16(block, SbMainSum16At)},
      {C::EepCheck16, c.EepCheck16, GetLe16(block, h + ChipInfoEepCheck16At)},
      {C::EepSum16, c.EepSum16, GetLe16(block, h + ChipInfoEepSum16At)},
      {C::OptionCheck16, c.OptionCheck16, GetLe16(block, h + ChipInfoOptionCheck16At)},
      {C::OptionSum16, c.OptionSum16, GetLe16(block, h + ChipInfoOptionSum16At)},
      {C::FileChecksum, c.FileChecksum, GetLe32(block, SbFileChecksumAt)},
      {C::SnMaxCount, c.SnMaxCount, GetLe32(block, SbSnMaxCountAt)},
  };
  for (const auto& v : copies) {
    if (v.header != v.copy) return {v.check, true, v.header, v.copy};
  }
  if (c.SumHighHalves != 0) return {C::SumHighHalves};
  if (const u16 step = GetLe16(block, SbSnStepAt); !SnStepAgrees(c.SnGain, step)) {
    return {C::SnStep, true, c.SnGain, step};
  }
  if (!ChipNameAgrees(c.ChipName, BlockName(block.subspan(SbChipNameAt, SbChipNameSize)))) return {C::ChipName};
  return {};
}

}  // namespace qx
