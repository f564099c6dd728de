// A project's header against its settings block: a header field changed with a change that
// cancels it in the file's byte sum is refused before anything is applied, and the log names
// the check; the files the writer makes in its own special cases pass.
#include <gtest/gtest.h>

#include <functional>

#include "base/MessageLog.h"
#include "programmer/ChipInfoHeader.h"
#include "project/ProjectFile.h"
#include "project/ProjectHeaderCheck.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/support/RecordingOperator.h"

namespace qx {
namespace {

using C = ProjectCheck;
using R = ProjectReadResult;
using test::ChangeCancelled;
using test::FileOf;

constexpr u32 kDownload = 0x9000;

std::unique_ptr<ChipModel> Job() {
  auto m = test::SilergyJob(kDownload);
  m->Sn.SnGain = 3;
  m->Sn.SnMaxCount = 5000;
  m->Sums.FileChecksum = 0x00123456;
  return m;
}

// The check a file fails: the decoder's, else the header's against its settings block.
ProjectRefusal FirstFailure(const std::vector<u8>& bytes) {
  ProjectFileContent content;
  ProjectRefusal r;
  if (DecodeProjectFile(bytes, content, &r.Check) != R::PrjOk) return r;
  return CheckHeaderCopies(content);
}

// Read into a live job, which must stay as it was: the lines logged and the boxes shown.
struct Refused {
  R result;
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
};

Refused ReadIntoLiveJob(const std::vector<u8>& bytes) {
  auto live = test::NewModel();
  live->ChipName = "Live";
  live->MainFlashImage[0] = 0x5A;
  MessageLog log([] { return std::string("12:00:00"); });
  test::RecordingOperator op;
  DefaultRandom random(1);
  ProjectSectionBuffer section{};
  section.fill(0x33);
  ProjectFileEnv env{*live, log, op, random, section, 1, false};
  Refused r{ReadProjectFile(bytes, env), {}, {}};
  EXPECT_EQ(live->ChipName, "Live");
  EXPECT_EQ(live->MainFlashImage[0], 0x5A);
  EXPECT_EQ(section[0], 0x33);
  for (const auto& line : log.Lines()) r.lines.push_back(line.substr(11));
  for (const auto& m : op.messages) r.boxes.push_back(m.text);
  return r;
}

// Each field of the header that the settings block carries too, one at a time, +1 (or -1)
// with an idle key byte changed the other way: the byte sum holds, the copy does not.
TEST(ProjectHeaderCheck, AHeaderFieldChangedWithACancellingChangeIsRefusedAndNamed) {
  const std::vector<u8> good = FileOf(*Job());
  ASSERT_EQ(FirstFailure(good).Check, C::None);
  const struct {
    std::size_t at;  // the field's lowest byte in the header
    C check;
    const char* named;
  } cases[] = {
      {7, C::ProtocolKind, "the protocol byte"},
      {24, C::ChipName, "the chip name"},
      {128, C::FileChecksum, "the object file's checksum"},
      {156, C::SnMaxCount, "the S/N maximum count"},
      {168, C::SnStep, "the S/N increment (times the units in use)"},
      {262, C::EepSize, "the data-flash size"},
      // The main-image section's length follows it: the later tags are read out of place.
      {266, C::EepTag, "the EEP tag"},
      {280, C::MainFlashStart, "the main-flash start address"},
      {284, C::EepStart, "the data-flash start address"},
      {306, C::MainSum16, "the main-flash sum"},
      {308, C::SumHighHalves, "the unused upper halves of the image sums"},
      {310, C::MainCheck16, "the main-flash check word"},
      {314, C::EepSum16, "the data-flash sum"},
      {318, C::EepCheck16, "the data-flash check word"},
      {322, C::OptionSum16, "the option-byte sum"},
      {326, C::OptionCheck16, "the option-byte check word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    std::vector<u8> bad = good;
    ChangeCancelled(bad, c.at);
    EXPECT_EQ(FirstFailure(bad).Check, c.check);
    const Refused r = ReadIntoLiveJob(bad);
    EXPECT_EQ(r.result, c.check == C::EepTag ? R::PrjNoEep : R::PrjSumMismatch);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.lines[0].starts_with(std::string("The project file fails its check of ") + c.named)) << r.lines[0];
    EXPECT_EQ(r.lines[1], "Project File Data Has Been Corrupted!");
    EXPECT_EQ(r.boxes, std::vector<std::string>{"Project File Data Has Been Corrupted!"});
  }
}

TEST(ProjectHeaderCheck, TheLineGivesBothValuesOfAFieldThatDisagrees) {
  std::vector<u8> bad = FileOf(*Job());
  ASSERT_EQ(bad[284], 0x00);  // EepStart 0x20020000: its lowest byte goes up
  ChangeCancelled(bad, 284);
  EXPECT_EQ(ReadIntoLiveJob(bad).lines.front(),
            "The project file fails its check of the data-flash start address: 0x20020001 in the header, "
            "0x20020000 in the settings block.");
}

// The settings block as a unit receives it, changed where its own check word and sum do not
// see it, or its check word or sum alone wrong: each is refused by the check named.
TEST(ProjectHeaderCheck, TheSettingsBlockFailsItsOwnCheckWordOrSumOrDisagreesWithTheHeader) {
  const auto job = Job();
  using Block = std::span<u8, 512>;
  const struct {
    const char* name;
    std::function<void(Block)> change;
    bool retakeItsSums;
    C check;
  } cases[] = {
      // The check word moved by one, its other byte the other way: the block's byte sum holds.
      {"only the check word disagrees",
       [](Block b) {
         b[SbCheckAt] = static_cast<u8>(b[SbCheckAt] + 1);
         b[SbCheckAt + 1] = static_cast<u8>(b[SbCheckAt + 1] - 1);
       },
       false, C::SettingsCheckWord},
      {"only the sum disagrees", [](Block b) { b[SbSumAt] = static_cast<u8>(b[SbSumAt] + 1); }, false, C::SettingsSum},
      // The interface and the power flags the units are sent, changed to cancel: the sum holds.
      {"two control bytes changed to cancel",
       [](Block b) {
         ++b[SbHeaderAt + 32];
         --b[SbHeaderAt + 33];
       },
       false, C::SettingsCheckWord},
      {"the download size", [](Block b) { PutLe32(b, SbHeaderAt + ChipInfoDownloadSizeAt, kDownload + 0x100); }, true,
       C::DownloadSize},
      {"the main-flash sum's second copy", [](Block b) { ++b[SbMainSum16At]; }, true, C::MainSum16Again},
      {"the S/N increment", [](Block b) { PutLe16(b, SbSnStepAt, 4); }, true, C::SnStep},
      {"the chip name", [](Block b) { b[SbChipNameAt + 3] = 'C'; }, true, C::ChipName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> bytes;
    if (c.retakeItsSums) {
      bytes = FileOf(*job, c.change);
    } else {
      // The block exactly as changed: its check word and sum are not taken again.
      bytes = FileOf(*job);
      ProjectFileContent content;
      ASSERT_EQ(DecodeProjectFile(bytes, content), R::PrjOk);
      std::array<u8, SettingsBlockSize> block{};
      std::copy_n(content.Section.begin(), block.size(), block.begin());
      c.change(block);
      DefaultRandom random(5);
      bytes = BuildProjectFile(*job, 85, block, random);
    }
    EXPECT_EQ(FirstFailure(bytes).Check, c.check);
    EXPECT_EQ(ReadIntoLiveJob(bytes).result, R::PrjSumMismatch);
  }
}

// Where the writer's two copies are not byte for byte the same, its rule is compared: none
// of these files is refused.
TEST(ProjectHeaderCheck, TheWritersOwnRulesBetweenTheCopiesPass) {
  const struct {
    const char* name;
    std::function<void(ChipModel&)> state;
    u8 units;
  } cases[] = {
      {"no unit in use: a step of 0", [](ChipModel&) {}, 0},
      {"ten units: the step is ten increments", [](ChipModel&) {}, 10},
      {"a step beyond 16 bits, cut", [](ChipModel& m) { m.Sn.SnGain = 0x9000; }, 7},
      {"no chip name: the block keeps \"?\"", [](ChipModel& m) { m.ChipName.clear(); }, 1},
      {"a chip name of 20 characters: the block keeps 16", [](ChipModel& m) { m.ChipName = "ABCDEFGHIJKLMNOPQRST"; },
       1},
      // The header's key turns the byte 0xEE into 0: its copy ends there, the block's does not.
      {"a chip name holding the byte 0xEE", [](ChipModel& m) { m.ChipName = "SA32\xEE" "B12"; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto job = Job();
    c.state(*job);
    DefaultRandom random(5);
    std::array<u8, SettingsBlockSize> block{};
    BuildSettingsBlock(*job, random, 0, c.units, block);
    EXPECT_EQ(FirstFailure(BuildProjectFile(*job, 85, block, random)).Check, C::None);
  }
}

}  // namespace
}  // namespace qx
