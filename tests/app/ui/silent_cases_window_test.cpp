// What used to pass without a word leaves its line in the window's log: a project save that
// fails (besides its box), "Connect Dev." with no port listed, and the connection file's
// lines that set no programmer (a unit beyond ten, no setting at all), named at start-up.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/ChipJobSupport.h"
#include "tests/app/ui/ProgramRig.h"
#include "tests/support/StationProbe.h"

namespace qx::test {
namespace {

using W = TGenMFrmARM;

// The memo's lines once the window has caught up, without their time stamp.
std::vector<std::string> MemoLines(ProgramRig& rig) {
  rig.Window().RepaintViews();
  std::vector<std::string> lines;
  for (const QString& l : rig.Window().findChild<QPlainTextEdit*>("InfoMemo")->toPlainText().split('\n')) {
    const std::string s = l.toStdString();
    lines.push_back(s.rfind("> 12:34:56 ", 0) == 0 ? s.substr(11) : s);
  }
  return lines;
}

// A chip and an object as the commands leave them, then the save into path.
void SaveProjectTo(ProgramRig& rig, const std::string& path) {
  ChipModel& m = StationProbe::Model(rig.Core());
  Choose(m, Maker::AutoChip, "AC78016xBxx");
  LoadJob(m, 5);
  rig.Window().ShowFileDialog = [path](const FileDialogRequest&) {
    return std::optional<FileDialogChoice>(FileDialogChoice{path, 1});
  };
  rig.Window().Run(&W::SavetoProjectFile1Click);
}

TEST(SilentCases, EachLeavesItsLineInTheLog) {
  const std::string ignored = "\" of %DIRConfigQlt.ini sets no programmer 1 to 10 and has been ignored!";
  struct Case {
    const char* name;
    const char* config;  // "ConfigQlt.ini"; null: none, and no adapter either
    std::function<void(ProgramRig&)> after;  // what runs after the start-up; null: nothing
    std::vector<std::string> lines;  // each once; %DIR: the program folder
    bool shown;  // the line also in a box
  };
  const auto connect = [](ProgramRig& rig) { rig.Window().Run(&W::BitBtnFindDevClick); };
  const Case cases[] = {
      {"project save into a folder that is not there", "[Connection]\r\n",
       [](ProgramRig& rig) { SaveProjectTo(rig, rig.dir.File("gone/job.pqz")); },
       {"Cannot create file %DIRgone/job.pqz (No such file or directory)"}, true},
      {"Connect Dev. with a section of no DEV line", "[Connection]\r\nTOTDEV=2\r\n", connect, {"No COM Port"}, false},
      {"Connect Dev. with neither file nor adapter", nullptr, connect, {"No COM Port"}, false},
      {"an eleventh unit", "[Connection]\r\nTOTDEV=2\r\nDEV1=ttyS70\r\nDEV11=ttyS80\r\n", nullptr,
       {"Line \"DEV11=ttyS80" + ignored}, false},
      // Blank lines, TOTDEV and a DEV line in lower case are settings or nothing: not named.
      {"lines that are no setting",
       "[Connection]\r\ntotdev=4\r\n\r\nPORT2=ttyS71\r\ndev1=ttyS70\r\nDEV3 ttyS72\r\nDEV=ttyS73\r\nDEV0=ttyS74\r\n  \r\n",
       nullptr,
       {"Line \"PORT2=ttyS71" + ignored, "Line \"DEV3 ttyS72" + ignored, "Line \"DEV=ttyS73" + ignored,
        "Line \"DEV0=ttyS74" + ignored},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRig rig;
    rig.FirmwareFile();
    if (c.config != nullptr) rig.dir.Write("ConfigQlt.ini", c.config);
    rig.Make();
    rig.Start();
    if (c.after) c.after(rig);
    const auto expand = [&](std::string s) {
      if (const auto at = s.find("%DIR"); at != std::string::npos) s.replace(at, 4, rig.dir.Dir());
      return s;
    };
    const std::vector<std::string> memo = MemoLines(rig);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) {
      expected.push_back(expand(line));
      EXPECT_EQ(std::count(memo.begin(), memo.end(), expected.back()), 1) << expected.back();
    }
    // Only the lines that set nothing are named.
    EXPECT_EQ(std::count_if(memo.begin(), memo.end(), [](const std::string& l) { return l.ends_with("has been ignored!"); }),
              std::count_if(expected.begin(), expected.end(),
                            [](const std::string& l) { return l.ends_with("has been ignored!"); }));
    std::vector<std::string> boxes;
    for (const auto& b : rig.boxes) boxes.push_back(b.text);
    EXPECT_EQ(boxes, c.shown ? expected : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qx::test
