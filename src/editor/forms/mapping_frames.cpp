/*
 * Shows component mappings as an editable list and writes the edited copies back to a caller's
 * list. LoadFrom clones the entries into rows_, the commands change those clones, and SaveTo
 * clones them out again. The tree is only a picture of rows_: top-level item i stands for row i,
 * and after a change UpdateStates, FillList and UpdateControls run in that order to recount,
 * redraw and enable the buttons. Publishing is the exception, as it writes straight to the global
 * options. The dialogs at the end wrap the frame and a name field, and adapters offer them through
 * the dialog registry.
 */
#include "editor/forms/mapping_frames.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include "editor/forms/forms_strings.h"
#include "editor/forms/mapping_dialogs.h"
#include "editor/views/popup_adapter.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/tree_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Copies through Assign into a new entry that the caller owns. A row and the list entry it came
// from are therefore separate objects, and editing one leaves the other alone.
std::unique_ptr<TMapComponent> CloneEntry(const TMapComponent& entry) {
  auto copy = std::make_unique<TMapComponent>();
  copy->Assign(entry);
  return copy;
}

}  // namespace

// Builds the list on the left and a column of buttons on the right, then wires them up.
// Retranslate and UpdateControls come last because they use the widgets made above. With no
// options or reference set yet, that first UpdateControls hides the five target-only buttons.
TMapComponentsFrame::TMapComponentsFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ComponentsFrame"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(3);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list_, 0, 0);
  auto* buttons = new QVBoxLayout();
  // Each call appends to the column, so the order of the calls below is the order on screen.
  auto button = [&](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    return b;
  };
  add_ = button("AddButton");
  edit_ = button("EditButton");
  remove_ = button("RemoveButton");
  export_ = button("ExportButton");
  import_ = button("ImportButton");
  confirm_ = button("ConfirmButton");
  confirmAll_ = button("ConfirmAllButton");
  publish_ = button("PublishButton");
  publishAll_ = button("PublishAllButton");
  purge_ = button("PurgeButton");
  buttons->addStretch(1);
  layout->addLayout(buttons, 0, 1);
  // This can also fire while FillList clears and refills the tree, so UpdateControls has to cope
  // with there being no current row in the middle of a rebuild.
  QObject::connect(list_, &QTreeWidget::currentItemChanged, this, [this]() { UpdateControls(); });
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this]() { Edit(); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!IsTargetMode()) return;
    // The row under the pointer becomes current before the menu is filled, since FillRowMenu and
    // the single-row commands work on the current row. A click on empty space keeps the row that
    // was current.
    if (QTreeWidgetItem* item = list_->itemAt(at)) list_->setCurrentItem(item);
    QMenu menu(list_);
    TPopupMenuAdapter adapter(menu);
    FillRowMenu(adapter);
    // The point arrives in viewport coordinates, hence the mapping through the viewport and not
    // through the list, which also holds the header. exec blocks until the menu closes, so the
    // local menu and adapter live long enough.
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
  // Widget scope limits the Delete key to the time when the list itself has the focus. A shortcut
  // knows nothing of the button's state, so the handler checks it before removing.
  auto* removeKey = new QShortcut(QKeySequence(Qt::Key_Delete), list_, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(removeKey, &QShortcut::activated, this, [this]() {
    if (remove_->isEnabled()) Remove();
  });
  QObject::connect(add_, &QPushButton::clicked, this, [this]() { Add(); });
  QObject::connect(edit_, &QPushButton::clicked, this, [this]() { Edit(); });
  QObject::connect(export_, &QPushButton::clicked, this, [this]() { ExportCommand(); });
  QObject::connect(import_, &QPushButton::clicked, this, [this]() { ImportCommand(); });
  QObject::connect(remove_, &QPushButton::clicked, this, [this]() { Remove(); });
  QObject::connect(confirm_, &QPushButton::clicked, this, [this]() { Confirm(); });
  QObject::connect(confirmAll_, &QPushButton::clicked, this, [this]() { ConfirmAll(); });
  QObject::connect(publish_, &QPushButton::clicked, this, [this]() { Publish(); });
  QObject::connect(publishAll_, &QPushButton::clicked, this, [this]() { PublishAll(); });
  QObject::connect(purge_, &QPushButton::clicked, this, [this]() { Purge(); });
  Retranslate();
  UpdateControls();
}

TMapComponentsFrame::~TMapComponentsFrame() = default;

void TMapComponentsFrame::Retranslate() {
  list_->setHeaderLabels({ToQString(SMapClassNameColumn), ToQString(SMapComponentColumn),
                          ToQString(SMapPropertiesColumn)});
  SetCaption(add_, ToQString(SMapAddButton));
  SetCaption(edit_, ToQString(SMapEditButton));
  SetCaption(remove_, ToQString(SMapRemoveButton));
  SetCaption(export_, ToQString(SMapExportButton));
  SetCaption(import_, ToQString(SMapImportButton));
  SetCaption(confirm_, ToQString(SMapConfirmButton));
  SetCaption(confirmAll_, ToQString(SMapConfirmAllButton));
  SetCaption(publish_, ToQString(SMapPublishButton));
  SetCaption(publishAll_, ToQString(SMapPublishAllButton));
  SetCaption(purge_, ToQString(SMapPurgeButton));
}

// Compares addresses, not contents: the reference must be the very list inside options_. An equal
// copy of that list would not switch the frame to target mode.
bool TMapComponentsFrame::IsTargetMode() const {
  return options_ && reference_ && reference_ == &options_->Mappings().Components;
}

// Returns -1 when no row is current. Callers test for that before they use Row, whose at() throws
// on an index out of range.
int TMapComponentsFrame::GetSelected() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

// An index outside the rows, such as -1 for an empty list, leaves no row current. UpdateControls
// is called outright because setting the item that is already current emits no signal.
void TMapComponentsFrame::Select(int index) {
  list_->setCurrentItem(index >= 0 && index < RowCount() ? list_->topLevelItem(index) : nullptr);
  UpdateControls();
}

// The states are taken against reference_ as it stands now, and SetReference only stores the
// pointer, so the reference has to be set before this call.
void TMapComponentsFrame::LoadFrom(const TMapComponents& list) {
  rows_.clear();
  for (int i = 0; i < list.Count(); ++i) rows_.push_back(CloneEntry(*list.Get(i)));
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

void TMapComponentsFrame::SaveTo(TMapComponents& list) const {
  // A trial run into a scratch list: a repeated name makes AddItem throw here, before Clear. Once
  // it has passed, a second set of clones goes to the caller's list, and the rows remain with the
  // frame.
  TMapComponents checked;
  for (const auto& row : rows_) checked.AddItem(CloneEntry(*row));
  list.Clear();
  for (const auto& row : rows_) list.AddItem(CloneEntry(*row));
}

// Matched rows keep their place, and rows the list does not mention stay. For example, rows A, B
// merged with B, C become A, B, C, where B has the incoming values and C is new at the end.
void TMapComponentsFrame::Merge(const TMapComponents& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TMapComponent& entry = *list.Get(i);
    if (entry.ComponentClass.empty()) continue;
    auto same = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->Name == entry.Name; });
    if (same != rows_.end())
      (*same)->Assign(entry);
    else
      rows_.push_back(CloneEntry(entry));
  }
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

// The counts start again from zero instead of being adjusted, so a command can change rows freely
// and call this once afterwards. The three tests are independent, so one row may add to several
// counts. Without a reference the states keep their former values, but the counts are still taken.
void TMapComponentsFrame::UpdateStates() {
  autoCount_ = customCount_ = unusedCount_ = 0;
  for (const auto& row : rows_) {
    if (reference_) {
      const TMapComponent* reference = reference_->Find(row->Name);
      row->State = !reference ? 2 : reference->IsEqual(*row) ? 0 : 1;
    }
    autoCount_ += row->Auto ? 1 : 0;
    customCount_ += row->IsCustom() ? 1 : 0;
    unusedCount_ += row->NotUsed ? 1 : 0;
  }
}

// Rebuilds the whole tree and restores the current row by position, not by name. A caller that has
// removed or replaced rows therefore calls Select afterwards.
void TMapComponentsFrame::FillList() {
  const int selected = GetSelected();
  list_->clear();
  for (const auto& row : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(Utf8ToWide(row->Name)));
    item->setText(1, ToQString(row->GetComponentName()));
    item->setText(2, ToQString(row->Properties.GetSummary()));
    // Automapped rows in bold, excluded ones in the grey-text colour; the
    // state's bitmap name rides along for the delegate and the tests.
    QFont font = list_->font();
    font.setBold(row->Auto);
    for (int c = 0; c < 3; ++c) {
      item->setFont(c, font);
      if (row->Excluded) item->setForeground(c, list_->palette().color(QPalette::Disabled, QPalette::Text));
    }
    // An unused row shows its own bitmap whatever its state is. A null from GetBitmap is stored as
    // an empty string.
    const char* bitmap = row->NotUsed ? kUnusedMappingBitmap : row->GetBitmap();
    item->setData(0, Qt::UserRole, bitmap ? QString::fromLatin1(bitmap) : QString());
  }
  // The old index may now lie past the end. After the last of 4 rows is removed, selected is 3 and
  // RowCount() is 3, so no row becomes current here and Remove picks one.
  if (selected >= 0 && selected < RowCount()) list_->setCurrentItem(list_->topLevelItem(selected));
}

// The single-row buttons look at the current row, while the bulk buttons rely on the counts from
// UpdateStates and also need a current row. With one Auto row among three and a different row
// current, Confirm is disabled but Confirm All is enabled.
void TMapComponentsFrame::UpdateControls() {
  const int selected = GetSelected();
  const bool has = selected >= 0;
  edit_->setEnabled(has);
  remove_->setEnabled(has);
  export_->setEnabled(!rows_.empty());
  const bool target = IsTargetMode();
  for (QPushButton* b : {confirm_, confirmAll_, publish_, publishAll_, purge_}) b->setVisible(target);
  confirm_->setEnabled(has && Row(selected).Auto);
  confirmAll_->setEnabled(has && autoCount_ > 0);
  publish_->setEnabled(has && Row(selected).IsCustom());
  publishAll_->setEnabled(has && customCount_ > 0);
  purge_->setEnabled(has && unusedCount_ > 0);
}

// The common ending of commands that leave rows in their order. FillList restores the current
// index, so the user's row stays current.
void TMapComponentsFrame::ItemChanged() {
  UpdateStates();
  FillList();
  UpdateControls();
}

void TMapComponentsFrame::Add() {
  TMapComponentDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapAddComponentCaption));
  dialog.SetOptions(options_);
  for (;;) {
    if (dialog.ShowModal() != QDialog::Accepted) return;
    // Each attempt reads into a fresh entry, which joins rows_ only after SaveTo has succeeded, so
    // a rejected attempt leaves no half-filled row behind.
    auto entry = std::make_unique<TMapComponent>();
    try {
      dialog.SaveTo(*entry);
    } catch (const ECancelException&) {
      // A cancel is caught ahead of the general handler so that it travels on to the caller
      // instead of ending up in ShowError.
      throw;
    } catch (const Exception& e) {
      // Two property rules of one name: the dialog stays for the user to fix.
      UserInterface().ShowError(e.Message());
      continue;
    }
    rows_.push_back(std::move(entry));
    break;
  }
  // The new row must be drawn and made current first, because ItemChanged redraws the tree and
  // keeps whichever index is current. ItemChanged also brings the new row into the counts, which
  // do not include it yet.
  FillList();
  Select(RowCount() - 1);
  ItemChanged();
}

void TMapComponentsFrame::Edit() {
  const int selected = GetSelected();
  if (selected < 0) return;
  TMapComponentDialog dialog(this);
  dialog.setWindowTitle(ToQString(SMapEditComponentCaption));
  dialog.SetOptions(options_);
  // Find gives null for a row whose name the reference list lacks, and the dialog then has no
  // entry to compare with.
  if (reference_) dialog.SetReference(reference_->Find(Row(selected).Name));
  dialog.LoadFrom(Row(selected));
  for (;;) {
    if (dialog.ShowModal() != QDialog::Accepted) return;
    try {
      dialog.SaveTo(Row(selected));
      break;
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  }
  ItemChanged();
}

WideString TMapComponentsFrame::GetItemsName() { return LoadResString(SMapComponentsItemsName); }

// Goes through SaveTo, so two rows of one name raise the error before the file is written.
void TMapComponentsFrame::ExportToFile(const std::string& fileName) const {
  TMapComponents list;
  SaveTo(list);
  list.SaveToFile(fileName);
}

void TMapComponentsFrame::ImportFromFile(const std::string& fileName) {
  TMapComponents list;
  list.LoadFromFile(fileName);
  Merge(list);
}

// Without a file dialog from the registry the command does nothing. A cancel during the export
// ends it silently, while other errors are shown to the user.
void TMapComponentsFrame::ExportCommand() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return;
  TFileDialogOptions options;
  options.Filter = MapItemsFilter();
  options.DefaultExtension = kMapItemsExtension;
  options.FileName = WideToUtf8(GetItemsName()) + "." + kMapItemsExtension;
  options.Save = true;
  options.ConfirmOverwrite = true;
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return;
  try {
    ExportToFile(fileName);
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
}

void TMapComponentsFrame::ImportCommand() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return;
  TFileDialogOptions options;
  options.Filter = MapItemsFilter();
  options.DefaultExtension = kMapItemsExtension;
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return;
  try {
    ImportFromFile(fileName);
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  // Runs after a failed import as well. After a good one Merge has already selected the first row,
  // and this keeps it current.
  ItemChanged();
}

// The single-row commands appear only when they apply to the current row, by the same tests that
// enable their buttons. The two bulk commands are added without a test.
void TMapComponentsFrame::FillRowMenu(IGsPopupMenu& menu) {
  const int selected = GetSelected();
  if (selected >= 0 && Row(selected).Auto)
    menu.AddItem({LoadResString(SMapConfirmMenu), "MapConfirm", [this] { Confirm(); }});
  if (selected >= 0 && Row(selected).IsCustom())
    menu.AddItem({LoadResString(SMapPublishMenu), "MapPublish", [this] { Publish(); }});
  menu.AddItem({LoadResString(SMapPublishAllMenu), "MapPublishAll", [this] { PublishAll(); }});
  menu.AddItem({LoadResString(SMapPurgeMenu), "MapPurge", [this] { Purge(); }});
}

void TMapComponentsFrame::Remove() {
  const int selected = GetSelected();
  if (selected < 0) return;
  if (!UserInterface().AskYesNo(Format(SMapRemoveQuestion, {Utf8ToWide(Row(selected).Name)}), {})) return;
  rows_.erase(rows_.begin() + selected);
  UpdateStates();
  FillList();
  // The row that moved into the gap becomes current, or else the new last one. With rows 0 to 2,
  // removing 1 selects 1 again, removing 2 selects 1, and removing an only row gives -1.
  Select(selected < RowCount() ? selected : RowCount() - 1);
}

void TMapComponentsFrame::SetDefaults() {
  if (UserInterface().AskYesNo(LoadResString(SMapDefaultsQuestion), {})) RestoreDefaults();
}

// Outside target mode the rows are replaced wholesale by clones of the reference, so rows the user
// added disappear. In target mode a row without a reference entry, state 2, is left alone.
void TMapComponentsFrame::RestoreDefaults() {
  if (!reference_) return;
  if (!IsTargetMode()) {
    LoadFrom(*reference_);
    return;
  }
  // A target's list keeps its own rows; only the modified, confirmed ones
  // go back to the global entries.
  for (const auto& row : rows_) {
    if (row->State != 1 || row->Auto) continue;
    if (const TMapComponent* reference = reference_->Find(row->Name)) row->Assign(*reference);
  }
  ItemChanged();
}

void TMapComponentsFrame::Confirm() {
  const int selected = GetSelected();
  if (selected < 0) return;
  // Auto decides both the bold font and autoCount_, so the tree and the counts have to be
  // refreshed after it changes.
  Row(selected).SetAuto(false);
  ItemChanged();
}

void TMapComponentsFrame::ConfirmAll() {
  if (!UserInterface().AskYesNo(LoadResString(SMapConfirmAllQuestion), {})) return;
  for (const auto& row : rows_) row->SetAuto(false);
  ItemChanged();
}

// Takes effect in the global list at once, so cancelling the surrounding dialog later does not
// take it back. An entry of the same name is assigned in place, since adding a second one would
// raise the duplicate-name error.
void TMapComponentsFrame::PublishRow(const TMapComponent& row) {
  if (!options_) return;
  TMapComponents& global = options_->Mappings().Components;
  if (TMapComponent* existing = global.Find(row.Name))
    existing->Assign(row);
  else
    global.AddItem(CloneEntry(row));
}

void TMapComponentsFrame::Publish() {
  const int selected = GetSelected();
  if (selected < 0) return;
  PublishRow(Row(selected));
  // In target mode reference_ is the list just written to, so the states have to be compared
  // afresh.
  ItemChanged();
}

void TMapComponentsFrame::PublishAll() {
  if (!UserInterface().AskYesNo(LoadResString(SMapPublishAllQuestion), {})) return;
  for (const auto& row : rows_) PublishRow(*row);
  ItemChanged();
}

void TMapComponentsFrame::Purge() {
  // Going backwards keeps the indexes still to be visited valid. With rows 1 and 2 of 0 to 3
  // unused, erasing 2 moves row 3 to index 2, which has been passed already, and index 1 is still
  // the right one.
  for (int i = RowCount() - 1; i >= 0; --i)
    if (Row(i).NotUsed) rows_.erase(rows_.begin() + i);
  UpdateStates();
  FillList();
  Select(rows_.empty() ? -1 : 0);
}

TMapComponentsDialog::TMapComponentsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("MapComponentsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TMapComponentsFrame(ClientArea());
  layout->addWidget(frame_);
  // The frame refreshes its own buttons from the same signal. This connection lets the dialog's
  // override run as well, which also sets the Default button.
  QObject::connect(frame_->List(), &QTreeWidget::currentItemChanged, this, [this]() { UpdateControls(); });
  resize(640, 420);
  Retranslate();
  UpdateControls();
}

// The frame keeps the address of the components list, so the mappings must outlive its use. Null
// means no reference, which disables the Default button.
void TMapComponentsDialog::SetReference(const TRadMappings* mappings) {
  frame_->SetReference(mappings ? &mappings->Components : nullptr);
  UpdateControls();
}

void TMapComponentsDialog::UpdateControls() {
  frame_->UpdateControls();
  DefaultButton()->setEnabled(frame_->HasReference());
}

void TMapComponentsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SMapComponentsCaption));
  frame_->Retranslate();
}

TMapExcludeItemDialog::TMapExcludeItemDialog(QWidget* parent) : TGsOkCancelDialog(parent) {
  setObjectName(QStringLiteral("MapExcludeItemDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(ClientArea());
  group_->setObjectName(QStringLiteral("NameGroupBox"));
  auto* inner = new QVBoxLayout(group_);
  edit_ = new QLineEdit(group_);
  edit_->setObjectName(QStringLiteral("NameEdit"));
  edit_->setMinimumWidth(240);
  inner->addWidget(edit_);
  layout->addWidget(group_);
  Retranslate();
}

namespace {

// The form is a member, so GetName can still read the field after Execute has closed the window.
class TQtExcludeItemDialog : public IExcludeItemDialog {
 public:
  void SetCaption(const WideString& caption) override { form_.setWindowTitle(ToQString(caption)); }
  // The gs:: prefix is needed because the member of the same name hides the free function inside
  // this class.
  void SetGroupCaption(const WideString& caption) override { gs::SetCaption(form_.NameGroup(), ToQString(caption)); }
  void SetName(const WideString& name) override { form_.NameEdit()->setText(ToQString(name)); }
  void SetReadOnly(bool readOnly) override { form_.NameEdit()->setReadOnly(readOnly); }
  WideString GetName() const override { return FromQString(form_.NameEdit()->text()); }
  bool Execute() override { return form_.ShowModal() == QDialog::Accepted; }

 private:
  TMapExcludeItemDialog form_;
};

class TQtMapComponentsDialog : public IMapComponentsDialog {
 public:
  // Options and reference go in before LoadFrom, which works out the row states from them. The
  // caller's list is written only after the dialog is accepted, so a false result means it was not
  // changed here.
  bool Execute(TMapComponents& list, TRadOptions& options, const TRadMappings* reference) override {
    TMapComponentsDialog dialog;
    dialog.SetOptions(&options);
    dialog.SetReference(reference);
    dialog.LoadFrom(list);
    for (;;) {
      if (dialog.ShowModal() != QDialog::Accepted) return false;
      try {
        dialog.SaveTo(list);
        return true;
      } catch (const ECancelException&) {
        throw;
      } catch (const Exception& e) {
        // Two rows of one name: the list stays as it was and the rows stay
        // open for the user to fix.
        UserInterface().ShowError(e.Message());
      }
    }
  }
};

}  // namespace

// Registers factories, not dialogs, so no widget is built until one is asked for.
void RegisterMappingDialogs() {
  Dialogs().Register<IMapComponentsDialog>([] { return std::make_unique<TQtMapComponentsDialog>(); });
  RegisterMappingEntryDialogs();
  Dialogs().Register<IExcludeItemDialog>([] { return std::make_unique<TQtExcludeItemDialog>(); });
}

}  // namespace gs
