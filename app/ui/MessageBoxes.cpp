/*
 * Builds the program's modal message boxes: the message kind picks the icon and the button set
 * picks the buttons, whose captions come from the text catalogue, under the program title.
 * MakeMessageBox only builds the box, and ShowMessageBox also runs it and turns the click into a
 * MsgAnswer. Building and answering read the same button table in ButtonsOf, so a button always
 * maps back to the answer it was added for.
 */
#include "app/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "app/UnattendedOperator.h"
#include "app/ui/QtText.h"
#include "texts/CommonTexts.h"
#include "texts/WindowTexts.h"

namespace qx {

namespace {


// One button of a set: the Qt standard button, the answer it stands for, and the caption shown on
// it.
struct BoxButton {
  QMessageBox::StandardButton Button;
  MsgAnswer Answer;
  TextKey Caption;
};

// The first entry of each list becomes the default button, so YesNo defaults to Yes. Ok, and any
// value the switch does not list, gives Ok alone.
std::vector<BoxButton> ButtonsOf(MsgButtons buttons) {
  const BoxButton ok{QMessageBox::Ok, MsgAnswer::Ok, TextId::WndBoxOk};
  const BoxButton abort{QMessageBox::Abort, MsgAnswer::Abort, TextId::WndBoxAbort};
  const BoxButton yes{QMessageBox::Yes, MsgAnswer::Yes, TextId::WndBoxYes};
  const BoxButton no{QMessageBox::No, MsgAnswer::No, TextId::WndBoxNo};
  const BoxButton cancel{QMessageBox::Cancel, MsgAnswer::Cancel, TextId::WndBoxCancel};
  switch (buttons) {
    case MsgButtons::OkAbort: return {ok, abort};
    case MsgButtons::YesAbort: return {yes, abort};
    case MsgButtons::YesNo: return {yes, no};
    case MsgButtons::OkCancel: return {ok, cancel};
    case MsgButtons::Ok: break;
  }
  return {ok};
}

// Information, and any kind the switch does not list, gets the information icon.
QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Information: break;
  }
  return QMessageBox::Information;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, MsgKind kind, std::string_view text,
                                            MsgButtons buttons) {
  // The box starts with no buttons, so only the ones added below appear.
  auto box = std::make_unique<QMessageBox>(IconOf(kind), QtText(TextId::ProgramTitle), QtText(text),
                                           QMessageBox::NoButton, parent);
  const auto list = ButtonsOf(buttons);
  // The buttons are added as standard buttons so AnswerOf can tell them apart; only their captions
  // are replaced with catalogue text.
  for (const BoxButton& b : list) box->addButton(b.Button)->setText(QtText(b.Caption));
  // Every list from ButtonsOf has at least one entry, so front() is always valid.
  box->setDefaultButton(list.front().Button);
  return box;
}

// No clicked button means the box was closed some other way, such as Esc; then ClosedBoxAnswer
// decides the answer for this button set.
MsgAnswer AnswerOf(const QMessageBox& box, MsgButtons buttons) {
  if (QAbstractButton* clicked = box.clickedButton()) {
    for (const BoxButton& b : ButtonsOf(buttons))
      if (box.standardButton(clicked) == b.Button) return b.Answer;
  }
  return ClosedBoxAnswer(buttons);
}

// The box lives until its answer has been read and is freed on return.
MsgAnswer ShowMessageBox(QWidget* parent, MsgKind kind, std::string_view text, MsgButtons buttons) {
  const auto box = MakeMessageBox(parent, kind, text, buttons);
  box->exec();
  return AnswerOf(*box, buttons);
}

}  // namespace qx
