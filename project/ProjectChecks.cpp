/*
 * Turns a failed project check into its log line. Each ProjectCheck maps to a text key that names
 * it. The line uses the form with the header value and its copy's value when the refusal carries
 * values, and the plain form otherwise.
 */
#include "project/ProjectChecks.h"

#include "texts/ProjectTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

TextKey NameOf(ProjectCheck check) {
  using C = ProjectCheck;
  switch (check) {
    case C::CfgTag: return TextId::PrjCheckCfgTag;
    case C::MfmTag: return TextId::PrjCheckMfmTag;
    case C::EepTag: return TextId::PrjCheckEepTag;
    // None shares the byte-sum name, so a refusal left at its default still produces a readable
    // line.
    case C::None:
    case C::ByteSum: return TextId::PrjCheckByteSum;
    case C::HeaderSizes: return TextId::PrjCheckHeaderSizes;
    case C::EepExtension: return TextId::PrjCheckEepExtension;
    case C::SettingsCheckWord: return TextId::PrjCheckSettingsCheckWord;
    case C::SettingsSum: return TextId::PrjCheckSettingsSum;
    case C::ProtocolKind: return TextId::PrjCheckProtocolKind;
    case C::DownloadSize: return TextId::PrjCheckDownloadSize;
    case C::EepSize: return TextId::PrjCheckEepSize;
    case C::MainFlashStart: return TextId::PrjCheckMainFlashStart;
    case C::EepStart: return TextId::PrjCheckEepStart;
    case C::MainCheck16: return TextId::PrjCheckMainCheck16;
    case C::MainSum16: return TextId::PrjCheckMainSum16;
    case C::MainSum16Again: return TextId::PrjCheckMainSum16Again;
    case C::EepCheck16: return TextId::PrjCheckEepCheck16;
    case C::EepSum16: return TextId::PrjCheckEepSum16;
    case C::OptionCheck16: return TextId::PrjCheckOptionCheck16;
    case C::OptionSum16: return TextId::PrjCheckOptionSum16;
    case C::SumHighHalves: return TextId::PrjCheckSumHighHalves;
    case C::FileChecksum: return TextId::PrjCheckFileChecksum;
    case C::SnMaxCount: return TextId::PrjCheckSnMaxCount;
    case C::SnStep: return TextId::PrjCheckSnStep;
    case C::ChipName: return TextId::PrjCheckChipName;
  }
  // Reached only for a value cast from outside the enumeration, since every enumerator has a case;
  // it falls back to the byte-sum name as well.
  return TextId::PrjCheckByteSum;
}

}  // namespace

std::string ProjectRefusalLine(const ProjectRefusal& refusal) {
  const std::string_view name = Text(NameOf(refusal.Check));
  // Example: a DownloadSize refusal with HasValues, Header 4096 and Block 2048 takes the copy form
  // showing both numbers. Without HasValues, only the check's name appears.
  return refusal.HasValues ? Tx(TextId::PrjRefusedByCopy, name, refusal.Header, refusal.Block)
                           : Tx(TextId::PrjRefusedBy, name);
}

}  // namespace qx
