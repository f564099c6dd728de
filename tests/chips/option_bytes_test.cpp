/*
 * Tests the editors that turn an option-byte image into dialog controls and back. For each family,
 * a ControlsFromImage function fills a control struct from OptionBytes. A Write function puts
 * edited controls back into OptionImage and sets or keeps OptionsChanged. Each test starts from
 * the image a family select leaves, then edits controls or bytes and writes them. It compares
 * exact bytes and the flag, and ExpectOnlyChanged shows that no byte outside the family's area
 * moved. The AC78 writers check every text field first and change nothing when one is bad,
 * reporting the first bad field's index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/chips/ChipTestSupport.h"
#include "chips/AC784xOptionBytes.h"
#include "chips/AC78xOptionBytes.h"
#include "chips/AucuConfigBytes.h"
#include "chips/ChipSelect.h"
#include "chips/LcmpOptionBytes.h"
#include "chips/SilergyProtection.h"
#include "chips/Spd117xConfigBytes.h"

namespace qx {
namespace {

// The option bytes of a chip as its family select leaves them.
std::unique_ptr<OptionBytes> WithDefaults(Maker maker, std::string_view name) {
  auto m = test::FreshModel();
  SelectChip(*m, IndexOf(maker), name, 0);
  // The returned object is separate from the model, so m can go out of scope.
  return std::make_unique<OptionBytes>(OptionBytesOf(*m));
}

// Copies count bytes starting at at; callers keep at + count within OptionImageSize.
std::vector<u8> Bytes(const OptionBytes& m, std::size_t at, std::size_t count) {
  return {m.OptionImage.begin() + static_cast<std::ptrdiff_t>(at),
          m.OptionImage.begin() + static_cast<std::ptrdiff_t>(at + count)};
}

// Every option image byte outside [first, last] is as it was.
void ExpectOnlyChanged(const OptionBytes& m, const std::array<u8, OptionImageSize>& before,
                       std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
  // The ranges are inclusive pairs, so {{0, 127}} lets bytes 0 through 127 change.
  for (std::size_t i = 0; i < OptionImageSize; ++i) {
    bool inside = false;
    for (const auto& [first, last] : ranges) inside = inside || (first <= i && i <= last);
    if (!inside) {
      // ASSERT leaves this helper at the first unexpected byte, so each call reports at most one.
      ASSERT_EQ(m.OptionImage[i], before[i]) << "byte " << i;
    }
  }
}

// ---- AC7801x / AC781x ----

TEST(AC78xOptions, DefaultsShowUnprotectedAndRoundTripUnchanged) {
  // Runs with the flag off and on, to show that an unchanged write leaves it as it was.
  for (const u8 flag : {u8{0}, u8{1}}) {
    auto m = WithDefaults(Maker::AutoChip, "AC78013xDxx");
    m->OptionsChanged = flag;
    const auto before = m->OptionImage;
    const AC78xOptionControls c = AC78xControlsFromImage(*m);
    EXPECT_EQ(c.RopEntry, 0);
    EXPECT_EQ(c.WdtEntry, 0);
    // Each text field shows its erased word as 0xFFFF.
    for (const auto& w : c.Words) EXPECT_EQ(w, "0xFFFF");
    EXPECT_FALSE(WriteAC78xOptions(c, *m).has_value());
    EXPECT_EQ(m->OptionImage, before);
    EXPECT_EQ(m->OptionsChanged, flag);  // OK never clears the flag
  }
}

TEST(AC78xOptions, DesignedEditsWriteValueAndComplement) {
  struct Case {
    const char* what;
    std::function<void(AC78xOptionControls&)> edit;
    std::size_t at;
    std::vector<u8> bytes;
    u8 changed;
  };
  // Word fields are stored as low byte, high byte, then the complement of each: 0x1234 gives 34 12
  // CB ED, at 8 + 4 * index for fields 0 to 3 and at 40 and 44 for fields 4 and 5. The level and
  // watchdog entries store their byte, 0xFF, its complement, 0xFF, so watchdog on gives 33 FF CC
  // FF. Decimal, 0x and $ forms are accepted, only the low 16 bits are kept, and a word of 0xFFFF
  // stays four 0xFF bytes and leaves the flag at 0.
  const Case cases[] = {
      {"level 1", [](auto& c) { c.RopEntry = 1; }, 0, {0x00, 0xFF, 0xFF, 0xFF}, 1},
      {"watchdog on", [](auto& c) { c.WdtEntry = 1; }, 4, {0x33, 0xFF, 0xCC, 0xFF}, 1},
      {"ERP0 0x1234", [](auto& c) { c.Words[0] = "0x1234"; }, 8, {0x34, 0x12, 0xCB, 0xED}, 1},
      {"ERP3 decimal", [](auto& c) { c.Words[3] = "4660"; }, 20, {0x34, 0x12, 0xCB, 0xED}, 1},
      {"USER1 $-form", [](auto& c) { c.Words[5] = "$00AB"; }, 44, {0xAB, 0x00, 0x54, 0xFF}, 1},
      {"USER0 low 16 bits erased", [](auto& c) { c.Words[4] = "0x1FFFF"; }, 40, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto m = WithDefaults(Maker::AutoChip, "AC78013xDxx");
    AC78xOptionControls c = AC78xControlsFromImage(*m);
    k.edit(c);
    EXPECT_FALSE(WriteAC78xOptions(c, *m).has_value());
    EXPECT_EQ(Bytes(*m, k.at, 4), k.bytes);
    EXPECT_EQ(m->OptionsChanged, k.changed);
    // And it opens again on what was written.
    const AC78xOptionControls back = AC78xControlsFromImage(*m);
    EXPECT_EQ(back.RopEntry, c.RopEntry);
    EXPECT_EQ(back.WdtEntry, c.WdtEntry);
  }
}

TEST(AC78xOptions, RewritesTheFirst128BytesOnly) {
  auto m = WithDefaults(Maker::AutoChip, "AC78013xDxx");
  // Filling with 0x5A shows every rewritten byte. The whole first 128 bytes are rewritten, and the
  // gaps at 24 to 39 and 48 to 127 become 0xFF.
  m->OptionImage.fill(0x5A);
  const auto before = m->OptionImage;
  // Default-constructed controls mean level 0 and watchdog off, which is what bytes 0 to 7 show.
  AC78xOptionControls c;
  c.Words.fill("0xFFFF");
  c.Words[1] = "0xBEEF";
  EXPECT_FALSE(WriteAC78xOptions(c, *m).has_value());
  EXPECT_EQ(Bytes(*m, 0, 16), (std::vector<u8>{0xAC, 0xFF, 0x53, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                               0xEF, 0xBE, 0x10, 0x41}));
  EXPECT_EQ(Bytes(*m, 24, 16), std::vector<u8>(16, 0xFF));
  EXPECT_EQ(Bytes(*m, 48, 80), std::vector<u8>(80, 0xFF));
  ExpectOnlyChanged(*m, before, {{0, 127}});
}

TEST(AC78xOptions, ABadFieldChangesNothingAndNamesTheField) {
  auto m = WithDefaults(Maker::AutoChip, "AC78013xDxx");
  const auto before = m->OptionImage;
  AC78xOptionControls c = AC78xControlsFromImage(*m);
  // Good and bad edits are mixed. The valid level and field 0 must not be written either, and the
  // error names field 2, the first bad one, rather than field 5.
  c.RopEntry = 1;
  c.Words[0] = "0x1234";
  c.Words[2] = "0x12G4";
  c.Words[5] = "junk";
  const auto error = WriteAC78xOptions(c, *m);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Field, 2u);
  EXPECT_EQ(error->Message, "'0x12G4' is not a valid integer value");
  EXPECT_EQ(m->OptionImage, before);
  EXPECT_EQ(m->OptionsChanged, 0);
}

TEST(AC78xOptions, PanelsAndControlsShowTheOptionWords) {
  EXPECT_EQ(AC78xRopWord(0), 0xFFAC);
  EXPECT_EQ(AC78xRopWord(1), 0xFF00);
  EXPECT_EQ(AC78xWdtWord(0), 0xFFFF);
  EXPECT_EQ(AC78xWdtWord(1), 0xFF33);
  auto m = WithDefaults(Maker::AutoChip, "AC78013xDxx");
  m->OptionImage[1] = 0x00;  // 0x00AC is not level 0
  // Byte 5 off 0xFF makes the watchdog word 0x12FF, which opens as watchdog on.
  m->OptionImage[5] = 0x12;
  // Fields are read low byte first: bytes 0B A0 show as 0xA00B.
  m->OptionImage[40] = 0x0B;
  m->OptionImage[41] = 0xA0;
  const AC78xOptionControls c = AC78xControlsFromImage(*m);
  EXPECT_EQ(c.RopEntry, 1);
  EXPECT_EQ(c.WdtEntry, 1);
  EXPECT_EQ(c.Words[4], "0xA00B");
}

// ---- AC7840x ----

TEST(AC784xOptions, DefaultsRoundTripAndClearTheFlag) {
  auto m = WithDefaults(Maker::AutoChip, "AC78409xGxx");
  // Unlike the AC78 writer, this writer clears a set flag on an unchanged write.
  m->OptionsChanged = 1;
  const auto before = m->OptionImage;
  const AC784xOptionControls c = AC784xControlsFromImage(*m);
  EXPECT_FALSE(c.ReadProtect);
  EXPECT_EQ(c.Fields, (std::array<std::string, 3>{"0xFFFF", "0xFFFF", "0xFF"}));
  EXPECT_FALSE(WriteAC784xOptions(c, *m).has_value());
  EXPECT_EQ(m->OptionImage, before);
  EXPECT_EQ(m->OptionsChanged, 0);
}

TEST(AC784xOptions, ReadProtectionShownUnlessBothLowBitsSet) {
  // Byte 16 opens ticked when either of its two low bits is clear. Writing normalises it to 0xFC
  // when ticked or 0xFF when clear, so 0x03 becomes 0xFF.
  for (const auto& [byte, ticked] : {std::pair{u8{0xFE}, true}, std::pair{u8{0xFD}, true}, std::pair{u8{0xFC}, true},
                                     std::pair{u8{0xFF}, false}, std::pair{u8{0x03}, false}}) {
    auto m = WithDefaults(Maker::AutoChip, "AC78409xGxx");
    m->OptionImage[16] = byte;
    const AC784xOptionControls c = AC784xControlsFromImage(*m);
    EXPECT_EQ(c.ReadProtect, ticked) << int{byte};
    EXPECT_FALSE(WriteAC784xOptions(c, *m).has_value());
    EXPECT_EQ(m->OptionImage[16], ticked ? 0xFC : 0xFF);
    // The flag follows the tick alone, since the other fields write back unchanged.
    EXPECT_EQ(m->OptionsChanged, ticked ? 1 : 0);
  }
}

TEST(AC784xOptions, WritesSixBytesWithoutComplements) {
  auto m = WithDefaults(Maker::AutoChip, "AC78409xGxx");
  m->OptionImage.fill(0x5A);
  const auto before = m->OptionImage;
  AC784xOptionControls c;
  // Values too large for a field are cut to its width. 0x12345 stores 45 23, and 0x1FE stores FE
  // in the one-byte third field, which then reopens as 0xFE.
  c.Fields = {"0x12345", "0x00FF", "0x1FE"};
  EXPECT_FALSE(WriteAC784xOptions(c, *m).has_value());
  EXPECT_EQ(m->OptionImage[16], 0xFF);
  EXPECT_EQ(Bytes(*m, 128, 5), (std::vector<u8>{0x45, 0x23, 0xFF, 0x00, 0xFE}));
  EXPECT_EQ(m->OptionsChanged, 1);
  ExpectOnlyChanged(*m, before, {{16, 16}, {128, 132}});
  EXPECT_EQ(AC784xControlsFromImage(*m).Fields, (std::array<std::string, 3>{"0x2345", "0x00FF", "0xFE"}));
}

TEST(AC784xOptions, ABadFieldChangesNothing) {
  auto m = WithDefaults(Maker::AutoChip, "AC78409xGxx");
  // Flag set beforehand so the test can see a failed write leave it alone.
  m->OptionsChanged = 1;
  const auto before = m->OptionImage;
  AC784xOptionControls c;
  c.ReadProtect = true;
  c.Fields = {"0x0000", "0xFFFF", "0xZZ"};
  const auto error = WriteAC784xOptions(c, *m);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Field, 2u);
  EXPECT_EQ(error->Message, "'0xZZ' is not a valid integer value");
  EXPECT_EQ(m->OptionImage, before);
  EXPECT_EQ(m->OptionsChanged, 1);
}

// ---- AUCU ----

TEST(AucuConfig, DefaultsOpenClearAndRoundTripWithTheFlagSet) {
  auto m = WithDefaults(Maker::Aucu, "AU301LDF51xx");
  const auto before = m->OptionImage;
  const AucuConfigControls c = AucuControlsFromImage(*m);
  EXPECT_FALSE(c.LifeCycle || c.NoUart0 || c.NoUart1 || c.NoUart2 || c.NoJtag || c.NoUart0Boot || c.LockRgn1);
  WriteAucuConfig(c, *m);
  EXPECT_EQ(m->OptionImage, before);
  // The AUCU write sets the flag even when no byte changes.
  EXPECT_EQ(m->OptionsChanged, 1);
}

TEST(AucuConfig, TickedBoxesClearTheirBits) {
  struct Case {
    const char* what;
    std::function<void(AucuConfigControls&)> tick;
    std::size_t at;
    u8 byte;
  };
  // Each box clears one bit of an erased byte. Life cycle is bit 0 of byte 0, and UART0 to UART2
  // are bits 0 to 2 of byte 16, so UART0 with UART2 gives 0xFA. UART0 boot is bit 0 of byte 24.
  const Case cases[] = {
      {"life cycle", [](auto& c) { c.LifeCycle = true; }, 0, 0xFE},
      {"UART1 only", [](auto& c) { c.NoUart1 = true; }, 16, 0xFD},
      {"all three UARTs", [](auto& c) { c.NoUart0 = c.NoUart1 = c.NoUart2 = true; }, 16, 0xF8},
      {"UART0 and UART2", [](auto& c) { c.NoUart0 = c.NoUart2 = true; }, 16, 0xFA},
      {"UART0 boot", [](auto& c) { c.NoUart0Boot = true; }, 24, 0xFE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto m = WithDefaults(Maker::Aucu, "AU301LDF51xx");
    // With 0x5A everywhere, the expected bytes show each written byte is rebuilt from 0xFF rather
    // than from what the image held.
    m->OptionImage.fill(0x5A);
    const auto before = m->OptionImage;
    AucuConfigControls c;
    k.tick(c);
    WriteAucuConfig(c, *m);
    EXPECT_EQ(m->OptionImage[k.at], k.byte);
    ExpectOnlyChanged(*m, before, {{0, 0}, {16, 16}, {20, 20}, {24, 24}, {32, 32}});
  }
}

TEST(AucuConfig, LockedBoxesShowTheImageButOkWritesErased) {
  auto m = WithDefaults(Maker::Aucu, "AU301LDF51xx");
  // Bytes 20 and 32 open as ticked boxes, yet the write below puts both back to 0xFF.
  m->OptionImage[20] = 0xFE;
  m->OptionImage[32] = 0x00;
  AucuConfigControls c = AucuControlsFromImage(*m);
  EXPECT_TRUE(c.NoJtag);
  EXPECT_TRUE(c.LockRgn1);
  WriteAucuConfig(c, *m);
  EXPECT_EQ(m->OptionImage[20], 0xFF);
  EXPECT_EQ(m->OptionImage[32], 0xFF);
}

// ---- LCM ----

TEST(LcmpOptions, DefaultsOpenAsDesignedAndRoundTrip) {
  auto m = WithDefaults(Maker::Lcm, "LCM32F037K8xx");
  const auto before = m->OptionImage;
  const LcmpOptionControls c = LcmpControlsFromImage(*m);
  EXPECT_EQ(c.User, (std::array<int, 4>{1, 1, 0, 1}));  // nBOOT0 1, nBOOT1 1, BOOT_SEL 0, software watchdog
  EXPECT_EQ(c.Data, (std::array<i32, 3>{255, 255, 255}));
  for (const auto& reg : c.WriteProtect) {
    for (const bool ticked : reg) EXPECT_FALSE(ticked);
  }
  for (const int entry : c.ReadProtect) EXPECT_EQ(entry, 1);  // 0x00: protection enabled
  WriteLcmpOptions(c, *m);
  EXPECT_EQ(m->OptionImage, before);
  EXPECT_EQ(m->OptionsChanged, 1);  // the read-protection bytes are not 0xAA
}

TEST(LcmpOptions, DesignedEditsAndTheFlag) {
  struct Case {
    const char* what;
    std::function<void(LcmpOptionControls&)> edit;
    std::size_t at;
    std::vector<u8> bytes;
    u8 changed;
  };
  // Twelve read-protection pairs of 0xAA then 0x55: bytes 16 to 39 with protection off.
  std::vector<u8> aa55;
  for (int i = 0; i < 12; ++i) aa55.insert(aa55.end(), {0xAA, 0x55});
  // Each case starts from the defaults with read protection off everywhere.
  const Case cases[] = {
      {"no read protection", [](auto&) {}, 16, aa55, 0},
      {"WRP0 bit 0", [](auto& c) { c.WriteProtect[0][0] = true; }, 8, {0xFE, 0x01}, 1},
      {"WRP3 bit 7", [](auto& c) { c.WriteProtect[3][7] = true; }, 14, {0x7F, 0x80}, 1},
      {"data 256", [](auto& c) { c.Data[0] = 256; }, 2, {0x00, 0xFF}, 1},
      {"data 18", [](auto& c) { c.Data[2] = 18; }, 6, {0x12, 0xED}, 1},
      {"hardware watchdog", [](auto& c) { c.User[3] = 0; }, 0, {0xF3, 0x0C}, 1},
      {"RDP11 on", [](auto& c) { c.ReadProtect[11] = 1; }, 38, {0x00, 0xFF}, 1},
  };
  // Each pair is value then complement. Write-protect bytes sit at 8 + 2 * register, and a ticked
  // bit is cleared (bit 7 of WRP3 gives 0x7F at 14). Data bytes sit at 2, 4 and 6 and keep the low
  // 8 bits, so 256 gives 0x00. Read-protection entry 1 writes 0x00 at 16 + 2 * index, so RDP11
  // lands at 38. Only the unedited case leaves the flag 0.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto m = WithDefaults(Maker::Lcm, "LCM32F037K8xx");
    const auto before = m->OptionImage;
    LcmpOptionControls c = LcmpControlsFromImage(*m);
    // Turns read protection off so each case sees only the bytes and flag of its own edit.
    c.ReadProtect.fill(0);
    k.edit(c);
    WriteLcmpOptions(c, *m);
    EXPECT_EQ(Bytes(*m, k.at, k.bytes.size()), k.bytes);
    EXPECT_EQ(m->OptionsChanged, k.changed);
    // After any write, every pair in the block is a value and its complement.
    for (std::size_t i = 0; i < LcmpOptionBytes; i += 2) {
      EXPECT_EQ(m->OptionImage[i + 1], static_cast<u8>(~m->OptionImage[i])) << i;
    }
    ExpectOnlyChanged(*m, before, {{0, 39}});  // the copy at 256 is left alone
  }
}

TEST(LcmpOptions, UserKeepsItsHighBitsAndSetsTheFlagOffItsDefault) {
  auto m = WithDefaults(Maker::Lcm, "LCM32F037K8xx");
  // 0x5F has bit 2 set, so BOOT_SEL opens as 1. Clearing it gives 0x5B, and the upper bits 0x50
  // are kept.
  m->OptionImage[0] = 0x5F;
  LcmpOptionControls c = LcmpControlsFromImage(*m);
  EXPECT_EQ(c.User, (std::array<int, 4>{1, 1, 1, 1}));
  c.User[2] = 0;
  c.ReadProtect.fill(0);
  WriteLcmpOptions(c, *m);
  EXPECT_EQ(m->OptionImage[0], 0x5B);
  // Read protection is off here, so the flag comes from the user byte.
  EXPECT_EQ(m->OptionsChanged, 1);
}

// ---- Silergy ----

TEST(SilergyProtection, TwoBoxesGiveProtectBitsAndTheFlag) {
  struct Case {
    bool swd, cpu;
    u8 bits, changed;
  };
  // Bit 0 of ProtectBits comes from the SWD box and bit 1 from the CPU box; the flag is set when
  // either box is ticked.
  for (const Case& k :
       {Case{true, true, 3, 1}, Case{false, false, 0, 0}, Case{true, false, 1, 1}, Case{false, true, 2, 1}}) {
    auto m = WithDefaults(Maker::Silergy, "SA32B16xx");
    // 0xFC leaves both low bits clear, so both boxes open unticked despite the upper bits.
    m->ProtectBits = 0xFC;
    // The flag starts at the opposite value so each case proves the write set it.
    m->OptionsChanged = 1 - k.changed;
    const auto before = m->OptionImage;
    EXPECT_FALSE(SilergyControlsFromChip(*m).NoSwdRead || SilergyControlsFromChip(*m).NoCpuRead);
    WriteSilergyProtection({k.swd, k.cpu}, *m);
    EXPECT_EQ(m->ProtectBits, k.bits);
    EXPECT_EQ(m->OptionsChanged, k.changed);
    // The setting lives only in ProtectBits; the image is untouched.
    EXPECT_EQ(m->OptionImage, before);
    const auto back = SilergyControlsFromChip(*m);
    EXPECT_EQ(back.NoSwdRead, k.swd);
    EXPECT_EQ(back.NoCpuRead, k.cpu);
  }
}

// ---- SPD117x ----

TEST(Spd117xConfig, DefaultsRoundTripAndBoxesWriteTheirWords) {
  auto m = WithDefaults(Maker::Spintrol, "SPD1176API56");
  const auto defaults = m->OptionImage;
  const Spd117xConfigControls c = Spd117xControlsFromImage(*m);
  EXPECT_FALSE(c.LockDebug || c.StartWatchdog);
  WriteSpd117xConfig(c, *m);
  EXPECT_EQ(m->OptionImage, defaults);

  for (const u8 flag : {u8{0}, u8{1}}) {
    // Ticking both boxes rewrites the whole image: 0x55 over bytes 0 to 3, 0x33 over 4 to 7, and
    // 0xFF beyond, whatever was there before. The flag is never touched.
    m->OptionImage.fill(0x12);
    m->OptionsChanged = flag;
    WriteSpd117xConfig({true, true}, *m);
    EXPECT_EQ(Bytes(*m, 0, 8), (std::vector<u8>{0x55, 0x55, 0x55, 0x55, 0x33, 0x33, 0x33, 0x33}));
    EXPECT_EQ(Bytes(*m, 8, OptionImageSize - 8), std::vector<u8>(OptionImageSize - 8, 0xFF));
    EXPECT_EQ(m->OptionsChanged, flag);
    m->OptionImage.fill(0x12);
    // With both boxes clear, the write restores exactly the image the family select left.
    WriteSpd117xConfig({false, false}, *m);
    EXPECT_EQ(m->OptionImage, defaults);
    EXPECT_EQ(m->OptionsChanged, flag);
  }
}

TEST(Spd117xConfig, AnyNonErasedByteTicksTheBox) {
  auto m = WithDefaults(Maker::Spintrol, "SPD1176API56");
  // One byte off 0xFF among the first four ticks LockDebug; bytes 4 to 7 tick StartWatchdog the
  // same way.
  m->OptionImage[3] = 0xFE;
  EXPECT_TRUE(Spd117xControlsFromImage(*m).LockDebug);
  EXPECT_FALSE(Spd117xControlsFromImage(*m).StartWatchdog);
  m->OptionImage[4] = 0x00;
  EXPECT_TRUE(Spd117xControlsFromImage(*m).StartWatchdog);
}

}  // namespace
}  // namespace qx
