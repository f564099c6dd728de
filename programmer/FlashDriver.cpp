/*
 * Loads a chip's flash-driver file into a fixed image and hands out its segments for chip-command
 * packets. LoadFlashDriver clears DriverLoaded and fills the image with 0xFF, builds the path,
 * reads the file, descrambles it in place and runs CheckDriverImage. Only a Valid verdict sets
 * DriverLoaded again. The copy functions then read a segment's offset and length from its table
 * entry in the image and copy those bytes into a packet slot. They give 0 while no driver is
 * loaded.
 */
#include "programmer/FlashDriver.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "images/BinaryFile.h"
#include "base/ByteOrder.h"
#include "chips/MakerRegistry.h"
#include "images/Checksums.h"
#include "programmer/RequestLayout.h"
#include "texts/ProgrammerTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// The segment must lie inside the image, and at destAt it must leave two more bytes of the packet
// slot free. The sums are taken in size_t, so large u16 values cannot wrap.
bool SegmentFits(std::size_t offset, std::size_t length, std::size_t destAt) {
  return offset + length <= DriverImageSize && destAt + length + 2 <= PacketSlotSize;
}

// Only names a segment in messages. Any entry that is not one of the four named ones, the common
// one included, gets the write-option name.
TextKey SegmentName(u16 entryAt) {
  switch (entryAt) {
    case SegBlankCheckAt: return TextId::DriverSegmentBlankCheck;
    case SegReadChecksumAt: return TextId::DriverSegmentReadChecksum;
    case SegEraseAt: return TextId::DriverSegmentErase;
    case SegProgramAt: return TextId::DriverSegmentProgram;
    default: return TextId::DriverSegmentWriteOption;
  }
}

// A table entry holds a little-endian offset and then a length. Entry 0 stands for no segment.
u16 CopySegment(const FlashDriver& driver, u16 entryAt, std::span<u8, PacketSlotSize> packet, u16 destAt) {
  if (!driver.DriverLoaded || entryAt == 0) return 0;
  const u16 offset = GetLe16(driver.Image, entryAt);
  const u16 length = GetLe16(driver.Image, entryAt + 2u);
  // The loader has checked every entry; this only guards a caller's unusual destination.
  if (length == 0 || !SegmentFits(offset, length, destAt)) return 0;
  std::copy_n(driver.Image.begin() + offset, length, packet.begin() + destAt);
  return length;
}

}  // namespace

std::span<const DriverFileRow> DriverFileTable() {
  // Built once, on the first call, from the maker modules as they are at that moment.
  static const std::vector<DriverFileRow> kRows = [] {
    std::vector<DriverFileRow> rows;
    for (const MakerModule* m : MakerModules) rows.insert(rows.end(), m->driverFiles.begin(), m->driverFiles.end());
    return rows;
  }();
  return kRows;
}

std::string GetDriverFileName(std::string_view chipName, std::string_view appDir, MessageBoxes& op) {
  const std::string_view stem = DriverStemOf(chipName);
  if (stem.empty()) {
    // The caller shows its own error as well when it gets the empty path.
    op.Ask(MsgKind::Error, Text(TextId::DriverChipNotExists), MsgButtons::Ok);
    return {};
  }
  // A plain concatenation: appDir is used exactly as given.
  std::string path(appDir);
  path += DriverFolder;
  path += stem;
  path += DriverExtension;
  return path;
}

bool CheckFlashDriver(const FlashDriver& driver) {
  // Compares only the magic in the first bytes, with no body check.
  return std::equal(DriverMagic.begin(), DriverMagic.end(), driver.Image.begin());
}

void DescrambleDriver(std::span<u8, DriverImageSize> image, std::size_t fileLength) {
  // A length of 0, or one past the maximum, leaves the image untouched.
  if (fileLength == 0 || fileLength > DriverFileMaxSize) return;
  std::array<u8, 16> key{};
  // The key is copied out before any row is changed.
  std::copy_n(image.begin() + 16, 16, key.begin());
  // The row count rounds up. For example, 104 bytes gives (103)/16+1 = 7 rows, that is 112 bytes.
  // Each byte is XORed with 0xF2, the low byte of its row number and key[i], so a second call
  // restores it.
  const std::size_t rows = (fileLength - 1) / 16 + 1;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t i = 0; i < 16; ++i) {
      u8& b = image[DriverSegmentTableAt + 16 * r + i];
      b = static_cast<u8>(b ^ DriverScrambleKey ^ static_cast<u8>(r & 0xFF) ^ key[i]);
    }
  }
}

// The checks run in a fixed order. Length and magic come first. Next, the body length read at byte
// 12, plus 104, must equal the file length; a body of 0x300 needs a file of 0x368 bytes. Then the
// body sum at byte 10 is compared, then each segment's place in the body, then its fit in the
// packet, then its step room. The first check that fails gives the verdict.
DriverImageVerdict CheckDriverImage(std::span<const u8, DriverImageSize> image, std::size_t fileLength, u8 familyCode) {
  using Kind = DriverImageVerdict::Kind;
  const DriverImageVerdict damaged{Kind::Damaged};
  if (fileLength < DriverFileOverhead || fileLength > DriverFileMaxSize) return damaged;
  if (!std::equal(DriverMagic.begin(), DriverMagic.end(), image.begin())) return damaged;
  const std::size_t bodyLength = GetLe16(image, 12);
  if (fileLength != bodyLength + DriverFileOverhead) return damaged;
  const u16 check = bodyLength == 0 ? 0 : CalcCheck16(image.subspan(DriverBodyAt, bodyLength));
  if (check != GetLe16(image, 10)) return damaged;
  for (const u16 entryAt : DriverSegmentEntries) {
    const u16 offset = GetLe16(image, entryAt);
    const u16 length = GetLe16(image, entryAt + 2u);
    if (length != 0 && (offset < DriverBodyAt || offset + std::size_t{length} > DriverBodyAt + bodyLength))
      return {Kind::SegmentOutsideBody, entryAt, offset, length};
  }
  // An empty entry still passes through this loop, so its offset must not lie past the image end.
  for (const u16 entryAt : DriverSegmentEntries) {
    const u16 destAt = FurthestSegmentDestination(entryAt, familyCode);
    if (!SegmentFits(GetLe16(image, entryAt), GetLe16(image, entryAt + 2u), destAt)) return damaged;
  }
  // A longer step segment would go out cut, the common segment over its end.
  for (const u16 entryAt : DriverSegmentEntries) {
    const u16 length = GetLe16(image, entryAt + 2u);
    const u16 room = StepSegmentRoom(entryAt, familyCode);
    if (length > room) return {Kind::StepSegmentTooLong, entryAt, GetLe16(image, entryAt), length, room};
  }
  return {};
}

void LoadFlashDriver(FlashDriver& driver, std::string_view chipName, u8 familyCode, std::string_view appDir,
                     MessageBoxes& op, MessageLog& log) {
  // The reset comes first, so every early return leaves no earlier driver marked as loaded.
  driver.DriverLoaded = 0;
  std::fill(driver.Image.begin(), driver.Image.end(), u8{0xFF});
  driver.DriverFilePath = GetDriverFileName(chipName, appDir, op);
  if (driver.DriverFilePath.empty()) {
    op.Ask(MsgKind::Error, Text(TextId::DriverNotFound), MsgButtons::Ok);
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(driver.DriverFilePath, ec)) {
    op.Ask(MsgKind::Error, Tx(TextId::DriverFileNotExists, driver.DriverFilePath), MsgButtons::Ok);
    return;
  }
  u32 count = static_cast<u32>(driver.Image.size());
  const BinaryLoadResult read = LoadBinaryFile(driver.DriverFilePath, driver.Image, count);
  // A file that could not be read leaves the size of the last one read.
  if (read.Ok) driver.DriverSize = static_cast<u16>(read.FileSize);
  // The length is checked before anything is descrambled: a longer file is never taken.
  const bool lengthOk = read.Ok && read.FileSize >= DriverFileOverhead && read.FileSize <= DriverFileMaxSize;
  if (lengthOk) DescrambleDriver(driver.Image, read.FileSize);
  using Kind = DriverImageVerdict::Kind;
  const DriverImageVerdict verdict =
      lengthOk ? CheckDriverImage(driver.Image, read.FileSize, familyCode) : DriverImageVerdict{Kind::Damaged};
  switch (verdict.Result) {
    case Kind::Valid: break;
    case Kind::SegmentOutsideBody:
      log.AddInfoLine(Tx(TextId::DriverSegmentOutsideBody, driver.DriverFilePath, Text(SegmentName(verdict.SegmentEntry)),
                         u32{verdict.Offset}, u32{verdict.Length}, static_cast<u32>(GetLe16(driver.Image, 12))));
      // A segment outside the body is logged in detail and then gets the same error box as damage.
      [[fallthrough]];
    case Kind::Damaged:
      op.Ask(MsgKind::Error, Text(TextId::DriverDataCheckError), MsgButtons::Ok);
      return;
    // This case gets its own message and not the data-check error, since the file itself may be
    // whole.
    case Kind::StepSegmentTooLong:
      op.Ask(MsgKind::Error,
             Tx(TextId::DriverStepSegmentTooLong, driver.DriverFilePath, Text(SegmentName(verdict.SegmentEntry)),
                u32{verdict.Length}, u32{verdict.Room}),
             MsgButtons::Ok);
      return;
  }
  driver.DriverLoaded = 1;
}

u16 CopyDriverStepSegment(const FlashDriver& driver, UnitStep step, std::span<u8, PacketSlotSize> packet, u16 destAt) {
  // Gives 0 when StepSegmentEntry gives entry 0.
  return CopySegment(driver, StepSegmentEntry(step), packet, destAt);
}

u16 CopyDriverCommonSegment(const FlashDriver& driver, std::span<u8, PacketSlotSize> packet, u16 destAt) {
  return CopySegment(driver, SegCommonAt, packet, destAt);
}

}  // namespace qx
