/*
 * Turns the customer-information controls into a block of two parts, boot then application, and
 * writes it into the main flash image. BuildCustomerInfoBlock stores the CRC settings in the
 * model, checks each start is below its end, and takes each part's length from BootInfoEnd or
 * AppInfoEnd, which the object loads set. It computes each part's CRC over the image and checks
 * that the whole block fits in the main flash and the image. It then writes the block at the given
 * index and refreshes the download size, sums and views.
 */
#include "app/CustomerInfoBlock.h"

#include <algorithm>
#include <optional>

#include "base/ByteOrder.h"
#include "images/Checksums.h"
#include "images/NumberText.h"
#include "programmer/DownloadSize.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// Each part fills 20 bytes from its offset, so the boot part takes bytes 0..19 and the application
// part 96..115; every other byte keeps the 0xFF fill.
constexpr std::size_t BootOffset = 0;
constexpr std::size_t AppOffset = 96;

// The layout is: length, CRC, four marker bytes (the string's terminator is not copied), update
// count, version; the numbers are little-endian 32-bit values.
void PutPart(CustomerInfoBlock& block, std::size_t at, const CustomerInfoPart& part, const char (&marker)[5]) {
  PutLe32(block, at, part.Length);
  PutLe32(block, at + 4, part.Crc);
  std::copy(marker, marker + 4, block.begin() + static_cast<std::ptrdiff_t>(at + 8));
  PutLe32(block, at + 12, part.UpdateCount);
  PutLe32(block, at + 16, part.Version);
}

// The image span of a part, when [start, start + length - 1] lies inside the main flash.
std::optional<std::span<const u8>> PartBytes(const ChipModel& model, u32 start, u32 length) {
  const ChipParams& p = model.Params;
  // The sum is widened to 64 bits so it cannot wrap: start 0xFFFFFFF0 with length 0x20 would wrap
  // to 0x10 in 32 bits and pass the check.
  if (u64{start} + length > p.MainFlashSize) return std::nullopt;
  const u64 index = u64{p.MainImageOffset} + start;
  if (index + length > MainImageSize) return std::nullopt;
  return std::span<const u8>(model.MainFlashImage).subspan(static_cast<std::size_t>(index), length);
}

// The last argument is the index of the last byte, so a 4-byte part runs from 0 to 3.
u32 PartCrc(std::span<const u8> bytes, const Crc32Params& params) {
  // An empty part gives the CRC of no bytes.
  return bytes.empty() ? CalcCrc32Param(bytes, params, 1, 0)
                       : CalcCrc32Param(bytes, params, 0, static_cast<u32>(bytes.size() - 1));
}

void Warn(Operator& op, TextKey id) { op.Ask(MsgKind::Warning, Text(id), MsgButtons::Ok); }

// One part: its length as loaded, the CRC over [start, start + length - 1] with its log
// line, then its update count and version; nullopt when the range leaves the main flash.
std::optional<CustomerInfoPart> ReadPart(const ChipModel& model, MessageLog& log, u32 start, u32 length,
                                         const std::string& countText, const std::string& versionText,
                                         TextKey crcLine) {
  const auto bytes = PartBytes(model, start, length);
  if (!bytes) return std::nullopt;
  CustomerInfoPart part;
  part.Length = length;
  part.Crc = PartCrc(*bytes, model.Crc);
  log.AddInfoLine(Tx(crcLine, part.Crc));
  part.UpdateCount = StrToU32(countText);
  part.Version = StrToU32(versionText);
  return part;
}

// Both the flash range and the image range must hold all CustomerInfoBlockSize bytes from index;
// the sums are widened so a large index cannot wrap past either check.
bool BlockFits(const ChipParams& p, u32 index) {
  return u64{index} + CustomerInfoBlockSize <= p.MainFlashSize &&
         u64{p.MainImageOffset} + index + CustomerInfoBlockSize <= MainImageSize;
}

}  // namespace

CustomerInfoBlock MakeCustomerInfoBlock(const CustomerInfoPart& boot, const CustomerInfoPart& app) {
  CustomerInfoBlock block;
  block.fill(0xFF);
  PutPart(block, BootOffset, boot, "CCUS");
  PutPart(block, AppOffset, app, "ccus");
  return block;
}

Crc32Params ReadCrcParameters(const CustomerInfoControls& c) {
  Crc32Params params;
  params.Poly = StrToU32(c.EditPOLY);
  params.Init = StrToU32(c.EditINIV);
  params.XorOut = StrToU32(c.EditXORV);
  // Bit 0 marks reflected input and bit 2 reflected output; they are combined so both can be set.
  params.Flags = static_cast<u8>((c.ChkBoxREFIN ? 1 : 0) | (c.ChkBoxREFOU ? 4 : 0));
  return params;
}

CustomerInfoResult BuildCustomerInfoBlock(const CustomerInfoControls& c, ChipModel& model, MessageLog& log,
                                          Operator& op, WindowActions& actions) {
  // The CRC settings go into the model before the checkbox is checked, so they are kept even when
  // no block is written.
  model.Crc = ReadCrcParameters(c);
  const u32 blockIndex = StrToU32(c.EditSumy);
  const u32 bootStart = StrToU32(c.EditBTAS);
  const u32 bootEnd = StrToU32(c.EditBTAE);
  const u32 appStart = StrToU32(c.EditAPAS);
  const u32 appEnd = StrToU32(c.EditAPAE);
  if (!c.ChkBoxPrgInf) {
    log.AddInfoLine(Text(TextId::CustInfoNotRequested));
    return CustomerInfoResult::NotRequested;
  }
  log.AddLine("");
  const ChipParams& p = model.Params;
  // Only the order of start and end is checked here. The block index is also tested so the
  // operator sees both address warnings at once.
  if (!(bootStart < bootEnd && appStart < appEnd)) {
    Warn(op, TextId::CustInfoAddressError);
    if (!BlockFits(p, blockIndex)) Warn(op, TextId::CustInfoBlockAddressError);
    return CustomerInfoResult::AddressError;
  }

  const auto boot = ReadPart(model, log, bootStart, model.BootInfoEnd, c.EditBTFS, c.EditBTVER,
                             TextId::CustInfoBootCrcLine);
  // The application part is read only when the boot part lies inside the flash; either failure
  // gives the same address warning.
  const auto app = boot ? ReadPart(model, log, appStart, model.AppInfoEnd, c.EditAPFS, c.EditAPVER,
                                   TextId::CustInfoAppCrcLine)
                        : std::nullopt;
  if (!app) {
    Warn(op, TextId::CustInfoAddressError);
    return CustomerInfoResult::AddressError;
  }
  if (!BlockFits(p, blockIndex)) {
    Warn(op, TextId::CustInfoBlockAddressError);
    return CustomerInfoResult::AddressError;
  }
  const CustomerInfoBlock block = MakeCustomerInfoBlock(*boot, *app);
  // BlockFits has already confirmed that MainImageOffset + blockIndex + CustomerInfoBlockSize
  // stays within the image.
  std::copy(block.begin(), block.end(), model.MainFlashImage.begin() + (p.MainImageOffset + blockIndex));
  // The download size is recalculated before the refresh, because the refresh shows the grid up to
  // DownloadSize.
  CalcDownloadSize(model);
  RefreshChecksumsAndViews(model, log, op, actions);
  return CustomerInfoResult::Written;
}

}  // namespace qx
