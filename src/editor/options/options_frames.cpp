/*
 * Builds the pages of an options dialog and carries settings between a TOptions object and their
 * controls. The constructors create the widgets and then call Retranslate for the texts; after
 * that LoadOptions fills the controls and SaveOptions writes them back, while SetDefaults touches
 * the page alone. One fonts page class serves several platforms: a TFontsPageKind supplies the
 * functions that load and store the right section, and the working copy fonts_ stands between the
 * options and the rows. The Symbian page keeps its own sdk_, which follows the controls as they
 * change, with showing_ blocking that path while code fills them.
 */
#include "editor/options/options_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "editor/options/options_dialog_strings.h"
#include "foundation/statuses.h"
#include "foundation/xml_document.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/filter_formatter.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"

namespace gs {

TOptionsFrame::TOptionsFrame(QWidget* parent) : TGsFrame(parent) {}

// The object name set in a page's constructor is therefore more than a label for lookups: changing
// it changes the caption.
std::string TOptionsFrame::GetCaption() const { return objectName().toStdString(); }

// --- Translation -----------------------------------------------------------------

namespace {

// A list with "No change" first stands for a switch and a status.
void LoadSwitchedStatus(QComboBox* combo, bool on, int status) {
  // The extra first entry shifts the statuses by one: status 2 with the switch on selects index 3,
  // and with the switch off index 0 is selected whatever the status is.
  combo->setCurrentIndex(on ? status + 1 : 0);
}

// The inverse of LoadSwitchedStatus: index 3 gives on with status 2. An empty selection (index -1)
// is treated like index 0, so the switch goes off and the status is left alone.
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
  // Addresses of the members, so one loop can create and assign all four. The order must match
  // names here and captions in Retranslate, since labels_[i] belongs to the combo at the same
  // position.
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
  // Must come after every widget exists, because it sets text on all of them and fills the combo
  // lists.
  Retranslate();
}

// Rebuilds the entries in the current language and keeps the selection by position, which works
// because the new list has the same order as the old one. On the first call the combos are empty,
// so index -1 is restored and nothing is selected until LoadOptions or SetDefaults runs.
void TOptionsEnvironmentTranslationStatusFrame::FillLists() {
  std::vector<TGsNamedValue> statuses;
  FillTranslationStatusList(statuses);
  for (QComboBox* combo : {DefaultModifyStatusComboBox, DefaultSelectStatusComboBox, DefaultLoadStatusComboBox,
                           DefaultImportStatusComboBox}) {
    // Read before clear(), which resets the current index.
    const int index = combo->currentIndex();
    combo->clear();
    // The import combo has no such entry, so its index is the status itself, without the shift by
    // one the other three need.
    if (combo != DefaultImportStatusComboBox) combo->addItem(ToQString(SOptionsNoChange));
    for (const TGsNamedValue& status : statuses) combo->addItem(ToQString(status.Name));
    combo->setCurrentIndex(index);
  }
}

// Can run again at any time: it replaces texts only, and FillLists puts the selections back.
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
  // No switch and no offset here: status 2 selects index 2.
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
  // With nothing selected the index is -1, which is no status, so the stored value is kept.
  if (DefaultImportStatusComboBox->currentIndex() >= 0) s.ImportStatus = DefaultImportStatusComboBox->currentIndex();
  s.AutoClearComment = AutoClearCommentCheckBox->isChecked();
  s.AutoClearNewStatus = AutoClearNewStatusCheckBox->isChecked();
  s.AutoClearChangedStatus = AutoClearChangedStatusCheckBox->isChecked();
  s.AutoTranslateDuplicates = AutoTranslateDuplicatesCheckBox->isChecked();
}

// Sets the controls only; the options change when SaveOptions runs.
void TOptionsEnvironmentTranslationStatusFrame::SetDefaults() {
  // The + 1 skips the "No change" entry. The import combo below takes its status without it.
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
  // Both buttons are created here but put in no layout; the derived page places them, as
  // TOptionsFontsFrame does beside its list.
  ExportButton = new QPushButton(this);
  ExportButton->setObjectName(QStringLiteral("ExportButton"));
  ImportButton = new QPushButton(this);
  ImportButton->setObjectName(QStringLiteral("ImportButton"));
  ExportButton->setText(ToQString(SOptionsFontsExport));
  ImportButton->setText(ToQString(SOptionsFontsImport));
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
  // Held in a std::function member so that it can be replaced. An empty result means that no file
  // was chosen, and ExportButtonClick then does nothing.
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

// The suggested name comes from the derived page, for example "NetFonts.gsi". An unset
// AskExportFile counts as a cancelled dialog.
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
  // C++ lets a derived class form a pointer to a protected base member only when it is named
  // through the derived class. The result is a pointer to a member of TGuiOptions, so it can be
  // applied to any section of that type without a cast to TGuiFontsAccess.
  static TKeptElement TGuiOptions::*Member() { return &TGuiFontsAccess::fonts_; }
};

// An empty element leaves the fonts as the caller passed them, so a newly made set stays as it was
// built. Loading works on a clone, which keeps the stored element out of the loader's reach.
void LoadKept(const TKeptElement& kept, TPurposeFonts& fonts) {
  if (kept.Empty()) return;
  std::unique_ptr<TGsXmlTag> copy = kept.Get()->CloneTag();
  fonts.LoadFromTag(copy.get());
}

// Only the fonts that differ from the purpose's defaults are kept.
void StoreKept(TKeptElement& kept, const TPurposeFonts& fonts, const WideString& elementName) {
  // The changed fonts are written as XML into a string and parsed back, because the kept form is
  // an element and not a font set.
  TPurposeFonts copy(fonts.Purpose());
  copy.Assign(fonts);
  std::ostringstream out;
  {
    // The inner scope ends the writer before its text is read from the stream.
    TGsXmlFile xml;
    xml.BeginWriteStream(out);
    copy.SaveChanged(xml, elementName, fonts.Purpose());
    xml.EndWrite();
  }
  TGsXmlFile read;
  // Clearing matters when the user returns to the defaults: the element from an earlier save would
  // otherwise stay and be loaded again. Text that does not parse or has no root ends the same way.
  if (!copy.HasChanged() || !read.LoadFromString(out.str()) || !read.Root) {
    kept.Clear();
    return;
  }
  kept.Keep(*read.Root);
}

// Makes a kind for a section that derives from TGuiOptions. The lambdas capture only the function
// that finds the section and apply it to the options passed on each call, so a kind is tied to no
// particular TOptions object. Loading uses the section's own LoadFontsInto, while saving replaces
// its font element directly.
TFontsPageKind GuiFontsKind(TFontPurpose purpose, const char* itemName, TGuiOptions& (*section)(TOptions&)) {
  return TFontsPageKind{
      purpose, itemName,
      [section](TOptions& options, TPurposeFonts& fonts) { section(options).LoadFontsInto(fonts); },
      [section](TOptions& options, const TPurposeFonts& fonts) {
        StoreKept(section(options).*TGuiFontsAccess::Member(), fonts, u"fonts");
      }};
}

// The cast gives null both when there is no XLIFF object and when it is not a TGuiOptions.
// Throwing here means that loading or saving the page fails with a message instead of going
// through a null reference.
TGuiOptions& XliffSection(TOptions& options) {
  auto* section = dynamic_cast<TGuiOptions*>(options.Xliff.get());
  if (!section) throw Exception(u"The XLIFF options are not available");
  return *section;
}

// Column numbers of the fonts list. The last one is in use only for fpPalm; other purposes have
// three columns.
enum { kColScript, kColName, kColSize, kColFactor };
// The script index is stored on the row under this role because sorting by name means a row's
// position says nothing about its script.
constexpr int kScriptRole = Qt::UserRole + 1;

}  // namespace

// The lambda captures nothing, so it converts to the plain function pointer GuiFontsKind expects.
TFontsPageKind NetFontsKind() {
  return GuiFontsKind(fpNet, "NetFonts", [](TOptions& o) -> TGuiOptions& { return o.Net; });
}
TFontsPageKind VclFontsKind() {
  return GuiFontsKind(fpVcl, "VclFonts", [](TOptions& o) -> TGuiOptions& { return o.Vcl; });
}
// This set has no section of its own: it is a second kept element inside the VCL section, so it
// goes through LoadKept and StoreKept directly, under its own element name.
TFontsPageKind NetVclFontsKind() {
  return TFontsPageKind{fpNetVcl, "NetVclFonts",
                        [](TOptions& o, TPurposeFonts& fonts) { LoadKept(o.Vcl.NetVclFonts, fonts); },
                        [](TOptions& o, const TPurposeFonts& fonts) { StoreKept(o.Vcl.NetVclFonts, fonts, u"netfonts"); }};
}
TFontsPageKind PalmFontsKind() {
  return GuiFontsKind(fpPalm, "PalmFonts", [](TOptions& o) -> TGuiOptions& { return o.Palm; });
}
// The VB, Windows and XLIFF pages share the purpose fpWindows, but each reads and writes its own
// section.
TFontsPageKind VbFontsKind() {
  return GuiFontsKind(fpWindows, "VbFonts", [](TOptions& o) -> TGuiOptions& { return o.Vb; });
}
TFontsPageKind WindowsFontsKind() {
  return GuiFontsKind(fpWindows, "WindowsFonts", [](TOptions& o) -> TGuiOptions& { return o.Windows; });
}
TFontsPageKind XliffFontsKind() { return GuiFontsKind(fpWindows, "XliffFonts", XliffSection); }

// fonts_ is built from kind_ and not from the parameter, which has been moved from by then. This
// relies on kind_ being declared before fonts_ in the class.
TOptionsFontsFrame::TOptionsFontsFrame(TFontsPageKind kind, QWidget* parent)
    : TOptionsImportExportFrame(parent), kind_(std::move(kind)), fonts_(kind_.Purpose) {
  setObjectName(QStringLiteral("OptionsFontsFrame"));
  auto* layout = new QHBoxLayout(this);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells cannot be edited in place; changes go through EditButtonClick, so they also reach fonts_
  // by way of ShowFont.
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
  // Starts at 1 because script 0 has no row. The rows are only tagged here; their texts come from
  // ShowFont below.
  for (int script = 1; script < kScriptCount; ++script) {
    auto* row = new QTreeWidgetItem(ListView);
    row->setData(0, kScriptRole, script);
  }
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  // The font is written only after the dialog is accepted, so a cancel leaves it untouched. Size
  // text that is not a number becomes 0, which stands for the default size.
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

// The purpose decides the number of columns: four for fpPalm, otherwise three. UpdateFactorColumn
// depends on exactly these counts.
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

// Rebuilds the headers only if the column count disagrees with the purpose, so the repeated calls
// from ShowFont normally cost one comparison.
void TOptionsFontsFrame::UpdateFactorColumn() {
  const bool palm = fonts_.Purpose() == fpPalm;
  if (palm != (ListView->columnCount() == 4)) Retranslate();
}

// Searches by the stored script index, so it works whatever order the rows are sorted in.
QTreeWidgetItem* TOptionsFontsFrame::RowOfScript(int script) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView->topLevelItem(i);
    if (row->data(0, kScriptRole).toInt() == script) return row;
  }
  return nullptr;
}

// Updates the working copy first and the row second, which keeps the two in step. For script 0 no
// row is found, and the method stops after the working copy.
void TOptionsFontsFrame::ShowFont(const TPurposeFont& font) {
  fonts_.SetFont(font.Script, font);
  UpdateFactorColumn();
  QTreeWidgetItem* row = RowOfScript(font.Script);
  if (!row) return;
  row->setText(kColScript, QString::fromLatin1(GetScriptData(font.Script).DisplayName.c_str()));
  // Unicode names stay as they are: a CJK font name must survive the page.
  row->setText(kColName, ToQString(font.Name));
  // Size 0 means the script's default, so the list shows the actual number. Reading the row back
  // later gives that number and not 0.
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

// Starts from the whole working copy, so script 0 and whatever the rows do not show are carried
// over; then name and size of each row replace the copied values.
void TOptionsFontsFrame::FontsFromRows(TPurposeFonts& result) const {
  result.Assign(fonts_);
  for (int script = 1; script < kScriptCount; ++script) {
    TPurposeFont* font = result.GetFont(static_cast<TGsScriptIndex>(script));
    if (QTreeWidgetItem* row = RowOfScript(script)) ReadRow(row, *font);
  }
}

// Loads into a new set and not into fonts_, so edits left from an earlier load do not mix with the
// options.
void TOptionsFontsFrame::LoadOptions(TOptions& options) {
  TPurposeFonts loaded(kind_.Purpose);
  kind_.Load(options, loaded);
  fonts_.Assign(loaded);
  // With sorting on, a changed text could move its row during the loop; the rows are sorted once
  // after all texts are set.
  ListView->setSortingEnabled(false);
  for (int script = 1; script < kScriptCount; ++script) ShowFont(*fonts_.GetFont(static_cast<TGsScriptIndex>(script)));
  ListView->sortItems(kColScript, Qt::AscendingOrder);
  // Selecting the first row gives the Edit button something to act on at once.
  if (ListView->topLevelItemCount() > 0) ListView->setCurrentItem(ListView->topLevelItem(0));
  ListView->header()->setStretchLastSection(true);
  UpdateControls();
}

// Collects the rows in a separate set, because FontsFromRows reads fonts_ while it fills its
// result.
void TOptionsFontsFrame::SaveOptions(TOptions& options) {
  TPurposeFonts rows(fonts_.Purpose());
  FontsFromRows(rows);
  fonts_.Assign(rows);
  kind_.Save(options, fonts_);
}

// A "no" leaves everything as it is. After a "yes" only the rows and the working copy hold the
// defaults; the options follow with SaveOptions.
void TOptionsFontsFrame::SetDefaults() {
  if (!UserInterface().AskYesNo(LoadResString(SOptionsFontsDefaultQuestion), GetCaption())) return;
  TPurposeFonts defaults(fonts_.Purpose());
  // Script 0 has no row; showing it changes the working copy only.
  for (int script = 0; script < kScriptCount; ++script) ShowFont(*defaults.GetFont(static_cast<TGsScriptIndex>(script)));
  UpdateControls();
}

void TOptionsFontsFrame::UpdateControls() { EditButton->setEnabled(ListView->currentItem() != nullptr); }

// Edits a temporary font made from the working copy with the row's name and size laid over it.
// Only an accepted dialog passes it to ShowFont, so a cancel changes neither the row nor fonts_.
void TOptionsFontsFrame::EditButtonClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row || !EditFont) return;
  TPurposeFont font(fonts_.Purpose(), static_cast<TGsScriptIndex>(row->data(0, kScriptRole).toInt()));
  font.Assign(*fonts_.GetFont(font.Script));
  ReadRow(row, font);
  if (EditFont(font)) ShowFont(font);
}

// Exports what the rows show now, including edits not yet saved, and changes neither fonts_ nor
// the options.
void TOptionsFontsFrame::ExportItem(const std::string& fileName) {
  TPurposeFonts rows(fonts_.Purpose());
  FontsFromRows(rows);
  rows.SaveToFile(fileName);
}

// --- Symbian SDK -----------------------------------------------------------------

TOptionsSymbianSdkFrame::TOptionsSymbianSdkFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsSymbianSdkFrame"));
  auto* grid = new QGridLayout(this);
  auto label = [this](const char* name) {
    auto* made = new QLabel(this);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  auto button = [this](const char* name) {
    auto* made = new QPushButton(this);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  VersionLabel = label("VersionLabel");
  VersionCombo = new QComboBox(this);
  VersionCombo->setObjectName(QStringLiteral("VersionCombo"));
  // The entries start without text so that Retranslate can set it by position. An entry's index is
  // the SDK version number, 0 to 2.
  for (int i = 0; i < 3; ++i) VersionCombo->addItem(QString(), i);
  VersionLabel->setBuddy(VersionCombo);
  DetectButton = button("DetectButton");
  ClearButton = button("ClearButton");
  grid->addWidget(VersionLabel, 0, 0);
  grid->addWidget(VersionCombo, 0, 1);
  auto* versionButtons = new QHBoxLayout;
  versionButtons->addWidget(DetectButton);
  versionButtons->addWidget(ClearButton);
  grid->addLayout(versionButtons, 0, 2);

  // One line of the form. The double pointers let the loop below assign the page's members, and
  // Name is the stem of the object names, as in "PreprocessorEdit".
  struct Row {
    QLabel** Label;
    QLineEdit** Edit;
    QPushButton** Button;
    const char* Name;
  };
  const Row rows[] = {
      {&PreprocessorLabel, &PreprocessorEdit, &PreprocessorButton, "Preprocessor"},
      {&IncludeDirLabel, &IncludeDirEdit, &IncludeDirButton, "IncludeDir"},
      {&ResourceCompilerLabel, &ResourceCompilerEdit, &ResourceCompilerButton, "ResourceCompiler"},
      {&DeviceLabel, &DeviceEdit, nullptr, "Device"},
      {&EmulatorLabel, &EmulatorEdit, &EmulatorButton, "Emulator"},
      {&ApplicationDirLabel, &ApplicationDirEdit, &ApplicationDirButton, "ApplicationDir"},
  };
  // Grid row 0 holds the version, so the six rows take 1 to 6; after the loop at is 7, and that
  // empty row takes the spare height.
  int at = 1;
  for (const Row& row : rows) {
    const std::string name = row.Name;
    *row.Label = label((name + "Label").c_str());
    *row.Edit = new QLineEdit(this);
    (*row.Edit)->setObjectName(QString::fromStdString(name + "Edit"));
    (*row.Label)->setBuddy(*row.Edit);
    grid->addWidget(*row.Label, at, 0);
    grid->addWidget(*row.Edit, at, 1);
    // The device row has no browse button, so its pointer is null and column 2 stays empty.
    if (row.Button) {
      *row.Button = button((name + "Button").c_str());
      (*row.Button)->setText(QStringLiteral("..."));
      grid->addWidget(*row.Button, at, 2, Qt::AlignLeft);
    }
    // Every change of text is written to sdk_ at once, which is why CanLeave and IsValid can check
    // sdk_ without reading the controls.
    connect(*row.Edit, &QLineEdit::textChanged, this, [this] {
      if (showing_) return;
      SaveToSdk(sdk_);
      Changed();
    });
    ++at;
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(at, 1);

  // Connected after the entries were added, so filling the combo does not trigger it. Unlike the
  // edits it also calls UpdateControls, because the version decides whether the device can be
  // entered.
  connect(VersionCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    SaveToSdk(sdk_);
    UpdateControls();
    Changed();
  });
  connect(DetectButton, &QPushButton::clicked, this, [this] { Detect(); });
  connect(ClearButton, &QPushButton::clicked, this, [this] { Clear(); });
  connect(PreprocessorButton, &QPushButton::clicked, this, [this] { PreprocessorButtonClick(); });
  connect(IncludeDirButton, &QPushButton::clicked, this, [this] { IncludeDirButtonClick(); });
  connect(ResourceCompilerButton, &QPushButton::clicked, this, [this] { ResourceCompilerButtonClick(); });
  connect(EmulatorButton, &QPushButton::clicked, this, [this] { EmulatorButtonClick(); });
  connect(ApplicationDirButton, &QPushButton::clicked, this, [this] { ApplicationDirButtonClick(); });
  Retranslate();
  ShowSdk();
}

void TOptionsSymbianSdkFrame::Retranslate() {
  VersionLabel->setText(ToQString(SOptionsSdkVersion));
  const ResourceString* versions[] = {&SOptionsSdkVersion60, &SOptionsSdkVersion61, &SOptionsSdkVersion70};
  // Changing the texts in place keeps the selected version, which clearing and refilling the list
  // would lose.
  for (int i = 0; i < 3; ++i) VersionCombo->setItemText(i, ToQString(*versions[i]));
  DetectButton->setText(ToQString(SOptionsSdkDetect));
  ClearButton->setText(ToQString(SOptionsSdkClear));
  PreprocessorLabel->setText(ToQString(SOptionsSdkPreprocessor));
  IncludeDirLabel->setText(ToQString(SOptionsSdkIncludeDir));
  ResourceCompilerLabel->setText(ToQString(SOptionsSdkResourceCompiler));
  DeviceLabel->setText(ToQString(SOptionsSdkDevice));
  EmulatorLabel->setText(ToQString(SOptionsSdkEmulator));
  ApplicationDirLabel->setText(ToQString(SOptionsSdkApplicationDir));
}

void TOptionsSymbianSdkFrame::ShowSdk() {
  // Without this flag the first control to change would run SaveToSdk and copy the old texts of
  // the remaining edits over the values in sdk_ that are still to be shown.
  showing_ = true;
  // A version outside the list is shown as the nearest entry: 5 selects index 2 and -1 selects
  // index 0. sdk_ keeps its own number until the controls are next saved.
  VersionCombo->setCurrentIndex(std::clamp(sdk_.Version, 0, 2));
  PreprocessorEdit->setText(Utf8ToQString(sdk_.Preprocessor));
  IncludeDirEdit->setText(Utf8ToQString(sdk_.IncludeDir));
  ResourceCompilerEdit->setText(Utf8ToQString(sdk_.ResourceCompiler));
  DeviceEdit->setText(ToQString(sdk_.Device));
  EmulatorEdit->setText(Utf8ToQString(sdk_.Emulator));
  ApplicationDirEdit->setText(Utf8ToQString(sdk_.ApplicationDir));
  showing_ = false;
  // Needed here because the version handler returned early while showing_ was set.
  UpdateControls();
}

void TOptionsSymbianSdkFrame::LoadFromSdk(const TSymbianSdk& sdk) {
  sdk_.Assign(sdk);
  ShowSdk();
}

// The name has no control, so it is taken from sdk_. The page often passes sdk_ itself, and the
// name is then simply assigned to itself.
void TOptionsSymbianSdkFrame::SaveToSdk(TSymbianSdk& sdk) const {
  sdk.Name = sdk_.Name;
  sdk.Version = VersionCombo->currentIndex();
  sdk.Preprocessor = QStringToUtf8(PreprocessorEdit->text());
  sdk.IncludeDir = QStringToUtf8(IncludeDirEdit->text());
  sdk.ResourceCompiler = QStringToUtf8(ResourceCompilerEdit->text());
  sdk.Device = FromQString(DeviceEdit->text());
  sdk.Emulator = QStringToUtf8(EmulatorEdit->text());
  sdk.ApplicationDir = QStringToUtf8(ApplicationDirEdit->text());
}

void TOptionsSymbianSdkFrame::SetSdkName(const WideString& name) {
  sdk_.Name = name;
  ShowSdk();
}

// Only the third version (index 2) uses a device. For the others the edit is disabled but keeps
// its text, and SaveToSdk still stores it.
void TOptionsSymbianSdkFrame::UpdateControls() {
  const bool device = VersionCombo->currentIndex() == 2;
  DeviceLabel->setEnabled(device);
  DeviceEdit->setEnabled(device);
}

void TOptionsSymbianSdkFrame::Detect() {
  const int version = VersionCombo->currentIndex();
  std::unique_ptr<TSymbianSdk> found = TSymbianSdk::CreateForVersion(version);
  // The name is replaced whatever was found, unlike the edits, which fill() leaves alone when the
  // value is empty.
  sdk_.Name = found->Name;
  showing_ = true;
  auto fill = [](QLineEdit* edit, const QString& value) {
    if (!value.isEmpty()) edit->setText(value);
  };
  fill(PreprocessorEdit, Utf8ToQString(found->Preprocessor));
  fill(IncludeDirEdit, Utf8ToQString(found->IncludeDir));
  fill(ResourceCompilerEdit, Utf8ToQString(found->ResourceCompiler));
  fill(DeviceEdit, ToQString(found->Device));
  fill(EmulatorEdit, Utf8ToQString(found->Emulator));
  fill(ApplicationDirEdit, Utf8ToQString(found->ApplicationDir));
  // The edits were filled with their handlers held back, so a single save and a single Changed
  // call cover them all.
  showing_ = false;
  SaveToSdk(sdk_);
  UpdateControls();
  Changed();
}

void TOptionsSymbianSdkFrame::Clear() {
  // Has to be cleared in sdk_ itself, since SaveToSdk below takes the name from there.
  sdk_.Name.clear();
  showing_ = true;
  for (QLineEdit* edit :
       {PreprocessorEdit, IncludeDirEdit, ResourceCompilerEdit, DeviceEdit, EmulatorEdit, ApplicationDirEdit})
    edit->clear();
  showing_ = false;
  SaveToSdk(sdk_);
  Changed();
}

// No save is needed here: a new text in the edit reaches sdk_ through its textChanged handler. The
// other browse buttons rely on the same path.
void TOptionsSymbianSdkFrame::PreprocessorButtonClick() {
  BrowseExecutableInto(LoadResString(SOptionsSdkPreprocessorTitle), LoadResString(SOptionsSdkExecutableFilter),
                       PreprocessorEdit, this);
}

void TOptionsSymbianSdkFrame::ResourceCompilerButtonClick() {
  BrowseExecutableInto(LoadResString(SOptionsSdkResourceCompilerTitle), LoadResString(SOptionsSdkExecutableFilter),
                       ResourceCompilerEdit, this);
}

void TOptionsSymbianSdkFrame::EmulatorButtonClick() {
  BrowseExecutableInto(LoadResString(SOptionsSdkEmulatorTitle), LoadResString(SOptionsSdkExecutableFilter),
                       EmulatorEdit, this);
}

void TOptionsSymbianSdkFrame::IncludeDirButtonClick() {
  std::string folder;
  // An empty result leaves the edit as it was, so a cancelled dialog does not wipe the folder.
  if (!BrowseDirectory(QStringToUtf8(IncludeDirEdit->text()), LoadResString(SOptionsSdkIncludeDirTitle), folder)
           .empty())
    IncludeDirEdit->setText(Utf8ToQString(folder));
}

void TOptionsSymbianSdkFrame::ApplicationDirButtonClick() {
  std::string folder;
  if (!BrowseDirectory(QStringToUtf8(ApplicationDirEdit->text()), LoadResString(SOptionsSdkApplicationDirTitle),
                       folder)
           .empty())
    ApplicationDirEdit->setText(Utf8ToQString(folder));
}

// Returns false in every case, so CanLeave can return its result directly. A missing node, or one
// that is in no tree, only skips the selection.
bool TOptionsSymbianSdkFrame::Refuse(QTreeWidgetItem* node, QLineEdit* edit, const ResourceString& reason) {
  if (node && node->treeWidget()) node->treeWidget()->setCurrentItem(node);
  edit->setFocus();
  UserInterface().ShowInformation(LoadResString(reason));
  return false;
}

// Stops at the first failed check, so the user gets one message at a time, the preprocessor before
// the include folder. The remaining fields do not keep the user on the page.
bool TOptionsSymbianSdkFrame::CanLeave(QTreeWidgetItem* node) {
  if (!TOptionsFrame::CanLeave(node)) return false;
  if (!sdk_.HasPreprocessor()) return Refuse(node, PreprocessorEdit, SOptionsSdkNeedsPreprocessor);
  if (!sdk_.HasIncludeDir()) return Refuse(node, IncludeDirEdit, SOptionsSdkNeedsIncludeDir);
  return true;
}

void TOptionsSymbianSdkFrame::LoadOptions(TOptions& options) {
  TSymbianSdks& sdks = options.Symbian.Sdks;
  // Tag has to be an existing position: with two SDKs, Tag 2 takes the other branch and starts
  // empty.
  if (!StartsEmpty && Tag >= 0 && Tag < sdks.Count()) {
    sdk_.Assign(*sdks.GetSdk(Tag));
  } else {
    // The name is saved around the reset so that one given earlier through SetSdkName survives the
    // load.
    const WideString name = sdk_.Name;
    TSymbianSdk empty;
    sdk_.Assign(empty);
    sdk_.Name = name;
  }
  ShowSdk();
}

void TOptionsSymbianSdkFrame::SaveOptions(TOptions& options) {
  TSymbianSdks& sdks = options.Symbian.Sdks;
  // A negative Tag stands for no position and saves nothing. Otherwise the list grows until Tag
  // exists: with Tag 2 and an empty list three SDKs are added, and the first two stay blank unless
  // something else fills them.
  if (Tag < 0) return;
  while (sdks.Count() <= Tag) sdks.Add(std::make_unique<TSymbianSdk>());
  // Refreshes sdk_ from the controls before it is copied into the list.
  SaveToSdk(sdk_);
  sdks.GetSdk(Tag)->Assign(sdk_);
}

}  // namespace gs
