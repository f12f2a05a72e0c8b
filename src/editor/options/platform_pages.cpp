/*
 * Moves the form platforms' settings between TOptions and Qt widgets, one page per group of
 * settings. LoadOptions fills a page's widgets and SaveOptions writes them back, so clicks and
 * defaults on the switch, font, keyword and tool pages stay on the page until it is saved. The
 * mapping pages find their section by platform number through SectionOf and hand the work to an
 * embedded frame, which needs its options and reference list before its rows. Prompts for fonts,
 * keywords and keyword files go through replaceable function members that the constructors fill
 * with real dialogs. At the end stands a name-to-factory registry through which other code adds
 * its pages.
 */
#include "editor/options/platform_pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

#include "editor/forms/forms_strings.h"
#include "editor/forms/mapping_dialogs.h"
#include "editor/forms/mapping_frames.h"
#include "editor/options/options_dialog_strings.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/component_mapping.h"
#include "project/options/rad_options.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Returns a reference into the given options, so an assignment through it changes them directly. A
// platform without a section raises an exception carrying its number instead of passing a null
// pointer on to the pages.
TRadOptions& SectionOf(TOptions& options, TRadPlatform platform) {
  TRadOptions* section = options.GetRadOptions(platform);
  if (!section) throw Exception(SOptionsSectionMissing, {static_cast<int>(platform)});
  return *section;
}

// The parent owns the button, as usual in Qt. The object name tells the buttons apart, since their
// visible text is the same.
QPushButton* BrowseButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(25);
  return button;
}

}  // namespace

// --- The string value dialog ----------------------------------------------------------

TStringValueDialog::TStringValueDialog(QWidget* parent) : TValueDialog(parent) {
  setObjectName(QStringLiteral("StringValueDialog"));
}

WideString TStringValueDialog::GetValue() const { return FromQString(ValueEdit()->text()); }
void TStringValueDialog::SetValue(const WideString& value) { ValueEdit()->setText(ToQString(value)); }

// Stores the default without touching the edit; the text changes only when SetDefaults runs. The
// button is enabled here because from now on there is a value to restore.
void TStringValueDialog::SetDefaultValue(const WideString& value) {
  default_ = value;
  DefaultButton()->setEnabled(true);
}

// Goes through SetValue, so GetValue returns the default afterwards. Without an earlier
// SetDefaultValue this empties the edit.
void TStringValueDialog::SetDefaults() { SetValue(default_); }

// --- Automatic mapping ------------------------------------------------------------------

TOptionsRadOptionsFrame::TOptionsRadOptionsFrame(TRadPlatform platform, QWidget* parent)
    : TOptionsFrame(parent), platform_(platform) {
  setObjectName(QStringLiteral("OptionsRadOptionsFrame"));
  auto* layout = new QVBoxLayout(this);
  autoMapGroup_ = new QGroupBox(this);
  auto* inner = new QVBoxLayout(autoMapGroup_);
  AutoMapCheckBox = new QCheckBox(autoMapGroup_);
  AutoMapCheckBox->setObjectName(QStringLiteral("AutoMapCheckBox"));
  inner->addWidget(AutoMapCheckBox);
  layout->addWidget(autoMapGroup_);
  layout->addStretch(1);
  // The qualified name makes plain which version runs: a derived override cannot be reached while
  // the base is being constructed. TOptionsVclOptionsFrame therefore calls its own Retranslate at
  // the end of its constructor.
  TOptionsRadOptionsFrame::Retranslate();
}

void TOptionsRadOptionsFrame::Retranslate() {
  autoMapGroup_->setTitle(ToQString(SOptionsComponentMappingsGroup));
  AutoMapCheckBox->setText(ToQString(SOptionsAutoMap));
}

void TOptionsRadOptionsFrame::LoadOptions(TOptions& options) {
  AutoMapCheckBox->setChecked(SectionOf(options, platform_).Mappings().AutoMap);
}

void TOptionsRadOptionsFrame::SaveOptions(TOptions& options) {
  SectionOf(options, platform_).Mappings().AutoMap = AutoMapCheckBox->isChecked();
}

// Changes the check box only; the options keep their old value until SaveOptions.
void TOptionsRadOptionsFrame::SetDefaults() { AutoMapCheckBox->setChecked(true); }

TOptionsNetOptionsFrame::TOptionsNetOptionsFrame(QWidget* parent) : TOptionsRadOptionsFrame(rpNet, parent) {
  // Replaces the object name set by the base constructor, which has already run. The page
  // otherwise uses the base as it is, with the .NET section.
  setObjectName(QStringLiteral("OptionsNetOptionsFrame"));
}

TOptionsVclOptionsFrame::TOptionsVclOptionsFrame(QWidget* parent) : TOptionsRadOptionsFrame(rpVcl, parent) {
  setObjectName(QStringLiteral("OptionsVclOptionsFrame"));
  fixedGroup_ = new QGroupBox(this);
  auto* grid = new QGridLayout(fixedGroup_);
  FixedFontListBox = new QListWidget(fixedGroup_);
  FixedFontListBox->setObjectName(QStringLiteral("FixedFontListBox"));
  grid->addWidget(FixedFontListBox, 0, 0, 4, 1);
  // Pointers to the members let one loop create the buttons. The index ties together the member,
  // its object name and its grid row, so both arrays must keep the same order.
  QPushButton** buttons[] = {&FixedFontAddButton, &FixedFontEditButton, &FixedFontRemoveButton};
  const char* names[] = {"FixedFontAddButton", "FixedFontEditButton", "FixedFontRemoveButton"};
  for (int i = 0; i < 3; ++i) {
    *buttons[i] = new QPushButton(fixedGroup_);
    (*buttons[i])->setObjectName(QString::fromLatin1(names[i]));
    grid->addWidget(*buttons[i], i, 1);
  }
  // The buttons take rows 0 to 2 while the list spans rows 0 to 3. Giving the spare height to the
  // empty row 3 keeps the buttons together at the top.
  grid->setRowStretch(3, 1);
  // Below the switch, in place of the base's stretch.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // The base layout holds the switch group at index 0 and its stretch at 1. Inserting at 1 puts
  // the font group between them and moves the stretch to 2, so this depends on the order in which
  // the base constructor adds its items.
  layout->insertWidget(1, fixedGroup_, 1);
  // The value is both input and output: it fills the dialog first and is overwritten only on
  // acceptance, so a cancelled dialog leaves the caller's string alone.
  AskFontName = [this](const WideString& caption, WideString& value) {
    TStringValueDialog dialog(this);
    dialog.setWindowTitle(ToQString(caption));
    dialog.SetValue(value);
    if (ExecModal(dialog) != QDialog::Accepted) return false;
    value = dialog.GetValue();
    return true;
  };
  connect(FixedFontAddButton, &QPushButton::clicked, this, [this] { FixedFontAddButtonClick(); });
  connect(FixedFontEditButton, &QPushButton::clicked, this, [this] { FixedFontEditButtonClick(); });
  connect(FixedFontRemoveButton, &QPushButton::clicked, this, [this] { FixedFontRemoveButtonClick(); });
  connect(FixedFontListBox, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  TOptionsVclOptionsFrame::Retranslate();
  // No row has been selected yet, so no signal has set the buttons; this call disables Edit and
  // Remove from the start.
  UpdateControls();
}

// Does not call the base version, because the VCL page words the inherited group and check box
// differently.
void TOptionsVclOptionsFrame::Retranslate() {
  autoMapGroup_->setTitle(ToQString(SOptionsOptionsGroup));
  AutoMapCheckBox->setText(ToQString(SOptionsUseAutomaticMappings));
  fixedGroup_->setTitle(ToQString(SOptionsFixedCharsetFontsGroup));
  FixedFontAddButton->setText(ToQString(SOptionsFixedFontAdd));
  FixedFontEditButton->setText(ToQString(SOptionsFixedFontEdit));
  FixedFontRemoveButton->setText(ToQString(SOptionsFixedFontRemove));
}

// Replaces the whole list and selects the first font, or nothing when there is none. The closing
// UpdateControls is needed because currentRowChanged fires only on a change: an empty list filled
// with no fonts stays at row -1 and sends no signal.
void TOptionsVclOptionsFrame::FillFonts(const std::vector<WideString>& fonts) {
  FixedFontListBox->clear();
  for (const WideString& font : fonts) FixedFontListBox->addItem(ToQString(font));
  FixedFontListBox->setCurrentRow(fonts.empty() ? -1 : 0);
  UpdateControls();
}

void TOptionsVclOptionsFrame::LoadOptions(TOptions& options) {
  TOptionsRadOptionsFrame::LoadOptions(options);
  FillFonts(options.Vcl.FixedCharsetFonts);
}

// Rebuilds the vector from the rows in display order, so removed fonts disappear from the options
// and edited ones keep their place.
void TOptionsVclOptionsFrame::SaveOptions(TOptions& options) {
  TOptionsRadOptionsFrame::SaveOptions(options);
  std::vector<WideString> fonts;
  for (int i = 0; i < FixedFontListBox->count(); ++i) fonts.push_back(FromQString(FixedFontListBox->item(i)->text()));
  options.Vcl.FixedCharsetFonts = fonts;
}

// Replaces the user's fonts without asking, unlike the keyword page, which puts a question first.
void TOptionsVclOptionsFrame::SetDefaults() {
  TOptionsRadOptionsFrame::SetDefaults();
  FillFonts(TVclOptions::DefaultFixedCharsetFonts());
}

// Qt reports row -1 when nothing is current, and Edit and Remove need a row to work on. Add needs
// none and is left alone.
void TOptionsVclOptionsFrame::UpdateControls() {
  const bool selected = FixedFontListBox->currentRow() >= 0;
  FixedFontEditButton->setEnabled(selected);
  FixedFontRemoveButton->setEnabled(selected);
}

// The first test guards against an empty function member, whose call would throw. The prompt
// starts with an empty name, and a new font goes to the end and becomes the current row.
void TOptionsVclOptionsFrame::FixedFontAddButtonClick() {
  WideString name;
  if (!AskFontName || !AskFontName(LoadResString(SOptionsAddFontCaption), name)) return;
  // Empty names and duplicates are kept as typed.
  FixedFontListBox->addItem(ToQString(name));
  FixedFontListBox->setCurrentRow(FixedFontListBox->count() - 1);
  UpdateControls();
}

// Works on a copy of the text, so cancelling changes nothing. The row stays where it is and
// remains current, so the buttons need no update.
void TOptionsVclOptionsFrame::FixedFontEditButtonClick() {
  QListWidgetItem* item = FixedFontListBox->currentItem();
  if (!item) return;
  WideString name = FromQString(item->text());
  if (!AskFontName || !AskFontName(LoadResString(SOptionsEditFontCaption), name)) return;
  item->setText(ToQString(name));
}

void TOptionsVclOptionsFrame::FixedFontRemoveButtonClick() {
  const int row = FixedFontListBox->currentRow();
  if (row < 0) return;
  // takeItem hands ownership of the item to the caller, so it has to be deleted here.
  delete FixedFontListBox->takeItem(row);
  const int count = FixedFontListBox->count();
  // Keeps the selection at the same position, or on the new last row. With three fonts, removing
  // row 1 leaves two and selects row 1, the former row 2; removing row 2 selects row 1. Removing
  // the only font gives -1.
  FixedFontListBox->setCurrentRow(count == 0 ? -1 : (row < count ? row : count - 1));
  UpdateControls();
}

// --- Components ------------------------------------------------------------------------

TOptionsComponentsFrame::TOptionsComponentsFrame(TRadPlatform platform, QWidget* parent)
    : TOptionsFrame(parent), platform_(platform) {
  // Indexed by the enum value, which starts at 1, hence the empty first entry: rpVb is 3 and gives
  // OptionsVbComponentsFrame. A change to the TRadPlatform numbers must be matched here.
  const char* names[] = {"", "OptionsVclComponentsFrame", "OptionsNetComponentsFrame", "OptionsVbComponentsFrame",
                         "OptionsWindowsComponentsFrame", "OptionsXliffComponentsFrame"};
  setObjectName(QString::fromLatin1(names[platform]));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TMapComponentsFrame(this);
  layout->addWidget(frame_);
}

// Takes both the current mappings and the built-in defaults from the same section, so the frame
// compares like with like. LoadFrom comes last, once the frame has its options and reference.
void TOptionsComponentsFrame::LoadOptions(TOptions& options) {
  TRadOptions& section = SectionOf(options, platform_);
  frame_->SetOptions(&section);
  frame_->SetReference(&section.DefaultMappings().Components);
  frame_->LoadFrom(section.Mappings().Components);
}

void TOptionsComponentsFrame::SaveOptions(TOptions& options) {
  frame_->SaveTo(SectionOf(options, platform_).Mappings().Components);
}

void TOptionsComponentsFrame::SetDefaults() { frame_->SetDefaults(); }
void TOptionsComponentsFrame::UpdateControls() { frame_->UpdateControls(); }

// --- Keywords -------------------------------------------------------------------------

TKeywordMappingsFrame::TKeywordMappingsFrame(QWidget* parent)
    : TGsFrame(parent), rows_(std::make_unique<TMapKeywords>()) {
  setObjectName(QStringLiteral("MapKeywordsFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("ListView"));
  List->setRootIsDecorated(false);
  List->setColumnCount(2);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(List, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton** all[] = {&AddButton, &EditButton, &RemoveButton, &ExportButton, &ImportButton};
  const char* names[] = {"AddButton", "EditButton", "RemoveButton", "ExportButton", "ImportButton"};
  for (int i = 0; i < 5; ++i) {
    *all[i] = new QPushButton(this);
    (*all[i])->setObjectName(QString::fromLatin1(names[i]));
    buttons->addWidget(*all[i]);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // Add passes an empty custom keyword; Edit the selected one, with its
  // built-in entry (when there is one) as what Default restores.
  AskKeyword = [this](std::string& name, std::string& componentClass, bool custom) {
    TMapKeywordDialog dialog(this);
    // The lambda captures the frame, not the pointers, so options_ and reference_ are read when
    // the dialog opens. Setting them after construction therefore works.
    dialog.SetOptions(options_);
    if (reference_ && !name.empty()) dialog.SetReference(reference_->Find(name));
    TMapKeyword entry;
    entry.Name = name;
    entry.ComponentClass = componentClass;
    // Uses the same numbering as FillList, where 2 means an entry the reference lacks.
    entry.State = custom ? 2 : 0;
    dialog.LoadFrom(entry);
    // An empty name also tells Add from Edit here, and above it skips the reference lookup.
    dialog.setWindowTitle(ToQString(name.empty() ? SMapAddKeywordCaption : SMapEditKeywordCaption));
    if (dialog.ShowModal() != mrOk) return false;
    dialog.SaveTo(entry);
    name = entry.Name;
    componentClass = entry.ComponentClass;
    return true;
  };
  AskExportFile = [this] {
    std::string chosen;
    BrowseSaveFile(WideString(), LoadResString(SOptionsKeywordsFilter), "xml", chosen, this, 1, std::string(),
                   "Keywords.xml");
    return chosen;
  };
  AskImportFile = [this] {
    std::string chosen;
    // A cancelled dialog gives an empty string whatever chosen holds, and ImportButtonClick stops
    // on an empty name.
    if (!BrowseOpenFile(WideString(), LoadResString(SOptionsKeywordsFilter), chosen, this)) return std::string();
    return chosen;
  };
  connect(List, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  // A double click does not pass through the Edit button, so its enabled state is no protection;
  // EditButtonClick checks the row and the function member itself.
  connect(List, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
  Retranslate();
  UpdateControls();
}

// Defined here, where TMapKeywords is complete. The header only forward-declares it, and the
// unique_ptr could not delete it from there.
TKeywordMappingsFrame::~TKeywordMappingsFrame() = default;

void TKeywordMappingsFrame::Retranslate() {
  List->setHeaderLabels({ToQString(SOptionsKeywordTailColumn), ToQString(SMapComponentColumn)});
  AddButton->setText(ToQString(SMapAddButton));
  EditButton->setText(ToQString(SMapEditButton));
  RemoveButton->setText(ToQString(SMapRemoveButton));
  ExportButton->setText(ToQString(SMapExportButton));
  ImportButton->setText(ToQString(SMapImportButton));
}

int TKeywordMappingsFrame::RowCount() const { return rows_->Count(); }

// Rebuilds the tree from rows_, one item per entry in the same order. Edit and Remove rely on
// this, as they use the tree index directly as the index into rows_; sorting the tree alone would
// make them hit the wrong entry.
void TKeywordMappingsFrame::FillList() {
  // Must be read before clear, which destroys the items. It is -1 when nothing is current.
  const int current = List->indexOfTopLevelItem(List->currentItem());
  List->clear();
  for (int i = 0; i < rows_->Count(); ++i) {
    TMapKeyword& keyword = *rows_->Get(i);
    // 0 as the reference has it, 1 changed, 2 not in the reference.
    const TMapKeyword* reference = reference_ ? reference_->Find(keyword.Name) : nullptr;
    // If the reference maps a name to class A, a row with A gets 0 and a row with B gets 1; a name
    // the reference lacks gets 2. With no reference set, the rows all get 2.
    keyword.State = !reference ? 2 : (reference->ComponentClass == keyword.ComponentClass ? 0 : 1);
    auto* row = new QTreeWidgetItem(List);
    row->setText(0, Utf8ToQString(keyword.Name));
    row->setText(1, ToQString(keyword.GetComponentName()));
  }
  // Returns to the earlier position within the new bounds: after deleting row 4 of five, clamp(4,
  // 0, 3) gives 3, and -1 becomes 0. The count test is required, since clamp needs an upper bound
  // no lower than 0.
  if (List->topLevelItemCount() > 0)
    List->setCurrentItem(List->topLevelItem(std::clamp(current, 0, List->topLevelItemCount() - 1)));
  UpdateControls();
}

// Clearing the current item first keeps FillList from carrying over a position from the previous
// list; a fresh list opens on its first row.
void TKeywordMappingsFrame::LoadFrom(const TMapKeywords& list) {
  rows_->Assign(list);
  List->setCurrentItem(nullptr);
  FillList();
  if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
}

void TKeywordMappingsFrame::SaveTo(TMapKeywords& list) const {
  // The list's own check of names before the list changes.
  TMapKeywords checked;
  // Adds deep copies one at a time, so a name clash comes up while only the temporary list is
  // being built. EditButtonClick does not compare a new name with the other rows, so renaming one
  // row to another's name is first noticed here.
  for (int i = 0; i < rows_->Count(); ++i) {
    auto copy = std::make_unique<TMapKeyword>();
    copy->Assign(*rows_->Get(i));
    checked.AddItem(std::move(copy));
  }
  list.Assign(checked);
}

// Without a reference there is nothing to restore, so the question is not asked. After a yes the
// whole working list is replaced, including the user's own entries.
void TKeywordMappingsFrame::SetDefaults() {
  if (!reference_) return;
  if (!UserInterface().AskYesNo(LoadResString(SMapDefaultsQuestion), {})) return;
  LoadFrom(*reference_);
}

void TKeywordMappingsFrame::UpdateControls() {
  const bool selected = List->currentItem() != nullptr;
  // Add and Edit depend on the prompt being set. Code that replaces or clears AskKeyword should
  // call UpdateControls afterwards, because assigning the member sends no signal.
  AddButton->setEnabled(static_cast<bool>(AskKeyword));
  EditButton->setEnabled(selected && static_cast<bool>(AskKeyword));
  RemoveButton->setEnabled(selected);
  ExportButton->setEnabled(rows_->Count() > 0);
}

void TKeywordMappingsFrame::AddButtonClick() {
  std::string name, componentClass;
  if (!AskKeyword || !AskKeyword(name, componentClass, true)) return;
  // Checked after the dialog closes, so a name already in the list shows the error and drops the
  // entry; the existing row keeps its class.
  if (rows_->Find(name)) {
    UserInterface().ShowError(Format(SOptionsKeywordExists, {Utf8ToWide(name)}));
    return;
  }
  rows_->AddNew(name, componentClass);
  FillList();
  // FillList restores the old position, so the new entry, appended as the last row, has to be
  // selected after it.
  List->setCurrentItem(List->topLevelItem(rows_->Count() - 1));
  Changed();
}

void TKeywordMappingsFrame::EditButtonClick() {
  const int row = List->indexOfTopLevelItem(List->currentItem());
  if (row < 0 || !AskKeyword) return;
  // A reference into rows_, so the assignments below change the working list itself. The dialog
  // gets copies, and a cancelled edit leaves the entry as it was.
  TMapKeyword& keyword = *rows_->Get(row);
  std::string name = keyword.Name, componentClass = keyword.ComponentClass;
  if (!AskKeyword(name, componentClass, keyword.IsCustom())) return;
  keyword.Name = name;
  keyword.ComponentClass = componentClass;
  FillList();
  Changed();
}

void TKeywordMappingsFrame::RemoveButtonClick() {
  const int row = List->indexOfTopLevelItem(List->currentItem());
  if (row < 0) return;
  if (!UserInterface().AskYesNo(LoadResString(SMapRemoveQuestion), {})) return;
  rows_->Delete(row);
  // The refill keeps the index, so the entry after the deleted one becomes current, or the new
  // last one if the deleted row was last.
  FillList();
  Changed();
}

void TKeywordMappingsFrame::ExportButtonClick() {
  const std::string fileName = AskExportFile ? AskExportFile() : std::string();
  if (fileName.empty()) return;
  // Clears the reference held by rows_ itself, not the frame's reference_, so FillList can still
  // compare the rows after an export.
  rows_->SetReference(nullptr);
  rows_->SaveToFile(fileName);
}

void TKeywordMappingsFrame::ImportButtonClick() {
  const std::string fileName = AskImportFile ? AskImportFile() : std::string();
  if (fileName.empty()) return;
  // The file goes into a list of its own, so an exception while reading leaves rows_ and the tree
  // unchanged.
  TMapKeywords read;
  read.LoadFromFile(fileName);
  // Entries of a name the list has replace it; the others are appended.
  for (int i = 0; i < read.Count(); ++i) {
    // The lookup sees entries appended earlier in this loop. If the file gave one new name twice,
    // first with class A and then with B, the first would be appended and the second would change
    // it to B.
    const TMapKeyword& entry = *read.Get(i);
    if (TMapKeyword* own = rows_->Find(entry.Name))
      own->ComponentClass = entry.ComponentClass;
    else
      rows_->AddNew(entry.Name, entry.ComponentClass);
  }
  FillList();
  Changed();
}

TOptionsKeywordsFrame::TOptionsKeywordsFrame(TRadPlatform platform, QWidget* parent)
    : TOptionsFrame(parent), platform_(platform) {
  // Indexed like the names of the component pages. The entries for rpWindows and rpXliff are
  // empty, so a frame made for either gets an empty object name.
  const char* names[] = {"", "OptionsVclKeywordsFrame", "OptionsNetKeywordsFrame", "OptionsVbKeywordsFrame", "", ""};
  setObjectName(QString::fromLatin1(names[platform]));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TKeywordMappingsFrame(this);
  layout->addWidget(frame_);
}

// The frame keeps the section and the reference as plain pointers, so the options object must live
// as long as the frame may use them. The reference goes in before LoadFrom because FillList
// compares the rows with it; set later, the states would stay wrong until the next refill.
void TOptionsKeywordsFrame::LoadOptions(TOptions& options) {
  TRadOptions& section = SectionOf(options, platform_);
  frame_->SetOptions(&section);
  frame_->SetReference(&section.DefaultMappings().Keywords);
  frame_->LoadFrom(section.Mappings().Keywords);
}

void TOptionsKeywordsFrame::SaveOptions(TOptions& options) {
  frame_->SaveTo(SectionOf(options, platform_).Mappings().Keywords);
}

void TOptionsKeywordsFrame::SetDefaults() { frame_->SetDefaults(); }
void TOptionsKeywordsFrame::UpdateControls() { frame_->UpdateControls(); }

// --- Tools ---------------------------------------------------------------------------

TOptionsNetToolsFrame::TOptionsNetToolsFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsNetToolsFrame"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  QLineEdit** edits[] = {&AlEdit, &ResgenEdit, &CfResgenEdit};
  QPushButton** buttons[] = {&AlButton, &ResgenButton, &CfResgenButton};
  const char* editNames[] = {"AlEdit", "ResgenEdit", "CfResgenEdit"};
  const char* buttonNames[] = {"AlButton", "ResgenButton", "CfResgenButton"};
  const ResourceString* titles[] = {&SOptionsAlTitle, &SOptionsResgenTitle, &SOptionsCfResgenTitle};
  // Each tool takes two grid rows: the label across both columns in row 2i, then the edit and its
  // button in row 2i + 1. The third tool, i = 2, uses rows 4 and 5. The arrays above must keep the
  // same order.
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(this);
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QString::fromLatin1(editNames[i]));
    labels_[i]->setBuddy(*edits[i]);
    *buttons[i] = BrowseButton(this, buttonNames[i]);
    grid->addWidget(labels_[i], 2 * i, 0, 1, 2);
    grid->addWidget(*edits[i], 2 * i + 1, 0);
    grid->addWidget(*buttons[i], 2 * i + 1, 1);
    // The click handler runs long after the loop and its local arrays are gone, so it captures
    // these two pointers by value. The title text is looked up at the click.
    QLineEdit* edit = *edits[i];
    const ResourceString* title = titles[i];
    connect(*buttons[i], &QPushButton::clicked, this, [this, edit, title] { BrowseExecutableFile(LoadResString(*title), edit, this); });
  }
  layout->addLayout(grid);
  layout->addStretch(1);
  Retranslate();
}

// The indexes follow the order of the edits array in the constructor; reordering one without the
// other would put labels over the wrong edits.
void TOptionsNetToolsFrame::Retranslate() {
  labels_[0]->setText(ToQString(SOptionsAlLabel));
  labels_[1]->setText(ToQString(SOptionsResgenLabel));
  labels_[2]->setText(ToQString(SOptionsCfResgenLabel));
}

void TOptionsNetToolsFrame::LoadOptions(TOptions& options) {
  AlEdit->setText(Utf8ToQString(options.Net.AlPath));
  ResgenEdit->setText(Utf8ToQString(options.Net.ResGenPath));
  CfResgenEdit->setText(Utf8ToQString(options.Net.CfResGenPath));
}

// Stores the paths as typed, with no check that the files exist.
void TOptionsNetToolsFrame::SaveOptions(TOptions& options) {
  options.Net.AlPath = QStringToUtf8(AlEdit->text());
  options.Net.ResGenPath = QStringToUtf8(ResgenEdit->text());
  options.Net.CfResGenPath = QStringToUtf8(CfResgenEdit->text());
}

// Detection fills a temporary TNetOptions from the registry store, and only the edits receive the
// result. The user can therefore look at the paths before SaveOptions stores them.
void TOptionsNetToolsFrame::SetDefaults() {
  TNetOptions detected;
  detected.DetectToolPaths(DefaultRegistryStore());
  AlEdit->setText(Utf8ToQString(detected.AlPath));
  ResgenEdit->setText(Utf8ToQString(detected.ResGenPath));
  CfResgenEdit->setText(Utf8ToQString(detected.CfResGenPath));
}

TOptionsVbToolsFrame::TOptionsVbToolsFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsVbToolsFrame"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  QLineEdit** edits[] = {&VbEdit, &EvbEdit};
  QPushButton** buttons[] = {&VbButton, &EvbButton};
  const char* editNames[] = {"VbEdit", "EvbEdit"};
  const char* buttonNames[] = {"VbButton", "EvbButton"};
  const ResourceString* titles[] = {&SOptionsVbTitle, &SOptionsEvbTitle};
  // Same layout as the .NET tools page: the second tool, i = 1, has its label in row 2 and its
  // edit and button in row 3.
  for (int i = 0; i < 2; ++i) {
    labels_[i] = new QLabel(this);
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QString::fromLatin1(editNames[i]));
    labels_[i]->setBuddy(*edits[i]);
    *buttons[i] = BrowseButton(this, buttonNames[i]);
    grid->addWidget(labels_[i], 2 * i, 0, 1, 2);
    grid->addWidget(*edits[i], 2 * i + 1, 0);
    grid->addWidget(*buttons[i], 2 * i + 1, 1);
    QLineEdit* edit = *edits[i];
    const ResourceString* title = titles[i];
    connect(*buttons[i], &QPushButton::clicked, this, [this, edit, title] { BrowseExecutableFile(LoadResString(*title), edit, this); });
  }
  layout->addLayout(grid);
  layout->addStretch(1);
  Retranslate();
}

void TOptionsVbToolsFrame::Retranslate() {
  labels_[0]->setText(ToQString(SOptionsVbLabel));
  labels_[1]->setText(ToQString(SOptionsEvbLabel));
}

void TOptionsVbToolsFrame::LoadOptions(TOptions& options) {
  VbEdit->setText(Utf8ToQString(options.Vb.VbPath));
  EvbEdit->setText(Utf8ToQString(options.Vb.EvbPath));
}

void TOptionsVbToolsFrame::SaveOptions(TOptions& options) {
  options.Vb.VbPath = QStringToUtf8(VbEdit->text());
  options.Vb.EvbPath = QStringToUtf8(EvbEdit->text());
}

// Only VbPath is taken from the detection; EvbEdit becomes empty.
void TOptionsVbToolsFrame::SetDefaults() {
  TVbOptions detected;
  detected.DetectToolPaths(DefaultRegistryStore());
  VbEdit->setText(Utf8ToQString(detected.VbPath));
  EvbEdit->clear();
}

// --- Pages of other parts ---------------------------------------------------------------

namespace {
// A function-local static is built on the first call, so registration works however early it
// comes, whatever the order in which static objects of other source files are set up.
std::map<std::string, TOptionsPageFactory>& OptionsPageRegistry() {
  static std::map<std::string, TOptionsPageFactory> registry;
  return registry;
}
}  // namespace

// Registering a name again replaces its earlier factory.
void RegisterOptionsPage(const std::string& name, TOptionsPageFactory factory) {
  OptionsPageRegistry()[name] = std::move(factory);
}

// Returns a copy of the factory, or an empty function for an unknown name. Callers must test the
// result, since calling an empty std::function throws.
TOptionsPageFactory FindOptionsPage(const std::string& name) {
  auto it = OptionsPageRegistry().find(name);
  return it == OptionsPageRegistry().end() ? TOptionsPageFactory() : it->second;
}

}  // namespace gs
