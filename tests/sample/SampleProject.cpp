/*
 * Writes a project file for tests from a seeded job. It first picks the chip by name. It then
 * fills the main-flash and data-flash images with bytes from one std::mt19937 and marks an object
 * as loaded. Next it refreshes the sums and the option view through an operator whose boxes always
 * answer at once and whose views ignore every call. Last, it saves with the controls
 * SampleControls builds. The same job gives the same images, and the caller gets the model back to
 * compare against the file.
 */
#include "tests/sample/SampleProject.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "app/ProjectCommands.h"
#include "chips/ChipModelLists.h"
#include "chips/ChipSelect.h"
#include "chips/Makers.h"
#include "programmer/DownloadSize.h"
#include "programmer/FlashDriver.h"
#include "programmer/RandomSource.h"
#include "tests/support/IgnoredViews.h"

namespace qx::sample {
namespace {

// The writer's "created" box has nobody to answer it.
class SilentBoxes final : public MessageBoxes {
 public:
  // Every box gets Ok, and the binary offset asked for is its preset, so saving never waits for a
  // person.
  MsgAnswer Ask(MsgKind, std::string_view, MsgButtons) override { return MsgAnswer::Ok; }
  u32 AskBinaryOffset(u32 preset) override { return preset; }
};

// Makers are tried in index order, and the first maker whose list holds the name and whose
// SelectChip accepts it wins. The model's index is its position in that maker's list, cast to u8.
void ChooseChip(ChipModel& m, const std::string& name) {
  for (u8 maker = 0; maker < MakerCount; ++maker) {
    const auto models = ModelsOfMaker(maker);
    const auto it = std::find(models.begin(), models.end(), name);
    if (it == models.end()) continue;
    if (SelectChip(m, maker, name, static_cast<u8>(it - models.begin()))) return;
  }
  throw std::invalid_argument("no maker lists the chip " + name);
}

// Each byte is drawn uniformly from 0 to 255 from the shared generator, so the order of the calls
// fixes the contents: main flash first, then data flash.
void FillRandom(std::span<u8> bytes, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (u8& b : bytes) b = static_cast<u8>(byte(random));
}

}  // namespace

// Both data-flash program and erase follow ProgramDataFlash, and serial numbering is always on.
// The address is written as eight hex digits, for example 0x1F00 gives "0x00001F00", which fits
// the 16-byte buffer with its terminator.
ProgramControls SampleControls(const SampleJob& job) {
  ProgramControls c;
  c.ChkBoxPrgEEP = job.ProgramDataFlash;
  c.ChkBoxErsEEP = job.ProgramDataFlash;
  c.CheckBoxSN = true;
  c.ChkBoxSNDP = true;
  c.SNEdit1 = std::to_string(job.SnValue);
  c.GainEdit = std::to_string(job.SnGain);
  std::array<char, 16> address{};
  std::snprintf(address.data(), address.size(), "0x%08X", static_cast<unsigned>(job.SnAddress));
  c.AddrEdit = address.data();
  return c;
}

std::unique_ptr<ChipModel> WriteSampleProject(const std::string& path, const SampleJob& job) {
  auto m = std::make_unique<ChipModel>();
  ChooseChip(*m, job.ChipName);
  ChipParams& p = m->Params;
  std::mt19937 random(job.Seed);
  // The whole data flash counts as download before CalcDownloadSize runs.
  p.EepDownloadSize = p.EepSize;
  // A MainBytes of 0 means the whole main flash; otherwise it is capped at the flash size. For
  // example, 4096 on a 64 KiB flash randomizes 4096 bytes from MainImageOffset and leaves the rest
  // as the chip selection left it.
  const u32 mainBytes = job.MainBytes == 0 ? p.MainFlashSize : std::min(job.MainBytes, p.MainFlashSize);
  FillRandom(std::span<u8>(m->MainFlashImage).subspan(p.MainImageOffset, mainBytes), random);
  FillRandom(std::span<u8>(m->EepImage).first(p.EepSize), random);
  CalcDownloadSize(*m);
  m->ObjectLoaded = 1;
  // The name follows the seed, for example seed 7 gives "sample-7.hex".
  m->ObjectFileName = "sample-" + std::to_string(job.Seed) + ".hex";

  FlashDriver driver;
  MessageLog log;
  SilentBoxes boxes;
  test::BoxesOnly op(boxes);  // the writer has no view
  // The sums as choosing the chip and loading an object file leave them.
  WindowActions actions;
  // The sums are refreshed before the save, so the file carries sums that match the randomized
  // images.
  RefreshChecksumsAndViews(*m, log, op, actions);
  // Only chips with a nonzero option code get their option data shown.
  if (p.OptionCode != 0) ShowOptionData(*m, op);
  DefaultRandom nonce(job.Seed);
  ProjectSectionBuffer section{};
  ProjectEnv env{*m, driver, "", log, op, nonce, section};
  SavetoProjectFile(path, SampleControls(job), env);
  return m;
}

}  // namespace qx::sample
