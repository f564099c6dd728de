/*
 * Builds the station from its setup and tears it down. The constructor moves the injected parts
 * in, falls back to a DefaultRandom when the setup gives no random source, and builds the unit
 * sessions over the model, wire state, random source, log and operator. It then creates one serial
 * component and unit port per unit slot and binds their receive and hang-up events. Every port
 * event runs through the guard when one was given. The remaining methods are the busy checks with
 * their refusal box, closing the ports, and the single log write at the window's close.
 */
#include "app/Station.h"

#include <string>

#include "programmer/ReceiveRouting.h"
#include "project/LogFileWriter.h"
#include "texts/AppTexts.h"
#include "texts/Texts.h"

namespace qx {

// sessions_ takes references to model_, wire_, random_, log_ and op_, so those members must stay
// declared before it; initialisation follows declaration order.
Station::Station(StationSetup setup)
    : appDir_(std::move(setup.AppDir)),
      op_(setup.Op),
      guard_(setup.Guard),
      modals_(setup.Modals),
      sleep_(std::move(setup.Sleep)),
      scan_(std::move(setup.Scan)),
      random_(setup.Random ? std::move(setup.Random) : std::make_unique<DefaultRandom>()),
      log_(std::move(setup.Clock), &setup.Op),
      model_(std::make_unique<ChipModel>()),
      wire_(std::make_unique<ProtocolState>()),
      sessions_(std::make_unique<UnitSessions>(*model_, *wire_, *random_, log_, op_)) {
  // The copy must come before the move on the next line, or it would copy a moved-from value.
  errorOut_ = setup.ErrorOut;
  unattended_.SetErrorOut(std::move(setup.ErrorOut));
  // Until the port list is read the window shows one unit.
  sessions_->UnitCount = 1;
  // All UnitMax slots get a component and a bound port, not only the UnitCount in use, so a later
  // search can use any of them.
  for (u8 k = 0; k < UnitMax; ++k) {
    comms_[k] = std::make_unique<TComm>(setup.Poster);
    SetProgrammerLinePreset(*comms_[k]);
    unitPorts_[k] = std::make_unique<TCommUnitPort>(*comms_[k]);
    BindPort(k);
  }
}

Station::~Station() {
  CloseAllPorts();
  // sessions_ is declared before unitPorts_ and is destroyed after it, so its pointers are turned
  // to NoPort before the unit ports they point at go.
  for (auto& p : sessions_->Port) p = &sessions_->NoPort;
}

void Station::BindPort(u8 k) {
  sessions_->Port[k] = unitPorts_[k].get();
  TComm& comm = *comms_[k];
  // k is captured by value. The inner lambda captures data by reference, which holds because the
  // event runs before this call returns.
  comm.OnReceiveData = [this, k](TComm&, std::span<const u8> data) {
    RunPortEvent(k, [&] { HandleReceiveData(*sessions_, k, data); });
  };
  comm.OnRequestHangup = [this, k](TComm& sender) { RunPortEvent(k, [&] { SerCommRequestHangup(k, sender); }); };
}

void Station::RunPortEvent(u8 k, const std::function<void()>& event) {
  if (guard_ != nullptr) {
    guard_->RunPortEvent(k, event);
  } else {
    event();
  }
}

void Station::SerCommRequestHangup(u8 k, TComm& sender) {
  // HandleHangup closes the sender through the closure given here and updates ports_. The window
  // then gets the new list.
  HandleHangup(*sessions_, k, ports_, sender.CommName(), [&sender] { sender.ClosePort(); });
  op_.PortListChanged(ports_.Entries, ports_.Text);
}

UnitSet Station::BusyUnits() const {
  UnitSet busy;
  // Both bounds apply, so a UnitCount above UnitMax cannot index past the arrays.
  for (u8 k = 0; k < sessions_->UnitCount && k < UnitMax; ++k) {
    if (sessions_->Unit[k].Busy) busy.set(k);
  }
  return busy;
}

bool Station::AnyUpgrading() const {
  for (u8 k = 0; k < sessions_->UnitCount && k < UnitMax; ++k) {
    if (sessions_->Unit[k].UpgradeBusy) return true;
  }
  return false;
}

bool Station::RefusedWhileBusy(UnitSet busy) { return RefusedWhileBusy(busy, op_); }

// Unit numbers are shown one-based. For example, busy bits 0 and 2 give "1, 3".
bool Station::RefusedWhileBusy(UnitSet busy, Operator& op) {
  if (busy.none()) return false;
  std::string names;
  for (u8 k = 0; k < UnitMax; ++k) {
    if (!busy.test(k)) continue;
    if (!names.empty()) names += ", ";
    names += std::to_string(k + 1);
  }
  op.Ask(MsgKind::Warning, Tx(TextId::UnitsBusyRefused, names), MsgButtons::Ok);
  return true;
}

void Station::CloseAllPorts() {
  for (auto& c : comms_) {
    if (c && c->IsOpen()) c->ClosePort();
  }
}

void Station::FormClose() {
  CloseAllPorts();
  // Once: the exit command's close and a later close of the window both end here.
  if (logWritten_) return;
  logWritten_ = true;
  LogWriteEnv env{appDir_, op_};
  // Any command-line mode asks for the short log.
  env.KeepShortLog = cmdLineMode_ != 0;
  WriteLogFile(logSettings_, log_.Lines(), env);
}

}  // namespace qx
