// What the program knows of the Lingsi chips: the fields of a maker module
// (chips/MakerModule.h).
#include <string_view>

#include "chips/ControlChangeMaking.h"
#include "chips/FamilySetup.h"
#include "chips/FamilySetupParts.h"
#include "chips/MainWindowControls.h"
#include "chips/MakerModule.h"
#include "texts/ChipsTexts.h"

namespace qx {
namespace {

using F = ChipField;
using setup::Begin;
using setup::AddOptionControls;
using setup::kNoOptions;
using change::Visible;

constexpr std::string_view kModels[] = {
    "LE5010AI", "LE5010AIE", "LE5010AJ", "LE5010BI", "LE5010BIE", "LE5010BJ", "LE5010TI",
    "LE5010SI", "LE5110AI",  "LE5110AJ", "LE5110BI", "LE5110BJ",  "LE5110TI", "LE5110SI",
};

FamilyRules Rules() {
  FamilyRules r;
  // No table by name: every model, LE5010 or LE5110, gets subtype 0xFE and 0x80000 bytes of main
  // flash at 0x18000000.
  r.values = {Put(F::FamilyCode, 0x01),    Put(F::Subtype, 0xFE),      Put(F::PowerFlags, 0x81),
              Put(F::ProgramFlags, 0x15),  Put(F::MainFlashStart, 0x18000000), Put(F::MainFlashSize, 0x80000),
              Put(F::MainPageSize, 512),   Put(F::EepPageSize, 512),   Put(F::EepSize, 0)};
  // OptionDefault::Unchanged, where most families here choose Cleared.
  r.option = OptionDefault::Unchanged;
  return r;
}

// Both prefixes share FDrvIndieA with the Indie IND832 parts.
constexpr DriverFileRow kDriverFiles[] = {
    {"LE501", "FDrvIndieA"}, {"LE511", "FDrvIndieA"},
};

}  // namespace

WindowChanges SetupUiLingsi(const ChipModel& model) {
  // Starts from the common changes, passing false, then the no-option controls. The window applies
  // the list in order, so the entries pushed after these win over any earlier change to the same
  // control.
  WindowChanges w = Begin(model, false);
  AddOptionControls(w, kNoOptions);
  // The window disables the menu's actions with it: their shortcuts would still work.
  w.push_back(change::Enabled(ctl::Execute2, false));
  // Hides the five listed buttons, whatever the earlier entries set for them.
  for (const auto name : {ctl::SpdBtnErase, ctl::SpdBtnProg, ctl::AutoSpdBtn, ctl::SpdBtnWrtOPB, ctl::SpdBtnDownLoad}) {
    w.push_back(Visible(name, false));
  }
  return w;
}

extern const MakerModule LingsiMaker;
constinit const MakerModule LingsiMaker = {
    .maker = Maker::Lingsi,
    .name = TextId::MakerNameLingsi,
    .models = kModels,
    .rules = Rules,
    .windowSetup = SetupUiLingsi,
    .differs = kNoMakerDifferences,
    .requests = kPlainFamilyRequests,
    .driverFiles = kDriverFiles,
};

}  // namespace qx
