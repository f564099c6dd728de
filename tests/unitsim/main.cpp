// unitsim: simulated programmer units on pseudo-terminals, for tests, demos and benchmarks.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/unitsim/SimFiles.h"
#include "tests/unitsim/UnitSimulator.h"

namespace {

// Set only by the SIGINT and SIGTERM handler and read by main's wait loop; a volatile sig_atomic_t
// is the type a handler may write and the main flow may then read.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
// Set by the SIGUSR1 handler; the wait loop clears it before calling MarkWire, so several SIGUSR1s
// between two polls give one mark.
volatile std::sig_atomic_t gMark = 0;
void OnMark(int) { gMark = 1; }

const char* const kHelp =
    "usage: unitsim --units N --dir DIR [options]\n"
    "       unitsim --write-driver CHIP DIR [BODYLEN]\n"
    "       unitsim --write-firmware PATH VERSION [BYTES]\n"
    "\n"
    "Simulates N programmer units (1..10), each on its own pseudo-terminal, writes\n"
    "DIR/ConfigQlt.ini naming them, prints \"unit K: PATH\" per unit and answers until\n"
    "SIGINT or SIGTERM; then prints one summary line per unit of what it received and\n"
    "one line of the wire figures (bytes each way, the program's turn-round between a\n"
    "reply and the next request, bytes each way up to each unit's last download block\n"
    "reply) since the start or the last SIGUSR1.\n"
    "\n"
    "options (K is a unit number from 1, STEP the 1-based request count, 0 = every one):\n"
    "  --units N            number of units\n"
    "  --dir DIR            folder for ConfigQlt.ini\n"
    "  --pace               reply at the line rate (1,000,000 baud 8N2: 90,909 bytes/s)\n"
    "                       and read no faster\n"
    "  --version TEXT       firmware version word of every unit (default V2.4)\n"
    "  --old-firmware K     unit K reports version V1.0 until upgraded\n"
    "  --bootloader K       unit K answers as the boot loader until upgraded\n"
    "  --fail K:STEP:CODE   unit K answers request STEP with status CODE\n"
    "  --silent K:STEP      unit K does not answer request STEP\n"
    "  --bad-check K:STEP   reply with a wrong check word\n"
    "  --bad-escape K:STEP  reply frame with a broken escape\n"
    "  --garbage K:STEP     garbage bytes before the reply frame\n"
    "  --stray-end K:STEP   a stray 0xC0 with filler before the reply frame\n"
    "  --split K:N          every reply of unit K written in N pieces\n"
    "  --hangup K:STEP      unit K closes its side at request STEP\n"
    "  --help               this text\n"
    "\n"
    "  --write-driver CHIP DIR [BODYLEN]  writes a valid flash-driver file for CHIP as\n"
    "                       DIR/DromixDRVs/<stem>.KDV\n"
    "  --write-firmware PATH VERSION [BYTES]  writes a valid firmware file of BYTES\n"
    "                       (0 to 61328, default 4096) of firmware\n";

// Splits the text at each colon and reads every piece with base 0, so a piece can be hex or octal,
// e.g. "2:5:0x31" gives {2, 5, 49}. An empty piece, as in "2::3" or after a trailing colon, makes
// stoul throw, and main's catch turns that into a usage error. The loop stops after the first
// piece with no colon after it.
std::vector<unsigned long> Numbers(const std::string& text) {
  std::vector<unsigned long> out;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t colon = text.find(':', at);
    const std::string part = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    out.push_back(std::stoul(part, nullptr, 0));
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return out;
}

// Prints the reason, then the whole usage text, to stderr and gives exit status 2, which every
// caller returns straight from main.
int Fail(const std::string& why) {
  std::cerr << "unitsim: " << why << "\n" << kHelp;
  return 2;
}

// Gives 0 after printing the written path, or Fail's 2. The folder is made by running mkdir -p
// through the shell, with the path inside single quotes.
int WriteDriver(const std::string& chip, const std::string& dir, int bodyLength) {
  const auto stem = qx::sim::DriverStemFor(chip);
  if (stem.empty()) return Fail("no driver file for chip " + chip);
  const std::string folder = dir + "/DromixDRVs";
  if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return Fail("cannot create " + folder);
  qx::sim::DriverFileSpec spec;
  spec.BodyLength = static_cast<std::uint16_t>(bodyLength);
  // The program takes only segments that lie inside the body: a short body gets five
  // shorter ones.
  const auto& last = spec.Segments.back();
  // Segments are rebuilt only when the last default one ends past 64 + bodyLength. With body 100
  // and five segments, share is 20, so they start at 64, 84, 104, 124 and 144, the last ending at
  // 164 = 64 + 100. The integer division can leave up to size() - 1 body bytes after the last
  // segment.
  if (last.Offset + last.Length > 64 + bodyLength) {
    const auto share = static_cast<std::uint16_t>(bodyLength / spec.Segments.size());
    for (std::size_t e = 0; e < spec.Segments.size(); ++e)
      spec.Segments[e] = {static_cast<std::uint16_t>(64 + e * share), share};
  }
  const std::string path = folder + "/" + std::string(stem) + ".KDV";
  if (!qx::sim::WriteBytesFile(path, qx::sim::MakeDriverFile(spec))) return Fail("cannot write " + path);
  std::cout << path << "\n";
  return 0;
}

// Gives 0 after printing the path, or Fail's 2; the size is checked before any spec is built, so a
// refused size writes nothing.
int WriteFirmware(const std::string& path, const std::string& version, std::size_t bytes) {
  // A larger file would be one the program refuses.
  if (bytes > qx::sim::FirmwareMaxBytes)
    return Fail("--write-firmware takes 0 to " + std::to_string(qx::sim::FirmwareMaxBytes) + " bytes, not " +
                std::to_string(bytes));
  const auto spec = qx::sim::FirmwareSpecOf(version, bytes);
  if (!qx::sim::WriteBytesFile(path, qx::sim::MakeFirmwareFile(spec))) return Fail("cannot write " + path);
  std::cout << path << "\n";
  return 0;
}

}  // namespace

// One pass over the arguments: --help, --write-driver and --write-firmware act at once and return,
// ignoring everything else. Otherwise the unit count and folder are checked, the configs built,
// the simulator started and its paths printed, and the loop waits for a signal before printing the
// summaries.
int main(int argc, char** argv) {
  using namespace qx::sim;
  std::vector<std::string> args(argv + 1, argv + argc);
  int units = 0;
  std::string dir;
  bool pace = false;
  std::string version = "V2.4";
  // Faults are held with their 0-based unit until parsing ends, because --units may come after
  // them; faults naming a unit above the count are dropped below.
  struct UnitFault {
    std::size_t Unit;
    Fault F;
  };
  std::vector<UnitFault> faults;
  std::vector<std::size_t> boot, old;

  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Takes the next argument as this option's value and moves i past it, so the loop does not
      // read the value as an option; throws when the option is the last argument.
      auto value = [&]() -> std::string {
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        return args[++i];
      };
      // K:STEP[:CODE] with K from 1, stored as K - 1; a missing STEP is 0, every request. --fail
      // needs exactly three numbers, e.g. "1:7:0x31" gives unit 0, request 7, code 49. For --split
      // the second number is the piece count, kept in Code with AtRequest 0 so every reply is
      // split: "3:4" gives unit 2 in 4 pieces, "3" gives 2 pieces.
      auto faultOf = [&](FaultKind kind) {
        const auto n = Numbers(value());
        if (n.empty() || n[0] < 1) throw std::invalid_argument(a + ": bad unit");
        Fault f{kind, n.size() > 1 ? static_cast<std::uint32_t>(n[1]) : 0u, 0};
        if (kind == FaultKind::Status) {
          if (n.size() != 3) throw std::invalid_argument(a + " takes K:STEP:CODE");
          f.Code = static_cast<std::uint8_t>(n[2]);
        }
        if (kind == FaultKind::Split) {
          f.AtRequest = 0;
          f.Code = static_cast<std::uint8_t>(n.size() > 1 ? n[1] : 2);
        }
        faults.push_back({n[0] - 1, f});
      };
      if (a == "--help" || a == "-h") {
        std::cout << kHelp;
        return 0;
      } else if (a == "--write-driver") {
        const std::string chip = value();
        const std::string to = value();
        // Any argument after DIR is read as BODYLEN, so a word there makes stoi throw; without one
        // the body is 256 bytes.
        const int body = (i + 1 < args.size()) ? std::stoi(args[++i]) : 256;
        return WriteDriver(chip, to, body);
      } else if (a == "--write-firmware") {
        const std::string path = value();
        const std::string ver = value();
        const std::size_t bytes = (i + 1 < args.size()) ? std::stoul(args[++i]) : 4096;
        return WriteFirmware(path, ver, bytes);
      } else if (a == "--units") {
        units = std::stoi(value());
      } else if (a == "--dir") {
        dir = value();
      } else if (a == "--pace") {
        pace = true;
      } else if (a == "--version") {
        version = value();
      } else if (a == "--bootloader") {
        // K of 0 wraps round to the largest unsigned long, which the range check below then skips.
        boot.push_back(std::stoul(value()) - 1);
      } else if (a == "--old-firmware") {
        old.push_back(std::stoul(value()) - 1);
      } else if (a == "--fail") {
        faultOf(FaultKind::Status);
      } else if (a == "--silent") {
        faultOf(FaultKind::Silence);
      } else if (a == "--bad-check") {
        faultOf(FaultKind::BadCheck);
      } else if (a == "--bad-escape") {
        faultOf(FaultKind::BadEscape);
      } else if (a == "--garbage") {
        faultOf(FaultKind::Garbage);
      } else if (a == "--stray-end") {
        faultOf(FaultKind::StrayEnd);
      } else if (a == "--split") {
        faultOf(FaultKind::Split);
      } else if (a == "--hangup") {
        faultOf(FaultKind::HangUp);
      } else {
        return Fail("unknown option " + a);
      }
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Checked only after the whole pass, so the options may come in any order.
  if (units < 1 || units > 10) return Fail("--units must be 1..10");
  if (dir.empty()) return Fail("--dir is needed");

  std::vector<UnitConfig> configs(static_cast<std::size_t>(units));
  for (auto& c : configs) {
    c.Version = version;
    c.Pace = pace;
  }
  // Unit numbers above --units are ignored without a message.
  for (std::size_t k : boot)
    if (k < configs.size()) configs[k].BootLoader = true;
  for (std::size_t k : old)
    if (k < configs.size()) configs[k].OldFirmware = true;
  for (const auto& uf : faults)
    if (uf.Unit < configs.size()) configs[uf.Unit].Faults.push_back(uf.F);

  // The handlers are installed before the simulator exists, so a signal during start-up sets the
  // flags rather than ending the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGUSR1, OnMark);
  UnitSimulator sim(std::move(configs));
  // An empty path means that unit's pseudo-terminal could not be made; the run fails as a whole,
  // and sim's destructor ends the other units.
  for (std::size_t k = 0; k < sim.Count(); ++k) {
    if (sim.Path(k).empty()) return Fail("cannot create a pseudo-terminal");
  }
  if (!sim.WriteConfigFile(dir)) return Fail("cannot write " + dir + "/ConfigQlt.ini");
  // Units are printed from 1, and the flush lets a reader on a pipe see every path before the wait
  // begins.
  for (std::size_t k = 0; k < sim.Count(); ++k) std::cout << "unit " << (k + 1) << ": " << sim.Path(k) << "\n";
  std::cout.flush();

  while (!gStop) {
    // Polled: a signal may land on a unit's thread and leave this one asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (gMark) {
      gMark = 0;
      sim.MarkWire();
    }
  }
  // The threads are ended before Stats and Wire are read, so the printed figures no longer change.
  sim.Stop();
  std::vector<WireFigures> wire;
  for (std::size_t k = 0; k < sim.Count(); ++k) {
    std::cout << SummaryLine(k, sim.Stats(k)) << "\n";
    wire.push_back(sim.Wire(k));
  }
  std::cout << WireSummaryLine(std::move(wire)) << "\n";
  return 0;
}
