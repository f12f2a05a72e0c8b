/*
 * Lets the user set up the Palm emulator and simulator: the program, whether to close it, and a
 * list of files with their languages. TPalmItemDialog edits one entry, TPalmTesterFrame edits a
 * whole tester, and TPalmPRCRunDialog puts an emulator and a simulator frame on tabs. The frame
 * keeps its rows in model_; its handlers change the model first, then rebuild the visible list
 * from it and report the change. The derived frames connect the same editing to the stored
 * options, while the run dialog passes testers in and out directly.
 */
#include "editor/target_dialogs/palm_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "targets/other/palm/palm_strings.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::EllipsisButton;

namespace {

// For /opt/palm/emulator this gives /opt/palm. An empty text or a bare file name gives an empty
// folder.
std::string PalmFolderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

}  // namespace

// --- one entry -------------------------------------------------------------------------------

TPalmItemDialog::TPalmItemDialog(TPalmTesterMode mode, QWidget* parent)
    : TGsStandardDialog(parent), model_(mode), mode_(mode) {
  // One class serves both kinds of entry, so the object name tells a session dialog from a ROM
  // image dialog.
  setObjectName(mode == ptmEmulator ? QStringLiteral("PalmSessionDialog") : QStringLiteral("PalmRomImageDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  FileNameGroup = new QGroupBox(ClientArea());
  FileNameGroup->setObjectName(QStringLiteral("FileNameGroup"));
  auto* file = new QHBoxLayout(FileNameGroup);
  FileNameEdit = new QLineEdit(FileNameGroup);
  FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
  FileNameButton = EllipsisButton(FileNameGroup, "FileNameButton");
  file->addWidget(FileNameEdit);
  file->addWidget(FileNameButton);
  LanguageGroup = new QGroupBox(ClientArea());
  LanguageGroup->setObjectName(QStringLiteral("LanguageGroup"));
  auto* language = new QVBoxLayout(LanguageGroup);
  LanguageCombo = new QComboBox(LanguageGroup);
  LanguageCombo->setObjectName(QStringLiteral("LanguageCombo"));
  DefaultLabel = new QLabel(LanguageGroup);
  DefaultLabel->setObjectName(QStringLiteral("DefaultLabel"));
  DefaultLabel->setWordWrap(true);
  language->addWidget(LanguageCombo);
  language->addWidget(DefaultLabel);
  layout->addWidget(FileNameGroup);
  layout->addWidget(LanguageGroup);
  layout->addStretch(1);
  // Fills the list in languages_, not the widget; the loop below copies it over.
  FillLanguageComboBox(languages_, AnsiString(), nullptr);
  // The caption is shown and the language value travels as item data. Rows keep the order of
  // languages_.Items, so an index into that list is also a combo box index, which
  // FileNameButtonClick relies on.
  for (const auto& item : languages_.Items)
    LanguageCombo->addItem(Utf8ToQString(item.Caption), QByteArray::fromStdString(item.Value));
  // Qt selects the first item added to an empty combo box. Clearing that keeps the first language
  // from looking like the user's choice.
  LanguageCombo->setCurrentIndex(-1);
  connect(FileNameButton, &QPushButton::clicked, this, [this] { FileNameButtonClick(); });
  SetDesignSize(380, 170);
  TPalmItemDialog::Retranslate();
  // Starts with the language choice visible. Whoever opens the dialog for a default entry switches
  // the mode before showing it.
  SetDefaultMode(false);
}

void TPalmItemDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  const bool session = mode_ == ptmEmulator;
  setWindowTitle(ToQString(session ? SPalmSessionCaption : SPalmRomImageCaption));
  SetCaption(FileNameGroup, ToQString(session ? SPalmSessionFileGroup : SPalmRomImageFileGroup));
  SetCaption(LanguageGroup, ToQString(SPalmLanguageGroup));
  DefaultLabel->setText(ToQString(session ? SPalmSessionDefault : SPalmRomImageDefault));
}

// A default entry has no language of its own: the combo box gives way to a note, and GetItem then
// returns an empty language whatever the combo box holds.
void TPalmItemDialog::SetDefaultMode(bool on) {
  defaultMode_ = on;
  LanguageCombo->setVisible(!on);
  DefaultLabel->setVisible(on);
}

void TPalmItemDialog::SetItem(const TPalmItem& item) {
  FileNameEdit->setText(Utf8ToQString(item.File));
  // findData returns -1 for a language that is not in the list, which leaves the combo box without
  // a selection.
  LanguageCombo->setCurrentIndex(LanguageCombo->findData(QByteArray::fromStdString(WideToUtf8(item.Language))));
}

TPalmItem TPalmItemDialog::GetItem() const {
  WideString language;
  // The language stays empty in default mode and also when nothing is selected; FormCloseQuery
  // passes such an entry to the model's check.
  if (!defaultMode_ && LanguageCombo->currentIndex() >= 0)
    language = Utf8ToWide(LanguageCombo->currentData().toByteArray().toStdString());
  return TPalmItem(QStringToUtf8(FileNameEdit->text()), language);
}

void TPalmItemDialog::FileNameButtonClick() {
  std::string chosen;
  BrowseFile(model_.BrowseTitle(), model_.FileFilter(), QStringToUtf8(FileNameEdit->text()), chosen, false, this, 1,
             InitialFolder);
  // An empty result means no file was picked, so both fields stay as they are.
  if (chosen.empty()) return;
  FileNameEdit->setText(Utf8ToQString(chosen));
  if (!defaultMode_) {
    // A negative guess means no language was recognised, and the current selection is kept.
    // Otherwise the guess replaces it, even if the user had chosen one before.
    const int guessed = model_.GuessLanguage(chosen, languages_);
    if (guessed >= 0) LanguageCombo->setCurrentIndex(guessed);
  }
}

void TPalmItemDialog::FormCloseQuery(bool& canClose) {
  // Only OK is checked; cancelling must stay possible with unfinished input.
  if (ModalResult() != mrOk) return;
  const TPalmItem item = GetItem();
  // Tells which input was refused: 0 for the file name, any other value for the language.
  int field = 0;
  // The entry is checked against Others, the rows besides the edited one, so an unchanged entry is
  // not compared with itself.
  const WideString refusal = model_.Check(item.File, defaultMode_, item.Language,
                                          FromQString(LanguageCombo->currentText()), Others, field);
  if (refusal.empty()) return;
  UserInterface().ShowInformation(refusal);
  (field == 0 ? static_cast<QWidget*>(FileNameEdit) : LanguageCombo)->setFocus();
  // Keeps the dialog open with the focus on the refused input.
  canClose = false;
}

// --- the settings of one tester ----------------------------------------------------------------

TPalmTesterFrame::TPalmTesterFrame(TPalmTesterMode mode, QWidget* parent) : TOptionsFrame(parent), model_(mode) {
  auto* layout = new QVBoxLayout(this);
  EmulatorGroup = new QGroupBox(this);
  EmulatorGroup->setObjectName(QStringLiteral("EmulatorGroup"));
  auto* program = new QGridLayout(EmulatorGroup);
  ApplicationEdit = new QLineEdit(EmulatorGroup);
  ApplicationEdit->setObjectName(QStringLiteral("ApplicationEdit"));
  ApplicationButton = EllipsisButton(EmulatorGroup, "ApplicationButton");
  CloseApplicationCheck = new QCheckBox(EmulatorGroup);
  CloseApplicationCheck->setObjectName(QStringLiteral("CloseApplicationCheck"));
  program->addWidget(ApplicationEdit, 0, 0);
  program->addWidget(ApplicationButton, 0, 1);
  program->addWidget(CloseApplicationCheck, 1, 0, 1, 2);
  SessionsGroup = new QGroupBox(this);
  SessionsGroup->setObjectName(QStringLiteral("SessionsGroup"));
  auto* sessions = new QHBoxLayout(SessionsGroup);
  List = new QTreeWidget(SessionsGroup);
  List->setObjectName(QStringLiteral("List"));
  List->setRootIsDecorated(false);
  List->setColumnCount(2);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list handles its own key presses, so the frame has to watch them to make the Delete key
  // remove a row.
  List->installEventFilter(this);
  auto* buttons = new QVBoxLayout;
  // Captures by reference, which is fine because it is only called inside this constructor.
  auto button = [&](const char* name) {
    auto* b = new TGsButton(SessionsGroup);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    return b;
  };
  EditButton = button("EditButton");
  AddButton = button("AddButton");
  RemoveButton = button("RemoveButton");
  buttons->addStretch(1);
  sessions->addWidget(List, 1);
  sessions->addLayout(buttons);
  layout->addWidget(EmulatorGroup);
  layout->addWidget(SessionsGroup, 1);
  // The Edit and Remove buttons follow the selection.
  connect(List, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  connect(List, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  connect(ApplicationButton, &QPushButton::clicked, this, [this] { ApplicationButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  // The handlers reach the entry dialog only through this callable, so it can be replaced. It
  // returns false on cancel and leaves the item untouched then.
  EditItem = [this](TPalmItem& item, bool defaultMode, const std::vector<TPalmItem>& others) {
    TPalmItemDialog dialog(model_.GetMode(), this);
    // Uses the path now in the edit, which may be newer than the one in the model.
    dialog.InitialFolder = PalmFolderOf(QStringToUtf8(ApplicationEdit->text()));
    dialog.Others = others;
    dialog.SetDefaultMode(defaultMode);
    dialog.SetItem(item);
    if (dialog.ShowModal() != mrOk) return false;
    item = dialog.GetItem();
    return true;
  };
  TPalmTesterFrame::Retranslate();
  // Nothing is selected yet, so this sets the buttons' first state.
  UpdateControls();
}

void TPalmTesterFrame::Retranslate() {
  const bool emulator = model_.GetMode() == ptmEmulator;
  SetCaption(EmulatorGroup, ToQString(emulator ? SPalmEmulatorGroup : SPalmSimulatorGroup));
  SetCaption(CloseApplicationCheck, ToQString(emulator ? SPalmQuitEmulator : SPalmQuitSimulator));
  SetCaption(SessionsGroup, ToQString(emulator ? SPalmSessionsGroup : SPalmRomImagesGroup));
  List->setHeaderLabels({ToQString(SPalmLanguageColumn), ToQString(SPalmFileColumn)});
  SetCaption(EditButton, ToQString(SPalmTesterEdit));
  SetCaption(AddButton, ToQString(SPalmTesterAdd));
  SetCaption(RemoveButton, ToQString(SPalmTesterRemove));
}

void TPalmTesterFrame::ShowRows() {
  // The rows are rebuilt from scratch, so the selection is lost. Row i of the list is row i of the
  // model, which is what lets SelectedRow serve as a model index.
  List->clear();
  for (int i = 0; i < model_.Count(); ++i) {
    auto* row = new QTreeWidgetItem(List);
    row->setText(0, ToQString(model_.RowCaption(i)));
    row->setText(1, Utf8ToQString(model_.Row(i).File));
  }
  // Called explicitly so that the buttons match the lost selection without depending on a signal
  // from the list.
  UpdateControls();
}

int TPalmTesterFrame::SelectedRow() const {
  QTreeWidgetItem* row = List->currentItem();
  // The current item can be one that is not selected, so both are tested. The result is -1 when
  // there is no such row.
  return row && row->isSelected() ? List->indexOfTopLevelItem(row) : -1;
}

// Replaces the model and all controls, and does not call Changed, since loading is not an edit by
// the user.
void TPalmTesterFrame::LoadTester(const TPalmTester& tester) {
  model_.LoadTester(tester);
  ApplicationEdit->setText(Utf8ToQString(model_.Application));
  CloseApplicationCheck->setChecked(model_.Close);
  ShowRows();
}

void TPalmTesterFrame::SaveTester(TPalmTester& tester) const {
  // The program path and the check box are not tracked while the user edits, so they are copied
  // into the model just before saving. The cast is needed because the method is const; it requires
  // that the frame itself was not created as a const object.
  auto& model = const_cast<TPalmTesterFrameModel&>(model_);
  model.Application = QStringToUtf8(ApplicationEdit->text());
  model.Close = CloseApplicationCheck->isChecked();
  model_.SaveTester(tester);
}

void TPalmTesterFrame::SetDefaults() {
  // The defaults come from the model; the controls are then refreshed from it as in LoadTester.
  model_.LoadDefaults();
  ApplicationEdit->setText(Utf8ToQString(model_.Application));
  CloseApplicationCheck->setChecked(model_.Close);
  ShowRows();
}

void TPalmTesterFrame::UpdateControls() {
  // SelectedRow may be -1 here, and the model decides what that means for the buttons.
  const bool selected = model_.EditEnabled(SelectedRow());
  EditButton->setEnabled(selected);
  RemoveButton->setEnabled(selected);
}

bool TPalmTesterFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Goes through the same handler as the button, so the model can refuse here too. Returning
    // true keeps the list from seeing the key.
    RemoveButtonClick();
    return true;
  }
  return TOptionsFrame::eventFilter(watched, event);
}

void TPalmTesterFrame::ApplicationButtonClick() {
  const bool emulator = model_.GetMode() == ptmEmulator;
  const std::string current = QStringToUtf8(ApplicationEdit->text());
  std::string chosen;
  // Browsing starts in the folder of the current program, if the edit names one.
  BrowseFile(LoadResString(emulator ? SPalmEmulatorApplicationTitle : SPalmSimulatorApplicationTitle),
             LoadResString(SJavaExecutableFilter), current, chosen, false, this, 1, PalmFolderOf(current), "exe");
  if (!chosen.empty()) {
    ApplicationEdit->setText(Utf8ToQString(chosen));
    // Reported only when a file was picked; a cancelled browse is not a change.
    Changed();
  }
}

void TPalmTesterFrame::AddButtonClick() {
  TPalmItem item;
  // The model decides whether the new entry opens as a default one. The index -1 stands for no
  // row, because a new entry has no row to leave out of the comparison.
  if (!EditItem || !EditItem(item, model_.AddOpensDefault(), model_.OtherRows(-1))) return;
  model_.AddRow(item);
  ShowRows();
  Changed();
}

void TPalmTesterFrame::EditButtonClick() {
  const int index = SelectedRow();
  // A double click gets here without passing the button's enabled state, so it is tested again
  // before the row is read.
  if (!model_.EditEnabled(index) || !EditItem) return;
  // Edits a copy, so cancelling leaves the model's row unchanged.
  TPalmItem item(model_.Row(index).File, model_.Row(index).Language);
  // The row's own index is passed so that it is left out of the others.
  if (!EditItem(item, model_.EditOpensDefault(index), model_.OtherRows(index))) return;
  model_.SetRow(index, item);
  ShowRows();
  Changed();
}

void TPalmTesterFrame::RemoveButtonClick() {
  const int index = SelectedRow();
  // Needed for the Delete key, which works regardless of whether the button is enabled.
  if (!model_.EditEnabled(index)) return;
  WideString refusal;
  // The model may refuse and give the reason as a text. The list and the change state then stay as
  // they were.
  if (!model_.Remove(index, refusal)) {
    UserInterface().ShowInformation(refusal);
    return;
  }
  ShowRows();
  Changed();
}

TOptionsPalmEmulatorFrame::TOptionsPalmEmulatorFrame(QWidget* parent) : TPalmTesterFrame(ptmEmulator, parent) {
  setObjectName(QStringLiteral("EmulatorFrame"));
}
// The derived frames differ in their mode and in the part of the options they read and write.
void TOptionsPalmEmulatorFrame::LoadOptions(TOptions& options) { LoadTester(options.Palm.Emulator); }
void TOptionsPalmEmulatorFrame::SaveOptions(TOptions& options) { SaveTester(options.Palm.Emulator); }

TOptionsPalmSimulatorFrame::TOptionsPalmSimulatorFrame(QWidget* parent) : TPalmTesterFrame(ptmSimulator, parent) {
  setObjectName(QStringLiteral("SimulatorFrame"));
}
void TOptionsPalmSimulatorFrame::LoadOptions(TOptions& options) { LoadTester(options.Palm.Simulator); }
void TOptionsPalmSimulatorFrame::SaveOptions(TOptions& options) { SaveTester(options.Palm.Simulator); }

// --- Palm Run Options --------------------------------------------------------------------------

TPalmPRCRunDialog::TPalmPRCRunDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("PalmPRCRunDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(ClientArea());
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // Made without a parent; addTab below hands the sheet to the tab widget, which then owns it.
  EmulatorSheet = new QWidget;
  EmulatorSheet->setObjectName(QStringLiteral("EmulatorSheet"));
  EmulatorFrame = new TOptionsPalmEmulatorFrame(EmulatorSheet);
  (new QVBoxLayout(EmulatorSheet))->addWidget(EmulatorFrame);
  SimulatorSheet = new QWidget;
  SimulatorSheet->setObjectName(QStringLiteral("SimulatorSheet"));
  SimulatorFrame = new TOptionsPalmSimulatorFrame(SimulatorSheet);
  (new QVBoxLayout(SimulatorSheet))->addWidget(SimulatorFrame);
  // The emulator must be tab 0 and the simulator tab 1, as Retranslate sets the tab texts by
  // index.
  PageControl->addTab(EmulatorSheet, QString());
  PageControl->addTab(SimulatorSheet, QString());
  UseEmulatorFirstCheck = new QCheckBox(ClientArea());
  UseEmulatorFirstCheck->setObjectName(QStringLiteral("UseEmulatorFirstCheck"));
  layout->addWidget(PageControl, 1);
  layout->addWidget(UseEmulatorFirstCheck);
  SetDesignSize(460, 380);
  TPalmPRCRunDialog::Retranslate();
  PageControl->setCurrentIndex(0);
}

void TPalmPRCRunDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SPalmRunOptionsCaption));
  PageControl->setTabText(0, ToQString(SPalmEmulatorSheet));
  PageControl->setTabText(1, ToQString(SPalmSimulatorSheet));
  SetCaption(UseEmulatorFirstCheck, ToQString(SPalmUseEmulatorFirst));
}

void TPalmPRCRunDialog::FormCloseQuery(bool& canClose) {
  // Cancelling skips the check.
  if (ModalResult() != mrOk) return;
  // Temporary testers receive the current input, so a refusal leaves the caller's data unchanged.
  TPalmEmulator emulator;
  TPalmSimulator simulator;
  EmulatorFrame->SaveTester(emulator);
  SimulatorFrame->SaveTester(simulator);
  // Passed to the check to learn which tester the refusal concerns. The matching tab is brought to
  // the front before its program edit gets the focus, as it may be on the hidden page.
  TPalmTesterMode sheet = ptmEmulator;
  const WideString refusal = CheckPalmRunOptions(UseEmulatorFirstCheck->isChecked(), emulator, simulator, sheet);
  if (refusal.empty()) return;
  UserInterface().ShowInformation(refusal);
  PageControl->setCurrentWidget(sheet == ptmEmulator ? EmulatorSheet : SimulatorSheet);
  (sheet == ptmEmulator ? static_cast<TPalmTesterFrame*>(EmulatorFrame) : SimulatorFrame)->ApplicationEdit->setFocus();
  canClose = false;
}

namespace {

class TQtPalmRunOptionsDialog : public IPalmRunOptionsDialog {
 public:
  // All three arguments are input and result. They are written only after OK, so cancelling leaves
  // them as passed.
  bool Execute(TPalmEmulator& emulator, TPalmSimulator& simulator, bool& useEmulatorFirst) override {
    TPalmPRCRunDialog dialog;
    dialog.EmulatorFrame->LoadTester(emulator);
    dialog.SimulatorFrame->LoadTester(simulator);
    dialog.UseEmulatorFirstCheck->setChecked(useEmulatorFirst);
    // Once OK comes back, FormCloseQuery has already accepted the input, so it is saved without a
    // second check.
    if (dialog.ShowModal() != mrOk) return false;
    dialog.EmulatorFrame->SaveTester(emulator);
    dialog.SimulatorFrame->SaveTester(simulator);
    useEmulatorFirst = dialog.UseEmulatorFirstCheck->isChecked();
    return true;
  }
};

}  // namespace

void RegisterPalmRunDialog() {
  // Makes a new adapter per request; the dialog itself is created only when Execute runs.
  Dialogs().Register<IPalmRunOptionsDialog>([] { return std::make_unique<TQtPalmRunOptionsDialog>(); });
}

}  // namespace gs
