/*
 * Lets the user trim, export and import the project's exclusion lists without touching the
 * document. Each dialog copies its list from the document in Load, and edits go to that copy
 * first; Reload then rebuilds the widget from it, SelectIndex picks a row and UpdateControls sets
 * the buttons. The base class drives this order through virtual methods, while the derived dialogs
 * supply the list and the widget. Rows and list entries must stay in the same order, because a row
 * number is used directly as the list index.
 */
#include "editor/dialogs/exclusion_dialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/dialogs/dialogs_strings.h"
#include "foundation/xml_document.h"
#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/project_strings.h"
#include "uikit/filter_formatter.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Item files travel between users: they name no outside entity or DTD
// that would be read, and texts keep their blanks.
void LoadItemFile(TGsXmlFile& file, const std::string& fileName) {
  file.FormatOptions = TGsXmlFormatOptions{};
  // The settings come before LoadFromFile because they govern how the file is parsed.
  file.EntityKinds = {ekPredefined, ekInternal};
  file.IgnoreExternalDtd = true;
  file.LoadFromFile(fileName);
}

// Falls back to the first element among the top-level nodes, passing over other node kinds. The
// result is null when there is no element, so callers have to test it before use.
TGsXmlTag* RootElement(const TGsXmlFile& file) {
  if (file.Root) return file.Root;
  for (int i = 0; i < file.NodeCount(); ++i)
    if (file.GetNode(i)->Kind == xnElement) return file.GetNode(i);
  return nullptr;
}

// Runs a command and turns its failure into a message, so that an exception does not leave the
// button's click handler. A cancel is the user's own choice and shows nothing. Handlers are tried
// in order, so the cancel case has to stay first.
void ShowCommandError(const std::function<void()>& command) {
  try {
    command();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  } catch (const std::exception& e) {
    UserInterface().ShowError(Utf8ToWide(e.what()));
  }
}

}  // namespace

// Writes the contexts in list order; two contexts give a root with two item elements, and an empty
// list gives a root with none.
void WriteContextsFile(const std::string& fileName, const std::vector<WideString>& contexts) {
  TGsXmlFile file;
  file.BeginWrite(fileName);
  try {
    file.WriteStartTag(u"contexts");
    for (const WideString& context : contexts) file.WriteTextElement(u"item", context);
    file.WriteEndTag();
  } catch (...) {
    // Calls the write off before passing the error on, so EndWrite is reached only when every tag
    // was written.
    file.CancelWrite();
    throw;
  }
  file.EndWrite();
}

std::vector<WideString> ReadContextsFile(const std::string& fileName) {
  TGsXmlFile file;
  LoadItemFile(file, fileName);
  TGsXmlTag* root = RootElement(file);
  // The null test comes first, as the name can be read only from an existing root.
  if (!root || root->Name != u"contexts") throw Exception(SExcludedNoContexts);
  std::vector<WideString> contexts;
  for (int i = 0; i < root->ChildCount(); ++i) {
    TGsXmlTag* child = root->GetChild(i);
    // Other elements are skipped, while empty and repeated items are kept as they stand. A root
    // without items gives an empty list, which on import replaces the current one.
    if (child && child->Kind == xnElement && child->Name == u"item") contexts.push_back(child->GetText());
  }
  return contexts;
}

void ReadNativesFile(const std::string& fileName, TFieldList& natives) {
  TGsXmlFile file;
  LoadItemFile(file, fileName);
  TGsXmlTag* root = RootElement(file);
  // The expected root name comes from the list itself, so reading follows the tag name the list
  // uses.
  if (!root || root->Name != natives.GetTagName()) throw Exception(SFileDoesNotContainFields);
  // Read aside first: a file that fails half-way leaves the list as it was.
  TFieldList read;
  read.ReadFromTag(*root);
  natives.Assign(read);
}

// ---------------------------------------------------------------------------
// TExcludedListDialog

TExcludedListDialog::TExcludedListDialog(QWidget* parent, bool withFiles) : TGsStandardDialog(parent) {
  removeButton_ = new TGsButton(this);
  removeButton_->setObjectName(QStringLiteral("RemoveButton"));
  removeAllButton_ = new TGsButton(this);
  removeAllButton_->setObjectName(QStringLiteral("RemoveAllButton"));
  // OK and Cancel, then the list's buttons; Help stays last.
  AddButton(removeButton_, 2);
  AddButton(removeAllButton_, 3);
  connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(removeAllButton_, &QPushButton::clicked, this, [this] { RemoveAllButtonClick(); });
  // Without files both pointers keep the null from the header, which is why Retranslate and
  // UpdateControls test them.
  if (withFiles) {
    exportButton_ = new TGsButton(this);
    exportButton_->setObjectName(QStringLiteral("ExportButton"));
    importButton_ = new TGsButton(this);
    importButton_->setObjectName(QStringLiteral("ImportButton"));
    AddButton(exportButton_, 4);
    AddButton(importButton_, 5);
    connect(exportButton_, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    connect(importButton_, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
  }
  // The derived part does not exist yet, so only this class's version can run; each derived
  // constructor calls its own later. UpdateControls is left to them too, since it needs methods
  // that are pure virtual here.
  TExcludedListDialog::Retranslate();
}

void TExcludedListDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  SetCaption(removeButton_, ToQString(SExcludedRemove));
  SetCaption(removeAllButton_, ToQString(SExcludedRemoveAll));
  if (exportButton_) SetCaption(exportButton_, ToQString(SExcludedExport));
  if (importButton_) SetCaption(importButton_, ToQString(SExcludedImport));
}

void TExcludedListDialog::UpdateControls() {
  removeButton_->setEnabled(SelectedIndex() >= 0);
  removeAllButton_->setEnabled(ItemCount() > 0);
  // Export needs something to write. Import is never disabled here, because an empty list can
  // still be filled from a file.
  if (exportButton_) exportButton_->setEnabled(ItemCount() > 0);
}

void TExcludedListDialog::RemoveButtonClick() {
  const int index = SelectedIndex();
  if (index < 0) return;
  DeleteItem(index);
  Reload();
  // Keeps the selection at the same place. Removing index 2 of three items leaves two, and min(2,
  // 1) selects the new last row; removing the only item gives min(0, -1), so nothing is selected.
  SelectIndex(std::min(index, ItemCount() - 1));
  UpdateControls();
}

void TExcludedListDialog::RemoveAllButtonClick() {
  if (!UserInterface().AskYesNo(LoadResString(SExcludedAskRemoveAll), GetHelpTopic())) return;
  DeleteAll();
  Reload();
  SelectIndex(-1);
  // Needed although selection changes update the buttons: after Reload no row is current, so
  // selecting -1 changes nothing and sends no signal.
  UpdateControls();
}

WideString TExcludedListDialog::ItemFilter() const {
  return TGsFilterFormater::FormatFilter(LoadResString(SExcludedItemsFilter), u"gsi", true);
}

void TExcludedListDialog::ExportButtonClick() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return;
  TFileDialogOptions options;
  options.Filter = ItemFilter();
  options.DefaultExtension = "gsi";
  // Gives "Contexts.gsi" or "Natives.gsi", depending on the dialog.
  options.FileName = ExportName() + ".gsi";
  options.Save = true;
  options.ConfirmOverwrite = true;
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return;
  ShowCommandError([&] { ExportTo(fileName); });
}

void TExcludedListDialog::ImportButtonClick() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return;
  TFileDialogOptions options;
  options.Filter = ItemFilter();
  options.DefaultExtension = "gsi";
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return;
  // The import replaces the list and does not add to it. If ImportFrom throws, the reload and the
  // new selection are skipped, so the rows on screen stay.
  ShowCommandError([&] {
    ImportFrom(fileName);
    Reload();
    SelectIndex(ItemCount() > 0 ? 0 : -1);
  });
  UpdateControls();
}

// ---------------------------------------------------------------------------
// TExcludedContextsDialog

TExcludedContextsDialog::TExcludedContextsDialog(QWidget* parent) : TExcludedListDialog(parent, true) {
  setObjectName(QStringLiteral("ExcludedContextsDialog"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(ClientArea());
  list_->setObjectName(QStringLiteral("ListBox"));
  list_->setMinimumSize(497, 281);
  memo_ = new QPlainTextEdit(ClientArea());
  memo_->setObjectName(QStringLiteral("memContext"));
  memo_->setReadOnly(true);
  memo_->setFixedHeight(49);
  memo_->setBackgroundRole(QPalette::Window);
  layout->addWidget(list_, 1);
  layout->addWidget(memo_);
  // Follows mouse and keyboard moves; the memo shows the whole text of the row that is now
  // current.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int) {
    ShowSelected();
    UpdateControls();
  });
  TExcludedContextsDialog::Retranslate();
  UpdateControls();
}

void TExcludedContextsDialog::Retranslate() {
  TExcludedListDialog::Retranslate();
  setWindowTitle(ToQString(SExcludedContextsCaption));
  SetAccessibleName(list_, ToQString(SExcludedContextsCaption));
}

void TExcludedContextsDialog::Load(const TDocument& document) { LoadFrom(document.ExcludedContexts()); }

// Takes a copy, so the caller's contexts stay unchanged whatever is removed here.
void TExcludedContextsDialog::LoadFrom(const std::vector<WideString>& contexts) {
  items_ = contexts;
  Reload();
  SelectIndex(items_.empty() ? -1 : 0);
  UpdateControls();
}

int TExcludedContextsDialog::SelectedIndex() const {
  const int row = list_->currentRow();
  // In Qt a row can be current without being selected, so both are tested; otherwise Remove could
  // act on a row that is not highlighted.
  return row >= 0 && list_->currentItem() && list_->currentItem()->isSelected() ? row : -1;
}

void TExcludedContextsDialog::SelectIndex(int index) {
  list_->setCurrentRow(index);
  // Setting the row that is already current sends no signal, so the memo is refreshed here
  // directly.
  ShowSelected();
}

// Needs a valid index, which RemoveButtonClick checks beforehand. The widget still shows the old
// row until Reload.
void TExcludedContextsDialog::DeleteItem(int index) { items_.erase(items_.begin() + index); }

void TExcludedContextsDialog::Reload() {
  // Clearing a list with a current row would send currentRowChanged while rows and items_
  // disagree, and the handler would use the row number on items_.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const WideString& context : items_) list_->addItem(ToQString(context));
  ShowSelected();
}

void TExcludedContextsDialog::ShowSelected() {
  const int index = SelectedIndex();
  memo_->setPlainText(index >= 0 ? ToQString(items_[static_cast<std::size_t>(index)]) : QString());
}

// ---------------------------------------------------------------------------
// TExcludedNativesDialog

TExcludedNativesDialog::TExcludedNativesDialog(QWidget* parent) : TExcludedListDialog(parent, true) {
  setObjectName(QStringLiteral("ExcludedNativesDialog"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(ClientArea());
  list_->setObjectName(QStringLiteral("FieldListBox"));
  list_->setMinimumSize(497, 330);
  layout->addWidget(list_, 1);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int) { UpdateControls(); });
  // Puts the list directly before OK in the tab order.
  SetTabOrderChain({list_, OkButton()});
  TExcludedNativesDialog::Retranslate();
  UpdateControls();
}

void TExcludedNativesDialog::Retranslate() {
  TExcludedListDialog::Retranslate();
  setWindowTitle(ToQString(SExcludedNativesCaption));
  SetAccessibleName(list_, ToQString(SExcludedNativesCaption));
}

void TExcludedNativesDialog::Load(const TDocument& document) {
  // The removals work on this copy, which GetNatives hands back.
  natives_.Assign(document.ExcludedNatives());
  Reload();
  SelectIndex(natives_.Count() > 0 ? 0 : -1);
  UpdateControls();
}

int TExcludedNativesDialog::SelectedIndex() const {
  const int row = list_->currentRow();
  return row >= 0 && list_->currentItem() && list_->currentItem()->isSelected() ? row : -1;
}

void TExcludedNativesDialog::SelectIndex(int index) { list_->setCurrentRow(index); }

void TExcludedNativesDialog::Reload() {
  const QSignalBlocker block(list_);
  list_->clear();
  // One row per field, without gaps, so the selected row is the index that Delete needs.
  for (int i = 0; i < natives_.Count(); ++i) list_->addItem(ToQString(natives_.GetField(i)->GetAsText()));
}

// ---------------------------------------------------------------------------
// TExcludedValidationsDialog

TExcludedValidationsDialog::TExcludedValidationsDialog(QWidget* parent) : TExcludedListDialog(parent, false) {
  setObjectName(QStringLiteral("ExcludedValidationsDialog"));
  // This list has no help page of its own.
  HelpButton()->hide();
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QTreeWidget(ClientArea());
  view_->setObjectName(QStringLiteral("ListView"));
  // The rows have no children, so the space for expand arrows is dropped and the tree looks like a
  // flat table.
  view_->setRootIsDecorated(false);
  view_->setColumnCount(3);
  view_->setMinimumSize(505, 377);
  layout->addWidget(view_, 1);
  connect(view_, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  TExcludedValidationsDialog::Retranslate();
  UpdateControls();
}

void TExcludedValidationsDialog::Retranslate() {
  TExcludedListDialog::Retranslate();
  setWindowTitle(ToQString(SExcludedValidationsCaption));
  view_->setHeaderLabels({ToQString(SExcludedColumnValidation), ToQString(SExcludedColumnContext),
                          ToQString(SExcludedColumnNative)});
}

WideString TExcludedValidationsDialog::ListViewText(int column, const TExcludedValidation& item) {
  switch (column) {
    // An item without a validation class gets a blank cell, and GetName is not called for it.
    case 0: return item.ValidationClass.empty() ? WideString() : item.GetName();
    case 1: return item.Context;
    case 2: return item.Native;
    default: return WideString();
  }
}

void TExcludedValidationsDialog::Load(const TDocument& document) {
  list_.Assign(document.ExcludedValidations());
  Reload();
  SelectIndex(list_.Count() > 0 ? 0 : -1);
  UpdateControls();
}

int TExcludedValidationsDialog::SelectedIndex() const {
  QTreeWidgetItem* item = view_->currentItem();
  // The position among the top-level items equals the index in list_, as Reload adds one item per
  // entry in order.
  return item && item->isSelected() ? view_->indexOfTopLevelItem(item) : -1;
}

void TExcludedValidationsDialog::SelectIndex(int index) {
  // A negative index gives a null item, which clears the current item; topLevelItem also returns
  // null past the end.
  QTreeWidgetItem* item = index >= 0 ? view_->topLevelItem(index) : nullptr;
  view_->setCurrentItem(item);
  // SelectedIndex needs the item to be both current and selected, so the selection is set
  // explicitly.
  if (item) item->setSelected(true);
}

void TExcludedValidationsDialog::Reload() {
  const QSignalBlocker block(view_);
  view_->clear();
  for (int i = 0; i < list_.Count(); ++i) {
    // Passing the view appends the item and makes the tree its owner; the clear above deletes the
    // earlier ones.
    auto* item = new QTreeWidgetItem(view_);
    for (int column = 0; column < 3; ++column) item->setText(column, ToQString(ListViewText(column, *list_.Get(i))));
  }
}

}  // namespace gs
