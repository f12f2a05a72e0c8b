/*
 * Builds the property pages of Windows targets as a chain of dialogs, in which a derived class
 * adds pages or settings to those of its base. LoadFromNode copies a target into the widgets,
 * SaveToNode copies the widgets back, and SetDefaults puts the widgets into a starting state;
 * these overrides call the base version first and then cast the node to their own target type, so
 * dialog and node must match. Lists inside a target are compared before they are written, and
 * Modified is called only for a real difference. UpdateControls derives the enabled and visible
 * states from the widgets and tolerates frames that do not exist yet.
 */
#include "editor/target_dialogs/windows_target_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/grid/grid_dialogs.h"
#include "editor/properties/localized_file_frame.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/target_option_frames.h"
#include "project/document/task.h"
#include "targets/windows/resources/binary_target.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::AddToPage;
using target_dialogs::FramePage;

// --- resource types and data types -------------------------------------------------------

TWindowsTargetDialog::TWindowsTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  ResourcesFrame = new TWindowsResourcesFrame;
  ResourcesFrame->setObjectName(QStringLiteral("ResourcesFrame"));
  // The page is kept besides its frame because captions and visibility are set on the page.
  ResourcesSheet = FramePage(*this, "ResourcesSheet", ResourcesFrame);
  DataTypesFrame = new TDataTypesFrame;
  DataTypesFrame->setObjectName(QStringLiteral("DataTypesFrame"));
  DataTypesSheet = FramePage(*this, "DataTypesSheet", DataTypesFrame);
  // The explicit class name shows which version runs: a virtual call from a constructor does not
  // reach an override in a derived class. Derived constructors therefore repeat the call at their
  // own level.
  TWindowsTargetDialog::Retranslate();
}

void TWindowsTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  SetPageCaption(ResourcesSheet, ToQString(SWindowsResourcesSheet));
  SetPageCaption(DataTypesSheet, ToQString(SWindowsDataTypesSheet));
}

void TWindowsTargetDialog::UpdateControls() {
  TFileTargetDialog::UpdateControls();
  // The page appears only when there is at least one resource type to choose from. The pointer is
  // null until this class's constructor has made the frame.
  if (ResourcesFrame) SetPageVisible(ResourcesSheet, ResourcesFrame->ListBox()->count() > 0);
}

void TWindowsTargetDialog::SetDefaults() {
  TFileTargetDialog::SetDefaults();
  ResourcesFrame->SetDefaults();
  DataTypesFrame->SetExcludedDataTypes(TDataTypes());
}

void TWindowsTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  auto& target = static_cast<TWindowsTarget&>(node);
  // Compared before GetExcluded overwrites the target's list further down; afterwards the two
  // would be equal and the change would go unnoticed.
  const bool changed = !ResourcesFrame->SameAsExcluded(target.DisabledResources());
  // The note is written only when an already existing target gets a different choice of resource
  // types, and only if a task is there to take it. A change of data types alone writes none.
  if (Existing && changed) {
    if (TTask* task = GlobalTask()) task->WriteLine(LoadResString(SWindowsRescanNote));
  }
  bool modified = changed;
  // Fills the target's own list in place, without a setter, which is why the change is remembered
  // for the Modified call at the end.
  if (changed) ResourcesFrame->GetExcluded(target.DisabledResources());
  // The frame fills a local set first, so the target's set is touched only if the two differ.
  TDataTypes excluded;
  DataTypesFrame->GetExcludedDataTypes(excluded);
  if (!excluded.IsEqual(target.ExcludedDataTypes())) {
    target.ExcludedDataTypes().Assign(excluded);
    modified = true;
  }
  // One call covers both lists: changing resource types and data types together still reports a
  // single modification.
  if (modified) target.Modified();
}

void TWindowsTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TWindowsTarget&>(node);
  // Listing the types reads the file; the target's settings stay as they are.
  ResourcesFrame->LoadTypes(const_cast<TWindowsTarget&>(target));
  // Must follow LoadTypes, so that the exclusions are applied to the types just listed for this
  // target.
  ResourcesFrame->SetExcluded(target.DisabledResources());
  DataTypesFrame->SetExcludedDataTypes(target.ExcludedDataTypes());
  // The visibility of the resources page depends on the number of listed types, which LoadTypes
  // has just changed: a list that is now empty hides the page.
  UpdateControls();
}

TWinRcTargetDialog::TWinRcTargetDialog(QWidget* parent) : TWindowsTargetDialog(parent) {
  setObjectName(QStringLiteral("WinRcTargetDialog"));
  TWinRcTargetDialog::Retranslate();
}

void TWinRcTargetDialog::Retranslate() {
  TWindowsTargetDialog::Retranslate();
  setWindowTitle(ToQString(SWinRcTargetCaption));
}

// --- binaries ----------------------------------------------------------------------------

TWindowsBinaryTargetDialog::TWindowsBinaryTargetDialog(QWidget* parent) : TWindowsTargetDialog(parent) {
  ResourceFileOptionsGroup = new QGroupBox(OutputSheet());
  ResourceFileOptionsGroup->setObjectName(QStringLiteral("ResourceFileOptionsGroup"));
  auto* options = new QVBoxLayout(ResourceFileOptionsGroup);
  // Creates a named check box and appends it to the group's layout, so the order of the three
  // calls below is the order on screen.
  auto check = [&](const char* name) {
    auto* box = new QCheckBox(ResourceFileOptionsGroup);
    box->setObjectName(QString::fromLatin1(name));
    options->addWidget(box);
    return box;
  };
  CopyAllResourcesCheck = check("CopyAllResourcesCheck");
  RootResourcesCheck = check("RootResourcesCheck");
  WriteEmbeddedResourceFileCheck = check("WriteEmbeddedResourceFileCheck");
  OutputFilesFrame = new TWindowsBinaryOutputFilesFrame(OutputSheet());
  OutputFilesFrame->setObjectName(QStringLiteral("OutputFilesFrame"));
  // The row puts the output kinds and the resource options side by side. Both were created as
  // children of the output page; adding them to the row's layout makes the row their parent.
  auto* row = new QWidget(OutputSheet());
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(OutputFilesFrame);
  rowLayout->addWidget(ResourceFileOptionsGroup);
  AddToPage(OutputSheet(), row);
  // The choice of output kinds decides whether the resource options can be used, so a change in
  // the frame must refresh them at once.
  OutputFilesFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  FontsFrame = new TFontsChangeFrame;
  FontsFrame->setObjectName(QStringLiteral("FontsFrame"));
  FontsSheet = FramePage(*this, "FontsSheet", FontsFrame);
  TWindowsBinaryTargetDialog::Retranslate();
}

void TWindowsBinaryTargetDialog::Retranslate() {
  TWindowsTargetDialog::Retranslate();
  SetCaption(ResourceFileOptionsGroup, ToQString(SWindowsResourceFileOptions));
  SetCaption(CopyAllResourcesCheck, ToQString(SWindowsCopyAllResources));
  SetCaption(RootResourcesCheck, ToQString(SWindowsRootResources));
  SetCaption(WriteEmbeddedResourceFileCheck, ToQString(SWindowsEmbeddedResourceFile));
  SetPageCaption(FontsSheet, ToQString(SWindowsFontsSheet));
}

// The frame is the only store of the chosen output kinds; UpdateControls and SaveToNode both read
// them through this method.
TOutputItems TWindowsBinaryTargetDialog::GetOutputItems() const { return OutputFilesFrame->GetItems(); }
void TWindowsBinaryTargetDialog::ShowOutputItems(TOutputItems items) { OutputFilesFrame->SetItems(items); }

void TWindowsBinaryTargetDialog::UpdateControls() {
  TWindowsTargetDialog::UpdateControls();
  // The constructor makes this frame after the options group and its three check boxes, so a
  // non-null pointer here means that those exist as well. Creating it earlier would break this
  // test.
  if (!OutputFilesFrame) return;
  const bool resources = GetOutputItems().Has(oiResourceLibrary);
  ResourceFileOptionsGroup->setEnabled(resources);
  // Disabling does not clear a check mark. With the resource library switched off the boxes turn
  // grey, but SaveToNode still stores their states, and they return unchanged when the library is
  // chosen again.
  for (QCheckBox* box : {CopyAllResourcesCheck, RootResourcesCheck, WriteEmbeddedResourceFileCheck})
    box->setEnabled(resources);
}

void TWindowsBinaryTargetDialog::SetDefaults() {
  TWindowsTargetDialog::SetDefaults();
  CopyAllResourcesCheck->setChecked(true);
  RootResourcesCheck->setChecked(true);
  WriteEmbeddedResourceFileCheck->setChecked(false);
  FontsFrame->SetOptionsDefault();
  // Set after the default options, so exact match holds whatever mode that call leaves behind.
  FontsFrame->SetMode(fcExactMatch);
}

void TWindowsBinaryTargetDialog::SaveToNode(TNode& node) {
  TWindowsTargetDialog::SaveToNode(node);
  auto& target = static_cast<TWindowsBinaryTarget&>(node);
  target.SetOutputItems(GetOutputItems());
  target.SetRootResources(RootResourcesCheck->isChecked());
  target.SetCopyAllResources(CopyAllResourcesCheck->isChecked());
  target.SetWriteEmbeddedResourceFile(WriteEmbeddedResourceFileCheck->isChecked());
  const TPurposeFonts& fonts = FontsFrame->GetFonts();
  // FontChanges() refers to the target's own fonts, so writing them bypasses any setter. The test
  // keeps a save without font edits from marking the target as modified.
  if (!fonts.IsEqual(target.FontChanges())) {
    target.FontChanges().Assign(fonts);
    target.Modified();
  }
}

void TWindowsBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TWindowsTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TWindowsBinaryTarget&>(node);
  ShowOutputItems(target.GetOutputItems());
  CopyAllResourcesCheck->setChecked(target.GetCopyAllResources());
  RootResourcesCheck->setChecked(target.GetRootResources());
  WriteEmbeddedResourceFileCheck->setChecked(target.GetWriteEmbeddedResourceFile());
  FontsFrame->ShowDocumentScripts(target.GetDocument());
  FontsFrame->SetFonts(target.FontChanges());
  // The base load has already run UpdateControls, but before the output kinds of this target were
  // shown. This second run sets the resource options by the new kinds.
  UpdateControls();
}

void TWindowsBinaryTargetDialog::FormShow() {
  TWindowsTargetDialog::FormShow();
  // Done when the dialog is shown, after the base class, because the sheet has no settled size
  // while the constructor runs.
  FontsFrame->FitToControl(FontsSheet);
}

// --- platform executables --------------------------------------------------------------------

TCpuFilesFrame::TCpuFilesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("CpuFilesFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PlatformList = new QListWidget(this);
  PlatformList->setObjectName(QStringLiteral("PlatformList"));
  // The stretch factor gives spare width to the list, while the button column keeps its own width.
  layout->addWidget(PlatformList, 1);
  auto* buttons = new QVBoxLayout;
  AddButton = new TGsButton(this);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  RemoveButton = new TGsButton(this);
  RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
  buttons->addWidget(AddButton);
  buttons->addWidget(RemoveButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // A mouse click on an entry is reported as a change, whereas a mere move of the current row, as
  // with the arrow keys, only refreshes the Remove button.
  connect(PlatformList, &QListWidget::itemClicked, this, [this] { Changed(); });
  connect(PlatformList, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  TCpuFilesFrame::Retranslate();
  // The list is still empty and has no current row, so the Remove button starts disabled.
  UpdateControls();
}

void TCpuFilesFrame::Retranslate() {
  SetCaption(AddButton, ToQString(SCpuFilesAdd));
  SetCaption(RemoveButton, ToQString(SCpuFilesRemove));
}

// QListWidget gives -1 as the current row when no entry is current.
void TCpuFilesFrame::UpdateControls() { RemoveButton->setEnabled(PlatformList->currentRow() >= 0); }

void TCpuFilesFrame::AddButtonClick() {
  // Dialog is assigned after construction and may be null; the browse dialog then gets an empty
  // title and filter.
  const WideString title = Dialog ? FromQString(Dialog->windowTitle()) : WideString();
  const WideString filter = Dialog ? Dialog->GetFileFilter() : WideString();
  std::string chosen;
  BrowseFile(title, filter, std::string(), chosen, false, this);
  // An empty name means that nothing was chosen: the list stays as it is and no change is
  // reported. A name is not compared with the entries already present.
  if (!chosen.empty()) {
    PlatformList->addItem(Utf8ToQString(chosen));
    Changed();
  }
}

void TCpuFilesFrame::RemoveButtonClick() {
  DeleteListBoxItem(PlatformList, true);
  // Reported after the list has been handled, so a listener that reads it sees the remaining
  // entries.
  Changed();
}

TWindowsPlatformBinaryTargetDialog::TWindowsPlatformBinaryTargetDialog(QWidget* parent)
    : TWindowsBinaryTargetDialog(parent) {
  // The page comes from AddPage rather than FramePage because it holds two groups instead of one
  // frame.
  PlatformSheet = AddPage("PlatformSheet");
  auto* layout = new QVBoxLayout(PlatformSheet);
  PlatformGroup = new QGroupBox(PlatformSheet);
  PlatformGroup->setObjectName(QStringLiteral("PlatformGroup"));
  auto* radios = new QVBoxLayout(PlatformGroup);
  WindowsRadio = new QRadioButton(PlatformGroup);
  WindowsRadio->setObjectName(QStringLiteral("WindowsRadio"));
  CeRadio = new QRadioButton(PlatformGroup);
  CeRadio->setObjectName(QStringLiteral("CeRadio"));
  radios->addWidget(WindowsRadio);
  radios->addWidget(CeRadio);
  CpuFilesGroup = new QGroupBox(PlatformSheet);
  CpuFilesGroup->setObjectName(QStringLiteral("CpuFilesGroup"));
  CpuFilesFrame = new TCpuFilesFrame(CpuFilesGroup);
  // The frame's parent is the group box, not the dialog, so the dialog has to be passed explicitly
  // for the title and filter used by AddButtonClick.
  CpuFilesFrame->Dialog = this;
  (new QVBoxLayout(CpuFilesGroup))->addWidget(CpuFilesFrame);
  layout->addWidget(PlatformGroup);
  layout->addWidget(CpuFilesGroup, 1);
  // Radio buttons with the same parent exclude each other, but none is checked at first; this
  // makes sure that one is.
  WindowsRadio->setChecked(true);
  // The page never shows; its settings still travel.
  SetPageVisible(PlatformSheet, false);
  TWindowsPlatformBinaryTargetDialog::Retranslate();
}

void TWindowsPlatformBinaryTargetDialog::Retranslate() {
  TWindowsBinaryTargetDialog::Retranslate();
  SetPageCaption(PlatformSheet, ToQString(SPlatformSheet));
  SetCaption(PlatformGroup, ToQString(SPlatformGroup));
  SetCaption(WindowsRadio, ToQString(SBinaryPlatformWindows));
  SetCaption(CeRadio, ToQString(SBinaryPlatformCe));
  SetCaption(CpuFilesGroup, ToQString(SCpuFilesGroup));
}

void TWindowsPlatformBinaryTargetDialog::UpdateControls() {
  TWindowsBinaryTargetDialog::UpdateControls();
  // Null until this class's constructor has made the frame, as base constructors and their signals
  // come first.
  if (CpuFilesFrame) CpuFilesFrame->UpdateControls();
}

void TWindowsPlatformBinaryTargetDialog::SetDefaults() {
  TWindowsBinaryTargetDialog::SetDefaults();
  WindowsRadio->setChecked(true);
}

void TWindowsPlatformBinaryTargetDialog::SaveToNode(TNode& node) {
  TWindowsBinaryTargetDialog::SaveToNode(node);
  auto& target = static_cast<TPlatformBinaryTarget&>(node);
  // Anything but a checked CE button is stored as bp32, so there is no undecided state.
  target.SetPlatform(CeRadio->isChecked() ? bpCe : bp32);
  std::vector<std::string> files;
  for (int i = 0; i < CpuFilesFrame->PlatformList->count(); ++i)
    files.push_back(QStringToUtf8(CpuFilesFrame->PlatformList->item(i)->text()));
  // The vectors are compared entry by entry, so order and repeats count: "a", "b" against "b", "a"
  // is a change. CpuFiles is a plain member, and Modified must be called by hand.
  if (files != target.CpuFiles) {
    target.CpuFiles = std::move(files);
    target.Modified();
  }
}

void TWindowsPlatformBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TWindowsBinaryTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TPlatformBinaryTarget&>(node);
  (target.GetPlatform() == bpCe ? CeRadio : WindowsRadio)->setChecked(true);
  // Emptied first, otherwise loading a second target would append its files to those of the first.
  CpuFilesFrame->PlatformList->clear();
  for (const std::string& file : target.CpuFiles) CpuFilesFrame->PlatformList->addItem(Utf8ToQString(file));
  // Rebuilding the list can take away its current row, so the Remove button is set anew.
  CpuFilesFrame->UpdateControls();
}

TWindowsResourceBinaryTargetDialog::TWindowsResourceBinaryTargetDialog(QWidget* parent)
    : TWindowsPlatformBinaryTargetDialog(parent) {
  setObjectName(QStringLiteral("WindowsResourceBinaryTargetDialog"));
  TWindowsResourceBinaryTargetDialog::Retranslate();
}

void TWindowsResourceBinaryTargetDialog::Retranslate() {
  TWindowsPlatformBinaryTargetDialog::Retranslate();
  setWindowTitle(ToQString(SWindowsResourceBinaryCaption));
}

TVisualBasicBinaryTargetDialog::TVisualBasicBinaryTargetDialog(QWidget* parent)
    : TWindowsPlatformBinaryTargetDialog(parent) {
  setObjectName(QStringLiteral("VisualBasicBinaryTargetDialog"));
  // The page is hidden, not removed: the inherited load, save, default and show methods go on
  // using FontsFrame without testing it for null.
  SetPageVisible(FontsSheet, false);
  TVisualBasicBinaryTargetDialog::Retranslate();
}

void TVisualBasicBinaryTargetDialog::Retranslate() {
  TWindowsPlatformBinaryTargetDialog::Retranslate();
  setWindowTitle(ToQString(SVisualBasicBinaryCaption));
}

}  // namespace gs
