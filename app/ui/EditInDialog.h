#pragma once
// A dialog that edits part of the job: it shows the job read-only, edits a copy of its own
// and hands it back (Form::Edit, from Form::Edited() after OK). It opens through the
// window's Modal, so the busy rule refuses it while a unit runs; the command applies what
// it hands back with the station's call for that kind of edit.
#include <QDialog>
#include <optional>

#include "app/DialogEdit.h"
#include "app/ui/GenMFrmARM.h"

namespace qx {

template <class Form>
DialogEdit<typename Form::Edit> EditInDialog(TGenMFrmARM& window, Form& form) {
  const std::optional<int> end = window.Modal(form);
  if (!end) return {};
  if (*end != QDialog::Accepted) return {true, std::nullopt};
  return {true, form.Edited()};
}

}  // namespace qx
