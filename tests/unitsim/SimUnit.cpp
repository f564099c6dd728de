/*
 * Simulates one programmer unit behind a byte stream. Receive feeds bytes to the SLIP decoder,
 * checks each decoded packet's size, check word and length field, and passes it to Handle,
 * ChipData, ChipOperation or FirmwareBlock, which act on the shared chip memories and stats. Each
 * answer gets its check word appended and goes through EmitFrame, where configured faults alter or
 * split the frame before it joins the output chunks. Download blocks fill job buffers that a
 * restart copies into main flash, while program commands change main or data flash directly, so
 * later blank checks, reads and checksums see the same bytes.
 */
#include "tests/unitsim/SimUnit.h"

#include <algorithm>

#include "tests/unitsim/SimCheck.h"

namespace qx::sim {

namespace {

// Status codes placed at byte 8 of a status reply, its first payload byte.
constexpr std::uint8_t kAck = 6;
constexpr std::uint8_t kNotBlank = 21;
constexpr std::uint8_t kPacketError = 32;
constexpr std::uint8_t kCheckMismatch = 35;
constexpr std::uint8_t kUnknownCommand = 37;
constexpr std::uint8_t kFlashError = 44;

// Little-endian reads; the caller keeps at + 1 (or at + 3 for Get32) inside p.
std::uint16_t Get16(const Bytes& p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}
std::uint32_t Get32(const Bytes& p, std::size_t at) {
  return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
         (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}
void Append16(Bytes& p, std::uint32_t v) {
  p.push_back(static_cast<std::uint8_t>(v));
  p.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Appends the 16-bit check word over everything already in p, low byte first, which is the layout
// Receive expects at the end of every request.
void AppendCheck(Bytes& p) { Append16(p, SimCheck16(std::span<const std::uint8_t>(p))); }

// Plain byte sum in 32 bits; callers truncate it to 16 or 8 bits where the packet holds less.
std::uint32_t Sum(std::span<const std::uint8_t> b) {
  std::uint32_t s = 0;
  for (std::uint8_t x : b) s += x;
  return s;
}

}  // namespace

// All memories and job buffers start at 0xFF, the erased state, so a fresh unit passes a blank
// check, and programming, which only clears bits, leaves exactly the given data.
SimUnit::SimUnit(UnitConfig config)
    : config_(std::move(config)), main_(MainSize, 0xFF), eep_(EepSize, 0xFF), option_(OptionSize, 0xFF), job_(MainSize, 0xFF), eepJob_(EepSize, 0xFF) {}

std::string SimUnit::IdText() const {
  // Until an upgrade takes, a boot-loader unit answers with fixed boot text and an old-firmware
  // unit with OldVersion; afterwards both report Version.
  if (config_.BootLoader && !upgraded_) return "Nolbin200XXX V1.0, Boot";
  const std::string& version = (config_.OldFirmware && !upgraded_) ? config_.OldVersion : config_.Version;
  return config_.Model + " " + version + ", Simulated Unit";
}

// The first fault in config order that matches kind and request wins, and AtRequest 0 matches
// every request. code is written only on a match, so callers preset the value they want otherwise.
bool SimUnit::HasFault(FaultKind kind, std::uint32_t request, std::uint8_t* code) const {
  for (const Fault& f : config_.Faults) {
    if (f.Kind == kind && (f.AtRequest == 0 || f.AtRequest == request)) {
      if (code) *code = f.Code;
      return true;
    }
  }
  return false;
}

// Follows the last download size taken from a settings block, a program block or a chip operation
// whose payload has at least 80 bytes.
std::uint32_t SimUnit::ChipSize() const { return stats_.DownloadSize; }

UnitOutput SimUnit::Receive(std::span<const std::uint8_t> bytes) {
  UnitOutput out;
  stats_.BytesReceived += bytes.size();
  for (SlipFrame& frame : decoder_.Feed(bytes)) {
    // Every decoded frame counts as a request, even a bad one, so fault request numbers count all
    // frames in arrival order.
    const std::uint32_t request = ++stats_.Requests;
    // A hang-up drops this call's remaining frames but keeps the writes already gathered for
    // earlier ones.
    if (HasFault(FaultKind::HangUp, request)) {
      out.HangUp = true;
      return out;
    }
    Reply reply;
    const Bytes& p = frame.Packet;
    // The probe is the only packet allowed below the 10-byte minimum, which is the 8-byte header
    // plus the check word.
    const bool probe = p.size() == 3 && p[0] == 0xA3 && p[1] == 0xA5 && p[2] == 0x35;
    if (frame.BadEscape || (!probe && p.size() < 10)) {
      ++stats_.BadFrames;
      // An empty packet has no command byte, so its error reply carries command 0.
      reply = StatusReply(p.empty() ? 0 : p[0], kPacketError);
    } else if (probe) {
      ++stats_.Probes;
      reply = IdentReply();
    } else {
      ++stats_.ByCommand[p[0]];
      // The option write's check word leaves out its last payload byte.
      const bool optionWrite = p[0] == 0x93 && Get16(p, 1) == 53;
      // A 20-byte packet's check covers its first 18 bytes, or 17 for an option write (command
      // 0x93 with operation 53).
      const std::size_t checked = p.size() - 2 - (optionWrite ? 1 : 0);
      const std::uint16_t check = SimCheck16(std::span<const std::uint8_t>(p).first(checked));
      std::uint8_t code = 0;
      if (check != Get16(p, p.size() - 2)) {
        ++stats_.BadFrames;
        reply = StatusReply(p[0], kCheckMismatch);
      } else if (Get16(p, 6) + 10u != p.size()) {
        ++stats_.BadFrames;
        reply = StatusReply(p[0], kPacketError);
      } else if (p[0] == 0x8A) {
        if (p[1] == 'R' && p[2] == 'E' && p[3] == 'S' && p[4] == 'T') {
          stats_.Restarted = true;
          // Silence skips the job copy and the reports, though Restarted is already set.
          if (HasFault(FaultKind::Silence, request)) continue;
          std::uint8_t result = kAck;
          // A Status fault changes the result in the final report rather than producing a status
          // reply.
          HasFault(FaultKind::Status, request, &result);
          std::copy(job_.begin(), job_.begin() + std::min<std::size_t>(ChipSize(), job_.size()), main_.begin());
          // Blocks are 1 KiB, rounded up, at least one: a chip size of 5000 gives 5 and a size of
          // 0 gives 1.
          const auto blocks = static_cast<std::uint16_t>(std::max<std::uint32_t>(1, (ChipSize() + 1023) / 1024));
          // Reports already end in their check word, so they bypass AppendCheck.
          for (Bytes& report : StandAloneReports(blocks, result)) EmitFrame(report, request, out);
        }
        continue;
      } else if (HasFault(FaultKind::Status, request, &code)) {
        reply = StatusReply(p[0], code);
      } else {
        reply = Handle(p);
      }
    }
    // Silent replies and Silence faults write nothing for this request.
    if (reply.Silent || HasFault(FaultKind::Silence, request)) continue;
    AppendCheck(reply.Packet);
    EmitFrame(reply.Packet, request, out);
  }
  return out;
}

void SimUnit::EmitFrame(const Bytes& packetWithCheck, std::uint32_t request, UnitOutput& out) const {
  Bytes packet = packetWithCheck;
  // Flipping the last byte spoils the high byte of the check word.
  if (HasFault(FaultKind::BadCheck, request) && packet.size() >= 2) packet.back() ^= 0x5A;
  Bytes frame = SlipEncode(packet);
  if (HasFault(FaultKind::BadEscape, request)) {
    const Bytes bad = {0xDB, 0x41};
    // Inserted after the frame's first two bytes, so the receiver meets ESC followed by a byte
    // that is no valid SLIP escape.
    frame.insert(frame.begin() + 2, bad.begin(), bad.end());
  }
  if (HasFault(FaultKind::Garbage, request)) {
    const Bytes garbage = {0x11, 0x22, 0xDB, 0x33, 0x7E, 0xFF, 0x00};
    // The garbage holds no 0xC0 END byte, so nothing in it delimits a frame.
    frame.insert(frame.begin(), garbage.begin(), garbage.end());
  }
  if (HasFault(FaultKind::StrayEnd, request)) {
    const Bytes stray = {0xFF, 0xC0, 0xFF, 0xFF};
    frame.insert(frame.begin(), stray.begin(), stray.end());
  }
  std::uint8_t pieces = 1;
  // Pieces are size / pieces rounded up, so fewer can result: a 10-byte frame in 3 gives 4, 4, 2,
  // while 9 bytes in 4 gives three pieces of 3.
  if (HasFault(FaultKind::Split, request, &pieces) && pieces > 1) {
    const std::size_t size = (frame.size() + pieces - 1) / pieces;
    for (std::size_t at = 0; at < frame.size(); at += size) {
      out.Writes.emplace_back(frame.begin() + static_cast<std::ptrdiff_t>(at),
                              frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), at + size)));
    }
    return;
  }
  out.Writes.push_back(std::move(frame));
}

SimUnit::Reply SimUnit::StatusReply(std::uint8_t command, std::uint8_t status) const {
  Reply r;
  // Payload length 2 at offset 6; the payload is the status byte then zero.
  r.Packet = {command, 0, 0, 0, 0, 0, 2, 0, status, 0};
  return r;
}

SimUnit::Reply SimUnit::DataReply(std::uint8_t command, std::span<const std::uint8_t> data) const {
  Reply r;
  r.Packet = {command, 0, 0, 0, 0, 0};
  Append16(r.Packet, static_cast<std::uint32_t>(data.size()));
  r.Packet.insert(r.Packet.end(), data.begin(), data.end());
  return r;
}

SimUnit::Reply SimUnit::IdentReply() const {
  const std::string text = IdText();
  Reply r;
  r.Packet = {0xA3, 0xA5, 0x35, 0, 0, 0};
  // The length field is one less than the text length, and zero padding up to byte 28 precedes the
  // text.
  Append16(r.Packet, static_cast<std::uint32_t>(text.size() - 1));
  r.Packet.resize(28, 0);
  r.Packet.insert(r.Packet.end(), text.begin(), text.end());
  return r;
}

SimUnit::Reply SimUnit::Handle(const Bytes& p) {
  const std::uint8_t command = p[0];
  // param is the operation for 0x93 and otherwise an address in KiB: param 4 gives at = 4096.
  const std::uint16_t param = Get16(p, 1);
  const std::size_t n = Get16(p, 6);
  // Receive already matched n to the packet size, so this span lies inside the packet.
  auto payload = std::span<const std::uint8_t>(p).subspan(8, n);
  const std::size_t at = static_cast<std::size_t>(param) * 1024;
  switch (command) {
    case 0x53: return ChipData(p);
    case 0x5F:
      driver_.assign(payload.begin(), payload.end());
      return StatusReply(command, kAck);
    case 0x55:
      // A rejected block still counts; blocks must be exactly 4096 bytes and end inside the job
      // buffer.
      ++stats_.DownloadBlocks;
      if (n != 4096 || at + 4096 > job_.size()) return StatusReply(command, kFlashError);
      std::copy(payload.begin(), payload.end(), job_.begin() + static_cast<std::ptrdiff_t>(at));
      return StatusReply(command, kAck);
    case 0x5A:
      ++stats_.DownloadBlocks;
      if (n != 4096 || at + 4096 > eepJob_.size()) return StatusReply(command, kFlashError);
      std::copy(payload.begin(), payload.end(), eepJob_.begin() + static_cast<std::ptrdiff_t>(at));
      return StatusReply(command, kAck);
    case 0x93: return ChipOperation(p);
    case 0x95:
    case 0x99: {
      auto& memory = command == 0x95 ? main_ : eep_;
      // The payload has an 80-byte header before its 4096 data bytes, hence the 4176 minimum; the
      // download size at header offset 16 only ever grows here.
      if (n < 4176 || at + 4096 > memory.size()) return StatusReply(command, kFlashError);
      stats_.DownloadSize = std::max(stats_.DownloadSize, Get32(p, 8 + 16));
      // Flash programming only clears bits.
      for (std::size_t i = 0; i < 4096; ++i) memory[at + i] &= payload[80 + i];
      return StatusReply(command, kAck);
    }
    case 0x9B:
    case 0x9D: {
      const auto& memory = command == 0x9B ? main_ : eep_;
      if (at + 4096 > memory.size()) return StatusReply(command, kFlashError);
      // Reads answer with 4096 bytes from at as a data reply.
      return DataReply(command, std::span<const std::uint8_t>(memory).subspan(at, 4096));
    }
    case 0xB7: return FirmwareBlock(p);
    case 0xBD:
      stats_.FirmwareEnded = true;
      ++stats_.FirmwareUpgrades;
      if (config_.UpgradeTakes) upgraded_ = true;
      // The end command is answered with nothing at all.
      return {true, {}};
    default: return StatusReply(command, kUnknownCommand);
  }
}

SimUnit::Reply SimUnit::ChipData(const Bytes& p) {
  // Cleared first, so any rejected block leaves SettingsValid false.
  stats_.SettingsValid = false;
  if (Get16(p, 6) != 1024) return StatusReply(p[0], kPacketError);
  // Mask bytes come from the two param bytes with the top bit forced on; even payload bytes take
  // m0, odd ones m1. With both param bytes 0, m0 = 0xF4 and m1 = 0xED.
  const std::uint8_t m0 = static_cast<std::uint8_t>((p[1] ^ 0xF4) | 0x80);
  const std::uint8_t m1 = static_cast<std::uint8_t>((p[2] ^ 0xED) | 0x80);
  Bytes plain(p.begin() + 8, p.begin() + 8 + 1024);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] ^= (i % 2 == 0) ? m0 : m1;
  const Bytes block(plain.begin(), plain.begin() + 512);
  // The 1024 bytes must hold two identical copies of one 512-byte block.
  const bool copiesEqual = std::equal(block.begin(), block.end(), plain.begin() + 512);
  const bool magic = block[0] == 'Z' && block[1] == 'W' && block[2] == 'L' && block[3] == 'P';
  // The block needs the four-letter tag at 0, a check word over bytes 0 to 507 stored at 508, and
  // the 16-bit byte sum of bytes 0 to 509 stored at 510.
  const bool check = SimCheck16(std::span<const std::uint8_t>(block).first(508)) == Get16(block, 508);
  const bool sum = static_cast<std::uint16_t>(Sum(std::span<const std::uint8_t>(block).first(510))) == Get16(block, 510);
  // A rejected block answers status 21 and is not stored.
  if (!(copiesEqual && magic && check && sum)) return StatusReply(p[0], 21);
  settings_ = block;
  stats_.SettingsValid = true;
  // DownloadSize comes from block offset 20, the chip name from bytes 240 to 255 up to the first
  // zero.
  stats_.DownloadSize = Get32(block, 4 + 16);
  std::string name;
  for (std::size_t i = 240; i < 256 && block[i] != 0; ++i) name.push_back(static_cast<char>(block[i]));
  stats_.ChipName = name;
  return StatusReply(p[0], kAck);
}

SimUnit::Reply SimUnit::ChipOperation(const Bytes& p) {
  const std::uint16_t op = Get16(p, 1);
  const std::size_t n = Get16(p, 6);
  // The operation header needs 64 bytes; its download size at offset 16 is stored only when there
  // are at least 80.
  if (n < 64) return StatusReply(p[0], kPacketError);
  const std::uint32_t downloadSize = Get32(p, 8 + 16);
  if (n >= 80) stats_.DownloadSize = downloadSize;
  // Blank check and checksum cover the first download-size bytes, capped at main flash size.
  const std::size_t size = std::min<std::size_t>(downloadSize, main_.size());
  switch (op) {
    case 5: {
      const bool blank = std::all_of(main_.begin(), main_.begin() + static_cast<std::ptrdiff_t>(size),
                                     [](std::uint8_t b) { return b == 0xFF; });
      return StatusReply(p[0], blank ? kAck : kNotBlank);
    }
    // Erase resets main and data flash but leaves the option area.
    case 3:
      std::fill(main_.begin(), main_.end(), 0xFF);
      std::fill(eep_.begin(), eep_.end(), 0xFF);
      return StatusReply(p[0], kAck);
    case 48: {
      auto memory = std::span<const std::uint8_t>(main_).first(size);
      Bytes data;
      // Data is the check word, then the 32-bit byte sum as low and high words; 16 bytes of 0xFF
      // give sum words 0x0FF0 and 0x0000.
      Append16(data, SimCheck16(memory));
      const std::uint32_t acc = Sum(memory);
      Append16(data, acc & 0xFFFF);
      Append16(data, acc >> 16);
      return DataReply(p[0], data);
    }
    case 51: return DataReply(p[0], std::span<const std::uint8_t>(option_).first(256));
    case 53: {
      // 4096 bytes only when byte 4 is 0xC0 and the payload is 4176 bytes, otherwise 1024, never
      // more than follows the 80-byte header; data starts at packet offset 88.
      const std::size_t bytes = std::min<std::size_t>((p[4] == 0xC0 && n == 4176) ? 4096 : 1024, n - 80);
      std::copy_n(p.begin() + 88, bytes, option_.begin());
      return StatusReply(p[0], kAck);
    }
    case 60: {
      Bytes info(512);
      // Byte i is i XOR 0x5C truncated to 8 bits, so the pattern repeats every 256 bytes.
      for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(i ^ 0x5C);
      return DataReply(p[0], info);
    }
    case 121: {
      // Reads a window at start, where main flash begins at base; the length is clamped to 3 to
      // 4096 and addresses outside main flash give 0xFF. Base 0x1000, start 0xFFE and length 4
      // give 0xFF, 0xFF, main[0], main[1]; the 64-bit address keeps start + i from wrapping.
      const std::uint32_t start = Get32(p, 8 + 48);
      const std::size_t length = std::clamp<std::size_t>(Get16(p, 8 + 52), 3, 4096);
      const std::uint32_t base = Get32(p, 8 + 24);
      Bytes data(length, 0xFF);
      for (std::size_t i = 0; i < length; ++i) {
        const std::uint64_t a = static_cast<std::uint64_t>(start) + i;
        if (a >= base && a - base < main_.size()) data[i] = main_[static_cast<std::size_t>(a - base)];
      }
      return DataReply(p[0], data);
    }
    default: return StatusReply(p[0], kUnknownCommand);
  }
}

SimUnit::Reply SimUnit::FirmwareBlock(const Bytes& p) {
  // The first two 2048-byte halves of this 0x1020-byte payload are XORed together in 4-byte
  // groups.
  if (Get16(p, 6) != 0x1020) return StatusReply(p[0], kPacketError);
  const std::uint8_t nl = p[2];
  const std::uint8_t nh = p[3];
  // The low param byte picks one of 32 slots of 2048 bytes, four values per slot: p[1] = 9 gives
  // slot 2 at 4096.
  const std::size_t base = static_cast<std::size_t>((p[1] / 4) % 32) * 2048;
  for (std::size_t i = 0; i < 512; ++i) {
    const std::size_t at = 8 + 4 * i;
    std::array<std::uint8_t, 4> b{};
    for (std::size_t j = 0; j < 4; ++j) b[j] = static_cast<std::uint8_t>(p[at + j] ^ p[2056 + 4 * i + j]);
    // The fourth byte must be zero in both halves; a bad group ends the block after earlier groups
    // were already stored.
    if (b[3] != 0 || p[2056 + 4 * i + 3] != 0) return StatusReply(p[0], kPacketError);
    // Three bytes per group are unmasked with p[2], p[3], p[2] and stored at a stride of 4, so
    // every fourth slot byte keeps its old value.
    firmware_[base + 4 * i] = static_cast<std::uint8_t>(b[0] ^ nl);
    firmware_[base + 4 * i + 1] = static_cast<std::uint8_t>(b[1] ^ nh);
    firmware_[base + 4 * i + 2] = static_cast<std::uint8_t>(b[2] ^ nl);
  }
  ++stats_.FirmwareBlocks;
  return StatusReply(p[0], kAck);
}

Bytes SimUnit::ProgressReport(std::uint8_t phase, std::uint8_t result, std::uint16_t current, std::uint16_t total) {
  Bytes r = {0xFD, phase, result};
  Append16(r, current);
  Append16(r, total);
  // This byte makes the 8-bit sum of the first eight bytes zero; the check word follows.
  r.push_back(static_cast<std::uint8_t>(0x100 - (Sum(r) & 0xFF)));
  AppendCheck(r);
  return r;
}

std::vector<Bytes> SimUnit::StandAloneReports(std::uint16_t blocks, std::uint8_t result) {
  std::vector<Bytes> reports;
  reports.push_back(ProgressReport(0x10, 6, 0, 0));
  reports.push_back(ProgressReport(0x20, 6, 0, 0));
  reports.push_back(ProgressReport(0x30, 6, 0, 0));
  // One phase 0x40 report per four blocks: 10 blocks give reports at 0, 4 and 8.
  for (std::uint16_t b = 0; b < blocks; b = static_cast<std::uint16_t>(b + 4))
    reports.push_back(ProgressReport(0x40, 6, b, blocks));
  reports.push_back(ProgressReport(0x70, 6, 0, 0));
  // Only the final 0xF0 report carries the caller's result; every earlier one carries 6.
  reports.push_back(ProgressReport(0xF0, result, 0, 0));
  return reports;
}

}  // namespace qx::sim
