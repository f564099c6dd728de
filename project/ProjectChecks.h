#pragma once
// The checks that refuse a project file, each named in the log line that says why: damage
// no file the program or its design writes can show.
#include <string>

#include "base/Types.h"

namespace qx {

enum class ProjectCheck : u8 {
  None,
  // The file's structure (ProjectFileFormat.h).
  CfgTag,
  MfmTag,
  EepTag,
  ByteSum,
  HeaderSizes,
  EepExtension,
  // The settings block's own check word and byte sum (ProjectHeaderCheck.h).
  SettingsCheckWord,
  SettingsSum,
  // A header field against the settings block's copy of the same setting.
  ProtocolKind,
  DownloadSize,
  EepSize,
  MainFlashStart,
  EepStart,
  MainCheck16,
  MainSum16,
  MainSum16Again,
  EepCheck16,
  EepSum16,
  OptionCheck16,
  OptionSum16,
  SumHighHalves,
  FileChecksum,
  SnMaxCount,
  SnStep,
  ChipName,
};

// A check that failed; for a header field with a number, that number and its copy's.
struct ProjectRefusal {
  ProjectCheck Check = ProjectCheck::None;
  bool HasValues = false;
  u32 Header = 0;
  u32 Block = 0;
};

// The log line naming the check (and the two values where there are).
std::string ProjectRefusalLine(const ProjectRefusal& refusal);

}  // namespace qx
