#pragma once
// The project file's header, offsets 0 .. ProjectHeaderSize - 1: one table of its fields
// (ProjectHeaderLayout.cpp), each with its offset, its width, the member of
// ProjectFileContent that stages it and the value of the chip model it stands for. The
// writer, the reader and the staging go through that table alone.
#include <span>

#include "base/Types.h"
#include "project/ProjectFileFormat.h"

namespace qx {

// The model's header values as the writer stores them; the programmer model is named by the
// programmer-type code the caller passes.
void StageProjectHeader(const ChipModel& model, u8 programmerType, ProjectFileContent& content);

// The staged header values into the header's bytes.
void PutProjectHeader(const ProjectFileContent& content, std::span<u8, ProjectHeaderSize> bytes);

// The header's bytes into the staged values; false, with nothing staged, when the magic is
// not there.
bool GetProjectHeader(std::span<const u8, ProjectHeaderSize> bytes, ProjectFileContent& content);

// A good file's header values into the model. SnMaxCount is not taken: the header keeps a
// copy of the settings block's, which is the one applied.
void ApplyProjectHeader(const ProjectFileContent& content, ChipModel& model);

}  // namespace qx
