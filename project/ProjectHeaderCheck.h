#pragma once
// A decoded project's header against its settings block: the writer takes both from the
// same live settings, so where they disagree the file is damaged (the file's byte sum misses
// two changes that cancel). What is compared, and by which rule, is listed in
// ProjectHeaderCheck.cpp.
#include "project/ProjectChecks.h"
#include "project/ProjectFileFormat.h"

namespace qx {

// The settings block's own check word and sum, then each header field the block also
// carries: the first check that fails, or ProjectCheck::None.
ProjectRefusal CheckHeaderCopies(const ProjectFileContent& content);

}  // namespace qx
