// The device search, the off-line start and the firmware upgrade command.
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/Station.h"
#include "programmer/Commands.h"
#include "programmer/FirmwareFile.h"
#include "programmer/FirmwareUpgrade.h"
#include "programmer/UnitStepFramework.h"
#include "programmer/UnitStepTarget.h"
#include "serial/CommsError.h"
#include "texts/AppTexts.h"
#include "texts/ProgrammerTexts.h"
#include "texts/Texts.h"

namespace qx {

// Every slot up to UnitMax is closed and has Linked and Busy cleared, including slots beyond
// UnitCount. The entries are cleared so the rebuild starts from an empty list.
void Station::BitBtnFindDevClick() {
  if (RefusedWhileBusy(BusyUnits())) return;
  auto& s = *sessions_;
  for (u8 k = 0; k < UnitMax; ++k) {
    if (comms_[k]->IsOpen()) comms_[k]->ClosePort();
    s.Unit[k].Linked = 0;
    s.Unit[k].Busy = 0;
  }
  ports_.Entries.clear();
  RebuildPortList();
  op_.ArrangeProgressGauges(s.UnitCount);
  OpenPortsAndProbeDevices();
}

void Station::OpenPortsAndProbeDevices() {
  auto& s = *sessions_;
  const auto& entries = ports_.Entries;
  // Unit k uses entry k, whatever number the settings file gave it.
  const std::size_t opened = std::min<std::size_t>(entries.size(), s.UnitCount);
  if (!entries.empty()) {
    // The linked count is reset only when there is a port to open. With no entries the count stays
    // as it was.
    s.LinkedCount = 0;
    op_.SetInfoCaption(Text(TextId::SearchingDevices));
    for (u8 k = 0; k < opened; ++k) {
      TComm& comm = *comms_[k];
      if (comm.IsOpen()) comm.ClosePort();
      wire_->Units[k].RxCount = 0;
      // The linking time-out and the cleared link state are set before the port opens, so a reply
      // arriving at once meets a unit ready for it.
      SetUnitTimeout(s, k, TicksWhileLinking);
      s.Unit[k].Linked = 0;
      SetGaugeProgress(s, k, 0);
      // For example, with 3 entries and UnitCount 5, only ports 0 to 2 are named and opened. Units
      // 3 and 4 are logged in the loop below but get no probe.
      comm.SetCommName(entries[k]);
      try {
        comm.OpenPort();
      } catch (const ECommsError& e) {
        // The search stops here as designed; the log keeps why, and the status panel must
        // not go on saying that it searches.
        std::string reason = e.what();
        // Newlines are flattened so the reason stays on a single log line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        log_.AddInfoLine(Tx(TextId::SearchStoppedAtPort, entries[k], reason));
        op_.SetInfoCaption(Text(TextId::SearchStopped));
        // The rethrow leaves the units after k with their old names and states, and skips the
        // probes below.
        throw;
      }
    }
  } else {
    // The button would otherwise do nothing at all.
    log_.AddInfoLine(Text(TextId::NoComPort));
  }
  // The search waits 50 ms once after opening, then 10 ms before each unit's log line and probe.
  sleep_(50);
  for (u8 k = 0; k < s.UnitCount; ++k) {
    sleep_(10);
    // The log shows the unit one-based, with an empty port name when the list has no entry for
    // that unit.
    log_.AddInfoLine(Tx(TextId::CheckingDevice, k + 1, k < entries.size() ? entries[k] : std::string()));
    if (comms_[k]->IsOpen()) SendDeviceProbe(UnitTarget(s, k));
  }
}

// Unlike the search, only units in use are reset and closed here, and an ECommsError from OpenPort
// is not caught.
void Station::StartOfflineProgrm1Click() {
  if (RefusedWhileBusy(BusyUnits())) return;
  auto& s = *sessions_;
  log_.AddInfoLine(Text(TextId::OfflineStart));
  ports_.Entries.clear();
  for (u8 k = 0; k < s.UnitCount; ++k) {
    wire_->Units[k].RxCount = 0;
    s.Unit[k].Linked = 0;
    s.Unit[k].Busy = 0;
    SetGaugeProgress(s, k, 0);
    if (comms_[k]->IsOpen()) comms_[k]->ClosePort();
  }
  RebuildPortList();
  const std::size_t count = std::min<std::size_t>(ports_.Entries.size(), s.UnitCount);
  for (u8 k = 0; k < count; ++k) {
    SetUnitTimeout(s, k, TicksWhileLinking);
    TComm& comm = *comms_[k];
    comm.SetCommName(ports_.Entries[k]);
    comm.OpenPort();
    // Each opened port gets a 30 ms wait before its restart command is sent.
    sleep_(30);
    // Not awaited: no unit is busy, and the unit answers by programming on its own.
    if (comm.IsOpen()) SendRestartCmd(UnitTarget(s, k));
  }
}

void Station::DoFirmwareUpgrade1Click() {
  if (RefusedWhileBusy(BusyUnits())) return;
  auto& s = *sessions_;
  auto& fw = wire_->Firmware;
  const std::string path = appDir_ + std::string(FirmwareFileName);
  std::error_code ec;
  // A missing file also clears FirmwareLoaded, so an earlier load no longer counts.
  if (!std::filesystem::exists(path, ec)) {
    fw.FirmwareLoaded = 0;
    op_.Ask(MsgKind::Information, Tx(TextId::FileNotFoundConfirm, path), MsgButtons::Ok);
    return;
  }
  LoadFirmwareFile(fw, path);
  // LoadFirmwareFile reports success through FirmwareLoaded. Zero means the file was read but
  // rejected.
  if (!fw.FirmwareLoaded) {
    op_.Ask(MsgKind::Warning, Tx(TextId::FirmwareFileInvalid, path), MsgButtons::Ok);
    return;
  }
  // The linked units are collected first, so an empty set gives its message before any upgrade
  // starts.
  UnitSet linked;
  for (u8 k = 0; k < s.UnitCount; ++k) {
    if (s.Unit[k].Linked) linked.set(k);
  }
  if (linked.none()) {
    op_.Ask(MsgKind::Information, Text(TextId::NoDeviceConnected), MsgButtons::Ok);
    return;
  }
  for (u8 k = 0; k < s.UnitCount; ++k) {
    if (!linked.test(k)) continue;
    // Each upgrade starts with an empty receive count, so bytes from before cannot join its first
    // reply.
    wire_->Units[k].RxCount = 0;
    StartFirmwareUpgrade(s, k);
  }
}

}  // namespace qx
