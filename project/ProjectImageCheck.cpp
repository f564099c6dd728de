#include "project/ProjectImageCheck.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>

#include "base/ByteOrder.h"
#include "images/Checksums.h"
#include "programmer/ChipInfoHeader.h"
#include "programmer/DownloadSize.h"
#include "programmer/SettingsBlock.h"

// The ranges each image's stored sums may cover, as the load leaves the image (the stored
// bytes from index 0, the erased value after them; what the file does not hold the load
// does not bring):
//
// - MainCheck16 / MainSum16: [0, DownloadSize - 1] (object loads, Fill SN, the customer
//   block, an on-line serial number, a project load); the same range trimmed to its last
//   non-blank page (this program's files from before it took the sums again when an on-line
//   serial number widens DownloadSize); the whole main window [MainFlashStart & 0xFFFFFF,
//   MainFlashEnd & 0xFFFFFF] (a main-flash read-back, which may leave DownloadSize below the
//   bytes it read). Not compared when the window starts inside a megabyte (MainImageOffset
//   not 0, which no chip family has): the sums then cover image bytes the file does not hold.
// - EepCheck16 / EepSum16: [0, EepSize - 1] (data-flash loads and read-backs, the object
//   loads' refresh). Not compared for a chip without data flash: the file holds none, and the
//   sums are 0 or an earlier chip's.
// - OptionCheck16 / OptionSum16: option bytes 0..255 as the settings block holds them, when
//   the block's OptionCode is not 0: only then do the chip reaction, the option dialogs and
//   the object loads take them; other families keep an earlier chip's.

namespace qx {
namespace {

struct SumPair {
  u16 Check16 = 0;
  u16 Sum16 = 0;
  bool operator==(const SumPair&) const = default;
};

// An image as a load leaves it: the bytes the file holds from index 0, then the erased
// value up to its size.
struct LoadedImage {
  std::span<const u8> Held;
  u8 Erased = 0xFF;
  u32 Size = 0;
};

// The pair over [first, last] by the sums' own range rule, clamped to the image.
SumPair PairOver(const LoadedImage& image, u32 first, u32 last) {
  constexpr u32 kRangeLimit = 0xFFFFFF;
  if (first > kRangeLimit || last > kRangeLimit || last < first || first >= image.Size) return {};
  last = std::min(last, image.Size - 1);
  const u32 held = static_cast<u32>(std::min<std::size_t>(image.Held.size(), image.Size));
  u16 check = 0;
  u32 sum = 0;
  if (first < held) {
    const auto part = image.Held.subspan(first, std::min(last, held - 1) - first + 1);
    check = ContinueCheck16(check, part);
    sum = std::accumulate(part.begin(), part.end(), sum);
  }
  if (const u32 from = std::max(first, held); from <= last) {
    std::array<u8, 4096> run{};
    run.fill(image.Erased);
    for (u32 left = last - from + 1; left > 0;) {
      const u32 n = std::min<u32>(left, run.size());
      check = ContinueCheck16(check, std::span<const u8>(run).first(n));
      sum += n * u32{image.Erased};
      left -= n;
    }
  }
  return {check, static_cast<u16>(sum)};
}

// The ranges an image's sums were compared over; empty once one agrees.
class RangeTrial {
 public:
  RangeTrial(ProjectImage image, SumPair stored) {
    out_.Image = image;
    out_.StoredCheck16 = stored.Check16;
    out_.StoredSum16 = stored.Sum16;
  }
  // count bytes from first; an empty range has the sums 0, 0.
  void Try(const LoadedImage& image, u32 first, u32 count) {
    if (agreed_) return;
    if (count == 0) {
      agreed_ = SumPair{out_.StoredCheck16, out_.StoredSum16} == SumPair{};
      return;
    }
    const u32 last = first + (count - 1);
    const auto tried = std::span(out_.Ranges).first(out_.RangeCount);
    if (std::any_of(tried.begin(), tried.end(), [&](const ImageSumRange& r) { return r.First == first && r.Last == last; }))
      return;
    const SumPair pair = PairOver(image, first, last);
    agreed_ = pair == SumPair{out_.StoredCheck16, out_.StoredSum16};
    if (!agreed_ && out_.RangeCount < out_.Ranges.size()) out_.Ranges[out_.RangeCount++] = {first, last, pair.Check16, pair.Sum16};
  }
  void Into(std::vector<ImageSumDisagreement>& found) const {
    if (!agreed_) found.push_back(out_);
  }

 private:
  ImageSumDisagreement out_;
  bool agreed_ = false;
};

void CheckMain(const ProjectFileContent& c, u8 erased, std::vector<ImageSumDisagreement>& found) {
  if ((c.MainFlashStart & 0xFFFFF) != 0) return;
  const LoadedImage image{c.MainData, erased, MainImageSize};
  RangeTrial trial(ProjectImage::MainFlash, {c.MainCheck16, c.MainSum16});
  trial.Try(image, 0, c.DownloadSize);
  const u32 trimmed = TrimmedDownloadSize(c.MainData, 0, c.MainFlashSize, erased);
  if (trimmed < c.DownloadSize) trial.Try(image, 0, trimmed);
  if (c.MainFlashSize != 0) {
    const u32 first = c.MainFlashStart & 0xFFFFFF;
    const u32 last = (c.MainFlashStart + (c.MainFlashSize - 1)) & 0xFFFFFF;
    if (last >= first) trial.Try(image, first, last - first + 1);
  }
  trial.Into(found);
}

void CheckDataFlash(const ProjectFileContent& c, u8 erased, std::vector<ImageSumDisagreement>& found) {
  if (c.EepSize == 0) return;
  RangeTrial trial(ProjectImage::DataFlash, {c.EepCheck16, c.EepSum16});
  trial.Try({c.EepData, erased, EepImageSize}, 0, c.EepSize);
  trial.Into(found);
}

void CheckOptions(const ProjectFileContent& c, std::vector<ImageSumDisagreement>& found) {
  if (c.Section[SbHeaderAt + ChipInfoOptionCodeAt] == 0) return;
  // Option bytes 0..127, then 128..255 at the start of the block's second option part.
  const std::span<const u8> section(c.Section);
  std::array<u8, 256> options{};
  const auto low = section.subspan(SbOptionLowAt, SbChipNameAt - SbOptionLowAt);
  const auto high = section.subspan(SbOptionHighAt, options.size() - low.size());
  std::copy(high.begin(), high.end(), std::copy(low.begin(), low.end(), options.begin()));
  RangeTrial trial(ProjectImage::OptionBytes, {c.OptionCheck16, c.OptionSum16});
  trial.Try({options, 0xFF, static_cast<u32>(options.size())}, 0, static_cast<u32>(options.size()));
  trial.Into(found);
}

}  // namespace

std::vector<ImageSumDisagreement> CheckProjectImages(const ProjectFileContent& c) {
  constexpr std::size_t kPowerFlagsAt = SbHeaderAt + ChipInfoPowerFlagsAt;
  const u8 erased = (c.Section[kPowerFlagsAt] & 0x10) != 0 ? 0x00 : 0xFF;
  std::vector<ImageSumDisagreement> found;
  CheckMain(c, erased, found);
  CheckDataFlash(c, erased, found);
  CheckOptions(c, found);
  return found;
}

}  // namespace qx
