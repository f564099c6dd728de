// Project files of the real program over a simulated unit: after every change of an image
// the sums the units are sent and the status bar shows are those of the images, and every
// state a job can be saved in opens again without refusal or question; damage that keeps a
// file's byte sum in its header or settings block is refused and the window keeps its job;
// image sums that disagree with the images are asked about, Abort keeping the job; the
// option write after a load sends 0xFF past the bytes the file keeps.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <cstdio>
#include <deque>
#include <functional>
#include <numeric>

#include "app/FileDialogs.h"
#include "images/IntelHexFile.h"
#include "images/ui/ConfigSNForm.h"
#include "project/ProjectFileFormat.h"
#include "programmer/SettingsBlock.h"
#include "tests/app/ui/ChipWindowSupport.h"
#include "tests/project/ProjectTestSupport.h"

namespace qx::test {
namespace {

using W = TGenMFrmARM;
constexpr const char* kChip = "SA32B12xx";  // 128 KiB of main flash at 0, 128 KiB of data flash
constexpr u32 kEepStart = 0x20020000;

// A window over one linked unit whose file dialogs take the paths queued.
class ProjectWindow {
 public:
  ProjectWindow() : w(std::vector<sim::UnitConfig>(1)) {
    linked = w.rig.LinkUnits();
    w.Window().ShowFileDialog = [this](const FileDialogRequest&) -> std::optional<FileDialogChoice> {
      if (paths.empty()) return std::nullopt;
      const std::string path = paths.front();
      paths.pop_front();
      return FileDialogChoice{path, 1};
    };
  }
  std::string File(const std::string& name) { return w.rig.dir.File(name); }
  void Run(W::Handler handler, const std::string& path = {}) {
    if (!path.empty()) paths.push_back(path);
    w.Window().Run(handler);
  }
  bool Idle() { return w.rig.RunUntil([this] { return w.rig.AllIdle(); }); }
  void ChooseChip() {
    w.WriteDriver(kChip);
    w.ChooseInDialog(kChip);
  }
  void LoadHex(const std::string& name, u32 address, const std::vector<u8>& data,
               W::Handler load = &W::FileOpenBtnClick) {
    WriteText(File(name), FormatIntelHex(data, address));
    Run(load, File(name));
  }
  void FillUnitMain(unsigned seed) { FillUnitMain(RandomBytes(w.Model().Params.MainFlashSize, seed)); }
  // The chip in unit 0: bytes from its start, erased after them.
  void FillUnitMain(const std::vector<u8>& bytes) {
    w.rig.sim->WithUnit(0, [&](sim::SimUnit& u) {
      std::fill(u.Main().begin(), u.Main().end(), u8{0xFF});
      std::copy(bytes.begin(), bytes.end(), u.Main().begin());
    });
  }
  void FillUnitEep(unsigned seed) {
    const auto bytes = RandomBytes(w.Model().Params.EepSize, seed);
    w.rig.sim->WithUnit(0, [&](sim::SimUnit& u) { std::copy(bytes.begin(), bytes.end(), u.Eep().begin()); });
  }
  // Unit 0 answers its next requests as usual and the request after them with an error.
  void FailUnitAfter(u32 requests) {
    w.rig.sim->SetFaults(0, {{sim::FaultKind::Status, w.rig.sim->Stats(0).Requests + requests + 1, 0x05}});
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> v;
    for (const auto& b : w.rig.boxes) v.push_back(b.text);
    w.rig.boxes.clear();
    return v;
  }
  std::vector<u8> Programmed() {
    const ChipModel& m = w.Model();
    const auto at = m.MainFlashImage.begin() + m.Params.MainImageOffset;
    return std::vector<u8>(at, at + m.Params.DownloadSize);
  }
  std::vector<u8> DataFlash() {
    const ChipModel& m = w.Model();
    return std::vector<u8>(m.EepImage.begin(), m.EepImage.begin() + m.Params.EepSize);
  }

  ChipWindow w;
  bool linked = false;
  std::deque<std::string> paths;
};

void FillSn(ProjectWindow& p) {
  p.w.rig.onModal = [](QDialog& d) {
    auto* form = qobject_cast<TConfigSNForm*>(&d);
    if (form == nullptr) return static_cast<int>(QDialog::Rejected);
    form->show();
    form->AddrEditSN->setText("0x00005000");
    form->EditDataSN->setText("AB");
    form->BitBtnOK->click();
    return form->result();
  };
  p.Run(&W::ButtonCfgSNClick);
  p.w.rig.onModal = nullptr;
}

void ReadBack(ProjectWindow& p) {
  p.FillUnitMain(41);
  p.Run(&W::ReadChipMemory1Click);
  ASSERT_TRUE(p.Idle());
}

// A read-back of unit 0 that stops after two blocks of 4 KiB.
void ReadBackStopped(ProjectWindow& p, W::Handler read) {
  p.FailUnitAfter(2);
  p.Run(read);
  ASSERT_TRUE(p.Idle());
  p.w.rig.sim->SetFaults(0, {});
  p.Boxes();
}

QString StatusPanel(ProjectWindow& p, int i) {
  return p.w.Find<QStatusBar>("StatusBar1").findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(i)->text();
}

// The sums of the images over the ranges the job programs are those the units are sent
// (and a saved project keeps); their byte sums add up to the chip sum the status bar shows.
void ExpectTheSumsOfTheImages(ProjectWindow& p) {
  const ChipModel& m = p.w.Model();
  const ChipParams& c = m.Params;
  const std::span<const u8> main(m.MainFlashImage.begin() + c.MainImageOffset, c.DownloadSize);
  const std::span<const u8> eep(m.EepImage.begin(), c.EepSize);
  const auto sum = [](std::span<const u8> b) { return std::accumulate(b.begin(), b.end(), u32{0}); };
  EXPECT_EQ(m.Sums.MainCheck16, CalcCheck16(main));
  EXPECT_EQ(m.Sums.MainSum16, static_cast<u16>(sum(main)));
  EXPECT_EQ(m.Sums.EepCheck16, CalcCheck16(eep));
  EXPECT_EQ(m.Sums.EepSum16, static_cast<u16>(sum(eep)));
  if (c.OptionCode != 0) {
    const std::span<const u8> options(m.OptionImage.begin(), 256);
    EXPECT_EQ(m.Sums.OptionCheck16, CalcCheck16(options));
    EXPECT_EQ(m.Sums.OptionSum16, static_cast<u16>(sum(options)));
  }
  char chip[32];
  std::snprintf(chip, sizeof chip, "Chip CheckSum: 0x%08X", sum(main) + sum(eep));
  EXPECT_EQ(StatusPanel(p, 1).toStdString(), chip);
}

// A window's own job, which a file it does not take must leave as it is.
struct OwnJob {
  std::vector<u8> main;
  std::vector<u8> eep;
  std::vector<u8> options;
};

OwnJob LoadOwnJob(ProjectWindow& w, unsigned seed) {
  w.ChooseChip();
  w.LoadHex("own.hex", 0, RandomBytes(0x1800, seed));
  w.Boxes();
  const auto& options = w.w.Model().OptionImage;
  return {w.Programmed(), w.DataFlash(), std::vector<u8>(options.begin(), options.end())};
}

void ExpectTheJobStays(ProjectWindow& w, const OwnJob& job) {
  EXPECT_EQ(w.w.TextOf("MCUNameEdit"), kChip);
  EXPECT_EQ(w.Programmed(), job.main);
  EXPECT_EQ(w.DataFlash(), job.eep);
  EXPECT_TRUE(std::equal(job.options.begin(), job.options.end(), w.w.Model().OptionImage.begin()));
}

// Saved, opened in another window and in this one, then saved and opened once more (a job
// after a load): every time without refusal, the images as they were.
void SaveAndOpenTwice(ProjectWindow& p) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "saved from the state" : "saved after the load");
    const std::vector<u8> main = p.Programmed();
    const std::vector<u8> eep = p.DataFlash();
    const std::string path = p.File("job" + std::to_string(round) + ".pqz");
    p.Run(&W::SavetoProjectFile1Click, path);
    ASSERT_EQ(p.Boxes(), std::vector<std::string>{"Created Project File : " + path});

    ProjectWindow other;
    other.w.WriteDriver(p.w.Model().ChipName);
    other.Run(&W::SpdBtnLdPrjClick, path);
    EXPECT_EQ(other.Boxes(), std::vector<std::string>{"Project File Open Success!"});
    EXPECT_EQ(other.Programmed(), main);
    EXPECT_EQ(other.DataFlash(), eep);
    p.Run(&W::SpdBtnLdPrjClick, path);
    ASSERT_EQ(p.Boxes(), std::vector<std::string>{"Project File Open Success!"});
  }
}

TEST(ProjectStatesWindow, EveryStateAJobCanBeSavedInOpensAgain) {
  const std::vector<u8> object = RandomBytes(0x3000, 40);
  const auto loadFile = [&](ProjectWindow& p) { p.LoadHex("app.hex", 0, object); };
  const struct {
    const char* name;
    std::function<void(ProjectWindow&)> state;
  } cases[] = {
      {"an object file loaded", loadFile},
      {"a main-flash read-back after a load, the chip holding bytes past the object",
       [&](ProjectWindow& p) {
         loadFile(p);
         ReadBack(p);
       }},
      {"a golden chip with a larger firmware read back after a load",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.FillUnitMain(RandomBytes(0x6000, 44));
         p.Run(&W::ReadChipMemory1Click);
         ASSERT_TRUE(p.Idle());
       }},
      {"a main-flash read-back that stopped part-way after a load",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.FillUnitMain(45);
         ReadBackStopped(p, &W::ReadChipMemory1Click);
       }},
      {"a data-flash read-back that stopped part-way after a load",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.FillUnitEep(46);
         ReadBackStopped(p, &W::ReadEEPMemory1Click);
       }},
      {"Fill SN after a load",
       [&](ProjectWindow& p) {
         loadFile(p);
         FillSn(p);
       }},
      {"the customer block built by a download",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.w.Find<QCheckBox>("ChkBoxPrgInf").setChecked(true);
         p.Run(&W::SpdBtnDownLoadClick);
         ASSERT_TRUE(p.Idle());
       }},
      {"a data-flash file loaded",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.LoadHex("data.hex", kEepStart, RandomBytes(0x800, 42), &W::LoadEepDataFile1Click);
       }},
      {"a data-flash file that also holds main-flash records",
       [&](ProjectWindow& p) {
         loadFile(p);
         // The main-flash piece first: its records carry no extended address.
         WriteText(p.File("both.hex"),
                   FormatIntelHex(RandomBytes(0x100, 47), 0x1000) + FormatIntelHex(RandomBytes(0x800, 48), kEepStart));
         p.Run(&W::LoadEepDataFile1Click, p.File("both.hex"));
       }},
      {"an on-line serial number past the loaded data",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.w.Find<QCheckBox>("CheckBoxSN").click();
         p.w.Find<QCheckBox>("ChkBoxPCSN").setChecked(true);
         p.w.Find<QLineEdit>("AddrEdit").setText("0x00008000");
         p.Run(&W::AutoSpdBtnClick);
         ASSERT_TRUE(p.Idle());
       }},
      {"a chip with no file, read back", ReadBack},
      {"a chip with no file, read back after a job on a chip with less data flash",
       [&](ProjectWindow& p) {
         p.w.WriteDriver("ML630Q464");
         p.w.ChooseProgrammatically(Maker::Lapis, "ML630Q464");  // 2 KiB of data flash
         p.LoadHex("lapis.hex", 0x10000000, RandomBytes(0x400, 43));
         p.ChooseChip();
         ExpectTheSumsOfTheImages(p);  // over the new chip's ranges at once
         ReadBack(p);
       }},
      {"the same chip chosen again and read back",
       [&](ProjectWindow& p) {
         loadFile(p);
         p.ChooseChip();
         ExpectTheSumsOfTheImages(p);  // DownloadSize is the whole main flash again
         ReadBack(p);
       }},
      // The option grid's "Load File": option records of a data-flash file.
      {"option bytes loaded through the option grid's Load File",
       [&](ProjectWindow& p) {
         p.w.WriteDriver("LCM32F037K6xx");
         p.w.ChooseProgrammatically(Maker::Lcm, "LCM32F037K6xx");
         p.LoadHex("lcm.hex", 0x08000000, RandomBytes(0x2000, 50));
         p.LoadHex("options.hex", p.w.Model().Params.OptionStart, RandomBytes(0x40, 51), &W::LoadEepDataFile1Click);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectWindow p;
    ASSERT_TRUE(p.linked);
    p.ChooseChip();
    c.state(p);
    EXPECT_EQ(p.w.Model().ObjectLoaded, 1);
    EXPECT_EQ(p.Boxes(), std::vector<std::string>{});
    ExpectTheSumsOfTheImages(p);
    SaveAndOpenTwice(p);
  }
}

// A header field changed with a change that cancels it in the byte sum (each field the
// settings block also carries), or two settings or option bytes changed to cancel: no file the
// program saves can show that, so each is refused with the designed text, the log line
// before it naming the check, and the window's job stays as it was.
TEST(ProjectStatesWindow, DamageNoSavedFileCanShowIsRefusedAndTheJobStays) {
  ProjectWindow p;
  ASSERT_TRUE(p.linked);
  p.ChooseChip();
  p.LoadHex("app.hex", 0, RandomBytes(0x3000, 50));
  const std::string good = p.File("good.pqz");
  p.Run(&W::SavetoProjectFile1Click, good);
  const std::vector<u8> bytes = ReadFile(good);

  std::vector<std::pair<std::string, std::function<void(std::vector<u8>&)>>> cases;
  for (const std::size_t at : {7, 24, 128, 156, 168, 262, 266, 280, 284, 306, 308, 310, 314, 318, 322, 326})
    cases.emplace_back("header byte " + std::to_string(at), [at](auto& f) { test::ChangeCancelled(f, at); });
  const std::size_t cfg = ProjectCfgTagOffset + 4;
  cases.emplace_back("two settings bytes", [cfg](auto& f) { test::Cancel(f, cfg + SbHeaderAt + 32, cfg + SbHeaderAt + 33); });
  cases.emplace_back("two option bytes", [cfg](auto& f) { test::Cancel(f, cfg + SbOptionLowAt, cfg + SbOptionLowAt + 9); });

  ProjectWindow w;
  ASSERT_TRUE(w.linked);
  const OwnJob own = LoadOwnJob(w, 52);
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    std::vector<u8> bad = bytes;
    damage(bad);
    const std::string path = w.File("damaged.pqz");
    WriteFile(path, bad);
    w.Run(&W::SpdBtnLdPrjClick, path);
    EXPECT_EQ(w.Boxes(), std::vector<std::string>{"Project File Data Has Been Corrupted!"});
    const auto& lines = w.w.LogLines();
    EXPECT_EQ(lines.back(), "> 12:34:56 Project File Data Has Been Corrupted!");
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("> 12:34:56 The project file fails its check of ")) << lines[lines.size() - 2];
    ExpectTheJobStays(w, own);
  }
}

// Blocks of an image swapped, in a job whose main image fills the main flash and in one
// loaded over part of it: the file may be damaged or saved after a read-back, so a box asks.
// Abort keeps the window's job; OK opens the file.
TEST(ProjectStatesWindow, ImageSumsThatDisagreeAskAndAbortKeepsTheJob) {
  const struct {
    const char* name;
    u32 objectBytes;
    const char* image;  // the main-flash or data-flash sums said
  } cases[] = {
      {"main-flash blocks swapped, an object-loaded job", 0x3000, "main-flash"},
      {"data-flash blocks swapped, an object-loaded job", 0x3000, "data-flash"},
      {"main-flash blocks swapped, a full-flash job", 0x20000, "main-flash"},
      {"data-flash blocks swapped, a full-flash job", 0x20000, "data-flash"},
  };
  constexpr std::size_t kMainAt = ProjectMfmTagOffset + 3;
  const auto swap = [](std::vector<u8>& f, std::size_t at) {
    const auto from = f.begin() + static_cast<std::ptrdiff_t>(at);
    std::swap_ranges(from, from + 1025, from + 1025);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectWindow p;
    ASSERT_TRUE(p.linked);
    p.ChooseChip();
    p.LoadHex("app.hex", 0, RandomBytes(c.objectBytes, 60));
    p.LoadHex("data.hex", kEepStart, RandomBytes(0x2000, 61), &W::LoadEepDataFile1Click);
    const std::string path = p.File("job.pqz");
    p.Run(&W::SavetoProjectFile1Click, path);
    std::vector<u8> bytes = ReadFile(path);
    const u32 download = p.w.Model().Params.DownloadSize;
    const std::size_t eepAt = kMainAt + ProjectDataSectionSize(download) + 3 + 4;
    swap(bytes, (std::string_view(c.image) == "main-flash" ? kMainAt : eepAt) + 1025);
    WriteFile(path, bytes);

    ProjectWindow w;
    ASSERT_TRUE(w.linked);
    const OwnJob own = LoadOwnJob(w, 62);

    w.w.rig.answers = {MsgAnswer::Abort};
    w.Run(&W::SpdBtnLdPrjClick, path);
    const std::vector<std::string> boxes = w.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("The check words and sums this project file stores for its images do not agree"));
    const auto& lines = w.w.LogLines();
    EXPECT_EQ(lines.back(), "> 12:34:56 The project file has not been opened: the current job stays.");
    EXPECT_TRUE(lines[lines.size() - 2].starts_with(std::string("> 12:34:56 The project file's ") + c.image))
        << lines[lines.size() - 2];
    ExpectTheJobStays(w, own);

    w.w.rig.answers = {MsgAnswer::Ok};
    w.Run(&W::SpdBtnLdPrjClick, path);
    EXPECT_EQ(w.Boxes().back(), "Project File Open Success!");
    EXPECT_EQ(w.w.Model().Params.DownloadSize, download);
    EXPECT_NE(w.Programmed(), own.main);
  }
}

// The file keeps option bytes 0..331; the option write sends 1024. After a load the rest go
// out as 0xFF, as they always went for a stored job; a chip chosen in the dialog sends its
// family's default (0x00 for these chips) there.
TEST(ProjectStatesWindow, TheOptionWriteAfterALoadSends0xFFPastTheBytesTheFileKeeps) {
  ProjectWindow p;
  ASSERT_TRUE(p.linked);
  p.ChooseChip();
  p.LoadHex("app.hex", 0, RandomBytes(0x1000, 60));
  const std::string path = p.File("job.pqz");
  p.Run(&W::SavetoProjectFile1Click, path);
  const auto optionWrite = [&p] {
    p.w.rig.sim->WithUnit(0, [](sim::SimUnit& u) { std::fill(u.Option().begin(), u.Option().end(), u8{0x5A}); });
    p.Run(&W::SpdBtnWrtOPBClick);
    EXPECT_TRUE(p.Idle());
    std::vector<u8> sent;
    p.w.rig.sim->WithUnit(0, [&](sim::SimUnit& u) { sent.assign(u.Option().begin(), u.Option().begin() + 1024); });
    return sent;
  };
  const std::vector<u8> chosen = optionWrite();
  EXPECT_EQ(chosen, std::vector<u8>(1024, 0x00));

  p.Boxes();
  p.Run(&W::SpdBtnLdPrjClick, path);
  ASSERT_EQ(p.Boxes(), std::vector<std::string>{"Project File Open Success!"});
  const std::vector<u8> loaded = optionWrite();
  EXPECT_EQ(std::vector<u8>(loaded.begin(), loaded.begin() + 332), std::vector<u8>(332, 0x00));
  EXPECT_EQ(std::vector<u8>(loaded.begin() + 332, loaded.end()), std::vector<u8>(1024 - 332, 0xFF));

  p.ChooseChip();
  EXPECT_EQ(optionWrite(), chosen);
}

}  // namespace
}  // namespace qx::test
