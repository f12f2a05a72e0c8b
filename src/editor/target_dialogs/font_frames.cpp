/*
 * Shows and edits a target's fonts, one per script, and its four Asian input-method choices. Fonts
 * go in through SetFonts, which copies a set into the frame's own fonts_ and fills the list rows;
 * GetFonts reads the row texts back into that same set and returns it by reference. Rows are
 * matched to fonts by a script number stored on the row, since sorting moves them.
 * TFontsChangeFrame adds a combo for the replacement rule and swaps in a set that can hold it.
 * TImeModesFrame stands apart from both, with combo indexes used directly as enum values.
 */
#include "editor/target_dialogs/font_frames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

#include "editor/options/options_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The script number sits on the column 0 item under this role and is the link from a row to its
// font. A row added without it would read as script 0.
constexpr int kFontScriptRole = Qt::UserRole + 1;
constexpr int kFontColScript = 0;
constexpr int kFontColName = 1;
constexpr int kFontColSize = 2;

QString FontScriptCaption(int script) {
  return QString::fromLatin1(GetScriptData(static_cast<TGsScriptIndex>(script)).DisplayName.c_str());
}

}  // namespace

// --- TFontsFrame -------------------------------------------------------------------

TFontsFrame::TFontsFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("FontsFrame"));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  FontList = new QTreeWidget(this);
  FontList->setObjectName(QStringLiteral("FontList"));
  FontList->setRootIsDecorated(false);
  FontList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FontList->setSelectionMode(QAbstractItemView::SingleSelection);
  FontList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FontList->setColumnCount(3);
  // The name column, not the last one, takes the spare width.
  FontList->header()->setStretchLastSection(false);
  FontList->header()->setSectionResizeMode(kFontColName, QHeaderView::Stretch);
  FontList->header()->setMaximumSectionSize(200);
  FontList->setColumnWidth(kFontColScript, 110);
  FontList->setColumnWidth(kFontColSize, 50);
  EditButton = new QPushButton(this);
  EditButton->setObjectName(QStringLiteral("EditButton"));
  // The list sits in grid row 10 so that the rows above stay free for descendants;
  // TFontsChangeFrame puts its own widgets in rows 0 to 2.
  grid_->addWidget(FontList, 10, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(EditButton);
  buttons->addStretch(1);
  grid_->addLayout(buttons, 10, 1);
  grid_->setRowStretch(10, 1);
  // The loop starts at 1: script 0 gets no row, so its font is carried in fonts_ without being
  // shown.
  for (int script = 1; script < kScriptCount; ++script) AddScriptRow(script);
  connect(FontList, &QTreeWidget::itemClicked, this, [this] { Changed(); });
  connect(FontList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  connect(FontList, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  // The default editor writes to the font only after the dialog is accepted. A size text that is
  // not a number becomes 0, which means the font has no size of its own.
  EditFont = [this](TPurposeFont& font) {
    TGsFontDialog dialog(this);
    dialog.setWindowTitle(ToQString(SFontsDialogCaption));
    dialog.FontFrame()->SetFont(font);
    // Name and size are set again as text after SetFont, so the dialog opens with exactly this
    // font's strings, a fraction such as 8.25 included.
    dialog.FontFrame()->NameCombo()->setCurrentText(ToQString(font.Name));
    dialog.FontFrame()->SizeEdit()->setText(ToQString(FontFloatToStr(font.Size)));
    if (ExecModal(dialog) != QDialog::Accepted) return false;
    font.Name = FromQString(dialog.FontFrame()->NameCombo()->currentText());
    // The edit keeps a fraction the size was given with.
    bool ok = false;
    const double size = dialog.FontFrame()->SizeEdit()->text().toDouble(&ok);
    font.Size = ok ? size : 0;
    return true;
  };
  // A virtual call made during this constructor reaches TFontsFrame's own CreateFonts, so a plain
  // TPurposeFonts is made here even when a descendant is being built.
  Initialize();
  TFontsFrame::Retranslate();
  UpdateControls();
}

TFontsFrame::~TFontsFrame() = default;

void TFontsFrame::Initialize() { fonts_ = CreateFonts(); }

std::unique_ptr<TPurposeFonts> TFontsFrame::CreateFonts() { return std::make_unique<TPurposeFonts>(fpDisplay); }

void TFontsFrame::Retranslate() {
  FontList->setHeaderLabels(
      {ToQString(SFontsScriptColumn), ToQString(SFontsNameColumn), ToQString(SFontsSizeColumn)});
  EditButton->setText(ToQString(SFontsEdit));
}

void TFontsFrame::AddScriptRow(int script) {
  auto* row = new QTreeWidgetItem(FontList);
  row->setData(0, kFontScriptRole, script);
}

// Searches by the stored script number, because a row's position says nothing about its script
// once the list is sorted or some scripts are left out.
QTreeWidgetItem* TFontsFrame::RowOfScript(int script) const {
  for (int i = 0; i < FontList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = FontList->topLevelItem(i);
    if (row->data(0, kFontScriptRole).toInt() == script) return row;
  }
  return nullptr;
}

void TFontsFrame::SetPurpose(TFontPurpose purpose) { fonts_->SetPurpose(purpose); }

void TFontsFrame::ShowRow(QTreeWidgetItem* row, const TPurposeFont& font) {
  row->setText(kFontColScript, FontScriptCaption(font.Script));
  // The name stays Unicode: a CJK font name must survive the dialog.
  row->setText(kFontColName, ToQString(font.Name));
  // Size 0 means no size of its own. The row then shows the default size, which GetFonts has to
  // recognise when it reads the text back.
  const double size = font.Size == 0 ? font.GetDefaultSize() : font.Size;
  row->setText(kFontColSize, ToQString(FontFloatToStr(size)));
}

// A script at or past kScriptCount is ignored. The stored font gets its script and purpose stamped
// again, because the one passed in may come from a set with another purpose.
void TFontsFrame::SetFont(TGsScriptIndex script, const TPurposeFont& font) {
  if (script >= kScriptCount) return;
  fonts_->SetFont(script, font);
  TPurposeFont* owned = fonts_->GetFont(script);
  owned->Script = script;
  owned->Purpose = fonts_->Purpose();
  if (QTreeWidgetItem* row = RowOfScript(script)) ShowRow(row, *owned);
}

void TFontsFrame::SetFonts(const TPurposeFonts& fonts) {
  // The purpose goes first, since SetFont stamps it on each font it stores.
  SetPurpose(fonts.Purpose());
  // Script 0 has no row; it is taken as it is, so an unchanged set goes
  // back to its target unchanged.
  fonts_->SetFont(0, *fonts.GetFont(0));
  // Rows hold still while their texts change; one sort at the end orders them by script caption.
  FontList->setSortingEnabled(false);
  for (int script = 1; script < kScriptCount; ++script) {
    const auto index = static_cast<TGsScriptIndex>(script);
    SetFont(index, *fonts.GetFont(index));
  }
  FontList->sortItems(kFontColScript, Qt::AscendingOrder);
  UpdateControls();
}

// Returns the frame's own set, not a copy, so a later SetFont or SetFonts changes what the
// caller's reference shows.
TPurposeFonts& TFontsFrame::GetFonts() {
  for (int script = 1; script < kScriptCount; ++script) {
    QTreeWidgetItem* row = RowOfScript(script);
    if (!row) continue;
    TPurposeFont* font = fonts_->GetFont(static_cast<TGsScriptIndex>(script));
    font->Name = FromQString(row->text(kFontColName));
    // With Size 0 and a default of 8 the row shows 8: reading back 8 leaves the size at 0, reading
    // 10 stores 10. Text that is not a number gives 0.
    bool ok = false;
    const double size = row->text(kFontColSize).toDouble(&ok);
    // A row shows the default size for a font without a size of its own;
    // reading that back unchanged keeps the font without one.
    if (!(font->Size == 0 && ok && size == font->GetDefaultSize())) font->Size = ok ? size : 0;
  }
  return *fonts_;
}

// A newly built set of the current purpose supplies the defaults. This loop starts at 0, so the
// font without a row is reset too.
void TFontsFrame::SetDefaults() {
  TPurposeFonts defaults(fonts_->Purpose());
  for (int script = 0; script < kScriptCount; ++script) {
    const auto index = static_cast<TGsScriptIndex>(script);
    SetFont(index, *defaults.GetFont(index));
  }
  UpdateControls();
}

// Picks the options page that matches the purpose, loads it into a temporary set and copies each
// script across, script 0 included. An unsupported purpose throws before any font is changed.
void TFontsFrame::SetOptionsDefault() {
  TFontsPageKind kind;
  switch (fonts_->Purpose()) {
    case fpWindows: kind = WindowsFontsKind(); break;
    case fpNet: kind = NetFontsKind(); break;
    case fpNetVcl: kind = NetVclFontsKind(); break;
    case fpVcl: kind = VclFontsKind(); break;
    case fpPalm: kind = PalmFontsKind(); break;
    default: throw Exception(LoadResString(SFontsNoOptionsDefault));
  }
  TPurposeFonts loaded(kind.Purpose);
  // Without program options the temporary set stays as its constructor made it, and those fonts
  // are applied.
  if (TOptions* options = GlobalOptions()) {
    kind.Load(*options, loaded);
  }
  for (int script = 0; script < kScriptCount; ++script) {
    const auto index = static_cast<TGsScriptIndex>(script);
    SetFont(index, *loaded.GetFont(index));
  }
  UpdateControls();
}

void TFontsFrame::UpdateControls() { EditButton->setEnabled(FontList->currentItem() != nullptr); }

// Starts from the stored font and lays the shown name and size over it, so a font of size 0 opens
// with the default size its row displays. The edit works on a local copy: cancelling leaves the
// set and the row alone, accepting goes through SetFont and then reports the change.
void TFontsFrame::EditButtonClick() {
  QTreeWidgetItem* row = FontList->currentItem();
  if (!row || !EditFont) return;
  const auto script = static_cast<TGsScriptIndex>(row->data(0, kFontScriptRole).toInt());
  TPurposeFont font(fonts_->Purpose(), script);
  font.Assign(*fonts_->GetFont(script));
  font.Name = FromQString(row->text(kFontColName));
  bool ok = false;
  const double size = row->text(kFontColSize).toDouble(&ok);
  font.Size = ok ? size : 0;
  if (EditFont(font)) {
    SetFont(script, font);
    Changed();
  }
}

// --- TFontsChangeFrame -----------------------------------------------------------

TFontsChangeFrame::TFontsChangeFrame(QWidget* parent) : TFontsFrame(parent) {
  setObjectName(QStringLiteral("FontsChangeFrame"));
  ChangeLabel = new QLabel(this);
  ChangeLabel->setObjectName(QStringLiteral("ChangeLabel"));
  ChangeCombo = new QComboBox(this);
  ChangeCombo->setObjectName(QStringLiteral("ChangeCombo"));
  ChangeLabel->setBuddy(ChangeCombo);
  ListLabel = new QLabel(this);
  ListLabel->setObjectName(QStringLiteral("ListLabel"));
  ListLabel->setBuddy(FontList);
  Grid()->addWidget(ChangeLabel, 0, 0, 1, 2);
  Grid()->addWidget(ChangeCombo, 1, 0, 1, 2);
  Grid()->addWidget(ListLabel, 2, 0, 1, 2);
  // Runs a second time on purpose: the base constructor could only make a plain TPurposeFonts, and
  // here CreateFonts yields TChangeFonts. The static_cast in GetFonts depends on this replacement.
  Initialize();
  connect(ChangeCombo, &QComboBox::activated, this, [this] { Changed(); });
  TFontsChangeFrame::Retranslate();
  // Must follow Retranslate, which fills the combo; an empty combo has no such index to select.
  ChangeCombo->setCurrentIndex(fcExactMatch);
  UpdateControls();
}

std::unique_ptr<TPurposeFonts> TFontsChangeFrame::CreateFonts() { return std::make_unique<TChangeFonts>(fpDisplay); }

// Refills the choices in the new language and restores the index that clear() loses. Once SetFonts
// has put texts naming the reference font into the combo, formItems_ is false and the items stay
// as they are until the next SetFonts.
void TFontsChangeFrame::Retranslate() {
  TFontsFrame::Retranslate();
  SetCaption(ChangeLabel, ToQString(SFontsChangeLabel));
  SetCaption(ListLabel, ToQString(SFontsListLabel));
  if (formItems_) {
    const int index = ChangeCombo->currentIndex();
    ChangeCombo->clear();
    ChangeCombo->addItems({ToQString(SFontsChangeNever), ToQString(SFontsChangeExactDesign),
                           ToQString(SFontsChangeNameDesign), ToQString(SFontsChangeAlways)});
    ChangeCombo->setCurrentIndex(index);
  }
}

// Drops all rows and adds one for each script that at least one document language uses; a null
// document keeps the present rows. Call it before SetFonts: new rows are blank until a font is
// set, and GetFonts would read the blank name and size back into the set.
void TFontsChangeFrame::ShowDocumentScripts(const TDocument* document) {
  if (!document) return;
  FontList->clear();
  for (int script = 1; script < kScriptCount; ++script) {
    bool used = false;
    for (int i = 0; i < document->LanguageCount() && !used; ++i) used = document->GetLanguageScript(i) == script;
    if (used) AddScriptRow(script);
  }
  UpdateControls();
}

// The combo index is the enum value, so the order in which Retranslate and SetFonts add the items
// must follow TFontChange.
TFontChange TFontsChangeFrame::GetMode() const { return static_cast<TFontChange>(ChangeCombo->currentIndex()); }

// Setting the index from code does not emit activated, so the change is reported here, and only
// when the mode really differs.
void TFontsChangeFrame::SetMode(TFontChange mode) {
  if (ChangeCombo->currentIndex() == mode) return;
  ChangeCombo->setCurrentIndex(mode);
  Changed();
}

// The second and third choices quote the font of ReferenceScript, so set that field before calling
// this.
void TFontsChangeFrame::SetFonts(const TPurposeFonts& fonts) {
  TFontsFrame::SetFonts(fonts);
  const TPurposeFont& reference = *fonts.GetFont(ReferenceScript);
  const WideString scriptName = FromQString(FontScriptCaption(ReferenceScript));
  // Rounded for the caption only: 8.25 reads as 8 and 10.5 as 11, while the font keeps its own
  // size.
  const int size = static_cast<int>(std::lround(reference.Size));
  formItems_ = false;
  ChangeCombo->clear();
  ChangeCombo->addItems({ToQString(SFontsChangeNever),
                         ToQString(Format(SFontsChangeExact, {scriptName, reference.Name, size})),
                         ToQString(Format(SFontsChangeName, {scriptName, reference.Name})),
                         ToQString(SFontsChangeAlways)});
  // A set that carries no replacement rule is shown as an exact match.
  const auto* change = dynamic_cast<const TChangeFonts*>(&fonts);
  SetMode(change ? change->FontChange : fcExactMatch);
  UpdateControls();
}

TPurposeFonts& TFontsChangeFrame::GetFonts() {
  TPurposeFonts& fonts = TFontsFrame::GetFonts();
  static_cast<TChangeFonts&>(fonts).FontChange = GetMode();
  return fonts;
}

void TFontsChangeFrame::SetDefaults() {
  TFontsFrame::SetDefaults();
  SetMode(fcExactMatch);
}

// With replacement turned off the font list has no use, so it is hidden together with its label
// and button. The fonts stay in the set.
void TFontsChangeFrame::UpdateControls() {
  TFontsFrame::UpdateControls();
  const bool shown = GetMode() != fcNone;
  ListLabel->setVisible(shown);
  FontList->setVisible(shown);
  EditButton->setVisible(shown);
}

// --- TImeModesFrame ------------------------------------------------------------------

TImeModesFrame::TImeModesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("ImeFrame"));
  auto* grid = new QGridLayout(this);
  // Label and combo are references to the members, so each call creates one pair and stores it in
  // the frame.
  auto pair = [&](const char* labelName, const char* comboName, QLabel*& label, QComboBox*& combo, int row) {
    label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(labelName));
    combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setMaxVisibleItems(12);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    connect(combo, &QComboBox::activated, this, [this] { Changed(); });
  };
  pair("SimplifiedLabel", "SimplifiedCombo", SimplifiedLabel, SimplifiedCombo, 0);
  pair("TraditionalLabel", "TraditionalCombo", TraditionalLabel, TraditionalCombo, 1);
  pair("JapaneseLabel", "JapaneseCombo", JapaneseLabel, JapaneseCombo, 2);
  pair("KoreanLabel", "KoreanCombo", KoreanLabel, KoreanCombo, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
  TImeModesFrame::Retranslate();
  // Passing the frame's own modes_ selects its initial values; SetModes skips the copy in that
  // case.
  SetModes(modes_);
}

// Keeps each selection across a refill by its index. The first fill finds index -1 and selects the
// first name. The name lists must follow the order of the enums, because GetModes casts the index.
void TImeModesFrame::FillCombos() {
  auto fill = [](QComboBox* combo, const auto& names) {
    const int index = combo->currentIndex();
    combo->clear();
    for (const WideString& name : names) combo->addItem(ToQString(name));
    combo->setCurrentIndex(index < 0 ? 0 : index);
  };
  fill(SimplifiedCombo, ChineseImeNames());
  fill(TraditionalCombo, ChineseImeNames());
  fill(JapaneseCombo, JapaneseImeNames());
  fill(KoreanCombo, KoreanImeNames());
}

void TImeModesFrame::Retranslate() {
  SetCaption(SimplifiedLabel, ToQString(SImeSimplifiedLabel));
  SetCaption(TraditionalLabel, ToQString(SImeTraditionalLabel));
  SetCaption(JapaneseLabel, ToQString(SImeJapaneseLabel));
  SetCaption(KoreanLabel, ToQString(SImeKoreanLabel));
  FillCombos();
}

// The two Chinese presets are tied to separate language codes, so a document can enable one
// without the other. Disabling a pair leaves its selected value in place.
void TImeModesFrame::EnableForDocument(const TDocument* document) {
  if (!document) return;
  auto enable = [document](QLabel* label, QComboBox* combo, const char* code) {
    const bool has = document->FindLanguage(code) != nullptr;
    label->setEnabled(has);
    combo->setEnabled(has);
  };
  enable(SimplifiedLabel, SimplifiedCombo, "zh");
  enable(TraditionalLabel, TraditionalCombo, "zh.tra");
  enable(JapaneseLabel, JapaneseCombo, "ja");
  enable(KoreanLabel, KoreanCombo, "ko");
}

// A combo without a selection reports -1, which is raised to 0 so that the cast yields the first
// mode.
TImeModes& TImeModesFrame::GetModes() {
  modes_.Simplified = static_cast<TChineseIme>(std::max(0, SimplifiedCombo->currentIndex()));
  modes_.Traditional = static_cast<TChineseIme>(std::max(0, TraditionalCombo->currentIndex()));
  modes_.Japanese = static_cast<TJapaneseIme>(std::max(0, JapaneseCombo->currentIndex()));
  modes_.Korean = static_cast<TKoreanIme>(std::max(0, KoreanCombo->currentIndex()));
  return modes_;
}

void TImeModesFrame::SetModes(const TImeModes& modes) {
  if (&modes != &modes_) modes_.Assign(modes);
  SimplifiedCombo->setCurrentIndex(modes_.Simplified);
  TraditionalCombo->setCurrentIndex(modes_.Traditional);
  JapaneseCombo->setCurrentIndex(modes_.Japanese);
  KoreanCombo->setCurrentIndex(modes_.Korean);
}

// SetModes reports nothing by itself, since activated fires only when the user picks an item, so
// Changed is called here.
void TImeModesFrame::SetDefaults() {
  TImeModes defaults;
  defaults.SetDefaults();
  SetModes(defaults);
  Changed();
}

}  // namespace gs
