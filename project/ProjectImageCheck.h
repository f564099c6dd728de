#pragma once
// A decoded project's images against the check words and sums it stores for them. They
// show damage the file's byte sum misses (two blocks swapped, two changes that cancel), but
// they do not always describe the images the file holds: the design leaves some stale
// (after a read-back, a data-flash file with main-flash records, a chip chosen again), and
// after a main read-back they cover bytes past those the file keeps. So a disagreement is
// said, never a refusal. The ranges compared, and why, are listed in ProjectImageCheck.cpp.
#include <array>
#include <vector>

#include "base/Types.h"
#include "project/ProjectFileFormat.h"

namespace qx {

enum class ProjectImage : u8 { MainFlash, DataFlash, OptionBytes };

// A range of image bytes, and the check word and sum the file's bytes give over it.
struct ImageSumRange {
  u32 First = 0;
  u32 Last = 0;
  u16 Check16 = 0;
  u16 Sum16 = 0;
};

// An image whose stored sums agree with none of the ranges they may cover.
struct ImageSumDisagreement {
  ProjectImage Image = ProjectImage::MainFlash;
  u16 StoredCheck16 = 0;
  u16 StoredSum16 = 0;
  std::array<ImageSumRange, 3> Ranges{};
  u8 RangeCount = 0;
};

// Each image whose sums agree with no range, in the order main flash, data flash, options.
std::vector<ImageSumDisagreement> CheckProjectImages(const ProjectFileContent& content);

}  // namespace qx
