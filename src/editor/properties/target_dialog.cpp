/*
 * Edits a target in a dialog built up in layers: languages and encodings first, then the file
 * name, then the output page. Loading fills the controls from the node and saving writes them
 * back, each layer running the inherited step before its own. Between the two, the current control
 * state is saved into a private working copy of the target, which answers questions about
 * defaults, file types and duplicates without touching the project. On OK the close query runs the
 * checks and can keep the dialog open. List rows, row languages and combo entries run in parallel,
 * so their order must stay in step.
 */
#include "editor/properties/target_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/properties/localized_file_frame.h"
#include "editor/properties/properties_strings.h"
#include "foundation/file_strings.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/targets/file_targets.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

// Column 1 of the encoding list shows a readable text; the encoding name that is saved sits beside
// it under this role.
constexpr int kEncodingNameRole = Qt::UserRole;

struct TUnicodeEncoding {
  TGsEncodingFamily Family;
  const char* Name;
  const ResourceString* Text;
};
// The table order is the order in which the lists offer these encodings, ahead of the code pages.
const TUnicodeEncoding kUnicodeEncodings[] = {
    {efUtf8, "utf-8", &SEncodingUtf8},
    {efUtf16Le, "unicode", &SEncodingUtf16Le},
    {efUtf16Be, "unicodeFFFE", &SEncodingUtf16Be},
    {efUnicodeEscape, "unicode-escape", &SEncodingUnicodeEscape},
};

// The name must match exactly, case included. The result points into the static table, so nobody
// frees it; null means the name is to be looked up among the code pages.
const TUnicodeEncoding* FindUnicodeEncoding(const AnsiString& name) {
  for (const TUnicodeEncoding& e : kUnicodeEncodings)
    if (name == e.Name) return &e;
  return nullptr;
}

// The warning box of the dialogs (the services offer information boxes only).
void ShowTargetWarning(const WideString& message, QWidget* parent) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox("information", message, parent);
  box->setObjectName("warningBox");
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(ToQString(SWarningCaption));
  ExecModal(*box);
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// A plain name: an existing file that is no folder. A pattern: the first
// entry of its folder (by name) that matches it is a file.
bool TargetFileExists(const std::string& fileName) {
  std::error_code ec;
  // The error_code overloads report a failure as false instead of throwing, so an unreadable path
  // counts as a missing file.
  if (!HasWildcards(fileName)) return fs::exists(fileName, ec) && !fs::is_directory(fileName, ec);
  const fs::path path(fileName);
  // A bare pattern such as "*.txt" has no parent path and is looked up in the current directory.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string mask = path.filename().string();
  std::vector<fs::path> matches;
  // An error while opening or advancing ends the loop without an exception; matches found up to
  // then still count.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (WildcardMatch(mask, it->path().filename().string(), true)) matches.push_back(it->path());
  if (matches.empty()) return false;
  // Directory iteration has no defined order, so sorting makes the answer repeatable. With the
  // mask "a*", a folder "a1" and a file "a2.txt", the folder sorts first and the result is false.
  std::sort(matches.begin(), matches.end());
  return fs::is_regular_file(matches.front(), ec);
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------------

WideString BuildFileFilter(const TTarget& target) {
  // Works in two passes: the first turns each type's extension list into masks and gathers them
  // all, the second writes the entries. The joined masks are needed for the leading entry before
  // any single type is written.
  const int count = target.GetFileTypeCount();
  std::vector<WideString> typeMasks;
  WideString all;
  for (int i = 0; i < count; ++i) {
    WideString masks;
    const std::string_view extensions = target.GetFileType(i).Extensions ? target.GetFileType(i).Extensions : "";
    // Splits at semicolons: "htm;html" becomes "*.htm;*.html". Empty parts are skipped, so "a;;b"
    // gives "*.a;*.b". When start equals the size, substr is still valid and yields an empty part,
    // which ends the loop after one more pass.
    for (std::size_t start = 0; start <= extensions.size();) {
      std::size_t end = extensions.find(';', start);
      if (end == std::string_view::npos) end = extensions.size();
      const std::string_view ext = extensions.substr(start, end - start);
      start = end + 1;
      if (ext.empty()) continue;
      if (!masks.empty()) masks += u';';
      masks += u"*." + Utf8ToWide(ext);
    }
    // Stored even when empty, because the second loop finds the masks by the type's index.
    typeMasks.push_back(masks);
    if (masks.empty()) continue;
    if (!all.empty()) all += u';';
    all += masks;
  }
  WideString filter;
  if (count >= 2) filter = Format(SSupportedFilesFilter, {all});
  for (int i = 0; i < count; ++i) {
    const TFileData& type = target.GetFileType(i);
    const WideString description = type.Description ? LoadResString(*type.Description) : WideString();
    // Each entry reads "description (masks)|masks|". The closing bar lets the next entry, or the
    // all-files text at the end, be appended directly.
    filter += description + u" (" + typeMasks[static_cast<std::size_t>(i)] + u")|" +
              typeMasks[static_cast<std::size_t>(i)] + u"|";
  }
  return filter + LoadResString(SAllFilesFilter);
}

// The name is both input and output: an unknown one is replaced, and the caller must store the
// replaced name so that the shown text and the kept encoding agree. Pass a copy if the original is
// still needed.
WideString EncodingDisplayText(AnsiString& name) {
  if (const TUnicodeEncoding* unicode = FindUnicodeEncoding(name)) return LoadResString(*unicode->Text);
  const TGsCodePageData* data = FindCodePageByName(name);
  if (!data) {
    name = "windows-1252";
    data = FindCodePageByName(name);
  }
  // Reached only when the fallback is not in the table either; the bare name is then the text.
  if (!data) return Utf8ToWide(name);
  return Format(SEncodingCodePage, {data->Description, static_cast<unsigned>(data->CodePage)});
}

std::vector<TEncodingChoice> EncodingChoices(TGsScriptIndex script, TGsEncodingFamilies families) {
  std::vector<TEncodingChoice> list;
  // The families value is a bit set indexed by the family's enum value. A set holding only 1u <<
  // efUtf8 lists just "utf-8", while zero lifts the restriction.
  for (const TUnicodeEncoding& e : kUnicodeEncodings)
    if (families == 0 || (families & (1u << e.Family))) list.push_back({e.Name, LoadResString(*e.Text)});
  std::vector<const TGsCodePageData*> pages;
  ListCodePages(pages, ScriptSet({script}), families, true);
  for (const TGsCodePageData* page : pages) {
    if (page->Script == kScriptDefault) continue;  // the Unicode rows are listed above
    list.push_back({page->Name, Format(SEncodingCodePage, {page->Description, static_cast<unsigned>(page->CodePage)})});
  }
  return list;
}

// ---- TTargetDialog ------------------------------------------------------------------------

TTargetDialog::TTargetDialog(QWidget* parent)
    : TNodeDialog(parent),
      headerArea_(new QWidget(ClientArea())),
      optionsGroup_(new QGroupBox(ClientArea())),
      pageControl_(new QTabWidget(optionsGroup_)),
      encodingSheet_(new QWidget(pageControl_)),
      nativeLanguageLabel_(new QLabel(encodingSheet_)),
      nativeLanguageCombo_(new QComboBox(encodingSheet_)),
      nativeEncodingLabel_(new QLabel(encodingSheet_)),
      nativeEncodingCombo_(new QComboBox(encodingSheet_)),
      defaultLanguageLabel_(new QLabel(encodingSheet_)),
      defaultLanguageCombo_(new QComboBox(encodingSheet_)),
      encodingList_(new QTreeWidget(encodingSheet_)),
      encodingsMenu_(new QMenu(this)) {
  setObjectName("TargetDialog");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  headerArea_->setObjectName("HeaderArea");
  optionsGroup_->setObjectName("OptionsGroup");
  pageControl_->setObjectName("PageControl");
  encodingSheet_->setObjectName("EncodingSheet");
  nativeLanguageLabel_->setObjectName("NativeLanguageLabel");
  nativeLanguageCombo_->setObjectName("NativeLanguageCombo");
  nativeEncodingLabel_->setObjectName("NativeEncodingLabel");
  nativeEncodingCombo_->setObjectName("NativeEncodingCombo");
  defaultLanguageLabel_->setObjectName("DefaultLanguageLabel");
  defaultLanguageCombo_->setObjectName("DefaultLanguageCombo");
  encodingList_->setObjectName("EncodingList");
  encodingsMenu_->setObjectName("EncodingsMenu");
  nativeLanguageLabel_->setBuddy(nativeLanguageCombo_);
  nativeEncodingLabel_->setBuddy(nativeEncodingCombo_);
  defaultLanguageLabel_->setBuddy(defaultLanguageCombo_);
  nativeLanguageCombo_->setMaxVisibleItems(16);
  encodingList_->setColumnCount(2);
  encodingList_->setRootIsDecorated(false);
  encodingList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  encodingList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without this policy Qt does not emit customContextMenuRequested, and the encodings popup would
  // not open.
  encodingList_->setContextMenuPolicy(Qt::CustomContextMenu);
  encodingList_->header()->setStretchLastSection(true);
  encodingList_->setColumnWidth(0, 160);

  auto* header = new QVBoxLayout(headerArea_);
  header->setContentsMargins(0, 0, 0, 0);
  auto* sheet = new QGridLayout(encodingSheet_);
  sheet->addWidget(nativeLanguageLabel_, 0, 0);
  sheet->addWidget(nativeLanguageCombo_, 0, 1);
  sheet->addWidget(nativeEncodingLabel_, 1, 0);
  sheet->addWidget(nativeEncodingCombo_, 1, 1);
  sheet->addWidget(defaultLanguageLabel_, 2, 0);
  sheet->addWidget(defaultLanguageCombo_, 2, 1);
  sheet->addWidget(encodingList_, 3, 0, 1, 2);
  sheet->setColumnStretch(1, 1);
  sheet->setRowStretch(3, 1);
  // Pages are added without a caption; Retranslate supplies the text, so a language switch and the
  // first display share one path.
  pageControl_->addTab(encodingSheet_, QString());
  auto* options = new QVBoxLayout(optionsGroup_);
  options->addWidget(pageControl_);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(headerArea_);
  layout->addWidget(optionsGroup_, 1);
  // Hidden while empty, so that the base dialog shows no blank area; a descendant that fills it
  // shows it again.
  headerArea_->hide();

  // The activated signal comes from a choice by the user, not from setCurrentIndex. Filling the
  // combos during a load therefore does not reset the encodings just loaded.
  connect(nativeLanguageCombo_, qOverload<int>(&QComboBox::activated), this, [this] { LanguageChange(); });
  connect(defaultLanguageCombo_, qOverload<int>(&QComboBox::activated), this, [this] { LanguageChange(); });
  connect(nativeEncodingCombo_, qOverload<int>(&QComboBox::activated), this, [this] { NativeEncodingChange(); });
  connect(encodingList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { ShowEncodingsMenu(position); });
  SetDesignSize(440, 420);
  // Virtual calls in a constructor do not reach descendants, whose controls do not exist yet. Each
  // class therefore calls its own Retranslate once its controls are made.
  TTargetDialog::Retranslate();
}

TTargetDialog::~TTargetDialog() = default;

void TTargetDialog::Retranslate() {
  TNodeDialog::Retranslate();
  SetCaption(optionsGroup_, ToQString(STargetOptionsGroup));
  SetPageCaption(encodingSheet_, ToQString(STargetEncodingSheet));
  SetCaption(nativeLanguageLabel_, ToQString(STargetNativeLanguage));
  SetCaption(nativeEncodingLabel_, ToQString(STargetNativeEncoding));
  SetCaption(defaultLanguageLabel_, ToQString(STargetDefaultLanguage));
  // Only entry 0 is a translated text, and it exists only after a load. The entries after it are
  // project languages and keep their names.
  if (defaultLanguageCombo_->count() > 0) defaultLanguageCombo_->setItemText(0, ToQString(STargetDefaultNative));
  encodingList_->setHeaderLabels({ToQString(STargetLanguageColumn), ToQString(STargetEncodingColumn)});
}

// Qt appends a tab when the index is out of range, which -1 is.
QWidget* TTargetDialog::AddPage(const char* objectName) { return InsertPage(-1, objectName); }

QWidget* TTargetDialog::InsertPage(int index, const char* objectName) {
  auto* page = new QWidget(pageControl_);
  page->setObjectName(objectName);
  pageControl_->insertTab(index, page, QString());
  return page;
}

void TTargetDialog::SetPageCaption(QWidget* page, const QString& caption) {
  // indexOf gives -1 for a widget that is not a page here, and the call then does nothing.
  const int index = pageControl_->indexOf(page);
  if (index >= 0) pageControl_->setTabText(index, caption);
}

void TTargetDialog::SetPageVisible(QWidget* page, bool visible) {
  const int index = pageControl_->indexOf(page);
  if (index >= 0) pageControl_->setTabVisible(index, visible);
}

bool TTargetDialog::IsPageVisible(QWidget* page) const {
  const int index = pageControl_->indexOf(page);
  return index >= 0 && pageControl_->isTabVisible(index);
}

TDocument* TTargetDialog::EditedDocument() const { return target_ ? target_->GetDocument() : nullptr; }

TGsScriptIndex TTargetDialog::ScriptOfLanguage(const AnsiString& code) {
  // An empty code is looked up as English. When no language can be made, or it carries only the
  // default script, the script comes from DefaultScriptOfCode with the code as it was passed in.
  std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(code.empty() ? "en" : code);
  return language && language->Script != kScriptDefault ? language->Script : DefaultScriptOfCode(code);
}

TTarget& TTargetDialog::WorkingCopy() {
  // Does not refresh an existing copy. Callers that depend on the present state of the controls
  // call UpdateWorkingCopy first.
  if (!workingCopy_) UpdateWorkingCopy();
  return *workingCopy_;
}

TTarget& TTargetDialog::UpdateWorkingCopy() {
  // The copy is built on the first call; later calls only save the controls into it again. Its
  // document receives the project's languages first, so the copy has the same languages around it
  // as the edited target.
  if (!workingCopy_) {
    workingDocument_ = std::make_unique<TDocument>();
    if (const TDocument* document = EditedDocument()) workingDocument_->CopyLanguages(*document);
    std::unique_ptr<TTarget> copy;
    if (target_) {
      std::unique_ptr<TGsObject> object = target_->CreateSameClass();
      if (auto* made = dynamic_cast<TTarget*>(object.get())) {
        // The cast succeeded, so ownership moves from the object pointer to the target pointer;
        // without the release both would delete it.
        object.release();
        copy.reset(made);
        copy->Assign(*target_);
      }
    }
    // Used when no target is loaded or its class does not yield a target; callers can rely on
    // getting a valid reference.
    if (!copy) copy = std::make_unique<TTarget>();
    // The plain pointer is taken before the move, which empties the owning one. The working
    // document owns the copy from then on, so this pointer is good only as long as that document
    // lives.
    workingCopy_ = copy.get();
    workingCopy_->SetParent(workingDocument_.get(), std::move(copy));
  }
  const bool existing = Existing;
  Existing = false;
  // SaveToNode is virtual, so the pages of every descendant go into the copy too. Existing is put
  // back afterwards for the real save.
  SaveToNode(*workingCopy_);
  Existing = existing;
  return *workingCopy_;
}

bool TTargetDialog::IsDuplicateTarget() {
  TDocument* document = EditedDocument();
  if (!document) return false;
  TTarget& copy = UpdateWorkingCopy();
  for (int i = 0; i < document->GetTargetCount(); ++i) {
    const TTarget* other = document->GetTarget(i);
    // The edited target is recognised by its address and skipped, as it would otherwise match
    // itself. Targets of another class are not compared.
    if (!other || other == target_ || std::string_view(other->ClassName()) != copy.ClassName()) continue;
    if (copy.HasSameSettings(*other)) {
      UserInterface().ShowInformation(LoadResString(STargetDuplicate));
      return true;
    }
  }
  return false;
}

void TTargetDialog::FillNativeEncodings(const AnsiString& languageCode, const AnsiString& selected) {
  // Without a target the set is empty, which offers every family.
  const TGsEncodingFamilies families = target_ ? target_->GetEncodingFamilies() : 0;
  nativeEncodingCombo_->clear();
  for (const TEncodingChoice& choice : EncodingChoices(ScriptOfLanguage(languageCode), families))
    AddComboValue(nativeEncodingCombo_, choice.Text, choice.Name);
  AnsiString name = selected;
  // Kept as a statement of its own because it may replace the name. Inside the call below, the
  // order in which the arguments are evaluated would be open.
  const WideString text = EncodingDisplayText(name);
  // An encoding outside the offered list is added rather than dropped, so opening the dialog and
  // pressing OK does not change it.
  SetComboValue(nativeEncodingCombo_, name, kComboAddMissing, text);
}

AnsiString TTargetDialog::RowEncoding(int row) const {
  // Reads the stored name, not the shown text; a row that does not exist gives an empty name.
  const QTreeWidgetItem* item = encodingList_->topLevelItem(row);
  return item ? QStringToUtf8(item->data(1, kEncodingNameRole).toString()) : AnsiString();
}

void TTargetDialog::SetRowEncoding(int row, AnsiString name) {
  QTreeWidgetItem* item = encodingList_->topLevelItem(row);
  if (!item) return;
  // The name parameter is a copy that may be replaced here; text and stored name are then written
  // from the same result.
  const WideString text = EncodingDisplayText(name);
  item->setText(1, ToQString(text));
  item->setData(1, kEncodingNameRole, Utf8ToQString(name));
}

void TTargetDialog::LoadFromNode(const TNode& node) {
  TNodeDialog::LoadFromNode(node);
  // Any other kind of node leaves the target null and the controls as they were.
  target_ = dynamic_cast<const TTarget*>(&node);
  if (!target_) return;
  const TDocument* document = EditedDocument();

  defaultLanguageCombo_->clear();
  defaultLanguageCombo_->addItem(ToQString(STargetDefaultNative));
  // The language codes, the combo entries and the tree rows are rebuilt from the same loop order.
  // Row i belongs to code i and to combo entry i + 1, since entry 0 stands for the native
  // language.
  rowLanguages_.clear();
  encodingList_->clear();
  if (document)
    for (int i = 0; i < document->GetLanguageCount(); ++i) {
      const TLanguage* language = document->GetLanguage(i);
      defaultLanguageCombo_->addItem(ToQString(language->GetDisplayName(false)));
      rowLanguages_.push_back(language->GetFullLocaleCode());
    }
  const int defaultIndex = target_->GetDefaultLanguageIndex();
  // Maps the index by one place: -1 gives entry 0, language 0 gives entry 1. With two languages
  // the combo holds three entries, so an index of 2 fails the test (3 < 3) and falls back to entry
  // 0.
  defaultLanguageCombo_->setCurrentIndex(defaultIndex >= 0 && defaultIndex + 1 < defaultLanguageCombo_->count()
                                             ? defaultIndex + 1
                                             : 0);

  // Every language the system knows, neutral and with its countries.
  nativeLanguageCombo_->clear();
  std::vector<std::pair<QString, AnsiString>> languages;
  const TGsSystemLanguages& system = SystemLanguages();
  for (int i = 0; i < system.Count(); ++i) {
    const TGsSystemLanguage* l = system.GetLanguage(i);
    TGsProjectLanguage neutral;
    neutral.AssignFromSystemLanguage(*l);
    languages.emplace_back(ToQString(neutral.GetDefaultLocalizedName()), neutral.GetFullLocaleCode());
    for (int c = 0; c < l->Locales.Count(); ++c) {
      TGsProjectLanguage local;
      local.AssignFromSystemLanguage(*l);
      local.SetCountryCode(l->Locales.GetLocale(c)->Country);
      languages.emplace_back(ToQString(local.GetDefaultLocalizedName()), local.GetFullLocaleCode());
    }
  }
  // Sorted by caption without regard to case. The stable sort keeps entries with equal captions in
  // the order they were added, the neutral language before its countries.
  std::stable_sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  // A code that occurs twice is listed once, under the caption that sorts first.
  for (const auto& [caption, code] : languages)
    if (IndexOfComboValue(nativeLanguageCombo_, code) < 0) AddComboValue(nativeLanguageCombo_, FromQString(caption), code);
  const TLanguage& native = target_->NativeLanguage();
  const AnsiString nativeCode = native.GetFullLocaleCode();
  // A native language the system does not list is added, so it stays selected and is not replaced
  // on save.
  SetComboValue(nativeLanguageCombo_, nativeCode, kComboAddMissing, native.GetDefaultLocalizedName());

  AnsiString encoding = target_->GetNativeEncoding();
  // A target without a native encoding of its own shows the default for its native language.
  if (encoding.empty()) encoding = target_->GetDefaultEncoding(nativeCode);
  FillNativeEncodings(nativeCode, encoding);

  for (const AnsiString& code : rowLanguages_) {
    auto* item = new QTreeWidgetItem(encodingList_);
    // A new item is appended at the end, so its row equals the position of its code in
    // rowLanguages_; the caption is taken from the combo one entry further on.
    const int row = encodingList_->indexOfTopLevelItem(item);
    item->setText(0, defaultLanguageCombo_->itemText(row + 1));
    SetRowEncoding(row, target_->GetEncoding(code));
  }
  // Runs a descendant's override while the inherited load is still under way, so the override must
  // not count on anything the descendant loads later.
  ShowOutputItems(target_->GetOutputItems());
}

void TTargetDialog::SaveToNode(TNode& node) {
  TNodeDialog::SaveToNode(node);
  TTarget* target = node.AsTarget();
  if (!target) return;
  const AnsiString nativeCode = GetComboValue(nativeLanguageCombo_);
  // The native language is set only when it changed: setting it puts the
  // native encoding back to its default.
  if (!nativeCode.empty() && nativeCode != target->NativeLanguage().GetFullLocaleCode())
    if (std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(nativeCode))
      target->SetNativeLanguage(*language);
  // Reverses the shift made on loading: entry 0 is saved as -1, entry 1 as language 0.
  target->SetDefaultLanguageIndex(defaultLanguageCombo_->currentIndex() - 1);
  // Has to come after the native language, or the reset described above would discard the encoding
  // chosen here.
  const AnsiString encoding = GetComboValue(nativeEncodingCombo_);
  if (!encoding.empty()) target->SetEncoding(encoding);
  for (std::size_t i = 0; i < rowLanguages_.size(); ++i)
    target->SetLanguageEncoding(rowLanguages_[i], RowEncoding(static_cast<int>(i)));
  target->SetOutputItems(GetOutputItems());
}

TOutputItems TTargetDialog::GetOutputItems() const {
  // As the base has no controls for the items, it returns what the target already holds, and
  // saving to that target leaves them unchanged.
  return target_ ? target_->GetOutputItems() : TOutputItems{oiLocalizedFile};
}

void TTargetDialog::ShowOutputItems(TOutputItems items) { (void)items; }

void TTargetDialog::ResetLanguageEncodings() {
  // Takes the defaults from the copy as it stands, so both callers bring it up to date beforehand.
  TTarget& copy = WorkingCopy();
  const AnsiString nativeCode = GetComboValue(nativeLanguageCombo_);
  FillNativeEncodings(nativeCode, copy.GetDefaultEncoding(nativeCode));
  for (std::size_t i = 0; i < rowLanguages_.size(); ++i)
    SetRowEncoding(static_cast<int>(i), copy.GetDefaultEncoding(rowLanguages_[i]));
}

void TTargetDialog::LanguageChange() {
  // The order matters: the copy must know the new language before its defaults are asked for, and
  // the controls come last because the number of native encodings may have changed.
  UpdateWorkingCopy();
  ResetLanguageEncodings();
  UpdateControls();
}

// Nothing is stored here; the choice is read from the combo on the next save.
void TTargetDialog::NativeEncodingChange() { UpdateControls(); }

void TTargetDialog::UpdateControls() {
  TNodeDialog::UpdateControls();
  // With fewer than two choices there is nothing to pick. A loaded target can also forbid the
  // change.
  const bool editable = nativeEncodingCombo_->count() >= 2 && (!target_ || target_->NativeEncodingEditable());
  nativeEncodingCombo_->setEnabled(editable);
  nativeEncodingLabel_->setEnabled(editable);
}

void TTargetDialog::SetDefaults() {
  TNodeDialog::SetDefaults();
  // Set before the copy is refreshed, so the defaults are worked out with the native language as
  // default language. The native language itself is kept.
  defaultLanguageCombo_->setCurrentIndex(0);
  UpdateWorkingCopy();
  ResetLanguageEncodings();
  ShowOutputItems(WorkingCopy().GetDefaultOutputItems());
}

void TTargetDialog::FillEncodingsMenu(QMenu& menu) {
  // The menu is reused and refilled on each opening. Clearing first also means that without a
  // current row it stays empty, which keeps it from popping up.
  menu.clear();
  QTreeWidgetItem* item = encodingList_->currentItem();
  if (!item) return;
  const int row = encodingList_->indexOfTopLevelItem(item);
  if (row < 0 || row >= static_cast<int>(rowLanguages_.size())) return;
  const AnsiString current = RowEncoding(row);
  const TGsEncodingFamilies families = WorkingCopy().GetEncodingFamilies();
  for (const TEncodingChoice& choice : EncodingChoices(ScriptOfLanguage(rowLanguages_[static_cast<std::size_t>(row)]),
                                                       families)) {
    QAction* action = menu.addAction(ToQString(choice.Text));
    action->setCheckable(true);
    action->setChecked(choice.Name == current);
    const AnsiString name = choice.Name;
    // Row and name are captured by value, because the action fires after this loop and its
    // variables are gone.
    connect(action, &QAction::triggered, this, [this, row, name] { SetRowEncoding(row, name); });
  }
}

void TTargetDialog::ShowEncodingsMenu(const QPoint& position) {
  FillEncodingsMenu(*encodingsMenu_);
  // The position arrives in viewport coordinates, as is usual for Qt's scroll areas, and must be
  // mapped from the viewport rather than from the tree itself.
  if (!encodingsMenu_->isEmpty()) encodingsMenu_->popup(encodingList_->viewport()->mapToGlobal(position));
}

void TTargetDialog::FormCloseQuery(bool& canClose) {
  // Cancelling skips the checks. The flag is only ever cleared here, so an earlier refusal to
  // close is not undone.
  if (ModalResult() != mrOk) return;
  if (IsDuplicateTarget()) canClose = false;
}

// ---- TStorageTargetDialog ----------------------------------------------------------------

TStorageTargetDialog::TStorageTargetDialog(QWidget* parent)
    : TTargetDialog(parent),
      fileGroup_(new QGroupBox(HeaderArea())),
      fileEdit_(new QLineEdit(fileGroup_)),
      fileButton_(new QPushButton(fileGroup_)),
      fileGroupExtra_(new QWidget(fileGroup_)) {
  setObjectName("StorageTargetDialog");
  fileGroup_->setObjectName("FileGroup");
  fileEdit_->setObjectName("FileEdit");
  fileButton_->setObjectName("FileButton");
  fileGroupExtra_->setObjectName("FileGroupExtra");
  // Sizes the browse button by the edit's height, which makes it roughly square.
  fileButton_->setFixedWidth(fileEdit_->sizeHint().height() + 2);
  auto* grid = new QGridLayout(fileGroup_);
  grid->addWidget(fileEdit_, 0, 0);
  grid->addWidget(fileButton_, 0, 1);
  grid->addWidget(fileGroupExtra_, 1, 0, 1, 2);
  auto* extra = new QVBoxLayout(fileGroupExtra_);
  extra->setContentsMargins(0, 0, 0, 0);
  // Stays hidden until a descendant adds controls and shows it, so plain file targets get no empty
  // row.
  fileGroupExtra_->hide();
  // Relies on the layout that the base constructor gave the header area.
  HeaderArea()->layout()->addWidget(fileGroup_);
  HeaderArea()->show();
  connect(fileButton_, &QPushButton::clicked, this, [this] { FileButtonClick(); });
  // Unlike activated on the combos, textChanged also fires for setText, so loading and browsing
  // run the reaction as typing does. The call is virtual and reaches the descendant's version.
  connect(fileEdit_, &QLineEdit::textChanged, this, [this] { FileNameChanged(); });
  TStorageTargetDialog::Retranslate();
}

void TStorageTargetDialog::Retranslate() {
  TTargetDialog::Retranslate();
  SetCaption(fileGroup_, ToQString(STargetFileGroup));
  fileButton_->setText(ToQString(STargetBrowseButton));
}

std::string TStorageTargetDialog::GetFileName() const { return QStringToUtf8(fileEdit_->text()); }

void TStorageTargetDialog::SetFileName(const std::string& fileName) {
  const QString text = Utf8ToQString(fileName);
  // Setting equal text would still move the cursor and clear the selection and undo history.
  if (text == fileEdit_->text()) return;
  fileEdit_->setText(text);  // the edit's change runs FileNameChanged
}

void TStorageTargetDialog::SaveToNode(TNode& node) {
  TTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TStorageTarget*>(&node)) target->SetFileName(GetFileName());
}

void TStorageTargetDialog::LoadFromNode(const TNode& node) {
  TTargetDialog::LoadFromNode(node);
  // Comes after the inherited load, so FileNameChanged, which this may trigger, already finds the
  // edited target set.
  if (const auto* target = dynamic_cast<const TStorageTarget*>(&node)) SetFileName(target->GetFileName());
}

// Refreshes the copy first, since the file types of a target may depend on what is set in the
// dialog.
WideString TStorageTargetDialog::GetFileFilter() { return BuildFileFilter(UpdateWorkingCopy()); }

void TStorageTargetDialog::FileButtonClick() {
  std::string chosen;
  BrowseFile(GetFileDialogTitle(), GetFileFilter(), GetFileName(), chosen, false, this);
  // An empty result leaves the present name in place.
  if (!chosen.empty()) SetFileName(chosen);
}

void TStorageTargetDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  const std::string fileName = GetFileName();
  // The checks run from cheap to costly, and each refusal puts the focus back on the edit and
  // returns, so the user sees one message at a time.
  if (fileName.empty()) {
    UserInterface().ShowInformation(LoadResString(STargetNoFileName));
    fileEdit_->setFocus();
    canClose = false;
    return;
  }
  if (!AllowsWildcards() && HasWildcards(fileName)) {
    UserInterface().ShowInformation(LoadResString(STargetNoWildcards));
    fileEdit_->setFocus();
    canClose = false;
    return;
  }
  if (TargetFileExists(fileName)) {
    // Only an existing file goes on to the duplicate test of the base.
    TTargetDialog::FormCloseQuery(canClose);
    return;
  }
  // A missing file is a warning only: canClose is left as it was, so the dialog may still close
  // with this name.
  ShowTargetWarning(LoadResString(STargetFileMissing), this);
}

// ---- TFileTargetDialog -------------------------------------------------------------------

TFileTargetDialog::TFileTargetDialog(QWidget* parent)
    : TStorageTargetDialog(parent), outputSheet_(AddPage("OutputSheet")),
      localizedFileFrame_(new TLocalizedFileFrame(outputSheet_)) {
  setObjectName("FileTargetDialog");
  auto* layout = new QVBoxLayout(outputSheet_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(localizedFileFrame_);
  // A change inside the frame can affect what is visible, so it goes through the same update as
  // the other controls.
  localizedFileFrame_->OnChange = [this](TGsFrame&) { UpdateControls(); };
  TFileTargetDialog::Retranslate();
}

void TFileTargetDialog::Retranslate() {
  TStorageTargetDialog::Retranslate();
  SetPageCaption(outputSheet_, ToQString(STargetOutputSheet));
}

void TFileTargetDialog::UpdateControls() {
  TStorageTargetDialog::UpdateControls();
  // Both conditions are needed: the kind must allow the group, and the output items must include
  // the localized file. The items are asked for anew on each update, so a changed choice shows at
  // once.
  localizedFileFrame_->LocalizedFileNameGroup()->setVisible(ShowsOutputFileName() &&
                                                            GetOutputItems().Has(oiLocalizedFile));
}

void TFileTargetDialog::SetDefaults() {
  TStorageTargetDialog::SetDefaults();
  localizedFileFrame_->SetDefaults();
  const auto* target = dynamic_cast<const TFileTarget*>(EditedTarget());
  // The preset comes after the general defaults so that it has the last word. Without a file
  // target, preset 0 is used.
  localizedFileFrame_->ApplyPreset(target ? target->GetLocalizedFilePreset() : 0);
}

void TFileTargetDialog::FileNameChanged() {
  TStorageTargetDialog::FileNameChanged();
  const std::string fileName = GetFileName();
  const fs::path path(fileName);
  // "src/app.txt" gives the base folder "src"; a plain "app.txt" gives an empty one.
  localizedFileFrame_->BaseFolder = path.has_parent_path() ? path.parent_path().string() : std::string();
}

void TFileTargetDialog::SaveToNode(TNode& node) {
  TStorageTargetDialog::SaveToNode(node);
  if (auto* target = dynamic_cast<TFileTarget*>(&node)) target->SetLocalizedFile(localizedFileFrame_->GetLocalizedFile());
}

void TFileTargetDialog::LoadFromNode(const TNode& node) {
  TStorageTargetDialog::LoadFromNode(node);
  if (const auto* target = dynamic_cast<const TFileTarget*>(&node)) {
    // The inherited load may already have set the folder through FileNameChanged; the target's own
    // directory replaces that value.
    localizedFileFrame_->BaseFolder = target->GetDirectory();
    localizedFileFrame_->Load(target->LocalizedFile());
  }
}

}  // namespace gs
