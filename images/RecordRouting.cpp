/*
 * Routes an object-file data record into the chip model's images. FindRecordTarget tests the
 * option, main, data-flash and info windows in that order and takes the first that holds the
 * address. PlaceRecord stores through that target and counts the record in the file's ObjectRange.
 * The two message helpers put the out-of-chip warning and the per-line error box to the operator.
 */
#include "images/RecordRouting.h"

#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include <algorithm>
#include <cstring>


namespace qx {

namespace {
std::span<u8> From(std::span<u8> image, u64 index) {
  // An index at or past the image end gives an empty span, so StoreRecord then writes nothing.
  if (index >= image.size()) return {};
  return image.subspan(static_cast<std::size_t>(index));
}
}  // namespace

RecordTarget FindRecordTarget(ChipModel& model, u32 address) {
  const ChipParams& p = model.Params;
  if (OptionWindow(p).Contains(address)) {
    return {RecordWindow::Option, From(model.OptionImage, address - p.OptionStart)};
  }
  if (MainWindow(p).Contains(address)) {
    // Only the main image is shifted by MainImageOffset; each other image starts at its window's
    // start.
    return {RecordWindow::Main,
            From(model.MainFlashImage, static_cast<u64>(address - p.MainFlashStart) + p.MainImageOffset)};
  }
  if (EepWindow(p).Contains(address)) return {RecordWindow::Eep, From(model.EepImage, address - p.EepStart)};
  if (InfoWindow(p).Contains(address)) {
    return {RecordWindow::Info, From(model.InfoAreaImage, address - p.InfoStart)};
  }
  return {};
}

void StoreRecord(const RecordTarget& target, std::span<const u8> data) {
  const std::size_t n = std::min(data.size(), target.Dest.size());
  if (n > 0) std::memcpy(target.Dest.data(), data.data(), n);
}

RecordWindow PlaceRecord(ChipModel& model, u32 address, std::span<const u8> data, ObjectRange& range, MessageBoxes& op) {
  const RecordTarget target = FindRecordTarget(model, address);
  switch (target.Window) {
    // Option records are stored without moving LastLoadAddress, which the other windows set one
    // past the record's last byte.
    case RecordWindow::Option:
      break;
    case RecordWindow::Main:
    case RecordWindow::Eep:
    case RecordWindow::Info:
      model.LastLoadAddress = address + static_cast<u32>(data.size());
      break;
    case RecordWindow::None:
      ReportOutOfChip(op, address);
      return RecordWindow::None;
  }
  StoreRecord(target, data);
  // The record is counted once its window is known, even when its span is empty or its data is cut
  // at the image end.
  ++range.StoredRecords;
  ++range.StoredIn[static_cast<std::size_t>(target.Window)];
  return target.Window;
}

void ReportOutOfChip(MessageBoxes& op, u32 address) {
  op.Ask(MsgKind::Warning, Tx(TextId::AddressOutOfChip, address), MsgButtons::Ok);
}

bool AskLineError(MessageBoxes& op, int lineNumber, u8 code) {
  // Only the Abort answer gives true; OK lets the caller go on to the next line.
  return op.Ask(MsgKind::Error, Tx(TextId::LineDataError, lineNumber, code), MsgButtons::OkAbort) == MsgAnswer::Abort;
}

}  // namespace qx
