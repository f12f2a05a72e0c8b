/*
 * Edits a database target through a connection frame, a tree of tables and fields, and a page of
 * settings. A change to the connection clears the tree, opening it analyzes the database into the
 * tree, and closing the dialog disconnects. FieldsFrame works on the database object held by
 * DatabaseFrame, through a pointer that is set again on load and on connect. UpdateControls()
 * follows these events and keeps the clone box, the tree's MultilingualArchitecture flag (its
 * opposite) and the two action groups in step.
 */
#include "editor/target_dialogs/database_target_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "db/database.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/database_frame.h"
#include "editor/wizard/fields_frame.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "targets/database/database_target.h"
#include "uikit/qt_text.h"

namespace gs {

// --- radio group -----------------------------------------------------------------------------

TRadioGroupBox::TRadioGroupBox(QWidget* parent, const char* name, int count) : QGroupBox(parent) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QButtonGroup(this);
  for (int i = 0; i < count; ++i) {
    auto* item = new QRadioButton(this);
    // Names follow the group and the index, such as RescanActionGroupItem0.
    item->setObjectName(QStringLiteral("%1Item%2").arg(objectName()).arg(i));
    buttons->addButton(item, i);
    layout->addWidget(item);
    items_.push_back(item);
  }
}

// Gives -1 when no button is checked, which callers must handle before storing the value.
int TRadioGroupBox::ItemIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)]->isChecked()) return i;
  return -1;
}

void TRadioGroupBox::SetItemIndex(int index) {
  // An index out of range is ignored and the earlier choice stays. The button group is exclusive,
  // so checking one button unchecks the others.
  if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)]->setChecked(true);
}

// --- dialog ----------------------------------------------------------------------------------

TDatabaseTargetDialog::TDatabaseTargetDialog(QWidget* parent) : TTargetDialog(parent) {
  setObjectName(QStringLiteral("DatabaseTargetDialog"));
  DatabaseGroup = new QGroupBox(HeaderArea());
  DatabaseGroup->setObjectName(QStringLiteral("DatabaseGroup"));
  DatabaseFrame = new TDatabaseFrame(DatabaseGroup);
  DatabaseFrame->setObjectName(QStringLiteral("DatabaseFrame"));
  (new QVBoxLayout(DatabaseGroup))->addWidget(DatabaseFrame);
  HeaderArea()->layout()->addWidget(DatabaseGroup);
  HeaderArea()->show();

  FieldsSheet = AddPage("FieldsSheet");
  auto* fields = new QVBoxLayout(FieldsSheet);
  FieldsLabel = WrappedLabel(FieldsSheet, "FieldsLabel");
  FieldsFrame = new TFieldsFrame(FieldsSheet);
  FieldsFrame->setObjectName(QStringLiteral("FieldsFrame"));
  fields->addWidget(FieldsLabel);
  fields->addWidget(FieldsFrame, 1);

  SettingsSheet = AddPage("SettingsSheet");
  auto* settings = new QVBoxLayout(SettingsSheet);
  RescanActionGroup = new TRadioGroupBox(SettingsSheet, "RescanActionGroup", 3);
  IncompleteRowActionGroup = new TRadioGroupBox(SettingsSheet, "IncompleteRowActionGroup", 3);
  CloneNativeFilesCheck = new QCheckBox(SettingsSheet);
  CloneNativeFilesCheck->setObjectName(QStringLiteral("CloneNativeFilesCheck"));
  settings->addWidget(RescanActionGroup);
  settings->addWidget(IncompleteRowActionGroup);
  settings->addWidget(CloneNativeFilesCheck);
  settings->addStretch(1);
  RescanActionGroup->SetItemIndex(0);
  IncompleteRowActionGroup->SetItemIndex(0);

  // The layouts follow the frame's height; only the three events remain.
  DatabaseFrame->OnChange = [this](TGsFrame&) { DatabaseChanged(); };
  DatabaseFrame->OnConnect = [this](TDatabaseFrame&) { DatabaseConnected(); };
  // Points into DatabaseFrame, which keeps the object; the tree only borrows it.
  FieldsFrame->Database = &DatabaseFrame->GetDatabase();
  FieldsFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  // clicked is not emitted by setChecked(), so UpdateControls() can set the box without running
  // this handler again.
  connect(CloneNativeFilesCheck, &QCheckBox::clicked, this, [this] { CloneNativeFilesCheckClick(); });
  TDatabaseTargetDialog::Retranslate();
}

void TDatabaseTargetDialog::Retranslate() {
  TTargetDialog::Retranslate();
  setWindowTitle(ToQString(SDatabaseTargetCaption));
  DatabaseGroup->setTitle(ToQString(SDatabaseTargetGroup));
  SetPageCaption(FieldsSheet, ToQString(SDatabaseFieldsSheet));
  FieldsLabel->setText(ToQString(SDatabaseFieldsLabel));
  SetPageCaption(SettingsSheet, ToQString(SDatabaseSettingsSheet));
  RescanActionGroup->setTitle(ToQString(SDatabaseRescanGroup));
  // The button order is the stored value: LoadFromNode() and SaveToNode() use the index as the
  // action itself, so 0 is never, 1 is always and 2 is the empty case. The incomplete row group
  // works the same way.
  RescanActionGroup->Item(0)->setText(ToQString(SDatabaseRescanNever));
  RescanActionGroup->Item(1)->setText(ToQString(SDatabaseRescanAlways));
  RescanActionGroup->Item(2)->setText(ToQString(SDatabaseRescanEmpty));
  IncompleteRowActionGroup->setTitle(ToQString(SDatabaseIncompleteGroup));
  IncompleteRowActionGroup->Item(0)->setText(ToQString(SDatabaseIncompleteNative));
  IncompleteRowActionGroup->Item(1)->setText(ToQString(SDatabaseIncompleteEmpty));
  IncompleteRowActionGroup->Item(2)->setText(ToQString(SDatabaseIncompleteSkip));
  SetCaption(CloneNativeFilesCheck, ToQString(SDatabaseCloneNativeFiles));
}

void TDatabaseTargetDialog::FormShow() {
  TTargetDialog::FormShow();
  if (const TDocument* document = EditedDocument()) {
    for (int i = 0; i < document->GetLanguageCount(); ++i) FieldsFrame->AddLanguage(document->GetLanguage(i)->GetFullLocaleCode());
  }
}

void TDatabaseTargetDialog::done(int result) {
  // The connection is closed whatever the result code, before the base class finishes the dialog.
  DatabaseFrame->Disconnect();
  TTargetDialog::done(result);
}

void TDatabaseTargetDialog::DatabaseChanged() {
  FieldsFrame->ClearTree();
  UpdateControls();
}

void TDatabaseTargetDialog::DatabaseConnected() {
  FieldsFrame->Database = &DatabaseFrame->GetDatabase();
  // Cancelling ends the analysis silently, while other errors are shown. In both cases the
  // controls are still updated below, since the connection itself may be open.
  try {
    FieldsFrame->Analyze();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  UpdateControls();
}

void TDatabaseTargetDialog::CloneNativeFilesCheckClick() {
  const bool clone = CloneNativeFilesCheck->isChecked();
  // Must precede UpdateControls(), which derives the box from this flag: with the old value still
  // true and no cloning tables, it would uncheck the box the user just checked.
  FieldsFrame->SetMultilingualArchitecture(!clone);
  if (clone) {
    // The groups are disabled while cloning, so both go back to 0 and that is what gets saved.
    // Unchecking the box doesn't bring the earlier choices back.
    RescanActionGroup->SetItemIndex(0);
    IncompleteRowActionGroup->SetItemIndex(0);
  }
  UpdateControls();
}

void TDatabaseTargetDialog::UpdateControls() {
  TTargetDialog::UpdateControls();
  // This box is the last created of the widgets used here, so while it is null the others may not
  // exist either.
  if (!CloneNativeFilesCheck) return;
  const bool connected = DatabaseFrame->IsConnected();
  FieldsLabel->setVisible(!connected);
  bool clones = false;
  if (EditedTarget()) clones = static_cast<TDatabaseTarget&>(UpdateWorkingCopy()).HasCopyTables();
  CloneNativeFilesCheck->setEnabled(connected);
  // A target that already clones shows the box even when disconnected, though disabled. Otherwise
  // it appears only for a connected file database.
  CloneNativeFilesCheck->setVisible(clones || (connected && DatabaseFrame->GetDatabase().IsFileDatabase()));
  // Switching the tree to cloning undoes its markings, so until a field is
  // marked again the tables cannot clone yet: the box then stands for the
  // tree's architecture, so that checking it holds.
  if (CloneNativeFilesCheck->isEnabled()) {
    CloneNativeFilesCheck->setChecked(clones || !FieldsFrame->MultilingualArchitecture);
    FieldsFrame->SetMultilingualArchitecture(!CloneNativeFilesCheck->isChecked());
  }
  // Read after the box has been settled above, so the groups follow its final state.
  const bool actions = !CloneNativeFilesCheck->isChecked();
  RescanActionGroup->setEnabled(actions);
  IncompleteRowActionGroup->setEnabled(actions);
}

void TDatabaseTargetDialog::SetDefaults() {
  TTargetDialog::SetDefaults();
  RescanActionGroup->SetItemIndex(0);
  IncompleteRowActionGroup->SetItemIndex(0);
}

void TDatabaseTargetDialog::LoadFromNode(const TNode& node) {
  TTargetDialog::LoadFromNode(node);
  // The cast is unchecked: the node must be a TDatabaseTarget.
  const auto& target = static_cast<const TDatabaseTarget&>(node);
  DatabaseFrame->SetDatabase(target.Connection());
  RescanActionGroup->SetItemIndex(target.GetRescanAction());
  IncompleteRowActionGroup->SetItemIndex(target.GetIncompleteRowAction());
  const bool clones = target.HasCopyTables();
  CloneNativeFilesCheck->setChecked(clones);
  FieldsFrame->Database = &DatabaseFrame->GetDatabase();
  // Assigned directly instead of through SetMultilingualArchitecture(), and before SetTables(), so
  // the tables arrive with the architecture already decided.
  FieldsFrame->MultilingualArchitecture = !clones;
  FieldsFrame->SetTables(target.Tables());
}

void TDatabaseTargetDialog::SaveToNode(TNode& node) {
  TTargetDialog::SaveToNode(node);
  auto& target = static_cast<TDatabaseTarget&>(node);
  TGsDatabase& connection = DatabaseFrame->GetDatabase();
  const int rescan = RescanActionGroup->ItemIndex();
  const int incomplete = IncompleteRowActionGroup->ItemIndex();
  // Compared before anything is written to the target, since after SetDatabase() the old
  // connection could no longer be told from the new one. Changing the rescan action from 0 to 1 on
  // an existing target is enough to write the note, if a task is there to take it.
  if (Existing && (!connection.IsEqual(target.Connection()) || rescan != target.GetRescanAction() ||
                   incomplete != target.GetIncompleteRowAction())) {
    if (TTask* task = GlobalTask()) task->WriteLine(LoadResString(SDatabaseRescanNote));
  }
  target.SetDatabase(connection);
  // A failure to set the name must not stop the save, because the tables and actions are still to
  // be written.
  try {
    target.SetName(connection.GetDisplayName());
  } catch (const ECancelException&) {
  } catch (const std::exception&) {
    // The old name stays.
  }
  // Without a loaded tree the target keeps the tables it has, rather than having them replaced by
  // an empty set.
  if (FieldsFrame->Loaded()) target.SetTables(FieldsFrame->GetTables());
  // With no button checked the index is -1, which the cast would turn into 255; max() makes it 0.
  target.SetRescanAction(static_cast<std::uint8_t>(std::max(0, rescan)));
  target.SetIncompleteRowAction(static_cast<std::uint8_t>(std::max(0, incomplete)));
}

}  // namespace gs
