// Object files made by objcopy and srec_cat load byte-exact, and files our writers save
// convert back to the same bytes with objcopy.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <ostream>
#include <sstream>

#include "tests/images/ObjectFileFixture.h"
#include "images/IntelHexFile.h"
#include "images/SRecordFile.h"

namespace qx {
namespace {

// Selects which loader and saver a case uses: Intel HEX or Motorola S-record.
enum class Format { Hex, SRec };

struct ToolCase {
  const char* name;
  const char* tool;
  const char* command;  // %IN, %OUT, %ADDR are replaced
  Format format;
  u32 mainStart;
  u32 offset;  // of the file's first byte in the main window
  // The number of random bytes the tool converts.
  std::size_t size;
};
// Cases print as their name, not as their bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// Builds a test chip whose main window starts at mainStart and spans test::kMainSize bytes. When
// the fixture's data-flash start falls inside that span, both data-flash ends are set to NoWindow,
// dropping that window where the main window covers it.
std::unique_ptr<ChipModel> ChipAt(u32 mainStart) {
  auto chip = test::MakeChip();
  chip->Params.MainFlashStart = mainStart;
  chip->Params.MainFlashEnd = mainStart + test::kMainSize - 1;
  if (mainStart < test::kEepStart && test::kEepStart <= chip->Params.MainFlashEnd) {
    chip->Params.EepStart = chip->Params.EepEnd = NoWindow;
  }
  return chip;
}

class MadeByTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(MadeByTool, LoadsByteExact) {
  const ToolCase& c = GetParam();
  QX_NEED_TOOL(c.tool);
  test::TempDir dir;
  // Seeding with the size gives each case its own repeatable data.
  const auto data = test::RandomBytes(c.size, static_cast<unsigned>(c.size));
  test::WriteFile(dir.File("in.bin"), data);
  // This is the absolute address of the first byte, e.g. 0x08000000 + 0x1234 = 0x08001234 for the
  // objcopy cases; the tool places the data there, and the loader must map it back to image offset
  // 0x1234.
  const u32 addr = c.mainStart + c.offset;
  ASSERT_EQ(test::Run(test::ToolCommand(c.command, dir.File("in.bin"), dir.File("out.obj"), addr)), 0) << c.command;

  auto chip = ChipAt(c.mainStart);
  test::RecordingOperator op;
  u32 start = 0, end = 0, sum = 0;
  // The loader returns the lowest and highest addresses loaded and the byte sum through its
  // reference arguments; Complete() must hold for a file loaded whole.
  const bool done = (c.format == Format::Hex ? LoadIntelHexFile(*chip, dir.File("out.obj"), start, end, sum, op)
                                             : LoadSRecordFile(*chip, dir.File("out.obj"), start, end, sum, op))
                        .Complete();
  EXPECT_TRUE(done);
  // gtest evaluates the streamed message only on failure, so front() is reached only when messages
  // is non-empty.
  EXPECT_TRUE(op.messages.empty()) << op.messages.front().text;
  EXPECT_EQ(start, addr);
  EXPECT_EQ(end, addr + c.size - 1);
  // The expected sum is the plain total of the data bytes, accumulated from 0u as an unsigned
  // value.
  EXPECT_EQ(sum, std::accumulate(data.begin(), data.end(), 0u));
  const auto image = std::span<const u8>(chip->MainFlashImage);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + c.offset));
  // The bytes just before and just after the data must still read 0xFF, so the loader wrote
  // nothing outside the file's range; the check before the data is skipped when offset is 0.
  if (c.offset > 0) {
    EXPECT_EQ(image[c.offset - 1], 0xFF);
  }
  EXPECT_EQ(image[c.offset + c.size], 0xFF);
}

// The cases span both tools and several address widths: objcopy_srec_s1 ends at 0x100 + 0xE000 - 1
// = 0xE0FF and srec_cat_intel_16bit at 0x10 + 0xE001 - 1 = 0xE010, both under 64 KiB; srec_cat_s28
// stays within 24 bits. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Tools, MadeByTool,
    ::testing::Values(
        ToolCase{"objcopy_ihex", "objcopy", "objcopy -I binary -O ihex --change-addresses=%ADDR %IN %OUT",
                 Format::Hex, 0x08000000, 0x1234, 0x23457},
        ToolCase{"objcopy_srec", "objcopy", "objcopy -I binary -O srec --change-addresses=%ADDR %IN %OUT",
                 Format::SRec, 0x08000000, 0x1234, 0x23457},
        ToolCase{"objcopy_srec_s1", "objcopy",
                 "objcopy -I binary -O srec --change-addresses=%ADDR %IN %OUT", Format::SRec, 0, 0x100, 0xE000},
        ToolCase{"srec_cat_intel", "srec_cat", "srec_cat %IN -binary -offset %ADDR -o %OUT -intel", Format::Hex,
                 0x08000000, 0x10, 0x30001},
        ToolCase{"srec_cat_intel_16bit", "srec_cat",
                 "srec_cat %IN -binary -offset %ADDR -o %OUT -intel -address-length=2", Format::Hex, 0, 0x10, 0xE001},
        ToolCase{"srec_cat_s37", "srec_cat", "srec_cat %IN -binary -offset %ADDR -o %OUT -motorola", Format::SRec,
                 0x08000000, 0x7, 0x12345},
        ToolCase{"srec_cat_s28", "srec_cat", "srec_cat %IN -binary -offset %ADDR -o %OUT -motorola -address-length=3",
                 Format::SRec, 0x00100000, 0x7, 0x12345}),
    [](const auto& p) { return std::string(p.param.name); });

// A boot part and an application part, each made by srec_cat with its own header, count
// and termination, joined with cat: the file loads as srec_cat reads the two parts, and a
// part whose count disagrees with its own records is refused.
TEST(JoinedSRecordParts, LoadByteExactAndEachCountHoldsForItsPart) {
  QX_NEED_TOOL("srec_cat");
  struct Part {
    u32 offset;
    std::size_t size;
  };
  // Two parts with a gap between them: 0x10 to 0x1243 and 0x4000 to 0x6344, relative to mainStart.
  const Part parts[] = {{0x10, 0x1234}, {0x4000, 0x2345}};
  const struct {
    const char* name;
    const char* addressLength;
    u32 mainStart;
  } kinds[] = {{"S19", "2", 0}, {"S37", "4", 0x08000000}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    test::TempDir dir;
    std::string joined, reference;
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < std::size(parts); ++k) {
      const std::string bin = dir.File("part" + std::to_string(k) + ".bin");
      const std::string srec = dir.File("part" + std::to_string(k) + ".srec");
      test::WriteFile(bin, test::RandomBytes(parts[k].size, static_cast<unsigned>(k + 1)));
      const u32 addr = kind.mainStart + parts[k].offset;
      // Each part is a complete file of its own, with its own S0 header, S5 count and, because an
      // execution start address is given, its own termination record.
      ASSERT_EQ(test::Run(test::ToolCommand(std::string("srec_cat %IN -binary -offset %ADDR -o %OUT -motorola "
                                                        "-address-length=") +
                                                kind.addressLength + " -execution-start-address=%ADDR",
                                            bin, srec, addr)),
                0);
      const std::vector<u8> bytes = test::ReadFile(srec);
      texts.emplace_back(bytes.begin(), bytes.end());
      // Checks that each part has the header, count and termination the join relies on; '0' + 11 -
      // 2 gives '9', and '0' + 11 - 4 gives '7'.
      ASSERT_TRUE(texts.back().starts_with("S0")) << texts.back();
      ASSERT_NE(texts.back().find("\nS5"), std::string::npos) << texts.back();
      ASSERT_NE(texts.back().find(std::string("\nS") + static_cast<char>('0' + 11 - std::stoi(kind.addressLength))),
                std::string::npos)
          << texts.back();
      joined += texts.back();
      // Collects each part file so that srec_cat can read them together as the reference.
      reference += " " + srec + " -motorola";
    }
    test::WriteText(dir.File("joined.srec"), joined);
    const u32 first = kind.mainStart + parts[0].offset;
    // One past the last byte of the second part: mainStart + 0x4000 + 0x2345 = mainStart + 0x6345.
    const u32 end = kind.mainStart + parts[1].offset + static_cast<u32>(parts[1].size);
    // The parts together (in parentheses: srec_cat's filters bind to the input before them).
    ASSERT_EQ(test::Run(test::ToolCommand("srec_cat '('" + reference + " ')' -fill 0xFF %ADDR " + std::to_string(end) +
                                              " -offset -%ADDR -o %OUT -binary",
                                          "", dir.File("reference.bin"), first)),
              0);
    // srec_cat fills the gap with 0xFF and shifts the result down by first, so the reference holds
    // end - first = 0x6335 bytes starting at the first part.
    const std::vector<u8> expected = test::ReadFile(dir.File("reference.bin"));
    ASSERT_EQ(expected.size(), end - first);

    auto chip = ChipAt(kind.mainStart);
    test::RecordingOperator op;
    u32 start = 0, last = 0, sum = 0;
    // The joined file holds two headers, two counts and two termination records, yet it must load
    // as one image spanning both parts.
    const ObjectReadResult read = LoadSRecordFile(*chip, dir.File("joined.srec"), start, last, sum, op);
    EXPECT_TRUE(read.Complete());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(start, first);
    EXPECT_EQ(last, end - 1);
    // Compares the whole span from the first part's offset, gap included, against the reference.
    const auto image = std::span<const u8>(chip->MainFlashImage).subspan(parts[0].offset, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin()));

    // The second part's count one more than its records, its checksum made to agree.
    std::string wrong = texts[1];
    // at points at the 'S' of the second part's S5 line. The count's hex digits follow the four
    // characters "S503" and precede the two checksum digits, hence the length eol - at - 6. For
    // example, S5030123D8 gives 0123, so count becomes 0x124.
    const std::size_t at = wrong.find("\nS5") + 1;
    const std::size_t eol = wrong.find_first_of("\r\n", at);
    const u32 count = static_cast<u32>(std::stoul(wrong.substr(at + 4, eol - at - 6), nullptr, 16)) + 1;
    char record[16];
    // The checksum is the ones' complement of the low byte of the sum of the length byte 3 and the
    // two count bytes. For count 0x124, ~(3 + 0x01 + 0x124) & 0xFF = 0xD7, so only the count
    // itself can be objected to.
    std::snprintf(record, sizeof record, "S503%04X%02X", count,
                  static_cast<unsigned>(~(3 + (count >> 8) + count) & 0xFF));
    wrong.replace(at, eol - at, record);
    // The first part stays intact, so a refusal can only come from the second part's own count.
    test::WriteText(dir.File("wrong.srec"), texts[0] + wrong);
    // A fresh chip, so the refused load does not start from the image of the successful one.
    chip = ChipAt(kind.mainStart);
    const ObjectReadResult refused = LoadSRecordFile(*chip, dir.File("wrong.srec"), start, last, sum, op);
    EXPECT_TRUE(refused.Refused());
    // The result reports the count the second part declares and the records actually counted in
    // it, which is one fewer.
    EXPECT_TRUE(refused.CountMismatch);
    EXPECT_EQ(refused.DeclaredCount, count);
    EXPECT_EQ(refused.CountedRecords, count - 1);
  }
}

// A saved range: where it starts in the main window (by offset) and how many bytes it has.
struct SaveCase {
  const char* name;
  Format format;
  u32 mainStart;
  u32 offset;
  std::size_t size;
};
// Cases print as their name, not as their bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ConvertedBackByObjcopy : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ConvertedBackByObjcopy, SameBytes) {
  const SaveCase& c = GetParam();
  QX_NEED_TOOL("objcopy");
  test::TempDir dir;
  auto chip = ChipAt(c.mainStart);
  const auto data = test::RandomBytes(c.size, 99);
  // The data goes into the image at offset, and the save covers exactly first to last. objcopy's
  // binary output starts at the lowest address in the file, so it must equal the data byte for
  // byte.
  std::copy(data.begin(), data.end(), chip->MainFlashImage.begin() + c.offset);
  const u32 first = c.mainStart + c.offset;
  const u32 last = first + static_cast<u32>(c.size) - 1;
  if (c.format == Format::Hex) {
    SaveIntelHexFile(*chip, dir.File("ours.obj"), first, last);
  } else {
    SaveSRecordFile(*chip, dir.File("ours.obj"), first, last);
  }
  const char* input = c.format == Format::Hex ? "ihex" : "srec";
  ASSERT_EQ(test::Run(std::string("objcopy -I ") + input + " -O binary " + dir.File("ours.obj") + " " +
                      dir.File("back.bin")),
            0);
  EXPECT_EQ(test::ReadFile(dir.File("back.bin")), data);
}

// hex16 ends at 0x3 + 0xFFF0 - 1 = 0xFFF2, under 64 KiB; hex32_aligned covers two whole 64 KiB
// segments from 0x08000000; s2 ends at 0x00100000 + 0x11 + 0x10001 - 1 = 0x110011, within 24 bits.
INSTANTIATE_TEST_SUITE_P(Writers, ConvertedBackByObjcopy,
                         ::testing::Values(SaveCase{"hex32", Format::Hex, 0x08000000, 0x1234, 0x23457},
                                           SaveCase{"hex32_aligned", Format::Hex, 0x08000000, 0, 0x20000},
                                           SaveCase{"hex16", Format::Hex, 0, 0x3, 0xFFF0},
                                           SaveCase{"s1", Format::SRec, 0, 0x3, 0xFFF0},
                                           SaveCase{"s2", Format::SRec, 0x00100000, 0x11, 0x10001},
                                           SaveCase{"s3", Format::SRec, 0x08000000, 0x1234, 0x23457}),
                         [](const auto& p) { return std::string(p.param.name); });

// What objcopy reads from an Intel HEX file: each byte at its address, from the S3 records
// it converts the file into.
std::map<u32, u8> ObjcopyReading(const test::TempDir& dir, const std::string& hexFile) {
  const std::string s3 = dir.File("read-by-objcopy.s3");
  // --srec-forceS3 makes every data record an S3 with a 32-bit address, so the single parser below
  // reads any saved file.
  EXPECT_EQ(test::Run("objcopy -I ihex -O srec --srec-forceS3 " + hexFile + " " + s3), 0);
  std::map<u32, u8> bytes;
  const auto hex = [](const std::string& line, std::size_t at, std::size_t digits) {
    return static_cast<u32>(std::stoul(line.substr(at, digits), nullptr, 16));
  };
  std::istringstream lines(test::ReadText(s3));
  for (std::string line; std::getline(lines, line);) {
    // Only S3 data records carry bytes; the header, count and end records are skipped.
    if (line.rfind("S3", 0) != 0) continue;
    // An S3 line is "S3", two count digits, eight address digits, the data, then two check digits.
    // The count covers four address bytes and one check byte, so a line with count 0x15 holds 0x15
    // - 5 = 16 data bytes starting at character 12.
    const u32 count = hex(line, 2, 2);  // address, data and check
    const u32 address = hex(line, 4, 8);
    // Bytes are keyed by address, so a byte placed at a wrong address shows up as an extra or
    // changed entry.
    for (u32 i = 0; i + 5 < count; ++i) bytes[address + i] = static_cast<u8>(hex(line, 12 + 2 * i, 2));
  }
  return bytes;
}

// Saves whose records meet the 64 KiB boundaries in every way: objcopy reads every byte at
// its own address and nothing else.
TEST(HexSavesAcrossBoundaries, ObjcopyReadsEachByteAtItsAddress) {
  QX_NEED_TOOL("objcopy");
  // Each case starts at, ends at or crosses a 64 KiB boundary. For example, the cut-short record
  // starts at 0x0800FFE1, so 0x1F bytes lie before 0x08010000 and 0x21 after it; "over three
  // boundaries" runs from 0x0800FFF0 to 0x0803000F.
  const struct {
    const char* name;
    u32 mainStart;
    u32 first;
    u32 size;
  } cases[] = {
      {"ending on a boundary", 0x08000000, 0x0800F000, 0x1000},
      {"from the last byte before a boundary", 0x08000000, 0x0800FFFF, 2},
      {"the last byte before a boundary alone", 0x08000000, 0x0801FFFF, 1},
      {"from a boundary", 0x08000000, 0x08010000, 0x100},
      {"a record cut short by a boundary", 0x08000000, 0x0800FFE1, 0x40},
      {"over three boundaries", 0x08000000, 0x0800FFF0, 0x20020},
      {"from below 64 KiB across the first boundary", 0, 0xFFF0, 0x20},
      {"the first 64 KiB whole", 0, 0, 0x10000},
      {"the first 64 KiB and a byte", 0, 0, 0x10001},
  };
  // A new seed for each case, so the cases get different data.
  unsigned seed = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    auto chip = ChipAt(c.mainStart);
    const auto data = test::RandomBytes(c.size, seed++);
    // first - mainStart is the image index of the first byte saved.
    std::copy(data.begin(), data.end(), chip->MainFlashImage.begin() + (c.first - c.mainStart));
    SaveIntelHexFile(*chip, dir.File("ours.hex"), c.first, c.first + c.size - 1);
    std::map<u32, u8> expected;
    for (u32 i = 0; i < c.size; ++i) expected[c.first + i] = data[i];
    const std::map<u32, u8> read = ObjcopyReading(dir, dir.File("ours.hex"));
    // On failure, reports how many bytes objcopy read and from which address, against what was
    // saved.
    EXPECT_TRUE(read == expected) << "objcopy read " << read.size() << " bytes from 0x" << std::hex
                                  << (read.empty() ? 0 : read.begin()->first) << ", saved " << std::dec << c.size
                                  << " from 0x" << std::hex << c.first;
  }
}

}  // namespace
}  // namespace qx
