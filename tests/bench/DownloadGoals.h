#pragma once
// What both download benchmarks print about a run against the line and the project's goals:
// the stop-and-wait limit of the download's own bytes, the payload share against it, the
// program's own turn-round, and its CPU per block and as a share of one core at the line's
// pace (where a slower run under load cannot make it look smaller).
#include <cstdio>
#include <string>

#include "tests/bench/BenchGoals.h"
#include "tests/bench/BenchJob.h"
#include "tests/bench/BenchProcess.h"

namespace qx::bench {

inline constexpr double kGoalSharePercent = 97.5;      // of the line rate, per unit
inline constexpr double kGoalPointsUnderLimit = 0.5;   // under the stop-and-wait limit
inline constexpr double kGoalTurnRoundMedianMs = 0.1;  // the program's own
inline constexpr double kGoalTurnRoundP99Ms = 1.0;
inline constexpr double kGoalCpuPercent = 4.0;         // of one core, the process with the window

struct DownloadRun {
  int Units = 0;
  double Slowest = 0;  // seconds of the slowest unit's own download
  double Wall = 0;     // start to the last unit's end
  double Cpu = 0;      // the program's, over Wall
  WireSummary Wire;
  double OwnMedian = 0, OwnP99 = 0;  // seconds
};

// The payload share of the slowest unit, in percent of the line rate.
inline double SharePercent(const DownloadRun& r) {
  return r.Slowest > 0 ? 100.0 * kDownloadSize / r.Slowest / kLineRate : 0;
}

// Prints the limit with the bytes it counts, and the CPU per block and as a share.
inline void PrintLineAndCpu(const DownloadRun& r) {
  const LinePace pace = PaceOfDownload(r.Units, static_cast<double>(r.Wire.DownloadIn + r.Wire.DownloadOut));
  if (r.Wire.Found) {
    std::printf("  the download's own requests and replies (up to each unit's last block reply): %llu bytes to the"
                " units, %llu back: stop-and-wait limit %.2f %% of the line rate (%.2f %% reached)\n",
                r.Wire.DownloadIn, r.Wire.DownloadOut, pace.LimitPercent, SharePercent(r));
  }
  const double blocks = static_cast<double>(r.Units) * kBlocksPerUnit;
  const double perBlockUs = 1e6 * r.Cpu / blocks;
  std::printf("  program CPU %.3f s: %.1f us per block (%.0f blocks)", r.Cpu, perBlockUs, blocks);
  if (pace.BlocksPerSecond > 0) {
    std::printf(", at the line's pace (%.0f blocks/s for %d unit%s) %.2f %% of one core, where %.0f %% is %.0f us per"
                " block",
                pace.BlocksPerSecond, r.Units, r.Units == 1 ? "" : "s", perBlockUs * pace.BlocksPerSecond / 1e4,
                kGoalCpuPercent, kGoalCpuPercent * 1e4 / pace.BlocksPerSecond);
  }
  std::printf("; over the run's wall %.2f %%\n", 100.0 * r.Cpu / r.Wall);
}

// The run's goals; suffix tells cases apart, cpuGoal names the CPU goal.
inline void AddDownloadGoals(GoalLines& goals, const DownloadRun& r, const std::string& suffix,
                             const std::string& cpuGoal) {
  const double share = SharePercent(r);
  goals.AtLeast("payload_share" + suffix, share, kGoalSharePercent, "%", 2);
  if (r.Wire.Found) {
    const LinePace pace = PaceOfDownload(r.Units, static_cast<double>(r.Wire.DownloadIn + r.Wire.DownloadOut));
    goals.AtMost("under_stop_and_wait_limit" + suffix, pace.LimitPercent - share, kGoalPointsUnderLimit, "points", 2);
    const double perBlock = r.Cpu / (static_cast<double>(r.Units) * kBlocksPerUnit);
    goals.AtMost(cpuGoal + suffix, 100.0 * perBlock * pace.BlocksPerSecond, kGoalCpuPercent, "%", 2);
  } else {
    goals.NotMeasured("under_stop_and_wait_limit" + suffix, kGoalPointsUnderLimit, "points", 2);
    goals.NotMeasured(cpuGoal + suffix, kGoalCpuPercent, "%", 2);
  }
  goals.AtMost("own_turn_round_median" + suffix, 1e3 * r.OwnMedian, kGoalTurnRoundMedianMs, "ms", 3);
  goals.AtMost("own_turn_round_p99" + suffix, 1e3 * r.OwnP99, kGoalTurnRoundP99Ms, "ms", 3);
}

}  // namespace qx::bench
