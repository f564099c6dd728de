#pragma once
// A station in a fresh program folder, with simulated units on pseudo-terminals named by
// its "ConfigQlt.ini", a pumped event queue, a recording operator and a sleeper that records
// each wait and waits it as the program does (the units go on answering meanwhile: the wait
// before a re-search is what gives a unit slow to answer its first probe its time). RunUntil
// serves port events and ticks the two timers by the time that really passed (TimerTicks),
// until what it waits for shows.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Station.h"
#include "serial/PumpedEventQueue.h"
#include "tests/support/RecordingOperator.h"
#include "tests/app/SimulatedFolder.h"
#include "tests/app/TimerTicks.h"
#include "tests/unitsim/SimFiles.h"
#include "tests/unitsim/UnitSimulator.h"
#include "tests/support/StationProbe.h"

namespace qx::test {

class StationRig : public SimulatedFolder {
 public:
  Station& Make() {
    PortScanSource scan;
    scan.SysfsRoot = dir.File("no-sysfs");  // no adapters of the test machine
    st = std::make_unique<Station>(StationSetup{.AppDir = dir.Dir(),
                                                .Poster = queue,
                                                .Op = op,
                                                .Sleep =
                                                    [this](int ms) {
                                                      sleeps.push_back(ms);
                                                      if (onSleep) onSleep(ms);
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                                    },
                                                .Clock = [] { return std::string("12:34:56"); },
                                                .Scan = scan,
                                                .ErrorOut = [this](std::string_view line) {
                                                  errorLines.emplace_back(line);
                                                },
                                                .Guard = guard});
    return *st;
  }
  // Start-up as the window runs it, Timer2 enabled at its end.
  void StartUp(const std::vector<std::string>& args = {}) {
    st->StartUp(args);
    timer2On = true;
  }
  // Start-up, then Timer2's first tick (the device search) alone; Timer2 runs on only once
  // `answered` holds. A unit slow to answer its first probe (a loaded machine) would
  // otherwise meet a re-search the other units' upgrades ask for.
  bool StartUpAndSearchUntil(const std::function<bool()>& answered) {
    st->StartUp({});
    st->Timer2Timer();
    const bool ok = RunUntil(answered);
    timer2On = true;
    return ok;
  }
  // Serves the port events and the timers until done holds; false when it does not within
  // limit.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kGenerousWait) {
    using namespace std::chrono;
    const auto end = TimerTicks::Clock::now() + limit;
    while (!done()) {
      const auto now = TimerTicks::Clock::now();
      if (now >= end) break;
      const auto wait = ceil<milliseconds>(std::min(ticks.NextDue(), end) - now);
      if (queue.PumpUntil(done, std::max(wait, milliseconds(0)))) break;
      Tick();
    }
    return done();
  }
  // Serves them for n Timer1 ticks, awaiting nothing: what would come meanwhile comes.
  void RunTicks(int n) {
    const long until = timer1Ticks + n;
    RunUntil([&] { return timer1Ticks >= until; });
  }
  bool Linked(u8 count) {
    return RunUntil([&] { return !timer2On && st->LinkedCount() == count; });
  }
  UnitSession& U(u8 k) { return StationProbe::Sessions(*st).Unit[k]; }
  // The log lines without their "> 12:34:56 " stamp (unit lines keep their tag).
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : op.logLines) out.push_back(l.rfind("> 12:34:56 ", 0) == 0 ? l.substr(11) : l);
    return out;
  }

  PumpedEventQueue queue;
  RecordingOperator op;
  std::vector<int> sleeps;
  std::vector<std::string> errorLines;  // what an unattended run wrote to the standard error
  std::function<void(int)> onSleep;  // sees the station as it is when it waits
  PortEventGuard* guard = nullptr;    // the owner's guard around each port event
  std::unique_ptr<Station> st;  // destroyed first: its ports close before the units go
  bool timer2On = false;
  long timer1Ticks = 0;  // Timer1 ticks run so far

 private:
  void Tick() {
    const auto now = TimerTicks::Clock::now();
    if (ticks.Timer1Due(now)) {
      ++timer1Ticks;
      st->Timer1Timer();
    }
    if (ticks.Timer2Due(now, timer2On) && st->Timer2Timer()) timer2On = false;
  }

  TimerTicks ticks;
};

}  // namespace qx::test
