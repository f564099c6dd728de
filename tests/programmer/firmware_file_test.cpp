// The programmer firmware file: loading, version, header words and the rejections.
#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "programmer/FirmwareFile.h"
#include "tests/programmer/wire_support.h"
#include "tests/unitsim/SimFiles.h"

namespace qx::wiretest {
namespace {

// Each test writes its bytes to one fixed file in a temporary directory and loads it into a heap
// FirmwareFile that stays the same object across the loads of that test.
class FirmwareLoad : public ::testing::Test {
 protected:
  FirmwareLoad() {
    // 17 bytes past 4096 leave the image ending in a partial row. The pattern i*31+5, taken mod
    // 256, varies from byte to byte, so a byte loaded to the wrong place fails the comparison.
    spec.Image.resize(4096 + 17);
    for (std::size_t i = 0; i < spec.Image.size(); ++i) spec.Image[i] = static_cast<u8>(i * 31 + 5);
  }
  void LoadBytes(const Bytes& f) {
    ASSERT_TRUE(sim::WriteBytesFile(path(), f));
    LoadFirmwareFile(*fw, path());
  }
  std::string path() const { return dir.Dir() + "QX740VRD.FWR"; }
  TempDir dir;
  std::unique_ptr<FirmwareFile> fw = std::make_unique<FirmwareFile>();
  sim::FirmwareFileSpec spec;
};

TEST_F(FirmwareLoad, ValidFile) {
  spec.Version = "V2.5";
  spec.EndAddress = 0x2FFF;
  LoadBytes(sim::MakeFirmwareFile(spec));
  EXPECT_EQ(fw->FirmwareLoaded, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw->FirmwareVersion.data()), 4), "V2.5");
  EXPECT_EQ(fw->FirmwareVersion[4], 0);
  EXPECT_EQ(fw->FirmwareEndAddress, 0x2FFF);
  EXPECT_EQ(fw->FirmwareByteCount, spec.Image.size());
  // The base stays 0x1000 whatever end address the file gives.
  EXPECT_EQ(fw->FirmwareBaseAddress, 0x1000);
  // Also the groups whose key position lies past the 3290 key bytes.
  EXPECT_TRUE(std::equal(spec.Image.begin(), spec.Image.end(), fw->Image.begin()));
  // With base 0x1000 and end 0x2FFF, blocks of 0x400 bytes give 0x1FFF / 0x400 = 7 whole steps,
  // plus the first block: 8.
  EXPECT_EQ(FirmwareBlockCount(*fw), 8u);
}

TEST_F(FirmwareLoad, VersionWithoutVIsEmpty) {
  spec.Version = "2.5";
  LoadBytes(sim::MakeFirmwareFile(spec));
  EXPECT_EQ(fw->FirmwareLoaded, 1);
  // A version string without a leading 'V' loads, but leaves all eight version bytes zero.
  EXPECT_EQ(fw->FirmwareVersion, (std::array<u8, 8>{}));
}

TEST_F(FirmwareLoad, ByteCount17ReadsTwoRows) {
  spec.Image.resize(17);
  const Bytes f = sim::MakeFirmwareFile(spec);
  EXPECT_EQ(f.size(), FirmwareFileSize(17));
  // The helper's size formula and the literal sum have to agree, so a change to either one shows
  // here.
  EXPECT_EQ(f.size(), 3315u + 32u + 876u + 4u);
  LoadBytes(f);
  EXPECT_EQ(fw->FirmwareLoaded, 1);
  EXPECT_TRUE(std::equal(spec.Image.begin(), spec.Image.end(), fw->Image.begin()));
}

TEST_F(FirmwareLoad, Rejections) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
  };
  // Stores v XORed with the word at offset 15, which the loader undoes when it reads the word, so
  // the loader reads back exactly v.
  const auto setWord = [](Bytes& f, std::size_t at, u16 v) {
    PutLe16(f, at, static_cast<u16>(v ^ GetLe16(f, 15)));
  };
  const std::vector<Case> cases = {
      {"magic", [](Bytes& f) { f[0] ^= 1; }},
      {"sum", [](Bytes& f) { f[4000] ^= 1; }},
      {"truncated", [](Bytes& f) { f.resize(f.size() - 1); }},
      {"header only", [](Bytes& f) { f.resize(30); }},
      {"empty", [](Bytes& f) { f.clear(); }},
      {"byte count past the image", [&](Bytes& f) { setWord(f, 23, static_cast<u16>(FirmwareMaxByteCount + 1)); }},
      {"byte count past the file", [&](Bytes& f) { setWord(f, 23, 0xFFFF); }},
      {"end address below base", [&](Bytes& f) { setWord(f, 17, 0x0FFF); }},
  };
  for (const auto& c : cases) {
    Bytes f = sim::MakeFirmwareFile(spec);
    c.change(f);
    LoadBytes(f);
    // Every rejection leaves the file unloaded with an all-zero version, not a half-filled one.
    EXPECT_EQ(fw->FirmwareLoaded, 0) << c.name;
    EXPECT_EQ(fw->FirmwareVersion, (std::array<u8, 8>{})) << c.name;
  }
}

// FirmwareMaxByteCount is the largest count the loader takes, here with end address 0xEFFF.
TEST_F(FirmwareLoad, LargestBodyThatFits) {
  spec.Image.resize(FirmwareMaxByteCount);
  spec.EndAddress = 0xEFFF;
  LoadBytes(sim::MakeFirmwareFile(spec));
  EXPECT_EQ(fw->FirmwareLoaded, 1);
  EXPECT_TRUE(std::equal(spec.Image.begin(), spec.Image.end(), fw->Image.begin()));
}

// The simulator's --write-firmware writes the sizes the program takes and refuses the others,
// which would give files the program refuses (a count past the image, or one that wraps in
// its 16-bit field).
TEST_F(FirmwareLoad, TheSimulatorWritesExactlyTheSizesTheProgramTakes) {
  EXPECT_EQ(sim::FirmwareMaxBytes, FirmwareMaxByteCount);
  // Sizes on both sides of the maximum, plus 65536, which would wrap to 0 in a 16-bit count.
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{60000},
                                  FirmwareMaxByteCount, FirmwareMaxByteCount + 1, std::size_t{61440},
                                  std::size_t{65536}, std::size_t{200000}}) {
    SCOPED_TRACE(bytes);
    const sim::FirmwareFileSpec written = sim::FirmwareSpecOf("V2.6", bytes);
    LoadBytes(sim::MakeFirmwareFile(written));
    const bool takes = fw->FirmwareLoaded == 1;
    // The simulator writes a size exactly when the program takes it.
    EXPECT_EQ(takes, bytes <= sim::FirmwareMaxBytes);
    if (takes) {
      EXPECT_EQ(fw->FirmwareByteCount, bytes);
      EXPECT_TRUE(std::equal(written.Image.begin(), written.Image.end(), fw->Image.begin()));
    }
  }
}

TEST(FirmwareBlocks, CountFromEndAddress) {
  FirmwareFile fw;
  // 0x13FF is the last address of the first block, 0x1400 starts the second, and an end below the
  // 0x1000 base gives no blocks.
  for (const auto& [end, blocks] : std::vector<std::pair<u16, u16>>{{0x1000, 1}, {0x13FF, 1}, {0x1400, 2}, {0x0FFF, 0}}) {
    fw.FirmwareEndAddress = end;
    EXPECT_EQ(FirmwareBlockCount(fw), blocks) << end;
  }
}

}  // namespace
}  // namespace qx::wiretest
