#pragma once
// The real program (window, station, start forms, controller) in a fresh program folder,
// with simulated units on pseudo-terminals named by its "ConfigQlt.ini". Message boxes and
// modal dialogs are answered at once from queues (never a real modal wait), the GUI-thread
// waits are recorded and waited as the program waits them, and RunUntil serves Qt's events (the ports' posts among them) and the
// window's two timers: the rig ticks them by hand, by the time that really passed
// (TimerTicks), so they fire nowhere else.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/MainFrame.h"
#include "app/ui/Program.h"
#include "tests/support/QtAppEnvironment.h"
#include "tests/app/SimulatedFolder.h"
#include "tests/app/TimerTicks.h"
#include "tests/unitsim/SimFiles.h"
#include "tests/unitsim/UnitSimulator.h"

namespace qx::test {

class ProgramRig : public SimulatedFolder {
 public:
  struct Box {
    MsgKind kind;
    std::string text;
    MsgButtons buttons;
  };

  // The program over the folder; boxes and dialogs answered from the queues below.
  Program& Make() {
    ProgramSetup setup{dir.Dir()};
    setup.Sleep = [this](int ms) {
      sleeps.push_back(ms);
      if (onSleep) onSleep(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    setup.Clock = [] { return std::string("12:34:56"); };
    setup.Scan.SysfsRoot = dir.File("no-sysfs");  // no adapters of the test machine
    setup.ErrorOut = [this](std::string_view line) { errorLines.emplace_back(line); };
    program = std::make_unique<Program>(std::move(setup));
    TGenMFrmARM& w = program->Window();
    w.ShowMessage = [this](MsgKind kind, std::string_view text, MsgButtons buttons) {
      boxes.push_back({kind, std::string(text), buttons});
      if (onBox) onBox(boxes.back());
      if (answers.empty()) return buttons == MsgButtons::YesAbort || buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
      const MsgAnswer a = answers.front();
      answers.pop_front();
      return a;
    };
    w.ShowModal = [this](QDialog& d) {
      modals.push_back(&d);
      if (onModal) return onModal(d);
      return static_cast<int>(QDialog::Rejected);
    };
    Frame().Timer1().stop();
    Frame().Timer2().setInterval(std::numeric_limits<int>::max());
    return *program;
  }
  // The window shown as the program shows it: its first show runs the start-up.
  void Start() {
    Window().show();
    QCoreApplication::processEvents();
  }

  Station& Core() { return program->Core(); }
  TGenMFrmARM& Window() { return program->Window(); }
  MainFrame& Frame() { return program->Controller().Frame(); }
  // The window's Timer2 runs (enabled by the start-up, stopped by itself).
  bool Timer2Running() { return Frame().Timer2().isActive(); }

  // Serves Qt's events (waiting for them, not spinning) and the window's timers until done
  // holds: the window's Timer2 while it runs, else the station's own while timer2On. False
  // when done does not hold within limit.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kGenerousWait) {
    using namespace std::chrono;
    const auto end = TimerTicks::Clock::now() + limit;
    QTimer wake;  // ends the wait for events when the next tick is due
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
      const auto now = TimerTicks::Clock::now();
      if (now >= end) break;
      const auto due = std::min(ticks.NextDue(), end);
      if (now < due) {
        wake.start(ceil<milliseconds>(due - now));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        continue;
      }
      Tick(now);
    }
    return done();
  }
  // Serves them for n Timer1 ticks, awaiting nothing: what would come meanwhile comes.
  void RunTicks(int n) {
    const long until = timer1Ticks + n;
    RunUntil([&] { return timer1Ticks >= until; });
  }
  // The units searched and linked through the station (no window command involved).
  bool LinkUnits() {
    Core().LoadPortList();
    Core().BitBtnFindDevClick();
    const u8 n = static_cast<u8>(sim ? sim->Count() : 0);
    return RunUntil([&] { return Core().LinkedCount() == n; });
  }
  bool AllIdle() {
    for (u8 k = 0; k < Core().UnitCount(); ++k) {
      if (Core().Unit(k).Busy) return false;
    }
    return true;
  }

  std::unique_ptr<Program> program;  // destroyed first: its ports close before the units go
  std::vector<Box> boxes;
  std::vector<std::string> errorLines;  // what a run nobody watches wrote to the standard error
  std::deque<MsgAnswer> answers;
  std::vector<QDialog*> modals;
  std::function<int(QDialog&)> onModal;
  std::function<void(const Box&)> onBox;  // sees the program as it is when a box shows
  std::vector<int> sleeps;
  std::function<void(int)> onSleep;  // likewise when it waits
  bool timer2On = false;
  long timer1Ticks = 0;  // Timer1 ticks run so far

 private:
  void Tick(TimerTicks::Clock::time_point now) {
    if (ticks.Timer1Due(now)) {
      ++timer1Ticks;
      Frame().Timer1Timer();
    }
    const bool windows = Timer2Running();
    if (!ticks.Timer2Due(now, windows || timer2On)) return;
    if (windows) {
      Frame().Timer2Timer();
    } else if (Core().Timer2Timer()) {
      timer2On = false;
    }
  }

  TimerTicks ticks;
};

}  // namespace qx::test
