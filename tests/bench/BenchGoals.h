#pragma once
// The goals a benchmark measured, printed last, one line each in one form a script can read:
//   goal NAME: measured X UNIT, target Y UNIT, met
// ("missed" instead of "met"). NAME holds no blank.
#include <cstdio>
#include <string>
#include <vector>

namespace qx::bench {

class GoalLines {
 public:
  // A goal of at least target, or of at most target; decimals for both figures.
  void AtLeast(const std::string& name, double measured, double target, const char* unit, int decimals) {
    goals_.push_back({name, measured, target, unit, decimals, measured >= target});
  }
  void AtMost(const std::string& name, double measured, double target, const char* unit, int decimals) {
    goals_.push_back({name, measured, target, unit, decimals, measured <= target});
  }
  // A goal that could not be measured this run.
  void NotMeasured(const std::string& name, double target, const char* unit, int decimals) {
    goals_.push_back({name, 0, target, unit, decimals, false, false});
  }

  bool AllMet() const {
    for (const Goal& g : goals_)
      if (!g.Met) return false;
    return true;
  }

  void Print() const {
    for (const Goal& g : goals_) {
      if (!g.Measured) {
        std::printf("goal %s: not measured, target %.*f %s, missed\n", g.Name.c_str(), g.Decimals, g.Target, g.Unit.c_str());
        continue;
      }
      std::printf("goal %s: measured %.*f %s, target %.*f %s, %s\n", g.Name.c_str(), g.Decimals, g.Value, g.Unit.c_str(),
                  g.Decimals, g.Target, g.Unit.c_str(), g.Met ? "met" : "missed");
    }
  }

 private:
  struct Goal {
    std::string Name;
    double Value = 0;
    double Target = 0;
    std::string Unit;
    int Decimals = 1;
    bool Met = false;
    bool Measured = true;
  };
  std::vector<Goal> goals_;
};

}  // namespace qx::bench
