/*
 * Builds the search dialogs and connects them to the search settings through callbacks. A run
 * creates a dialog, loads it from the settings, shows it modally and writes its values back only
 * when the result is mrOk. The replace dialog extends the find dialog: it adds its widgets to the
 * layouts made by the base constructor, and its overrides of the option methods are reached
 * through the base's load and save. Radio buttons and status boxes are handled by index, and the
 * index is cast straight to the enumeration value, so the order of the widgets, their captions and
 * the enumerations must agree.
 */
#include "editor/grid/grid_search_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/grid/grid_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Fills the caller's array with two buttons, index 0 on top. Qt makes radio buttons with the same
// parent exclusive, so a group box of its own keeps each pair independent of the others. The
// captions are set later by Retranslate.
QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, QRadioButton* (&buttons)[2]) {
  auto* group = new QGroupBox(parent);
  group->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(group);
  for (QRadioButton*& button : buttons) {
    button = new QRadioButton(group);
    layout->addWidget(button);
  }
  return group;
}

// The edit text is set last because clearing an editable combo box and adding its first item both
// change that text.
void FillHistory(QComboBox* combo, const std::vector<WideString>& history, const WideString& text) {
  combo->clear();
  for (const WideString& entry : history) combo->addItem(ToQString(entry));
  combo->model()->sort(0);  // shown in alphabetical order, whatever the stored order
  combo->setEditText(ToQString(text));
}

}  // namespace

// ---- find -------------------------------------------------------------------------------------

TGridFindDialog::TGridFindDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridFindDialog"));
  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(0, 0, 0, 0);
  findGroup_ = new QGroupBox(ClientArea());
  findGroup_->setObjectName(QStringLiteral("FindGroupBox"));
  findCombo_ = new QComboBox(findGroup_);
  findCombo_->setObjectName(QStringLiteral("FindComboBox"));
  findCombo_->setEditable(true);
  // Enter must not add entries to the list; the history is kept by the settings, which add the
  // text when the dialog is saved.
  findCombo_->setInsertPolicy(QComboBox::NoInsert);
  (new QVBoxLayout(findGroup_))->addWidget(findCombo_);
  optionsGroup_ = new QGroupBox(ClientArea());
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroupBox"));
  auto* options = new QVBoxLayout(optionsGroup_);
  caseBox_ = new QCheckBox(optionsGroup_);
  caseBox_->setObjectName(QStringLiteral("CaseSensitiveCheckBox"));
  wholeBox_ = new QCheckBox(optionsGroup_);
  wholeBox_->setObjectName(QStringLiteral("WholeStringOnlyCheckBox"));
  options->addWidget(caseBox_);
  options->addWidget(wholeBox_);
  directionGroup_ = MakeRadioGroup(ClientArea(), "DirectionRadioGroup", direction_);
  scopeGroup_ = MakeRadioGroup(ClientArea(), "ScopeRadioGroup", scope_);
  originGroup_ = MakeRadioGroup(ClientArea(), "OriginRadioGroup", origin_);
  // Grid row 1 stays empty here; the replace dialog puts its replacement text there.
  grid->addWidget(findGroup_, 0, 0, 1, 2);
  grid->addWidget(optionsGroup_, 2, 0);
  grid->addWidget(directionGroup_, 2, 1);
  grid->addWidget(scopeGroup_, 3, 0);
  grid->addWidget(originGroup_, 3, 1);
  connect(findCombo_, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
  SetDesignSize(489, 193);
  // These run last because they access widgets created above. While this constructor runs, virtual
  // calls stop at this class, so the replace dialog has to set its own box and captions in its own
  // constructor.
  TGridFindDialog::SetDefaults();
  TGridFindDialog::Retranslate();
}

// The captions at index 0 and 1 must keep the order of the enumerations: sdUp is 0 and sdDown is
// 1, and scope and origin follow the same pattern.
void TGridFindDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridFindDialogCaption));
  findGroup_->setTitle(ToQString(SGridFindTextGroup));
  optionsGroup_->setTitle(ToQString(SGridSearchOptionsGroup));
  caseBox_->setText(ToQString(SGridSearchCaseSensitive));
  wholeBox_->setText(ToQString(SGridSearchWholeString));
  directionGroup_->setTitle(ToQString(SGridSearchDirection));
  direction_[0]->setText(ToQString(SGridSearchUp));
  direction_[1]->setText(ToQString(SGridSearchDown));
  scopeGroup_->setTitle(ToQString(SGridSearchScope));
  scope_[0]->setText(ToQString(SGridSearchSelectedColumn));
  scope_[1]->setText(ToQString(SGridSearchAllColumns));
  originGroup_->setTitle(ToQString(SGridSearchOrigin));
  origin_[0]->setText(ToQString(SGridSearchFromCursor));
  origin_[1]->setText(ToQString(SGridSearchEntireScope));
}

// Answers 0 also when neither button is checked.
int TGridFindDialog::Checked(QRadioButton* const (&buttons)[2]) { return buttons[1]->isChecked() ? 1 : 0; }

// Any index but 0 selects the second button. Checking one button unchecks the other, so only one
// has to be set.
void TGridFindDialog::SetDirection(int index) { direction_[index ? 1 : 0]->setChecked(true); }
void TGridFindDialog::SetScope(int index) { scope_[index ? 1 : 0]->setChecked(true); }
void TGridFindDialog::SetOrigin(int index) { origin_[index ? 1 : 0]->setChecked(true); }

// Covers only the options that have a box in this dialog; the replace dialog adds its own to the
// result.
TSearchOptions TGridFindDialog::GetOptions() const {
  TSearchOptions options;
  if (caseBox_->isChecked()) options.Include(soCaseSensitive);
  if (wholeBox_->isChecked()) options.Include(soWholeStringOnly);
  return options;
}

void TGridFindDialog::SetOptions(TSearchOptions options) {
  caseBox_->setChecked(options.Has(soCaseSensitive));
  wholeBox_->setChecked(options.Has(soWholeStringOnly));
}

// SetOptions is virtual, so for a replace dialog this call also sets the prompt box.
void TGridFindDialog::LoadFromParams(const TGridSearchParams& params) {
  FillHistory(findCombo_, params.FindHistory, params.FindText);
  SetOptions(params.Options);
  SetDirection(params.Direction);
  SetScope(params.Scope);
  SetOrigin(params.Origin);
}

void TGridFindDialog::SaveToParams(TGridSearchParams& params) const {
  // Goes through the setter so that a changed text also enters the history.
  params.SetFindText(FromQString(findCombo_->currentText()));
  // Replaces the whole set with what the virtual GetOptions answers, instead of merging into the
  // old one.
  params.Options = GetOptions();
  // The button index is the enumeration value, so the cast needs no table.
  params.Direction = static_cast<TSearchDirection>(GetDirection());
  params.Scope = static_cast<TSearchScope>(GetScope());
  params.Origin = static_cast<TSearchOrigin>(GetOrigin());
}

// Resets the choices but leaves the text to find and its list as they are.
void TGridFindDialog::SetDefaults() {
  TGsDefaultDialog::SetDefaults();
  SetOptions(kDefaultSearchOptions);
  SetDirection(sdDown);
  SetScope(ssSelectedColumn);
  SetOrigin(soFromCursor);
}

// Refuses to close only when OK was chosen with no text to find; Cancel passes with an empty
// field. A text of blanks counts as text. In the other cases canClose keeps the value it came
// with.
void TGridFindDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk || !findCombo_->currentText().isEmpty()) return;
  UserInterface().ShowError(LoadResString(SGridSearchBlank));
  findCombo_->setFocus();
  canClose = false;
}

// ---- replace ----------------------------------------------------------------------------------

TGridReplaceDialog::TGridReplaceDialog(QWidget* parent) : TGridFindDialog(parent) {
  setObjectName(QStringLiteral("GridReplaceDialog"));
  // The cast relies on the base constructor having given the client area a QGridLayout. A change
  // of layout there has to be made here too.
  auto* grid = static_cast<QGridLayout*>(ClientArea()->layout());
  replaceGroup_ = new QGroupBox(ClientArea());
  replaceGroup_->setObjectName(QStringLiteral("ReplaceGroupBox"));
  replaceCombo_ = new QComboBox(replaceGroup_);
  replaceCombo_->setObjectName(QStringLiteral("ReplaceComboBox"));
  replaceCombo_->setEditable(true);
  replaceCombo_->setInsertPolicy(QComboBox::NoInsert);
  (new QVBoxLayout(replaceGroup_))->addWidget(replaceCombo_);
  // Fills the row the find dialog leaves empty, across both columns.
  grid->addWidget(replaceGroup_, 1, 0, 1, 2);
  promptBox_ = new QCheckBox(OptionsGroupBox());
  promptBox_->setObjectName(QStringLiteral("PromptOnReplaceCheckBox"));
  // Joins the layout the base made for its two option boxes, so it appears below them.
  OptionsGroupBox()->layout()->addWidget(promptBox_);
  replaceAllButton_ = new QPushButton(this);
  replaceAllButton_->setObjectName(QStringLiteral("ReplaceAllButton"));
  AddButton(replaceAllButton_, 2);
  connect(replaceAllButton_, &QPushButton::clicked, this, [this] {
    // Set before the dialog is closed, because GetOptions reads it when the values are saved after
    // ShowModal returns.
    ReplaceAll = true;
    SetModalResult(mrOk);
    // A refused close (no find text) leaves the dialog as Replace All found it.
    if (isVisible()) ReplaceAll = false;
  });
  connect(replaceCombo_, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
  SetDesignSize(489, 265);
  // The base constructor could reach only its own SetOptions, so the prompt box has not been set
  // until this call.
  TGridReplaceDialog::SetOptions(kDefaultSearchOptions);
  TGridReplaceDialog::Retranslate();
}

// The base sets the find dialog's window title first; the title set here then replaces it.
void TGridReplaceDialog::Retranslate() {
  TGridFindDialog::Retranslate();
  setWindowTitle(ToQString(SGridReplaceDialogCaption));
  replaceGroup_->setTitle(ToQString(SGridReplaceWithGroup));
  promptBox_->setText(ToQString(SGridSearchPromptOnReplace));
  replaceAllButton_->setText(ToQString(SGridSearchReplaceAll));
}

TSearchOptions TGridReplaceDialog::GetOptions() const {
  TSearchOptions options = TGridFindDialog::GetOptions();
  if (promptBox_->isChecked()) options.Include(soPromptOnReplace);
  // This option comes from the button that closed the dialog, not from a box.
  if (ReplaceAll) options.Include(soReplaceAll);
  return options;
}

// soReplaceAll is not taken over: a stored set may contain it from an earlier run, but a new
// dialog starts with ReplaceAll false and needs the button again.
void TGridReplaceDialog::SetOptions(TSearchOptions options) {
  TGridFindDialog::SetOptions(options);
  promptBox_->setChecked(options.Has(soPromptOnReplace));
}

// The base call also sets the prompt box through the virtual SetOptions, so only the replacement
// text is left to load.
void TGridReplaceDialog::LoadFromParams(const TGridSearchParams& params) {
  TGridFindDialog::LoadFromParams(params);
  FillHistory(replaceCombo_, params.ReplaceHistory, params.ReplaceText);
}

// The replacement may be empty, as the closing check looks only at the text to find. Each
// occurrence is then removed.
void TGridReplaceDialog::SaveToParams(TGridSearchParams& params) const {
  TGridFindDialog::SaveToParams(params);
  params.SetReplaceText(FromQString(replaceCombo_->currentText()));
}

// ---- locate -----------------------------------------------------------------------------------

TGridLocateDialog::TGridLocateDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridLocateDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  statusGroup_ = new QGroupBox(ClientArea());
  statusGroup_->setObjectName(QStringLiteral("StatusGroupBox"));
  auto* boxes = new QVBoxLayout(statusGroup_);
  // Box i stands for the status with value i. These names, the captions in Retranslate and the
  // casts in GetStatuses and SetStatuses all depend on that order.
  static const char* const kNames[4] = {"NewCheckBox", "UnusedCheckBox", "InUseCheckBox", "ChangedCheckBox"};
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = new QCheckBox(statusGroup_);
    boxes_[i]->setObjectName(QString::fromLatin1(kNames[i]));
    boxes->addWidget(boxes_[i]);
  }
  layout->addWidget(statusGroup_);
  SetDesignSize(329, 153);
  SetStatuses(kDefaultLocateStatuses);
  TGridLocateDialog::Retranslate();
}

void TGridLocateDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridLocateDialogCaption));
  statusGroup_->setTitle(ToQString(SGridLocateStatusGroup));
  const ResourceString* texts[4] = {&SGridLocateNew, &SGridLocateUnused, &SGridLocateInUse, &SGridLocateChanged};
  for (int i = 0; i < 4; ++i) boxes_[i]->setText(ToQString(*texts[i]));
}

// With no box checked the set is empty, no row can match it, and the search ends with the message
// that nothing was found.
TRowStatuses TGridLocateDialog::GetStatuses() const {
  TRowStatuses statuses;
  for (int i = 0; i < 4; ++i)
    if (boxes_[i]->isChecked()) statuses.Include(static_cast<TRowStatus>(i));
  return statuses;
}

void TGridLocateDialog::SetStatuses(TRowStatuses statuses) {
  for (int i = 0; i < 4; ++i) boxes_[i]->setChecked(statuses.Has(static_cast<TRowStatus>(i)));
}

// ---- installation -----------------------------------------------------------------------------

namespace {

// A template because the locate dialog does not share the find dialog's load and save methods; a
// dialog class needs only LoadFromParams, ShowModal and SaveToParams. On anything but mrOk the
// settings are left as they were before the dialog opened.
template <class Dialog>
bool RunSearchDialog(TGridSearchParams& params) {
  Dialog dialog;
  dialog.LoadFromParams(params);
  if (dialog.ShowModal() != mrOk) return false;
  dialog.SaveToParams(params);
  return true;
}

}  // namespace

// Until this has run, the callbacks are empty unless something else sets them, and the Execute
// methods of the settings then answer false as if the user had cancelled. Calling it again merely
// assigns the same callbacks.
void InstallGridSearchDialogs() {
  TGridSearchDialogs& dialogs = GridSearchDialogs();
  dialogs.Find = RunSearchDialog<TGridFindDialog>;
  dialogs.Replace = RunSearchDialog<TGridReplaceDialog>;
  dialogs.Locate = RunSearchDialog<TGridLocateDialog>;
  dialogs.AskReplace = [](const WideString& findText) {
    QMessageBox box(QMessageBox::Question, QString(), ToQString(Format(SGridReplaceQuestion, {findText})),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
    switch (box.exec()) {
      case QMessageBox::Yes: return raYes;
      case QMessageBox::No: return raNo;
      case QMessageBox::YesToAll: return raAll;
      // Covers the Cancel button as well as closing the box with Escape, so an unanswered question
      // stops the replace and changes nothing more.
      default: return raCancel;
    }
  };
}

}  // namespace gs
