// The window's frame over simulated units: start-up and its timers, the device search, the
// ports' events, the off-line start, the menu commands' messages and the orderly end, as the
// window shows them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <fstream>

#include "app/ImageViews.h"
#include "app/ui/ProgressGauges.h"
#include "images/ViewChecksums.h"
#include "programmer/CommandCodes.h"
#include "tests/app/ui/ProgramRig.h"
#include "tests/support/StationProbe.h"

namespace qx::test {
namespace {

// Prefix put before memo and log lines in these runs. MemoLines strips it only where a line starts
// with exactly these characters, and the close-error test counts log lines carrying it. So every
// stamped line must carry this very time for those checks to match.
constexpr char kStamp[] = "> 12:34:56 ";

template <class T>
T& Find(ProgramRig& rig, const QString& name) {
  T* found = rig.Window().findChild<T*>(name);
  if (found == nullptr) throw std::runtime_error("no control " + name.toStdString());
  return *found;
}

// The memo's lines once the window has caught up, the time stamp taken off those that
// carry it.
std::vector<std::string> MemoLines(ProgramRig& rig) {
  // Lets pending view updates reach the memo before its text is read; without it the last lines
  // could still be missing.
  rig.Window().RepaintViews();
  std::vector<std::string> lines;
  // QString::split keeps empty parts, so an empty memo gives one empty string and a trailing
  // newline gives a trailing empty line; the expected line counts include such entries.
  const QStringList memo = Find<QPlainTextEdit>(rig, "InfoMemo").toPlainText().split('\n');
  for (const QString& l : memo) {
    std::string s = l.toStdString();
    // rfind with position 0 is a prefix test. sizeof counts the terminating NUL, hence the minus
    // one, so "> 12:34:56 Hello" becomes "Hello". Lines without the prefix are kept whole.
    if (s.rfind(kStamp, 0) == 0) s = s.substr(sizeof(kStamp) - 1);
    lines.push_back(s);
  }
  return lines;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  // Counts whole-line matches only. The tests use it where the order in which units answer can
  // vary, so a fixed position cannot be expected.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> ComboEntries(ProgramRig& rig) {
  auto& combo = Find<QComboBox>(rig, "ComboBoxCOM");
  std::vector<std::string> entries;
  // Entries in combo order, so comparing with Paths also checks their order.
  for (int i = 0; i < combo.count(); ++i) entries.push_back(combo.itemText(i).toStdString());
  return entries;
}

// A gauge once the window has caught up.
QProgressBar& Gauge(ProgramRig& rig, int k) {
  // Refreshes the views first, so a gauge shown or hidden by the last command is already applied.
  rig.Window().RepaintViews();
  // Gauge names count from one: k = 0 looks up "Gauge1".
  return Find<QProgressBar>(rig, QStringLiteral("Gauge%1").arg(k + 1));
}

int GaugesShownOnWindow(ProgramRig& rig) {
  int shown = 0;
  // isHidden, unlike isVisible, does not depend on the top-level window being shown, so only the
  // frame's own hiding of each gauge is counted.
  for (int k = 0; k < GaugeCount; ++k) shown += Gauge(rig, k).isHidden() ? 0 : 1;
  return shown;
}

// The Highlight role is read as the gauge's bar colour, which the tests compare with GaugeColour
// of a GaugeState.
QColor GaugeColourOf(ProgramRig& rig, int k) { return Gauge(rig, k).palette().color(QPalette::Highlight); }

QString StatusPanel(ProgramRig& rig, int i) {
  // i is the position among the bar's direct label children; the tests read 0 as the file checksum
  // panel and 1 as the chip checksum panel.
  return Find<QStatusBar>(rig, "StatusBar1").findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(i)->text();
}

bool TabShown(ProgramRig& rig, const char* page) {
  auto& pages = Find<QTabWidget>(rig, "ViewPageCtrl");
  // The page is found by object name, and its index in the tab widget is what the visibility is
  // asked for.
  return pages.isTabVisible(pages.indexOf(&Find<QWidget>(rig, page)));
}

std::vector<std::string> Paths(ProgramRig& rig, std::size_t n) {
  std::vector<std::string> paths;
  // The first n simulated units' port paths, in unit order, as both the connection file and the
  // combo expect them.
  for (std::size_t k = 0; k < n; ++k) paths.push_back(rig.sim->Path(k));
  return paths;
}

// A connection file naming the given ports, as the operator would write it.
void WriteConnectionFile(ProgramRig& rig, const std::vector<std::string>& ports) {
  // CRLF lines under a [Connection] section. TOTDEV holds the number of ports and DEV entries
  // count from one: two ports give TOTDEV=2, DEV1 and DEV2.
  std::string text = "[Connection]\r\nTOTDEV=" + std::to_string(ports.size()) + "\r\n";
  for (std::size_t k = 0; k < ports.size(); ++k) text += "DEV" + std::to_string(k + 1) + "=" + ports[k] + "\r\n";
  // Written into the rig's directory under the name the station reads, replacing any earlier file,
  // so a later search sees the new list.
  rig.dir.Write("ConfigQlt.ini", text);
}

// Both helpers fire the control's signal at once, so the command's handler runs before they
// return.
void Click(ProgramRig& rig, const char* button) { Find<QAbstractButton>(rig, button).click(); }
void Trigger(ProgramRig& rig, const char* action) { Find<QAction>(rig, action).trigger(); }

TEST(FrameStation, StartUpLinksTheListedUnitsAndTheWindowShowsItThenTimer2Stops) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(3));
  rig.FirmwareFile();
  rig.Make();
  // Before Start, Timer1 is already set up at 10 ms with a precise timer, while Timer2 only starts
  // with Start.
  EXPECT_EQ(rig.Frame().Timer1().interval(), 10);
  EXPECT_EQ(rig.Frame().Timer1().timerType(), Qt::PreciseTimer);
  EXPECT_FALSE(rig.Timer2Running());
  rig.Start();
  EXPECT_TRUE(rig.Timer2Running());
  EXPECT_EQ(rig.Frame().Timer2().objectName(), "Timer2");
  // RunUntil reports false if the condition never holds, and ASSERT then stops the test instead of
  // checking a half-finished search.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  EXPECT_EQ(rig.Core().LinkedCount(), 3);

  const auto lines = MemoLines(rig);
  const std::vector<std::string> first = {"Hello NolbinGenX-KVT User! ------ ",
                                          "Checking Device 1 In " + rig.sim->Path(0) + "............",
                                          "Checking Device 2 In " + rig.sim->Path(1) + "............",
                                          "Checking Device 3 In " + rig.sim->Path(2) + "............"};
  // Seven lines: the greeting, three "Checking" lines and three "Find Device" lines. Only the
  // first four have a fixed order, since the units may answer in any order.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), first);
  std::vector<std::string> ids;
  for (u8 k = 0; k < 3; ++k) {
    ids.push_back(rig.sim->IdText(k));
    EXPECT_EQ(Count(lines, "C" + std::to_string(k + 1) + " : Find Device: " + rig.sim->IdText(k) + "!"), 1u)
        << static_cast<int>(k);
  }
  // boxes records every message box shown; an empty list means start-up raised nothing for the
  // operator.
  EXPECT_TRUE(rig.boxes.empty());
  EXPECT_EQ(ComboEntries(rig), Paths(rig, 3));
  // The panel shows the identification of the unit that answered last.
  const std::string panel = Find<QLabel>(rig, "InfoPanel").text().toStdString();
  EXPECT_NE(std::find(ids.begin(), ids.end(), panel), ids.end()) << panel;
  // Three units show four gauges, because gauges are shown in whole groups, as the search test's
  // table lays out.
  EXPECT_EQ(GaugesShownOnWindow(rig), 4);
  EXPECT_EQ(StatusPanel(rig, 0), "File CheckSum: ");
  EXPECT_EQ(StatusPanel(rig, 1), "Chip CheckSum: ");
  EXPECT_EQ(Find<QTabWidget>(rig, "ViewPageCtrl").currentWidget(), &Find<QWidget>(rig, "ChipSett"));
  EXPECT_FALSE(TabShown(rig, "TabSheetEEP"));
  EXPECT_FALSE(TabShown(rig, "TabShtOPB"));
  EXPECT_EQ(Find<QLineEdit>(rig, "MCUNameEdit").text(), "Please select Chip....");
  for (const char* name : {"HexViewer", "EEPDataView", "OptionView"}) {
    SCOPED_TRACE(name);
    auto& grid = Find<QTableView>(rig, name);
    ASSERT_NE(grid.model(), nullptr);
    // Eighteen columns: the address column first, sixteen byte columns, and a wide last column.
    EXPECT_EQ(grid.model()->columnCount(), 18);
    EXPECT_GE(grid.columnWidth(0), 73);
    EXPECT_GE(grid.columnWidth(17), 130);
    for (int c = 1; c <= 16; ++c) {
      EXPECT_GE(grid.columnWidth(c), 25) << c;
      // The byte column headers are two spaces and one hex digit. For c = 11 the arg gives "  a"
      // and toUpper gives "  A", leaving the spaces alone.
      EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("  %1").arg(c - 1, 0, 16).toUpper());
    }
  }
}

TEST(FrameStation, AMissingFirmwareFileIsShownBeforeTimer2StartsAndTheUnitsStillLink) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(1));
  rig.Make();
  // Starts true, so it only ends false if the hook ran while Timer2 was stopped. If no box appears
  // at all, the size check above fails as well.
  bool timer2RanDuringTheBox = true;
  rig.onBox = [&](const ProgramRig::Box&) { timer2RanDuringTheBox = rig.Timer2Running(); };
  rig.Start();
  const std::string missing = "File \"" + rig.dir.File("QX740VRD.FWR") + "\" not found, Please confirm!";
  ASSERT_EQ(rig.boxes.size(), 1u);
  EXPECT_EQ(rig.boxes[0].text, missing);
  EXPECT_FALSE(timer2RanDuringTheBox);
  // Before any RunUntil no Timer2 tick has run, so the search has added nothing yet beyond the
  // greeting and the missing-file line.
  EXPECT_EQ(MemoLines(rig), (std::vector<std::string>{"Hello NolbinGenX-KVT User! ------ ", missing}));
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  // The missing firmware file stops no unit from linking; only upgrades depend on it.
  EXPECT_EQ(rig.Core().Unit(0).Linked, 1);
}

TEST(FrameStation, UnitsUpgradedWhileLinkingAreLinkedAfterTheReSearchAndOnlyThenTimer2Stops) {
  ProgramRig rig;
  std::vector<sim::UnitConfig> configs(3);
  // Unit 2 runs old firmware and unit 3 sits in its boot loader, so both need the V2.4 upgrade
  // before they can link.
  configs[1].OldFirmware = true;
  configs[2].BootLoader = true;
  rig.Units(configs);
  rig.FirmwareFile("V2.4");
  rig.Make();
  // Every re-search waits for the upgrades, with Timer2 still running. (A unit slow to
  // answer the first probe may see a second re-search; the rule holds for each.)
  int reSearches = 0;
  bool runningAndFreeAtEachReSearch = true;
  // A 500 ms sleep is taken as the mark of a re-search; sleeps of any other length are ignored.
  rig.onSleep = [&](int ms) {
    if (ms != 500) return;
    ++reSearches;
    auto& s = StationProbe::Sessions(rig.Core());
    // Folded with &&, so a single re-search caught with Timer2 stopped or an upgrade still busy
    // keeps the flag false.
    runningAndFreeAtEachReSearch =
        runningAndFreeAtEachReSearch && rig.Timer2Running() && !s.Unit[1].UpgradeBusy && !s.Unit[2].UpgradeBusy;
  };
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  EXPECT_GE(reSearches, 1);
  EXPECT_TRUE(runningAndFreeAtEachReSearch);
  EXPECT_EQ(rig.Core().LinkedCount(), 3);
  const auto lines = MemoLines(rig);
  // Units are counted from one in the memo text, while the gauge and simulator indices are unit -
  // 1.
  for (int unit : {2, 3}) {
    SCOPED_TRACE(unit);
    const std::string tag = "C" + std::to_string(unit) + " : ";
    EXPECT_EQ(Count(lines, tag + "Start to Upgrade Programmer " + std::to_string(unit) + "s Firmware......"), 1u);
    EXPECT_EQ(Count(lines, tag + "Programmer " + std::to_string(unit) + "s Firmware Fpgrade Completed!"), 1u);
    // A finished upgrade leaves that unit's gauge in the Ok colour.
    EXPECT_EQ(GaugeColourOf(rig, unit - 1), GaugeColour(GaugeState::Ok));
    EXPECT_TRUE(rig.sim->Stats(static_cast<std::size_t>(unit - 1)).FirmwareEnded);
  }
  // Linked with the new firmware: the identification now carries V2.4 (at each re-search
  // after its upgrade).
  EXPECT_GE(Count(lines, "C2 : Find Device: " + rig.sim->IdText(1) + "!"), 1u);
  // Unit 2, upgraded while linking, ends linked like the others.
  EXPECT_EQ(rig.Core().Unit(1).Linked, 1);
  EXPECT_TRUE(rig.boxes.empty());
}

TEST(FrameStation, AUnitWhoseUpgradeFailsDoesNotKeepTheOthersFromLinking) {
  ProgramRig rig;
  std::vector<sim::UnitConfig> configs(3);
  configs[1].OldFirmware = true;
  // Its first firmware block: the only upgrade, so its second request is that block.
  configs[1].Faults = {{sim::FaultKind::Silence, 2, 0}};
  rig.Units(configs);
  rig.FirmwareFile("V2.4");
  rig.Make();
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  // Each of the three units is linked, the one whose upgrade failed included.
  for (u8 k = 0; k < 3; ++k) EXPECT_EQ(rig.Core().Unit(k).Linked, 1) << static_cast<int>(k);
  const auto lines = MemoLines(rig);
  // The silent block ends in one time-out line for unit 2.
  EXPECT_EQ(Count(lines, "C2 : Command Executed Time Out!"), 1u);
  // The failed upgrade leaves unit 2's gauge in the Failed colour.
  EXPECT_EQ(GaugeColourOf(rig, 1), GaugeColour(GaugeState::Failed));
  EXPECT_FALSE(rig.sim->Stats(1).FirmwareEnded);
  // Not started a second time: it works on with its old firmware.
  EXPECT_EQ(Count(lines, "C2 : Start to Upgrade Programmer 2s Firmware......"), 1u);
  EXPECT_EQ(rig.sim->Stats(1).Probes, 2u);  // the search and the re-search
}

TEST(FrameStation, TheSearchShowsOneGaugePerUnitInWholeGroups) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(10));
  rig.FirmwareFile();
  rig.Make();
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  EXPECT_EQ(GaugesShownOnWindow(rig), 10);
  const struct {
    std::size_t units;
    int shown;
  } table[] = {{1, 1}, {3, 4}, {5, 6}, {7, 8}, {10, 10}, {3, 4}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.units);
    WriteConnectionFile(rig, Paths(rig, row.units));
    Click(rig, "BitBtnFindDev");
    // Checked right after the click, before any tick, so the gauges and the combo change as soon
    // as the search starts.
    EXPECT_EQ(GaugesShownOnWindow(rig), row.shown);
    EXPECT_EQ(ComboEntries(rig), Paths(rig, row.units));
    EXPECT_EQ(Find<QLabel>(rig, "InfoPanel").text(), "Searching Devices............");
    // Each row waits until exactly the listed units are linked before checking the ports.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Core().LinkedCount() == row.units; }));
    // Ports beyond the list are closed again: after going from ten units to three, ports 3 to 9
    // must be shut.
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(rig.Core().PortOpen(static_cast<u8>(k)), k < row.units) << k;
  }
  EXPECT_TRUE(rig.boxes.empty());
}

TEST(FrameStation, ExitClosesEveryOpenPortAndWritesTheLogOnceWithTheSettingsInForce) {
  ProgramRig rig;
  // Four units, but only three listed, which leaves the fourth path free for the port opened by
  // hand below.
  rig.Units(std::vector<sim::UnitConfig>(4));
  WriteConnectionFile(rig, Paths(rig, 3));
  rig.FirmwareFile();
  // Read at start-up: the customer's file, appended to.
  rig.dir.Write("GenLogX.cfg", "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef2\r\nSpcFile=first.log\r\n[EndCfg]\r\n");
  rig.Make();
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  EXPECT_EQ(rig.Core().LogConfig().FileName, "first.log");
  EXPECT_EQ(rig.Core().LogConfig().Mode, LogModeAppend);

  // The dialog shows what the start-up read, and what the operator changes there is in force.
  std::string shownName;
  // The hook stands in for the dialog's run: it records the name shown, changes it, and accepts so
  // the change is applied.
  rig.onModal = [&](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("EditLogName");
    shownName = name->text().toStdString();
    name->setText("run.log");
    return static_cast<int>(QDialog::Accepted);
  };
  Trigger(rig, "ConfigLogFile1");
  EXPECT_EQ(shownName, "first.log");
  EXPECT_EQ(rig.Core().LogConfig().FileName, "run.log");

  // A port beyond the units in use, opened by hand, is closed as well.
  TComm& extra = StationProbe::Comm(rig.Core(), 7);
  extra.SetCommName(rig.sim->Path(3));
  extra.OpenPort();
  // A line added after start-up, so the log written at exit is known to hold the lines up to the
  // close.
  rig.Core().Log().AddInfoLine("marker");
  Click(rig, "SpdBtnExit");
  EXPECT_FALSE(rig.Window().isVisible());
  rig.Window().close();  // a second close writes nothing more
  for (u8 k = 0; k < UnitMax; ++k) EXPECT_FALSE(rig.Core().PortOpen(k)) << static_cast<int>(k);
  // Read in binary so the CRLF line ends reach the comparison unchanged.
  std::ifstream in(rig.dir.File("run.log"), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected = "Dromix Log File!\r\n";
  for (const auto& line : rig.Core().Log().Lines()) expected += line + "\r\n";
  // Exact equality: the header and each log line once, with CRLF. A second write at the repeated
  // close would make the file differ.
  EXPECT_EQ(written, expected);
  // The start-up name was replaced before exit, so nothing was written under it.
  EXPECT_FALSE(std::filesystem::exists(rig.dir.File("first.log")));
  EXPECT_TRUE(rig.boxes.empty());
}

// The log that cannot be written at close: a box for the operator; in a run nobody watches
// ("OFF") a log line and the standard error instead, so the close does not wait for ever.
TEST(FrameStation, ALogThatCannotBeWrittenAtCloseIsABoxOnlyWhenSomeoneWatches) {
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "OFF" : "attended");
    ProgramRig rig;
    rig.Units(std::vector<sim::UnitConfig>(1));
    rig.FirmwareFile();
    // The log name points into a subdirectory that does not exist, so opening the file at close
    // fails.
    rig.dir.Write("GenLogX.cfg", "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef2\r\nSpcFile=none/x.log\r\n[EndCfg]\r\n");
    rig.Make();
    rig.Start();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
    if (unattended) {
      // A job file followed by "OFF" marks the run as one nobody watches.
      const std::vector<std::string> args = {rig.dir.File("job.pqz"), "OFF"};
      rig.Core().ReadCommandLine(args);
    }
    // Boxes from start-up are dropped, so only what the close produces is compared.
    rig.boxes.clear();
    rig.Window().close();
    const std::string text =
        "Write Log File error! Cannot open file " + rig.dir.File("none/x.log") + " (No such file or directory)";
    std::vector<std::string> boxes;
    for (const auto& b : rig.boxes) boxes.push_back(b.text);
    EXPECT_EQ(boxes, unattended ? std::vector<std::string>{} : std::vector<std::string>{text});
    EXPECT_EQ(rig.errorLines, unattended ? std::vector<std::string>{text} : std::vector<std::string>{});
    const auto& lines = rig.Core().Log().Lines();
    // In the unattended run the error also enters the station's log, with the time stamp, exactly
    // once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "> 12:34:56 " + text), unattended ? 1 : 0);
  }
}

TEST(FrameStation, OffLineStartSendsExactlyOneRestartToEveryUnit) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(3));
  rig.FirmwareFile();
  rig.Make();
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  // Only sleeps taken by the command itself remain to be compared.
  rig.sleeps.clear();
  Trigger(rig, "StartOfflineProgrm1");
  // One 30 ms sleep per unit, taken while the command runs.
  EXPECT_EQ(rig.sleeps, (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(MemoLines(rig).back(), "Start Off-Line Programming......");
  EXPECT_EQ(ComboEntries(rig), Paths(rig, 3));
  ASSERT_TRUE(rig.RunUntil([&] {
    for (std::size_t k = 0; k < 3; ++k) {
      if (!rig.sim->Stats(k).Restarted) return false;
    }
    return true;
  }));
  // Twenty more ticks leave time for any extra request to arrive before the counts are read.
  rig.RunTicks(20);  // anything more would arrive meanwhile
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // at throws if no restart was recorded at all, which also fails the test.
    EXPECT_EQ(rig.sim->Stats(k).ByCommand.at(CmdRestart), 1u);
    EXPECT_EQ(rig.sim->Stats(k).Requests, 2u);  // the probe and the restart
  }
  EXPECT_TRUE(rig.boxes.empty());
}

TEST(FrameStation, AHangUpRemovesItsComboEntryAndTheLastOneAsksForADevice) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(3));
  rig.FirmwareFile();
  rig.Make();
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  rig.sim->HangUp(1);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Core().PortOpen(1); }));
  // Only the hung-up unit's entry goes, and the remaining two keep their order.
  EXPECT_EQ(ComboEntries(rig), (std::vector<std::string>{rig.sim->Path(0), rig.sim->Path(2)}));
  rig.sim->HangUp(0);
  rig.sim->HangUp(2);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Core().PortOpen(0) && !rig.Core().PortOpen(2); }));
  EXPECT_TRUE(ComboEntries(rig).empty());
  // With no entries left, the combo's placeholder asks the operator to connect a device.
  EXPECT_EQ(Find<QComboBox>(rig, "ComboBoxCOM").placeholderText(), "Please Connect device......");
  EXPECT_TRUE(rig.boxes.empty());
}

// Refusals and errors of the frame's commands reach the operator as boxes, and the program
// goes on: also when the error leaves a Timer2 tick.
TEST(FrameStation, RefusalsAndErrorsAreShownAndTheProgramGoesOn) {
  ProgramRig rig;
  rig.Units(std::vector<sim::UnitConfig>(2));
  // The second entry names a plain file path rather than a port, so opening it fails during the
  // search.
  WriteConnectionFile(rig, {rig.sim->Path(0), rig.dir.File("no-such-port")});
  // Five thousand filler bytes, which the station rejects as a firmware file.
  rig.dir.Write("QX740VRD.FWR", std::string(5000, 'x'));
  rig.Make();
  rig.Start();
  // The damaged firmware file is named at start-up, the port that will not open by the search.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.boxes.size() >= 2; }));
  EXPECT_EQ(rig.boxes[0].text, "Firmware file \"" + rig.dir.File("QX740VRD.FWR") + "\" is not valid, no upgrade started!");
  EXPECT_EQ(rig.boxes[1].kind, MsgKind::Error);
  EXPECT_NE(rig.boxes[1].text.find("no-such-port"), std::string::npos) << rig.boxes[1].text;
  // The port error came out of a Timer2 tick, yet the timer keeps running.
  EXPECT_TRUE(rig.Timer2Running());

  WriteConnectionFile(rig, Paths(rig, 2));
  Click(rig, "BitBtnFindDev");
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.Timer2Running(); }));
  EXPECT_EQ(rig.Core().LinkedCount(), 2);

  rig.boxes.clear();
  // With both units linked, a manual upgrade is refused at once because of the damaged file.
  Trigger(rig, "DoFirmwareUpgrade1");
  ASSERT_EQ(rig.boxes.size(), 1u);
  EXPECT_EQ(rig.boxes[0].text, "Firmware file \"" + rig.dir.File("QX740VRD.FWR") + "\" is not valid, no upgrade started!");

  // Marking unit index 1 busy by hand; the refusal names it as programmer 2, counting from one.
  StationProbe::Sessions(rig.Core()).Unit[1].Busy = 1;
  const std::string refusal = "Busy programmers: 2. Please wait until they have finished!";
  for (const char* action : {"DoFirmwareUpgrade1", "StartOfflineProgrm1"}) {
    SCOPED_TRACE(action);
    rig.boxes.clear();
    Trigger(rig, action);
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text, refusal);
  }
  rig.boxes.clear();
  Click(rig, "BitBtnFindDev");
  ASSERT_EQ(rig.boxes.size(), 1u);
  EXPECT_EQ(rig.boxes[0].text, refusal);
  // The refused search leaves both ports as they were, open.
  EXPECT_TRUE(rig.Core().PortOpen(0));
  EXPECT_TRUE(rig.Core().PortOpen(1));
}

TEST(FrameStation, TheViewsShowTheStationsChipModel) {
  ProgramRig rig;
  rig.FirmwareFile();
  rig.Make();
  rig.Start();
  ChipModel& m = StationProbe::Model(rig.Core());
  // 0x40 bytes give four rows of sixteen in the hex view, and 0x20 EEP bytes give two.
  m.Params.DownloadSize = 0x40;
  m.Params.EepSize = 0x20;
  // A byte other than 0xFF in the EEP image; with it, the EEP tab is shown and the program-EEP box
  // is ticked.
  m.EepImage[3] = 0x5A;
  WindowActions actions;
  RefreshChecksumsAndViews(m, rig.Core().Log(), rig.Window(), actions);
  EXPECT_EQ(StatusPanel(rig, 0).toStdString(), FileChecksumText(m));
  EXPECT_EQ(StatusPanel(rig, 1).toStdString(), ChipChecksumText(m));
  EXPECT_NE(StatusPanel(rig, 1), "Chip CheckSum: ");
  EXPECT_EQ(Find<QTableView>(rig, "HexViewer").model()->rowCount(), 4);
  EXPECT_EQ(Find<QTableView>(rig, "EEPDataView").model()->rowCount(), 2);
  EXPECT_TRUE(TabShown(rig, "TabSheetEEP"));
  auto& programEep = Find<QAbstractButton>(rig, "ChkBoxPrgEEP");
  EXPECT_TRUE(programEep.isChecked());
  // With that byte back at 0xFF, ShowEepData clears the box.
  m.EepImage[3] = 0xFF;
  Operator& op = rig.Window();
  op.ShowEepData();
  EXPECT_FALSE(programEep.isChecked());

  EXPECT_FALSE(TabShown(rig, "TabShtOPB"));
  ShowOptionData(m, op);
  EXPECT_TRUE(TabShown(rig, "TabShtOPB"));
  // Once ShowOptionData has run, the option tab is shown and its view has sixteen rows.
  EXPECT_EQ(Find<QTableView>(rig, "OptionView").model()->rowCount(), 16);
}

}  // namespace
}  // namespace qx::test
