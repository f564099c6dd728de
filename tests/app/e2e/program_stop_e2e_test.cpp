// The real executable stopped by SIGTERM at each point of its start-up, found by what it
// shows (its handler in place, Qt's platform plugin mapped, the files it opens and removes,
// a unit's probe), while the start-up waits in a box, and when the close it brings would
// show a box: every run ends as Exit ends it, with 128 + 15 and a log that holds every line
// written so far, or the reason it could not be written on the standard error. A stop signal
// its parent set to be ignored stays ignored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/e2e/FolderWatch.h"
#include "tests/app/e2e/ProgramFolder.h"

namespace qx::test {
namespace {

using namespace std::chrono_literals;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

enum class Point {
  Handler,         // the first line of main(): the stop handler in place, nothing else built
  Application,     // the application object made: its platform plugin is loaded
  LogSettings,     // the window's first show reads the log settings
  PortList,        // ... and the port list
  OldResult,       // ... and removes the old result file
  Search,          // Timer2's first tick: a unit has its probe
};

struct Case {
  const char* name;
  Point point;
  bool firmware;  // without it the start-up waits in a box after removing the old result
  bool logBlocked = false;  // a folder takes the log's place once the start-up is done
};

TEST(ProgramStop, ASigtermAtAnyPointOfTheStartUpEndsAsExitWithTheLogSoFar) {
  QX_NEED_PROGRAM();
  const Case cases[] = {
      {"first line of main", Point::Handler, true},
      {"application made", Point::Application, true},
      {"log settings read", Point::LogSettings, true},
      {"port list read", Point::PortList, true},
      {"old result file removed", Point::OldResult, true},
      {"a box waits", Point::OldResult, false},
      {"device search", Point::Search, true},
      // Nobody clicks the box that says the log cannot be written.
      {"the close would show a box", Point::Search, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchFolder f(std::vector<sim::UnitConfig>(1));
    const std::string firmware = f.dir.File("QX740VRD.FWR");
    if (!c.firmware) std::filesystem::remove(firmware);
    f.dir.Write("GenLogX.cfg", "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef0\r\nSpcFile=run.log\r\n[EndCfg]\r\n");
    // A result file of an earlier run: even a run stopped at once must not leave it standing.
    f.dir.Write("ResDW.Txt", "Download Success\r\n");
    FolderWatch watch(f.dir.Dir());
    ASSERT_TRUE(watch.Ok());
    ProgramProcess program(kProgram, f.dir.Dir());
    ASSERT_TRUE(program.Start({}));
    switch (c.point) {
      case Point::Handler:
        ASSERT_TRUE(ProgramProcess::WaitClosely([&] { return program.Catches(SIGTERM) || !program.Running(); }, 60s));
        break;
      case Point::Application:
        ASSERT_TRUE(ProgramProcess::WaitClosely([&] { return program.Maps("libqoffscreen") || !program.Running(); }, 60s));
        break;
      case Point::LogSettings: ASSERT_TRUE(watch.WaitFor("GenLogX.cfg", IN_OPEN, 60s)); break;
      case Point::PortList: ASSERT_TRUE(watch.WaitFor("ConfigQlt.ini", IN_OPEN, 60s)); break;
      case Point::OldResult: ASSERT_TRUE(watch.WaitFor("ResDW.Txt", IN_DELETE, 60s)); break;
      case Point::Search:
        ASSERT_TRUE(ProgramProcess::WaitFor([&] { return f.sim->Stats(0).Probes > 0 || !program.Running(); }, 60s));
        break;
    }
    const std::string logPath = f.dir.File("run.log");
    if (c.logBlocked) std::filesystem::create_directory(logPath);
    ASSERT_TRUE(program.Signal(SIGTERM)) << "the program ended before its stop: " << program.Output();
    ASSERT_TRUE(program.WaitForExit(60s)) << program.Output();
    const int status = *program.Status();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);

    EXPECT_FALSE(std::filesystem::exists(f.dir.File("ResDW.Txt")));
    if (c.logBlocked) {
      const std::string out = program.Output();
      EXPECT_TRUE(Has(out, "Write Log File error! ") && Has(out, logPath)) << out;
      continue;
    }
    const std::string log = ReadText(logPath);
    EXPECT_TRUE(Has(log, "Hello NolbinGenX-KVT User! ------ \r\n")) << log;
    EXPECT_EQ(Has(log, "File \"" + firmware + "\" not found, Please confirm!\r\n"), !c.firmware) << log;
    if (c.point == Point::Search) {
      EXPECT_TRUE(Has(log, "Checking Device 1 In " + f.sim->Path(0))) << log;
    }
    if (!c.firmware) {
      EXPECT_EQ(f.sim->Stats(0).Requests, 0u) << "the search waits for the box";
    }
  }
}

// Started under nohup, or as a shell's background job (SIGINT ignored): the hang-up of the
// terminal or a Ctrl+C meant for the shell passes the batch by, which downloads to its
// units and ends as Exit does when a line script stops it with SIGTERM.
TEST(ProgramStop, ASignalTheParentIgnoresPassesTheBatchByAndSigtermStillEndsIt) {
  QX_NEED_PROGRAM();
  struct Ignoring {
    const char* name;
    int sig;
    std::vector<std::string> prefix;  // what starts the program with sig ignored
  };
  const Ignoring cases[] = {
      {"nohup", SIGHUP, {"/usr/bin/nohup"}},
      {"background job", SIGINT, {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\""}},
  };
  for (const Ignoring& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::filesystem::exists(c.prefix[0])) GTEST_SKIP() << "no " << c.prefix[0];
    BatchFolder f(std::vector<sim::UnitConfig>(2));
    ProgramProcess program(kProgram, f.dir.Dir());
    ASSERT_TRUE(program.Start({f.job.Path}, c.prefix));
    // The application made: the program's own stop handlers are in place.
    ASSERT_TRUE(ProgramProcess::WaitClosely([&] { return program.Maps("libqoffscreen") || !program.Running(); }, 60s));
    EXPECT_TRUE(program.Catches(SIGTERM));
    EXPECT_TRUE(program.Ignores(c.sig));
    ASSERT_TRUE(program.Signal(c.sig));
    ASSERT_TRUE(ProgramProcess::WaitFor(
        [&] { return (f.sim->Stats(0).Restarted && f.sim->Stats(1).Restarted) || !program.Running(); }, 120s))
        << program.Output();
    ExpectStoppedBy(program, SIGTERM);
    const std::string log = f.TheLog();
    for (const char* unit : {" C1 : ", " C2 : "}) EXPECT_TRUE(Has(log, unit + std::string("Data Donwload Success!\r\n"))) << log;
  }
}

}  // namespace
}  // namespace qx::test
