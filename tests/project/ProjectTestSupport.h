#pragma once
// Helpers of the project tests: a temp folder, file bytes, and a ChipModel on the heap.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "base/MessageLog.h"
#include "base/Types.h"
#include "chips/ChipSelect.h"
#include "chips/Makers.h"
#include "images/Checksums.h"
#include "images/ChipModel.h"
#include "images/ViewChecksums.h"
#include "programmer/RandomSource.h"
#include "programmer/SettingsBlock.h"
#include "project/ProjectFileFormat.h"
#include "tests/support/TempDir.h"

namespace qx::test {

using ProjectTempDir = TempDir;

inline std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void WriteAllText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

inline std::unique_ptr<ChipModel> NewModel() { return std::make_unique<ChipModel>(); }

// The image sums as loading an object file leaves them, the option sums with them: what a
// saved project stores for its images.
inline void TakeSums(ChipModel& m) {
  MessageLog scratch;
  RefreshChecksums(m, scratch);
  CalcOptionChecksum(m);
}

inline u8 Pattern(u32 i, u32 salt) { return static_cast<u8>(((i + salt) * 2654435761u) >> 24); }

// A Silergy SA32B12xx job as the chip tables give it (128 KiB of main flash at 0, 128 KiB
// of data flash, option code 1): data over the first download bytes of the main flash, the
// whole data flash and the option bytes, with the sums an object load leaves.
inline std::unique_ptr<ChipModel> SilergyJob(u32 download) {
  auto m = NewModel();
  EXPECT_TRUE(SelectListedChip(*m, IndexOf(Maker::Silergy), 2));
  EXPECT_EQ(m->ChipName, "SA32B12xx");
  ChipParams& p = m->Params;
  p.DownloadSize = download;
  for (u32 i = 0; i < download; ++i) m->MainFlashImage[i] = Pattern(i, 1);
  std::fill(m->MainFlashImage.begin() + download, m->MainFlashImage.end(), u8{0xFF});
  for (u32 i = 0; i < p.EepSize; ++i) m->EepImage[i] = Pattern(i, 2);
  for (u32 i = 0; i < 332; ++i) m->OptionImage[i] = Pattern(i, 3);
  m->ObjectLoaded = 1;
  TakeSums(*m);
  return m;
}

// The file the program writes for the job, its settings block first changed by change (its
// check word and sum then taken again over what changed).
inline std::vector<u8> FileOf(const ChipModel& m,
                              const std::function<void(std::span<u8, 512>)>& change = nullptr) {
  DefaultRandom random(5);
  std::array<u8, SettingsBlockSize> block{};
  BuildSettingsBlock(m, random, 0, 1, block);
  if (change) {
    change(block);
    PutLe16(block, SbCheckAt, CalcCheck16(std::span<const u8>(block).first(SbCheckAt)));
    PutLe16(block, SbSumAt, static_cast<u16>(CalcAcc32(block, 0, SbSumAt - 1)));
  }
  return BuildProjectFile(m, 85, block, random);
}

// Two stored bytes changed by +1 and -1 (the first up where it can): the file's byte sum
// stays.
inline void Cancel(std::vector<u8>& f, std::size_t a, std::size_t b) {
  if (f[a] == 0xFF || f[b] == 0x00) std::swap(a, b);
  ASSERT_TRUE(f[a] != 0xFF && f[b] != 0x00);
  ++f[a];
  --f[b];
}

// The stored byte at changed by one (up where it can), and a byte of the key table that
// scrambles nothing (only T[0..1023] do) changed the other way: the file's byte sum holds and
// nothing else changes.
inline void ChangeCancelled(std::vector<u8>& f, std::size_t at) {
  const bool up = f[at] != 0xFF;
  std::size_t idle = 354 + 1024;
  while (idle < 354 + 2049 && (up ? f[idle] == 0x00 : f[idle] == 0xFF)) ++idle;
  ASSERT_LT(idle, 354u + 2049u);
  f[at] = static_cast<u8>(up ? f[at] + 1 : f[at] - 1);
  f[idle] = static_cast<u8>(up ? f[idle] - 1 : f[idle] + 1);
}

// Offsets the layout fixes, computed independently of the writer. The main-image section
// has its key byte whatever its count; the EEP section is absent for no data.
inline std::size_t SectionBytes(u32 n) { return n == 0 ? 0 : 1 + n + n / 1024; }
inline std::size_t MainSectionBytes(u32 n) { return 1 + n + n / 1024; }
inline u32 EepCount(u32 d) { return d == 0 ? 0 : (d % 65536 == 0 ? 65536 : d % 65536); }
inline std::size_t EepTagAt(u32 download) { return 3434 + MainSectionBytes(download); }
// The first byte of the EEP section: its key byte.
inline std::size_t EepSectionAt(u32 download) { return EepTagAt(download) + 3 + 4; }
inline std::size_t StoredSumAt(u32 download, u32 eep) { return EepSectionAt(download) + SectionBytes(EepCount(eep)); }
// The plain configuration section byte i is stored at this offset.
inline constexpr std::size_t kCfgDataAt = 2407;

}  // namespace qx::test
