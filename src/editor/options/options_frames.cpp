#include "editor/options/options_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <sstream>

#include "editor/options/options_dialog_strings.h"
#include "foundation/statuses.h"
#include "foundation/xml_document.h"
#include "platform/ui_services.h"
#include "uikit/filter_formatter.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"

namespace gs {

TOptionsFrame::TOptionsFrame(QWidget* parent) : TGsFrame(parent) {}

std::string TOptionsFrame::GetCaption() const { return objectName().toStdString(); }

// --- Translation -----------------------------------------------------------------

namespace {

// A list with "No change" first stands for a switch and a status.
void LoadSwitchedStatus(QComboBox* combo, bool on, int status) {
  combo->setCurrentIndex(on ? status + 1 : 0);
}

void SaveSwitchedStatus(const QComboBox* combo, bool& on, int& status) {
  const int index = combo->currentIndex();
  on = index > 0;
  // "No change" keeps the status the file had.
  if (on) status = index - 1;
}

}  // namespace

TOptionsEnvironmentTranslationStatusFrame::TOptionsEnvironmentTranslationStatusFrame(QWidget* parent)
    : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentTranslationStatusFrame"));
  auto* layout = new QVBoxLayout(this);
  statusesGroup_ = new QGroupBox(this);
  auto* form = new QFormLayout(statusesGroup_);
  QComboBox** combos[] = {&DefaultModifyStatusComboBox, &DefaultSelectStatusComboBox, &DefaultLoadStatusComboBox,
                          &DefaultImportStatusComboBox};
  const char* names[] = {"DefaultModifyStatusComboBox", "DefaultSelectStatusComboBox", "DefaultLoadStatusComboBox",
                         "DefaultImportStatusComboBox"};
  for (int i = 0; i < 4; ++i) {
    *combos[i] = new QComboBox(statusesGroup_);
    (*combos[i])->setObjectName(QString::fromLatin1(names[i]));
    labels_[i] = new QLabel(statusesGroup_);
    labels_[i]->setBuddy(*combos[i]);
    form->addRow(labels_[i], *combos[i]);
  }
  layout->addWidget(statusesGroup_);
  optionsGroup_ = new QGroupBox(this);
  auto* checks = new QVBoxLayout(optionsGroup_);
  QCheckBox** boxes[] = {&AutoClearCommentCheckBox, &AutoClearNewStatusCheckBox, &AutoClearChangedStatusCheckBox,
                         &AutoTranslateDuplicatesCheckBox};
  for (QCheckBox** box : boxes) {
    *box = new QCheckBox(optionsGroup_);
    checks->addWidget(*box);
  }
  layout->addWidget(optionsGroup_);
  layout->addStretch(1);
  Retranslate();
}

void TOptionsEnvironmentTranslationStatusFrame::FillLists() {
  std::vector<TGsNamedValue> statuses;
  FillTranslationStatusList(statuses);
  for (QComboBox* combo : {DefaultModifyStatusComboBox, DefaultSelectStatusComboBox, DefaultLoadStatusComboBox,
                           DefaultImportStatusComboBox}) {
    const int index = combo->currentIndex();
    combo->clear();
    if (combo != DefaultImportStatusComboBox) combo->addItem(ToQString(SOptionsNoChange));
    for (const TGsNamedValue& status : statuses) combo->addItem(ToQString(status.Name));
    combo->setCurrentIndex(index);
  }
}

void TOptionsEnvironmentTranslationStatusFrame::Retranslate() {
  statusesGroup_->setTitle(ToQString(SOptionsDefaultStatusesGroup));
  optionsGroup_->setTitle(ToQString(SOptionsOptionsGroup));
  const ResourceString* captions[] = {&SOptionsOnModify, &SOptionsOnSelect, &SOptionsOnLoad, &SOptionsOnImport};
  for (int i = 0; i < 4; ++i) labels_[i]->setText(ToQString(*captions[i]));
  AutoClearCommentCheckBox->setText(ToQString(SOptionsAutoClearComment));
  AutoClearNewStatusCheckBox->setText(ToQString(SOptionsAutoClearNewStatus));
  AutoClearChangedStatusCheckBox->setText(ToQString(SOptionsAutoClearChangedStatus));
  AutoTranslateDuplicatesCheckBox->setText(ToQString(SOptionsAutoTranslateDuplicates));
  FillLists();
}

void TOptionsEnvironmentTranslationStatusFrame::LoadOptions(TOptions& options) {
  const TSettingsOptions& s = options.Settings;
  LoadSwitchedStatus(DefaultModifyStatusComboBox, s.AutoModifyStatus, s.ModifyStatus);
  LoadSwitchedStatus(DefaultSelectStatusComboBox, s.AutoSelectStatus, s.SelectStatus);
  LoadSwitchedStatus(DefaultLoadStatusComboBox, s.AutoLoadStatus, s.LoadStatus);
  DefaultImportStatusComboBox->setCurrentIndex(s.ImportStatus);
  AutoClearCommentCheckBox->setChecked(s.AutoClearComment);
  AutoClearNewStatusCheckBox->setChecked(s.AutoClearNewStatus);
  AutoClearChangedStatusCheckBox->setChecked(s.AutoClearChangedStatus);
  AutoTranslateDuplicatesCheckBox->setChecked(s.AutoTranslateDuplicates);
}

void TOptionsEnvironmentTranslationStatusFrame::SaveOptions(TOptions& options) {
  TSettingsOptions& s = options.Settings;
  SaveSwitchedStatus(DefaultModifyStatusComboBox, s.AutoModifyStatus, s.ModifyStatus);
  SaveSwitchedStatus(DefaultSelectStatusComboBox, s.AutoSelectStatus, s.SelectStatus);
  SaveSwitchedStatus(DefaultLoadStatusComboBox, s.AutoLoadStatus, s.LoadStatus);
  if (DefaultImportStatusComboBox->currentIndex() >= 0) s.ImportStatus = DefaultImportStatusComboBox->currentIndex();
  s.AutoClearComment = AutoClearCommentCheckBox->isChecked();
  s.AutoClearNewStatus = AutoClearNewStatusCheckBox->isChecked();
  s.AutoClearChangedStatus = AutoClearChangedStatusCheckBox->isChecked();
  s.AutoTranslateDuplicates = AutoTranslateDuplicatesCheckBox->isChecked();
}

void TOptionsEnvironmentTranslationStatusFrame::SetDefaults() {
  DefaultModifyStatusComboBox->setCurrentIndex(tsTranslated + 1);
  DefaultSelectStatusComboBox->setCurrentIndex(0);
  DefaultLoadStatusComboBox->setCurrentIndex(0);
  DefaultImportStatusComboBox->setCurrentIndex(tsAutoTranslated);
  AutoClearCommentCheckBox->setChecked(false);
  AutoClearNewStatusCheckBox->setChecked(false);
  AutoClearChangedStatusCheckBox->setChecked(false);
  AutoTranslateDuplicatesCheckBox->setChecked(true);
}

// --- Export and import ---------------------------------------------------------------

TOptionsImportExportFrame::TOptionsImportExportFrame(QWidget* parent) : TOptionsFrame(parent) {
  ExportButton = new QPushButton(this);
  ExportButton->setObjectName(QStringLiteral("ExportButton"));
  ImportButton = new QPushButton(this);
  ImportButton->setObjectName(QStringLiteral("ImportButton"));
  ExportButton->setText(ToQString(SOptionsFontsExport));
  ImportButton->setText(ToQString(SOptionsFontsImport));
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
  AskExportFile = [this](const std::string& defaultName) {
    // QFileDialog asks before overwriting by default.
    return QStringToUtf8(QFileDialog::getSaveFileName(this, QString(), Utf8ToQString(defaultName),
                                                      ToQString(ItemFilter()).replace(QLatin1Char('|'), QStringLiteral(";;"))));
  };
  AskImportFile = [this] {
    return QStringToUtf8(QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      ToQString(ItemFilter()).replace(QLatin1Char('|'), QStringLiteral(";;"))));
  };
}

WideString TOptionsImportExportFrame::ItemFilter() {
  return LoadResString(SOptionsGlossantItem) + u" (*.gsi)|*.gsi|All files (*.*)|*.*";
}

void TOptionsImportExportFrame::ExportButtonClick() {
  const std::string fileName = AskExportFile ? AskExportFile(GetItemName() + ".gsi") : std::string();
  if (!fileName.empty()) ExportItem(fileName);
}

void TOptionsImportExportFrame::ImportButtonClick() {
  const std::string fileName = AskImportFile ? AskImportFile() : std::string();
  if (!fileName.empty()) ImportItem(fileName);
}

// --- Fonts -----------------------------------------------------------------------

namespace {

// The platform sections keep their font list as the file had it; a page
// that edited the fonts puts the new list in its place.
struct TGuiFontsAccess : TGuiOptions {
  static TKeptElement TGuiOptions::*Member() { return &TGuiFontsAccess::fonts_; }
};

void LoadKept(const TKeptElement& kept, TPurposeFonts& fonts) {
  if (kept.Empty()) return;
  std::unique_ptr<TGsXmlTag> copy = kept.Get()->CloneTag();
  fonts.LoadFromTag(copy.get());
}

// Only the fonts that differ from the purpose's defaults are kept.
void StoreKept(TKeptElement& kept, const TPurposeFonts& fonts, const WideString& elementName) {
  TPurposeFonts copy(fonts.Purpose());
  copy.Assign(fonts);
  std::ostringstream out;
  {
    TGsXmlFile xml;
    xml.BeginWriteStream(out);
    copy.SaveChanged(xml, elementName, fonts.Purpose());
    xml.EndWrite();
  }
  TGsXmlFile read;
  if (!copy.HasChanged() || !read.LoadFromString(out.str()) || !read.Root) {
    kept.Clear();
    return;
  }
  kept.Keep(*read.Root);
}

TFontsPageKind GuiFontsKind(TFontPurpose purpose, const char* itemName, TGuiOptions& (*section)(TOptions&)) {
  return TFontsPageKind{
      purpose, itemName,
      [section](TOptions& options, TPurposeFonts& fonts) { section(options).LoadFontsInto(fonts); },
      [section](TOptions& options, const TPurposeFonts& fonts) {
        StoreKept(section(options).*TGuiFontsAccess::Member(), fonts, u"fonts");
      }};
}

TGuiOptions& XliffSection(TOptions& options) {
  auto* section = dynamic_cast<TGuiOptions*>(options.Xliff.get());
  if (!section) throw Exception(u"The XLIFF options are not available");
  return *section;
}

enum { kColScript, kColName, kColSize, kColFactor };
constexpr int kScriptRole = Qt::UserRole + 1;

}  // namespace

TFontsPageKind NetFontsKind() {
  return GuiFontsKind(fpNet, "NetFonts", [](TOptions& o) -> TGuiOptions& { return o.Net; });
}
TFontsPageKind VclFontsKind() {
  return GuiFontsKind(fpVcl, "VclFonts", [](TOptions& o) -> TGuiOptions& { return o.Vcl; });
}
TFontsPageKind NetVclFontsKind() {
  return TFontsPageKind{fpNetVcl, "NetVclFonts",
                        [](TOptions& o, TPurposeFonts& fonts) { LoadKept(o.Vcl.NetVclFonts, fonts); },
                        [](TOptions& o, const TPurposeFonts& fonts) { StoreKept(o.Vcl.NetVclFonts, fonts, u"netfonts"); }};
}
TFontsPageKind PalmFontsKind() {
  return GuiFontsKind(fpPalm, "PalmFonts", [](TOptions& o) -> TGuiOptions& { return o.Palm; });
}
TFontsPageKind VbFontsKind() {
  return GuiFontsKind(fpWindows, "VbFonts", [](TOptions& o) -> TGuiOptions& { return o.Vb; });
}
TFontsPageKind WindowsFontsKind() {
  return GuiFontsKind(fpWindows, "WindowsFonts", [](TOptions& o) -> TGuiOptions& { return o.Windows; });
}
TFontsPageKind XliffFontsKind() { return GuiFontsKind(fpWindows, "XliffFonts", XliffSection); }

TOptionsFontsFrame::TOptionsFontsFrame(TFontsPageKind kind, QWidget* parent)
    : TOptionsImportExportFrame(parent), kind_(std::move(kind)), fonts_(kind_.Purpose) {
  setObjectName(QStringLiteral("OptionsFontsFrame"));
  auto* layout = new QHBoxLayout(this);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(ListView, 1);
  auto* buttons = new QVBoxLayout;
  EditButton = new QPushButton(this);
  EditButton->setObjectName(QStringLiteral("EditButton"));
  buttons->addWidget(EditButton);
  buttons->addWidget(ExportButton);
  buttons->addWidget(ImportButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  for (int script = 1; script < kScriptCount; ++script) {
    auto* row = new QTreeWidgetItem(ListView);
    row->setData(0, kScriptRole, script);
  }
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  EditFont = [this](TPurposeFont& font) {
    TGsFontDialog dialog(this);
    dialog.FontFrame()->NameCombo()->setCurrentText(ToQString(font.Name));
    dialog.FontFrame()->SizeEdit()->setText(ToQString(FontFloatToStr(font.Size)));
    if (ExecModal(dialog) != QDialog::Accepted) return false;
    font.Name = FromQString(dialog.FontFrame()->NameCombo()->currentText());
    font.Size = dialog.FontFrame()->SizeEdit()->text().toDouble();
    return true;
  };
  Retranslate();
  for (int script = 1; script < kScriptCount; ++script) ShowFont(*fonts_.GetFont(static_cast<TGsScriptIndex>(script)));
  ListView->sortItems(kColScript, Qt::AscendingOrder);
}

void TOptionsFontsFrame::Retranslate() {
  QStringList headers{ToQString(SOptionsFontsScriptColumn), ToQString(SOptionsFontsNameColumn),
                      ToQString(SOptionsFontsSizeColumn)};
  if (fonts_.Purpose() == fpPalm) headers << ToQString(SOptionsFontsFactorColumn);
  ListView->setColumnCount(static_cast<int>(headers.size()));
  ListView->setHeaderLabels(headers);
  EditButton->setText(ToQString(SOptionsFontsEdit));
  ExportButton->setText(ToQString(SOptionsFontsExport));
  ImportButton->setText(ToQString(SOptionsFontsImport));
}

void TOptionsFontsFrame::UpdateFactorColumn() {
  const bool palm = fonts_.Purpose() == fpPalm;
  if (palm != (ListView->columnCount() == 4)) Retranslate();
}

QTreeWidgetItem* TOptionsFontsFrame::RowOfScript(int script) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView->topLevelItem(i);
    if (row->data(0, kScriptRole).toInt() == script) return row;
  }
  return nullptr;
}

void TOptionsFontsFrame::ShowFont(const TPurposeFont& font) {
  fonts_.SetFont(font.Script, font);
  UpdateFactorColumn();
  QTreeWidgetItem* row = RowOfScript(font.Script);
  if (!row) return;
  row->setText(kColScript, QString::fromLatin1(GetScriptData(font.Script).DisplayName.c_str()));
  // Unicode names stay as they are: a CJK font name must survive the page.
  row->setText(kColName, ToQString(font.Name));
  const double size = font.Size == 0 ? fonts_.GetFont(font.Script)->GetDefaultSize() : font.Size;
  row->setText(kColSize, ToQString(FontFloatToStr(size)));
  if (fonts_.Purpose() == fpPalm) row->setText(kColFactor, QStringLiteral("1"));
}

void TOptionsFontsFrame::ReadRow(QTreeWidgetItem* row, TPurposeFont& font) const {
  font.Name = FromQString(row->text(kColName));
  // Sizes are points with fractions (10.5); text that is no number is 0,
  // the default size.
  bool ok = false;
  const double size = row->text(kColSize).toDouble(&ok);
  font.Size = ok && size > 0 ? size : 0;
}

void TOptionsFontsFrame::FontsFromRows(TPurposeFonts& result) const {
  result.Assign(fonts_);
  for (int script = 1; script < kScriptCount; ++script) {
    TPurposeFont* font = result.GetFont(static_cast<TGsScriptIndex>(script));
    if (QTreeWidgetItem* row = RowOfScript(script)) ReadRow(row, *font);
  }
}

void TOptionsFontsFrame::LoadOptions(TOptions& options) {
  TPurposeFonts loaded(kind_.Purpose);
  kind_.Load(options, loaded);
  fonts_.Assign(loaded);
  ListView->setSortingEnabled(false);
  for (int script = 1; script < kScriptCount; ++script) ShowFont(*fonts_.GetFont(static_cast<TGsScriptIndex>(script)));
  ListView->sortItems(kColScript, Qt::AscendingOrder);
  if (ListView->topLevelItemCount() > 0) ListView->setCurrentItem(ListView->topLevelItem(0));
  ListView->header()->setStretchLastSection(true);
  UpdateControls();
}

void TOptionsFontsFrame::SaveOptions(TOptions& options) {
  TPurposeFonts rows(fonts_.Purpose());
  FontsFromRows(rows);
  fonts_.Assign(rows);
  kind_.Save(options, fonts_);
}

void TOptionsFontsFrame::SetDefaults() {
  if (!UserInterface().AskYesNo(LoadResString(SOptionsFontsDefaultQuestion), GetCaption())) return;
  TPurposeFonts defaults(fonts_.Purpose());
  // Script 0 has no row; showing it changes the working copy only.
  for (int script = 0; script < kScriptCount; ++script) ShowFont(*defaults.GetFont(static_cast<TGsScriptIndex>(script)));
  UpdateControls();
}

void TOptionsFontsFrame::UpdateControls() { EditButton->setEnabled(ListView->currentItem() != nullptr); }

void TOptionsFontsFrame::EditButtonClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row || !EditFont) return;
  TPurposeFont font(fonts_.Purpose(), static_cast<TGsScriptIndex>(row->data(0, kScriptRole).toInt()));
  font.Assign(*fonts_.GetFont(font.Script));
  ReadRow(row, font);
  if (EditFont(font)) ShowFont(font);
}

void TOptionsFontsFrame::ExportItem(const std::string& fileName) {
  TPurposeFonts rows(fonts_.Purpose());
  FontsFromRows(rows);
  rows.SaveToFile(fileName);
}

// --- Symbian SDK -----------------------------------------------------------------

TOptionsSymbianSdkFrame::TOptionsSymbianSdkFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsSymbianSdkFrame"));
  auto* form = new QFormLayout(this);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  nameLabel_ = new QLabel(this);
  nameLabel_->setBuddy(NameEdit);
  form->addRow(nameLabel_, NameEdit);
  connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    sdk_.Name = FromQString(text);
    Changed();
  });
  Retranslate();
}

void TOptionsSymbianSdkFrame::Retranslate() { nameLabel_->setText(ToQString(SOptionsSdkName)); }

void TOptionsSymbianSdkFrame::SetSdkName(const WideString& name) {
  sdk_.Name = name;
  NameEdit->setText(ToQString(name));
}

void TOptionsSymbianSdkFrame::LoadOptions(TOptions& options) {
  TSymbianSdks& sdks = options.Symbian.Sdks;
  const WideString name = sdk_.Name;
  if (!StartsEmpty && Tag >= 0 && Tag < sdks.Count()) {
    sdk_.Assign(*sdks.GetSdk(Tag));
  } else {
    TSymbianSdk empty;
    sdk_.Assign(empty);
    sdk_.Name = name;
  }
  NameEdit->setText(ToQString(sdk_.Name));
}

void TOptionsSymbianSdkFrame::SaveOptions(TOptions& options) {
  options.Symbian.Sdks.GetSdk(Tag)->Assign(sdk_);
}

}  // namespace gs
