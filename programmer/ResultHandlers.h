#pragma once
// The result handler of every step, which the step table enters in the step's row and the
// reply dispatch calls; the chains define them (DownloadChain.cpp, Online*.cpp,
// FirmwareUpgrade.cpp). code: the reply's status, or 0 for a data reply.
#include "base/Types.h"

namespace qx {

struct UnitSessions;

void HandleDownloadChipDataResult(UnitSessions& s, u8 k, u8 code);
void HandleDownloadDriverResult(UnitSessions& s, u8 k, u8 code);
void HandleDownloadMainResult(UnitSessions& s, u8 k, u8 code);
void HandleDownloadEepResult(UnitSessions& s, u8 k, u8 code);

void HandleBlankCheckResult(UnitSessions& s, u8 k, u8 code);
void HandleEraseResult(UnitSessions& s, u8 k, u8 code);
void HandleProgramMainResult(UnitSessions& s, u8 k, u8 code);
void HandleProgramEepResult(UnitSessions& s, u8 k, u8 code);
void HandleVerifyMainResult(UnitSessions& s, u8 k, u8 code);
void HandleVerifyEepResult(UnitSessions& s, u8 k, u8 code);
void HandleWriteOptionResult(UnitSessions& s, u8 k, u8 code);
void HandleReadOptionResult(UnitSessions& s, u8 k, u8 code);
void HandleReadMainResult(UnitSessions& s, u8 k, u8 code);
void HandleReadEepResult(UnitSessions& s, u8 k, u8 code);
void HandleReadChecksumResult(UnitSessions& s, u8 k, u8 code);
// Unit 0 only.
void HandleReadChipInfoResult(UnitSessions& s, u8 k, u8 code);
void HandleReadAddressResult(UnitSessions& s, u8 k, u8 code);

void HandleFirmwareBlockResult(UnitSessions& s, u8 k, u8 code);

}  // namespace qx
