// A project's images against the check words and sums it stores for them. The sums of every
// range they may have been taken over agree; sums that agree with none are said, with every
// range tried, never refused: in a window a box lets the operator keep the current job, in
// command-line mode the line also goes to the standard error and the file is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "base/MessageLog.h"
#include "images/ViewChecksums.h"
#include "project/ProjectFile.h"
#include "project/ProjectImageCheck.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/support/RecordingOperator.h"

namespace qx {
namespace {

using I = ProjectImage;
using R = ProjectReadResult;
using test::Cancel;
using test::FileOf;
using test::kCfgDataAt;
using test::Pattern;

constexpr u32 kDownload = 0x9000;  // 36 blocks of 1024 bytes of the 128 KiB main flash
constexpr u32 kFlash = 0x20000;
constexpr std::size_t kMainAt = 3434;  // the main-image section's first key byte
constexpr std::size_t kChunk = 1025;   // a key byte and the 1024 data bytes it scrambles

// What the check says of a file whose layout and byte sum pass: each image said, with the
// ranges tried.
struct Said {
  I image;
  std::vector<std::pair<u32, u32>> ranges;
  bool operator==(const Said&) const = default;
};

std::vector<Said> Check(const std::vector<u8>& bytes) {
  ProjectFileContent content;
  EXPECT_EQ(DecodeProjectFile(bytes, content), R::PrjOk) << "the byte sum was to stay good";
  std::vector<Said> said;
  for (const ImageSumDisagreement& d : CheckProjectImages(content)) {
    Said s{d.Image, {}};
    for (const ImageSumRange& r : std::span(d.Ranges).first(d.RangeCount)) s.ranges.emplace_back(r.First, r.Last);
    said.push_back(s);
  }
  return said;
}

void SwapChunks(std::vector<u8>& f, std::size_t a, std::size_t b, std::size_t n) {
  std::swap_ranges(f.begin() + static_cast<std::ptrdiff_t>(a), f.begin() + static_cast<std::ptrdiff_t>(a + n),
                   f.begin() + static_cast<std::ptrdiff_t>(b));
}

void ReadBack(ChipModel& m) {
  MessageLog log;
  CalcReadMainChecksum(m, log);
}

// The chip read back holds data past the object's bytes.
void ChipBeyond(ChipModel& m, u32 from) {
  for (u32 i = from; i < m.Params.MainFlashSize; ++i) m.MainFlashImage[i] = Pattern(i, 4);
}

// Each job as the program or its design leaves it when it saves: the stored sums agree
// with one range they may cover, or with none, and then each image is said with every
// range tried, also where DownloadSize fills the main flash.
TEST(ProjectImageCheck, SumsAgreeWithARangeTheyMayCoverOrAreSaidWithEveryRangeTried) {
  const std::vector<std::pair<u32, u32>> mainRanges = {{0, kDownload - 1}, {0, kFlash - 1}};
  const std::vector<std::pair<u32, u32>> eepRange = {{0, kFlash - 1}};
  const std::size_t eepAt = test::EepSectionAt(kDownload);
  const std::size_t optionAt = kCfgDataAt + SbOptionLowAt;
  const auto fullFlash = [](ChipModel& m) {
    for (u32 i = kDownload; i < kFlash; ++i) m.MainFlashImage[i] = Pattern(i, 1);
    m.Params.DownloadSize = kFlash;
    test::TakeSums(m);
  };
  const struct {
    const char* name;
    std::function<void(ChipModel&)> state;
    std::function<void(std::vector<u8>&)> damage;
    std::vector<Said> said;
    bool olderLayout = false;  // the file as the older writer leaves it: 64 KiB of data flash
  } cases[] = {
      {"an object file loaded", nullptr, nullptr, {}},
      {"DownloadSize widened for an on-line serial number, the sums not taken again",
       [](ChipModel& m) { m.Params.DownloadSize += 0x2000; }, nullptr, {}},
      {"the whole main flash read back",
       [](ChipModel& m) {
         ChipBeyond(m, kDownload);
         m.Params.DownloadSize = kFlash;
         ReadBack(m);
       },
       nullptr, {}},
      {"read back over a shorter DownloadSize, the chip erased beyond it", ReadBack, nullptr, {}},
      {"a chip without data flash, with the data-flash sums of the chip before",
       [](ChipModel& m) {
         m.Params.EepSize = 0;
         m.Params.EepDownloadSize = 0;
         m.Sums.EepCheck16 = 0x1234;
       },
       nullptr, {}},
      {"option code 0, with the option sums of the chip before",
       [](ChipModel& m) {
         m.Params.OptionCode = 0;
         m.Sums.OptionCheck16 ^= 1;
       },
       nullptr, {}},
      {"a chip erased to 0x00, DownloadSize widened",
       [](ChipModel& m) {
         m.Params.BlankIsZero = 1;
         m.Control.PowerFlags |= 0x10;
         std::fill(m.MainFlashImage.begin() + kDownload, m.MainFlashImage.end(), u8{0x00});
         test::TakeSums(m);
         m.Params.DownloadSize += 0x100;
       },
       nullptr, {}},
      {"no main-image data",
       [](ChipModel& m) {
         m.Params.DownloadSize = 0;
         test::TakeSums(m);
       },
       nullptr, {}},
      {"a main window that starts inside a megabyte: its sums cover bytes the file does not hold",
       [](ChipModel& m) {
         m.Params.MainFlashStart = 0x00010000;
         m.Sums.MainCheck16 ^= 1;
       },
       nullptr, {}},
      {"an older file holding 64 KiB of the data flash, the rest erased",
       [](ChipModel& m) {
         std::fill(m.EepImage.begin() + 0x10000, m.EepImage.begin() + kFlash, u8{0xFF});
         test::TakeSums(m);
       },
       nullptr, {}, true},

      {"read back over a shorter DownloadSize, the chip holding data beyond it",
       [](ChipModel& m) {
         ChipBeyond(m, kDownload);
         ReadBack(m);
       },
       nullptr, {{I::MainFlash, mainRanges}}},
      {"main-flash blocks 2 and 5 swapped", nullptr,
       [](auto& f) { SwapChunks(f, kMainAt + 2 * kChunk, kMainAt + 5 * kChunk, kChunk); }, {{I::MainFlash, mainRanges}}},
      {"two main-flash changes that cancel", nullptr, [](auto& f) { Cancel(f, kMainAt + 1 + 100, kMainAt + 3 * kChunk + 7); },
       {{I::MainFlash, mainRanges}}},
      {"main-flash blocks swapped in a job that fills the main flash", fullFlash,
       [](auto& f) { SwapChunks(f, kMainAt + 40 * kChunk, kMainAt + 90 * kChunk, kChunk); },
       {{I::MainFlash, {{0, kFlash - 1}}}}},
      {"data-flash blocks 3 and 7 swapped", nullptr,
       [eepAt](auto& f) { SwapChunks(f, eepAt + 3 * kChunk, eepAt + 7 * kChunk, kChunk); }, {{I::DataFlash, eepRange}}},
      {"two data-flash changes that cancel", nullptr, [eepAt](auto& f) { Cancel(f, eepAt + 1 + 10, eepAt + 10 * kChunk + 3); },
       {{I::DataFlash, eepRange}}},
      // DownloadSize equal to MainFlashSize no longer hides the data flash.
      {"data-flash blocks swapped in a job that fills the main flash", fullFlash,
       [](auto& f) {
         const std::size_t at = test::EepSectionAt(kFlash);
         SwapChunks(f, at + 3 * kChunk, at + 7 * kChunk, kChunk);
       },
       {{I::DataFlash, eepRange}}},
      {"option bytes 0..15 and 48..63 swapped", nullptr, [optionAt](auto& f) { SwapChunks(f, optionAt, optionAt + 48, 16); },
       {{I::OptionBytes, {{0, 0xFF}}}}},
      {"a chip chosen and read back, with the data-flash sums of the chip before",
       [](ChipModel& m) {
         m.Params.DownloadSize = kFlash;
         ReadBack(m);
         m.Sums.EepCheck16 ^= 0x5A5A;
       },
       nullptr, {{I::DataFlash, eepRange}}},
      {"an older file holding 64 KiB of a data flash with data above them", nullptr, nullptr,
       {{I::DataFlash, eepRange}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto job = test::SilergyJob(kDownload);
    if (c.state) c.state(*job);
    std::vector<u8> bytes = FileOf(*job);
    if (c.olderLayout) {
      bytes.resize(test::StoredSumAt(job->Params.DownloadSize, job->Params.EepDownloadSize) + 4 + 256);
      ASSERT_LT(test::EepCount(job->Params.EepDownloadSize), job->Params.EepSize);
    }
    if (c.damage) {
      const std::vector<u8> before = bytes;
      c.damage(bytes);
      ASSERT_NE(bytes, before);
    }
    EXPECT_EQ(Check(bytes), c.said);
  }
}

// A main flash read back past the object's bytes, its file opened.
class SaidImages : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto job = test::SilergyJob(kDownload);
    ChipBeyond(*job, kDownload);
    ReadBack(*job);
    stored = {job->Sums.MainCheck16, job->Sums.MainSum16};
    file = FileOf(*job);
    // What the file gives over each range: its bytes, then erased ones.
    std::vector<u8> loaded(job->MainFlashImage.begin(), job->MainFlashImage.begin() + kDownload);
    loaded.resize(kFlash, 0xFF);
    char text[512];
    std::snprintf(text, sizeof text,
                  "The project file's main-flash check word/sum 0x%04X/0x%04X agree with none of the ranges they may "
                  "cover: bytes 0x00000000..0x00008FFF give 0x%04X/0x%04X; bytes 0x00000000..0x0001FFFF give "
                  "0x%04X/0x%04X; The file may be damaged, or it was saved after a read-back and its sums cover "
                  "bytes it does not hold.",
                  stored.first, stored.second, CalcCheck16(loaded, 0, kDownload - 1),
                  static_cast<u16>(CalcAcc32(loaded, 0, kDownload - 1)), CalcCheck16(loaded, 0, kFlash - 1),
                  static_cast<u16>(CalcAcc32(loaded, 0, kFlash - 1)));
    line = text;
    live->ChipName = "Live";
    live->MainFlashImage[0] = 0x5A;
  }
  R Read(bool cmdLine) {
    ProjectFileEnv env{*live, log, op, random, section, 1, cmdLine};
    env.ErrorOut = [this](std::string_view l) { errorLines.emplace_back(l); };
    return ReadProjectFile(file, env);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> v;
    for (const auto& l : log.Lines()) v.push_back(l.substr(11));
    return v;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> v;
    for (const auto& m : op.messages) v.push_back(m.text);
    return v;
  }

  std::pair<u16, u16> stored;
  std::vector<u8> file;
  std::string line;
  std::unique_ptr<ChipModel> live = test::NewModel();
  MessageLog log{[] { return std::string("12:00:00"); }};
  test::RecordingOperator op;
  DefaultRandom random{1};
  ProjectSectionBuffer section{};
  std::vector<std::string> errorLines;
};

constexpr const char* kAsk =
    "The check words and sums this project file stores for its images do not agree with them (the log names each). "
    "The file may be damaged, or it was saved after a read-back. OK opens it; Abort keeps the current job.";

TEST_F(SaidImages, InAWindowAbortKeepsTheCurrentJob) {
  op.answers = {MsgAnswer::Abort};
  EXPECT_EQ(Read(false), R::PrjKeptCurrentJob);
  EXPECT_EQ(Lines(), (std::vector<std::string>{line, "The project file has not been opened: the current job stays."}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{kAsk});
  EXPECT_EQ(op.messages[0].buttons, MsgButtons::OkAbort);
  EXPECT_EQ(live->ChipName, "Live");
  EXPECT_EQ(live->MainFlashImage[0], 0x5A);
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(SaidImages, InAWindowOkOpensTheFile) {
  op.answers = {MsgAnswer::Ok};
  EXPECT_EQ(Read(false), R::PrjOk);
  EXPECT_EQ(Lines(), (std::vector<std::string>{line, "Project File Open Success!"}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kAsk, "Project File Open Success!"}));
  EXPECT_EQ(live->ChipName, "SA32B12xx");
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(SaidImages, InCommandLineModeTheLineGoesToTheStandardErrorAndTheFileIsTaken) {
  EXPECT_EQ(Read(true), R::PrjOk);
  EXPECT_EQ(Lines(), (std::vector<std::string>{line, "Project File Open Success!"}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(errorLines, std::vector<std::string>{line});
  EXPECT_EQ(live->ChipName, "SA32B12xx");
}

}  // namespace
}  // namespace qx
