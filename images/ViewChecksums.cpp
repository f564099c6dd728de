/*
 * Computes the main, data-flash and option sums of a ChipModel into model.Sums with CalcCheck16
 * and CalcAcc32, and logs the ACC32 lines. The main and data-flash takers go through SumsOf, which
 * turns a start and a count into the inclusive [first, last] range those functions take. Each
 * Sum16 field is the low half of the matching ACC32. The functions here that rebuild ChipChecksum
 * take the main and data-flash sums first and add them afterwards.
 */
#include "images/ViewChecksums.h"

#include "images/Checksums.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// The two sums of one range, both 0 for an empty range.
struct Sums {
  u16 Check16 = 0;
  u32 Acc32 = 0;
};

// An empty range (count 0) sums to 0 without forming an index below its start.
Sums SumsOf(std::span<const u8> image, u32 first, u32 count) {
  if (count == 0) return {};
  // Inclusive last index: first 0x100 with count 0x200 gives last 0x2FF.
  const u32 last = first + (count - 1);
  return {CalcCheck16(image, first, last), CalcAcc32(image, first, last)};
}

void TakeMainSums(ChipModel& model) {
  const Sums s = SumsOf(model.MainFlashImage, model.Params.MainImageOffset, model.Params.DownloadSize);
  model.Sums.MainCheck16 = s.Check16;
  model.Sums.MainAcc32 = s.Acc32;
  // The low 16 bits of the ACC32: 0x0012ABCD gives MainSum16 0xABCD.
  model.Sums.MainSum16 = static_cast<u16>(s.Acc32);
}

// Without data flash the sums are 0, so a previous chip's data flash never counts.
void TakeEepSums(ChipModel& model) {
  // The data-flash image is summed from index 0, not from EepStart.
  const Sums s = SumsOf(model.EepImage, 0, model.Params.EepSize);
  model.Sums.EepCheck16 = s.Check16;
  model.Sums.EepAcc32 = s.Acc32;
  model.Sums.EepSum16 = static_cast<u16>(s.Acc32);
}

}  // namespace

void CalcMainChecksum(ChipModel& model, MessageLog& log) {
  TakeMainSums(model);
  log.AddLine("");
  log.AddInfoLine(Tx(TextId::MainAcc32Line, model.Sums.MainAcc32));
}

void CalcEepChecksum(ChipModel& model, MessageLog& log) {
  TakeEepSums(model);
  log.AddInfoLine(Tx(TextId::EepAcc32Line, model.Sums.EepAcc32));
}

void RefreshChecksums(ChipModel& model, MessageLog& log) {
  CalcMainChecksum(model, log);
  // With no data flash, TakeEepSums still runs with count 0 and clears the data-flash sums without
  // a log line, so ChipChecksum is the main ACC32 alone.
  if (model.Params.EepSize != 0) {
    CalcEepChecksum(model, log);
  } else {
    TakeEepSums(model);
  }
  // u32 addition, so the chip sum wraps modulo 2^32.
  model.Sums.ChipChecksum = model.Sums.MainAcc32 + model.Sums.EepAcc32;
  log.AddInfoLine(Tx(TextId::ChipAcc32Line, model.Sums.ChipChecksum));
}

void TakeImageSums(ChipModel& model) {
  TakeMainSums(model);
  TakeEepSums(model);
  model.Sums.ChipChecksum = model.Sums.MainAcc32 + model.Sums.EepAcc32;
}

void CalcOptionChecksum(ChipModel& model) {
  // A fixed 256 option bytes, whatever the chip; OptionSum16 keeps only the low 16 bits of their
  // ACC32.
  model.Sums.OptionSum16 = static_cast<u16>(CalcAcc32(model.OptionImage, 0, 255));
  model.Sums.OptionCheck16 = CalcCheck16(model.OptionImage, 0, 255);
}

std::string FileChecksumText(const ChipModel& model) { return Tx(TextId::StatusFileChecksum, model.Sums.FileChecksum); }

std::string ChipChecksumText(const ChipModel& model) { return Tx(TextId::StatusChipChecksum, model.Sums.ChipChecksum); }

void CalcReadMainChecksum(ChipModel& model, MessageLog& log) {
  const auto& p = model.Params;
  const std::span<const u8> image(model.MainFlashImage);
  // The ACC32 covers the download range, while the 16-bit sums below cover the main window, so the
  // two can describe different ranges.
  const u32 read = SumsOf(image, p.MainImageOffset, p.DownloadSize).Acc32;
  // Only the low 24 bits index the image: 0x01004000 becomes 0x004000.
  const u32 first = p.MainFlashStart & 0xFFFFFF;
  const u32 last = p.MainFlashEnd & 0xFFFFFF;
  model.Sums.MainCheck16 = CalcCheck16(image, first, last);
  model.Sums.MainSum16 = static_cast<u16>(CalcAcc32(image, first, last));
  // The chip sum describes the images as they now are: the main bytes just read.
  model.Sums.MainAcc32 = read;
  // The data-flash sums are taken again so the chip sum adds a data-flash ACC32 that matches the
  // current data-flash image.
  TakeEepSums(model);
  model.Sums.ChipChecksum = model.Sums.MainAcc32 + model.Sums.EepAcc32;
  log.AddInfoLine(Tx(TextId::ReadMainChecksumLine, read));
}

void CalcReadEepChecksum(ChipModel& model, MessageLog& log) {
  // MainAcc32 stays as last taken; only the data-flash half of the chip sum is new.
  TakeEepSums(model);
  model.Sums.ChipChecksum = model.Sums.MainAcc32 + model.Sums.EepAcc32;
  log.AddInfoLine(Tx(TextId::ReadEepChecksumLine, model.Sums.EepAcc32));
}

}  // namespace qx
