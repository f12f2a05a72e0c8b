/*
 * Shows one row per language with its code in one of three codings, and lets the user switch the
 * coding or type a code for a row. The list column holds the current codes, while languages_ holds
 * the language objects in the same row order, so both must change together. A code counts as
 * custom when it differs from the row's standard code in coding_, and most of the logic rests on
 * that comparison. SetLanguages has to run before LoadCodes, which fills only rows that exist;
 * SaveCodes writes back just the coding and the custom codes.
 */
#include "editor/wizard/language_codes_frame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/wizard/frames_strings.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/qt_text.h"

namespace gs {

TLanguageCodesFrame::TLanguageCodesFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName("LanguageCodesFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  codingGroup_ = new QGroupBox(this);
  codingGroup_->setObjectName("CodingGroup");
  auto* coding = new QHBoxLayout(codingGroup_);
  const char* names[] = {"ISORadio", "WindowsRadio", "OracleRadio"};
  for (int i = 0; i < 3; ++i) {
    radios_[i] = new QRadioButton(codingGroup_);
    radios_[i]->setObjectName(names[i]);
    coding->addWidget(radios_[i]);
    // The clicked signal comes from the user's action and not from setChecked, so CheckRadio can
    // set the buttons without starting ChooseCoding again.
    connect(radios_[i], &QRadioButton::clicked, this, [this, i] { ChooseCoding(i); });
  }
  coding->addStretch(1);
  codesGroup_ = new QGroupBox(this);
  codesGroup_->setObjectName("CodesGroup");
  auto* codes = new QVBoxLayout(codesGroup_);
  list_ = new QTreeWidget(codesGroup_);
  list_->setObjectName("List");
  list_->setColumnCount(2);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  codes->addWidget(list_);
  layout->addWidget(codingGroup_);
  layout->addWidget(codesGroup_, 1);
  menu_ = new QMenu(this);
  QAction* edit = menu_->addAction(QString());
  edit->setObjectName("EditMenu");
  connect(edit, &QAction::triggered, this, [this] { EditSelected(); });
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(list_->viewport()->mapToGlobal(pos)); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
  TLanguageCodesFrame::Retranslate();
  CheckRadio();
}

TLanguageCodesFrame::~TLanguageCodesFrame() = default;

void TLanguageCodesFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(codingGroup_, ToQString(SCodesCodingGroup));
  SetCaption(radios_[0], ToQString(SCodesIso));
  SetCaption(radios_[1], ToQString(SCodesWindows));
  SetCaption(radios_[2], ToQString(SCodesOracle));
  SetCaption(codesGroup_, ToQString(SCodesListGroup));
  list_->setHeaderLabels({ToQString(SCodesLanguageColumn), ToQString(SCodesCodeColumn)});
  menu_->actions().at(0)->setText(ToQString(SCodesEdit));
}

// A code that gives no language is skipped in both the list and languages_, which keeps row
// numbers valid as indexes. The code column starts empty; LoadCodes, SetCoding or SetDefaults
// fills it.
void TLanguageCodesFrame::SetLanguages(const std::vector<AnsiString>& codes) {
  list_->clear();
  languages_.clear();
  for (const AnsiString& code : codes) {
    std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(code);
    if (!language) continue;
    new QTreeWidgetItem(list_, {QString::fromStdString(GetLocaleDisplayName(GetCultureCode(*language))), QString()});
    languages_.push_back(std::move(language));
  }
}

int TLanguageCodesFrame::RowCount() const { return list_->topLevelItemCount(); }

AnsiString TLanguageCodesFrame::RowCode(int row) const { return QStringToUtf8(list_->topLevelItem(row)->text(1)); }

void TLanguageCodesFrame::SetRowCode(int row, const AnsiString& code) {
  list_->topLevelItem(row)->setText(1, Utf8ToQString(code));
}

AnsiString TLanguageCodesFrame::StandardCode(int row, int coding) const {
  return TGsLanguageCode::CodeOfKind(*languages_.at(static_cast<std::size_t>(row)), coding);
}

void TLanguageCodesFrame::CheckRadio() {
  for (int i = 0; i < 3; ++i) radios_[i]->setChecked(i == coding_);
}

// Works in two passes. The first blanks each row that holds the standard code of the old coding,
// or every row when custom codes are not kept; the second fills blank rows from the new coding. If
// a row's standard code were "a" in the old coding and "b" in the new, "a" becomes "b" while a
// typed "x" stays. A code the user left empty is filled too.
void TLanguageCodesFrame::ApplyCoding(int coding, bool keepCustom) {
  for (int row = 0; row < RowCount(); ++row)
    if (!keepCustom || RowCode(row) == StandardCode(row, coding_)) SetRowCode(row, AnsiString());
  for (int row = 0; row < RowCount(); ++row)
    if (RowCode(row).empty()) SetRowCode(row, StandardCode(row, coding));
  // Must come after the first pass, which still needs the old coding to tell standard codes from
  // custom ones.
  coding_ = coding;
  CheckRadio();
}

void TLanguageCodesFrame::ChooseCoding(int coding) {
  bool custom = false;
  for (int row = 0; row < RowCount(); ++row) custom = custom || RowCode(row) != StandardCode(row, coding_);
  // The question appears only when there is a custom code to lose. Without one, keep is false and
  // every row simply takes the new standard code.
  const bool keep = custom && UserInterface().AskYesNo(LoadResString(SCodesKeepCustom), std::string());
  ApplyCoding(coding, keep);
  Changed();
}

void TLanguageCodesFrame::SetCoding(int coding) {
  // The value indexes the three radio buttons, so anything outside 0 to 2 becomes 0.
  if (coding < 0 || coding > 2) coding = 0;
  ApplyCoding(coding, true);
}

void TLanguageCodesFrame::LoadCodes(const TGsLanguageCodes& codes) {
  for (int i = 0; i < codes.Count(); ++i) {
    const TGsLanguageCode& code = *codes.GetCode(i);
    if (!code.Language) continue;
    // Languages are matched by culture code, since the stored entries and the rows hold different
    // objects. An entry whose language has no row is passed over.
    const AnsiString full = GetCultureCode(*code.Language);
    for (int row = 0; row < RowCount(); ++row)
      if (GetCultureCode(*languages_[static_cast<std::size_t>(row)]) == full) SetRowCode(row, code.Code);
  }
  // Rows left empty get the standard codes of the stored coding.
  coding_ = codes.Kind <= 2 ? codes.Kind : 0;
  // coding_ already holds the stored coding here, so old and new are the same: standard codes are
  // cleared and written again, blank rows are filled, and custom codes stay.
  ApplyCoding(coding_, true);
}

void TLanguageCodesFrame::SaveCodes(TGsLanguageCodes& codes) const {
  // Starts from an empty object so that entries from an earlier save do not survive. Rows with
  // standard codes are left out because LoadCodes can derive them again from Kind.
  codes = TGsLanguageCodes();
  codes.Kind = static_cast<std::uint8_t>(coding_);
  for (int row = 0; row < RowCount(); ++row)
    if (RowCode(row) != StandardCode(row, coding_))
      codes.AddLanguageCode(languages_[static_cast<std::size_t>(row)].get(), RowCode(row));
}

// Overwrites custom codes without asking and, unlike ChooseCoding, does not call Changed.
void TLanguageCodesFrame::SetDefaults() {
  coding_ = 0;
  for (int row = 0; row < RowCount(); ++row) SetRowCode(row, StandardCode(row, 0));
  CheckRadio();
}

// Returns true only when the dialog was confirmed. With no current row, or after a cancel, the
// code stays as it was and Changed is not called.
bool TLanguageCodesFrame::EditSelected() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item) return false;
  const int row = list_->indexOfTopLevelItem(item);
  TCustomLanguageCodeDialog dialog(this);
  dialog.SetLanguageName(FromQString(item->text(0)));
  dialog.SetValue(RowCode(row));
  if (dialog.ShowModal() != mrOk) return false;
  SetRowCode(row, dialog.GetValue());
  Changed();
  return true;
}

// ---- TCustomLanguageCodeDialog ------------------------------------------------------------

TCustomLanguageCodeDialog::TCustomLanguageCodeDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName("CustomLanguageCodeDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(ClientArea());
  group_->setObjectName("ValueGroup");
  auto* inner = new QVBoxLayout(group_);
  valueEdit_ = new QLineEdit(group_);
  valueEdit_->setObjectName("ValueEdit");
  inner->addWidget(valueEdit_);
  layout->addWidget(group_);
  layout->addStretch(1);
  TCustomLanguageCodeDialog::Retranslate();
}

void TCustomLanguageCodeDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SCodeDialogCaption));
  // The caption contains the language name, so it is formatted again on each language switch from
  // the stored name.
  SetCaption(group_, ToQString(Format(SCodeDialogGroup, {languageName_})));
}

// Goes through Retranslate so that the caption is put together in one place only.
void TCustomLanguageCodeDialog::SetLanguageName(const WideString& name) {
  languageName_ = name;
  Retranslate();
}

AnsiString TCustomLanguageCodeDialog::GetValue() const { return QStringToUtf8(valueEdit_->text()); }

void TCustomLanguageCodeDialog::SetValue(const AnsiString& value) { valueEdit_->setText(Utf8ToQString(value)); }

}  // namespace gs
