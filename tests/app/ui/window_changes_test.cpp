// A chip family's changes applied to the window by object name.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/ui/RadioGroup.h"
#include "chips/WindowChanges.h"
#include "tests/app/ui/WindowFixture.h"
#include "texts/WindowTexts.h"

namespace qx {
namespace {

using test::WindowTest;

// Only the name is set, so every other property stays unset and is left alone by
// ApplyWindowChanges.
ControlChange Change(std::string_view name) {
  ControlChange c;
  c.Name = name;
  return c;
}

TEST_F(WindowTest, OnlyTheGivenPropertiesOfANamedControlChange) {
  auto& box = Find<QCheckBox>("CheckBoxOpt");
  ControlChange show = Change("CheckBoxOpt");
  show.Visible = true;
  show.Checked = true;
  // Two changes to the same control in one call both apply: the first sets visibility and check
  // state, the second sets the caption.
  ControlChange caption = Change("CheckBoxOpt");
  caption.Caption = TextId::WndChkBoxPrgInf;
  // An empty result means that every named control was found.
  EXPECT_TRUE(window.ApplyWindowChanges({show, caption}).empty());
  EXPECT_FALSE(box.isHidden());
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(box.text(), "Programming Info Data");

  // Hiding sets only visibility and check state; the caption set earlier and the enabled state
  // stay as they were.
  ControlChange hide = Change("CheckBoxOpt");
  hide.Visible = false;
  hide.Checked = false;
  EXPECT_TRUE(window.ApplyWindowChanges({hide}).empty());
  EXPECT_TRUE(box.isHidden());
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(box.text(), "Programming Info Data");
  EXPECT_TRUE(box.isEnabled());
  EXPECT_TRUE(commands.ran.empty());  // set as states: no click handler ran
}

TEST_F(WindowTest, RadioIndexEditTextTabPageAndMenuItem) {
  ControlChange volt = Change("RadioGpVolt");
  volt.ItemIndex = 0;
  volt.Enabled = false;
  ControlChange pif = Change("RadioGroupPIF");
  pif.ItemIndex = 1;
  ControlChange sumy = Change("EditSumy");
  sumy.Text = "0x3FF40";
  // Visible and Selected together show the tab page and make it the current page.
  ControlChange page = Change("TabSheetSLG");
  page.Visible = true;
  page.Selected = true;
  // Menu items are named QActions, and they are changed the same way as widgets.
  ControlChange item = Change("ReadMG32xxChipID1");
  item.Visible = false;
  EXPECT_TRUE(window.ApplyWindowChanges({volt, pif, sumy, page, item}).empty());
  EXPECT_EQ(Find<TRadioGroup>("RadioGpVolt").ItemIndex(), 0);
  EXPECT_FALSE(Find<TRadioGroup>("RadioGpVolt").isEnabled());
  EXPECT_EQ(Find<TRadioGroup>("RadioGroupPIF").ItemIndex(), 1);
  EXPECT_EQ(Find<QLineEdit>("EditSumy").text(), "0x3FF40");
  auto& pages = Find<QTabWidget>("PageControlSet");
  const int slg = pages.indexOf(&Find<QWidget>("TabSheetSLG"));
  EXPECT_TRUE(pages.isTabVisible(slg));
  EXPECT_EQ(pages.currentIndex(), slg);
  EXPECT_FALSE(Find<QAction>("ReadMG32xxChipID1").isVisible());

  ControlChange none = Change("RadioGpVolt");
  // An index of -1 clears the radio group's choice.
  none.ItemIndex = -1;
  ControlChange hideTab = Change("TabSheetSLG");
  hideTab.Visible = false;
  EXPECT_TRUE(window.ApplyWindowChanges({none, hideTab}).empty());
  EXPECT_EQ(Find<TRadioGroup>("RadioGpVolt").ItemIndex(), -1);
  EXPECT_FALSE(pages.isTabVisible(slg));
}

TEST_F(WindowTest, ADisabledMenuAlsoSilencesTheShortcutsOfItsItems) {
  Show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  commands.ran.clear();
  // With its menu enabled, F4 runs the download through the menu shortcut.
  QTest::keyClick(&window, Qt::Key_F4);
  ASSERT_EQ(commands.ran, std::vector<WindowCommand>{WindowCommand::SpdBtnDownLoadClick});

  ControlChange off = Change("Execute2");
  off.Enabled = false;
  // Disabling the Execute2 menu itself disables its items' shortcuts along with it.
  EXPECT_TRUE(window.ApplyWindowChanges({off}).empty());
  commands.ran.clear();
  for (int key : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
    QTest::keyClick(&window, static_cast<Qt::Key>(key));
  EXPECT_TRUE(commands.ran.empty());
  EXPECT_FALSE(Find<QMenu>("Execute2").menuAction()->isEnabled());
  // The tool bar is not the menu: its Download button still works.
  Find<QToolButton>("SpdBtnDownLoad").click();
  EXPECT_EQ(commands.ran, std::vector<WindowCommand>{WindowCommand::SpdBtnDownLoadClick});

  ControlChange on = Change("Execute2");
  on.Enabled = true;
  EXPECT_TRUE(window.ApplyWindowChanges({on}).empty());
  commands.ran.clear();
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(commands.ran, std::vector<WindowCommand>{WindowCommand::AutoSpdBtnClick});
  // A hidden item stays out of reach when its menu comes back.
  QTest::keyClick(&window, Qt::Key_F11);
  EXPECT_EQ(commands.ran.size(), 1u);
}

TEST_F(WindowTest, UnknownNamesAreReportedAndChangeNothingElse) {
  // The edit belongs to a dialog owned by the window, yet the window does not find it: its name is
  // reported and its text is left as it was.
  QDialog dialog(&window);
  QLineEdit foreign(&dialog);
  foreign.setObjectName("ForeignEdit");
  ControlChange stranger = Change("ForeignEdit");
  stranger.Text = "changed";
  ControlChange typo = Change("ChkBoxRPD");
  typo.Visible = false;
  ControlChange rdp = Change("ChkBoxRDP");
  rdp.Visible = false;
  // Unknown names come back in the order they were given, and a bad name does not stop the valid
  // change after it.
  EXPECT_EQ(window.ApplyWindowChanges({stranger, typo, rdp}), (std::vector<std::string>{"ForeignEdit", "ChkBoxRPD"}));
  EXPECT_TRUE(foreign.text().isEmpty());
  EXPECT_TRUE(Find<QCheckBox>("ChkBoxRDP").isHidden());
}

}  // namespace
}  // namespace qx
