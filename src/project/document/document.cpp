#include "project/document/document.h"
#include "foundation/scope_exit.h"
#include "project/targets/file_targets.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "project/document/document_dialogs.h"
#include "project/document/document_strings.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/translation_commands.h"
#include "project/document/translation_strings.h"
#include "project/document/undo.h"
#include "project/document/validation_settings.h"
#include "project/document/validation_settings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

const WideString& TDocument::DefaultExcludeChars() {
  static const WideString chars = u"-+0123456789\u20AC$\u00A3=_,.;:<>()[]{}/\\?!*#@%&\u00A4~^|'\"";
  return chars;
}

TDocument::TDocument()
    : bookmark_(std::make_unique<TDocumentBookmark>()),
      undo_(std::make_unique<TUndoStack>(this)),
      documentLanguage_(std::make_unique<TLanguage>()),
      excludedValidations_(std::make_unique<TExcludedValidationList>()),
      validator_(std::make_unique<TValidator>(this)) {
  ExcludeChars = DefaultExcludeChars();
  SymbolChars = u"\u00A9\u00AE";
  SetNameDirect(u"All");
  documentLanguage_->SetCode("en");
  excludedNatives_.SetSorted(true);
  dataTypes_.SetDefaults();
  SetExpandedDirect(true);
  SetStatusDirect(rsInUse);
  if (TOptions* options = GlobalOptions()) {
    const TSettingsOptions& s = options->Settings;
    settings_.AutoClearComment = s.AutoClearComment;
    settings_.AutoModifyStatus = s.AutoModifyStatus;
    settings_.ModifyStatus = static_cast<TTranslationStatus>(s.ModifyStatus);
    settings_.AutoTranslateDuplicates = s.AutoTranslateDuplicates;
    settings_.AutoSelectStatus = s.AutoSelectStatus;
    settings_.SelectStatus = static_cast<TTranslationStatus>(s.SelectStatus);
  }
}

TDocument::~TDocument() {
  state_ = dsClosing;
  view_ = nullptr;
  undo_->Clear();
  validator_->ClearResults();
  // The tree goes first: its rows still ask the languages while they go.
  FreeLinks();
  while (GetNodeCount() > 0) {
    std::unique_ptr<TNode> child = RemoveChild(GetChild(GetNodeCount() - 1));
    child.reset();
  }
}

void TDocument::Release(std::unique_ptr<TDocument> document) {
  if (!document) return;
  document->state_ = dsClosing;
  document.reset();
}

WideString TDocument::GetCaption() const { return LoadResString(SDocumentAll); }

void TDocument::Assign(const TGsObject& source) {
  TNode::Assign(source);
  const auto& s = GsCast<TDocument>(source);
  SetNameDirect(u"All");
  summary_.Assign(s.summary_);
  documentLanguage_->Assign(*s.documentLanguage_);
  CopyLanguages(s);
}

// ---------------------------------------------------------------------------
// State and notifications

void TDocument::Modified() {
  if (!IsLoading()) SetModified(true);
}

void TDocument::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  NotifyChange();
}

void TDocument::NotifyChange(bool force) {
  if (!OnChange) return;
  if (force || (!updating_ && !IsBusy())) OnChange(*this);
}

void TDocument::SetState(TDocumentState state) {
  if (state == state_) return;
  state_ = state;
  if (view_) {
    view_->SetEnabled(state == dsIdle);
    view_->Refresh();
  }
  NotifyChange(true);
}

void TDocument::BeginUpdate(bool busyCursor) {
  updating_ = true;
  if (busyCursor) {
    GlobalTask()->ShowBusyCursor();
  }
  busyCursor_ = busyCursor;
}

void TDocument::EndUpdate() {
  updating_ = false;
  RefreshView();
  NotifyChange();
  RepaintTree();
  RefreshStatusView();
  if (busyCursor_) {
    GlobalTask()->RestoreCursor();
  }
  busyCursor_ = false;
}

// ---------------------------------------------------------------------------
// Languages

WideString TDocument::GetLanguageCode(int index) const { return Utf8ToWide(GetLanguage(index)->GetFullLocaleCode()); }

// These three answer for indexes outside the list too: documents that keep
// their languages elsewhere override the count and the codes only.
const TGsTest* TDocument::GetLanguageTest(int index) const {
  return index >= 0 && index < languages_.Count() ? &GetLanguage(index)->Test : nullptr;
}

int TDocument::GetLanguageScript(int index) const {
  return index >= 0 && index < languages_.Count() ? GetLanguage(index)->GetScript() : 0;
}

bool TDocument::IsLanguageSelected(int index) const {
  return index < 0 || index >= languages_.Count() || GetLanguage(index)->Included;
}

namespace {
// Whether a locale code (UTF-8) reads as the same text as a UTF-16 code,
// told unit by unit where it is ASCII, as codes are.
bool SameLocaleCode(const AnsiString& utf8, const WideString& code) {
  bool same = utf8.size() == code.size();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) return Utf8ToWide(utf8) == code;
    same = same && c == code[i];
  }
  return same;
}

// Whether the language's full locale code (GetFullLocaleCode) reads as
// code, told piece by piece without making the code: a project file names
// a language once a translation. Codes of other than ASCII are made and
// compared whole.
bool IsFullLocaleCode(const TGsProjectLanguage& language, const WideString& code) {
  std::string_view country = language.Country, variant = language.Variant;
  if (country.empty()) {
    if (language.Language == "zh") {
      country = language.Script == kScriptChineseTraditional ? "TW" : "CN";
    } else if ((language.Language == "az" || language.Language == "uz") && language.Script == kScriptCyrillic) {
      country = language.Language == "az" ? "AZ" : "UZ";
      variant = "CYR";
    }
  }
  // The pieces as JoinLocaleCode puts them together.
  std::string_view pieces[5] = {language.Language};
  int count = 1;
  if (!country.empty() && country[0] != ' ') {
    pieces[count++] = "_";
    pieces[count++] = country;
    if (!variant.empty()) {
      pieces[count++] = "_";
      pieces[count++] = variant;
    }
  } else if (!variant.empty()) {
    pieces[count++] = "__";
    pieces[count++] = variant;
  }
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    for (const char c : pieces[i]) {
      if (static_cast<unsigned char>(c) >= 0x80) return SameLocaleCode(language.GetFullLocaleCode(), code);
      if (at >= code.size() || code[at] != static_cast<unsigned char>(c)) return false;
      ++at;
    }
  }
  return at == code.size();
}
}  // namespace

int TDocument::IndexOfLanguage(const WideString& code) const {
  // A project file names a language once a translation: the languages the
  // document holds compare their codes without a UTF-16 copy of each;
  // languages kept elsewhere give theirs.
  for (int i = 0; i < LanguageCount(); ++i) {
    const TLanguage* language = i < languages_.Count() ? GetLanguage(i) : nullptr;
    if (language ? IsFullLocaleCode(*language, code) : GetLanguageCode(i) == code) return i;
  }
  return -1;
}

int TDocument::IndexOfLanguage(const AnsiString& code) const { return IndexOfLanguage(Utf8ToWide(code)); }

int TDocument::IndexOfLanguageText(const AnsiString& code) const {
  int index = IndexOfLanguage(code);
  if (index >= 0) return index;
  auto language = TGsProjectLanguage::CreateFromCode(code);
  if (language->GetCountryCode().empty()) return -1;
  auto base = TGsProjectLanguage::CreateFromParts(language->GetLanguageCode(),
                                                  DefaultScriptOfCode(language->GetLanguageCode()), "");
  return IndexOfLanguage(base->GetFullLocaleCode());
}

TLanguage* TDocument::FindLanguageByCode(const AnsiString& code) const {
  int index = IndexOfLanguage(code);
  return index < 0 ? nullptr : GetLanguage(index);
}

TLanguage* TDocument::FindLanguage(const AnsiString& code) const {
  int index = IndexOfLanguageText(code);
  return index < 0 ? nullptr : GetLanguage(index);
}

TLanguage* TDocument::GetCurrentLanguage() const {
  return currentLanguage_ >= 0 && currentLanguage_ < languages_.Count() ? GetLanguage(currentLanguage_) : nullptr;
}

AnsiString TDocument::GetCurrentLanguageCode() const {
  TLanguage* language = GetCurrentLanguage();
  return language ? language->GetFullLocaleCode() : AnsiString();
}

void TDocument::SetCurrentLanguageIndex(int index) {
  currentLanguage_ = index;
  fallbackLanguage_ = -1;
  TLanguage* current = GetCurrentLanguage();
  if (!current || current->GetCountryCode().empty()) return;
  for (int i = 0; i < languages_.Count(); ++i) {
    TLanguage* other = GetLanguage(i);
    if (i == index || !other->GetCountryCode().empty()) continue;
    if (other->GetLanguageCode() == current->GetLanguageCode() && other->GetScript() == current->GetScript()) {
      fallbackLanguage_ = i;
      return;
    }
  }
}

void TDocument::SetCurrentLanguage(int index) {
  if (index == currentLanguage_) return;
  int old = currentLanguage_;
  SetCurrentLanguageIndex(index);
  RefreshView();
  LanguagesChanged(old, index);
  validator_->ClearResults();
  if (OnLanguageChange) OnLanguageChange(*this);
  RefreshStatusView();
}

namespace {
class TSelectLanguageEvent : public TUndoEvent {
 public:
  TSelectLanguageEvent(int oldIndex, int newIndex) : old_(oldIndex), new_(newIndex) {}
  // The language made current, by its display name.
  WideString GetCaption() const override {
    const TDocument* doc = GetDocument();
    const WideString name = doc && new_ >= 0 && new_ < doc->LanguageCount() ? ProjectLanguageName(*doc, new_) : WideString();
    return Format(SUndoSelectLanguage, {name});
  }
  bool IsEmpty() const override { return old_ == new_; }
  void Undo() override {
    if (TDocument* doc = GetDocument()) doc->SetCurrentLanguage(old_);
  }
  void Redo() override {
    if (TDocument* doc = GetDocument()) doc->SetCurrentLanguage(new_);
  }

 private:
  int old_, new_;
};
}  // namespace

void TDocument::SelectLanguage(int index) {
  int old = currentLanguage_;
  if (index == old) return;
  SetCurrentLanguage(index);
  undo_->Push(std::make_unique<TSelectLanguageEvent>(old, index));
}

void TDocument::SetCurrentLanguageCode(const AnsiString& code) {
  int index = IndexOfLanguage(code);
  if (index >= 0) SetCurrentLanguage(index);
}

TLanguage* TDocument::AddLanguage(const TGsProjectLanguage& language) {
  AnsiString code = language.GetFullLocaleCode();
  if (TLanguage* existing = FindLanguageByCode(code))
    throw Exception(SDuplicateLanguage, {GetCultureBaseCode(*existing), existing->GetFullLocaleCode(),
                                         static_cast<int>(existing->GetLocaleId()), existing->GetDisplayName(false)});
  auto copy = std::make_unique<TLanguage>();
  copy->Assign(language);
  TLanguage* raw = copy.get();
  languages_.Add(std::unique_ptr<TGsObject>(copy.release()));
  LanguageAdded();
  return raw;
}

TLanguage* TDocument::AddLanguageCode(const AnsiString& code) {
  auto language = TGsProjectLanguage::CreateFromCode(code);
  return AddLanguage(*language);
}

void TDocument::DeleteLanguage(int index) {
  languages_.Delete(index);
  LanguageDeleted(index);
  if (currentLanguage_ == index)
    currentLanguage_ = -1;
  else if (currentLanguage_ > index)
    --currentLanguage_;
  SetCurrentLanguageIndex(currentLanguage_);
}

void TDocument::MoveLanguage(int from, int to) {
  if (from == to) return;
  languages_.Move(from, to);
  LanguageMoved(from, to);
  int current = currentLanguage_;
  if (current == from)
    current = to;
  else if (from < to && current > from && current <= to)
    --current;
  else if (from > to && current >= to && current < from)
    ++current;
  SetCurrentLanguageIndex(current);
}

void TDocument::LanguageAdded() {
  ForEachRow(*this, [](TRow& row) { row.AddTranslation(); });
}

void TDocument::LanguageDeleted(int index) {
  ForEachRow(*this, [index](TRow& row) {
    if (index < row.GetTranslationCount()) row.DeleteTranslation(index);
  });
}

void TDocument::LanguageMoved(int from, int to) {
  ForEachRow(*this, [from, to](TRow& row) { row.MoveTranslation(from, to); });
}

void TDocument::CopyLanguages(const TDocument& other) {
  exchanged_ = other.exchanged_;
  while (LanguageCount() > 0) DeleteLanguage(LanguageCount() - 1);
  for (int i = 0; i < other.LanguageCount(); ++i) AddLanguage(*other.GetLanguage(i));
}

bool TDocument::EditLanguages() {
  std::unique_ptr<ILanguagesDialog> dialog = Dialogs().Create<ILanguagesDialog>();
  for (int i = 0; i < LanguageCount(); ++i) dialog->AddLanguage(*GetLanguage(i));
  AnsiString current = GetCurrentLanguageCode();
  if (!dialog->Execute()) return false;
  undo_->Clear();
  BeginUpdate(false);
  SetCurrentLanguageIndex(-1);
  auto dialogIndex = [&dialog](const AnsiString& code) {
    for (int i = 0; i < dialog->Count(); ++i)
      if (dialog->Get(i).GetFullLocaleCode() == code) return i;
    return -1;
  };
  for (int i = LanguageCount() - 1; i >= 0; --i)
    if (dialogIndex(GetLanguage(i)->GetFullLocaleCode()) < 0) {
      DeleteLanguage(i);
      Modified();
    }
  SetCurrentLanguageIndex(-1);
  for (int i = 0; i < dialog->Count(); ++i)
    if (IndexOfLanguage(dialog->Get(i).GetFullLocaleCode()) < 0) {
      AddLanguage(dialog->Get(i));
      Modified();
    }
  for (int i = 0; i < dialog->Count(); ++i) {
    int index = IndexOfLanguage(dialog->Get(i).GetFullLocaleCode());
    if (index != i) {
      MoveLanguage(index, i);
      Modified();
    }
  }
  if (OnLanguagesChange) OnLanguagesChange(*this);
  int index = IndexOfLanguage(current);
  SetCurrentLanguageIndex(index >= 0 ? index : (LanguageCount() > 0 ? 0 : -1));
  for (int i = 0; i < GetTargetCount(); ++i) GetTarget(i)->ResolveDefaultLanguage();
  EndUpdate();
  UpdateGridColumns();
  return true;
}

void TDocument::SetViewNatives(bool view) {
  if (view == viewNatives_) return;
  viewNatives_ = view;
  RefreshNodeEditor();
}

bool TDocument::IsRightToLeft() const {
  TLanguage* current = GetCurrentLanguage();
  return current && !viewNatives_ && current->IsRightToLeft();
}

// ---------------------------------------------------------------------------
// Targets

TTarget* TDocument::GetTarget(int index) const {
  return index >= 0 && index < GetNodeCount() ? GetChild(index)->AsTarget() : nullptr;
}

TTarget* TDocument::GetFirstTarget() const { return GetTarget(0); }
TTarget* TDocument::GetLastTarget() const { return GetTarget(GetNodeCount() - 1); }

TTarget* TDocument::FindTargetByName(const WideString& name) const {
  for (int i = 0; i < GetTargetCount(); ++i)
    if (GetTarget(i) && GetTarget(i)->GetName() == name) return GetTarget(i);
  return nullptr;
}

TTarget* TDocument::FindTargetByKey(int key) const {
  for (int i = 0; i < GetTargetCount(); ++i)
    if (GetTarget(i) && GetTarget(i)->GetEditKey() == key) return GetTarget(i);
  return nullptr;
}

TTarget* TDocument::GetCurrentTarget() const {
  if (GetTargetCount() == 1) return GetTarget(0);
  TNode* selected = GetSelectedNode();
  return selected ? selected->GetTarget() : nullptr;
}

TTarget* TDocument::InsertTarget(std::unique_ptr<TTarget> target, bool scan) {
  TTarget* raw = target.get();
  raw->SetParent(this, std::move(target));
  if (scan) ScanTarget(raw);
  raw->SetExpanded(true);
  SelectNode(raw);
  return raw;
}

void TDocument::DeleteTarget(int index) {
  TTarget* target = GetTarget(index);
  if (!target) return;
  SelectNode(nullptr);
  std::unique_ptr<TTarget> owned = target->SetParent(nullptr);
  owned.reset();
  Renumber();
  if (GetTargetCount() > 0) SelectNode(GetTarget(std::min(index, GetTargetCount() - 1)));
  Modified();
  RepaintTree();
}

bool TDocument::RemoveTargetAsk(TTarget& target) {
  if (!UserInterface().AskYesNo(Format(SAskRemoveTarget, {target.GetCaption()}), "")) return false;
  DeleteTarget(target.GetIndex());
  return true;
}

bool TDocument::RemoveSelectedTarget() {
  TNode* selected = GetSelectedNode();
  TTarget* target = selected ? selected->AsTarget() : nullptr;
  return target && RemoveTargetAsk(*target);
}

TTarget* TDocument::AddTargetFile(const std::string& fileName, std::unique_ptr<TTarget> target) {
  if (!target) {
    TTargetFactory* factory = TTargetFactory::Instance();
    TTargetClass c = factory ? factory->FindClassForFile(fileName) : nullptr;
    if (!c) return nullptr;
    target = c->Create();
  }
  TTarget* raw = target.get();
  raw->SetParent(this, std::move(target));
  // Named after its file once it knows the project it is relative to.
  if (auto* storage = dynamic_cast<TStorageTarget*>(raw)) storage->SetFileName(fileName);
  raw->FileNameChanged();
  return raw;
}

void TDocument::TargetAdded(TTarget& target) {
  if (OnTargetAdded) OnTargetAdded(target);
}

void TDocument::TargetRemoved(TTarget& target) {
  if (OnTargetRemoved) OnTargetRemoved(target);
}

// ---------------------------------------------------------------------------
// Files

WideString TDocument::GetFileName() const {
  return fileName_.empty() ? LoadResString(SUntitled) : Utf8ToWide(fileName_);
}

void TDocument::SetFileName(const std::string& path) {
  fileName_ = path;
  desktopFileName_ = path.empty() ? std::string() : std::filesystem::path(path).replace_extension(".gds").string();
  std::string folder = GetProjectFolder();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
  }
  for (int i = 0; i < GetTargetCount(); ++i)
    if (TTarget* t = GetTarget(i)) t->UpdateNameFromFile();
}

std::string TDocument::GetProjectFolder() const {
  if (fileName_.empty()) return {};
  return RemoveBackslash(std::filesystem::path(fileName_).parent_path().string());
}

std::string TDocument::MakeRelativePath(const std::string& path) const {
  return gs::MakeRelativePath(path, GetProjectFolder());
}

std::string TDocument::MakeAbsolutePath(const std::string& path) const {
  return gs::MakeAbsolutePath(path, GetProjectFolder(), false);
}

void TDocument::SetExchangeFiles(const std::vector<std::string>& files) {
  if (files == exchangeFiles_) return;
  exchangeFiles_ = files;
  Modified();
}

void TDocument::SetExchanged(bool exchanged) {
  if (exchanged == exchanged_) return;
  exchanged_ = exchanged;
  Modified();
}

// ---------------------------------------------------------------------------
// Exclusions

bool TDocument::IsContextExcluded(const WideString& context) const {
  return std::binary_search(excludedContexts_.begin(), excludedContexts_.end(), context);
}

void TDocument::AddExcludedContext(const WideString& context) {
  auto it = std::lower_bound(excludedContexts_.begin(), excludedContexts_.end(), context);
  if (it == excludedContexts_.end() || *it != context) excludedContexts_.insert(it, context);
}

void TDocument::SetExcludedContexts(const std::vector<WideString>& contexts) {
  excludedContexts_.clear();
  for (const WideString& c : contexts) AddExcludedContext(c);
}

namespace {

// Whether the set holds the unit; eight units are compared at a time where
// the processor can (a scan asks for the first character of every text).
bool ExcludeSetHolds(std::u16string_view set, char16_t c) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= set.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.data() + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)) != 0) return true;
  }
#endif
  for (; i < set.size(); ++i)
    if (set[i] == c) return true;
  return false;
}

}  // namespace

bool TDocument::IsExcludedText(const WideString& text) const {
  if (!UseExcludeChars || ExcludeChars.empty()) return false;
  for (char16_t c : text) {
    bool excluded = ExcludeSetHolds(ExcludeChars, c) ||
                    (ExcludeControlChars && (c <= 31 || c == 127)) ||
                    (ExcludeWhiteSpaces && (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == 0x00A0));
    if (!excluded) return false;
  }
  return true;
}

const TTranslationSettings& TDocument::GetTranslationSettings() const { return settings_; }

// ---------------------------------------------------------------------------
// View

void TDocument::SetView(IDocumentView* view) {
  view_ = view;
  if (!view_) return;
  BeginUpdate();
  if (OnLanguagesChange) OnLanguagesChange(*this);
  SetCurrentLanguageIndex(-1);
  if (LanguageCount() > 0) SetCurrentLanguageIndex(0);
  if (OnLanguageChange) OnLanguageChange(*this);
  for (int i = 0; i < GetTargetCount(); ++i) GetTarget(i)->SetExpanded(true);
  EndUpdate();
}

TNode* TDocument::GetSelectedNode() const { return view_ ? view_->GetSelectedNode() : nullptr; }

void TDocument::SelectNode(TNode* node) {
  if (view_) view_->SelectNode(node);
}

void TDocument::ShowSelectedNode() {
  if (!view_) return;
  if (!IsBusy()) view_->ShowNode(view_->GetSelectedNode());
  view_->Refresh();
  NotifyChange();
}

bool TDocument::ShowRow(TRow& row, bool selectNode, int column, bool selectColumn) {
  if (!view_) return false;
  if (selectNode) SelectNode(row.GetNode());
  bool found = view_->FindRow(row) >= 0;
  if (found && selectColumn) view_->SelectColumnOfKind(column);
  return found;
}

void TDocument::PostEdit() {
  if (view_) view_->PostEdit();
}
void TDocument::InvalidateView() {
  if (view_) view_->Refresh();
}
void TDocument::RepaintTree() {
  if (view_) view_->RepaintTree();
}
void TDocument::RepaintRow(TRow& row) {
  if (view_) view_->RepaintRow(row);
}
void TDocument::RefreshView() {
  if (view_) view_->Refresh();
}
void TDocument::RefreshNodeEditor() {
  if (view_) view_->RefreshNodeEditor();
}
void TDocument::RefreshGrid() {
  if (view_) view_->RefreshGrid();
}
void TDocument::ReloadGrid() {
  if (view_) view_->ReloadGrid();
}
void TDocument::UpdateGridColumns() {
  if (view_) view_->UpdateGridColumns();
}
void TDocument::LanguagesChanged(int oldIndex, int newIndex) {
  if (view_) view_->SwitchLanguage(oldIndex, newIndex);
}
void TDocument::RefreshStatusView() {
  if (view_ && !updating_) view_->RefreshStatusView();
}
void TDocument::UpdateStatusView() {
  if (view_ && !updating_) view_->UpdateStatusView();
}

// ---------------------------------------------------------------------------
// Commands

bool TDocument::EditOptions() {
  std::unique_ptr<IDocumentDialog> dialog = Dialogs().Create<IDocumentDialog>();
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  undo_->Clear();
  dialog->Store(*this);
  return true;
}

void TDocument::AskRescan() {
  TOptions* options = GlobalOptions();
  if (!options || !options->Settings.AutoRescan) return;
  if (UserInterface().AskYesNo(LoadResString(SAskRescan), "")) Scan();
}

void TDocument::ClearStatuses(bool ask, TRowStatuses statuses) {
  if (statuses.Empty()) return;
  if (ask && !UserInterface().AskYesNo(LoadResString(SAskClearStatuses), "")) return;
  BeginUpdate(true);
  AcceptStatuses(statuses);
  EndUpdate();
  InvalidateView();
}

void TDocument::RemoveUnused(bool ask) {
  if (ask && !UserInterface().AskYesNo(LoadResString(SAskRemoveUnused), "")) return;
  undo_->Clear();
  SaveBookmark();
  BeginUpdate(true);
  {
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    TNode::RemoveUnused();
  }
  Renumber();
  ReloadGrid();
  RestoreBookmark();
  InvalidateView();
}

void TDocument::Validate() { Validate(*this); }

void TDocument::Validate(TNode& start) {
  if (view_) view_->ShowValidationSheet();
  TTask* task = GlobalTask();
  task->Start(LoadResString(SValidateTask), start.TotalNodeCount() + 1, false);
  {
    TGsScopeExit cleanUp([&] { task->Finish(); });
    validator_->ClearResults();
    ValidateTree(*validator_, start, [task] { task->Step(); });
    validator_->RefreshResults();
  }
  if (validator_->GetGenerate() && !validator_->GetReportFileName().empty())
    if (const TValidationReportWriter& writer = GetValidationReportWriter()) {
      writer(*validator_);
      if (validator_->GetViewReport()) validator_->ShowReport();
    }
}

// ---------------------------------------------------------------------------
// Bookmark

void TDocument::SaveBookmark() {
  if (!view_) return;
  bookmark_->Clear();
  std::vector<WideString> path;
  for (TNode* n = view_->GetSelectedNode(); n; n = n->GetParent()) path.insert(path.begin(), n->GetName());
  bookmark_->Path = std::move(path);
  bookmark_->Column = view_->GetCurrentColumn();
  bookmark_->Row = view_->GetCurrentRowIndex();
  if (view_->GetRowCount() > 0) bookmark_->Context = view_->GetCurrentRowContext();
  view_->SelectNode(nullptr);
}

void TDocument::RestoreBookmark() {
  if (!view_ || bookmark_->Path.empty()) return;
  TNode* node = this;
  for (std::size_t i = 1; i < bookmark_->Path.size(); ++i) {
    TNode* child = node->FindNode(bookmark_->Path[i]);
    if (!child) break;
    node = child;
  }
  node->ExpandParents();
  view_->SelectNode(node);
  if (bookmark_->Column < view_->GetVisibleColumnCount()) view_->SetCurrentColumn(bookmark_->Column);
  bool found = false;
  if (!bookmark_->Context.empty()) found = view_->FindRowByContext(bookmark_->Context) >= 0;
  if (!found && view_->GetRowCount() > 0) view_->SetCurrentRow(std::min(bookmark_->Row, view_->GetRowCount() - 1));
  if (!view_->GetSelectedNode() && GetFirstTarget()) view_->SelectNode(GetFirstTarget());
  NotifyChange();
}

}  // namespace gs
