/*
 * Lays out the 80-byte chip record from the model's parameters, control, timing and sums into a
 * buffer the caller owns. Multi-byte fields are stored little-endian through PutLe16 and PutLe32
 * at the offsets the header names or at fixed ones. Bytes 0, 12 to 15, 60 to 63 and 70 to 79 are
 * never written and stay 0.
 */
#include "programmer/ChipInfoHeader.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace qx {

void FillChipInfoHeader(const ChipModel& model, RandomSource& random, u16 headerParam,
                        std::span<u8, ChipInfoHeaderSize> out) {
  const ChipParams& p = model.Params;
  const ChipControl& c = model.Control;
  const TimingSettings& t = model.Timing;
  const ImageChecksums& s = model.Sums;
  // Zeroed first so the unwritten gaps are 0 whatever the buffer held before.
  std::fill(out.begin(), out.end(), u8{0});

  out[ChipInfoOptionCodeAt] = p.OptionCode;
  out[2] = model.DeviceAddress;
  out[ChipInfoProtocolKindAt] = p.ProtocolKind;
  out[4] = p.FamilyCode;
  out[5] = p.Subtype;
  out[6] = RandomByte(random);
  out[7] = t.AutoStartCode;
  out[8] = model.FamilyParam1;
  out[9] = model.FamilyParam2;
  PutLe16(out, 10, headerParam);
  PutLe32(out, ChipInfoDownloadSizeAt, p.DownloadSize);
  PutLe32(out, ChipInfoEepSizeAt, p.EepSize);
  PutLe32(out, ChipInfoMainFlashStartAt, p.MainFlashStart);
  PutLe32(out, ChipInfoEepStartAt, p.EepStart);
  out[32] = c.InterfaceFlags;
  out[ChipInfoPowerFlagsAt] = c.PowerFlags;
  out[34] = c.ResetFlags;
  out[35] = c.ProgramFlags;
  out[36] = c.EraseFlags;
  out[37] = c.ExtControl1;
  out[38] = c.ExtControl2;
  out[39] = c.ExtControl3;
  out[40] = c.PowerOnTime;
  out[41] = t.PowerDownTime;
  out[42] = t.ChipInStableTime;
  out[43] = t.ChipOutStableTime;
  PutLe16(out, 44, p.MainPageSize);
  PutLe16(out, 46, p.EepPageSize);
  // The sums are copied as they stand, so they must already be taken (TakeImageSums,
  // RefreshChecksums, CalcOptionChecksum) before the header is built.
  PutLe16(out, ChipInfoMainCheck16At, s.MainCheck16);
  PutLe16(out, ChipInfoMainSum16At, s.MainSum16);
  PutLe16(out, ChipInfoEepCheck16At, s.EepCheck16);
  PutLe16(out, ChipInfoEepSum16At, s.EepSum16);
  PutLe16(out, ChipInfoOptionCheck16At, s.OptionCheck16);
  PutLe16(out, ChipInfoOptionSum16At, s.OptionSum16);
  out[64] = model.ProtectBits;
  out[65] = model.ChipExtraByte;
  PutLe16(out, 66, model.ExtraParamWord);
  PutLe16(out, 68, t.RunShutTime);
}

}  // namespace qx
