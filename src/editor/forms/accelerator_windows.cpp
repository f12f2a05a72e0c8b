/*
 * Shows the accelerator editor through Qt: a form for one entry, a list of all entries, and the
 * registration that lets the editor ask for the form by interface. The list holds no data of its
 * own; it copies texts and selection from the editor and reports clicks and moves back by row
 * number. The form keeps the loaded key and modifiers as the state to revert to. Both set a flag
 * while they fill their controls, so that signals caused by code are not taken for the user's.
 */
#include "editor/forms/accelerator_windows.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "editor/forms/forms_strings.h"
#include "editor/views/popup_adapter.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "targets/windows/resources/accelerator_editor.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The tables are built on the first call and live until the program ends, so the returned
// reference stays good. Any kind other than 1 gets the ASCII table. The cast gives both branches
// the common base type, without which the conditional would not compile.
const TKeys& KeysOf(int kind) {
  static const TAsciiKeys ascii;
  static const TVirtualKeys virtualKeys;
  return kind == 1 ? static_cast<const TKeys&>(virtualKeys) : ascii;
}

}  // namespace

// ---- TWinAcceleratorItemDialogForm ------------------------------------------------------

TWinAcceleratorItemDialogForm::TWinAcceleratorItemDialogForm(QWidget* parent) : TGsOkCancelDialog(parent) {
  setObjectName(QStringLiteral("WinAcceleratorItemDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);

  generalGroup_ = new QGroupBox(ClientArea());
  generalGroup_->setObjectName(QStringLiteral("GeneralGroupBox"));
  auto* general = new QGridLayout(generalGroup_);
  idLabel_ = new QLabel(generalGroup_);
  idEdit_ = new QLineEdit(generalGroup_);
  idEdit_->setObjectName(QStringLiteral("IdEdit"));
  idEdit_->setReadOnly(true);
  idLabel_->setBuddy(idEdit_);
  keyLabel_ = new QLabel(generalGroup_);
  keyCombo_ = new QComboBox(generalGroup_);
  keyCombo_->setObjectName(QStringLiteral("KeyComboBox"));
  keyCombo_->setMaxVisibleItems(16);
  keyCombo_->setMinimumWidth(160);
  keyLabel_->setBuddy(keyCombo_);
  general->addWidget(idLabel_, 0, 0);
  general->addWidget(idEdit_, 0, 1);
  general->addWidget(keyLabel_, 1, 0);
  general->addWidget(keyCombo_, 1, 1);
  layout->addWidget(generalGroup_);

  auto* row = new QHBoxLayout();
  typeGroup_ = new QGroupBox(ClientArea());
  typeGroup_->setObjectName(QStringLiteral("TypeRadioGroup"));
  auto* type = new QVBoxLayout(typeGroup_);
  types_ = new QButtonGroup(typeGroup_);
  ascii_ = new QRadioButton(typeGroup_);
  ascii_->setObjectName(QStringLiteral("AsciiRadioButton"));
  virtual_ = new QRadioButton(typeGroup_);
  virtual_->setObjectName(QStringLiteral("VirtualRadioButton"));
  // The button ids are the kind numbers, 0 for ASCII and 1 for virtual, so idClicked can pass its
  // id straight to SetKind.
  types_->addButton(ascii_, 0);
  types_->addButton(virtual_, 1);
  type->addWidget(ascii_);
  type->addWidget(virtual_);
  // The kind of an entry stays as the program has it.
  typeGroup_->setEnabled(false);
  row->addWidget(typeGroup_);

  modifiersGroup_ = new QGroupBox(ClientArea());
  modifiersGroup_->setObjectName(QStringLiteral("ModifiersGroupBox"));
  auto* modifiers = new QVBoxLayout(modifiersGroup_);
  alt_ = new QCheckBox(modifiersGroup_);
  alt_->setObjectName(QStringLiteral("AltCheckBox"));
  ctrl_ = new QCheckBox(modifiersGroup_);
  ctrl_->setObjectName(QStringLiteral("CtrlCheckBox"));
  shift_ = new QCheckBox(modifiersGroup_);
  shift_->setObjectName(QStringLiteral("ShiftCheckBox"));
  for (QCheckBox* box : {alt_, ctrl_, shift_}) {
    modifiers->addWidget(box);
    // toggled also fires when code changes a box, which is why UpdateControls tests loading_
    // first.
    QObject::connect(box, &QCheckBox::toggled, this, [this]() { UpdateControls(); });
  }
  row->addWidget(modifiersGroup_);
  layout->addLayout(row);

  revert_ = new TGsButton(this);
  revert_->setObjectName(QStringLiteral("RevertButton"));
  AddButton(revert_);
  QObject::connect(revert_, &QPushButton::clicked, this, [this]() { RevertButtonClick(); });
  QObject::connect(keyCombo_, &QComboBox::currentIndexChanged, this, [this]() { UpdateControls(); });
  // idClicked comes only from a user's click, not from setChecked, so SetKind does not call itself
  // through this connection.
  QObject::connect(types_, &QButtonGroup::idClicked, this, [this](int id) { SetKind(id); });
  Retranslate();
  UpdateControls();
}

void TWinAcceleratorItemDialogForm::Retranslate() {
  TGsOkCancelDialog::Retranslate();
  setWindowTitle(ToQString(SAccelDialogCaption));
  SetCaption(generalGroup_, ToQString(SAccelGeneralGroup));
  SetCaption(idLabel_, ToQString(SAccelIdLabel));
  SetCaption(keyLabel_, ToQString(SAccelKeyLabel));
  SetCaption(typeGroup_, ToQString(SAccelTypeGroup));
  SetCaption(ascii_, ToQString(SAccelAsciiRadio));
  SetCaption(virtual_, ToQString(SAccelVirtualRadio));
  SetCaption(modifiersGroup_, ToQString(SAccelModifiersGroup));
  SetCaption(alt_, ToQString(SAccelAltCheck));
  SetCaption(ctrl_, ToQString(SAccelCtrlCheck));
  SetCaption(shift_, ToQString(SAccelShiftCheck));
  SetCaption(revert_, ToQString(SAccelRevertButton));
}

void TWinAcceleratorItemDialogForm::SetKind(int kind) {
  // The old value is put back at the end instead of false, because Load calls this with loading_
  // already set and still has the key and modifiers to fill in.
  const bool wasLoading = loading_;
  loading_ = true;
  (kind == 1 ? virtual_ : ascii_)->setChecked(true);
  keyCombo_->clear();
  const TKeys& keys = KeysOf(kind);
  for (int i = 0; i < keys.Count(); ++i) keyCombo_->addItem(ToQString(keys.Item(i).Name), keys.Item(i).Value);
  // Qt makes the first item added to an empty combo box current. Clearing that leaves no key
  // chosen, and OK stays disabled until there is one.
  keyCombo_->setCurrentIndex(-1);
  loading_ = wasLoading;
  UpdateControls();
}

int TWinAcceleratorItemDialogForm::GetKind() const { return virtual_->isChecked() ? 1 : 0; }

// findData gives -1 for a key that is not in the current table, which leaves the combo box without
// a selection.
void TWinAcceleratorItemDialogForm::SelectKey(int key) { keyCombo_->setCurrentIndex(keyCombo_->findData(key)); }

void TWinAcceleratorItemDialogForm::SetModifiers(int modifiers) {
  alt_->setChecked(modifiers & kModifierAlt);
  ctrl_->setChecked(modifiers & kModifierCtrl);
  shift_->setChecked(modifiers & kModifierShift);
}

void TWinAcceleratorItemDialogForm::Load(std::uint32_t id, int kind, int key, int modifiers) {
  loading_ = true;
  idEdit_->setText(ToQString(Format(u"%u", {id})));
  currentKey_ = key;
  currentModifiers_ = modifiers;
  // The kind has to come before the key: SetKind refills the combo box and clears its selection,
  // so a key selected earlier would be lost.
  SetKind(kind);
  SelectKey(key);
  SetModifiers(modifiers);
  loading_ = false;
  UpdateControls();
}

int TWinAcceleratorItemDialogForm::GetKey() const {
  // Without this test an empty selection would read as 0, since an invalid QVariant converts to 0,
  // and could not be told from a real value.
  return keyCombo_->currentIndex() < 0 ? -1 : keyCombo_->currentData().toInt();
}

int TWinAcceleratorItemDialogForm::GetModifiers() const {
  // Disabled boxes are read as well, so an ASCII entry loaded with Ctrl set gives Ctrl back unless
  // it is changed.
  return (alt_->isChecked() ? kModifierAlt : 0) | (ctrl_->isChecked() ? kModifierCtrl : 0) |
         (shift_->isChecked() ? kModifierShift : 0);
}

void TWinAcceleratorItemDialogForm::RevertButtonClick() {
  // Held over both calls so the controls are refreshed once at the end, not at each box that
  // changes. The kind is not restored, only the key and modifiers.
  loading_ = true;
  SelectKey(currentKey_);
  SetModifiers(currentModifiers_);
  loading_ = false;
  UpdateControls();
}

void TWinAcceleratorItemDialogForm::UpdateControls() {
  if (loading_) return;
  const bool virtualKey = GetKind() == 1;
  // Ctrl and Shift can be changed only for virtual keys; Alt applies to both kinds.
  ctrl_->setEnabled(virtualKey);
  shift_->setEnabled(virtualKey);
  alt_->setEnabled(true);
  OkButton()->setEnabled(keyCombo_->currentIndex() >= 0);
  // Revert is offered only while something differs from what Load stored.
  revert_->setEnabled(GetKey() != currentKey_ || GetModifiers() != currentModifiers_);
}

// ---- TWinAcceleratorList -------------------------------------------------------------

TWinAcceleratorList::TWinAcceleratorList(TWinAcceleratorEditor& editor, QWidget* parent)
    : QTreeWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("AcceleratorList"));
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setColumnCount(TWinAcceleratorEditor::kColumnCount);
  header()->setStretchLastSection(false);
  QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // The list is flat, so an item's top-level index is the editor's line number.
    if (!reloading_) editor_.Click(indexOfTopLevelItem(item));
  });
  QObject::connect(this, &QTreeWidget::itemDoubleClicked, this,
                   [this](QTreeWidgetItem* item) { editor_.EditLine(indexOfTopLevelItem(item)); });
  QObject::connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Keys move the selection too; a click then shows the row.
    if (!reloading_) editor_.SetSelected(item ? indexOfTopLevelItem(item) : -1);
  });
  Reload();
}

void TWinAcceleratorList::Reload() {
  // Removing rows and setting the current item emit currentItemChanged. Without the flag those
  // signals would overwrite the editor's selection before it is read below.
  reloading_ = true;
  QStringList captions;
  for (int c = 0; c < TWinAcceleratorEditor::kColumnCount; ++c) captions << ToQString(editor_.ColumnCaption(c));
  setHeaderLabels(captions);
  // Existing rows are reused and just the difference is made up: going from 5 lines to 3 deletes
  // two items. A taken item belongs to the caller, hence the delete.
  const int lines = editor_.LineCount();
  while (topLevelItemCount() > lines) delete takeTopLevelItem(topLevelItemCount() - 1);
  while (topLevelItemCount() < lines) new QTreeWidgetItem(this);
  for (int i = 0; i < lines; ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    for (int c = 0; c < TWinAcceleratorEditor::kColumnCount; ++c) item->setText(c, ToQString(editor_.LineText(i, c)));
  }
  const int selected = editor_.GetSelected();
  // A selection outside the lines, such as -1, clears the current item.
  setCurrentItem(selected >= 0 && selected < lines ? topLevelItem(selected) : nullptr);
  reloading_ = false;
}

// Shares the visible width among the columns by weight, multiplying before dividing to lose less.
// With a width of 100 and weights adding up to 7, a column of weight 2 gets 200 / 7 = 28 pixels.
// The rounding remainder stays empty at the right, as the last section does not stretch. The
// weights must not add up to zero.
void TWinAcceleratorList::FitColumns() {
  int weights = 0;
  for (int c = 0; c < TWinAcceleratorEditor::kColumnCount; ++c) weights += TWinAcceleratorEditor::ColumnWeight(c);
  const int width = viewport()->width();
  for (int c = 0; c < TWinAcceleratorEditor::kColumnCount; ++c)
    setColumnWidth(c, width * TWinAcceleratorEditor::ColumnWeight(c) / weights);
}

void TWinAcceleratorList::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  FitColumns();
}

void TWinAcceleratorList::contextMenuEvent(QContextMenuEvent* event) {
  // A right click on a row first makes it the editor's line, so the menu is filled for that row.
  // On empty space the selection stays as it is.
  if (QTreeWidgetItem* item = itemAt(event->pos())) {
    setCurrentItem(item);
    editor_.Click(indexOfTopLevelItem(item));
  }
  QMenu menu(this);
  TPopupMenuAdapter adapter(menu);
  editor_.FillPopupMenu(adapter);
  menu.exec(event->globalPos());
}

// ---- the registry's side ---------------------------------------------------------------

namespace {

// Puts the form behind the editor's interface, so the editor needs no Qt types. The form is a
// member and outlives Execute, which lets the key and modifiers be read after it has closed.
// SetItem comes before Execute, as it fills the form.
class TQtAcceleratorItemDialog : public IWinAcceleratorItemDialog {
 public:
  void SetItem(std::uint32_t id, int kind, int key, int modifiers) override { form_.Load(id, kind, key, modifiers); }
  bool Execute() override { return form_.ShowModal() == QDialog::Accepted; }
  int GetKey() const override { return form_.GetKey(); }
  int GetModifiers() const override { return form_.GetModifiers(); }

 private:
  TWinAcceleratorItemDialogForm form_;
};

}  // namespace

// Has to run before the editor first asks for the dialog. Each call of the factory makes a new
// dialog, so nothing carries over from one entry to the next.
void RegisterAcceleratorDialogs() {
  Dialogs().Register<IWinAcceleratorItemDialog>([] { return std::make_unique<TQtAcceleratorItemDialog>(); });
}

}  // namespace gs
