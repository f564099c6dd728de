// Project files as the design writes them, in every state it saves a job in, each opened
// and downloaded by a batch run with "OFF" against a simulated unit: none is refused. Where
// the design left the stored image sums behind the images (after a read-back, a data-flash
// file with main-flash records, option bytes from a file, a chip chosen again), the log and
// the standard error say which image; the job still downloads and the result file follows.
// The states are the design's own: where it differs from this program (a read-back keeps
// DownloadSize, a chip chosen again takes no sums, a data-flash file takes only its own),
// the model is put into the design's state by hand and written by the design's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/CustomerInfoBlock.h"
#include "app/ObjectFileCommands.h"
#include "app/SerialNumbers.h"
#include "images/Checksums.h"
#include "images/IntelHexFile.h"
#include "images/SnConstData.h"
#include "tests/app/ChipJobSupport.h"
#include "tests/app/e2e/station_fixture.h"
#include "tests/support/DesignProjectWriter.h"

namespace qx::test {
namespace {

// A job driven through the design's steps, on the core's rules where they are the design's.
class DesignJob {
 public:
  explicit DesignJob(const TempDir& dir) : dir_(dir) {}

  // The chip dialog's OK, then the chip reaction's sums: only the option bytes'.
  void Choose(Maker maker, std::string_view chip) {
    test::Choose(*m, maker, chip);
    if (m->Params.OptionCode != 0) CalcOptionChecksum(*m);
  }
  // The chip dialog's OK alone: the name shown does not change, so no reaction runs.
  void ChooseAgain(Maker maker) { test::Choose(*m, maker, m->ChipName); }
  void Load(u32 address, const std::vector<u8>& data) {
    ASSERT_TRUE(OpenObjectFile(Ctx(), HexFile("app.hex", address, data)).Done);
  }
  // The data-flash load of a file of pieces (address, bytes): every record into its window,
  // then the data-flash sums alone.
  void LoadEepFile(const std::vector<std::pair<u32, std::vector<u8>>>& pieces) {
    std::string text;
    for (const auto& [address, data] : pieces) text += FormatIntelHex(data, address);
    const std::string path = dir_.File("data.hex");
    WriteText(path, text);
    FillBytes(m->EepImage, m->Params.EepSize, m->ErasedValue());
    u32 start = 0;
    u32 end = 0;
    ASSERT_FALSE(LoadIntelHexFile(*m, path, start, end, m->Sums.EepFileChecksum, op).Refused());
    CalcEepChecksum(*m, log);
  }
  // A main-flash read-back of blocks 4 KiB blocks (all: the whole main flash): the image
  // holds the chip's bytes; only a read-back that ends well takes sums, the main ones alone,
  // over the whole main window, and DownloadSize stays.
  void ReadBack(const std::vector<u8>& chip, u32 blocks = 0) {
    const ChipParams& p = m->Params;
    std::copy_n(chip.begin(), blocks == 0 ? p.MainFlashSize : blocks * 4096, m->MainFlashImage.begin());
    if (blocks != 0) return;
    m->ObjectLoaded = 1;
    const u32 first = p.MainFlashStart & 0xFFFFFF;
    const u32 last = p.MainFlashEnd & 0xFFFFFF;
    m->Sums.MainCheck16 = CalcCheck16(m->MainFlashImage, first, last);
    m->Sums.MainSum16 = static_cast<u16>(CalcAcc32(m->MainFlashImage, first, last));
  }
  void ReadEepBack(const std::vector<u8>& chip, u32 blocks) {
    std::copy_n(chip.begin(), blocks * 4096, m->EepImage.begin());
  }
  // The on-line serial number of Auto: written into the image, the main sums over the
  // programmed range taken again.
  void InsertSerialNumber(u32 address, u32 value) {
    const auto bytes = SerialNumberBytes(value, true);
    std::copy(bytes.begin(), bytes.end(), m->MainFlashImage.begin() + (address - m->Params.MainFlashStart));
    TakeImageSums(*m);
  }
  std::string Write() {
    const std::string path = dir_.File("job.pqz");
    WriteFile(path, DesignProjectFile(*m, {.ProgrammerType = m->Params.ProtocolKind}));
    return path;
  }
  ObjectFileContext Ctx() { return {*m, log, op}; }

  std::unique_ptr<ChipModel> m = std::make_unique<ChipModel>();
  MessageLog log;
  RecordingOperator op;

 private:
  std::string HexFile(const std::string& name, u32 address, const std::vector<u8>& data) {
    const std::string path = dir_.File(name);
    WriteText(path, FormatIntelHex(data, address));
    return path;
  }
  const TempDir& dir_;
};

constexpr u32 kEepStart = 0x20020000;
constexpr const char* kMain = "main-flash";
constexpr const char* kEep = "data-flash";
constexpr const char* kOption = "option-byte";

// A chip read back: random bytes over the whole main flash, or the firmware given, erased
// past it.
std::vector<u8> Chip(u32 size, unsigned seed, std::vector<u8> firmware = {}) {
  if (firmware.empty()) return RandomBytes(size, seed);
  firmware.resize(size, 0xFF);
  return firmware;
}

TEST(DesignStates, EveryFileTheDesignSavesOpensAndDownloadsInABatchWithOff) {
  const std::vector<u8> object = RandomBytes(0x3000, 40);
  const auto loaded = [&](DesignJob& j) {
    j.Choose(Maker::Silergy, "SA32B12xx");
    j.Load(0, object);
  };
  const struct {
    const char* name;
    std::function<void(DesignJob&)> state;
    std::vector<const char*> said;  // the images whose sums the design left behind
  } cases[] = {
      {"an object file loaded", loaded, {}},
      {"a main-flash read-back after a load",
       [&](DesignJob& j) {
         loaded(j);
         j.ReadBack(Chip(0x20000, 41));
       },
       {kMain}},
      {"a read-back after a load, the chip holding a unit's serial number at 0xFFF0",
       [&](DesignJob& j) {
         loaded(j);
         std::vector<u8> chip = Chip(0x20000, 0, object);
         std::fill_n(chip.begin() + 0xFFF0, 4, u8{0x42});
         j.ReadBack(chip);
       },
       {kMain}},
      {"a golden chip with a larger firmware read back after a load",
       [&](DesignJob& j) {
         loaded(j);
         j.ReadBack(Chip(0x20000, 0, RandomBytes(0x6000, 44)));
       },
       {kMain}},
      {"a main-flash read-back that stopped part-way",
       [&](DesignJob& j) {
         loaded(j);
         j.ReadBack(Chip(0x20000, 45), 2);
       },
       {kMain}},
      {"a data-flash read-back that stopped part-way",
       [&](DesignJob& j) {
         loaded(j);
         j.ReadEepBack(RandomBytes(0x20000, 46), 3);
       },
       {kEep}},
      {"Fill SN after a load",
       [&](DesignJob& j) {
         loaded(j);
         ASSERT_TRUE(WriteSnConstData(*j.m, SnArea::MainFlash, 0x5000, "AB", SnDataFormat::Ascii).Written);
         AfterConfigSn(*j.m, j.log, j.op);
       },
       {}},
      {"the customer block built by a download",
       [&](DesignJob& j) {
         loaded(j);
         CustomerInfoControls c;
         c.EditSumy = "0x1FF40";
         c.EditBTAS = "0x0000";
         c.EditBTAE = "0x9FFF";
         c.EditAPAS = "0xA000";
         c.EditAPAE = "0x1FF3F";
         c.ChkBoxPrgInf = true;
         WindowActions actions;
         ASSERT_EQ(BuildCustomerInfoBlock(c, *j.m, j.log, j.op, actions), CustomerInfoResult::Written);
       },
       {}},
      {"a data-flash file loaded",
       [&](DesignJob& j) {
         loaded(j);
         j.LoadEepFile({{kEepStart, RandomBytes(0x800, 42)}});
       },
       {}},
      {"a data-flash file that also holds main-flash records",
       [&](DesignJob& j) {
         loaded(j);
         // The main-flash piece first: its records carry no extended address.
         j.LoadEepFile({{0x1000, RandomBytes(0x100, 48)}, {kEepStart, RandomBytes(0x800, 47)}});
       },
       {kMain}},
      {"an on-line serial number past the loaded data",
       [&](DesignJob& j) {
         loaded(j);
         j.InsertSerialNumber(0x8000, 0x12345678);
       },
       {}},
      // The data-flash sums were never taken: the design takes them only with a file.
      {"a chip with no file, read back",
       [](DesignJob& j) {
         j.Choose(Maker::Silergy, "SA32B12xx");
         j.ReadBack(Chip(0x20000, 48));
       },
       {kEep}},
      {"a chip with no file, read back after a job on a chip with less data flash",
       [](DesignJob& j) {
         j.Choose(Maker::Lapis, "ML630Q464");  // 2 KiB of data flash
         j.Load(0x10000000, RandomBytes(0x400, 43));
         j.Choose(Maker::Silergy, "SA32B12xx");
         j.ReadBack(Chip(0x20000, 49));
       },
       {kEep}},
      // The option grid's "Load File" is the data-flash load: option records reach the
      // option bytes, whose sums it does not take.
      {"option bytes loaded through the option grid's Load File",
       [](DesignJob& j) {
         j.Choose(Maker::Lcm, "LCM32F037K6xx");
         j.Load(0x08000000, RandomBytes(0x2000, 50));
         j.LoadEepFile({{j.m->Params.OptionStart, RandomBytes(0x40, 51)}});
       },
       {kOption}},
      // Option bytes set in the option dialog; the chip chosen again resets them without
      // the reaction that takes their sums.
      {"the same chip chosen again and read back",
       [](DesignJob& j) {
         j.Choose(Maker::AutoChip, "AC78013xCxx");
         j.Load(0x08000000, RandomBytes(0x2000, 52));
         std::fill_n(j.m->OptionImage.begin(), 8, u8{0xA5});
         CalcOptionChecksum(*j.m);
         j.ChooseAgain(Maker::AutoChip);
         j.ReadBack(Chip(j.m->Params.MainFlashSize, 53));
       },
       {kOption}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StationRig rig;
    rig.Units(std::vector<sim::UnitConfig>(1));
    rig.FirmwareFile();
    DesignJob job(rig.dir);
    c.state(job);
    ASSERT_EQ(job.m->ObjectLoaded, 1);
    const std::string path = job.Write();
    std::filesystem::create_directories(rig.dir.File("DromixDRVs"));
    ASSERT_TRUE(sim::WriteBytesFile(
        rig.dir.File("DromixDRVs/" + std::string(sim::DriverStemFor(job.m->ChipName)) + ".KDV"), sim::MakeDriverFile({})));

    rig.Make();
    rig.StartUp({path, "OFF"});
    ASSERT_TRUE(rig.RunUntil([&] { return rig.op.closeRequests > 0; }));
    EXPECT_TRUE(std::filesystem::exists(rig.dir.File("ResDW.Txt")));
    const auto texts = rig.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Project File Open Success!"), texts.end());
    const ChipParams& p = job.m->Params;
    rig.sim->WithUnit(0, [&](sim::SimUnit& u) {
      ASSERT_GE(u.MainJob().size(), p.DownloadSize);
      EXPECT_TRUE(std::equal(job.m->MainFlashImage.begin(), job.m->MainFlashImage.begin() + p.DownloadSize,
                             u.MainJob().begin()));
    });
    // Each image said once in the log and once on the standard error.
    std::vector<std::string> said;
    std::vector<std::string> images;
    for (const auto& line : texts) {
      for (const char* image : {kMain, kEep, kOption}) {
        if (!line.starts_with(std::string("The project file's ") + image + " check word/sum")) continue;
        said.push_back(line);
        images.emplace_back(image);
      }
    }
    EXPECT_EQ(images, std::vector<std::string>(c.said.begin(), c.said.end()));
    std::vector<std::string> errorSaid;
    for (const auto& line : rig.errorLines) {
      if (line.starts_with("The project file's ")) errorSaid.push_back(line);
    }
    EXPECT_EQ(errorSaid, said);
  }
}

}  // namespace
}  // namespace qx::test
