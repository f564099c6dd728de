// Loads a 4 MiB image from Intel HEX and from S3 records into the chip images and saves it
// again, beside objcopy and srec_cat converting the same 4 MiB on this machine. Everything
// is timed in rounds, one of each call per round in turn, so a machine that slows down
// slows all of them alike, and the medians of the rounds are printed:
// - CPU time (user + system) of each call: the tools as whole processes (each call starts
//   one), ours as the call alone, both as the first call of a fresh process (a child run
//   of this program that makes its chip model as the program does and times one call) and
//   as a warm call in this process;
// - for the save also its wall time, which our sync of the file and its folder dominates,
//   beside the disk's floor: the same bytes written, synced and renamed with nothing
//   formatted. The tools do not sync.
// The tools load our file into the 4 MiB binary and save that binary as their own text.
// Prints figures only.
//
// usage: bench_objectfiles [ROUNDS]
//        bench_objectfiles --first load hex|s3 FILE         (child: one load, prints its CPU seconds)
//        bench_objectfiles --first format hex|s3 BIN        (child: one formatting, prints its CPU seconds)
//        bench_objectfiles --first save hex|s3 BIN OUTPUT   (child: one save, prints its wall seconds)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "images/ByteSink.h"
#include "images/ChipModel.h"
#include "images/FileReplace.h"
#include "images/IntelHexFile.h"
#include "images/SRecordFile.h"
#include "tests/bench/BenchGoals.h"
#include "tests/bench/BenchProcess.h"
#include "tests/bench/BenchUsage.h"

namespace {

using Clock = std::chrono::steady_clock;
using qx::bench::CpuOf;
using qx::bench::LoadAverage;
using qx::bench::Median;

constexpr qx::u32 kSize = 4 * 1024 * 1024;
constexpr qx::u32 kBase = 0x08000000;
constexpr int kDefaultRounds = 9;
constexpr double kGoalRatio = 5.0;       // loads, and the saves' formatting, against objcopy's CPU
constexpr double kGoalOverFloorMs = 5.0;  // the synced save over the disk's floor

class SilentBoxes final : public qx::MessageBoxes {
 public:
  qx::MsgAnswer Ask(qx::MsgKind, std::string_view, qx::MsgButtons) override {
    ++asked;
    return qx::MsgAnswer::Ok;
  }
  qx::u32 AskBinaryOffset(qx::u32 preset) override { return preset; }
  int asked = 0;
};

// What a save's writer hands on, gathered in one reused buffer of the save's piece size and
// dropped when it fills: the save without its file.
class DroppingSink final : public qx::ByteSink {
 public:
  using ByteSink::Append;
  void Append(std::span<const qx::u8> bytes) override {
    if (used_ + bytes.size() > buffer_.size()) used_ = 0;
    const std::size_t n = std::min(bytes.size(), buffer_.size());
    std::memcpy(buffer_.data() + used_, bytes.data(), n);
    used_ += n;
    total += bytes.size();
  }
  std::size_t total = 0;

 private:
  std::vector<qx::u8> buffer_ = std::vector<qx::u8>(qx::ReplacingFile::PieceSize);
  std::size_t used_ = 0;
};

template <typename F>
double CpuSecondsOf(F&& f) {
  const double t0 = CpuOf(RUSAGE_SELF);
  f();
  return CpuOf(RUSAGE_SELF) - t0;
}

template <typename F>
double WallSecondsOf(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::unique_ptr<qx::ChipModel> MakeChip() {
  auto chip = std::make_unique<qx::ChipModel>();
  chip->Params.MainFlashStart = kBase;
  chip->Params.MainFlashSize = kSize;
  chip->Params.MainFlashEnd = kBase + kSize - 1;
  return chip;
}

void Load(bool hex, qx::ChipModel& chip, const std::string& path, SilentBoxes& op) {
  qx::u32 start = 0, end = 0, sum = 0;
  if (hex) {
    qx::LoadIntelHexFile(chip, path, start, end, sum, op);
  } else {
    qx::LoadSRecordFile(chip, path, start, end, sum, op);
  }
}

void Format(bool hex, const qx::ChipModel& chip, qx::ByteSink& out) {
  const auto image = std::span<const qx::u8>(chip.MainFlashImage).first(kSize);
  if (hex) {
    qx::WriteIntelHex(out, image, kBase);
  } else {
    qx::WriteSRecords(out, image, kBase);
  }
}

void Save(bool hex, const qx::ChipModel& chip, const std::string& path) {
  if (hex) {
    qx::SaveIntelHexFile(chip, path, kBase, kBase + kSize - 1);
  } else {
    qx::SaveSRecordFile(chip, path, kBase, kBase + kSize - 1);
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The child: one call in a process that has done nothing else but make its chip model.
int FirstCall(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string what = argv[2];
  const bool hex = std::string(argv[3]) == "hex";
  auto chip = MakeChip();
  double seconds = 0;
  if (what == "load") {
    SilentBoxes op;
    seconds = CpuSecondsOf([&] { Load(hex, *chip, argv[4], op); });
    if (op.asked != 0) return 1;
  } else if (what == "format" || (what == "save" && argc >= 6)) {
    const std::string bin = ReadAll(argv[4]);
    if (bin.size() != kSize) return 1;
    std::copy(bin.begin(), bin.end(), chip->MainFlashImage.begin());
    if (what == "format") {
      DroppingSink sink;
      seconds = CpuSecondsOf([&] { Format(hex, *chip, sink); });
    } else {
      seconds = WallSecondsOf([&] { Save(hex, *chip, argv[5]); });
    }
  } else {
    return 2;
  }
  std::printf("%.9f\n", seconds);
  return 0;
}

// One figure's samples, a round each.
struct Samples {
  std::vector<double> Seconds;
  bool Failed = false;
  void Add(double s) { Seconds.push_back(s); }
  double Ms() const { return Failed ? 0 : 1e3 * Median(Seconds); }
};

void ChildFigure(Samples& samples, const std::vector<std::string>& args) {
  const qx::bench::ChildRun run = qx::bench::RunChild(qx::bench::SelfPath(), args);
  if (!run.Ok) samples.Failed = true;
  samples.Add(std::atof(run.Out.c_str()));
}

bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A tool's call: the CPU of its whole process; output is the file it writes.
void ToolFigure(Samples& samples, const std::vector<std::string>& command, const std::string& output) {
  std::filesystem::remove(output);
  const qx::bench::ChildRun run = qx::bench::RunChild(command.front(), {command.begin() + 1, command.end()}, true);
  if (!run.Ok) samples.Failed = true;
  samples.Add(run.Cpu);
}

struct FormatCase {
  const char* Name;
  const char* Tag;  // goal names and the child's argument
  bool Hex;
  const char* Extension;
  const char* ObjcopyName;
  const char* SrecCatName;
};

struct Figures {
  Samples LoadFirst, LoadWarm, ObjcopyLoad, SrecCatLoad;
  Samples FormatFirst, FormatWarm, ObjcopySave, SrecCatSave;
  Samples SaveFirst, SaveWarm, Floor;
  // Each save less the floor measured just before it: a disk that others keep busy moves
  // both alike.
  Samples FirstOverFloor, WarmOverFloor;
};

std::string Ratio(const Samples& tool, double oursMs) {
  if (tool.Failed || oursMs <= 0) return "failed";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms, %.1fx ours", tool.Ms(), tool.Ms() / oursMs);
  return text;
}

// Prints one format's figures and adds its goals; false when a result is wrong.
bool Report(const FormatCase& f, const std::string& dir, const std::string& source, const std::string& bin,
            qx::ChipModel& chip, int rounds, qx::bench::GoalLines& goals) {
  const std::string toolBin = dir + "/tool.bin";
  const std::string toolText = dir + std::string("/tool") + f.Extension;
  const std::string saved = dir + std::string("/saved") + f.Extension;
  const std::string base = std::to_string(kBase);
  const bool objcopy = Installed("objcopy"), srecCat = Installed("srec_cat");
  const std::string loadAverageBefore = LoadAverage();

  SilentBoxes op;
  DroppingSink sink;
  Load(f.Hex, chip, source, op);  // this process's first calls are not warm ones
  Format(f.Hex, chip, sink);
  Save(f.Hex, chip, saved);
  const std::string text = ReadAll(saved);
  const auto textBytes = std::span(reinterpret_cast<const qx::u8*>(text.data()), text.size());

  Figures s;
  for (int round = 0; round < rounds; ++round) {
    if (objcopy) ToolFigure(s.ObjcopyLoad, {"objcopy", "-I", f.ObjcopyName, "-O", "binary", source, toolBin}, toolBin);
    ChildFigure(s.LoadFirst, {"--first", "load", f.Tag, source});
    if (srecCat) {
      ToolFigure(s.SrecCatLoad,
                 {"srec_cat", source, std::string("-") + f.SrecCatName, "-offset", "-" + base, "-o", toolBin, "-binary"},
                 toolBin);
    }
    s.LoadWarm.Add(CpuSecondsOf([&] { Load(f.Hex, chip, source, op); }));

    if (objcopy) {
      ToolFigure(s.ObjcopySave,
                 {"objcopy", "-I", "binary", "-O", f.ObjcopyName, "--change-addresses", base, bin, toolText}, toolText);
    }
    ChildFigure(s.FormatFirst, {"--first", "format", f.Tag, bin});
    if (srecCat) {
      ToolFigure(s.SrecCatSave,
                 {"srec_cat", bin, "-binary", "-offset", base, "-o", toolText, std::string("-") + f.SrecCatName}, toolText);
    }
    s.FormatWarm.Add(CpuSecondsOf([&] { Format(f.Hex, chip, sink); }));

    const auto floor = [&] { return WallSecondsOf([&] { qx::WriteFileReplacing(saved, textBytes); }); };
    double before = floor();
    s.Floor.Add(before);
    ChildFigure(s.SaveFirst, {"--first", "save", f.Tag, bin, saved});
    s.FirstOverFloor.Add(s.SaveFirst.Seconds.back() - before);
    before = floor();
    s.Floor.Add(before);
    s.SaveWarm.Add(WallSecondsOf([&] { Save(f.Hex, chip, saved); }));
    s.WarmOverFloor.Add(s.SaveWarm.Seconds.back() - before);
  }
  const bool same = ReadAll(source) == text && ReadAll(saved) == text;

  std::printf("%s, 4 MiB as a %ju-byte file; medians of %d rounds  [load average %s before, %s after]\n", f.Name,
              std::filesystem::file_size(source), rounds, loadAverageBefore.c_str(), LoadAverage().c_str());
  if (op.asked != 0) std::printf("  [%d operator messages!]\n", op.asked);
  const double loadMs = std::max(s.LoadFirst.Ms(), s.LoadWarm.Ms());
  std::printf("  load CPU: ours %.2f ms first call, %.2f ms warm; objcopy %s; srec_cat %s\n", s.LoadFirst.Ms(),
              s.LoadWarm.Ms(), objcopy ? Ratio(s.ObjcopyLoad, loadMs).c_str() : "not installed",
              srecCat ? Ratio(s.SrecCatLoad, loadMs).c_str() : "not installed");
  const double formatMs = std::max(s.FormatFirst.Ms(), s.FormatWarm.Ms());
  std::printf("  save CPU: ours formatting %.2f ms first call, %.2f ms warm; objcopy %s; srec_cat %s (the tools' whole"
              " save, unsynced)\n",
              s.FormatFirst.Ms(), s.FormatWarm.Ms(), objcopy ? Ratio(s.ObjcopySave, formatMs).c_str() : "not installed",
              srecCat ? Ratio(s.SrecCatSave, formatMs).c_str() : "not installed");
  const double overFloorMs = std::max(s.FirstOverFloor.Ms(), s.WarmOverFloor.Ms());
  std::printf("  synced save wall: ours %.2f ms first call, %.2f ms warm; the disk's floor for the same %zu bytes"
              " (written, synced, renamed, nothing formatted) %.2f ms; each save over the floor just before it: %.2f ms"
              " first call, %.2f ms warm\n",
              s.SaveFirst.Ms(), s.SaveWarm.Ms(), text.size(), s.Floor.Ms(), s.FirstOverFloor.Ms(), s.WarmOverFloor.Ms());
  std::printf("  saved file %s the file loaded\n\n", same ? "matches" : "DIFFERS FROM");

  const std::string tag = f.Tag;
  if (objcopy && !s.ObjcopyLoad.Failed && !s.LoadFirst.Failed) {
    goals.AtLeast(tag + "_load_cpu_vs_objcopy", s.ObjcopyLoad.Ms() / loadMs, kGoalRatio, "x", 1);
    goals.AtLeast(tag + "_save_formatting_cpu_vs_objcopy", s.ObjcopySave.Ms() / formatMs, kGoalRatio, "x", 1);
  } else {
    goals.NotMeasured(tag + "_load_cpu_vs_objcopy", kGoalRatio, "x", 1);
    goals.NotMeasured(tag + "_save_formatting_cpu_vs_objcopy", kGoalRatio, "x", 1);
  }
  if (!s.SaveFirst.Failed) {
    goals.AtMost(tag + "_synced_save_over_floor", overFloorMs, kGoalOverFloorMs, "ms", 2);
  } else {
    goals.NotMeasured(tag + "_synced_save_over_floor", kGoalOverFloorMs, "ms", 2);
  }
  return same && !s.LoadFirst.Failed && !s.FormatFirst.Failed && !s.SaveFirst.Failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (qx::bench::AnswerHelp(argc, argv,
                           "usage: bench_objectfiles [ROUNDS]\n"
                           "  loads and saves 4 MiB as Intel HEX and S3 beside objcopy and srec_cat, in ROUNDS\n"
                           "  interleaved rounds (default 9)\n"))
    return 0;
  if (argc > 1 && std::string(argv[1]) == "--first") return FirstCall(argc, argv);
  int rounds = kDefaultRounds;
  if (argc > 1) {
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || n < 1 || n > 100) {
      std::fprintf(stderr, "usage: bench_objectfiles [ROUNDS]  (1..100)\n");
      return 2;
    }
    rounds = static_cast<int>(n);
  }

  std::vector<qx::u8> data(kSize);
  std::mt19937 rng(1);
  for (auto& b : data) b = static_cast<qx::u8>(rng());
  const auto dir = std::filesystem::temp_directory_path() / ("qx-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string hexPath = (dir / "image.hex").string();
  const std::string srecPath = (dir / "image.s37").string();
  const std::string binPath = (dir / "image.bin").string();
  std::ofstream(hexPath, std::ios::binary) << qx::FormatIntelHex(data, kBase);
  std::ofstream(srecPath, std::ios::binary) << qx::FormatSRecords(data, kBase);
  std::ofstream(binPath, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), kSize);

  auto chip = MakeChip();
  std::printf("4 MiB image at 0x%08X; objcopy and srec_cat convert the same 4 MiB\n", kBase);
  std::printf("goals: load CPU >= %.0fx below objcopy's, the first call of a process included; the save's formatting"
              " CPU >= %.0fx below objcopy's save, and the whole synced save within %.0f ms of the disk's floor for"
              " the same bytes\n\n",
              kGoalRatio, kGoalRatio, kGoalOverFloorMs);
  qx::bench::GoalLines goals;
  const bool hexOk = Report({"Intel HEX", "hex", true, ".hex", "ihex", "intel"}, dir.string(), hexPath, binPath, *chip,
                            rounds, goals);
  const bool srecOk = Report({"S3", "s3", false, ".s37", "srec", "motorola"}, dir.string(), srecPath, binPath, *chip,
                             rounds, goals);
  const bool same = std::equal(data.begin(), data.end(), chip->MainFlashImage.begin());
  std::printf("image %s the source bytes\n", same ? "matches" : "DOES NOT MATCH");
  goals.Print();
  std::filesystem::remove_all(dir);
  return same && hexOk && srecOk ? 0 : 1;
}
