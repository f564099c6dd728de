/*
 * Builds the simulator's input files. Driver files are laid out plainly and then scrambled from
 * offset 32 on, with a 16-byte key that stays readable in the header. A prefix table maps chip
 * names to driver stems. Firmware files carry a masked header, a key stream stored in the file, a
 * masked body, filler and a trailing byte sum. WriteBytesFile puts any of them on disk.
 */
#include "tests/unitsim/SimFiles.h"

#include <fstream>

#include "tests/unitsim/SimCheck.h"

namespace qx::sim {

namespace {

void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct StemRow {
  std::string_view Prefix;
  std::string_view Stem;
};

// The first matching prefix wins, so "AC7840" must stay ahead of "AC78": "AC78401" gives
// FDrvAC784X and "AC78013" gives FDrvAC78X.
constexpr StemRow kStems[] = {
    {"AC7840", "FDrvAC784X"},     {"AC78", "FDrvAC78X"},        {"IND832", "FDrvIndieA"},
    {"IND862", "FDrvIND862xX"},   {"ML630Q46", "FDrvML6xQ"},    {"ML630Q448", "FDrvMxQ448"},
    {"MR88F", "FDrvMR88Fx5"},     {"LCP037", "FDrvLCP0XAX"},    {"LCM32F0", "FDrvLCP0XAX"},
    {"SN32F75", "SNXF76XFDRV"},   {"SN32F76", "SNXF76XFDRV"},   {"SN32F77", "SNXF76XFDRV"},
    {"CMS32M65", "BATG13XFDRV"},  {"BAT32G12", "BATG13XFDRV"},  {"BAT32G13", "BATG13XFDRV"},
    {"BAT32G15", "BATG13XFDRV"},  {"BAT32G17", "BATG13XFDRV"},  {"BAT32A237", "BATG13XFDRV"},
    {"BAT32A239", "BATG13XFDRV"}, {"SPC1168", "SPD117FXDRV"},   {"SPC1169", "SPD117FXDRV"},
    {"SPD1168", "SPD117FXDRV"},   {"SPD1169", "SPD117FXDRV"},   {"SPD1176", "SPD117FXDRV"},
    {"SPD1179", "SPD117FXDRV"},   {"LE501", "FDrvIndieA"},      {"LE511", "FDrvIndieA"},
    {"TEA32G", "DRVTEA32G58X"},   {"TMPM37", "DRVTMPM370X"},    {"TMPM38", "DRVTMPM370X"},
    {"TMPM4K", "DRVTMPMTXZP"},    {"SA32B1", "DRVSILRGY2X"},
};

}  // namespace

Bytes MakePlainDriverFile(const DriverFileSpec& spec) {
  // The file is a 64-byte header, then the body, then 40 filler bytes, so BodyLength + 104 bytes
  // in all.
  Bytes f(spec.BodyLength + 104u, 0);
  const std::string_view magic = "DXFLSDRV";
  for (std::size_t i = 0; i < magic.size(); ++i) f[i] = static_cast<std::uint8_t>(magic[i]);
  f[8] = 0x01;
  f[9] = 0x02;
  // Body byte i is BodySeed + 7i modulo 256: seed 3 gives 3, 10, 17, and so on.
  for (std::size_t i = 0; i < spec.BodyLength; ++i) f[64 + i] = static_cast<std::uint8_t>(spec.BodySeed + 7 * i);
  const std::uint16_t check =
      spec.BodyLength == 0 ? 0 : SimCheck16(std::span<const std::uint8_t>(f).subspan(64, spec.BodyLength));
  Put16(f, 10, check);
  Put16(f, 12, spec.BodyLength);
  for (std::size_t i = 0; i < 16; ++i) f[16 + i] = spec.Key[i];
  // Each segment takes 4 bytes from offset 32, so eight entries fill the header up to the body at
  // 64.
  for (std::size_t e = 0; e < spec.Segments.size(); ++e) {
    Put16(f, 32 + 4 * e, spec.Segments[e].Offset);
    Put16(f, 34 + 4 * e, spec.Segments[e].Length);
  }
  // The filler bytes run from 0xA0 to 0xC7.
  for (std::size_t i = 0; i < 40; ++i) f[64 + spec.BodyLength + i] = static_cast<std::uint8_t>(0xA0 + i);
  return f;
}

Bytes ScrambleDriverFile(Bytes f) {
  // Bytes 0..31, including the key at 16..31, are left plain. Each later byte is XORed with 0xF2,
  // with its 16-byte row number and with the key byte for its column. For example, offset 50 is
  // row 1 and uses f[18]. Since the key never changes, applying this twice gives back the plain
  // file.
  for (std::size_t at = 32; at < f.size(); ++at) {
    const std::size_t row = (at - 32) / 16;
    f[at] = static_cast<std::uint8_t>(f[at] ^ 0xF2 ^ (row & 0xFF) ^ f[16 + (at - 32) % 16]);
  }
  return f;
}

Bytes MakeDriverFile(const DriverFileSpec& spec) { return ScrambleDriverFile(MakePlainDriverFile(spec)); }

std::string_view DriverStemFor(std::string_view chipName) {
  for (const auto& row : kStems) {
    if (chipName.substr(0, row.Prefix.size()) == row.Prefix) return row.Stem;
  }
  // No matching prefix gives an empty view.
  return {};
}

Bytes MakeFirmwareFile(const FirmwareFileSpec& spec) {
  const std::size_t count = spec.Image.size();
  // The body is rounded up to whole 16-byte rows: 20 bytes give 32, and the padding is zeros.
  const std::size_t bodySize = (count + 15) / 16 * 16;
  Bytes f;
  const std::string_view magic = "NolFmWr";
  for (char c : magic) f.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ 0xF5));
  for (std::size_t i = 0; i < 8; ++i) f.push_back(i < spec.Version.size() ? static_cast<std::uint8_t>(spec.Version[i]) : 0);
  auto word = [&f](std::uint16_t v) {
    f.push_back(static_cast<std::uint8_t>(v));
    f.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Every header word is XORed with the mask word. The first word is the mask itself, and the
  // count is cut to 16 bits.
  const std::uint16_t w = spec.MaskWord;
  word(w);
  word(static_cast<std::uint16_t>(spec.EndAddress ^ w));
  word(static_cast<std::uint16_t>(0x1234 ^ w));
  word(static_cast<std::uint16_t>(0x5678 ^ w));
  word(static_cast<std::uint16_t>(count ^ w));

  std::array<std::uint8_t, 4096> key{};
  std::uint32_t x = spec.KeySeed;
  // The key bytes are bits 16..23 of each generator step, and all 3290 of them are written to the
  // file.
  for (std::size_t i = 0; i < 3290; ++i) {
    x = x * 1103515245u + 12345u;
    key[i] = static_cast<std::uint8_t>(x >> 16);
    f.push_back(key[i]);
  }
  for (std::size_t i = 0; i < bodySize; ++i) {
    const std::uint8_t plain = i < count ? spec.Image[i] : 0;
    // Pairs of bytes share key bytes. Bytes 0 and 1 use key[0] and key[1], as do bytes 2 and 3;
    // bytes 4 and 5 use key[4] and key[5].
    const std::size_t j = (4 * (i / 4)) % 4096;
    f.push_back(static_cast<std::uint8_t>(plain ^ key[j + (i % 2)]));
  }
  // The filler bytes are i * 3 modulo 256.
  for (std::size_t i = 0; i < 876; ++i) f.push_back(static_cast<std::uint8_t>(i * 3));
  std::uint32_t sum = 0;
  // The sum covers every byte written so far and is appended little-endian, outside its own sum.
  for (std::uint8_t b : f) sum += b;
  for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return f;
}

FirmwareFileSpec FirmwareSpecOf(const std::string& version, std::size_t bytes) {
  FirmwareFileSpec spec;
  spec.Version = version;
  spec.Image.resize(bytes);
  // Byte i is 13i + 1 modulo 256. The end address is 0x1000 plus the last index: 256 bytes give
  // 0x10FF, and 0 bytes give 0x1000.
  for (std::size_t i = 0; i < bytes; ++i) spec.Image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  spec.EndAddress = static_cast<std::uint16_t>(0x1000 + (bytes > 0 ? bytes - 1 : 0));
  return spec;
}

bool WriteBytesFile(const std::string& path, const Bytes& bytes) {
  // Any existing file is truncated. The result is false if the open or the write fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace qx::sim
