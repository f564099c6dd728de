#include "project/ProjectFile.h"

#include <array>
#include <vector>

#include "programmer/RandomSource.h"
#include "programmer/SettingsBlock.h"
#include "images/FileReplace.h"
#include "project/ProjectByteStream.h"
#include "project/ProjectHeaderCheck.h"
#include "project/ProjectImageCheck.h"
#include "texts/ProjectTexts.h"
#include "texts/Texts.h"

namespace qx {

static_assert(SettingsBlockSize == ProjectSettingsBlockSize);

void WriteProjectFile(const std::string& path, u8 programmerType, ProjectFileEnv& env) {
  std::array<u8, SettingsBlockSize> block{};
  BuildSettingsBlock(env.Model, env.Random, 0, env.UnitCount, block);
  ReplacingFile file(path);
  WriteProjectStream(file, env.Model, programmerType, block, env.Random);
  file.Commit();
  const std::string text = Tx(TextId::PrjCreated, path);
  env.Op.Ask(MsgKind::Information, text, MsgButtons::Ok);
  env.Log.AddInfoLine(text);
}

namespace {

// What a whole, well-summed file must still pass before it is applied.
ProjectReadResult CheckDecodedProject(const ProjectFileContent& content, ProjectRefusal& refusal) {
  // No maker of that number exists: taking another maker's chip rules for it would send the
  // units settings that belong to no chip.
  if (content.ManufacturerIndex > ManufacturerIndexMax) return ProjectReadResult::PrjUnknownMaker;
  refusal = CheckHeaderCopies(content);
  return refusal.Check == ProjectCheck::None ? ProjectReadResult::PrjOk : ProjectReadResult::PrjSumMismatch;
}

std::string DisagreementLine(const ImageSumDisagreement& d) {
  std::string ranges;
  for (const ImageSumRange& r : std::span(d.Ranges).first(d.RangeCount))
    ranges += Tx(TextId::PrjImageSumsRange, r.First, r.Last, u32{r.Check16}, u32{r.Sum16});
  const TextKey image = d.Image == ProjectImage::MainFlash   ? TextId::PrjImageMain
                        : d.Image == ProjectImage::DataFlash ? TextId::PrjImageEep
                                                             : TextId::PrjImageOption;
  return Tx(TextId::PrjImageSumsDisagree, Text(image), u32{d.StoredCheck16}, u32{d.StoredSum16}, ranges);
}

// Logged and, in command-line mode, written to the standard error: whoever started a batch
// reads there why it did what it did.
void SayInBatch(const std::string& line, ProjectFileEnv& env) {
  env.Log.AddInfoLine(line);
  if (env.CmdLineMode && env.ErrorOut) env.ErrorOut(line);
}

// Image sums that disagree are said, and asked about in a box (false: Abort); in command-line
// mode the file is taken.
bool ImagesTaken(const ProjectFileContent& content, ProjectFileEnv& env) {
  const std::vector<ImageSumDisagreement> found = CheckProjectImages(content);
  for (const ImageSumDisagreement& d : found) SayInBatch(DisagreementLine(d), env);
  if (found.empty() || env.CmdLineMode) return true;
  return env.Op.Ask(MsgKind::Warning, Text(TextId::PrjImageSumsAsk), MsgButtons::OkAbort) == MsgAnswer::Ok;
}

std::string OutcomeText(ProjectReadResult result, const ProjectFileContent& content) {
  if (result == ProjectReadResult::PrjUnknownMaker)
    return Tx(TextId::PrjUnknownMaker, u32{content.ManufacturerIndex}, u32{ManufacturerIndexMax});
  return std::string(ProjectReadMessage(result));
}

}  // namespace

ProjectReadResult ReadProjectFile(std::span<const u8> bytes, ProjectFileEnv& env) {
  ProjectByteReader reader(bytes);
  return ReadProjectFile(reader, env);
}

ProjectReadResult ReadProjectFile(ProjectByteReader& reader, ProjectFileEnv& env) {
  using R = ProjectReadResult;
  ProjectFileContent content;
  ProjectRefusal refusal;
  R result = DecodeProjectFile(reader, content, &refusal.Check);
  if (result == R::PrjOk) result = CheckDecodedProject(content, refusal);
  if (refusal.Check != ProjectCheck::None) SayInBatch(ProjectRefusalLine(refusal), env);
  if (result == R::PrjOk && !ImagesTaken(content, env)) {
    // The operator has just answered: the line says what stays, no further box.
    env.Log.AddInfoLine(OutcomeText(R::PrjKeptCurrentJob, content));
    return R::PrjKeptCurrentJob;
  }
  if (result == R::PrjOk) ApplyProjectContent(content, env.Model, env.Section);
  const std::string text = OutcomeText(result, content);
  env.Log.AddInfoLine(text);
  // Right after its line: a box that also logs (nobody watching) finds it there.
  if (!env.CmdLineMode || env.Unattended) env.Op.Ask(MsgKind::Information, text, MsgButtons::Ok);
  // A file of the older layout without its extension: the units get erased bytes there.
  if (result == R::PrjOk && content.EepData.size() < content.EepDownloadSize)
    env.Log.AddInfoLine(Tx(TextId::PrjEepRestErased, static_cast<u32>(content.EepData.size()), content.EepDownloadSize));
  return result;
}

ProjectReadResult ReadProjectFile(const std::string& path, ProjectFileEnv& env) {
  ProjectByteReader reader(path, ProjectFileReadLimit);
  return ReadProjectFile(reader, env);
}

}  // namespace qx
