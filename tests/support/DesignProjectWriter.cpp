/*
 * Builds a project file byte by byte. First comes a header of masked names, sums, sizes and
 * addresses, followed by a 2049-byte key table T. Then come a "CFG" section carrying the 512-byte
 * settings block padded to 1024, an "MFM" main-flash section and an "EEP" section. The file ends
 * with a 32-bit sum and 256 random trailer bytes. A single Random serves the table, every key
 * byte, the chip record's random fields and the trailer, so the order of the draws fixes the file
 * for a given seed. Out collects the bytes and their running sum.
 */
#include "tests/support/DesignProjectWriter.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/ByteOrder.h"
#include "images/Checksums.h"

namespace qx::test {

namespace {

// Bytes 0..254, as every random byte of the file.
class Random {
 public:
  // A 32-bit linear congruential step that keeps the top 24 bits. For seed 1: x = 1664525 +
  // 1013904223 = 1015568748, shifted right by 8 gives 3967065, and Byte gives 3967065 % 255 = 30.
  explicit Random(u32 seed) : x_(seed) {}
  u8 Byte() { return static_cast<u8>(Next() % 255); }
  u16 Word() { return static_cast<u16>(Next() % 65535); }

 private:
  u32 Next() {
    x_ = x_ * 1664525u + 1013904223u;
    return x_ >> 8;
  }
  u32 x_;
};

// The file's byte helpers: every byte but the stored sum and the trailer enters the sum.
class Out {
 public:
  // The sum is a u32 that wraps. Word and Long are little-endian, so Long(0x12345678) writes 78 56
  // 34 12.
  void Byte(u8 b) {
    bytes.push_back(b);
    sum += b;
  }
  void Fill(std::size_t n, u8 v) {
    for (std::size_t i = 0; i < n; ++i) Byte(v);
  }
  void Word(u16 v) {
    Byte(static_cast<u8>(v));
    Byte(static_cast<u8>(v >> 8));
  }
  void Long(u32 v) {
    Word(static_cast<u16>(v));
    Word(static_cast<u16>(v >> 16));
  }
  // The first min(length, width) characters XOR key, then zeros; width 0: the text's length.
  void Name(std::string_view text, std::size_t width, u8 key) {
    // For example, Name("CFG", 0, 0xEA) writes 3 masked bytes. A 5-character name in width 20
    // writes 5 masked bytes and then 15 plain zeros, and a 25-character name keeps only its first
    // 20.
    if (width == 0) width = text.size();
    const std::size_t n = std::min(text.size(), width);
    for (std::size_t i = 0; i < n; ++i) Byte(static_cast<u8>(static_cast<u8>(text[i]) ^ key));
    Fill(width - n, 0);
  }
  std::vector<u8> bytes;
  u32 sum = 0;
};

// A name field of the settings block: the characters, at most the field, "?" for none.
void BlockName(std::span<u8> field, std::string_view name) {
  // The field is zeroed first, so a shorter name is zero-padded. A name as long as the field or
  // longer fills it with no terminating zero.
  if (name.empty()) name = "?";
  std::fill(field.begin(), field.end(), u8{0});
  std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
}

// The 80-byte chip record inside the settings block, with its random header parameter.
void ChipRecord(const ChipModel& m, Random& random, std::span<u8> h) {
  // h is the 80 bytes at offset 4 of the block. Bytes it never sets (0, 12..15, 60..63, 70..79)
  // stay zero from the block's initialization. The random word is drawn before the random byte,
  // and that order fixes both values for a seed.
  const ChipParams& p = m.Params;
  const ChipControl& c = m.Control;
  const TimingSettings& t = m.Timing;
  const ImageChecksums& s = m.Sums;
  h[1] = p.OptionCode;
  h[2] = m.DeviceAddress;
  h[3] = p.ProtocolKind;
  h[4] = p.FamilyCode;
  h[5] = p.Subtype;
  h[7] = t.AutoStartCode;
  h[8] = m.FamilyParam1;
  h[9] = m.FamilyParam2;
  PutLe16(h, 10, random.Word());
  h[6] = random.Byte();
  PutLe32(h, 16, p.DownloadSize);
  PutLe32(h, 20, p.EepSize);
  PutLe32(h, 24, p.MainFlashStart);
  PutLe32(h, 28, p.EepStart);
  const std::array<u8, 9> control = {c.InterfaceFlags, c.PowerFlags,  c.ResetFlags,  c.ProgramFlags, c.EraseFlags,
                                     c.ExtControl1,    c.ExtControl2, c.ExtControl3, c.PowerOnTime};
  std::copy(control.begin(), control.end(), h.begin() + 32);
  h[41] = t.PowerDownTime;
  h[42] = t.ChipInStableTime;
  h[43] = t.ChipOutStableTime;
  PutLe16(h, 44, p.MainPageSize);
  PutLe16(h, 46, p.EepPageSize);
  PutLe16(h, 48, s.MainCheck16);
  PutLe16(h, 50, s.MainSum16);
  PutLe16(h, 52, s.EepCheck16);
  PutLe16(h, 54, s.EepSum16);
  PutLe16(h, 56, s.OptionCheck16);
  PutLe16(h, 58, s.OptionSum16);
  h[64] = m.ProtectBits;
  h[65] = m.ChipExtraByte;
  PutLe16(h, 66, m.ExtraParamWord);
  PutLe16(h, 68, t.RunShutTime);
}

// The settings block of unit 0, as the chip-data command carries it.
std::array<u8, 512> SettingsBlock(const ChipModel& m, u8 units, Random& random) {
  // The file carries 512 bytes, ending with two checks.
  std::array<u8, 512> b{};
  const std::string_view magic = "ZWLP";
  std::copy(magic.begin(), magic.end(), b.begin());
  ChipRecord(m, random, std::span<u8>(b).subspan(4, 80));
  b[84] = m.Sn.SnFlags;
  b[85] = m.Sn.SnLength;
  PutLe32(b, 86, m.Sn.SnMaxCount);
  // The gain stored is per unit times the unit count, truncated to 16 bits: gain 3 with 4 units
  // stores 12.
  PutLe16(b, 90, static_cast<u16>(m.Sn.SnGain * units));
  PutLe32(b, 92, m.Sn.SnAddress);
  PutLe32(b, 96, m.Sn.SnValue);
  PutLe16(b, 100, m.Sums.MainSum16);
  PutLe32(b, 102, m.Sums.FileChecksum);
  // The option image is split into two parts: its first 128 bytes fill 112..239, and the next 204
  // bytes fill 304..507.
  std::copy_n(m.OptionImage.begin(), 128, b.begin() + 112);
  BlockName(std::span<u8>(b).subspan(240, 16), m.ChipName);
  BlockName(std::span<u8>(b).subspan(256, 48), m.ObjectFileName);
  std::copy_n(m.OptionImage.begin() + 128, 204, b.begin() + 304);
  // Check16 covers bytes 0..507. The plain byte sum after it covers 0..509, including the stored
  // Check16, and keeps its low 16 bits.
  PutLe16(b, 508, CalcCheck16(std::span<const u8>(b).first(508)));
  u32 sum = 0;
  for (std::size_t i = 0; i < 510; ++i) sum += b[i];
  PutLe16(b, 510, static_cast<u16>(sum));
  return b;
}

// A key byte, then each data byte XOR T[i mod 1024] XOR the key; a fresh key after every
// 1024 data bytes, also after the last.
void DataSection(Out& out, const std::array<u8, 2049>& t, std::span<const u8> data, Random& random) {
  // For 2048 data bytes this writes key, 1024 bytes, key, 1024 bytes, key, which is 2051 bytes in
  // all; 1000 data bytes give a key and then 1000 bytes. Only T[0..1023] is used.
  u8 k = random.Byte();
  out.Byte(k);
  for (std::size_t i = 0; i < data.size(); ++i) {
    out.Byte(static_cast<u8>(data[i] ^ t[i % 1024] ^ k));
    if ((i + 1) % 1024 == 0) {
      k = random.Byte();
      out.Byte(k);
    }
  }
}

std::string_view ModelName(u8 code) {
  // Codes other than 83 and 85 fall to the default name.
  switch (code) {
    case 83: return "Nolbin200XVS";
    case 85: return "Nolbin200ARM";
    default: return "Nolbin200XXX";
  }
}

}  // namespace

std::vector<u8> DesignProjectFile(const ChipModel& m, const DesignWrite& how) {
  const ChipParams& p = m.Params;
  const ImageChecksums& s = m.Sums;
  Random random(how.Seed);
  Out out;
  std::array<u8, 2049> t{};
  // All 2049 entries are written into the header, while the sections use only the first 1024.
  for (u8& b : t) b = random.Byte();

  // The leading name is written unmasked, with no padding.
  out.Name("Dromix", 0, 0);
  out.Byte(2);
  out.Byte(p.ProtocolKind);
  out.Name(ModelName(how.ProgrammerType), 16, 0xEE);
  out.Name(m.ChipName, 20, 0xEE);
  out.Name(m.ObjectFileName, 48, 0xEE);
  out.Fill(32, 0);
  out.Long(s.ChipChecksum);
  out.Long(s.FileChecksum);
  out.Long(s.EepFileChecksum);
  out.Fill(20, 0);
  out.Long(m.Sn.SnMaxCount);
  out.Long(m.ObjectStart);
  out.Long(m.ObjectEnd);
  out.Word(m.Sn.SnGain);
  out.Fill(86, 0);
  out.Byte(m.ProjectFlags);
  out.Byte(p.ManufacturerIndex);
  out.Long(p.MainFlashSize);
  out.Long(p.EepSize);
  out.Long(p.DownloadSize);
  out.Fill(10, 0);
  out.Long(p.MainFlashStart);
  out.Long(p.EepStart);
  out.Long(p.OptionStart);
  out.Long(p.InfoStart);
  out.Fill(10, 0);
  // Each of the six 16-bit sums is widened to 4 bytes.
  for (const u16 v : {s.MainSum16, s.MainCheck16, s.EepSum16, s.EepCheck16, s.OptionSum16, s.OptionCheck16}) out.Long(v);
  out.Fill(24, 0);
  for (const u8 b : t) out.Byte(b);

  out.Name("CFG", 0, 0xEA);
  const u8 kc = random.Byte();
  out.Byte(kc);
  const std::array<u8, 512> block = SettingsBlock(m, how.UnitCount, random);
  // The block fills bytes 0..511, and the remaining 512 are zeros, still masked with T and kc.
  for (std::size_t i = 0; i < 1024; ++i) out.Byte(static_cast<u8>((i < block.size() ? block[i] : 0) ^ t[i] ^ kc));

  out.Name("MFM", 0, 0xF1);
  // The section holds DownloadSize bytes of the main image from its first byte.
  DataSection(out, t, std::span<const u8>(m.MainFlashImage).first(p.DownloadSize), random);

  out.Name("EEP", 0, 0xEC);
  out.Long(p.EepDownloadSize);
  if (p.EepDownloadSize > 0) {
    // The count stored above is the full size, but the data holds its remainder by 65536, with 0
    // meaning 65536. For example, 70000 gives 4464, 131072 gives 65536 and 512 gives 512.
    const u32 count = p.EepDownloadSize % 65536 == 0 ? 65536 : p.EepDownloadSize % 65536;
    DataSection(out, t, std::span<const u8>(m.EepImage).first(count), random);
  }

  // The sum is taken here and the last bytes go straight into the vector, so neither the sum nor
  // the trailer enters it.
  const u32 sum = out.sum;
  for (int i = 0; i < 4; ++i) out.bytes.push_back(static_cast<u8>(sum >> (8 * i)));
  for (int i = 0; i < 256; ++i) out.bytes.push_back(random.Byte());
  return std::move(out.bytes);
}

}  // namespace qx::test
