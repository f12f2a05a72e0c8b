/*
 * Provides the property dialogs for Visual Basic, MobileVB, Java, XLIFF, INI and key file targets
 * and registers a maker for each by name. The dialogs extend a shared family with their own
 * captions, check boxes and pages. LoadFromNode copies a target's settings into the widgets and
 * SaveToNode writes them back; both run the inherited step first and then cast the node, so a node
 * of another class gets only the inherited part. Constructors create the widgets before calling
 * Retranslate, which sets their texts and can be called again when the language changes.
 */
#include "editor/properties/kind_dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/properties/properties_strings.h"
#include "editor/wizard/ini_frame.h"
#include "editor/wizard/key_format_frame.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "targets/other/java/java_targets.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb/vb_targets.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// A check box below the frame on the "Output" page.
QCheckBox* AddOutputCheck(TFileTargetDialog& dialog, const char* objectName) {
  // Called from initializer lists, which is possible because the base dialog and its output page
  // are complete by then. The result is owned by the page as its Qt child.
  auto* check = new QCheckBox(dialog.OutputSheet());
  check->setObjectName(objectName);
  // The cast is not checked, so the output page must have a vertical layout. Boxes are appended,
  // so the order of the calls is their order on the page.
  static_cast<QVBoxLayout*>(dialog.OutputSheet()->layout())->addWidget(check);
  return check;
}

// Pairs a resource kind with its caption. The caption is kept as a pointer to the string resource,
// so the text is looked up when it is shown and follows a language change.
struct TVbResourceItem {
  TVbResource Kind;
  const ResourceString* Caption;
};
// The order here is the order of the rows in the resource list. TVbTargetDialog::Retranslate finds
// a row's caption by its index in this table.
const TVbResourceItem kVbResourceItems[] = {
    {vrForm, &SVbResourceForm},         {vrUserControl, &SVbResourceUserControl},
    {vrPropertyPage, &SVbResourcePropertyPage}, {vrDesigner, &SVbResourceDesigned},
    {vrModule, &SVbResourceModule},     {vrClass, &SVbResourceClass},
};

}  // namespace

// ---- Java projects ------------------------------------------------------------------------

TJavaProjectTargetDialog::TJavaProjectTargetDialog(QWidget* parent) : TProjectTargetDialog(parent) {
  setObjectName("JavaProjectTargetDialog");
}

TJBuilderTargetDialog::TJBuilderTargetDialog(QWidget* parent) : TJavaProjectTargetDialog(parent) {
  setObjectName("JBuilderTargetDialog");
  // Qualified because virtual dispatch in a constructor stops at the class being built. The base
  // constructors have run their own versions, and this one adds the window title.
  TJBuilderTargetDialog::Retranslate();
}

WideString TJBuilderTargetDialog::GetFileDialogTitle() const { return LoadResString(SJBuilderTargetBrowse); }

void TJBuilderTargetDialog::Retranslate() {
  TJavaProjectTargetDialog::Retranslate();
  setWindowTitle(ToQString(SJBuilderTargetCaption));
}

// ---- MobileVB -------------------------------------------------------------------------------

TMobileVbTargetDialog::TMobileVbTargetDialog(QWidget* parent)
    : TProjectTargetDialog(parent), scanImagesCheck_(AddOutputCheck(*this, "ScanImagesCheck")) {
  setObjectName("MobileVbTargetDialog");
  TMobileVbTargetDialog::Retranslate();
}

// The check box caption is set here and not in AddOutputCheck, so that a later language change
// reaches it too.
void TMobileVbTargetDialog::Retranslate() {
  TProjectTargetDialog::Retranslate();
  setWindowTitle(ToQString(SMobileVbTargetCaption));
  SetCaption(scanImagesCheck_, ToQString(SMobileVbScanImages));
}

// Image scanning is on for a new target; loading a MobileVB target replaces this with the stored
// value.
void TMobileVbTargetDialog::SetDefaults() {
  TProjectTargetDialog::SetDefaults();
  scanImagesCheck_->setChecked(true);
}

void TMobileVbTargetDialog::SaveToNode(TNode& node) {
  TProjectTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TMobileVbTarget*>(&node)) target->SetScanImages(scanImagesCheck_->isChecked());
}

void TMobileVbTargetDialog::LoadFromNode(const TNode& node) {
  TProjectTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TMobileVbTarget*>(&node)) scanImagesCheck_->setChecked(target->ScanImages());
}

// ---- Visual Basic -----------------------------------------------------------------------------

TVbTargetDialog::TVbTargetDialog(QWidget* parent)
    : TProjectTargetDialog(parent), resourcesSheet_(AddPage("ResourcesSheet")),
      resourceList_(new QListWidget(resourcesSheet_)) {
  setObjectName("VbTargetDialog");
  resourceList_->setObjectName("ResourceList");
  auto* layout = new QVBoxLayout(resourcesSheet_);
  layout->addWidget(resourceList_);
  // Each row carries its kind as user data, so saving and loading identify it without reading the
  // translated caption. Constructing the item with the list as parent already appends it. The
  // check state is set explicitly because an item without one shows no box.
  for (const TVbResourceItem& item : kVbResourceItems) {
    auto* entry = new QListWidgetItem(resourceList_);
    entry->setData(Qt::UserRole, static_cast<int>(item.Kind));
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Checked);
  }
  // The rows have no text until this call, so it must come after the loop that creates them.
  TVbTargetDialog::Retranslate();
}

void TVbTargetDialog::Retranslate() {
  TProjectTargetDialog::Retranslate();
  SetPageCaption(resourcesSheet_, ToQString(SVbResourcesSheet));
  // Row i takes caption i of the table, so the list must not be sorted or have rows inserted.
  for (int i = 0; i < resourceList_->count(); ++i)
    resourceList_->item(i)->setText(ToQString(*kVbResourceItems[i].Caption));
}

void TVbTargetDialog::SetDefaults() {
  TProjectTargetDialog::SetDefaults();
  for (int i = 0; i < resourceList_->count(); ++i) resourceList_->item(i)->setCheckState(Qt::Checked);
}

// The list shows what is included while the target stores what is disabled, so the unchecked rows
// are collected. If only the module row is unchecked, the set holds just vrModule; with all rows
// checked it is empty.
void TVbTargetDialog::SaveToNode(TNode& node) {
  TProjectTargetDialog::SaveToNode(node);
  auto* target = dynamic_cast<TVbTarget*>(&node);
  if (!target) return;
  TVbResources disabled;
  for (int i = 0; i < resourceList_->count(); ++i)
    if (resourceList_->item(i)->checkState() != Qt::Checked)
      disabled.Include(static_cast<TVbResource>(resourceList_->item(i)->data(Qt::UserRole).toInt()));
  target->SetDisabledResources(disabled);
}

// The reverse of SaveToNode: a kind in the disabled set unchecks its row, and the rest are
// checked. Every row is written, so nothing remains from a node loaded before.
void TVbTargetDialog::LoadFromNode(const TNode& node) {
  TProjectTargetDialog::LoadFromNode(node);
  const auto* target = dynamic_cast<const TVbTarget*>(&node);
  if (!target) return;
  const TVbResources disabled = target->GetDisabledResources();
  for (int i = 0; i < resourceList_->count(); ++i) {
    const auto kind = static_cast<TVbResource>(resourceList_->item(i)->data(Qt::UserRole).toInt());
    resourceList_->item(i)->setCheckState(disabled.Has(kind) ? Qt::Unchecked : Qt::Checked);
  }
}

TVisualBasicProjectTargetDialog::TVisualBasicProjectTargetDialog(QWidget* parent)
    : TVbTargetDialog(parent),
      showWysiwygCheck_(AddOutputCheck(*this, "ShowWysiwygCheck")),
      compileCheck_(AddOutputCheck(*this, "CompileCheck")) {
  // The two option boxes were added to the output page by the initializers, in the order in which
  // the class declares them.
  setObjectName("VisualBasicProjectTargetDialog");
  TVisualBasicProjectTargetDialog::Retranslate();
}

void TVisualBasicProjectTargetDialog::Retranslate() {
  TVbTargetDialog::Retranslate();
  setWindowTitle(ToQString(SVbProjectTargetCaption));
  SetCaption(showWysiwygCheck_, ToQString(SVbShowWysiwyg));
  SetCaption(compileCheck_, ToQString(SVbCompile));
}

// The inherited step checks all resource rows, and both options start out on as well.
void TVisualBasicProjectTargetDialog::SetDefaults() {
  TVbTargetDialog::SetDefaults();
  showWysiwygCheck_->setChecked(true);
  compileCheck_->setChecked(true);
}

// Casts to the common Visual Basic target class, which holds the options. The resource set is
// stored by the inherited step, and the options are written here as one value.
void TVisualBasicProjectTargetDialog::SaveToNode(TNode& node) {
  TVbTargetDialog::SaveToNode(node);
  auto* target = dynamic_cast<TVbTarget*>(&node);
  if (!target) return;
  // The byte is cleared, then the bits of the checked boxes are set.
  TVbTargetOptions options;
  if (showWysiwygCheck_->isChecked()) options.Include(voShowWysiwyg);
  if (compileCheck_->isChecked()) options.Include(voCompile);
  target->SetOptions(options);
}

// Reads the options through separate getters, while SaveToNode writes them together.
void TVisualBasicProjectTargetDialog::LoadFromNode(const TNode& node) {
  TVbTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TVbTarget*>(&node)) {
    showWysiwygCheck_->setChecked(target->GetShowWysiwyg());
    compileCheck_->setChecked(target->GetCompile());
  }
}

TEmbeddedVisualBasicProjectTargetDialog::TEmbeddedVisualBasicProjectTargetDialog(QWidget* parent)
    : TVbTargetDialog(parent) {
  setObjectName("EmbeddedVisualBasicProjectTargetDialog");
  TEmbeddedVisualBasicProjectTargetDialog::Retranslate();
}

// This kind adds just its title; the resource page comes from TVbTargetDialog, and the option
// boxes of the Visual Basic project dialog are not part of it.
void TEmbeddedVisualBasicProjectTargetDialog::Retranslate() {
  TVbTargetDialog::Retranslate();
  setWindowTitle(ToQString(SEmbeddedVbTargetCaption));
}

// Built on the files dialog and not on the project one, so a name with a wildcard brings up the
// subfolder box and the exclude page.
TVisualBasicFormTargetDialog::TVisualBasicFormTargetDialog(QWidget* parent) : TFilesTargetDialog(parent) {
  setObjectName("VisualBasicFormTargetDialog");
  TVisualBasicFormTargetDialog::Retranslate();
}

void TVisualBasicFormTargetDialog::Retranslate() {
  TFilesTargetDialog::Retranslate();
  setWindowTitle(ToQString(SVbFormTargetCaption));
}

// ---- Java resources, XLIFF --------------------------------------------------------------------

TJavaResourceTargetDialog::TJavaResourceTargetDialog(QWidget* parent) : TBundleTargetDialog(parent) {
  setObjectName("JavaResourceTargetDialog");
  TJavaResourceTargetDialog::Retranslate();
}

WideString TJavaResourceTargetDialog::GetFileDialogTitle() const { return LoadResString(SJavaResourceTargetBrowse); }

// The bundle options, subfolder box and exclude page get their captions from the inherited chain;
// the window title is what this kind adds.
void TJavaResourceTargetDialog::Retranslate() {
  TBundleTargetDialog::Retranslate();
  setWindowTitle(ToQString(SJavaResourceTargetCaption));
}

// Derives directly from the plain file dialog, so it has no exclude page and no subfolder box.
TXliffTargetDialog::TXliffTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  setObjectName("XliffTargetDialog");
  TXliffTargetDialog::Retranslate();
}

WideString TXliffTargetDialog::GetFileDialogTitle() const { return LoadResString(SXliffTargetBrowse); }

void TXliffTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  setWindowTitle(ToQString(SXliffTargetCaption));
}

// ---- INI ------------------------------------------------------------------------------------------

TIniTargetDialog::TIniTargetDialog(QWidget* parent)
    : TTreeViewTargetDialog(parent),
      keysSheet_(AddPage("KeysSheet")),
      iniFrame_(new TIniFrame(keysSheet_)),
      propertiesSheet_(AddPage("PropertiesSheet")),
      ignoreWhiteSpacesCheck_(new QCheckBox(propertiesSheet_)) {
  // Both pages were added by the initializers, each before the widgets that take it as their
  // parent.
  setObjectName("IniTargetDialog");
  iniFrame_->setObjectName("IniFrame");
  ignoreWhiteSpacesCheck_->setObjectName("IgnoreWhiteSpacesCheck");
  // The frame fills its page.
  auto* keys = new QVBoxLayout(keysSheet_);
  keys->addWidget(iniFrame_);
  auto* properties = new QVBoxLayout(propertiesSheet_);
  properties->addWidget(ignoreWhiteSpacesCheck_);
  // The stretch takes the free height and keeps the check box at the top of the page.
  properties->addStretch(1);
  // Gives the box a defined state even before SetDefaults or LoadFromNode has run.
  ignoreWhiteSpacesCheck_->setChecked(true);
  TIniTargetDialog::Retranslate();
}

WideString TIniTargetDialog::GetFileDialogTitle() const { return LoadResString(SIniTargetBrowse); }

void TIniTargetDialog::Retranslate() {
  TTreeViewTargetDialog::Retranslate();
  setWindowTitle(ToQString(SIniTargetCaption));
  SetPageCaption(keysSheet_, ToQString(SIniKeysSheet));
  SetPageCaption(propertiesSheet_, ToQString(SIniPropertiesSheet));
  SetCaption(ignoreWhiteSpacesCheck_, ToQString(SIniIgnoreWhiteSpaces));
  // The frame keeps its own texts, so a language change has to be passed on to it.
  iniFrame_->Retranslate();
}

// Keeps the key tree in step with the file name. A name that is not a regular file, such as an
// empty or half-typed one, loads an empty name in its place. An error while reading is shown to
// the user and goes no further, so the dialog stays open.
void TIniTargetDialog::FileNameChanged() {
  TTreeViewTargetDialog::FileNameChanged();
  const std::string fileName = GetFileName();
  std::error_code ec;
  // The overload with an error code reports failure as false and does not throw, so an unreadable
  // path takes the same way as a missing file.
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    iniFrame_->LoadFile(std::string());
    return;
  }
  try {
    iniFrame_->LoadFile(fileName);
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
}

void TIniTargetDialog::SetDefaults() {
  TTreeViewTargetDialog::SetDefaults();
  ignoreWhiteSpacesCheck_->setChecked(true);
}

void TIniTargetDialog::SaveToNode(TNode& node) {
  TTreeViewTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TIniTarget*>(&node)) {
    target->SetKeys(iniFrame_->GetKeys());
    target->SetIgnoreWhiteSpaces(ignoreWhiteSpacesCheck_->isChecked());
  }
}

// The inherited call reads the file into the tree through FileNameChanged, and the stored keys are
// applied after that. In the other order, reading the file would come after the keys had been set.
void TIniTargetDialog::LoadFromNode(const TNode& node) {
  TTreeViewTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TIniTarget*>(&node)) {
    iniFrame_->SetKeys(target->GetKeys());
    ignoreWhiteSpacesCheck_->setChecked(target->GetIgnoreWhiteSpaces());
  }
}

// ---- key files ----------------------------------------------------------------------------------

TKeyTargetDialog::TKeyTargetDialog(QWidget* parent)
    : TFilesTargetDialog(parent), formatSheet_(AddPage("FormatSheet")), formatFrame_(new TKeyFormatFrame(formatSheet_)) {
  // The format page comes after those of the files dialog, and its layout makes the frame fill it.
  setObjectName("KeyTargetDialog");
  formatFrame_->setObjectName("FormatFrame");
  (new QVBoxLayout(formatSheet_))->addWidget(formatFrame_);
  TKeyTargetDialog::Retranslate();
}

WideString TKeyTargetDialog::GetFileDialogTitle() const { return LoadResString(SKeyTargetBrowse); }

void TKeyTargetDialog::Retranslate() {
  TFilesTargetDialog::Retranslate();
  setWindowTitle(ToQString(SKeyTargetCaption));
  SetPageCaption(formatSheet_, ToQString(SKeyFormatSheet));
}

// Takes the key format from the file itself when there is one to read. The inherited defaults run
// first, so the file name and the subfolder box are read in their final state.
void TKeyTargetDialog::SetDefaults() {
  TFilesTargetDialog::SetDefaults();
  std::string fileName = GetFileName();
  // A pattern is read through the first file it takes.
  if (fileName.find_first_of("*?") != std::string::npos) {
    std::unique_ptr<TKeyTarget> probe = std::make_unique<TKeyTarget>();
    probe->SetFileName(fileName);
    probe->SetSubdirs(SubDirsCheck()->isChecked());
    fileName = probe->FindFirstFile();
  }
  std::error_code ec;
  // An empty name, from the edit or from a pattern without a match, and a path that is not a
  // regular file both lead to the frame's own defaults.
  if (!fileName.empty() && std::filesystem::is_regular_file(fileName, ec))
    formatFrame_->SetFromFile(fileName);
  else
    formatFrame_->SetDefaults();
}

// The frame writes its settings to the target itself, so a new format setting needs no change
// here.
void TKeyTargetDialog::SaveToNode(TNode& node) {
  TFilesTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TKeyTarget*>(&node)) formatFrame_->SaveToTarget(*target);
}

void TKeyTargetDialog::LoadFromNode(const TNode& node) {
  TFilesTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TKeyTarget*>(&node)) formatFrame_->LoadFromTarget(*target);
}

// ---- registration ---------------------------------------------------------------------------------

namespace {

// Gives each dialog class a maker with one common signature, so that plain function pointers to
// them fit in the table below. The unique pointer to the dialog converts to one to its INodeDialog
// base.
template <class D>
std::unique_ptr<INodeDialog> MakeKindDialog() {
  return std::make_unique<D>();
}

// The kinds' class names and their dialogs ("<kind>Dialog").
const std::pair<const char*, std::unique_ptr<INodeDialog> (*)()> kKindDialogs[] = {
    {"TJBuilderTarget", MakeKindDialog<TJBuilderTargetDialog>},
    {"TMobileVbTarget", MakeKindDialog<TMobileVbTargetDialog>},
    {"TVisualBasicProjectTarget", MakeKindDialog<TVisualBasicProjectTargetDialog>},
    {"TEmbeddedVisualBasicProjectTarget", MakeKindDialog<TEmbeddedVisualBasicProjectTargetDialog>},
    {"TVisualBasicFormTarget", MakeKindDialog<TVisualBasicFormTargetDialog>},
    {"TJavaResourceTarget", MakeKindDialog<TJavaResourceTargetDialog>},
    {"TXliffTarget", MakeKindDialog<TXliffTargetDialog>},
    {"TIniTarget", MakeKindDialog<TIniTargetDialog>},
    {"TKeyTarget", MakeKindDialog<TKeyTargetDialog>},
};

}  // namespace

// Registers each maker under the kind's class name with "Dialog" added: "TIniTarget" becomes
// "TIniTargetDialog". The table holds character pointers, so one side must become a std::string
// before the two can be joined.
void RegisterKindDialogs() {
  for (const auto& [kind, make] : kKindDialogs) RegisterNodeDialog(std::string(kind) + "Dialog", make);
}

// Goes through the same table and builds the same names, so both functions cover the same kinds;
// here each name is given a null maker.
void UnregisterKindDialogs() {
  for (const auto& entry : kKindDialogs) RegisterNodeDialog(std::string(entry.first) + "Dialog", nullptr);
}

}  // namespace gs
