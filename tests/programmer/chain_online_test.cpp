/*
 * Tests a programmer session's online chains against a simulated chip. The OnlineChain fixture
 * fills the model's main-flash and data-flash images with patterns and keeps its own copies as the
 * chip's memory. Answer then builds a reply for each request from those copies. Each test starts a
 * step and then either feeds one reply or loops RunUnit, which keeps answering the last sent
 * packet while the unit is busy. It then checks the requests sent, the unit's texts and gauge, and
 * what the recording operator was asked or told. The tests cover blank-check outcomes, automatic
 * chains, verify mismatches, reply lengths, data-flash sizes, reads into the image and refusal
 * without a flash driver.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include "programmer/AutoChain.h"
#include "programmer/CommandCodes.h"
#include "programmer/DownloadChain.h"
#include "programmer/OnlineChains.h"
#include "programmer/ResultCode.h"
#include "programmer/Tick.h"
#include "tests/programmer/session_fixture.h"
#include "texts/ProgrammerTexts.h"
#include "texts/Texts.h"

namespace qx::test {
namespace {

// A chip that answers like a unit: status 6 to writes, its memory to reads.
class OnlineChain : public ::testing::Test {
 protected:
  // Sets a 0x3000-byte main flash at 0x08000000 and a 0x1800-byte data flash at 0x0C000000. The
  // main end 0x08002FFF is start + size - 1, and the download covers the whole flash from image
  // offset 0.
  void SetUp() override {
    auto& p = w.model->Params;
    p.MainFlashStart = 0x08000000;
    p.MainFlashEnd = 0x08002FFF;
    p.MainFlashSize = 0x3000;
    p.DownloadSize = 0x3000;
    p.MainImageOffset = 0;
    p.EepStart = 0x0C000000;
    p.EepSize = 0x1800;
    // Fills 0x4000 bytes, more than the flash holds, so bytes past the flash end are defined for
    // the tests that flip them. The i * 13 + 1 pattern, truncated to u8, makes neighbouring bytes
    // differ.
    for (std::size_t i = 0; i < 0x4000; ++i) w.model->MainFlashImage[i] = static_cast<u8>(i * 13 + 1);
    for (std::size_t i = 0; i < 0x2000; ++i) w.model->EepImage[i] = static_cast<u8>(i * 3 + 9);
    // The chip starts as a copy of the image, so a verify passes until a test changes a chip byte.
    // Later edits to chipMain or chipEep leave the model's images alone.
    chipMain.assign(w.model->MainFlashImage.begin(), w.model->MainFlashImage.begin() + 0x4000);
    chipEep.assign(w.model->EepImage.begin(), w.model->EepImage.begin() + 0x2000);
  }
  // Chooses the reply from the request's command byte and the little-endian 16-bit parameter at
  // offset 1. Reads return data, blank checks return blankCode, a checksum read returns fixed
  // sums, and everything else returns ResAck.
  std::vector<u8> Answer(const std::vector<u8>& req) {
    const u16 param = GetLe16(req, 1);
    if (req[0] == CmdReadMainBlock || req[0] == CmdReadEepBlock) {
      const auto& mem = req[0] == CmdReadMainBlock ? chipMain : chipEep;
      std::vector<u8> data(4096, 0xFF);
      // The read parameter counts 1024-byte units and each reply carries 4096 bytes. For example,
      // parameter 4 returns offsets 0x1000..0x1FFF. Bytes past the end of the memory stay 0xFF.
      for (std::size_t i = 0; i < 4096 && param * 1024u + i < mem.size(); ++i) data[i] = mem[param * 1024u + i];
      return DataReply(data);
    }
    if (req[0] == CmdChipOperation && param == OpBlankCheck) return StatusReply(blankCode);
    if (req[0] == CmdChipOperation && param == OpReadChecksum) {
      // These are CRC16 0x1234 and ACC32 0x12345678 in little-endian order, the pair the checksum
      // tests expect in the unit's line.
      const u8 d[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
      return DataReply(d);
    }
    return StatusReply(ResAck);
  }
  // The guard of 1000 rounds stops a chain that never finishes from looping forever. The step must
  // have sent a request first, because the last recorded packet is the one answered.
  void RunUnit(u8 k) {
    for (int guard = 0; w.U(k).Busy && guard < 1000; ++guard) w.Feed(k, Answer(w.ports[k].packets.back()));
  }
  // Reduces each sent packet to its command byte and 16-bit parameter, so whole request sequences
  // compare in one expectation.
  std::vector<std::pair<u8, u16>> Requests(u8 k) const {
    std::vector<std::pair<u8, u16>> r;
    for (const auto& p : w.ports[k].packets) r.emplace_back(p[0], GetLe16(p, 1));
    return r;
  }
  SessionWorld w;
  std::vector<u8> chipMain, chipEep;
  // The blank-check reply code; tests set it before starting a chain to steer the chain into its
  // erase branch.
  u8 blankCode = ResAck;
};

// One blank-check outcome: the reply code, whether the automatic chain is on, the texts written
// after the opening line, and the next step. The gauge state is checked only for cases that end
// idle.
struct BlankCase {
  u8 code;
  u8 autoChain;
  std::vector<std::string> texts;
  GaugeState gauge;
  UnitStep nextStep;
};
// Cases print as what they vary, not as their bytes.
void PrintTo(const BlankCase& c, std::ostream* os) { *os << "code" << unsigned{c.code} << "_chain" << unsigned{c.autoChain}; }

class BlankCheck : public OnlineChain, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankCheck, CodeDecidesTheNextStep) {
  const auto& c = GetParam();
  w.U(4).AutoChain = c.autoChain;
  StartBlankCheck(*w.s, 4);
  w.Status(4, c.code);
  auto texts = w.UnitTexts(4);
  // The opening line from StartBlankCheck is the same in every case, so only the lines the reply
  // adds are compared.
  texts.erase(texts.begin());
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(w.U(4).StepState, c.nextStep);
  // A chain that moves on to another step is still running, so its gauge is not yet final.
  if (c.nextStep == StepIdle) {
    EXPECT_EQ(w.U(4).Gauge.State, c.gauge);
  }
}

// Codes 21, 90 and 16 lead to an erase only with the chain on. Code 0 with the chain goes on to
// program main flash, and code 11 fails even with the chain on. Without the chain, 90 writes the
// protected line plus the generic error line with the code in decimal and hex.
INSTANTIATE_TEST_SUITE_P(
    Codes, BlankCheck,
    ::testing::Values(
        BlankCase{6, 0, {"Chip is Blank!"}, GaugeState::Ok, StepIdle},
        BlankCase{0, 1, {"Chip is Blank!", "Start to Program Main Flash Data......"}, GaugeState::Running, StepProgramMain},
        BlankCase{21, 0, {"Chip is not blank!"}, GaugeState::Failed, StepIdle},
        BlankCase{21, 1, {"Chip is not blank, do erasing......"}, GaugeState::Running, StepErase},
        BlankCase{19, 0, {"Chip has been read out protected!", "Chip Has been Read out Protected!"}, GaugeState::Failed, StepIdle},
        BlankCase{90, 0, {"Chip has been read out protected!", "Opertaion Failed! Error Code : 090/0x5A."}, GaugeState::Failed,
                  StepIdle},
        BlankCase{90, 1, {"Chip has been protected, do erasing......"}, GaugeState::Running, StepErase},
        BlankCase{16, 1, {"Chip has been protected, do erasing......"}, GaugeState::Running, StepErase},
        BlankCase{11, 1, {"Chip error: No Response!"}, GaugeState::Failed, StepIdle}));

TEST_F(OnlineChain, EraseUsesItsLongTimeoutAndEndsWithItsLine) {
  StartErase(*w.s, 0, "Do Chip Erase......");
  // An erase starts with a 2000-tick time-out and the gauge at 30, and sends a single
  // chip-operation request.
  EXPECT_EQ(w.U(0).TimeoutTicks, 2000);
  EXPECT_EQ(w.U(0).Gauge.Progress, 30);
  EXPECT_EQ(Requests(0), (std::vector<std::pair<u8, u16>>{{CmdChipOperation, OpErase}}));
  // One status reply ends the step, adds the erased line after the caller's line and clears Busy.
  w.Status(0, 6);
  EXPECT_EQ(w.UnitTexts(0), (std::vector<std::string>{"Do Chip Erase......", "Chip has been erased!"}));
  EXPECT_EQ(w.U(0).Busy, 0);
}

TEST_F(OnlineChain, AutoChainWithoutOptionBytesEndsWithoutSerialAdvance) {
  // A not-blank reply forces the erase branch. The 0x3000-byte flash then takes three 4096-byte
  // packets, blocks 0, 4 and 8, for both programming and verify.
  blankCode = 21;
  w.U(1).AutoChain = 1;
  StartAutoProgram(*w.s, 1);
  RunUnit(1);
  const std::vector<std::pair<u8, u16>> expected = {
      {CmdChipOperation, OpBlankCheck}, {CmdChipOperation, OpErase}, {CmdProgramMainBlock, 0}, {CmdProgramMainBlock, 4},
      {CmdProgramMainBlock, 8},         {CmdReadMainBlock, 0},       {CmdReadMainBlock, 4},    {CmdReadMainBlock, 8}};
  EXPECT_EQ(Requests(1), expected);
  EXPECT_EQ(w.UnitTexts(1), (std::vector<std::string>{"Start Auto-Programming, Do Chip Blank Checking......",
                                                      "Chip is not blank, do erasing......", "Chip has been erased!",
                                                      "Start to Program Main Flash Data......",
                                                      "Main Flash Programming Success!",
                                                      "Start to Verify Main Flash Data......",
                                                      "Main Flash Data Verify Successed!", "Chip programming Successed!"}));
  // With no option bytes to write, the chain ends after the verify and the serial number is not
  // advanced.
  EXPECT_TRUE(w.op.serialAdvances.empty());
  EXPECT_EQ(w.U(1).Gauge.State, GaugeState::Ok);
}

TEST_F(OnlineChain, AutoChainWithDataFlashAndOptionBytesAdvancesTheSerialOnce) {
  // The default blank reply skips the erase. The data flash of 0x1800 bytes adds two program and
  // two read requests, and the option write comes last.
  w.model->ProgramEep = 1;
  w.model->ProgramOptionBytes = 1;
  w.U(0).AutoChain = 1;
  StartAutoProgram(*w.s, 0);
  RunUnit(0);
  std::vector<u8> cmds;
  for (const auto& [c, p] : Requests(0)) cmds.push_back(c);
  EXPECT_EQ(cmds, (std::vector<u8>{CmdChipOperation, CmdProgramMainBlock, CmdProgramMainBlock, CmdProgramMainBlock,
                                   CmdProgramEepBlock, CmdProgramEepBlock, CmdReadMainBlock, CmdReadMainBlock,
                                   CmdReadMainBlock, CmdReadEepBlock, CmdReadEepBlock, CmdChipOperation}));
  EXPECT_EQ(GetLe16(w.ports[0].packets.back(), 1), OpWriteOption);
  const auto texts = w.UnitTexts(0);
  // When the data flash is in the chain, the separate main-flash success line is not written.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Main Flash Programming Success!"), 0);
  EXPECT_EQ(texts.back(), "Write Option Byte Successed!");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "EEP Data Verify Successed!"), texts.end());
  // The serial advances exactly once, for unit 0, after the option bytes are written.
  EXPECT_EQ(w.op.serialAdvances, std::vector<u8>{0});
}

TEST_F(OnlineChain, VerifyMismatchAsksPerByteUntilAbortThenFails) {
  // Three adjacent bytes differ. The first answer, Yes, moves on to the next mismatching byte, and
  // Abort on the second ends the verify.
  chipMain[0x10] ^= 0xFF;
  chipMain[0x11] ^= 0x01;
  chipMain[0x12] ^= 0x01;
  w.op.answers = {MsgAnswer::Yes, MsgAnswer::Abort};
  StartVerifyMain(*w.s, 2);
  RunUnit(2);
  ASSERT_EQ(w.op.messages.size(), 2u);
  // The unit number in the text is the index plus one, here 3 for unit 2, followed by the offset,
  // the image byte and the chip byte.
  EXPECT_EQ(w.op.messages[0].text, Tx(TextId::VerifyMismatch, 3, 0x10u, w.model->MainFlashImage[0x10], chipMain[0x10]));
  // Main-flash mismatches show the offset 0x10, not the flash address 0x08000010. Data-flash
  // mismatches show EepStart plus the offset.
  EXPECT_EQ(w.op.messages[0].text.substr(0, 26), "Chip 3: Address=0x00000010");
  EXPECT_EQ(w.op.messages[0].buttons, MsgButtons::YesAbort);
  EXPECT_EQ(w.LastLine(), SessionWorld::UnitLine(2, "Data Verify error!"));
  EXPECT_EQ(w.U(2).Gauge.State, GaugeState::Failed);
  // Aborting inside the first block means no second read request is sent.
  EXPECT_EQ(w.ports[2].packets.size(), 1u);
}

// The mismatch box waits for the operator while the 10 ms clock goes on. The unit's own
// time-out waits with it, so its step ends once, as the mismatch; another unit's time-out
// still runs out meanwhile.
TEST_F(OnlineChain, AMismatchBoxHeldPastTheTimeOutEndsTheStepOnce) {
  chipMain[0x10] ^= 0xFF;
  // Unit 5 is never answered, so its time-out runs out while unit 2's box is open.
  StartBlankCheck(*w.s, 5);  // never answered
  // Ticks the clock three times TicksAfterChunk while the box waits for its answer, as if the
  // operator had left it open that long.
  w.op.onAsk = [this](const RecordingOperator::Message&) {
    for (int t = 0; t < 3 * TicksAfterChunk; ++t) TickUnits(*w.s);
  };
  w.op.answers = {MsgAnswer::Abort};
  StartVerifyMain(*w.s, 2);
  RunUnit(2);
  ASSERT_EQ(w.op.messages.size(), 1u);
  // Unit 2 ends once, with ResVerifyError, and no time-out line is written for it.
  const auto ends = w.op.Ends(2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].ok);
  EXPECT_EQ(ends[0].code, ResVerifyError);
  const auto texts = w.UnitTexts(2);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Data Verify error!"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Command Executed Time Out!"), 0);
  ASSERT_EQ(w.op.Ends(5).size(), 1u);
  EXPECT_EQ(w.op.Ends(5)[0].code, ResTimeout);
}

TEST_F(OnlineChain, DataFlashMismatchShowsTheDataFlashAddress) {
  w.model->ProgramEep = 1;
  // Offset 0x1004 lies in the second packet (block 4), and the message shows 0x0C000000 + 0x1004.
  chipEep[0x1004] ^= 0x40;
  StartVerifyEep(*w.s, 0);
  RunUnit(0);
  ASSERT_EQ(w.op.messages.size(), 1u);
  EXPECT_EQ(w.op.messages[0].text.substr(0, 26), "Chip 1: Address=0x0C001004");
}

TEST_F(OnlineChain, VerifyComparesOnlyUpToTheFlashEnd) {
  // With the end at 0x08002BFF, the third packet starts at offset 0x2000 and only its first 0x400
  // bytes lie inside the flash.
  w.model->Params.MainFlashEnd = 0x08002BFF;  // 0x2C00 bytes: the last packet holds 0x400 of them
  w.model->Params.DownloadSize = 0x2C00;
  chipMain[0x2C00] ^= 0xFF;  // beyond the flash
  StartVerifyMain(*w.s, 0);
  RunUnit(0);
  // The differing chip byte at 0x2C00 lies past the end, so no mismatch box appears and the verify
  // succeeds.
  EXPECT_TRUE(w.op.messages.empty());
  EXPECT_EQ(w.LastLine(), SessionWorld::UnitLine(0, "Main Flash Data Verify Successed!"));
}

// A verify or a read asks for the chip's bytes: a status reply, 0 or 6 alike, carries none.
// It ends the step as a packet error, nothing compared and nothing stored; it does not pass
// as a verified chip (an automatic chain would end there, blue, its option bytes unwritten)
// or as a chip read (a Download after it would send the image loaded before). Nor are the
// status bytes taken for the chip's own when the block holds only a byte or two.
TEST_F(OnlineChain, VerifiesAndReadsTakeOnlyDataReplies) {
  using Step = std::function<void(UnitSessions&, u8)>;
  // The one-byte data-flash sizes check that even a block that short does not take the status
  // bytes as data.
  const struct {
    const char* name;
    Step start;
    u32 eepSize;
  } steps[] = {
      {"verify main", StartVerifyMain, 0x1800}, {"verify data flash", StartVerifyEep, 0x1800},
      {"verify one data-flash byte", StartVerifyEep, 1}, {"read main", StartReadMain, 0x1800},
      {"read data flash", StartReadEep, 0x1800}, {"read one data-flash byte", StartReadEep, 1},
      {"read checksum", StartReadChecksum, 0x1800}, {"read chip information", StartReadChipInfo, 0x1800},
  };
  for (const auto& step : steps) {
    // Both status values are tried; neither may pass as a data reply.
    for (const u8 status : {ResOk, ResAck}) {
      SCOPED_TRACE(std::string(step.name) + ", status " + std::to_string(status));
      // Each case gets a fresh world, so no state carries over from the case before.
      SessionWorld v;
      v.model->Params = w.model->Params;
      v.model->Params.EepSize = step.eepSize;
      // A zero image byte means a one-byte verify would find no difference if it compared the
      // status bytes. The expected packet error therefore shows they are not compared.
      v.model->EepImage[0] = 0x00;  // what the status reply's bytes would read as
      // The automatic chain is on, so a step wrongly taken as passed would send a further request;
      // the packet count of one rules that out.
      v.U(0).AutoChain = 1;
      const auto main = v.model->MainFlashImage;
      const auto eep = v.model->EepImage;
      step.start(*v.s, 0);
      v.Status(0, status);
      const auto ends = v.op.Ends(0);
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_FALSE(ends[0].ok);
      EXPECT_EQ(v.LastLine(), SessionWorld::UnitLine(0, "Packet Error!"));
      EXPECT_EQ(v.ports[0].packets.size(), 1u);
      EXPECT_TRUE(v.op.messages.empty());
      // A refused read sets no loaded object and leaves both images byte for byte as they were.
      EXPECT_EQ(v.model->ObjectLoaded, 0);
      EXPECT_TRUE(v.model->MainFlashImage == main);
      EXPECT_TRUE(v.model->EepImage == eep);
    }
  }
}

// The bytes a data reply carried decide; its PayloadLength field (bytes 6..7) only tells a
// data reply from a status reply and is not held against them.
TEST_F(OnlineChain, DataRepliesAreReadAsFarAsTheyCarry) {
  using Step = std::function<void(UnitSessions&, u8)>;
  // The chip's own bytes: a verify that reads them finds no difference.
  const auto main = [&](std::size_t n) { return std::vector<u8>(chipMain.begin(), chipMain.begin() + n); };
  // Replies built from the chip's own bytes mean that only the length rules can make a case fail.
  const auto eep = [&](std::size_t n) { return std::vector<u8>(chipEep.begin(), chipEep.begin() + n); };
  const std::vector<u8> sums = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
  struct Case {
    const char* name;
    Step start;
    std::vector<u8> data;
    u16 announced;
    bool packetError;
  };
  // A case fails exactly when fewer bytes arrive than the block needs, whatever the announced
  // length. The first main block needs 4096, so 4095 fails and 4096 announced as 8000 or 3 passes.
  // The checksum needs 6 bytes, so 5 fails.
  const Case cases[] = {
      {"verify, short", StartVerifyMain, main(5), 5, true},
      {"verify, announces more than it carries", StartVerifyMain, main(4096), 8000, false},
      {"verify, announces less", StartVerifyMain, main(4096), 3, false},
      {"verify, one byte short", StartVerifyMain, main(4095), 4096, true},
      {"read main, announces less", StartReadMain, main(4096), 100, false},
      {"read main, announces more", StartReadMain, main(4000), 4096, true},
      {"read eep, announces more", StartReadEep, eep(4096), 0xFFFF, false},
      {"read eep, short", StartReadEep, eep(4000), 4096, true},
      {"checksum, announces more", StartReadChecksum, sums, 200, false},
      {"checksum, short", StartReadChecksum, std::vector<u8>(sums.begin(), sums.begin() + 5), 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld v;
    v.model->Params = w.model->Params;
    std::copy(chipMain.begin(), chipMain.end(), v.model->MainFlashImage.begin());
    std::copy(chipEep.begin(), chipEep.end(), v.model->EepImage.begin());
    c.start(*v.s, 5);
    // The announced length at bytes 6..7 is overwritten. The 16-bit check over all but the last
    // two bytes is then computed again, so the packet stays valid and only the length field
    // differs.
    std::vector<u8> packet = ReplyPacket(0, c.data);
    PutLe16(packet, 6, c.announced);
    PutLe16(packet, packet.size() - 2, CalcCheck16(std::span<const u8>(packet).first(packet.size() - 2)));
    v.Feed(5, Framed(packet));
    EXPECT_TRUE(v.op.messages.empty());
    if (c.packetError) {
      EXPECT_EQ(v.LastLine(), SessionWorld::UnitLine(5, "Packet Error!"));
      EXPECT_EQ(v.U(5).Busy, 0);
      EXPECT_EQ(v.ports[5].packets.size(), 1u);
      continue;
    }
    EXPECT_NE(v.U(5).Gauge.State, GaugeState::Failed);
    // A passing main or data-flash block asks for the next block. The checksum read, which has no
    // next block, ends with its line instead.
    if (v.U(5).Busy) {
      EXPECT_EQ(v.ports[5].packets.size(), 2u);  // the next block was asked for
    } else {
      EXPECT_EQ(v.LastLine(), SessionWorld::UnitLine(5, "Read Chip CRC16/ACC32 CheckSum:  0x1234/0x12345678."));
    }
  }
}

// The four data-flash chains at sizes on both sides of the 4096-byte packet: one request
// per packet begun, the last beginning below the size; the chip's bytes past the size are
// neither compared nor stored.
TEST_F(OnlineChain, DataFlashChainsEndAtTheLastPacketOfTheSize) {
  using Step = std::function<void(UnitSessions&, u8)>;
  enum class Kind { Write, Verify, Read };
  struct Chain {
    const char* name;
    Step start;
    u8 command;
    // Download packets carry the image at offset 8 and program packets at offset 88. Reads carry
    // none, so their 0 is unused.
    std::size_t dataAt;  // packet offset of the image bytes a write carries
    Kind kind;
    const char* done;
  };
  const Chain chains[] = {
      {"download", StartDownloadEep, CmdDownloadEepBlock, 8, Kind::Write, "Data Donwload Success!"},
      {"program", StartProgramEep, CmdProgramEepBlock, 88, Kind::Write, "EEP Data Programm Successed!"},
      {"verify", StartVerifyEep, CmdReadEepBlock, 0, Kind::Verify, "EEP Data Verify Successed!"},
      {"read", StartReadEep, CmdReadEepBlock, 0, Kind::Read, "EEP Data has been read out!"},
  };
  const struct {
    u32 size;
    std::vector<u16> blocks;
  } sizes[] = {{0x0C00, {0}}, {0x1000, {0}}, {0x1800, {0, 4}}, {0x2000, {0, 4}}};
  constexpr u8 k = 7;
  for (const Chain& c : chains) {
    for (const auto& z : sizes) {
      SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(z.size) + " bytes");
      SessionWorld v;
      v.model->Params = w.model->Params;
      v.model->Params.EepSize = z.size;
      // Fills 0x3000 bytes, past every size tried, so the bytes beyond the size are defined and
      // can be checked as unchanged.
      for (std::size_t i = 0; i < 0x3000; ++i) v.model->EepImage[i] = static_cast<u8>(i * 5 + (i >> 8));
      const std::vector<u8> image(v.model->EepImage.begin(), v.model->EepImage.begin() + 0x3000);
      // Answer reads the fixture's chipEep, so replacing it here sets what this world's chip
      // returns.
      chipEep = image;
      // For reads, the chip differs from the image in every byte, so each stored byte shows where
      // it came from.
      if (c.kind == Kind::Read) for (auto& b : chipEep) b = static_cast<u8>(b ^ 0x33);
      // A difference just past the size must raise no mismatch box for the verify to pass.
      if (c.kind == Kind::Verify) chipEep[z.size] ^= 0xFF;  // just past the size
      c.start(*v.s, k);
      for (int guard = 0; v.U(k).Busy && guard < 100; ++guard) v.Feed(k, Answer(v.ports[k].packets.back()));

      std::vector<u16> blocks;
      for (const auto& p : v.ports[k].packets) {
        ASSERT_GE(p.size(), 10u);
        if (p[0] != c.command) continue;
        const u16 block = GetLe16(p, 1);
        blocks.push_back(block);
        if (c.kind != Kind::Write) continue;
        ASSERT_GE(p.size(), c.dataAt + 4096);
        const std::size_t from = std::size_t{block} * 1024;
        // This is the number of the packet's bytes that lie inside the size. For size 0x1800 and
        // block 4, from is 4096 and inside is 0x800; the padding beyond that is not checked.
        const std::size_t inside = std::min<std::size_t>(4096, z.size - from);
        EXPECT_TRUE(std::equal(p.begin() + c.dataAt, p.begin() + c.dataAt + inside, image.begin() + from)) << block;
      }
      EXPECT_EQ(blocks, z.blocks);
      EXPECT_EQ(v.U(k).Busy, 0);
      EXPECT_EQ(v.U(k).Gauge.State, GaugeState::Ok);
      EXPECT_TRUE(v.op.messages.empty());
      const auto texts = v.UnitTexts(k);
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), c.done);
      if (c.kind == Kind::Read) {
        EXPECT_TRUE(std::equal(chipEep.begin(), chipEep.begin() + z.size, v.model->EepImage.begin()));
        // After a read, the image past the size still holds its own pattern, not the chip's bytes.
        EXPECT_TRUE(std::equal(image.begin() + z.size, image.end(), v.model->EepImage.begin() + z.size));
      }
    }
  }
}

TEST_F(OnlineChain, ReadMainFillsTheImageAndSetsObjectLoaded) {
  // Each chip byte is the image byte plus one, so a successful read visibly replaces the image.
  for (auto& b : chipMain) b = static_cast<u8>(b + 1);
  w.model->Params.DownloadSize = 0x400;  // a smaller job loaded before
  StartReadMain(*w.s, 0);
  RunUnit(0);
  EXPECT_TRUE(std::equal(chipMain.begin(), chipMain.begin() + 0x3000, w.model->MainFlashImage.begin()));
  EXPECT_EQ(w.model->ObjectLoaded, 1);
  // A read resets the download size, here 0x400, to the full main-flash size. The hex range shown
  // is the flash start and end.
  EXPECT_EQ(w.model->Params.DownloadSize, w.model->Params.MainFlashSize);
  EXPECT_EQ(w.op.mainHex, (std::vector<std::pair<u32, u32>>{{0x08000000, 0x08002FFF}}));
  EXPECT_EQ(w.op.checksumChanges, 1);
  EXPECT_EQ(w.op.mainReadBacks, 1);
  // The read-back sum follows the unit's line.
  const auto& lines = w.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], SessionWorld::UnitLine(0, "Main Flash Has been read out!"));
  // Only the prefix is compared; the sum that follows depends on the bytes read.
  EXPECT_EQ(lines.back().rfind("> 12:34:56 Read Chip Main Flash ACC32 CheckSum = 0x", 0), 0u);
}

TEST_F(OnlineChain, ReadMainOfAChipThatWouldPassTheImageIsRefused) {
  // Offset plus size is MainImageSize + 1, one byte past the buffer, so the read is refused before
  // any request is sent.
  w.model->Params.MainImageOffset = MainImageSize - 0x1000;
  w.model->Params.MainFlashSize = 0x1001;
  StartReadMain(*w.s, 0);
  EXPECT_TRUE(w.ports[0].packets.empty());
  EXPECT_EQ(w.LastLine(), SessionWorld::UnitLine(0, "Chip is larger than the image buffer, read stopped!"));
  EXPECT_EQ(w.U(0).Gauge.State, GaugeState::Failed);
}

TEST_F(OnlineChain, ReadEepCopiesOnlyTheDataFlashSize) {
  w.model->EepImage[0x1800] = 0xAB;
  for (auto& b : chipEep) b = 0x42;
  StartReadEep(*w.s, 0);
  RunUnit(0);
  // 0x17FF is the last byte inside the 0x1800-byte size and takes the chip's 0x42, while 0x1800
  // keeps 0xAB. Two packets cover the size.
  EXPECT_EQ(w.model->EepImage[0x17FF], 0x42);
  EXPECT_EQ(w.model->EepImage[0x1800], 0xAB);
  EXPECT_EQ(w.ports[0].packets.size(), 2u);
  EXPECT_EQ(w.op.eepShows, 1);
  EXPECT_EQ(w.op.checksumChanges, 1);
  EXPECT_EQ(w.op.mainReadBacks, 0);
  EXPECT_EQ(w.LastLine().rfind("> 12:34:56 Read Chip EEP Data ACC32 CheckSum = 0x", 0), 0u);
}

TEST_F(OnlineChain, ChecksumReadShowsCrcAndSum) {
  StartReadChecksum(*w.s, 0);
  RunUnit(0);
  EXPECT_EQ(w.LastLine(), SessionWorld::UnitLine(0, "Read Chip CRC16/ACC32 CheckSum:  0x1234/0x12345678."));
}

TEST_F(OnlineChain, ChipInfoAndAddressReadsListTheirRows) {
  std::vector<u8> info(512);
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<u8>(i);
  // Setting the step and Busy directly tests only the reply handling, without a start request.
  w.U(0).StepState = StepReadChipInfo;
  w.U(0).Busy = 1;
  w.Feed(0, DataReply(info));
  const auto& l = w.Lines();
  // 512 bytes at 16 to a row make 32 rows, from 0x03800000 to 0x038001F0, plus two lines before
  // them. The last byte is 511 truncated to 0xFF.
  ASSERT_EQ(l.size(), 34u);
  EXPECT_EQ(l[1], ">     Chip Information Data as Below: ");
  EXPECT_EQ(l[2].substr(0, 18), "  0x03800000 : 00 ");
  EXPECT_EQ(l[33].substr(0, 14), "  0x038001F0 :");
  EXPECT_EQ(l[33].substr(l[33].size() - 3), " FF");

  // The address read lists every byte asked for that the reply carried, 16 to a row, the
  // last row as long as what is left; a status-only success ends the step well with the
  // heading alone.
  struct AddressCase {
    const char* name;
    u16 readLength;
    std::vector<u8> reply;
    std::size_t rows;
    std::size_t lastRowBytes;
  };
  const auto first = [&](std::size_t n) { return DataReply(std::span<const u8>(info).first(n)); };
  // The row count is the bytes listed, min(asked, carried), divided by 16 and rounded up. For
  // example, 100 asked gives six full rows and a seventh of 4, and 40 carried of 64 asked gives
  // two full rows and a third of 8.
  const AddressCase addressCases[] = {
      {"length 1", 1, first(16), 1, 1},
      {"length 15", 15, first(15), 1, 15},
      {"length 16", 16, first(16), 1, 16},
      {"length 17", 17, first(17), 2, 1},
      {"length 100", 100, first(100), 7, 4},
      {"length 100, longer reply", 100, first(256), 7, 4},
      {"reply longer than asked", 32, first(64), 2, 16},
      {"reply shorter than asked", 64, first(40), 3, 8},
      {"status 6 only", 64, StatusReply(6), 0, 0},
      {"status 0 only", 64, StatusReply(0), 0, 0},
  };
  w.model->ReadStart = 0x20000000;
  for (const AddressCase& c : addressCases) {
    SCOPED_TRACE(c.name);
    w.model->ReadLength = c.readLength;
    w.U(0).StepState = StepReadAddress;
    w.U(0).Busy = 1;
    // l refers to the live line list, so its size before the feed marks where this case's output
    // starts.
    const std::size_t before = l.size();
    w.Feed(0, c.reply);
    EXPECT_EQ(w.U(0).Busy, 0);
    EXPECT_EQ(w.U(0).Gauge.State, GaugeState::Ok);
    ASSERT_EQ(l.size(), before + 1 + c.rows);
    EXPECT_EQ(l[before], "> Read Address Memory Data below: ");
    // The second-row text is checked only when that row is full.
    if (c.rows > 2 || (c.rows == 2 && c.lastRowBytes == 16)) {
      EXPECT_EQ(l[before + 2], "0x20000010 : 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ");
    }
    if (c.rows > 0) {
      // The last row: its address, then exactly the bytes left, each as in a full row.
      const std::size_t from = (c.rows - 1) * 16;
      char label[32];
      std::snprintf(label, sizeof label, "0x%08X : ", static_cast<unsigned>(0x20000000 + from));
      std::string expected = label;
      for (std::size_t i = from; i < from + c.lastRowBytes; ++i) {
        char b[8];
        std::snprintf(b, sizeof b, "%02X ", info[i]);
        expected += b;
      }
      EXPECT_EQ(l[before + c.rows], expected);
    }
  }

  // Units other than 0 have no handler for these steps.
  w.U(1).StepState = StepReadChipInfo;
  const auto before = l.size();
  // A data reply to unit 1 in that step adds no lines.
  w.Feed(1, DataReply(info));
  EXPECT_EQ(l.size(), before);
}

// The two reads of unit 0 that a window command starts directly: what each sends, how its
// step opens, and that its reply ends it.
TEST_F(OnlineChain, TheAddressAndChipInformationReadsOpenTheirStepsAndSend) {
  w.model->ReadStart = 0x08000100;
  w.model->ReadLength = 32;
  StartReadAddress(*w.s, 0);
  ASSERT_EQ(Requests(0), (std::vector<std::pair<u8, u16>>{{CmdChipOperation, OpReadAddress}}));
  // The read-address request carries the start address as a 32-bit value at packet offset 56 and
  // the length as 16 bits at offset 60.
  EXPECT_EQ(GetLe32(w.ports[0].packets[0], 8 + 48), 0x08000100u);
  EXPECT_EQ(GetLe16(w.ports[0].packets[0], 8 + 52), 32u);
  EXPECT_EQ(w.U(0).StepState, StepReadAddress);
  EXPECT_EQ(w.U(0).Busy, 1);
  EXPECT_EQ(w.U(0).TimeoutTicks, TicksAfterCommand);
  EXPECT_EQ(w.U(0).Gauge.Progress, 250);
  // Starting this read writes no line; only the reply adds the heading and rows.
  EXPECT_TRUE(w.Lines().empty());
  w.Feed(0, DataReply(std::vector<u8>(32, 0x5A)));
  EXPECT_EQ(w.U(0).Busy, 0);
  ASSERT_EQ(w.Lines().size(), 3u);
  // 32 bytes make a heading and two rows, and the second row starts at ReadStart + 0x10.
  EXPECT_EQ(w.Lines()[2].substr(0, 16), "0x08000110 : 5A ");

  StartReadChipInfo(*w.s, 0);
  ASSERT_EQ(Requests(0).size(), 2u);
  EXPECT_EQ(Requests(0)[1], (std::pair<u8, u16>{CmdChipOperation, OpReadChipInfo}));
  EXPECT_EQ(w.U(0).StepState, StepReadChipInfo);
  EXPECT_EQ(w.U(0).Busy, 1);
  EXPECT_EQ(w.U(0).TimeoutTicks, TicksAfterCommand);
  // Unlike the address read, the chip-information read starts at gauge 15 of 500 and writes a line
  // when it starts.
  EXPECT_EQ(w.U(0).Gauge.Progress, 15);
  EXPECT_EQ(w.U(0).Gauge.Max, 500);
  EXPECT_EQ(w.LastLine(), "> 12:34:56 Read Chip Information Data......");
  w.Feed(0, DataReply(std::vector<u8>(512, 0xA5)));
  EXPECT_EQ(w.U(0).Busy, 0);
  // The last of the 32 rows sits at 0x038001F0, whatever address the address read used.
  EXPECT_EQ(w.LastLine().substr(0, 19), "  0x038001F0 : A5 A");
}

// With no valid driver a request is refused only when it would carry driver bytes: a step
// with a segment entry, or a chip command of a family with the common segment (0x00, 0x18,
// 0x04). The other requests go out as they always do, without segments.
TEST_F(OnlineChain, WithoutADriverOnlyRequestsThatCarryDriverBytesAreRefused) {
  using Step = std::function<void(UnitSessions&, u8)>;
  struct Start {
    const char* name;
    Step start;
    bool hasSegment;
    // Only the address read is not a chip command; its packet is 74 bytes, against 90 for the
    // others.
    bool chipCommand = true;  // a chip command carries the family's common segment
    std::size_t bare = 90;    // its packet without driver bytes
  };
  const Start starts[] = {
      {"blank check", StartBlankCheck, true},        {"auto", StartAutoProgram, true},
      {"erase", [](UnitSessions& s, u8 k) { StartErase(s, k, "x"); }, true},
      {"program main", StartProgramMain, true},      {"program eep", StartProgramEep, true},
      {"write option", StartWriteOption, true},      {"checksum", StartReadChecksum, true},
      {"verify main", StartVerifyMain, false},       {"verify eep", StartVerifyEep, false},
      {"read main", StartReadMain, false},           {"read eep", StartReadEep, false},
      {"read option", StartReadOption, false},       {"read chip info", StartReadChipInfo, false},
      {"read address", StartReadAddress, false, false, 74},
  };
  for (const u8 family : {u8{0x10}, u8{0x01}, u8{0x00}, u8{0x18}, u8{0x04}}) {
    // These three families have the common segment, so any chip command they send would carry
    // driver bytes.
    const bool common = family == 0x00 || family == 0x18 || family == 0x04;
    for (const Start& st : starts) {
      SCOPED_TRACE(std::string(st.name) + " family " + std::to_string(family));
      SessionWorld v;
      v.model->Params = w.model->Params;
      // Driver use is switched on in a fresh world whose driver is not marked loaded.
      v.model->Params.UseFlashDriver = 1;
      v.model->Params.FamilyCode = family;
      st.start(*v.s, 6);
      // A step is refused if it has a segment entry, or if it is a chip command of a family with
      // the common segment. For example, verify main is refused for family 0x18 but sent for 0x10.
      const bool refused = st.hasSegment || (common && st.chipCommand);
      if (refused) {
        EXPECT_TRUE(v.ports[6].packets.empty());
        EXPECT_EQ(v.U(6).Busy, 0);
        EXPECT_EQ(v.LastLine(), SessionWorld::UnitLine(6, "Flash driver is not loaded, command not sent!"));
      } else {
        ASSERT_EQ(v.ports[6].packets.size(), 1u);
        EXPECT_EQ(v.ports[6].packets[0].size(), st.bare);  // the header, no driver bytes
        EXPECT_EQ(v.U(6).Busy, 1);
      }
    }
  }
  // A loaded driver lets every request go.
  w.model->Params.UseFlashDriver = 1;
  // With the driver marked loaded, even the blank check, which has a segment entry, goes out.
  w.wire->Driver.DriverLoaded = 1;
  StartBlankCheck(*w.s, 6);
  EXPECT_EQ(w.ports[6].packets.size(), 1u);
}

}  // namespace
}  // namespace qx::test
