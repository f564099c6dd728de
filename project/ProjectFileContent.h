#pragma once
// The staging between a project file and the chip model.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {

// The configuration section: the 512-byte settings block and filler.
inline constexpr std::size_t ProjectSectionSize = 1024;

// What a project file holds, decoded. The reader fills one of these and touches the live
// model only when the whole file is good; the writer stages the model's header values in
// one. Where each header value stands in the file and in the model is the header's table.
struct ProjectFileContent {
  u8 ProtocolKind = 0;
  std::string ProgrammerModel;
  std::string ChipName;
  std::string ObjectFileName;
  u32 ChipChecksum = 0;
  u32 FileChecksum = 0;
  u32 EepFileChecksum = 0;
  u32 SnMaxCount = 0;  // the header's copy: the settings block's is the one applied
  u32 ObjectStart = 0;
  u32 ObjectEnd = 0;
  u16 SnGain = 0;
  u8 ProjectFlags = 0;
  u8 ManufacturerIndex = 0;
  u32 MainFlashSize = 0;
  u32 EepSize = 0;
  u32 DownloadSize = 0;
  u32 MainFlashStart = 0;
  u32 EepStart = 0;
  u32 OptionStart = 0;
  u32 InfoStart = 0;
  u16 MainSum16 = 0;
  u16 MainCheck16 = 0;
  u16 EepSum16 = 0;
  u16 EepCheck16 = 0;
  u16 OptionSum16 = 0;
  u16 OptionCheck16 = 0;
  // The six sums' upper halves ORed: the writer always stores 0 there.
  u16 SumHighHalves = 0;
  u32 EepDownloadSize = 0;
  std::array<u8, ProjectSectionSize> Section{};
  std::vector<u8> MainData;
  // EEP image bytes from index 0: the section's and, where present, the extension's.
  std::vector<u8> EepData;
};

}  // namespace qx
