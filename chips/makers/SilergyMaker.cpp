// What the program knows of the Silergy chips: the fields of a maker module
// (chips/MakerModule.h).
#include <span>
#include <string_view>

#include "chips/ControlChangeMaking.h"
#include "chips/FamilySetup.h"
#include "chips/FamilySetupParts.h"
#include "chips/FamilyTableParts.h"
#include "chips/MainWindowControls.h"
#include "chips/MakerModule.h"
#include "chips/ReadOptionListings.h"
#include "texts/ChipsTexts.h"

namespace qx {
namespace {

using F = ChipField;
using rules::SizeByCharacter;
using setup::WithOptions;
using setup::EditText;
using setup::OptionControls;
using change::Named;
using change::Visible;

constexpr std::string_view kModels[] = {"SA32B16xx", "SA32B14xx", "SA32B12xx"};

FamilyRules Rules() {
  FamilyRules r;
  // Every model shares 0x20000 bytes of data flash at 0x20020000 and 4096-byte pages, and takes
  // its subtype from PutListPosition.
  r.values = {Put(F::FamilyCode, 0x14),   PutListPosition(F::Subtype), Put(F::OptionCode, 1),
              Put(F::PowerFlags, 0x81),   Put(F::MainFlashStart, 0),   Put(F::MainPageSize, 4096),
              Put(F::EepPageSize, 4096),  Put(F::EepStart, 0x20020000), Put(F::EepSize, 0x20000)};
  // SA32B16xx has 6 at character 7 and gets 0x80000; 4 gives 0x40000 and 2 gives 0x20000.
  r.tables.push_back(SizeByCharacter(7, {{'6', 0x80000}, {'4', 0x40000}, {'2', 0x20000}}, 0x80000));
  r.option = OptionDefault::Cleared;
  return r;
}

constexpr OptionControls kSilergyOptions{
    false, false, false, true, true, true, true, setup::kHide, TextId::SetupChipConfiguration, TextId::SetupProgramInfoPage};

// End of the application part and index of the customer information block: the block
// fills the last 192 bytes of the main flash of each of these chips' sizes.
struct CustomerInfoLayout {
  u32 sizeAtMost;
  u32 blockAt;
};
// Each block starts 192 bytes below the end of its size: 0x20000 - 0x1FF40 = 0xC0. The first
// limit, 153599, admits 0x20000, and the second, 0x40FFF, admits 0x40000.
constexpr CustomerInfoLayout kCustomerInfo[] = {{153599, 0x1FF40}, {0x40FFF, 0x3FF40}, {0xFFFFFFFF, 0x7FF40}};

constexpr DriverFileRow kDriverFiles[] = {
    {"SA32B1", "DRVSILRGY2X"},
};

}  // namespace

WindowChanges SetupUiSilergy(const ChipModel& model) {
  // The entries pushed after WithOptions come later in the list, so the window applies them over
  // any earlier change to the same control.
  WindowChanges w = WithOptions(model, kSilergyOptions);
  // The read-protect box is shown and always starts unticked.
  ControlChange rdp = Visible(ctl::ChkBoxRDP, true);
  rdp.Checked = false;
  w.push_back(rdp);
  ControlChange page = Named(ctl::TabSheetSLG);
  page.Selected = true;
  w.push_back(page);
  // EditBTAE ends at 0x9FFF, one below EditAPAS at 0xA000.
  w.push_back(EditText(ctl::EditBTAS, 0x0000));
  w.push_back(EditText(ctl::EditBTAE, 0x9FFF));
  w.push_back(EditText(ctl::EditAPAS, 0xA000));
  // Takes the first layout whose limit holds; the last limit reaches 0xFFFFFFFF, so every 32-bit
  // size finds one. For 0x40000 bytes, 153599 fails and 0x40FFF holds, so EditSumy is 0x3FF40 and
  // EditAPAE is 0x3FF3F.
  for (const auto& layout : kCustomerInfo) {
    if (model.Params.MainFlashSize <= layout.sizeAtMost) {
      w.push_back(EditText(ctl::EditSumy, layout.blockAt));
      w.push_back(EditText(ctl::EditAPAE, layout.blockAt - 1));
      break;
    }
  }
  return w;
}

extern const MakerModule SilergyMaker;
constinit const MakerModule SilergyMaker = {
    .maker = Maker::Silergy,
    .name = TextId::MakerNameSilergy,
    .models = kModels,
    .rules = Rules,
    .windowSetup = SetupUiSilergy,
    .differs = {.interfaceGroup = false,
                .customerInfoPage = true,
                .readProtectBox = true,
                .objectCrc32 = false,
                .optionListingBeforeStart = false},
    .requests = kPlainFamilyRequests,
    .optionDialog = {OptionDialog::SlgyCfg},
    .readOptionListing =
        [](MessageLog& log, const ChipModel&, u8 unit, std::span<const u8> payload) {
          // Only the unit and the read bytes are needed, so the model argument is dropped.
          ShowReadOptionSilergy(log, unit, payload);
        },
    .driverFiles = kDriverFiles,
};

}  // namespace qx
