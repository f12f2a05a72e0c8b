/*
 * Option panels for the different target kinds, each translating between controls and a compact
 * value. Most build on one base that pairs each check box with a bit, so a descendant's
 * constructor adds its boxes, sets the captions and then, where it has them, the defaults. Radio
 * groups and the XML entity boxes are kept outside that bit set, with their own getters and
 * setters. The resource type frame works differently: it lists a target's types, all checked, and
 * treats the unchecked ones as the exclusion list. User clicks report through Changed.
 */
#include "editor/wizard/target_option_frames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/wizard/frames_strings.h"
#include "platform/unicode.h"
#include "targets/windows/resources/windows_target.h"
#include "uikit/browse_dialogs.h"
#include "uikit/filter_formatter.h"
#include "uikit/qt_text.h"

namespace gs {

// ---- TCheckSetFrame -------------------------------------------------------------------

TCheckSetFrame::TCheckSetFrame(QWidget* parent) : TGsFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(this);
  new QVBoxLayout(group_);
  layout->addWidget(group_);
}

// The box and its bit go to the same index of two parallel vectors, which GetFlags and SetFlags
// walk together. The descendants caption boxes by index, so the order of the AddCheck calls has to
// match their Retranslate.
QCheckBox* TCheckSetFrame::AddCheck(const char* name, unsigned bit) {
  auto* check = new QCheckBox(group_);
  check->setObjectName(name);
  group_->layout()->addWidget(check);
  checks_.push_back(check);
  bits_.push_back(bit);
  // clicked is not emitted by setChecked, so SetFlags does not report a change.
  connect(check, &QCheckBox::clicked, this, [this] { Changed(); });
  return check;
}

// Joins the bits of the checked boxes: with the boxes for 1 and 4 checked the result is 5. The
// enabled state plays no part.
unsigned TCheckSetFrame::GetFlags() const {
  unsigned flags = 0;
  for (std::size_t i = 0; i < checks_.size(); ++i)
    if (checks_[i]->isChecked()) flags |= bits_[i];
  return flags;
}

// Bits that no box stands for are lost: in a frame with boxes for 1 and 4, setting 6 checks only
// the second box, and GetFlags then returns 4.
void TCheckSetFrame::SetFlags(unsigned flags) {
  for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked((flags & bits_[i]) != 0);
  // The setChecked calls above may alter what other controls depend on, so enabled states are
  // brought up to date afterwards.
  UpdateControls();
}

// ---- output files --------------------------------------------------------------------

TOutputFilesFrame::TOutputFilesFrame(QWidget* parent) : TCheckSetFrame(parent) {
  setObjectName("OutputFilesFrame");
  Group()->setObjectName("OutputFilesGroup");
}

void TOutputFilesFrame::Retranslate() {
  TCheckSetFrame::Retranslate();
  SetCaption(Group(), ToQString(SOutputFilesGroup));
}

TOutputItems TOutputFilesFrame::GetItems() const { return TOutputItems::FromBits(GetFlags()); }

void TOutputFilesFrame::SetItems(TOutputItems items) { SetFlags(items.Bits()); }

int TOutputFilesFrame::ItemCount() const {
  int count = 0;
  // Each step clears the lowest set bit, so the loop runs once per checked item: 5 becomes 4, then
  // 0, giving 2.
  for (unsigned bits = GetFlags(); bits; bits &= bits - 1) ++count;
  return count;
}

TWindowsBinaryOutputFilesFrame::TWindowsBinaryOutputFilesFrame(QWidget* parent) : TOutputFilesFrame(parent) {
  setObjectName("WindowsBinaryOutputFilesFrame");
  AddCheck("LocalizedCheck", 1);
  AddCheck("ResourceCheck", 2);
  AddCheck("MultilingualCheck", 4);
  // The captions need the boxes just added, so this has to stay after the AddCheck calls.
  TWindowsBinaryOutputFilesFrame::Retranslate();
}

void TWindowsBinaryOutputFilesFrame::Retranslate() {
  TOutputFilesFrame::Retranslate();
  SetCaption(LocalizedCheck(), ToQString(SOutputLocalized));
  SetCaption(ResourceCheck(), ToQString(SOutputResource));
  SetCaption(MultilingualCheck(), ToQString(SOutputMultilingual));
}

TLocalizedMultilingualOutputFilesFrame::TLocalizedMultilingualOutputFilesFrame(QWidget* parent)
    : TOutputFilesFrame(parent) {
  setObjectName("LocalizedMultilingualOutputFilesFrame");
  // Bit 2 is left out rather than closing the gap, so multilingual output is 4 here as in the
  // Windows binary frame and both read the same TOutputItems.
  AddCheck("LocalizedCheck", 1);
  AddCheck("MultilingualCheck", 4);
  TLocalizedMultilingualOutputFilesFrame::Retranslate();
}

void TLocalizedMultilingualOutputFilesFrame::Retranslate() {
  TOutputFilesFrame::Retranslate();
  SetCaption(LocalizedCheck(), ToQString(SOutputLocalized));
  SetCaption(MultilingualCheck(), ToQString(SOutputMultilingual));
}

// ---- VCL options ------------------------------------------------------------------------

TVclOptionsFrame::TVclOptionsFrame(QWidget* parent) : TCheckSetFrame(parent) {
  setObjectName("VclOptionsFrame");
  Group()->setObjectName("OptionsGroup");
  AddCheck("ScanImagesCheckBox", 1);
  AddCheck("SetBiDiModeCheckBox", 2);
  AddCheck("MirrorFormsCheckBox", 4);
  // The radio buttons share this group box as parent, which makes Qt treat them as mutually
  // exclusive; it also keeps them apart from the check boxes and their bits.
  scalingGroup_ = new QGroupBox(this);
  scalingGroup_->setObjectName("ScalingRadioGroup");
  auto* scaling = new QVBoxLayout(scalingGroup_);
  const char* names[] = {"DisableScalingRadio", "ScaleFormsRadio", "IgnoreScalingRadio"};
  for (int i = 0; i < 3; ++i) {
    scalingRadios_[i] = new QRadioButton(scalingGroup_);
    scalingRadios_[i]->setObjectName(names[i]);
    scaling->addWidget(scalingRadios_[i]);
    connect(scalingRadios_[i], &QRadioButton::clicked, this, [this] { Changed(); });
  }
  layout()->addWidget(scalingGroup_);
  // The base constructor made this layout a QVBoxLayout, which the cast relies on. The stretch
  // takes the spare height so that the groups stay at the top.
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
  TVclOptionsFrame::Retranslate();
  // Comes last because it checks both the boxes and the radio buttons.
  TVclOptionsFrame::SetDefaults();
}

void TVclOptionsFrame::Retranslate() {
  TCheckSetFrame::Retranslate();
  SetCaption(Group(), ToQString(SVclOptionsGroup));
  SetCaption(Check(0), ToQString(SVclScanImages));
  SetCaption(Check(1), ToQString(SVclSetBiDiMode));
  SetCaption(Check(2), ToQString(SVclMirrorForms));
  SetCaption(scalingGroup_, ToQString(SVclScalingGroup));
  SetCaption(scalingRadios_[0], ToQString(SVclScalingDisable));
  SetCaption(scalingRadios_[1], ToQString(SVclScalingScale));
  SetCaption(scalingRadios_[2], ToQString(SVclScalingIgnore));
}

// The value is the index of the checked button, so the order of the buttons is part of its
// meaning. With none checked the result is 0, the same as for the first button.
int TVclOptionsFrame::GetScaling() const {
  for (int i = 0; i < 3; ++i)
    if (scalingRadios_[i]->isChecked()) return i;
  return 0;
}

void TVclOptionsFrame::SetScaling(int scaling) {
  // A value outside 0 to 2 is ignored and the present choice stays. Checking one button unchecks
  // the others, so nothing needs clearing.
  if (scaling >= 0 && scaling < 3) scalingRadios_[scaling]->setChecked(true);
}

void TVclOptionsFrame::SetDefaults() {
  // 3 is 1 + 2, the bits of the first two boxes; form mirroring, bit 4, starts off.
  SetOptions(3);
  SetScaling(0);
}

// ---- .NET project file ----------------------------------------------------------------

TNetProjectFileFrame::TNetProjectFileFrame(QWidget* parent) : TFileFrame(parent) {
  setObjectName("NetProjectFileFrame");
  // Lets row 2 take the spare height. If the layout is not a grid, the cast gives null and the
  // step is skipped.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->setRowStretch(2, 1);
  TNetProjectFileFrame::Retranslate();
}

void TNetProjectFileFrame::Retranslate() {
  TFileFrame::Retranslate();
  SetCaption(FileLabel(), ToQString(SNetProjectFileLabel));
}

WideString TNetProjectFileFrame::GetDialogTitle() const { return LoadResString(SNetProjectFiles); }

WideString TNetProjectFileFrame::DialogFilter() {
  TGsFilterFormater filter(LoadResString(SNetProjectFiles));
  // Extensions are passed bare and separated by semicolons, with no "*." in front.
  filter.Add(LoadResString(SNetCSharpProjects), u"csproj;csdproj");
  filter.Add(LoadResString(SNetVbProjects), u"vbproj;vbdproj");
  filter.Add(LoadResString(SNetJSharpProjects), u"vjsproj");
  filter.Add(LoadResString(SNetDelphiProjects), u"bdsproj");
  return filter.GetFilter();
}

// ---- Windows resource types -------------------------------------------------------------

TWindowsResourcesFrame::TWindowsResourcesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("WindowsResourcesFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox");
  layout->addWidget(list_);
  // itemChanged is emitted for changes made by code as well as by the user, which is why the
  // methods below block the list's signals while they set check states.
  connect(list_, &QListWidget::itemChanged, this, [this] { Changed(); });
}

TWindowsResourcesFrame::~TWindowsResourcesFrame() = default;

namespace {
// The item data under this role is the entry's index in items_, the only link between a list row
// and its resource type.
constexpr int kItemRole = Qt::UserRole + 21;
}  // namespace

// Goes through the stored index because sorting moves rows but not items_: for types loaded as B,
// A, row 0 shows A and carries index 1. The row must exist; an index outside items_ makes at()
// throw.
const TWinResourceItem& TWindowsResourcesFrame::ItemOf(int row) const {
  return *items_.at(static_cast<std::size_t>(list_->item(row)->data(kItemRole).toInt()));
}

// Starts over with every type checked, so earlier exclusions are gone; call SetExcluded afterwards
// to restore them.
void TWindowsResourcesFrame::LoadTypes(TWindowsTarget& target) {
  {
    // The inner scope ends the blocking before Changed is called, so the whole load is reported
    // once and the list signals normally again by then.
    const QSignalBlocker block(list_);
    list_->clear();
    items_.clear();
    TWinResourceItems types;
    target.GetResourceTypes(types);
    for (std::size_t i = 0; i < types.Count(); ++i) {
      // The frame keeps its own copy, since the collection filled by the target is local to this
      // block.
      items_.push_back(std::make_unique<TWinResourceItem>(types.Items(i)));
      auto* item = new QListWidgetItem(ToQString(ResourceTypeCaption(types.Items(i).GetPointer(), target.RcDataIsForm())));
      item->setData(kItemRole, static_cast<int>(i));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // A list item shows a check box only once it has a check state, so this is needed besides
      // the flag.
      item->setCheckState(Qt::Checked);
      list_->addItem(item);
    }
    // Sorted by caption. This can come after the data is set because each item takes its index
    // along.
    list_->sortItems();
    if (list_->count() > 0) list_->setCurrentRow(0);
  }
  Changed();
}

// Hands the list new copies, so the result does not depend on the frame's items, which the next
// LoadTypes destroys. Whatever the list held before is discarded.
void TWindowsResourcesFrame::GetExcluded(TWinResourceItems& list) const {
  list.Clear();
  for (int row = 0; row < list_->count(); ++row)
    if (list_->item(row)->checkState() != Qt::Checked) list.Add(std::make_unique<TWinResourceItem>(ItemOf(row)));
}

// Sets every row, not just the excluded ones, so an empty list checks them all. Types in the list
// that have no row are passed over, and no change is reported.
void TWindowsResourcesFrame::SetExcluded(const TWinResourceItems& list) {
  const QSignalBlocker block(list_);
  for (int row = 0; row < list_->count(); ++row)
    list_->item(row)->setCheckState(list.Contains(ItemOf(row).GetPointer()) ? Qt::Unchecked : Qt::Checked);
}

bool TWindowsResourcesFrame::SameAsExcluded(const TWinResourceItems& list) const {
  for (int row = 0; row < list_->count(); ++row) {
    const bool excluded = list.Contains(ItemOf(row).GetPointer());
    // A row agrees when it is excluded and unchecked, or not excluded and checked, so equal values
    // mean a difference: a listed type that is still checked gives true on both sides. Only rows
    // are compared; listed types without a row do not count, and an empty frame always agrees.
    if (excluded == (list_->item(row)->checkState() == Qt::Checked)) return false;
  }
  return true;
}

void TWindowsResourcesFrame::SetDefaults() {
  const QSignalBlocker block(list_);
  for (int row = 0; row < list_->count(); ++row) list_->item(row)->setCheckState(Qt::Checked);
}

// ---- Symbian build tasks ----------------------------------------------------------------

TSymbianTasksFrame::TSymbianTasksFrame(QWidget* parent) : TCheckSetFrame(parent) {
  setObjectName("SymbianTasksFrame");
  Group()->setObjectName("TasksGroup");
  AddCheck("CompileCheck", 1);
  AddCheck("CopyRscCheck", 2);
  AddCheck("CreateAifCheck", 4);
  AddCheck("CreatePkgCheck", 8);
  // The cast relies on the vertical layout made by the base constructor.
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
  TSymbianTasksFrame::Retranslate();
  TSymbianTasksFrame::SetDefaults();
}

void TSymbianTasksFrame::Retranslate() {
  TCheckSetFrame::Retranslate();
  SetCaption(Group(), ToQString(SSymbianTasksGroup));
  SetCaption(Check(0), ToQString(SSymbianCompile));
  SetCaption(Check(1), ToQString(SSymbianCopyRsc));
  SetCaption(Check(2), ToQString(SSymbianCreateAif));
  SetCaption(Check(3), ToQString(SSymbianCreatePkg));
}

// 15 is 1 + 2 + 4 + 8, so all four tasks start checked; SetFlags then calls UpdateControls, which
// enables the copy box.
void TSymbianTasksFrame::SetDefaults() { SetFlags(15); }

// Copying is offered only together with compiling. Disabling the box leaves its check mark, so its
// bit 2 remains in GetFlags and the choice returns when compiling is checked again.
void TSymbianTasksFrame::UpdateControls() { CopyRscCheck()->setEnabled(CompileCheck()->isChecked()); }

// ---- XML options ------------------------------------------------------------------------

TXmlOptionsFrame::TXmlOptionsFrame(QWidget* parent) : TCheckSetFrame(parent) {
  setObjectName("XmlOptionsFrame");
  Group()->setObjectName("OptionsGroup");
  AddCheck("KeepFormatCheck", 1);
  AddCheck("RemoveWhiteSpacesCheck", 2);
  // The entity boxes are created directly instead of through AddCheck, which keeps them out of
  // GetFlags and leaves their bits free to start at 1 again.
  entityGroup_ = new QGroupBox(this);
  entityGroup_->setObjectName("EntitiesGroup");
  auto* entities = new QVBoxLayout(entityGroup_);
  const char* names[] = {"PredefinedCheck", "StringCheck", "FileCheck"};
  for (int i = 0; i < 3; ++i) {
    entityChecks_[i] = new QCheckBox(entityGroup_);
    entityChecks_[i]->setObjectName(names[i]);
    entities->addWidget(entityChecks_[i]);
    connect(entityChecks_[i], &QCheckBox::clicked, this, [this] { Changed(); });
  }
  layout()->addWidget(entityGroup_);
  TXmlOptionsFrame::Retranslate();
  TXmlOptionsFrame::SetDefaults();
}

void TXmlOptionsFrame::Retranslate() {
  TCheckSetFrame::Retranslate();
  SetCaption(Group(), ToQString(SXmlOptionsGroup));
  SetCaption(Check(0), ToQString(SXmlKeepFormat));
  SetCaption(Check(1), ToQString(SXmlRemoveWhiteSpaces));
  SetCaption(entityGroup_, ToQString(SXmlEntitiesGroup));
  SetCaption(entityChecks_[0], ToQString(SXmlPredefinedEntities));
  SetCaption(entityChecks_[1], ToQString(SXmlStringEntities));
  SetCaption(entityChecks_[2], ToQString(SXmlFileEntities));
}

// Box i stands for bit 1 << i: the first and third checked give 1 + 4 = 5. Reordering the names in
// the constructor would change the meaning of stored values.
unsigned TXmlOptionsFrame::GetEntities() const {
  unsigned entities = 0;
  for (int i = 0; i < 3; ++i)
    if (entityChecks_[i]->isChecked()) entities |= 1u << i;
  return entities;
}

// Bits above 4 have no box and are dropped. The boxes listen to clicked, so setting them here
// reports nothing.
void TXmlOptionsFrame::SetEntities(unsigned entities) {
  for (int i = 0; i < 3; ++i) entityChecks_[i]->setChecked((entities & (1u << i)) != 0);
}

void TXmlOptionsFrame::SetDefaults() {
  // Option bit 1 keeps the format and leaves white space removal off; entity value 3 is 1 + 2, the
  // predefined and string entities without the file ones.
  SetOptions(1);
  SetEntities(3);
}

}  // namespace gs
