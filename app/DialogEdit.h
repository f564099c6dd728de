#pragma once
// What a dialog that edits part of the job hands back to its command: whether it opened at
// all (a dialog that may change the job is refused while a unit runs), and what it left on
// OK (nothing after Cancel or the close box). The command applies the value through the
// station's call for that kind of edit.
#include <optional>

namespace qx {

template <class Value>
struct DialogEdit {
  bool Opened = false;
  std::optional<Value> Edited;
};

}  // namespace qx
