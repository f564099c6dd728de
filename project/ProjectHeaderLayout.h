#pragma once
// The project file's header, offsets 0 .. ProjectHeaderSize - 1: one table of its fields
// (ProjectHeaderLayout.cpp), each with its offset, its width, the member of
// ProjectFileContent that stages it and the value of the chip model it stands for. The
// writer, the reader and the staging go through that table alone.
#include <cstddef>
#include <span>

#include "base/Types.h"
#include "images/ChipModel.h"
#include "project/ProjectFileContent.h"

namespace qx {

inline constexpr std::size_t ProjectHeaderSize = 354;
inline constexpr u8 ProjectFormatVersion = 2;
// Each character of a name field is XORed with it.
inline constexpr u8 ProjectNameKey = 0xEE;

// The model's header values as the file keeps them. The programmer model is not the
// model's: the writer names the programmer type it is given.
void StageProjectHeader(const ChipModel& model, ProjectFileContent& content);

// The staged header values into the header's bytes.
void PutProjectHeader(const ProjectFileContent& content, std::span<u8, ProjectHeaderSize> bytes);

// The header's bytes into the staged values; false, with nothing staged, when the magic is
// not there.
bool GetProjectHeader(std::span<const u8, ProjectHeaderSize> bytes, ProjectFileContent& content);

// A good file's header values into the model. SnMaxCount is not taken: the header keeps a
// copy of the settings block's, which is the one applied.
void ApplyProjectHeader(const ProjectFileContent& content, ChipModel& model);

}  // namespace qx
