// The members of the target dialog family that every project, pattern and
// bundle kind shares (declared in target_dialog.h).
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/properties/localized_file_frame.h"
#include "editor/properties/properties_strings.h"
#include "editor/properties/target_dialog.h"
#include "foundation/file_strings.h"
#include "project/targets/file_targets.h"
#include "project/targets/project_targets.h"
#include "targets/other/java/properties_bundle.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

// ---- TExcludeFileTargetDialog --------------------------------------------------------------

TExcludeFileTargetDialog::TExcludeFileTargetDialog(QWidget* parent)
    : TFileTargetDialog(parent),
      excludeSheet_(AddPage("ExcludeSheet")),
      excludeLabel_(new QLabel(excludeSheet_)),
      excludeList_(new QListWidget(excludeSheet_)),
      excludeEdit_(new QLineEdit(excludeSheet_)),
      replaceButton_(new QPushButton(excludeSheet_)),
      addButton_(new QPushButton(excludeSheet_)),
      browseButton_(new QPushButton(excludeSheet_)),
      upButton_(new QToolButton(excludeSheet_)),
      insertButton_(new QToolButton(excludeSheet_)),
      removeButton_(new QToolButton(excludeSheet_)),
      downButton_(new QToolButton(excludeSheet_)) {
  // The page is created first in the initializer list because the label, list, edit and buttons
  // take it as their parent. It must stay declared before them in the class, since members are
  // initialized in declaration order.
  setObjectName("ExcludeFileTargetDialog");
  excludeLabel_->setObjectName("ExcludeLabel");
  excludeList_->setObjectName("ExcludeList");
  excludeEdit_->setObjectName("ExcludeEdit");
  replaceButton_->setObjectName("ReplaceExcludeButton");
  addButton_->setObjectName("AddExcludeButton");
  browseButton_->setObjectName("ExcludeButton");
  upButton_->setObjectName("UpButton");
  insertButton_->setObjectName("InsertButton");
  removeButton_->setObjectName("RemoveButton");
  downButton_->setObjectName("DownButton");
  // The label cannot take focus itself, so its mnemonic key moves the focus to the list.
  excludeLabel_->setBuddy(excludeList_);
  upButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  insertButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  removeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  downButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  // The width follows the edit's preferred height, which makes the button nearly square: a height
  // of 22 gives a width of 24.
  browseButton_->setFixedWidth(excludeEdit_->sizeHint().height() + 2);
  // Lets eventFilter see the list's key presses before the list does, so that Delete removes an
  // entry.
  excludeList_->installEventFilter(this);

  // The picture buttons stand beside the list, centred on its middle.
  auto* pictures = new QVBoxLayout;
  pictures->setSpacing(Spacing());
  pictures->addStretch(1);
  pictures->addWidget(upButton_);
  pictures->addWidget(insertButton_);
  pictures->addWidget(removeButton_);
  pictures->addWidget(downButton_);
  pictures->addStretch(1);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(excludeEdit_, 1);
  editRow->addWidget(browseButton_);
  editRow->addWidget(replaceButton_);
  editRow->addWidget(addButton_);
  // Column 0 holds the list and column 1 the picture buttons. The edit row spans both columns, and
  // row 1 takes the spare height so that the list grows with the dialog.
  auto* grid = new QGridLayout(excludeSheet_);
  grid->addWidget(excludeLabel_, 0, 0);
  grid->addWidget(excludeList_, 1, 0);
  grid->addLayout(pictures, 1, 1);
  grid->addLayout(editRow, 2, 0, 1, 2);
  grid->setRowStretch(1, 1);

  // A click copies the entry into the edit. Moving the current row in another way, by the arrow
  // keys for instance, only refreshes the buttons and leaves the typed text alone.
  connect(excludeList_, &QListWidget::itemClicked, this, [this] { ExcludeListClick(); });
  connect(excludeList_, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(excludeEdit_, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(browseButton_, &QPushButton::clicked, this, [this] { ExcludeButtonClick(); });
  connect(replaceButton_, &QPushButton::clicked, this, [this] { ReplaceExcludeButtonClick(); });
  connect(addButton_, &QPushButton::clicked, this, [this] { AddExcludeButtonClick(); });
  connect(insertButton_, &QToolButton::clicked, this, [this] { InsertButtonClick(); });
  connect(removeButton_, &QToolButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(upButton_, &QToolButton::clicked, this, [this] { UpButtonClick(); });
  connect(downButton_, &QToolButton::clicked, this, [this] { DownButtonClick(); });
  // Called last because it sets texts on the widgets made above. The call is qualified because a
  // virtual call in a constructor does not reach a derived class anyway; each derived constructor
  // calls its own version.
  TExcludeFileTargetDialog::Retranslate();
}

void TExcludeFileTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  SetPageCaption(excludeSheet_, ToQString(SExcludeSheet));
  SetCaption(excludeLabel_, ToQString(SExcludeLabel));
  SetCaption(replaceButton_, ToQString(SExcludeReplace));
  SetCaption(addButton_, ToQString(SExcludeAdd));
  browseButton_->setText(ToQString(STargetBrowseButton));
  upButton_->setToolTip(ToQString(SExcludeUpHint));
  insertButton_->setToolTip(ToQString(SExcludeInsertHint));
  removeButton_->setToolTip(ToQString(SExcludeRemoveHint));
  downButton_->setToolTip(ToQString(SExcludeDownHint));
  // The picture buttons show no text, so their hint also serves as the name a screen reader
  // speaks. This must follow the setting of the hints, or the names would come from the previous
  // language.
  for (QToolButton* button : {upButton_, insertButton_, removeButton_, downButton_})
    SetAccessibleName(button, button->toolTip());
}

// Returns the first row whose text equals the given one apart from case, or -1. With "src/A.txt"
// in row 0, a search for "SRC/a.txt" gives 0. Adding and inserting rely on it to keep out names
// that differ only in case.
int TExcludeFileTargetDialog::FindEntry(const QString& text) const {
  for (int i = 0; i < excludeList_->count(); ++i)
    if (excludeList_->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The entries in row order as UTF-8, which is the form SaveToNode hands to the target.
std::vector<std::string> TExcludeFileTargetDialog::ExcludedFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < excludeList_->count(); ++i) files.push_back(QStringToUtf8(excludeList_->item(i)->text()));
  return files;
}

// Derives each button's state from the current row, the row count and the edit. With three entries
// and row 2 current, Up is enabled and Down is not, since 2 < 2 fails. With no current row the
// index is -1, and Up, Down, Remove and Replace are all disabled.
void TExcludeFileTargetDialog::UpdateControls() {
  TFileTargetDialog::UpdateControls();
  const int index = excludeList_->currentRow();
  const int count = excludeList_->count();
  const QString text = excludeEdit_->text();
  upButton_->setEnabled(index > 0);
  removeButton_->setEnabled(index >= 0);
  downButton_->setEnabled(index >= 0 && index < count - 1);
  // The index test has to come before the item is read, because item(-1) gives a null pointer. A
  // text that differs from the current entry only in case does not enable Replace.
  replaceButton_->setEnabled(!text.isEmpty() && index >= 0 &&
                             excludeList_->item(index)->text().compare(text, Qt::CaseInsensitive) != 0);
  addButton_->setEnabled(!text.isEmpty() && FindEntry(text) < 0);
}

void TExcludeFileTargetDialog::SetDefaults() {
  TFileTargetDialog::SetDefaults();
  excludeList_->clear();
}

// The cast picks out targets that can hold an exclude list; any other node gets only what the
// inherited step writes.
void TExcludeFileTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TExcludeTarget*>(&node)) target->SetExcludedFiles(ExcludedFiles());
}

void TExcludeFileTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  // Cleared before the cast, so entries of an earlier node do not stay behind and a node without
  // an exclude list shows an empty page.
  excludeList_->clear();
  if (const auto* target = dynamic_cast<const TExcludeTarget*>(&node))
    for (const std::string& file : target->GetExcludedFiles()) excludeList_->addItem(Utf8ToQString(file));
}

// The explicit update is needed because textChanged is not emitted when the edit already holds the
// same text.
void TExcludeFileTargetDialog::ExcludeListClick() {
  if (QListWidgetItem* item = excludeList_->currentItem()) excludeEdit_->setText(item->text());
  UpdateControls();
}

// Handles Delete pressed in the exclude list as a click on the Remove button. Returning true ends
// the event there, so the list does not process the key as well; everything else goes to the
// inherited filter.
bool TExcludeFileTargetDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == excludeList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveButtonClick();
    return true;
  }
  return TFileTargetDialog::eventFilter(watched, event);
}

void TExcludeFileTargetDialog::ExcludeButtonClick() {
  std::string chosen;
  BrowseFile(WideString(), WideString(), QStringToUtf8(excludeEdit_->text()), chosen, false, this);
  // An empty result means that no file was chosen, and the edit keeps its text. Otherwise setting
  // a new text refreshes the buttons through textChanged.
  if (!chosen.empty()) excludeEdit_->setText(Utf8ToQString(chosen));
}

// Changing an item's text alters neither the current row nor the edit, so no connected signal
// refreshes the buttons. After the update Replace is disabled, since the entry and the edit now
// agree.
void TExcludeFileTargetDialog::ReplaceExcludeButtonClick() {
  if (QListWidgetItem* item = excludeList_->currentItem()) item->setText(excludeEdit_->text());
  UpdateControls();
}

// Repeats the test that enables the button, so the list gains no empty or duplicate entry whatever
// the button's state. The new entry goes to the end, and the update then disables Add because the
// text is now found.
void TExcludeFileTargetDialog::AddExcludeButtonClick() {
  const QString text = excludeEdit_->text();
  if (!text.isEmpty() && FindEntry(text) < 0) excludeList_->addItem(text);
  UpdateControls();
}

// Takes several files at once and appends those not listed yet. The search runs again for each
// file, so two chosen names that differ only in case give one entry. A dialog that was not
// confirmed leaves the list as it was.
void TExcludeFileTargetDialog::InsertButtonClick() {
  std::vector<std::string> files;
  if (BrowseFiles(files, WideString(), LoadResString(SAllFilesFilter), this))
    for (const std::string& file : files)
      if (FindEntry(Utf8ToQString(file)) < 0) excludeList_->addItem(Utf8ToQString(file));
  UpdateControls();
}

// Reached from the Remove button and from the Delete key through eventFilter. The update follows
// because the row count decides whether Down stays enabled.
void TExcludeFileTargetDialog::RemoveButtonClick() {
  DeleteListBoxItem(excludeList_, false);
  UpdateControls();
}

// The buttons are worked out again after the move, since an entry that has reached row 0 can go no
// higher.
void TExcludeFileTargetDialog::UpButtonClick() {
  MoveListBoxItemUp(excludeList_);
  UpdateControls();
}

void TExcludeFileTargetDialog::DownButtonClick() {
  MoveListBoxItemDown(excludeList_);
  UpdateControls();
}

// ---- TProjectTargetDialog -------------------------------------------------------------------

TProjectTargetDialog::TProjectTargetDialog(QWidget* parent) : TExcludeFileTargetDialog(parent) {
  setObjectName("ProjectTargetDialog");
  TProjectTargetDialog::Retranslate();
}

// The inherited call comes first so that the project caption set here is the one that stays on the
// file group.
void TProjectTargetDialog::Retranslate() {
  TExcludeFileTargetDialog::Retranslate();
  SetCaption(FileGroup(), ToQString(STargetProjectFileGroup));
}

// ---- TFilesTargetDialog -----------------------------------------------------------------------

TFilesTargetDialog::TFilesTargetDialog(QWidget* parent)
    : TExcludeFileTargetDialog(parent), subDirsCheck_(new QCheckBox(FileGroupExtra())) {
  setObjectName("FilesTargetDialog");
  subDirsCheck_->setObjectName("SubDirsCheck");
  // The page part that holds the box comes from the base dialog with its layout already set, so
  // the box only has to be added to it.
  FileGroupExtra()->layout()->addWidget(subDirsCheck_);
  TFilesTargetDialog::Retranslate();
  // Sets the first visibility of the check box area and the exclude page, so both match the file
  // name before anything is loaded.
  TFilesTargetDialog::FileNameChanged();
}

void TFilesTargetDialog::Retranslate() {
  TExcludeFileTargetDialog::Retranslate();
  SetCaption(subDirsCheck_, ToQString(SSubDirsCheck));
}

void TFilesTargetDialog::FileNameChanged() {
  // Not the inherited reaction: the output base folder stays the loaded one.
  TStorageTargetDialog::FileNameChanged();
  const std::string name = GetFileName();
  const bool pattern = name.find_first_of("*?") != std::string::npos;
  FileGroupExtra()->setVisible(pattern);
  SetPageVisible(ExcludeSheet(), pattern);
}

void TFilesTargetDialog::SaveToNode(TNode& node) {
  TExcludeFileTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TFilesTarget*>(&node)) target->SetSubdirs(subDirsCheck_->isChecked());
}

void TFilesTargetDialog::LoadFromNode(const TNode& node) {
  TExcludeFileTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TFilesTarget*>(&node)) subDirsCheck_->setChecked(target->GetSubdirs());
  // Called outright so that the visible parts fit the loaded name, whether or not loading changed
  // the text in the edit.
  FileNameChanged();
}

// ---- TBundleTargetDialog ----------------------------------------------------------------------

TBundleTargetDialog::TBundleTargetDialog(QWidget* parent)
    : TFilesTargetDialog(parent),
      optionsFrame_(new QGroupBox(OutputSheet())),
      commentCheck_(new QCheckBox(optionsFrame_)),
      emptyLineCheck_(new QCheckBox(optionsFrame_)) {
  // The options group is placed on the output page, which the base constructor has already built
  // together with its vertical layout. The cast to that layout type is not checked at run time, so
  // the page must keep it.
  setObjectName("BundleTargetDialog");
  optionsFrame_->setObjectName("OptionsFrame");
  commentCheck_->setObjectName("CommentCheck");
  emptyLineCheck_->setObjectName("EmptyLineCheck");
  auto* layout = new QVBoxLayout(optionsFrame_);
  layout->addWidget(commentCheck_);
  layout->addWidget(emptyLineCheck_);
  // Below the frame's output folder, where its name group would stand.
  static_cast<QVBoxLayout*>(OutputSheet()->layout())->addWidget(optionsFrame_);
  TBundleTargetDialog::Retranslate();
}

void TBundleTargetDialog::Retranslate() {
  TFilesTargetDialog::Retranslate();
  SetCaption(optionsFrame_, ToQString(SBundleOptionsGroup));
  SetCaption(commentCheck_, ToQString(SBundleComments));
  SetCaption(emptyLineCheck_, ToQString(SBundleEmptyLines));
}

// Joins the two boxes into one byte, a bit for each checked box. The operands are promoted to int
// by the bitwise or, hence the cast back.
std::uint8_t TBundleTargetDialog::GetBundleOptions() const {
  return static_cast<std::uint8_t>((commentCheck_->isChecked() ? kBundleCopyComments : 0) |
                                   (emptyLineCheck_->isChecked() ? kBundleCopyEmpty : 0));
}

// The reverse of GetBundleOptions: each box follows its own bit, and 0 clears both.
void TBundleTargetDialog::SetBundleOptions(std::uint8_t options) {
  commentCheck_->setChecked((options & kBundleCopyComments) != 0);
  emptyLineCheck_->setChecked((options & kBundleCopyEmpty) != 0);
}

void TBundleTargetDialog::SetDefaults() {
  TFilesTargetDialog::SetDefaults();
  SetBundleOptions(0);
}

// The inherited steps store the file, exclude list and subfolder setting first; the flags are
// added when the node is a bundle target.
void TBundleTargetDialog::SaveToNode(TNode& node) {
  TFilesTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TBundleTarget*>(&node)) target->SetCopyFlags(GetBundleOptions());
}

void TBundleTargetDialog::LoadFromNode(const TNode& node) {
  TFilesTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TBundleTarget*>(&node)) SetBundleOptions(target->GetCopyFlags());
}

// ---- TTreeViewTargetDialog ----------------------------------------------------------------------

TTreeViewTargetDialog::TTreeViewTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  setObjectName("TreeViewTargetDialog");
}

// FileNameChanged is virtual, so a derived dialog reads its file during this call. A derived
// LoadFromNode must therefore call this one before it applies saved marks, or they would be set on
// the tree of the previous file.
void TTreeViewTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  // The edit may have held the name already: the pages read the file anew.
  FileNameChanged();
}

// ---- TProjectGroupTargetDialog ------------------------------------------------------------------

TProjectGroupTargetDialog::TProjectGroupTargetDialog(QWidget* parent) : TStorageTargetDialog(parent) {
  setObjectName("ProjectGroupTargetDialog");
}

// ---- TProjectFolderDialog -------------------------------------------------------------------------

TProjectFolderDialog::TProjectFolderDialog(QWidget* parent)
    : TNodeDialog(parent), localizedFileFrame_(new TLocalizedFileFrame(ClientArea())) {
  // The frame is made with the client area as its parent and then fills it without margins.
  setObjectName("ProjectFolderDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(localizedFileFrame_);
  SetDesignSize(420, 300);
}

void TProjectFolderDialog::SetDefaults() {
  TNodeDialog::SetDefaults();
  localizedFileFrame_->SetDefaults();
}

// The file setting is stored only when the node is a project folder; other nodes keep to the
// inherited step.
void TProjectFolderDialog::SaveToNode(TNode& node) {
  TNodeDialog::SaveToNode(node);
  if (auto* folder = dynamic_cast<TProjectFolder*>(&node)) folder->SetLocalizedFile(localizedFileFrame_->GetLocalizedFile());
}

void TProjectFolderDialog::LoadFromNode(const TNode& node) {
  TNodeDialog::LoadFromNode(node);
  if (const auto* folder = dynamic_cast<const TProjectFolder*>(&node)) {
    // The base folder is set before Load, so the frame already has this node's directory when it
    // takes over the file setting.
    localizedFileFrame_->BaseFolder = folder->GetDirectory();
    localizedFileFrame_->Load(folder->LocalizedFile());
  }
}

}  // namespace gs
