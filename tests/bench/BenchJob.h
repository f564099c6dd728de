#pragma once
// The job the download benchmarks send: 1 MiB of main flash, no driver, no data flash, at
// the line rate of the units.
#include <random>

#include "images/ChipModel.h"

namespace qx::bench {

inline constexpr double kLineRate = 1'000'000.0 / 11.0;  // 8N2 at 1,000,000 baud
inline constexpr u32 kDownloadSize = 0x100000;
inline constexpr u32 kBlockSize = 4096;
inline constexpr u32 kBlocksPerUnit = kDownloadSize / kBlockSize;

// What the line allows, from the bytes of the download's own requests and replies (up to
// each unit's last block reply): each block's request and reply cross one after the other,
// so no program can pass the payload's share of those bytes, and at the line's pace all the
// units together end this many blocks a second.
struct LinePace {
  double LimitPercent = 0;
  double BlocksPerSecond = 0;
};

inline LinePace PaceOfDownload(int units, double downloadBytes) {
  LinePace pace;
  if (downloadBytes <= 0) return pace;
  pace.LimitPercent = 100.0 * units * kDownloadSize / downloadBytes;
  pace.BlocksPerSecond = static_cast<double>(units) * kBlocksPerUnit * kLineRate / (downloadBytes / units);
  return pace;
}

inline void PrepareChip(ChipModel& m) {
  auto& p = m.Params;
  m.ChipName = "BENCH1M";
  p.MainFlashStart = 0;
  p.MainFlashSize = kDownloadSize;
  p.MainFlashEnd = kDownloadSize - 1;
  p.DownloadSize = kDownloadSize;
  p.UseFlashDriver = 0;
  m.ProgramEep = 0;
  m.ChipSelected = 1;
  m.ObjectLoaded = 1;
  // Program-like data: every byte value, so that the frame escapes cost what they cost.
  std::mt19937 gen(1234);
  for (u32 i = 0; i < kDownloadSize; ++i) m.MainFlashImage[i] = static_cast<u8>(gen());
}

}  // namespace qx::bench
