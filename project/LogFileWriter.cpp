/*
 * Builds and writes the run's log lines as a file. The file is either a stamped file in the
 * program's system log folder, replaced whole, or a customer-named file that is replaced or
 * appended to. The text is joined, then encoded to GBK when the language is Chinese, falling back
 * to one character at a time. Write failures are caught and shown to the operator in an
 * information box. Only the customer path also returns the failure to its caller.
 */
#include "project/LogFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <span>

#include "base/Errors.h"
#include "images/FileReplace.h"
#include "project/TextLines.h"
#include "texts/ImagesTexts.h"
#include "texts/ProjectTexts.h"
#include "texts/TextFileEncoding.h"
#include "texts/Texts.h"

namespace qx {
namespace {

std::span<const u8> AsBytes(const std::string& s) { return {reinterpret_cast<const u8*>(s.data()), s.size()}; }

// Length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
  // Lead bytes 0xF8 and above start no valid sequence. Continuation bytes 0x80..0xBF fall through
  // to 1, so each stray byte is converted on its own.
  if (lead >= 0xF8) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

LogStamp CurrentLogStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  char time[32];
  std::strftime(date, sizeof date, "%Y/%m/%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {date, time};
}

std::string SystemLogFileName(const LogStamp& stamp) {
  // Separators from the stamp become underscores, so the name stays one path component. The
  // leading slash is kept to join the name to the folder.
  std::string name = "/KVT_" + stamp.ShortDate + "_" + stamp.LongTime;
  for (std::size_t i = 6; i < name.size(); ++i)
    if (name[i] == '-' || name[i] == '/' || name[i] == ':') name[i] = '_';
  return name + ".log";
}

std::string CustomerLogPath(const std::string& appDir, const std::string& name) {
  // An absolute name is used as given; any other name is appended to appDir with no separator
  // inserted.
  if (name.starts_with('/')) return name;
  return appDir + name;
}

std::string EncodeLogText(std::string_view utf8, Language lang) {
  if (lang != Language::Chinese) return std::string(utf8);
  if (auto whole = Utf8ToGbk(utf8)) return *whole;
  // Rare: some character has no GBK form; convert one character at a time.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // n is capped at the bytes left, so a truncated last sequence is converted as the short
    // remainder. A character with no GBK form becomes '?'.
    const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const auto one = Utf8ToGbk(utf8.substr(i, n));
    out += one ? *one : std::string("?");
    i += n;
  }
  return out;
}

std::string LogFileBytes(const std::vector<std::string>& lines, Language lang) {
  return EncodeLogText(JoinTextLines(lines), lang);
}

namespace {

// The log is lost with this run: the operator (or a batch's caller) learns where and why.
void ReportLogWriteFailure(const LogWriteEnv& env, std::string_view what) {
  env.Op.Ask(MsgKind::Information, Tx(TextId::LogWriteFailed, std::string(what)), MsgButtons::Ok);
}

// Appends to path, creating it with the head line when it is missing. Throws EInOutError.
void AppendLog(const std::vector<std::string>& lines, const std::string& path, const LogWriteEnv& env) {
  // Opened without waiting: a FIFO of that name would hold the close for good.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  std::string text;
  // Only a missing file is created. O_EXCL turns a file that appeared in between into an open
  // error, not a second head line.
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    text = EncodeLogText(std::string(CustomerLogHeadLine) + "\r\n", env.Lang);
  }
  // With O_NONBLOCK, opening a FIFO for writing while it has no reader fails with ENXIO.
  if (fd < 0 && errno == ENXIO) throw EInOutError(Tx(TextId::NotARegularFile, path));  // a FIFO nobody reads
  if (fd < 0) throw EInOutError(WithSystemReason(Tx(TextId::FileOpenError, path), errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EInOutError(Tx(TextId::NotARegularFile, path));
  }
  // Non-blocking mode served only the open; the write itself runs blocking.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  text += LogFileBytes(lines, env.Lang);
  int error = WriteAll(fd, AsBytes(text)) ? 0 : errno;
  // A close error is kept only when the write succeeded, so the first failure's errno is the one
  // reported.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw EInOutError(WithSystemReason(Tx(TextId::FileWriteError, path), error));
}

}  // namespace

void WriteSystemLog(const std::vector<std::string>& lines, const LogWriteEnv& env) {
  // A run with at most SystemLogMinLines lines leaves no system log unless KeepShortLog is set.
  if (lines.size() <= SystemLogMinLines && !env.KeepShortLog) return;
  const std::string folder = env.AppDir + std::string(SystemLogFolder);
  try {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
      throw EInOutError(WithSystemReason(Tx(TextId::FileCreateError, folder), errno));
    WriteFileReplacing(folder + SystemLogFileName(env.Clock()), AsBytes(LogFileBytes(lines, env.Lang)));
  } catch (const EInOutError& e) {
    ReportLogWriteFailure(env, e.what());
  }
}

// Returns false only when a failure was caught and reported. Any mode other than LogModeAppend
// replaces the file whole.
bool WriteCustomerLog(const std::vector<std::string>& lines, int mode, const std::string& name,
                      const LogWriteEnv& env) {
  const std::string path = CustomerLogPath(env.AppDir, name);
  try {
    if (mode == LogModeAppend) {
      AppendLog(lines, path, env);
    } else {
      WriteFileReplacing(path, AsBytes(LogFileBytes(lines, env.Lang)));
    }
  } catch (const EInOutError& e) {
    ReportLogWriteFailure(env, e.what());
    return false;
  }
  return true;
}

bool WriteLogFile(const LogSettings& settings, const std::vector<std::string>& lines, const LogWriteEnv& env) {
  // The system log reports its own failures and always returns true; only the customer log's
  // result reaches the caller.
  if (settings.Location == LogLocationSystem) {
    WriteSystemLog(lines, env);
    return true;
  }
  return WriteCustomerLog(lines, settings.Mode, settings.FileName, env);
}

}  // namespace qx
