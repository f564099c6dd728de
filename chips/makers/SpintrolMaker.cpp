// What the program knows of the Spintrol chips: the fields of a maker module
// (chips/MakerModule.h).
#include <string_view>

#include "chips/FamilySetup.h"
#include "chips/FamilySetupParts.h"
#include "chips/MakerModule.h"
#include "texts/ChipsTexts.h"

namespace qx {
namespace {

using F = ChipField;
using setup::WithOptions;
using setup::kNoOptionsNoChipInfo;

// Model names offered for Spintrol; no size table is added in Rules, so all of them share the
// values set there.
constexpr std::string_view kModels[] = {
    "SPC1168xxx",   "SPC1169xxx",    "SPD1176API56",  "SPD1176ZAPW48", "SPD1176APW48",
    "SPD1179DPI56", "SPD1179XDPW48", "SPD1179YDPW48", "SPD1179ZDPW48", "SPD1179DPW48",
};

FamilyRules Rules() {
  FamilyRules r;
  // One fixed layout for every model: 0x20000 bytes of main flash at 0x10000000, 4096-byte pages
  // for both areas, and 0x3000 bytes of EEPROM at 0x11002000.
  r.values = {Put(F::FamilyCode, 0x20),   Put(F::Subtype, 0),          Put(F::PowerFlags, 0x01),
              Put(F::ResetFlags, 0x40),   Put(F::MainFlashStart, 0x10000000), Put(F::MainFlashSize, 0x20000),
              Put(F::MainPageSize, 4096), Put(F::EepPageSize, 4096),   Put(F::EepStart, 0x11002000),
              Put(F::EepSize, 0x3000)};
  // Spintrol takes OptionDefault::Filled, where the SONIX and Toshiba rules take Cleared.
  r.option = OptionDefault::Filled;
  return r;
}

// All six rows give the same driver file, so every listed SPC1168, SPC1169, SPD1176 and SPD1179
// name gets it.
constexpr DriverFileRow kDriverFiles[] = {
    {"SPC1168", "SPD117FXDRV"}, {"SPC1169", "SPD117FXDRV"}, {"SPD1168", "SPD117FXDRV"},
    {"SPD1169", "SPD117FXDRV"}, {"SPD1176", "SPD117FXDRV"}, {"SPD1179", "SPD117FXDRV"},
};

}  // namespace

// Every Spintrol model gets kNoOptionsNoChipInfo.
WindowChanges SetupUiSpintrol(const ChipModel& model) { return WithOptions(model, kNoOptionsNoChipInfo); }

extern const MakerModule SpintrolMaker;
// Besides the usual fields, this module picks the Spd117xCfg option dialog through optionDialog.
constinit const MakerModule SpintrolMaker = {
    .maker = Maker::Spintrol,
    .name = TextId::MakerNameSpintrol,
    .models = kModels,
    .rules = Rules,
    .windowSetup = SetupUiSpintrol,
    .differs = kNoMakerDifferences,
    .requests = kPlainFamilyRequests,
    .optionDialog = {OptionDialog::Spd117xCfg},
    .driverFiles = kDriverFiles,
};

}  // namespace qx
