#pragma once
// The window's two timers as a rig ticks them by hand: Timer1 every 10 ms and Timer2 every
// 50 ms of the time that really passed, as the program's own timers fire. A unit's time-out
// is counted in Timer1 ticks, so on a loaded machine it runs out no sooner than it would in
// the program, however slowly the simulated units answer. A tick that came late is not made
// up for, as a late QTimer does not make up for its missed ones either.
#include <algorithm>
#include <chrono>
#include <optional>

namespace qx::test {

// The limit of a wait for what the program shows: it bounds a run that never gets there.
inline constexpr std::chrono::seconds kGenerousWait{120};

class TimerTicks {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds Timer1Period{10};
  static constexpr std::chrono::milliseconds Timer2Period{50};

  // Whether Timer1 is due at now; it then counts its next period from now.
  bool Timer1Due(Clock::time_point now) {
    if (now < next1_) return false;
    next1_ = now + Timer1Period;
    return true;
  }
  // Whether Timer2 is due at now. A timer found running again counts its first period from
  // then, as a QTimer started then would.
  bool Timer2Due(Clock::time_point now, bool running) {
    if (!running) {
      next2_.reset();
      return false;
    }
    if (!next2_) {
      next2_ = now + Timer2Period;
      return false;
    }
    if (now < *next2_) return false;
    next2_ = now + Timer2Period;
    return true;
  }
  // When the next tick of either timer may be due.
  Clock::time_point NextDue() const { return next2_ ? std::min(next1_, *next2_) : next1_; }

 private:
  Clock::time_point next1_ = Clock::now() + Timer1Period;
  std::optional<Clock::time_point> next2_;
};

}  // namespace qx::test
