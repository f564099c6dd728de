/*
 * The main window builds its designed form, wires each control named in the window command list to
 * a handler, and forwards named commands to commands_, dropping them while none is attached. Every
 * handler runs through RunHandler, so an exception ends it with an error box instead of leaving
 * the event loop. Boxes, dialogs and file dialogs all pass through Ask, Modal and ChooseFile,
 * which consult the unattended operator or the busy rule and count the modal loop. Log lines and
 * gauge values are gathered by views_ and painted together by PaintViews. Hex grids are attached
 * as models with their refresh objects, which the show methods use only while attached.
 */
#include "app/ui/GenMFrmARM.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>

#include "app/HexGridRows.h"
#include "app/UnattendedOperator.h"
#include "app/ui/AboutForm.h"
#include "app/ui/ControlText.h"
#include "app/ui/FileDialogBox.h"
#include "app/ui/HandlerGuard.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ProgressGauges.h"
#include "app/ui/QtText.h"
#include "app/ui/TypedLengthLimit.h"
#include "app/ui/TextFit.h"
#include "images/ViewChecksums.h"
#include "images/ui/FormOfsAddr.h"
#include "project/ui/LogCfgForm.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"
#include "texts/WindowTexts.h"
#include "ui_GenMFrmARM.h"

namespace qx {

namespace {


using W = TGenMFrmARM;

// How a control runs its handler: buttons on click, menu items when triggered, an edit
// when its text changes.
template <class Run>
void ConnectSender(W& window, QAbstractButton* button, Run run) {
  // The window is the connection's context, so each connection ends when the window is destroyed.
  QObject::connect(button, &QAbstractButton::clicked, &window, run);
}
template <class Run>
void ConnectSender(W& window, QAction* action, Run run) {
  QObject::connect(action, &QAction::triggered, &window, run);
}
template <class Run>
void ConnectSender(W& window, QLineEdit* edit, Run run) {
  QObject::connect(edit, &QLineEdit::textChanged, &window, run);
}

// The two checksum widths go to StatusPanelWidth with their texts; the third is only the file
// panel's minimum.
constexpr int kStatusPanelWidth[3] = {180, 180, 300};
// Column widths and row height handed to LayOutHexGrid for each of the three grids.
constexpr int kAddressColumnWidth = 73;
constexpr int kByteColumnWidth = 25;
constexpr int kTextColumnWidth = 130;
constexpr int kGridRowHeight = 20;

}  // namespace

// With CustomizeWindowHint only the listed hints apply, so the frame offers no maximize button;
// the key preview runs StartKeyPress through Run like any handler.
TGenMFrmARM::TGenMFrmARM(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::GenMFrmARM>()),
      popupMenu2_(this),
      popupMenuOTP_(this),
      keyPreview_(*this, [this] { Run(&TGenMFrmARM::StartKeyPress); }) {
  ui_->setupUi(this);
  // Index k is unit k: PaintViews and ArrangeProgressGauges both rely on this order.
  gauges_ = {ui_->Gauge1, ui_->Gauge2, ui_->Gauge3, ui_->Gauge4, ui_->Gauge5,
             ui_->Gauge6, ui_->Gauge7, ui_->Gauge8, ui_->Gauge9, ui_->Gauge10};
  // The gauges move on every unit's reply: the default style paints a striped bar of many
  // anti-aliased lines each time, which with ten units running cost the window a fifth of
  // a core; the plain style fills blocks.
  if (QStyle* plain = QStyleFactory::create(QStringLiteral("Windows"))) {
    // Parented to the window so the shared style is deleted with it.
    plain->setParent(this);
    for (QProgressBar* bar : gauges_) bar->setStyle(plain);
  }

  for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
    statusPanels_[i].setFrameShape(QFrame::Panel);
    statusPanels_[i].setFrameShadow(QFrame::Sunken);
  }
  // The sum panels fit their longest text in this build's font; the file panel takes the rest.
  const std::array<TextKey, 2> sumCaption{TextId::WndFileCheckSum, TextId::WndChipCheckSum};
  const std::array<TextKey, 2> sumText{TextId::StatusFileChecksum, TextId::StatusChipChecksum};
  for (std::size_t i = 0; i < sumText.size(); ++i) {
    std::vector<QString> texts{QtText(Text(sumCaption[i]))};
    // d * 0x11111111 repeats one hex digit eight times (d = 10 gives 0xAAAAAAAA), so all sixteen
    // digits are measured and the widest in the font sets the width.
    for (u32 d = 0; d < 16; ++d) texts.push_back(QtText(Tx(sumText[i], d * 0x11111111u)));
    statusPanels_[i].setFixedWidth(StatusPanelWidth(statusPanels_[i], texts, kStatusPanelWidth[i]));
    ui_->StatusBar1->addWidget(&statusPanels_[i]);
  }
  QLabel& filePanel = statusPanels_[2];
  filePanel.setMinimumWidth(kStatusPanelWidth[2]);
  // Ignored horizontally so a long file name cannot widen the window; the stretch of 1 gives it
  // whatever space is left.
  filePanel.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  ui_->StatusBar1->addWidget(&filePanel, 1);

  popupMenu2_.setObjectName(QStringLiteral("PopupMenu2"));
  popupMenu2_.addAction(ui_->ClearInformation1);
  popupMenu2_.addAction(ui_->CopytoCli1);
  // The request comes in viewport coordinates; the menu needs global ones.
  connect(ui_->InfoMemo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popupMenu2_.popup(ui_->InfoMemo->viewport()->mapToGlobal(pos)); });
  popupMenuOTP_.setObjectName(QStringLiteral("PopupMenuOTP"));
  popupMenuOTP_.addAction(ui_->LoadFileOTP);
  // The data-flash and option grids share one popup; each maps its own viewport position.
  for (QTableView* grid : {ui_->EEPDataView, ui_->OptionView}) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { popupMenuOTP_.popup(grid->viewport()->mapToGlobal(pos)); });
  }

  // The option-data tab shows once a chip with option bytes is chosen.
  ui_->ViewPageCtrl->setTabVisible(ui_->ViewPageCtrl->indexOf(ui_->TabShtOPB), false);

  // Ask, Modal and ChooseFile go through these members; when one is empty they answer as a closed
  // box, as Rejected, or with no file.
  ShowMessage = [this](MsgKind kind, std::string_view text, MsgButtons buttons) {
    return ShowMessageBox(this, kind, text, buttons);
  };
  ShowModal = [](QDialog& dialog) { return dialog.exec(); };
  ShowFileDialog = [this](const FileDialogRequest& request) { return ShowFileDialogBox(this, request); };

  // The serial-number fields as designed: 10, 4 and 10 characters typed.
  typedLimits_.push_back(LimitTypedLength(*ui_->SNEdit1, 10));
  typedLimits_.push_back(LimitTypedLength(*ui_->GainEdit, 4));
  typedLimits_.push_back(LimitTypedLength(*ui_->AddrEdit, 10));

  // The design texts are set before the handlers are bound.
  SetDesignTexts();
  BindHandlers();
}

// The log's owner outlives its views or detaches them; the window does not touch it here.
TGenMFrmARM::~TGenMFrmARM() = default;

// The window does not own these forms; a null one makes its menu item do nothing.
void TGenMFrmARM::SetForms(TAboutForm* about, TLogCfgForm* logCfg, TFormOfsAddr* offset) {
  aboutForm_ = about;
  logCfgForm_ = logCfg;
  offsetForm_ = offset;
}

// The dialog of a load the busy rule has let through already: it only hands the address back.
u32 TGenMFrmARM::AskBinaryOffset(u32 preset) {
  // Without the form the preset is returned unchanged; JobUse::None skips the busy rule, and the
  // form's value is returned whichever button closed it.
  if (offsetForm_ == nullptr) return preset;
  offsetForm_->SetPreset(preset);
  Modal(*offsetForm_, JobUse::None);
  return offsetForm_->Edited();
}

// The window becomes the log's view; log_ is kept only so Clear can reach the log.
void TGenMFrmARM::SetMessageLog(MessageLog& log) {
  log_ = &log;
  log.SetView(this);
}

// findChildren searches all depths by name. A menu is a top-level widget of its own, so it is
// matched by its parent widget's window; a non-widget object counts only as a direct child.
QObject* TGenMFrmARM::FindControl(std::string_view name) const {
  // Dialogs parented to the window hold objects of their own; only the window's count.
  for (QObject* o : findChildren<QObject*>(QtText(name))) {
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      if (menu->parentWidget() != nullptr && menu->parentWidget()->window() == this) return o;
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      if (w->window() == this) return o;
    } else if (o->parent() == this) {
      return o;
    }
  }
  return nullptr;
}

// Each QX_SENDER line of the list connects its control to its handler through Run; the hinted form
// drops the hint.
void TGenMFrmARM::BindHandlers() {
#define QX_SENDER(Handler, Control, Caption) ConnectSender(*this, ui_->Control, [this] { Run(&W::Handler); });
#define QX_SENDER_HINT(Handler, Control, Caption, Hint) QX_SENDER(Handler, Control, Caption)
#include "app/WindowCommandList.def"
}

void TGenMFrmARM::ShowError(std::string_view message) { Ask(MsgKind::Error, message, MsgButtons::Ok); }

// Binds the member handler to this window so RunHandler can call it with no arguments.
void TGenMFrmARM::Run(Handler handler) {
  RunHandler([this, handler] { (this->*handler)(); }, [this](std::string_view message) { ShowError(message); });
}

void TGenMFrmARM::Run(const std::function<void()>& handler) {
  RunHandler(handler, [this](std::string_view message) { ShowError(message); });
}

void TGenMFrmARM::RunCommand(WindowCommand command) {
  if (commands_ != nullptr) commands_->Run(command);
}

// Only the first show centres the window and starts the program; later shows, after a restore, do
// neither.
void TGenMFrmARM::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    if (const QScreen* s = screen()) setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    // The run-time captions are set before the StartUp command runs.
    Run(&TGenMFrmARM::FormShow);
  }
  QMainWindow::showEvent(event);
}

// Guarded so a second close event writes the log no second time.
void TGenMFrmARM::closeEvent(QCloseEvent* event) {
  // Exit closes the window after the ports; the log is written once, here.
  if (!closed_) {
    closed_ = true;
    Run(&TGenMFrmARM::FormClose);
  }
  QMainWindow::closeEvent(event);
}

void TGenMFrmARM::FormShow() {
  SetRunTimeCaptions();
  RunCommand(WindowCommand::StartUp);
}

void TGenMFrmARM::FormClose() {
  // A port that fails to close must not cost the run its log.
  RunHandler([this] { RunCommand(WindowCommand::ClosePorts); }, [this](std::string_view m) { ShowError(m); });
  if (logCfgForm_ != nullptr) logCfgForm_->WriteLogFile();
}

// ClosePorts runs here and again from FormClose when close() raises the close event.
void TGenMFrmARM::SpdBtnExitClick() {
  RunCommand(WindowCommand::ClosePorts);
  close();
}

// isVisibleTo(this) is false if the button or any ancestor up to the window is hidden, even while
// the window itself is not shown.
bool TGenMFrmARM::AutoAvailable() const { return ui_->AutoSpdBtn->isVisibleTo(this) && ui_->AutoSpdBtn->isEnabled(); }

void TGenMFrmARM::StartKeyPress() {
  if (AutoAvailable()) AutoSpdBtnClick();
}

void TGenMFrmARM::ChkBoxAutoClick() {
  const bool on = ui_->ChkBoxAuto->isChecked();
  ui_->SpinEditIn->setEnabled(on);
  ui_->SpinEditOut->setEnabled(on);
}

void TGenMFrmARM::CheckBoxCtrlClick() { ui_->SpinEditNum->setEnabled(ui_->CheckBoxCtrl->isChecked()); }

void TGenMFrmARM::About1Click() {
  if (aboutForm_ != nullptr) Modal(*aboutForm_, JobUse::None);
}

void TGenMFrmARM::ConfigLogFile1Click() {
  if (logCfgForm_ == nullptr) return;
  Modal(*logCfgForm_, JobUse::None);
  if (OnLogConfig) OnLogConfig(logCfgForm_->Settings());
}

// The views and the memo are cleared even when no log is attached.
void TGenMFrmARM::ClearInformation1Click() {
  if (log_ != nullptr) log_->Clear();
  LogCleared();
}

void TGenMFrmARM::CopytoCli1Click() {
  // Nothing selected: the clipboard keeps what it holds.
  if (ui_->InfoMemo->textCursor().hasSelection()) ui_->InfoMemo->copy();
}

// Each command and unit command in the list gets a method that forwards to RunCommand under its
// own name.
#define QX_COMMAND(Name) \
  void TGenMFrmARM::Name() { RunCommand(WindowCommand::Name); }
#define QX_UNIT_COMMAND(Name, Unit) QX_COMMAND(Name)
#include "app/WindowCommandList.def"

// Gauges below the count GaugesShown returns stay visible; if it returns 4, Gauge1 to Gauge4 show
// and the other six hide.
void TGenMFrmARM::ArrangeProgressGauges(int unitCount) {
  const int shown = GaugesShown(unitCount);
  for (int k = 0; k < GaugeCount; ++k) gauges_[static_cast<std::size_t>(k)]->setVisible(k < shown);
}

void TGenMFrmARM::ShowPortList(const PortList& list) { PortListChanged(list.Entries, list.Text); }

void TGenMFrmARM::PortListChanged(std::span<const std::string> entries, std::string_view text) {
  QComboBox* combo = ui_->ComboBoxCOM;
  combo->clear();
  for (const std::string& e : entries) combo->addItem(QString::fromStdString(e));
  SetComboText(*combo, QtText(text));
}

// Panels 0 and 1 hold the file and chip checksums, panel 2 the file; any other index is ignored.
void TGenMFrmARM::SetStatusPanel(int panel, std::string_view text) {
  if (panel >= 0 && panel < static_cast<int>(statusPanels_.size()))
    statusPanels_[static_cast<std::size_t>(panel)].setText(QtText(text));
}

// Null until AttachGridModel sets the grid's refresh and again after DetachGridModels.
GridRefresh* TGenMFrmARM::Refresh(HexGrid grid) const { return gridRefresh_[static_cast<std::size_t>(grid)]; }

void TGenMFrmARM::AttachGridModel(HexGrid grid, QAbstractItemModel& model, GridRefresh& refresh) {
  // Any grid other than Main and Eep maps to the option view.
  QTableView* view = grid == HexGrid::Main ? ui_->HexViewer : grid == HexGrid::Eep ? ui_->EEPDataView : ui_->OptionView;
  view->setModel(&model);
  LayOutHexGrid(*view, kAddressColumnWidth, kByteColumnWidth, kTextColumnWidth, kGridRowHeight);
  gridRefresh_[static_cast<std::size_t>(grid)] = &refresh;
}

// With the models removed and every refresh pointer cleared, the show and update methods become
// no-ops.
void TGenMFrmARM::DetachGridModels() {
  for (QTableView* view : {ui_->HexViewer, ui_->EEPDataView, ui_->OptionView}) view->setModel(nullptr);
  gridRefresh_ = {};
}

// The unattended operator answers only while Active; otherwise the box runs in a counted modal
// loop, and with no ShowMessage it answers as a box closed without a button.
MsgAnswer TGenMFrmARM::Ask(MsgKind kind, std::string_view text, MsgButtons buttons) {
  views_.PaintNow();  // the box comes with the lines that led to it
  if (unattended_ != nullptr && unattended_->Active()) return unattended_->Ask(kind, text, buttons);
  const ModalLoops::Scope loop(modalLoops_);
  return ShowMessage ? ShowMessage(kind, text, buttons) : ClosedBoxAnswer(buttons);
}

// Only JobUse::MayChange consults the busy rule; a refusal returns nullopt, which EditInDialog
// reports as not opened.
std::optional<int> TGenMFrmARM::Modal(QDialog& dialog, JobUse use) {
  if (use == JobUse::MayChange && RefuseJobChange && RefuseJobChange()) return std::nullopt;
  const ModalLoops::Scope loop(modalLoops_);
  return ShowModal ? ShowModal(dialog) : static_cast<int>(QDialog::Rejected);
}

std::optional<FileDialogChoice> TGenMFrmARM::ChooseFile(const FileDialogRequest& request) {
  // Only open dialogs are refused: a save leaves the job as it is.
  if (request.Mode == FileDialogMode::Open && RefuseJobChange && RefuseJobChange()) return std::nullopt;
  const ModalLoops::Scope loop(modalLoops_);
  return ShowFileDialog ? ShowFileDialog(request) : std::nullopt;
}

void TGenMFrmARM::LogLineAdded(const std::string& line) { views_.AddLine(line); }

void TGenMFrmARM::LogCleared() {
  views_.ClearLines();
  ui_->InfoMemo->clear();
}

void TGenMFrmARM::PaintViews(PacedViews::Pending& changes) {
  // Only gauges with a pending value are repainted, each with its own face.
  for (std::size_t k = 0; k < changes.Gauges.size(); ++k) {
    if (changes.Gauges[k]) ShowGauge(*gauges_[k], *changes.Gauges[k], gaugeFaces_[k]);
  }
  if (changes.Lines.empty()) return;
  // One append lays out the lines together; each still becomes a line of its own.
  std::string text;
  for (const std::string& line : changes.Lines) {
    // Lines are joined with a newline only between them, since appendPlainText starts a new
    // paragraph itself: "a" and "b" become "a\nb".
    if (&line != &changes.Lines.front()) text += '\n';
    text += line;
  }
  ui_->InfoMemo->appendPlainText(QString::fromStdString(text));
}

void TGenMFrmARM::SetInfoCaption(std::string_view text) { ui_->InfoPanel->setText(QtText(text)); }

// Gauge values go through views_, which paints them at its own pace.
void TGenMFrmARM::UnitStepBegan(u8 unit, UnitStep, const UnitGauge& gauge) { views_.SetGauge(unit, gauge); }

void TGenMFrmARM::UnitProgress(u8 unit, const UnitGauge& gauge) { views_.SetGauge(unit, gauge); }

void TGenMFrmARM::UnitStepEnded(u8 unit, UnitStep, u8, bool, const UnitGauge& gauge) {
  views_.SetGauge(unit, gauge);
  views_.PaintNow();  // a step's end shows exactly where it ended
}

void TGenMFrmARM::ShowMainHex(u32 firstIndex, u32 lastIndex) {
  if (GridRefresh* r = Refresh(HexGrid::Main)) r->ShowRange(firstIndex, lastIndex);
}

void TGenMFrmARM::UpdateMainHexRows(u32 firstAddress, u32 lastAddress) {
  if (GridRefresh* r = Refresh(HexGrid::Main)) r->UpdateRows(firstAddress, lastAddress);
}

void TGenMFrmARM::ShowEepData() {
  ui_->ViewPageCtrl->setTabVisible(ui_->ViewPageCtrl->indexOf(ui_->TabSheetEEP), true);
  // The tab is shown first, then the grid reloads from the image.
  if (GridRefresh* r = Refresh(HexGrid::Eep)) r->Reload();
  // Data shown in the data flash: programming it is what the operator wants.
  if (model_ != nullptr) ui_->ChkBoxPrgEEP->setChecked(EepShowsData(*model_));
}

void TGenMFrmARM::ShowOptionData() {
  ui_->ViewPageCtrl->setTabVisible(ui_->ViewPageCtrl->indexOf(ui_->TabShtOPB), true);
  if (GridRefresh* r = Refresh(HexGrid::Option)) r->Reload();
}

void TGenMFrmARM::ChecksumsChanged() {
  // With no model attached, the checksum panels keep their texts.
  if (model_ == nullptr) return;
  SetStatusPanel(0, FileChecksumText(*model_));
  SetStatusPanel(1, ChipChecksumText(*model_));
}

// After a read-back the main image is no longer the file's, so the file panel is emptied.
void TGenMFrmARM::MainImageReadBack() { SetStatusPanel(2, ""); }

void TGenMFrmARM::AdvanceSerialNumber(u8 unit) {
  if (OnAdvanceSerialNumber) OnAdvanceSerialNumber(unit);
}

void TGenMFrmARM::ResetHexViews() {
  // Only the main and data-flash grids drop to their headers; the option grid keeps what it shows.
  for (HexGrid grid : {HexGrid::Main, HexGrid::Eep}) {
    if (GridRefresh* r = Refresh(grid)) r->ShowHeaderOnly();
  }
}

}  // namespace qx
