/*
 * Lets the user edit view fonts, option bits, column visibility and the grid filter through check
 * lists, radio buttons and edit fields. A frame or dialog copies values into its controls, the
 * user changes the controls, and a save or apply step copies them back; the free functions at the
 * end run that sequence and skip the write-back unless the dialog closes with mrOk. Check lists
 * are positional: the row number is the option bit, column index or enumeration value, so the fill
 * and read loops must agree on order. Constructors create items without captions and finish with
 * their own Retranslate, which supplies the texts and needs the widgets to exist.
 */
#include "editor/grid/grid_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/grid/grid_strings.h"
#include "editor/views/environment.h"
#include "foundation/text_renderers.h"
#include "project/document/document.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

QListWidget* MakeCheckList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// Constructing the item with the list as parent appends it, so the call order fixes the row
// numbers. The flags replace Qt's defaults, which leaves out dragging. A disabled item cannot be
// toggled by the user, but code can still change its tick through SetTicked.
QListWidgetItem* AddCheckItem(QListWidget* list, const QString& caption, bool checked, bool enabled = true) {
  auto* item = new QListWidgetItem(caption, list);
  Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
  if (enabled) flags |= Qt::ItemIsEnabled;
  item->setFlags(flags);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// The row must exist: item() returns null outside the list and the result is dereferenced at once.
bool IsTicked(const QListWidget* list, int row) { return list->item(row)->checkState() == Qt::Checked; }
void SetTicked(QListWidget* list, int row, bool ticked) {
  list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// A text as an integer; anything that is not one gives 0.
int TextToInteger(const QString& text) {
  bool ok = false;
  // Surrounding blanks are accepted, so " 25 " gives 25, while "25%", an empty text and a number
  // too large for int give 0.
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

// ---- the view-settings frames -----------------------------------------------------------------

TGridFontSettingsFrame::TGridFontSettingsFrame(QWidget* parent, WideString defaultFontName, int defaultFontSize)
    : TGsFrame(parent), defaultFontName_(std::move(defaultFontName)), defaultFontSize_(defaultFontSize) {
  // Derived frames append their own groups to this layout through Column(), so the font group
  // stays on top.
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  fontGroup_ = new QGroupBox(this);
  fontGroup_->setObjectName(QStringLiteral("FontGroupBox"));
  auto* fontLayout = new QVBoxLayout(fontGroup_);
  fontFrame_ = new TFontFrame(fontGroup_);
  fontFrame_->setObjectName(QStringLiteral("FontFrame"));
  // A view's font is a screen font of the Latin script: the installed
  // families are the names to choose from.
  fontFrame_->SetFont(TPurposeFont(fpDisplay, kScriptLatin));
  fontFrame_->SetRenderer(&StandardTextRenderer());
  // Connected after the initial font and renderer are set, so that setup does not reach Changed()
  // through this handler.
  fontFrame_->OnChange = [this](TGsFrame&) { Changed(); };
  fontLayout->addWidget(fontFrame_);
  column_->addWidget(fontGroup_);
  // The qualified name states which version runs: during construction a derived override is not
  // reachable, so the derived constructors call their own Retranslate once their widgets exist.
  TGridFontSettingsFrame::Retranslate();
}

// Remembers the requested name next to what the font frame can show. SaveFont needs both to tell
// an untouched substitute from a real choice, so loading has to come before saving.
void TGridFontSettingsFrame::LoadFont(const WideString& name, int size) {
  // A Windows name the system does not have shows as the family that
  // stands in for it; unless the user picks another, the name stays.
  loadedName_ = name;
  fontFrame_->SetFontName(name);
  // Reading the name back shows whether the frame took it; a different answer means the substitute
  // family has to be selected instead.
  if (fontFrame_->GetFontName() != name) fontFrame_->SetFontName(SubstituteFontFamily(name));
  fontFrame_->SetFontSize(size);
}

// Writes back the loaded name while the frame still shows its substitute or shows nothing. If A
// was loaded and B stands in for it, leaving B selected saves A, and picking C saves C. With no
// loaded name, the name in the frame is taken as it is.
void TGridFontSettingsFrame::SaveFont(WideString& name, int& size) const {
  name = fontFrame_->GetFontName();
  if (name.empty() || (!loadedName_.empty() && name == SubstituteFontFamily(loadedName_))) name = loadedName_;
  size = fontFrame_->GetFontSize();
}

// Going through LoadFont also replaces the remembered name, so a later save returns the default
// font's name and not that of the font loaded before.
void TGridFontSettingsFrame::SetDefaults() { LoadFont(defaultFontName_, defaultFontSize_); }

void TGridFontSettingsFrame::Retranslate() { SetCaption(fontGroup_, ToQString(SGridFontGroup)); }

// The default font comes from a default-constructed TGridSettings, so changing that type's initial
// values changes what SetDefaults restores here.
TOptionsEnvironmentGridFrame::TOptionsEnvironmentGridFrame(QWidget* parent)
    : TGridFontSettingsFrame(parent, TGridSettings{}.FontName, TGridSettings{}.FontSize) {
  setObjectName(QStringLiteral("OptionsEnvironmentGridFrame"));
  optionsGroup_ = new QGroupBox(this);
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroupBox"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup_);
  optionsList_ = MakeCheckList(optionsGroup_, "OptionsListBox");
  // Row i stands for option bit i. The rows are added before itemChanged is connected, so filling
  // the list does not count as a change.
  for (int i = 0; i < GridOptionTable.Count; ++i) AddCheckItem(optionsList_, QString(), false);
  // All eight options in view, without scrolling.
  optionsList_->setMinimumHeight(GridOptionTable.Count * (fontMetrics().height() + 4) + 2 * optionsList_->frameWidth());
  optionsLayout->addWidget(optionsList_);
  Column()->addWidget(optionsGroup_);

  settingsGroup_ = new QGroupBox(this);
  settingsGroup_->setObjectName(QStringLiteral("SettingsGroupBox"));
  auto* settingsLayout = new QHBoxLayout(settingsGroup_);
  thresholdLabel_ = new QLabel(settingsGroup_);
  thresholdLabel_->setObjectName(QStringLiteral("LongThresholdLabel"));
  thresholdEdit_ = new QLineEdit(settingsGroup_);
  thresholdEdit_->setObjectName(QStringLiteral("LongThresholdEdit"));
  thresholdLabel_->setBuddy(thresholdEdit_);
  percentLabel_ = new QLabel(settingsGroup_);
  percentLabel_->setObjectName(QStringLiteral("PercentLabel"));
  settingsLayout->addWidget(thresholdLabel_);
  settingsLayout->addWidget(thresholdEdit_);
  settingsLayout->addWidget(percentLabel_);
  settingsLayout->addStretch();
  Column()->addWidget(settingsGroup_);
  // itemChanged also fires when code alters a tick or a caption, so LoadOptions and Retranslate
  // can reach Changed() as well. textEdited fires for user edits but not for setText, so loading
  // the threshold does not.
  QObject::connect(optionsList_, &QListWidget::itemChanged, this, [this] { Changed(); });
  QObject::connect(thresholdEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  TOptionsEnvironmentGridFrame::Retranslate();
}

void TOptionsEnvironmentGridFrame::Retranslate() {
  TGridFontSettingsFrame::Retranslate();
  SetCaption(optionsGroup_, ToQString(SGridOptionsGroup));
  // The label table is indexed by bit, in the same order as the rows; reordering the table moves
  // the meaning of the ticks with it.
  for (int i = 0; i < GridOptionTable.Count; ++i) optionsList_->item(i)->setText(ToQString(*GridOptionTable.Bits[i].Label));
  SetCaption(settingsGroup_, ToQString(SGridSettingsGroup));
  SetCaption(thresholdLabel_, ToQString(SGridLongThreshold));
  SetCaption(percentLabel_, ToQString(SGridPercent));
}

WideString TOptionsEnvironmentGridFrame::GetPageCaption() const { return LoadResString(SGridPageCaption); }

// Bit i of Options decides row i: a value of 5, binary 101, ticks rows 0 and 2 and clears the
// others.
void TOptionsEnvironmentGridFrame::LoadOptions(const TGridSettings& settings) {
  LoadFont(settings.FontName, settings.FontSize);
  for (int i = 0; i < optionsList_->count(); ++i) SetTicked(optionsList_, i, (settings.Options >> i) & 1u);
  thresholdEdit_->setText(QString::number(settings.LongThreshold));
}

// Rebuilds the option byte from zero, so a bit without a ticked row ends up clear. Ticks in rows 0
// and 2 give 1 | 4 = 5. A threshold text that is not an integer is saved as 0.
void TOptionsEnvironmentGridFrame::SaveOptions(TGridSettings& settings) const {
  SaveFont(settings.FontName, settings.FontSize);
  std::uint8_t options = 0;
  for (int i = 0; i < optionsList_->count(); ++i)
    if (IsTicked(optionsList_, i)) options = static_cast<std::uint8_t>(options | (1u << i));
  settings.Options = options;
  settings.LongThreshold = TextToInteger(thresholdEdit_->text());
}

void TOptionsEnvironmentGridFrame::LoadOptions(const TEnvironmentGrid& settings) {
  LoadOptions(GridSettingsOf(settings));
}

// Works on a TGridSettings copy and lets StoreGridSettings merge it, because the environment's
// option word is wider than the byte edited here and its upper bits must survive.
void TOptionsEnvironmentGridFrame::SaveOptions(TEnvironmentGrid& settings) const {
  TGridSettings grid = GridSettingsOf(settings);
  SaveOptions(grid);
  StoreGridSettings(grid, settings);
}

// Changes the controls alone; the settings keep their old values until SaveOptions is called.
void TOptionsEnvironmentGridFrame::SetDefaults() {
  TGridFontSettingsFrame::SetDefaults();
  for (int i = 0; i < optionsList_->count(); ++i) SetTicked(optionsList_, i, (kDefaultGridOptions >> i) & 1u);
  thresholdEdit_->setText(QString::number(kDefaultLongThreshold));
}

TOptionsEnvironmentTaskFrame::TOptionsEnvironmentTaskFrame(QWidget* parent)
    : TGridFontSettingsFrame(parent, TLogViewSettings{}.FontName, TLogViewSettings{}.FontSize) {
  setObjectName(QStringLiteral("OptionsEnvironmentTaskFrame"));
  optionsGroup_ = new QGroupBox(this);
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroupBox"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup_);
  optionsList_ = MakeCheckList(optionsGroup_, "OptionsListBox");
  // The one row is option bit 0; the load and save methods below address it as row 0.
  AddCheckItem(optionsList_, QString(), false);
  optionsLayout->addWidget(optionsList_);
  Column()->addWidget(optionsGroup_);
  QObject::connect(optionsList_, &QListWidget::itemChanged, this, [this] { Changed(); });
  TOptionsEnvironmentTaskFrame::Retranslate();
}

void TOptionsEnvironmentTaskFrame::Retranslate() {
  TGridFontSettingsFrame::Retranslate();
  SetCaption(optionsGroup_, ToQString(SGridOptionsGroup));
  optionsList_->item(0)->setText(ToQString(*TaskViewOptionTable.Bits[0].Label));
}

WideString TOptionsEnvironmentTaskFrame::GetPageCaption() const { return LoadResString(STaskPageCaption); }

void TOptionsEnvironmentTaskFrame::LoadOptions(const TLogViewSettings& settings) {
  LoadFont(settings.FontName, settings.FontSize);
  SetTicked(optionsList_, 0, settings.Options & 1u);
}

// Options is overwritten as a whole and becomes exactly 0 or 1. The environment overload relies on
// this when it merges the value into its own option word.
void TOptionsEnvironmentTaskFrame::SaveOptions(TLogViewSettings& settings) const {
  SaveFont(settings.FontName, settings.FontSize);
  settings.Options = IsTicked(optionsList_, 0) ? 1 : 0;
}

// Bit 0 is the one option this frame can show, so the other bits are masked off before the shared
// overload fills the controls.
void TOptionsEnvironmentTaskFrame::LoadOptions(const TEnvironmentTaskView& settings) {
  TLogViewSettings log;
  log.FontName = settings.Font.Name;
  log.FontSize = settings.Font.Size;
  log.Options = static_cast<std::uint8_t>(settings.Options & 1u);
  LoadOptions(log);
}

void TOptionsEnvironmentTaskFrame::SaveOptions(TEnvironmentTaskView& settings) const {
  TLogViewSettings log;
  SaveOptions(log);
  // Starting from the current font keeps its attributes other than name and size, which this frame
  // has no controls for.
  TCanvasFont font = settings.Font;
  font.Name = log.FontName;
  font.Size = log.FontSize;
  settings.StoreFont(font);
  // Replaces bit 0 and keeps the rest: with Options at 6, a tick gives 7; with Options at 7, no
  // tick gives 6.
  settings.Options = (settings.Options & ~1u) | log.Options;
}

void TOptionsEnvironmentTaskFrame::SetDefaults() {
  TGridFontSettingsFrame::SetDefaults();
  SetTicked(optionsList_, 0, false);
}

// ---- the settings of the other views ----------------------------------------------------------

TOptionsEnvironmentViewFrame::TOptionsEnvironmentViewFrame(const TEnvironmentFontControl& kind, QWidget* parent)
    : TGridFontSettingsFrame(parent, kind.GetDefaultFontName(), kind.GetDefaultFontSize()),
      table_(kind.GetOptionTable()),
      defaultOptions_(kind.GetDefaultOptions()) {
  setObjectName(QStringLiteral("OptionsEnvironmentViewFrame"));
  optionsGroup_ = new QGroupBox(this);
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroupBox"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup_);
  optionsList_ = MakeCheckList(optionsGroup_, "OptionsListBox");
  // The number of rows is fixed here by the option table of the given kind. The rows start with
  // the default ticks until LoadOptions sets the current ones.
  for (int bit = 0; bit < table_.Count; ++bit) AddCheckItem(optionsList_, QString(), (defaultOptions_ >> bit) & 1u);
  optionsLayout->addWidget(optionsList_);
  Column()->addWidget(optionsGroup_);
  QObject::connect(optionsList_, &QListWidget::itemChanged, this, [this] { Changed(); });
  TOptionsEnvironmentViewFrame::Retranslate();
}

void TOptionsEnvironmentViewFrame::Retranslate() {
  TGridFontSettingsFrame::Retranslate();
  SetCaption(optionsGroup_, ToQString(SGridOptionsGroup));
  for (int bit = 0; bit < table_.Count; ++bit) optionsList_->item(bit)->setText(ToQString(ViewOptionLabel(table_, bit)));
}

// The settings must be of the kind the frame was built for, because the loop asks for the bits of
// the frame's own table and not for those of the argument.
void TOptionsEnvironmentViewFrame::LoadOptions(const TEnvironmentFontControl& settings) {
  LoadFont(settings.Font.Name, settings.Font.Size);
  for (int bit = 0; bit < table_.Count; ++bit) SetTicked(optionsList_, bit, settings.Has(bit));
}

void TOptionsEnvironmentViewFrame::SaveOptions(TEnvironmentFontControl& settings) const {
  // SaveFont writes name and size into a copy, and StoreFont then receives the complete font, with
  // the attributes this frame does not edit unchanged.
  TCanvasFont font = settings.Font;
  SaveFont(font.Name, font.Size);
  settings.StoreFont(font);
  for (int bit = 0; bit < table_.Count; ++bit) settings.Set(bit, IsTicked(optionsList_, bit));
}

void TOptionsEnvironmentViewFrame::SetDefaults() {
  TGridFontSettingsFrame::SetDefaults();
  for (int bit = 0; bit < table_.Count; ++bit) SetTicked(optionsList_, bit, (defaultOptions_ >> bit) & 1u);
}

// The kind supplies the option list and the defaults but not the current values; the caller loads
// those through Frame() before showing the dialog.
TViewOptionsDialog::TViewOptionsDialog(const TEnvironmentFontControl& kind, const ResourceString& caption,
                                       std::string helpTopic, QWidget* parent)
    : TGsDefaultDialog(parent), caption_(caption), helpTopic_(std::move(helpTopic)) {
  setObjectName(QStringLiteral("ViewOptionsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentViewFrame(kind, ClientArea());
  frame_->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(frame_);
  TViewOptionsDialog::Retranslate();
}

void TViewOptionsDialog::SetDefaults() { frame_->SetDefaults(); }

void TViewOptionsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(caption_));
}

// The runtime type of the settings picks the caption and help topic; a type that matches none of
// the tests gets the tree view's. The first match wins, so a class derived from one of the tested
// types needs its test placed earlier. The settings change only when the dialog closes with mrOk.
bool EditViewOptions(TEnvironmentFontControl& settings, QWidget* parent) {
  const ResourceString* caption = &STreeOptionsDialogCaption;
  std::string topic = "TreeOptions";
  if (dynamic_cast<const TEnvironmentValidateView*>(&settings)) {
    caption = &SValidateViewOptionsDialogCaption;
    topic = "ValidateViewOptions";
  } else if (dynamic_cast<const TEnvironmentStatusView*>(&settings)) {
    caption = &SStatusViewOptionsDialogCaption;
    topic = "StatusViewOptions";
  } else if (dynamic_cast<const TEnvironmentNodeView*>(&settings)) {
    caption = &SNodeViewOptionsDialogCaption;
    topic = "NodeViewOptions";
  }
  TViewOptionsDialog dialog(settings, *caption, topic, parent);
  dialog.Frame()->LoadOptions(settings);
  if (dialog.ShowModal() != mrOk) return false;
  dialog.Frame()->SaveOptions(settings);
  return true;
}

// ---- the column and language dialogs ---------------------------------------------------------

TGridColsDialog::TGridColsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridColsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = MakeCheckList(ClientArea(), "ListBox");
  layout->addWidget(list_);
  SetDesignSize(320, 300);
  TGridColsDialog::Retranslate();
}

void TGridColsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridColsDialogCaption));
  // The constructor calls this before Fill has set the grid, when the list is still empty.
  // Afterwards there is one row per fixed column, and the grid's fixed columns must not grow while
  // the dialog is open, since the rows are reached by index.
  if (grid_)
    for (int i = 0; i < grid_->GetFixedColumnCount(); ++i)
      list_->item(i)->setText(ToQString(grid_->GetFixedColumn(i)->GetCaption()));
}

// Keeps a pointer to the grid for SetDefaults and Retranslate, so the grid must outlive the
// dialog's use. Columns that cannot be hidden get a disabled row.
void TGridColsDialog::Fill(TGrid& grid) {
  grid_ = &grid;
  list_->clear();
  for (int i = 0; i < grid.GetFixedColumnCount(); ++i) {
    TGridCol* column = grid.GetFixedColumn(i);
    AddCheckItem(list_, ToQString(column->GetCaption()), column->IsVisible(), !column->IsAlwaysVisible());
  }
}

// Ticks the columns that are visible by default without touching the grid; Apply makes the ticks
// effective. Before Fill there is nothing to reset.
void TGridColsDialog::SetDefaults() {
  if (!grid_) return;
  for (int i = 0; i < grid_->GetFixedColumnCount(); ++i) SetTicked(list_, i, grid_->GetFixedColumn(i)->DefaultVisible());
}

void TGridColsDialog::Apply(TGrid& grid) const {
  // Column changes are bracketed by SuspendLayout and ResumeLayout, so an early return added
  // between them would have to resume the layout too.
  grid.SuspendLayout();
  bool shown = false;
  // The second bound covers a grid that has more fixed columns than the list has rows, for example
  // when Fill was not called; such columns keep their visibility.
  for (int i = 0; i < grid.GetFixedColumnCount() && i < list_->count(); ++i) {
    TGridCol* column = grid.GetFixedColumn(i);
    // A column that cannot hide stays, whatever its item says.
    const bool visible = IsTicked(list_, i) || column->IsAlwaysVisible();
    // Must be worked out before SetVisible, because afterwards IsVisible gives the new state and a
    // newly shown column could no longer be recognised. Hiding columns alone leaves the flag
    // false, and the widths stay as they are.
    shown = shown || (visible && !column->IsVisible());
    column->SetVisible(visible);
  }
  grid.ResumeLayout();
  // As when one column is shown: all visible columns equally wide.
  if (shown) grid.ResetColumnWidths();
}

TGridLanguagesDialog::TGridLanguagesDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridLanguagesDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = MakeCheckList(ClientArea(), "ListBox");
  layout->addWidget(list_);
  SetDesignSize(320, 300);
  TGridLanguagesDialog::Retranslate();
}

void TGridLanguagesDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridLanguagesDialogCaption));
}

// Row i is translation column i. The grid is not remembered here, so Retranslate renews the window
// title but not the language captions. Unlike the fixed columns, each language can be hidden.
void TGridLanguagesDialog::Fill(TGrid& grid) {
  list_->clear();
  for (int i = 0; i < grid.GetTranslationColumnCount(); ++i) {
    TTranslationCol* column = grid.GetTranslationColumn(i);
    AddCheckItem(list_, ToQString(column->GetCaption()), column->IsVisible());
  }
}

// Pairs rows with translation columns by index, so the columns must keep the order they had in
// Fill; otherwise a tick would go to another language.
void TGridLanguagesDialog::Apply(TGrid& grid) const {
  grid.SuspendLayout();
  bool shown = false;
  for (int i = 0; i < grid.GetTranslationColumnCount() && i < list_->count(); ++i) {
    TTranslationCol* column = grid.GetTranslationColumn(i);
    shown = shown || (IsTicked(list_, i) && !column->IsVisible());
    column->SetVisible(IsTicked(list_, i));
  }
  grid.ResumeLayout();
  if (shown) grid.ResetColumnWidths();
}

TGridOptionsDialog::TGridOptionsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridOptionsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentGridFrame(ClientArea());
  frame_->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(frame_);
  TGridOptionsDialog::Retranslate();
}

void TGridOptionsDialog::SetDefaults() { frame_->SetDefaults(); }

void TGridOptionsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridOptionsDialogCaption));
}

TTaskViewOptionsDialog::TTaskViewOptionsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("TaskViewOptionsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentTaskFrame(ClientArea());
  frame_->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(frame_);
  TTaskViewOptionsDialog::Retranslate();
}

void TTaskViewOptionsDialog::SetDefaults() { frame_->SetDefaults(); }

void TTaskViewOptionsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(STaskViewOptionsDialogCaption));
}

// The help topic is the page caption in UTF-8, so changing that caption text also changes the
// topic that is looked up.
std::string TTaskViewOptionsDialog::GetHelpTopic() const { return WideToUtf8(frame_->GetPageCaption()); }

// ---- the data types and the filter ------------------------------------------------------------

TDataTypesFrame::TDataTypesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("DataTypesFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = MakeCheckList(this, "ListBox");
  layout->addWidget(list_);
  const TFieldFactory& factory = FieldFactory();
  // Keeps the display name and the class together, so that sorting by name cannot separate them.
  struct TEntry {
    WideString Name;
    TFieldClass Class;
  };
  std::vector<TEntry> entries;
  for (int i = 0; i < factory.GetCount(); ++i) entries.push_back({factory.GetTypeName(i), factory.GetClass(i)});
  // Sorts by the rules of the user's locale. Types whose names compare equal keep their factory
  // order, so the list comes out the same each time.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    return QString::localeAwareCompare(ToQString(a.Name), ToQString(b.Name)) < 0;
  });
  for (const TEntry& entry : entries) {
    QListWidgetItem* item = AddCheckItem(list_, ToQString(entry.Name), false);
    // After sorting, a row number no longer matches the factory index, so the row carries its
    // class pointer as an integer. GetClass casts it back and must read the same integer type. The
    // class objects have to live as long as the frame.
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.Class)));
  }
  QObject::connect(list_, &QListWidget::itemChanged, this, [this] { Changed(); });
}

int TDataTypesFrame::Count() const { return list_->count(); }

// The index is a row of the sorted list, not a position in the field factory.
TFieldClass TDataTypesFrame::GetClass(int index) const {
  return reinterpret_cast<TFieldClass>(list_->item(index)->data(Qt::UserRole).value<quintptr>());
}

// Sets each row to the predicate's answer, true or false, so no earlier tick survives.
void TDataTypesFrame::Tick(const std::function<bool(TFieldClass)>& ticked) {
  for (int i = 0; i < Count(); ++i) SetTicked(list_, i, ticked(GetClass(i)));
}

void TDataTypesFrame::SetDefaults() {
  const TDataTypes& defaults = DefaultDataTypes();
  Tick([&defaults](TFieldClass c) { return defaults.Contains(c); });
}

// The target set is cleared first, so it holds exactly the ticked classes, whatever it contained
// before.
void TDataTypesFrame::GetDataTypes(TDataTypes& types) const {
  types.Clear();
  for (int i = 0; i < Count(); ++i)
    if (IsTicked(list_, i)) types.Add(GetClass(i));
}

void TDataTypesFrame::SetDataTypes(const TDataTypes& types) {
  Tick([&types](TFieldClass c) { return types.Contains(c); });
}

// The complement of GetDataTypes: with rows A, B and C and only B ticked, that method yields B and
// this one A and C.
void TDataTypesFrame::GetExcludedDataTypes(TDataTypes& types) const {
  types.Clear();
  for (int i = 0; i < Count(); ++i)
    if (!IsTicked(list_, i)) types.Add(GetClass(i));
}

// Ticks the rows whose class is not in the set, so an empty set ticks the whole list. A class in
// the set that has no row leaves no trace and is not returned by GetExcludedDataTypes.
void TDataTypesFrame::SetExcludedDataTypes(const TDataTypes& types) {
  Tick([&types](TFieldClass c) { return !types.Contains(c); });
}

TGridFilterDialog::TGridFilterDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GridFilterDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QTabWidget(ClientArea());
  pages_->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(pages_);

  // The order in which the pages are added is the order of the caption array in Retranslate; a
  // page inserted here needs its caption at the same position there.
  dataTypes_ = new TDataTypesFrame(pages_);
  pages_->addTab(dataTypes_, QString());
  translationStatuses_ = MakeCheckList(pages_, "TranslationStatusesListBox");
  // The row number is the numeric value of the status, which the load and save methods cast back.
  // The row status and priority lists below work the same way, so their counts must match the
  // enumerations.
  for (int i = 0; i < 6; ++i) AddCheckItem(translationStatuses_, QString(), true);
  pages_->addTab(translationStatuses_, QString());
  rowStatuses_ = MakeCheckList(pages_, "RowStatusesListBox");
  for (int i = 0; i < 4; ++i) AddCheckItem(rowStatuses_, QString(), true);
  pages_->addTab(rowStatuses_, QString());
  priorities_ = MakeCheckList(pages_, "PrioritiesListBox");
  for (int i = 0; i < 3; ++i) AddCheckItem(priorities_, QString(), true);
  pages_->addTab(priorities_, QString());

  auto* others = new QWidget(pages_);
  auto* othersLayout = new QVBoxLayout(others);
  enabledGroup_ = new QGroupBox(others);
  enabledGroup_->setObjectName(QStringLiteral("EnabledRadioGroup"));
  auto* enabledLayout = new QVBoxLayout(enabledGroup_);
  for (int i = 0; i < 3; ++i) {
    // Radio buttons with the same parent exclude one another, so the group box as parent makes
    // these three a set that is independent of the custom filter's pair.
    enabled_[i] = new QRadioButton(enabledGroup_);
    enabled_[i]->setObjectName(QStringLiteral("EnabledRadioButton%1").arg(i));
    enabledLayout->addWidget(enabled_[i]);
  }
  othersLayout->addWidget(enabledGroup_);
  othersLayout->addStretch();
  pages_->addTab(others, QString());

  auto* text = new QWidget(pages_);
  auto* textLayout = new QVBoxLayout(text);
  nativeGroup_ = new QGroupBox(text);
  nativeGroup_->setObjectName(QStringLiteral("NativeGroupBox"));
  auto* nativeLayout = new QVBoxLayout(nativeGroup_);
  nativeText_ = new QLineEdit(nativeGroup_);
  nativeText_->setObjectName(QStringLiteral("NativeTextEdit"));
  nativeLayout->addWidget(nativeText_);
  translationGroup_ = new QGroupBox(text);
  translationGroup_->setObjectName(QStringLiteral("TranslationGroupBox"));
  auto* translationLayout = new QVBoxLayout(translationGroup_);
  translationText_ = new QLineEdit(translationGroup_);
  translationText_->setObjectName(QStringLiteral("TranslationTextEdit"));
  translationLayout->addWidget(translationText_);
  optionsGroup_ = new QGroupBox(text);
  optionsGroup_->setObjectName(QStringLiteral("OptionsGroupBox"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup_);
  caseSensitive_ = new QCheckBox(optionsGroup_);
  caseSensitive_->setObjectName(QStringLiteral("CaseSensitiveCheckBox"));
  wholeString_ = new QCheckBox(optionsGroup_);
  wholeString_->setObjectName(QStringLiteral("WholeStringOnlyCheckBox"));
  optionsLayout->addWidget(caseSensitive_);
  optionsLayout->addWidget(wholeString_);
  textLayout->addWidget(nativeGroup_);
  textLayout->addWidget(translationGroup_);
  textLayout->addWidget(optionsGroup_);
  textLayout->addStretch();
  pages_->addTab(text, QString());

  auto* custom = new QWidget(pages_);
  auto* customLayout = new QVBoxLayout(custom);
  customGroup_ = new QGroupBox(custom);
  customGroup_->setObjectName(QStringLiteral("CustomRadioGroup"));
  auto* customGroupLayout = new QVBoxLayout(customGroup_);
  for (int i = 0; i < 2; ++i) {
    custom_[i] = new QRadioButton(customGroup_);
    custom_[i]->setObjectName(QStringLiteral("CustomRadioButton%1").arg(i));
    customGroupLayout->addWidget(custom_[i]);
  }
  customLayout->addWidget(customGroup_);
  customLayout->addStretch();
  pages_->addTab(custom, QString());
  pages_->setCurrentIndex(0);
  SetDesignSize(560, 360);
  TGridFilterDialog::Retranslate();
}

void TGridFilterDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SGridFilterCaption));
  // One entry per page, in page order. The loop below runs to the tab count, so a page added
  // without an entry here would read past the end of the array.
  const ResourceString* pageCaptions[] = {&SGridFilterDataTypes, &SGridFilterTranslationStatuses,
                                          &SGridFilterRowStatuses, &SGridFilterPriorities,
                                          &SGridFilterOthers,    &SGridFilterText,
                                          &SGridFilterCustom};
  for (int i = 0; i < pages_->count(); ++i) pages_->setTabText(i, ToQString(*pageCaptions[i]));
  for (int i = 0; i < 6; ++i) translationStatuses_->item(i)->setText(ToQString(TranslationStatusNames[i]));
  for (int i = 0; i < 4; ++i) rowStatuses_->item(i)->setText(ToQString(RowStatusNames[i]));
  const ResourceString* priorityNames[] = {&SGridFilterPriorityLow, &SGridFilterPriorityNormal,
                                           &SGridFilterPriorityHigh};
  for (int i = 0; i < 3; ++i) priorities_->item(i)->setText(ToQString(*priorityNames[i]));
  SetCaption(enabledGroup_, ToQString(SGridFilterEnabledGroup));
  SetCaption(enabled_[0], ToQString(SGridFilterNoFilter));
  SetCaption(enabled_[1], ToQString(SGridFilterTranslatableOnly));
  SetCaption(enabled_[2], ToQString(SGridFilterUntranslatableOnly));
  SetCaption(nativeGroup_, ToQString(SGridFilterNativeGroup));
  SetCaption(translationGroup_, ToQString(SGridFilterTranslationGroup));
  SetCaption(optionsGroup_, ToQString(SGridFilterOptionsGroup));
  SetCaption(caseSensitive_, ToQString(SGridFilterCaseSensitive));
  SetCaption(wholeString_, ToQString(SGridFilterWholeString));
  SetCaption(customGroup_, ToQString(SGridFilterCustomGroup));
  SetCaption(custom_[0], ToQString(SGridFilterCustomNone));
  SetCaption(custom_[1], ToQString(SGridFilterCustomDuplicates));
}

void TGridFilterDialog::LoadFromFilter(const TGridFilter& filter) {
  dataTypes_->SetDataTypes(filter.DataTypes);
  for (int i = 0; i < 6; ++i)
    SetTicked(translationStatuses_, i, filter.TranslationStatuses.Has(static_cast<TTranslationStatus>(i)));
  for (int i = 0; i < 4; ++i) SetTicked(rowStatuses_, i, filter.RowStatuses.Has(static_cast<TRowStatus>(i)));
  for (int i = 0; i < 3; ++i) SetTicked(priorities_, i, filter.Priorities.Has(static_cast<TTranslationPriority>(i)));
  // The value itself serves as the button index, so the enumeration's order has to agree with
  // SaveToFilter, which reads button 1 as bfTrue and button 2 as bfFalse. A value above bfFalse
  // falls back to button 0, no filter.
  enabled_[filter.RowEnabled <= bfFalse ? filter.RowEnabled : 0]->setChecked(true);
  nativeText_->setText(ToQString(filter.NativeText));
  translationText_->setText(ToQString(filter.TranslationText));
  caseSensitive_->setChecked(filter.TextOptions.Has(toCaseSensitive));
  wholeString_->setChecked(filter.TextOptions.Has(toWholeStringOnly));
  // Any value other than cfDuplicate selects the first button, and saving then stores cfNone.
  custom_[filter.Custom == cfDuplicate ? 1 : 0]->setChecked(true);
}

void TGridFilterDialog::SaveToFilter(TGridFilter& filter) const {
  dataTypes_->GetDataTypes(filter.DataTypes);
  // Include can only add, so each set is emptied first; without this, a status the user has
  // unticked would stay in the filter.
  filter.TranslationStatuses = TTranslationStatuses{};
  for (int i = 0; i < 6; ++i)
    if (IsTicked(translationStatuses_, i)) filter.TranslationStatuses.Include(static_cast<TTranslationStatus>(i));
  filter.RowStatuses = TRowStatuses{};
  for (int i = 0; i < 4; ++i)
    if (IsTicked(rowStatuses_, i)) filter.RowStatuses.Include(static_cast<TRowStatus>(i));
  filter.Priorities = TTranslationPriorities{};
  for (int i = 0; i < 3; ++i)
    if (IsTicked(priorities_, i)) filter.Priorities.Include(static_cast<TTranslationPriority>(i));
  // Button 0, or no button checked at all, gives bfBoth.
  filter.RowEnabled = enabled_[2]->isChecked() ? bfFalse : enabled_[1]->isChecked() ? bfTrue : bfBoth;
  filter.NativeText = FromQString(nativeText_->text());
  filter.TranslationText = FromQString(translationText_->text());
  filter.TextOptions = TTextOptions{};
  if (caseSensitive_->isChecked()) filter.TextOptions.Include(toCaseSensitive);
  if (wholeString_->isChecked()) filter.TextOptions.Include(toWholeStringOnly);
  filter.Custom = custom_[1]->isChecked() ? cfDuplicate : cfNone;
}

void TGridFilterDialog::SetDefaults() {
  TGridFilter defaults;
  LoadFromFilter(defaults);
  // Has to follow LoadFromFilter, which has just ticked the data types of the default-constructed
  // filter; the program's default data types replace those ticks.
  dataTypes_->SetDefaults();
}

// ---- the commands -----------------------------------------------------------------------------

bool GridColumnsDialog(TGrid& grid) {
  TGridColsDialog dialog(&grid);
  dialog.Fill(grid);
  // Fill only reads the columns, so leaving here without mrOk keeps the grid as it was.
  if (dialog.ShowModal() != mrOk) return false;
  dialog.Apply(grid);
  return true;
}

bool GridLanguagesDialog(TGrid& grid) {
  TGridLanguagesDialog dialog(&grid);
  dialog.Fill(grid);
  if (dialog.ShowModal() != mrOk) return false;
  dialog.Apply(grid);
  return true;
}

bool GridOptionsDialog(TGrid& grid, TGridSettings& settings) {
  TGridOptionsDialog dialog(&grid);
  dialog.Frame()->LoadOptions(settings);
  if (dialog.ShowModal() != mrOk) return false;
  // The caller's settings are updated first and then handed to the grid, so both hold the same
  // values when true is returned.
  dialog.Frame()->SaveOptions(settings);
  grid.ApplySettings(settings);
  return true;
}

bool GridFilterDialog(TGrid& grid) {
  TGridFilterDialog dialog(&grid);
  dialog.LoadFromFilter(grid.Filter());
  if (dialog.ShowModal() != mrOk) return false;
  // Writes straight into the grid's own filter object. That changes only the criteria, and
  // ApplyFilter must follow for the rows to reflect them.
  dialog.SaveToFilter(grid.Filter());
  grid.ApplyFilter();
  return true;
}

TGridSettings GridSettingsOf(const TEnvironmentGrid& environment) {
  TGridSettings settings;
  settings.FontName = environment.Font.Name;
  settings.FontSize = environment.Font.Size;
  // The grid uses the low byte of the environment's option word: 0x1A5 becomes 0xA5.
  // StoreGridSettings puts the remaining bits back together with the edited byte.
  settings.Options = static_cast<std::uint8_t>(environment.Options & 0xFFu);
  settings.LongThreshold = environment.LongThreshold;
  return settings;
}

void StoreGridSettings(const TGridSettings& settings, TEnvironmentGrid& environment) {
  // Name and size are changed on a copy of the current font, so its other attributes pass through
  // StoreFont unchanged.
  TCanvasFont font = environment.Font;
  font.Name = settings.FontName;
  font.Size = settings.FontSize;
  environment.StoreFont(font);
  // Replaces the low byte and keeps the bits above it: an environment value of 0x1A5 with new
  // options 0x03 becomes 0x103.
  environment.Options = (environment.Options & ~0xFFu) | settings.Options;
  environment.LongThreshold = settings.LongThreshold;
}

// Edits a converted copy through the TGridSettings overload, which also applies it to the grid.
// The environment is written after that, and not at all if the dialog is cancelled.
bool GridOptionsDialog(TGrid& grid, TEnvironmentGrid& settings) {
  TGridSettings values = GridSettingsOf(settings);
  if (!GridOptionsDialog(grid, values)) return false;
  StoreGridSettings(values, settings);
  return true;
}

// No view is passed in, so nothing is refreshed here; true tells the caller that the settings were
// written and its view may need them applied.
bool TaskViewOptionsDialog(TEnvironmentTaskView& settings) {
  TTaskViewOptionsDialog dialog;
  dialog.Frame()->LoadOptions(settings);
  if (dialog.ShowModal() != mrOk) return false;
  dialog.Frame()->SaveOptions(settings);
  return true;
}

// Differs from the environment overload in what saving replaces: here the whole option value is
// overwritten, there bit 0 alone.
bool TaskViewOptionsDialog(TLogViewSettings& settings) {
  TTaskViewOptionsDialog dialog;
  dialog.Frame()->LoadOptions(settings);
  if (dialog.ShowModal() != mrOk) return false;
  dialog.Frame()->SaveOptions(settings);
  return true;
}

}  // namespace gs
