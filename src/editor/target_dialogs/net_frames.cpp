#include "editor/target_dialogs/net_frames.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/filter_formatter.h"
#include "uikit/qt_text.h"

namespace gs {

// --- parameter texts ---------------------------------------------------------------------

TStringParameterFrame::TStringParameterFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("StringParameterFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ValueLabel = new QLabel(this);
  ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
  ValueEdit = new QLineEdit(this);
  ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
  ValueLabel->setBuddy(ValueEdit);
  layout->addWidget(ValueLabel);
  layout->addWidget(ValueEdit);
  connect(ValueEdit, &QLineEdit::textEdited, this, [this] { Changed(); });
}

WideString TStringParameterFrame::GetValue() const { return FromQString(ValueEdit->text()); }
void TStringParameterFrame::SetValue(const WideString& value) { ValueEdit->setText(ToQString(value)); }

void TStringParameterFrame::Append(const WideString& text) {
  WideString value = GetValue();
  if (!value.empty()) value += u' ';
  SetValue(value + text);
  Changed();
}

void TStringParameterFrame::Clear() { ValueEdit->clear(); }

TNetLanguageParameterFrame::TNetLanguageParameterFrame(QWidget* parent) : TStringParameterFrame(parent) {
  setObjectName(QStringLiteral("LanguageParameterFrame"));
  TNetLanguageParameterFrame::Retranslate();
}

void TNetLanguageParameterFrame::Retranslate() { SetCaption(ValueLabel, ToQString(SNetLanguageParameterLabel)); }

TAlParametersFrame::TAlParametersFrame(QWidget* parent) : TStringParameterFrame(parent) {
  setObjectName(QStringLiteral("AlParametersFrame"));
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  auto item = [this](const char* name, std::function<void()> onClick) {
    QAction* action = PopupMenu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, std::move(onClick));
    return action;
  };
  AddProductNameMenu = item("AddProductNameMenu", [this] { AddOption("prod", u"text"); });
  AddProductVersionMenu = item("AddProductVersionMenu", [this] { AddOption("productv", u"text"); });
  AddDescriptionMenu = item("AddDescriptionMenu", [this] { AddOption("descr", u"text"); });
  AddCompanyNameMenu = item("AddCompanyNameMenu", [this] { AddOption("comp", u"text"); });
  AddCopyrightMenu = item("AddCopyrightMenu", [this] { AddOption("copy", u"text"); });
  AddKeyFileMenu = item("AddKeyFileMenu", [this] { AddKeyFileClick(); });
  AddKeyContainerMenu = item("AddKeyContainerMenu", [this] { AddOption("keyn", u"text"); });
  PopupMenu->addSeparator();
  ClearMenu = item("ClearMenu", [this] {
    Clear();
    Changed();
  });
  ValueEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ValueEdit, &QLineEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(ValueEdit->mapToGlobal(at)); });
  TAlParametersFrame::Retranslate();
}

void TAlParametersFrame::Retranslate() {
  SetCaption(ValueLabel, ToQString(SNetAlParametersLabel));
  AddProductNameMenu->setText(ToQString(SNetAddProductName));
  AddProductVersionMenu->setText(ToQString(SNetAddProductVersion));
  AddDescriptionMenu->setText(ToQString(SNetAddDescription));
  AddCompanyNameMenu->setText(ToQString(SNetAddCompanyName));
  AddCopyrightMenu->setText(ToQString(SNetAddCopyright));
  AddKeyFileMenu->setText(ToQString(SNetAddKeyFile));
  AddKeyContainerMenu->setText(ToQString(SNetAddKeyContainer));
  ClearMenu->setText(ToQString(SNetClear));
}

void TAlParametersFrame::AddOption(const char* name, const WideString& value) {
  Append(Format(SNetAlOption, {name, value}));
}

void TAlParametersFrame::AddKeyFileClick() {
  std::string fileName;
  const WideString filter = TGsFilterFormater::FormatFilter(LoadResString(SNetKeyFile), u"*.snk", false);
  if (BrowseOpenFile(LoadResString(SNetKeyFile), filter, fileName, this)) {
    AddOption("keyf", Utf8ToWide(fileName));
  } else {
    AddOption("keyf", u"filename");
  }
}

// --- the options byte ---------------------------------------------------------------------

TBaseNetOptionsFrame::TBaseNetOptionsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("OptionsFrame"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  ScanImagesCheck = AddCheck("ScanImagesCheck", false);
  SetRightToLeftCheck = AddCheck("SetRightToLeftCheck", true);
  MirrorFormsCheck = AddCheck("MirrorFormsCheck", false);
  PrivateResourceCheck = AddCheck("PrivateResourceCheck", true);
  TBaseNetOptionsFrame::Retranslate();
  TBaseNetOptionsFrame::SetOptions(kDefaultNetOptions);
}

QCheckBox* TBaseNetOptionsFrame::AddCheck(const char* name, bool reportsChange) {
  auto* check = new QCheckBox(this);
  check->setObjectName(QString::fromLatin1(name));
  column_->addWidget(check);
  if (reportsChange) connect(check, &QCheckBox::clicked, this, [this] { Changed(); });
  return check;
}

void TBaseNetOptionsFrame::Retranslate() {
  SetCaption(ScanImagesCheck, ToQString(SNetScanImages));
  SetCaption(SetRightToLeftCheck, ToQString(SNetSetRightToLeft));
  SetCaption(MirrorFormsCheck, ToQString(SNetMirrorForms));
  SetCaption(PrivateResourceCheck, ToQString(SNetPrivateResource));
}

std::uint8_t TBaseNetOptionsFrame::GetOptions() const {
  std::uint8_t options = 0;
  if (ScanImagesCheck->isChecked()) options |= 1u << 0;
  if (SetRightToLeftCheck->isChecked()) options |= 1u << 1;
  if (MirrorFormsCheck->isChecked()) options |= 1u << 2;
  if (PrivateResourceCheck->isChecked()) options |= 1u << 5;
  return options;
}

void TBaseNetOptionsFrame::SetOptions(std::uint8_t options) {
  ScanImagesCheck->setChecked(options & (1u << 0));
  SetRightToLeftCheck->setChecked(options & (1u << 1));
  MirrorFormsCheck->setChecked(options & (1u << 2));
  PrivateResourceCheck->setChecked(options & (1u << 5));
}

TNetOptionsFrame::TNetOptionsFrame(QWidget* parent) : TBaseNetOptionsFrame(parent) {
  CompileResourceCheck = AddCheck("CompileResourceCheck", true);
  CreateAssemblyCheck = AddCheck("CreateAssemblyCheck", true);
  DeleteResxCheck = AddCheck("DeleteResxCheck", true);
  DeleteResourcesCheck = AddCheck("DeleteResourcesCheck", true);
  // The boxes in bit order, as the byte reads.
  Column()->removeWidget(PrivateResourceCheck);
  Column()->insertWidget(Column()->indexOf(CreateAssemblyCheck) + 1, PrivateResourceCheck);
  TNetOptionsFrame::Retranslate();
  TNetOptionsFrame::SetOptions(kDefaultNetOptions);
}

void TNetOptionsFrame::Retranslate() {
  TBaseNetOptionsFrame::Retranslate();
  SetCaption(CompileResourceCheck, ToQString(SNetCompileResource));
  SetCaption(CreateAssemblyCheck, ToQString(SNetCreateAssembly));
  SetCaption(DeleteResxCheck, ToQString(SNetDeleteResx));
  SetCaption(DeleteResourcesCheck, ToQString(SNetDeleteResources));
}

std::uint8_t TNetOptionsFrame::GetOptions() const {
  std::uint8_t options = TBaseNetOptionsFrame::GetOptions();
  if (CompileResourceCheck->isChecked()) options |= 1u << 3;
  if (CreateAssemblyCheck->isChecked()) options |= 1u << 4;
  if (DeleteResxCheck->isChecked()) options |= 1u << 6;
  if (DeleteResourcesCheck->isChecked()) options |= 1u << 7;
  return options;
}

void TNetOptionsFrame::SetOptions(std::uint8_t options) {
  TBaseNetOptionsFrame::SetOptions(options);
  CompileResourceCheck->setChecked(options & (1u << 3));
  CreateAssemblyCheck->setChecked(options & (1u << 4));
  DeleteResxCheck->setChecked(options & (1u << 6));
  DeleteResourcesCheck->setChecked(options & (1u << 7));
  UpdateControls();
}

void TNetOptionsFrame::UpdateControls() {
  const bool compile = CompileResourceCheck->isChecked();
  if (!compile) {
    for (QCheckBox* check : {CreateAssemblyCheck, PrivateResourceCheck, DeleteResxCheck, DeleteResourcesCheck})
      check->setChecked(false);
  }
  CreateAssemblyCheck->setEnabled(compile);
  PrivateResourceCheck->setEnabled(CreateAssemblyCheck->isChecked());
  DeleteResxCheck->setEnabled(compile);
  DeleteResourcesCheck->setEnabled(compile);
}

// --- excluded properties ------------------------------------------------------------------

TTargetExcludeDialog::TTargetExcludeDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("TargetExcludeDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  ValueGroup = new QGroupBox(ClientArea());
  ValueGroup->setObjectName(QStringLiteral("ValueGroup"));
  auto* inner = new QVBoxLayout(ValueGroup);
  ComponentEdit = new QLineEdit(ValueGroup);
  ComponentEdit->setObjectName(QStringLiteral("ComponentEdit"));
  inner->addWidget(ComponentEdit);
  layout->addWidget(ValueGroup);
  layout->addStretch(1);
  SetDesignSize(320, 90);
  TTargetExcludeDialog::Retranslate();
}

void TTargetExcludeDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(STargetExcludeCaption));
  SetCaption(ValueGroup, ToQString(STargetExcludeValueGroup));
}

TExcludePropertiesFrame::TExcludePropertiesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("ExcludePropertiesFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setColumnCount(1);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->installEventFilter(this);
  layout->addWidget(ListView, 1);
  auto* buttons = new QVBoxLayout;
  auto button = [&](const char* name) {
    auto* b = new TGsButton(this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    return b;
  };
  AddButton = button("AddButton");
  EditButton = button("EditButton");
  DeleteButton = button("DeleteButton");
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  EditValue = [this](WideString& value) {
    TTargetExcludeDialog dialog(this);
    dialog.ComponentEdit->setText(ToQString(value));
    if (dialog.ShowModal() != mrOk) return false;
    value = FromQString(dialog.ComponentEdit->text());
    return true;
  };
  TExcludePropertiesFrame::Retranslate();
  UpdateControls();
}

void TExcludePropertiesFrame::Retranslate() {
  ListView->setHeaderLabels({ToQString(SExcludePropertiesColumn)});
  SetCaption(AddButton, ToQString(SExcludePropertiesAdd));
  SetCaption(EditButton, ToQString(SExcludePropertiesEdit));
  SetCaption(DeleteButton, ToQString(SExcludePropertiesDelete));
}

bool TExcludePropertiesFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteButtonClick();
    return true;
  }
  return TGsFrame::eventFilter(watched, event);
}

void TExcludePropertiesFrame::AppendRow(const WideString& text) {
  auto* row = new QTreeWidgetItem(ListView);
  row->setText(0, ToQString(text));
}

TTargetExcludeProperties& TExcludePropertiesFrame::GetProperties() {
  if (!properties_) properties_ = std::make_unique<TTargetExcludeProperties>();
  properties_->Clear();
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) properties_->Add(FromQString(ListView->topLevelItem(i)->text(0)));
  return *properties_;
}

void TExcludePropertiesFrame::SetProperties(const TTargetExcludeProperties& properties) {
  ListView->clear();
  for (const WideString& mask : properties.Masks) AppendRow(mask);
  Changed();
}

bool TExcludePropertiesFrame::HasRow(const WideString& name) const {
  const QString text = ToQString(name);
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    if (ListView->topLevelItem(i)->text(0) == text) return true;
  return false;
}

void TExcludePropertiesFrame::Toggle(const WideString& name) {
  const QString text = ToQString(name);
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    if (ListView->topLevelItem(i)->text(0) == text) {
      delete ListView->takeTopLevelItem(i);
      Changed();
      return;
    }
  }
  AppendRow(name);
  Changed();
}

void TExcludePropertiesFrame::SetDefaults() {
  ListView->clear();
  Changed();
}

void TExcludePropertiesFrame::UpdateControls() {
  const bool selected = ListView->currentItem() != nullptr && ListView->currentItem()->isSelected();
  EditButton->setEnabled(selected);
  DeleteButton->setEnabled(selected);
}

void TExcludePropertiesFrame::AddButtonClick() {
  WideString value;
  if (!EditValue || !EditValue(value)) return;
  AppendRow(value);
  Changed();
}

void TExcludePropertiesFrame::EditButtonClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row || !EditValue) return;
  WideString value = FromQString(row->text(0));
  if (!EditValue(value)) return;
  row->setText(0, ToQString(value));
  Changed();
}

void TExcludePropertiesFrame::DeleteButtonClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row) return;
  delete row;
  if (ListView->topLevelItemCount() > 0) {
    ListView->setCurrentItem(ListView->topLevelItem(0));
    ListView->setFocus();
  }
  Changed();
}

TNetExcludePropertiesFrame::TNetExcludePropertiesFrame(QWidget* parent) : TExcludePropertiesFrame(parent) {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  ImageItem = PopupMenu->addAction(QString());
  ImageItem->setObjectName(QStringLiteral("ImageItem"));
  IconItem = PopupMenu->addAction(QString());
  IconItem->setObjectName(QStringLiteral("IconItem"));
  connect(ImageItem, &QAction::triggered, this, [this] { Toggle(u"*.Image"); });
  connect(IconItem, &QAction::triggered, this, [this] { Toggle(u"*.Icon"); });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(ListView->viewport()->mapToGlobal(at)); });
  PopupMenuPopup();
}

void TNetExcludePropertiesFrame::PopupMenuPopup() {
  ImageItem->setText(ToQString(HasRow(u"*.Image") ? SNetRemoveImageExclude : SNetExcludeImages));
  IconItem->setText(ToQString(HasRow(u"*.Icon") ? SNetRemoveIconExclude : SNetExcludeIcons));
}

}  // namespace gs
