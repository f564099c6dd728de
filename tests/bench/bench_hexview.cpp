// Loads a 4 MiB Intel HEX file through the main window's Load command (the real program:
// window, station, controller) until the main grid shows it, then scrolls the main grid
// from top to bottom and walks every cell. Prints the times and the heap the grid takes for
// a 4 MiB and a 64 KiB range. The load is timed as the first of a fresh process (a child
// run of this program; the median of five such processes) and as the best and the median
// of five loads in one process.
//
// usage: bench_hexview
//        bench_hexview --first FILE   (child: one load, prints its milliseconds)
#include <malloc.h>

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/bench/BenchUsage.h"
#include "app/ui/GridRefresh.h"
#include "app/ui/HexGridModel.h"
#include "app/ui/Program.h"
#include "images/IntelHexFile.h"
#include "images/ObjectFileText.h"
#include "tests/bench/BenchGoals.h"
#include "tests/bench/BenchProcess.h"
#include "tests/support/StationProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::size_t HeapInUse() { return mallinfo2().uordblks; }

constexpr qx::u32 kStart = 0x08000000;
constexpr qx::u32 kBig = 0x400000;
constexpr qx::u32 kSmall = 0x10000;

std::string WriteHex(const std::filesystem::path& dir, qx::u32 size) {
  std::vector<qx::u8> data(size);
  std::mt19937 rng(size);
  for (auto& b : data) b = static_cast<qx::u8>(rng());
  data.back() = 0x5A;
  const std::string path = (dir / ("image" + std::to_string(size) + ".hex")).string();
  qx::WriteTextFile(path, qx::FormatIntelHex(data, kStart));
  return path;
}

// A 4 MiB chip as a project load leaves the model.
void ChooseBigChip(qx::ChipModel& m) {
  qx::ChipParams& p = m.Params;
  p.MainFlashStart = kStart;
  p.MainFlashSize = kBig;
  p.MainFlashEnd = kStart + kBig - 1;
  p.EepStart = p.EepEnd = qx::NoWindow;
  p.InfoStart = p.InfoEnd = qx::NoWindow;
  p.EepSize = 0;
  m.ChipSelected = 1;
}

constexpr double kGoalMs = 100.0;  // the first load of a 4 MiB grid
constexpr int kFirstRuns = 5;      // fresh processes
constexpr int kRuns = 5;           // loads in one process

struct LoadTimes {
  double Total = 0;    // command until the grid has painted its rows, ms
  double Command = 0;  // the command alone, ms
};

// The Load command until the grid shows the rows and the view has painted them.
LoadTimes LoadOnce(qx::TGenMFrmARM& window, QTableView& view, QTabWidget& pages, QWidget& flashPage) {
  view.scrollToTop();
  QApplication::processEvents();
  const auto t0 = Clock::now();
  window.Run(&qx::TGenMFrmARM::FileOpenBtnClick);
  const auto t1 = Clock::now();
  // The load brings the chip settings page to the front; the operator opens the grid's.
  pages.setCurrentWidget(&flashPage);
  QApplication::processEvents();
  view.viewport()->repaint();
  return {Ms(t0, Clock::now()), Ms(t0, t1)};
}

// Medians over fresh processes; zero when a child failed.
LoadTimes FirstLoadOfChildren(const std::string& hex) {
  std::vector<double> totals, commands;
  for (int i = 0; i < kFirstRuns; ++i) {
    bool ok = false;
    const std::string out = qx::bench::RunAndRead(qx::bench::SelfPath(), {"--first", hex}, ok);
    LoadTimes t;
    if (!ok || std::sscanf(out.c_str(), "%lf %lf", &t.Total, &t.Command) != 2) return {};
    totals.push_back(t.Total);
    commands.push_back(t.Command);
  }
  return {qx::bench::Median(totals), qx::bench::Median(commands)};
}

}  // namespace

int main(int argc, char** argv) {
  if (qx::bench::AnswerHelp(argc, argv,
                           "usage: bench_hexview\n"
                           "  loads 4 MiB of Intel HEX into the main grid, scrolls and walks it\n"))
    return 0;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool child = argc > 2 && std::string(argv[1]) == "--first";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qx-bench-hexview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string bigHex = child ? std::string(argv[2]) : WriteHex(dir, kBig);
  LoadTimes firstOfProcesses;
  if (!child) {
    std::printf("Intel HEX file of 4 MiB: %.1f MB\n", static_cast<double>(std::filesystem::file_size(bigHex)) / 1e6);
    firstOfProcesses = FirstLoadOfChildren(bigHex);
  }

  qx::ProgramSetup setup{dir.string() + "/"};
  setup.Sleep = [](int) {};
  setup.Scan.SysfsRoot = (dir / "no-sysfs").string();  // no serial adapters
  qx::Program program(std::move(setup));
  qx::TGenMFrmARM& window = program.Window();
  window.ShowMessage = [child](qx::MsgKind, std::string_view text, qx::MsgButtons) {
    if (!child) std::printf("  [message: %.*s]\n", static_cast<int>(text.size()), text.data());
    return qx::MsgAnswer::Ok;
  };
  window.ShowFileDialog = [&bigHex](const qx::FileDialogRequest&) { return qx::FileDialogChoice{bigHex, 5}; };
  auto* view = window.findChild<QTableView*>("HexViewer");
  auto* pages = window.findChild<QTabWidget*>("ViewPageCtrl");
  QWidget* flashPage = window.findChild<QWidget*>("TabSheetFlash");
  qx::ChipModel& model = qx::StationProbe::Model(program.Core());
  if (qobject_cast<qx::HexGridModel*>(view->model()) == nullptr) {
    std::printf("the program attached no grid model to HexViewer\n");
    return 1;
  }
  window.resize(1100, 800);
  window.show();  // start-up resets the chip state: the chip comes after it
  QApplication::processEvents();
  ChooseBigChip(model);

  if (child) {
    const LoadTimes first = LoadOnce(window, *view, *pages, *flashPage);
    std::printf("%.6f %.6f\n", first.Total, first.Command);
    window.hide();
    std::filesystem::remove_all(dir);
    return view->model()->rowCount() == static_cast<int>(kBig / 16) ? 0 : 1;
  }

  std::vector<double> totals;
  double firstInProcess = 0, best = 1e9, bestCommand = 0;
  for (int run = 0; run < kRuns; ++run) {
    const LoadTimes t = LoadOnce(window, *view, *pages, *flashPage);
    if (run == 0) firstInProcess = t.Total;
    totals.push_back(t.Total);
    if (t.Total < best) {
      best = t.Total;
      bestCommand = t.Command;
    }
  }
  int rows = view->model()->rowCount();
  std::printf("Load command through the window until the grid shows %d rows  [load average %s]:\n", rows,
              qx::bench::LoadAverage().c_str());
  std::printf("  first load of a fresh process %.1f ms (command %.1f ms; median of %d processes)\n", firstOfProcesses.Total,
              firstOfProcesses.Command, kFirstRuns);
  std::printf("  in one process: first %.1f ms, best %.1f ms (command %.1f ms), median %.1f ms of %d\n", firstInProcess,
              best, bestCommand, qx::bench::Median(totals), kRuns);
  std::printf("  loaded 0x%08X..0x%08X, ACC32 0x%08X, %u bytes programmed\n", model.ObjectStart, model.ObjectEnd,
              model.Sums.FileChecksum, model.Params.DownloadSize);

  // The grid's memory: showing 4 MiB of rows against 64 KiB.
  const qx::u32 offset = model.Params.MainImageOffset;
  long heap[2] = {0, 0};
  const qx::u32 sizes[2] = {kBig, kSmall};
  for (int i = 0; i < 2; ++i) {
    window.ShowMainHex(offset, offset + kSmall - 1);  // from a small grid each time
    QApplication::processEvents();
    const std::size_t before = HeapInUse();
    window.ShowMainHex(offset, offset + sizes[i] - 1);
    QApplication::processEvents();
    view->viewport()->repaint();
    heap[i] = static_cast<long>(HeapInUse()) - static_cast<long>(before);
  }
  window.ShowMainHex(offset, offset + model.Params.DownloadSize - 1);
  pages->setCurrentWidget(flashPage);
  QApplication::processEvents();
  std::printf("grid memory: showing 262144 rows (4 MiB) added %ld bytes to the heap, 4096 rows (64 KiB) %ld bytes\n",
              heap[0], heap[1]);

  auto t0 = Clock::now();
  QScrollBar* bar = view->verticalScrollBar();
  constexpr int kPages = 200;
  for (int page = 0; page < kPages; ++page) {
    bar->setValue(bar->maximum() * page / (kPages - 1));
    view->viewport()->repaint();
  }
  auto t1 = Clock::now();
  std::printf("main grid scrolled top to bottom in %d repainted pages: %.1f ms (%.2f ms per page)\n", kPages,
              Ms(t0, t1), Ms(t0, t1) / kPages);

  t0 = Clock::now();
  std::size_t chars = 0;
  const QAbstractItemModel* grid = view->model();
  rows = grid->rowCount();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < grid->columnCount(); ++c) chars += static_cast<std::size_t>(grid->index(r, c).data().toString().size());
  }
  t1 = Clock::now();
  const double walk = Ms(t0, t1);
  std::printf("walk of all %d rows x %d columns: %.1f ms (%.0f ns per row, %zu characters)\n", rows,
              grid->columnCount(), walk, walk * 1e6 / rows, chars);

  window.hide();
  std::filesystem::remove_all(dir);
  qx::bench::GoalLines goals;
  if (firstOfProcesses.Total > 0) {
    goals.AtMost("grid_first_load", std::max(firstOfProcesses.Total, firstInProcess), kGoalMs, "ms", 1);
  } else {
    goals.NotMeasured("grid_first_load", kGoalMs, "ms", 1);
  }
  goals.Print();
  return 0;
}
