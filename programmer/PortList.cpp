/*
 * Builds the list of serial ports for the programmer units. It reads the list from the
 * [Connection] section of the config file beside the program, or, when that file is absent, scans
 * the sysfs tty entries whose driver link names ftdi_sio or cp210x and keeps the ports that open.
 * Both readers clear and refill Entries and Ignored and set Text from the last entry. Only the
 * file reader clears and fills CommName, by unit index. LoadPortList picks a reader by whether the
 * file exists and caps the count it returns.
 */
#include "programmer/PortList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "base/Errors.h"
#include "images/TextLineReader.h"
#include "serial/PortProbe.h"
#include "texts/ProgrammerTexts.h"
#include "texts/Texts.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Works on a copy, one byte at a time; the cast to unsigned char keeps toupper defined for bytes
// above 127.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "COMn" with any case, trailing blanks allowed.
bool IsComName(std::string_view v) {
  // Needs "COM" in any case plus at least one digit. For "com12  " the digits end at 5, the blanks
  // at 7, which equals the size, so it passes; "COM1x" stops at 4 and fails.
  if (v.size() < 4 || Upper(v.substr(0, 3)) != "COM" || !IsDigit(v[3])) return false;
  std::size_t i = 4;
  while (i < v.size() && IsDigit(v[i])) ++i;
  while (i < v.size() && v[i] == ' ') ++i;
  return i == v.size();
}

// The unit index of a DEV line (DEV1 .. DEV10, DEV01 .. DEV09), or -1.
int DevLineUnit(std::string_view upper) {
  // Takes the uppercased line and reads one or two digits after "DEV": "DEV10" gives n 10 and
  // index 9, and "DEV0" gives -1. A third digit is never read, so "DEV123" reads as 12 and is then
  // range-checked.
  if (upper.size() < 4 || !IsDigit(upper[3])) return -1;
  int n = upper[3] - '0';
  if (upper.size() >= 5 && IsDigit(upper[4])) n = n * 10 + (upper[4] - '0');
  const int index = n - 1;
  return index >= 0 && index < static_cast<int>(UnitMax) ? index : -1;
}

// Digit runs compare by value, so ttyUSB2 comes before ttyUSB10.
bool NameOrder(const std::string& a, const std::string& b) {
  // For ttyUSB2 against ttyUSB10, the letters match through "ttyUSB". The digit runs "2" and "10"
  // differ in length, 1 < 2, so ttyUSB2 comes first. Leading zeros are stripped, so "01" and "1"
  // tie and the walk goes on.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && IsDigit(a[ie])) ++ie;
      while (je < b.size() && IsDigit(b[je])) ++je;
      std::string_view da(a.data() + i, ie - i), db(b.data() + j, je - j);
      while (da.size() > 1 && da[0] == '0') da.remove_prefix(1);
      while (db.size() > 1 && db[0] == '0') db.remove_prefix(1);
      if (da.size() != db.size()) return da.size() < db.size();
      if (da != db) return da < db;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // Once one name is used up, the one with less left comes first. Equal names give false, as a
  // strict order needs.
  return a.size() - i < b.size() - j;
}

}  // namespace

// Nothing is trimmed, and the view points into line, which must outlive it: "DEV1= COM3" gives "
// COM3".
std::string_view ConfigLineValue(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
}

std::size_t ReadPortConfigFile(const std::string& path, PortList& list) {
  list.Entries.clear();
  list.CommName.fill({});
  list.Ignored.clear();
  // Through the regular-file reader: a FIFO of that name would hold the start-up. Unreadable
  // reads as empty.
  std::optional<TextLineReader> reader;
  try {
    reader.emplace(path);
  } catch (const EInOutError&) {
  }
  std::string line;
  // A read error partway through ends the read as if the file ended; the lines read so far stay.
  auto next = [&]() -> bool {
    std::string_view read;
    try {
      if (!reader || !reader->Next(read)) return false;
    } catch (const EInOutError&) {
      return false;
    }
    line.assign(read);
    return true;
  };
  // Lines before the exact line "[Connection]" are skipped. The section then runs to the end of
  // the file, and any later header lands in Ignored.
  bool inSection = false;
  while (!inSection && next()) inSection = line == "[Connection]";
  while (inSection && next()) {
    const std::string upper = Upper(line);
    // TOTDEV lines never reach Ignored.
    if (upper.starts_with("TOTDEV")) continue;  // the count follows the DEV lines
    const int unit = upper.starts_with("DEV") ? DevLineUnit(upper) : -1;
    if (unit < 0 || line.find('=') == std::string::npos) {
      if (line.find_first_not_of(" \t") != std::string::npos) list.Ignored.push_back(line);
      continue;
    }
    std::string_view value = ConfigLineValue(line);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // A COM value such as "com3 " becomes "COM3 ", keeping its trailing blanks; other values, such
    // as paths, stay as written.
    std::string name = IsComName(value) ? Upper(value) : std::string(value);
    // A repeated unit overwrites its CommName but adds a second entry, so both count in the
    // returned size.
    list.CommName[static_cast<std::size_t>(unit)] = name;
    list.Entries.push_back(std::move(name));
  }
  // Empty when the file named no port, unlike the scan, which shows the no-port text.
  list.Text = list.Entries.empty() ? std::string() : list.Entries.back();
  return list.Entries.size();
}

std::size_t ScanSerialPorts(PortList& list, const PortScanSource& source) {
  list.Entries.clear();
  list.Ignored.clear();
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path ttyDir = fs::path(source.SysfsRoot) / "class" / "tty";
  // A missing tty directory sets ec, and the loop adds nothing.
  for (fs::directory_iterator it(ttyDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    const fs::path driver = fs::read_symlink(it->path() / "device" / "driver", linkError);
    if (linkError) continue;
    const std::string kind = driver.filename().string();
    if (kind == "ftdi_sio" || kind == "cp210x") names.push_back(it->path().filename().string());
  }
  // Sorting before the probe makes Entries, and so Text, follow numeric order.
  std::sort(names.begin(), names.end(), NameOrder);
  for (const auto& name : names) {
    // Plain concatenation: DevDir must end in a separator.
    const std::string path = source.DevDir + name;
    const bool free = source.CanOpen ? source.CanOpen(path) : CanOpenPort(path);
    // Busy ports are left out of the list.
    if (free) list.Entries.push_back(path);
  }
  list.Text = list.Entries.empty() ? std::string(Text(TextId::NoComPort)) : list.Entries.back();
  return list.Entries.size();
}

u8 LoadPortList(std::string_view appDir, PortList& list, const PortScanSource& source) {
  const std::string path = std::string(appDir) + std::string(PortConfigFileName);
  std::error_code ec;
  // With an error_code, exists does not throw; an error counts as no file. The file's presence
  // alone decides, so an existing but empty file gives zero units and no scan.
  const std::size_t count = fs::exists(path, ec) ? ReadPortConfigFile(path, list) : ScanSerialPorts(list, source);
  // Only the returned count is capped; Entries may hold more.
  return static_cast<u8>(std::min<std::size_t>(count, UnitMax));
}

}  // namespace qx
