/*
 * Turns the main window's setting controls into the chip model's control bytes, timing values,
 * serial-number settings and device address, then logs the resulting bytes. Most flags are edited
 * one bit at a time, so bits that no control owns keep their loaded values. ProgramFlags is the
 * exception: it is rebuilt from a fixed base each time. The serial-number texts go through
 * ReadSerialNumberFields, which checks each against its field width and throws EConvertError.
 * DifferencesOf decides whether the interface group and the read-protect box take part.
 */
#include "app/ProgramSettings.h"

#include <cstdint>

#include "base/Errors.h"
#include "chips/MakerRegistry.h"
#include "images/NumberText.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {

// Sets or clears one bit and leaves the rest alone: WithBit(0x05, 1, true) is 0x07, and
// WithBit(0x05, 0, false) is 0x04.
u8 WithBit(u8 value, unsigned bit, bool on) {
  const auto mask = static_cast<u8>(1u << bit);
  return static_cast<u8>(on ? (value | mask) : (value & ~mask));
}

// A number too large for its field is refused: cut to its low bits it would be another number
// (a gain of "0x10000" would give every chip the same S/N).
std::int64_t SnFieldValue(const std::string& text, std::int64_t max) {
  const std::int64_t v = StrToInt64(text);
  // Negative values and values above max are both refused. The message shows the limit in hex.
  if (v < 0 || v > max) throw EConvertError(Tx(TextId::SnFieldOutOfRange, text, Tx(TextId::SnHexText, static_cast<u32>(max))));
  return v;
}

}  // namespace

void CollectProgramSettings(const ProgramControls& c, ChipModel& model, MessageLog& log) {
  ChipControl& cc = model.Control;
  const MakerDifferences& maker = DifferencesOf(model.Params.ManufacturerIndex);

  // A hidden interface group does not act: the family select owns bit 0 then.
  if (maker.interfaceGroup) cc.InterfaceFlags = WithBit(cc.InterfaceFlags, 0, c.RadioGroupPIF > 0);

  // Radio index 0 gives 0 and 1 gives 1. Any other index, including -1, gives 2.
  const u8 volt = c.RadioGpVolt == 0 ? 0 : c.RadioGpVolt == 1 ? 1 : 2;
  // Only bits 0..1 are replaced. For example, PowerFlags 0x1B with volt 1 becomes 0x19.
  cc.PowerFlags = static_cast<u8>((cc.PowerFlags & ~0x03u) | volt);
  // Bit 4 comes from the chip's BlankIsZero, not from a control.
  cc.PowerFlags = WithBit(cc.PowerFlags, 4, model.Params.BlankIsZero != 0);
  cc.PowerFlags = WithBit(cc.PowerFlags, 3, c.ChkBoxBlkEr);

  // The index is masked to two bits, so -1 becomes 3.
  cc.ResetFlags = static_cast<u8>((cc.ResetFlags & ~0x03u) | (static_cast<unsigned>(c.RadioGrpRST) & 0x03u));
  // Inverted: bit 7 is set when the VDD box is unchecked.
  cc.ResetFlags = WithBit(cc.ResetFlags, 7, !c.ChkBoxVDD);
  cc.ResetFlags = WithBit(cc.ResetFlags, 2, c.CheckBoxRun);

  // The flags restart at 0x17 (bits 0, 1, 2 and 4), so loaded bits 3, 5 and 6 do not carry over.
  cc.ProgramFlags = 0x17;
  cc.ProgramFlags = WithBit(cc.ProgramFlags, 6, c.CheckBoxOpt || c.ChkBoxRDP);
  // Sets bits 3 and 5: 0x17 becomes 0x3F.
  if (c.ChkBoxPrgEEP) cc.ProgramFlags = static_cast<u8>(cc.ProgramFlags | 0x28);

  model.ProgramEep = c.ChkBoxPrgEEP ? 1 : 0;

  cc.EraseFlags = WithBit(cc.EraseFlags, 0, !c.ChkBoxCpErsM);
  cc.EraseFlags = WithBit(cc.EraseFlags, 1, c.ChkBoxErsEEP);

  // Provisional; a maker with a read-protect box overrides this below.
  model.ProgramOptionBytes = (c.CheckBoxOpt || c.ChkBoxRDP) ? 1 : 0;

  if (maker.readProtectBox) {
    // The box stands for both protections unless the protection dialog chose some.
    model.ProtectBits = !c.ChkBoxRDP ? 0 : model.ProtectBits != 0 ? model.ProtectBits : 3;
    // For these makers bit 6 follows only the RDP box, replacing the CheckBoxOpt-or-RDP value set
    // above.
    cc.ProgramFlags = WithBit(cc.ProgramFlags, 6, c.ChkBoxRDP);
    model.ProgramOptionBytes = model.ProtectBits != 0 ? 1 : 0;
  }

  TimingSettings& t = model.Timing;
  t.AutoStartCode = c.ChkBoxAuto ? 15 : 0;
  // Integer division truncates: 100 stores 3, which ShowProjectSettings shows back as 90.
  t.ChipInStableTime = static_cast<u8>(c.SpinEditIn / 30);
  t.ChipOutStableTime = static_cast<u8>(c.SpinEditOut / 30);
  // 255 stores 25, which is shown back as 250.
  cc.PowerOnTime = static_cast<u8>(c.SpinEditVddTim / 10);
  t.PowerDownTime = static_cast<u8>(c.SpinEditPWDTim / 10);

  cc.InterfaceFlags = WithBit(cc.InterfaceFlags, 4, c.RadioGrpSpdF != 0);
  cc.InterfaceFlags = WithBit(cc.InterfaceFlags, 5, c.ChkBoxRunSHT);

  t.RunShutTime = static_cast<u16>(c.SpinEditRTM / 10);

  SnSettings& sn = model.Sn;
  // Rebuilt from bits 6, 0 and 2 only; every other SnFlags bit is cleared.
  sn.SnFlags = static_cast<u8>((c.CheckBoxCtrl ? 0x40 : 0) | (c.CheckBoxSN ? 0x01 : 0) | (c.SNOrderChk ? 0x04 : 0));
  sn.SnMaxCount = static_cast<u32>(c.SpinEditNum);
  // Fixed at 4 whatever the loaded job held.
  sn.SnLength = 4;

  // Each conversion may raise; the fields before it stay written.
  ReadSerialNumberFields(c, sn);
  // Only the low 8 bits are kept: 0x1A0 stores 0xA0.
  model.DeviceAddress = static_cast<u8>(StrToInt(c.EditDevAdr));

  const ChipParams& p = model.Params;
  log.AddLine(Tx(TextId::ChipControlSettingsHead, p.FamilyCode, p.Subtype, p.OptionCode, model.FamilyParam1,
                 model.FamilyParam2, p.DownloadSize) +
              Tx(TextId::ChipControlSettingsBytes, cc.InterfaceFlags, cc.PowerFlags, cc.ResetFlags, cc.ProgramFlags,
                 cc.EraseFlags, cc.ExtControl1, cc.ExtControl2, cc.ExtControl3));
}

void ReadSerialNumberFields(const ProgramControls& c, SnSettings& sn) {
  // The fields are read in this order, so a throw on SNEdit1 leaves SnGain already written.
  sn.SnGain = static_cast<u16>(SnFieldValue(c.GainEdit, 0xFFFF));
  sn.SnValue = static_cast<u32>(SnFieldValue(c.SNEdit1, 0xFFFFFFFF));
  sn.SnAddress = static_cast<u32>(SnFieldValue(c.AddrEdit, 0xFFFFFFFF));
}

}  // namespace qx
