// What the program knows of the TOSHIBA chips: the fields of a maker module
// (chips/MakerModule.h).
#include <string_view>

#include "chips/FamilySetup.h"
#include "chips/FamilySetupParts.h"
#include "chips/FamilyTableParts.h"
#include "chips/MakerModule.h"
#include "texts/ChipsTexts.h"

namespace qx {
namespace {

using F = ChipField;
using rules::SizeByCharacter;
using rules::Concat;
using rules::SizeByPrefix;
using setup::WithOptions;
using setup::kNoOptionsNoChipInfo;

// Toshiba model names. The TMPM4K names are sized by one letter of the name, and the others by
// prefix; both are set up in Rules.
constexpr std::string_view kModels[] = {
    "TMPM370FYDFG",  "TMPM370FYFG",   "TMPM372FWUG",  "TMPM373FWDUG", "TMPM374FWUG",  "TMPM380FWFG",
    "TMPM380FYFG",   "TMPM380FWDFG",  "TMPM380FYDFG", "TMPM4KNFYADFG", "TMPM4KNFWADFG", "TMPM4KNFYAFG",
    "TMPM4KNFWAFG",  "TMPM4KMFYAFG",  "TMPM4KMFWAFG", "TMPM4KLFYAUG", "TMPM4KLFWAUG", "TMPM4KLFYAFG",
    "TMPM4KLFWAFG",  "TMPM4KHFYAUG",  "TMPM4KHFWAUG",
};

FamilyRules Rules() {
  FamilyRules r;
  // Base values for every Toshiba model; the m4k list below adds more for TMPM4K names.
  r.values = {Put(F::FamilyCode, 0x40), Put(F::Subtype, 0),        Put(F::PowerFlags, 0x01),
              Put(F::MainFlashStart, 0), Put(F::MainPageSize, 1024), Put(F::EepPageSize, 256),
              Put(F::EepStart, 0x30000000), Put(F::EepSize, 0)};
  // Extra values handed to the TMPM4K letter rows: subtype 0x20, erase flags 0x10, 4096-byte main
  // pages and a 0x8000-byte EEPROM, against 1024 bytes and size 0 in the base values.
  const std::vector<FieldValue> m4k = {Put(F::Subtype, 0x20), Put(F::EraseFlags, 0x10), Put(F::MainPageSize, 4096),
                                       Put(F::EepSize, 0x8000)};
  // A TMPM4K name without a known size letter gets the family's smaller size.
  const DecisionTable byPrefix = SizeByPrefix({{"TMPM370", 0x40000},
                                               {"TMPM372", 0x20000},
                                               {"TMPM373", 0x20000},
                                               {"TMPM374", 0x20000},
                                               {"TMPM380FW", 0x20000},
                                               {"TMPM380FY", 0x40000}},
                                              0x20000);
  // The last row of byPrefix is split off and placed after the TMPM4K rows, so those rows sit
  // between the named prefixes and that last row. The TMPM4K rows read character 9 of the name:
  // 'Y' gives 0x40000, 'W' gives 0x20000 and any other letter gives 0x20000. They apply only to
  // names beginning "TMPM4K". Among the prefixes, TMPM380FWDFG gets 0x20000 and TMPM380FYDFG gets
  // 0x40000.
  r.tables.push_back(Concat({
      DecisionTable(byPrefix.begin(), byPrefix.end() - 1),
      SizeByCharacter(9, {{'Y', 0x40000}, {'W', 0x20000}}, 0x20000, {BeginsWith("TMPM4K")}, m4k),
      DecisionTable(byPrefix.end() - 1, byPrefix.end()),
  }));
  // Toshiba takes OptionDefault::Cleared.
  r.option = OptionDefault::Cleared;
  return r;
}

// TMPM37x and TMPM38x share one driver file, and TMPM4K names use a second one.
constexpr DriverFileRow kDriverFiles[] = {
    {"TMPM37", "DRVTMPM370X"}, {"TMPM38", "DRVTMPM370X"}, {"TMPM4K", "DRVTMPMTXZP"},
};

}  // namespace

// Every Toshiba model gets kNoOptionsNoChipInfo.
WindowChanges SetupUiToshiba(const ChipModel& model) { return WithOptions(model, kNoOptionsNoChipInfo); }

extern const MakerModule ToshibaMaker;
// No optionDialog is given for Toshiba.
constinit const MakerModule ToshibaMaker = {
    .maker = Maker::Toshiba,
    .name = TextId::MakerNameToshiba,
    .models = kModels,
    .rules = Rules,
    .windowSetup = SetupUiToshiba,
    .differs = kNoMakerDifferences,
    .requests = kPlainFamilyRequests,
    .driverFiles = kDriverFiles,
};

}  // namespace qx
