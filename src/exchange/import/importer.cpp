/*
 * Brings translations into a project or a translation memory. TImporter::Run lets the wizard
 * choose source, languages and options, and ImportTarget then takes one of three ways: another
 * project is loaded, an import target executes itself, and a plain localized file is scanned in a
 * temporary document and merged node by node. Merge is the route for data already collected in
 * TImportDatas; its TMerge helper walks the project by context, by native text or both. Overwrite
 * mode, flags and the import status setting decide what is written. The project is held while it
 * is changed, and updates are bracketed by guards.
 */
#include "exchange/import/importer.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "exchange/import/import_strings.h"
#include "exchange/import/import_targets.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/tmx_file.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "exchange/package/package_exchanger.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/task.h"
#include "project/document/translation_strings.h"
#include "project/model/rows.h"
#include "project/options/machine_translation.h"
#include "project/options/options.h"
#include "project/options/translation_memory.h"
#include "project/targets/file_targets.h"
#include "tm/bridge/tm_front_end.h"

namespace gs {

namespace {

// A row without a native field reads as empty text, like a translation without a value in ValueOf.
WideString NativeOf(const TRow& row) { return row.GetNative() ? row.GetNative()->GetAsText() : WideString(); }

WideString ValueOf(const TTranslation& t) { return t.IsValueEmpty() ? WideString() : t.GetValue()->GetAsText(); }

void SetValue(TTranslation& t, const WideString& text) {
  // A translation may have no value field yet, so one is created on the first write; if there is
  // still none, nothing is written.
  if (!t.GetValue()) t.CreateValue();
  if (t.GetValue()) t.GetValue()->SetAsText(text);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

WideString Trim(const WideString& s) { return WideString(TrimIf(std::u16string_view(s), IsBlank)); }

// The lines of a text, each trimmed, joined with nothing between them.
WideString JoinedLines(const WideString& text) {
  // A CR LF pair ends the line twice, and the second time an empty line is added, which changes
  // nothing. " Save \r\n file" gives "Savefile".
  WideString result, line;
  for (char16_t c : text) {
    if (c == u'\r' || c == u'\n') {
      result += Trim(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  return result + Trim(line);
}

// The status given to imported values; without program options it is tsAutoTranslated.
TTranslationStatus ImportStatusSetting() {
  const TOptions* options = GlobalOptions();
  return static_cast<TTranslationStatus>(options ? options->Settings.ImportStatus : tsAutoTranslated);
}

// Whether the overwrite mode lets a new value replace the current one,
// given the status the import would give it. The status modes compare the
// two statuses, so reviewed work is not replaced by a lower-status import.
bool MayReplace(TImportOverwrite mode, const TTranslation& current, TTranslationStatus incoming) {
  // An empty translation is open to every mode, ioNever included.
  if (current.IsEmpty()) return true;
  switch (mode) {
    case ioNever:
      return false;
    case ioAtLeastEqualStatus:
      // Compares enumerators by their order, so that order is part of the rule. An equal status
      // passes here but not under ioGreaterStatus.
      return incoming >= current.GetStatus();
    case ioGreaterStatus:
      return incoming > current.GetStatus();
    case ioAlways:
      return true;
  }
  return false;
}

void ApplyRowComment(TImportComment rule, TRow& row, const WideString& comment) {
  // Any rule other than icAll and icEmpty leaves the row's comment alone.
  if (rule == icAll || (rule == icEmpty && row.GetComment().empty())) row.SetComment(comment);
}

// One merge run over a document. It keeps references to the caller's data, so it must not outlive
// the call that made it. Merge calls Pass once per target and direction, and the counters add up
// over all passes.
class TMerge {
 public:
  TMerge(TDocument& document, TImportDatas& datas, TImportLanguages& languages, const TImportOptions& options)
      : document_(document), datas_(datas), languages_(languages), options_(options),
        importStatus_(ImportStatusSetting()), task_(GlobalTask()) {}

  int Written() const { return written_; }
  bool Changed() const { return changed_; }

  void Pass(TNode& node, bool byContext) {
    // Rows fresh from the scan are marked new, though the old project already had them. This sweep
    // also reaches rows that are not strings, which MergeRow does not get to see.
    if (options_.Upgrade) {
      ForEachRow(node, [](TRow& row) {
        if (row.GetStatus() == rsNew) row.SetStatus(rsInUse);
      });
    }
    for (int i = 0; i < node.GetRowCount(); ++i) {
      TRow& row = *node.GetRow(i);
      if (row.IsString()) MergeRow(row, byContext);
      // Steps for rows that are not strings as well, because Merge takes its total from the full
      // row count.
      task_->Step();
      if (task_->IsCancelled()) return;
    }
    for (int i = 0; i < node.GetNodeCount(); ++i) {
      Pass(*node.GetChild(i), byContext);
      // The check is repeated after each child so that a cancel deep in the tree unwinds the whole
      // recursion.
      if (task_->IsCancelled()) return;
    }
  }

 private:
  // Finds the entry for one row, applies comment and upgrade data, then offers each language's
  // text to MergeTranslation. A row without an entry keeps its texts and comment.
  void MergeRow(TRow& row, bool byContext) {
    if (options_.Upgrade) row.SetStatus(rsInUse);
    const WideString native = NativeOf(row);
    TImportData* entry = nullptr;
    bool stripped = false;
    if (byContext) {
      entry = datas_.FindByContext(row.GetContext());
    } else {
      // Looks for the exact text first, then for the text without its marks, last for the lines
      // joined into one. Just the second way sets stripped, because there the imported text lacks
      // marks that the row's native has, and they are put back before writing.
      entry = datas_.FindByNative(native);
      if (!entry) {
        entry = datas_.FindByNative(StripTextMarks(native));
        stripped = entry != nullptr;
      }
      if (!entry) entry = datas_.FindByNative(JoinedLines(native));
    }
    if (!entry) return;
    ApplyRowComment(options_.Comment, row, entry->Comment);
    if (options_.Upgrade) {
      row.SetMessageString(static_cast<TMessageString>(entry->MessageString));
      row.SetMaxChars(entry->MaxCharacters);
      row.SetMaxPixels(entry->MaxPixels);
      row.SetEnabled(!entry->DoNotTranslate);
    }
    // Set by any matching entry, even if no value gets written, since the row's comment or limits
    // may have changed.
    changed_ = true;
    // j counts the columns of the imported data and Column is the project's language for it. With
    // columns 0, 1, 2 mapped to -1, 0, 1, the first is ignored and the others go to the project's
    // languages 0 and 1.
    for (int j = 0; j < languages_.Count() && j < entry->Count(); ++j) {
      const int column = languages_.GetItem(j).Column;
      if (column < 0 || column >= row.GetTranslationCount()) continue;
      const TImportTranslation& imported = entry->GetTranslation(j);
      const WideString value = stripped ? RestoreTextMarks(native, imported.Text) : imported.Text;
      if (MergeTranslation(row, native, value, imported, *row.GetTranslation(column), column, byContext))
        ++written_;
    }
  }

  // Decides on one translation and returns whether its value was written. The two flag tests come
  // first, so a value they reject leaves the translation's comment untouched as well.
  bool MergeTranslation(TRow& row, const WideString& native, const WideString& value,
                        const TImportTranslation& imported, TTranslation& t, int column, bool byContext) {
    if (options_.Flags.Has(ifNotEmpty) && value.empty()) return false;
    if (options_.Flags.Has(ifDiffers) && value == native) return false;
    // A context match keeps the imported status if it is higher than the setting; a match by
    // native text gets the setting. Under ioGreaterStatus the native pass therefore cannot replace
    // what the context pass has just written.
    const TTranslationStatus incoming =
        byContext ? std::max(static_cast<TTranslationStatus>(imported.Status), importStatus_) : importStatus_;
    const WideString current = ValueOf(t);
    bool write = false;
    if (options_.Overwrite == ioNever) {
      // In this mode only gaps are filled. The hint about a differing value is given in the
      // context pass alone, where the entry belongs to this very row.
      write = t.IsEmpty();
      if (!write && byContext && value != current)
        task_->HintFmt(LoadResString(SImportNotOverwritten),
                       {ProjectLanguageName(document_, column), row.GetContext(), current, value});
    } else {
      // An equal value is not written, so its status stays as it is too.
      write = value != current && MayReplace(options_.Overwrite, t, incoming);
      if (write && !current.empty())
        task_->WriteLine(Format(SImportOverwritten, {ProjectLanguageName(document_, column), current,
                                                      row.GetContext(), value}));
    }
    // Independent of the value: a comment can be taken over even though the text is kept and the
    // method returns false.
    if (!imported.Comment.empty() &&
        (options_.Comment == icAll || (options_.Comment == icEmpty && t.GetComment().empty())))
      t.SetComment(imported.Comment);
    if (!write) return false;
    SetValue(t, value);
    t.SetStatus(incoming);
    return true;
  }

  TDocument& document_;
  TImportDatas& datas_;
  TImportLanguages& languages_;
  const TImportOptions& options_;
  TTranslationStatus importStatus_;
  TTask* task_;
  int written_ = 0;
  bool changed_ = false;
};

// Lists the rows below a node, with contexts relative to it. The reference node is set before
// sorting so that the order is based on those relative contexts.
void CollectRows(TNode& node, TRowList& list, bool onlyStrings) {
  list.SetReferenceNode(&node);
  ForEachRow(node, [&](TRow& row) {
    if (!onlyStrings || row.IsString()) list.Add(&row);
  });
  list.SortByContext();
}

// A node of the name and class anywhere below the node.
TNode* FindNodeBelow(const TNode& node, const WideString& name, const char* className) {
  // Direct children are tried before any subtree, so a match at this level wins over one deeper
  // down. The starting node itself is not tested, and null means no match.
  for (int i = 0; i < node.GetNodeCount(); ++i) {
    TNode* child = node.GetChild(i);
    if (child->GetName() == name && std::string_view(child->ClassName()) == className) return child;
  }
  for (int i = 0; i < node.GetNodeCount(); ++i)
    if (TNode* hit = FindNodeBelow(*node.GetChild(i), name, className)) return hit;
  return nullptr;
}

bool SameValue(const TField& a, const TField& b) {
  // Fields of one class compare by their own rule; fields of different classes can be compared by
  // text alone.
  if (std::string_view(a.ClassName()) == b.ClassName()) return a.IsEqual(b);
  return a.GetAsText() == b.GetAsText();
}

}  // namespace

// 0 stands for no project, 1 for a whole project and 2 for a single language; a negative index
// means all languages.
int TImporter::ImportMode(const TDocument* document, int languageIndex) {
  if (!document) return 0;
  return languageIndex < 0 ? 1 : 2;
}

// False when no wizard is available, when neither Memory nor Document is set, or when the user
// cancels. If both are set, Memory wins, here and in ImportTarget.
bool TImporter::Run() {
  std::unique_ptr<IImportWizard> wizard = Dialogs().TryCreate<IImportWizard>();
  if (!wizard) return false;
  if (Memory) {
    wizard->SetMemory(*Memory);
  } else if (Document) {
    if (LanguageIndex >= 0)
      wizard->SetDocumentLanguage(*Document, LanguageIndex);
    else
      wizard->SetDocument(*Document);
    bool hasNet = false;
    for (int i = 0; i < Document->GetTargetCount() && !hasNet; ++i) {
      const std::string_view name = Document->GetTarget(i)->ClassName();
      hasNet = name == "TNetProjectTarget" || name == "TNetProjectGroupTarget" || name == "TNetBinaryTarget";
    }
    wizard->SetHasNetTargets(hasNet);
  } else {
    return false;
  }
  if (!wizard->Execute()) return false;
  TOptions* programOptions = GlobalOptions();
  TImportOptions own;
  // A reference, so storing the wizard's choices changes the program options directly; own serves
  // just when there are none. A memory import leaves existing program options unchanged and runs
  // with them.
  TImportOptions& options = programOptions ? programOptions->Import : own;
  // The choices made for a project are the ones offered next time.
  if (Document || !programOptions) wizard->StoreOptions(options);
  UserInterface().SetBusyCursor(true);
  // Restores the cursor when the import throws as well.
  TGsScopeExit normal([] { UserInterface().SetBusyCursor(false); });
  TImportLanguages& languages = wizard->BuildImportLanguages();
  ImportTarget(wizard->CreateImportTarget(), languages, options);
  return true;
}

// Returns the number of translations written. A cancel stops the passes but takes nothing back:
// what was written stays and is counted.
int TImporter::Merge(TDocument& document, TImportDatas& datas, TImportLanguages& languages,
                     const TImportOptions& options) {
  THold hold(&document);
  TTask* task = GlobalTask();
  document.BeginUpdate(false);
  // Runs on every exit, exceptions included, and before the hold above is released, so the
  // document is still held while its update ends.
  TGsScopeExit finish([&] {
    task->Finish();
    document.EndUpdate();
  });
  // Doubled for two passes over the rows. With 500 rows the total is 1000, and a method with a
  // single pass ends at 500.
  task->Start(LoadResString(SImportingData), 2 * document.TotalRowCount(), true);
  TMerge merge(document, datas, languages, options);
  // The context pass goes first because it is the more exact match; the native pass then meets
  // translations that are already filled, and the overwrite mode protects them accordingly.
  if (options.Method == imContext || options.Method == imContextFirstThenValue)
    for (int t = 0; t < document.GetTargetCount() && !task->IsCancelled(); ++t)
      merge.Pass(*document.GetTarget(t), true);
  if ((options.Method == imValue || options.Method == imContextFirstThenValue) && !task->IsCancelled())
    for (int t = 0; t < document.GetTargetCount() && !task->IsCancelled(); ++t)
      merge.Pass(*document.GetTarget(t), false);
  task->WriteLine(Format(STranslationsImported, {merge.Written()}));
  // Comments and limits count as changes too, even with no translation written.
  if (merge.Written() > 0 || merge.Changed()) document.Modified();
  return merge.Written();
}

// Adds the project's translations to the memory as one batch. Guards run in reverse order, so the
// batch ends before the document does.
void TImporter::ImportDocumentIntoMemory(TTranslationMemory& memory, TDocument& document) {
  const int total = document.TotalRowCount();
  int done = 0;
  memory.BeginDocument(document.GetFileNameValue(), document.DocumentLanguage().GetFullLocaleCode());
  TGsScopeExit end([&] { memory.EndDocument(); });
  memory.BeginBatch();
  TGsScopeExit endBatch([&] { memory.EndBatch(); });
  bool cancel = false;
  std::function<void(TNode&)> walk = [&](TNode& node) {
    for (int i = 0; i < node.GetRowCount(); ++i) {
      TRow& row = *node.GetRow(i);
      // Disabled rows are left out, and below also translations that are empty or equal to the
      // native text.
      if (row.IsString() && row.IsEnabled()) {
        const WideString native = NativeOf(row);
        for (int l = 0; l < row.GetTranslationCount() && l < document.LanguageCount(); ++l) {
          const TTranslation& t = *row.GetTranslation(l);
          const WideString value = ValueOf(t);
          if (value.empty() || value == native) continue;
          memory.AddImportedTranslation(native, RowNativeCode(row), ProjectLanguageCode(document, l), value);
        }
      }
      ++done;
      // A cancel takes effect once the rows of the current node are done: the loop does not break,
      // but no further node is entered.
      if (memory.ReportImportProgress(total, done)) cancel = true;
    }
    if (cancel) return;
    for (int i = 0; i < node.GetNodeCount() && !cancel; ++i) walk(*node.GetChild(i));
  };
  walk(document);
}

AnsiString NormalizeLanguageCode(const AnsiString& code) {
  // An empty code, or one that contains a dot, is returned untouched; others go through the TMX
  // reader's conversion.
  if (code.empty() || code.find('.') != AnsiString::npos) return code;
  return TTmxFile::ReadLanguageCode(Utf8ToWide(code));
}

// Makes up to three rounds over the languages, and an earlier round wins over list order. For
// de-DE in a project with de-AT and de, the first round finds nothing and the second picks de,
// though de-AT stands before it. Returns -1 for an empty code or no match.
int MatchProjectLanguage(const TDocument& document, const AnsiString& code) {
  if (code.empty()) return -1;
  const auto wanted = TGsProjectLanguage::CreateFromCode(NormalizeLanguageCode(code));
  auto first = [&](auto&& accepts) {
    for (int i = 0; i < document.GetLanguageCount(); ++i)
      if (const TLanguage* language = document.GetLanguage(i); language && accepts(*language)) return i;
    return -1;
  };
  // The same code; then the project's language without a region (de for a
  // file's de-DE); then any of the same language and script.
  int index = first([&](const TLanguage& l) { return l.MatchLevel(*wanted) == 2; });
  if (index < 0) index = first([&](const TLanguage& l) { return l.MatchLevel(*wanted) == 1 && l.GetCountryCode().empty(); });
  if (index < 0) index = first([&](const TLanguage& l) { return l.MatchLevel(*wanted) == 1; });
  return index;
}

namespace {

// The values of every translation of the document, in the order of a walk
// that an import changes nothing of but values.
std::vector<WideString> TranslationValues(const TDocument& document) {
  std::vector<WideString> values;
  ForEachRow(document, [&values](TRow& row) {
    for (int i = 0; i < row.GetTranslationCount(); ++i) values.push_back(ValueOf(*row.GetTranslation(i)));
  });
  return values;
}

}  // namespace

// Takes ownership of the target and chooses the way by its type. The order of the tests matters:
// whatever is neither a current project nor an import target is treated as a localized file.
void TImporter::ImportTarget(std::unique_ptr<TTarget> target, TImportLanguages& languages,
                             const TImportOptions& options) {
  if (!target) return;
  THold hold(Document);
  // A project file in the old format is not loaded here; it goes on to the tests below.
  if (auto* project = dynamic_cast<TProjectImportTarget*>(target.get()); project && !project->IsOldFormat) {
    // Loading a project makes its folder the current one: the folder of
    // this run is kept.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    TGsScopeExit back([&] {
      std::error_code ignored;
      // An empty path means the folder could not be read, so there is nothing to go back to.
      if (!folder.empty()) std::filesystem::current_path(folder, ignored);
    });
    auto other = std::make_unique<TDocument>();
    TGsScopeExit release([&] { TDocument::Release(std::move(other)); });
    other->LoadFromFile(project->GetImportFileName());
    if (Memory) {
      ImportDocumentIntoMemory(*Memory, *other);
    } else if (Document) {
      // The other kinds report how many translations they wrote; so does
      // this one, by the values that changed.
      const std::vector<WideString> before = TranslationValues(*Document);
      Document->ImportFromDocument(*other, options, languages);
      const std::vector<WideString> after = TranslationValues(*Document);
      // Counts by position in the two walks. A value imported over an identical one does not
      // count, and a row changed in two languages counts twice.
      int written = 0;
      for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) written += before[i] != after[i] ? 1 : 0;
      GlobalTask()->WriteLine(Format(STranslationsImported, {written}));
    }
    return;
  }
  if (auto* source = dynamic_cast<TImportTarget*>(target.get())) {
    std::optional<TTranslationMemory::TErrorHandler> saved;
    int errors = 0;
    // Declared after errors, so it runs before that counter is gone; the temporary handler refers
    // to it and must not stay installed longer.
    TGsScopeExit restore([&] {
      if (saved) Memory->SetErrorHandler(std::move(*saved));
    });
    if (Memory) {
      // The engine's errors are collected for this run only and logged; the
      // handler the memory had before is put back afterwards.
      saved = Memory->GetErrorHandler();
      Memory->SetErrorHandler([&errors](const WideString& message) {
        ++errors;
        GlobalTask()->Error(Format(SImportMemoryError, {message}));
      });
      source->Memory = Memory;
      TTranslationMemory* memory = Memory;
      source->OnProgress = [memory](TImportTarget&, bool& cancel, std::int64_t total, std::int64_t position) {
        cancel = memory->ReportImportProgress(total, position);
      };
    } else {
      source->Document = Document;
    }
    // Lent, not copied: the languages have to live until Execute returns.
    source->Languages = &languages;
    source->Execute(options);
    if (errors > 0) GlobalTask()->Error(Format(SImportMemoryErrors, {errors}));
    return;
  }
  // From here on the target is an ordinary localized file, which only a project can receive.
  if (!Document) return;
  // Such a file carries a single language, so the first column mapped to the project is used; with
  // none mapped, nothing is imported.
  int column = -1;
  for (int j = 0; j < languages.Count() && column < 0; ++j)
    if (languages.GetItem(j).Column >= 0) column = languages.GetItem(j).Column;
  if (column < 0) return;
  // Without a current target, the project's first target of the file's
  // kind receives the translations.
  TTarget* projectTarget = Document->GetCurrentTarget();
  // The current target is taken just if it has the file's class; otherwise the targets are
  // searched in project order.
  if (!projectTarget || std::string_view(projectTarget->ClassName()) != target->ClassName()) {
    projectTarget = nullptr;
    for (int i = 0; i < Document->GetTargetCount() && !projectTarget; ++i)
      if (std::string_view(Document->GetTarget(i)->ClassName()) == target->ClassName())
        projectTarget = Document->GetTarget(i);
  }
  if (!projectTarget) {
    const auto* storage = dynamic_cast<const TStorageTarget*>(target.get());
    throw Exception(SNoProjectTargetFor, {storage ? storage->GetFileName() : std::string(target->ClassName())});
  }
  ImportFromTarget(std::move(target), *projectTarget, column);
}

// Reads a localized file as if it were an original: after the scan, its native texts are the
// translations wanted for languageIndex.
void TImporter::ImportFromTarget(std::unique_ptr<TTarget> localized, TTarget& projectTarget, int languageIndex) {
  if (!Document || !localized) return;
  THold hold(Document);
  // These are the program options, where Run has stored the wizard's choices for a project, or
  // defaults if there are none.
  const TImportOptions options = GlobalOptions() ? GlobalOptions()->Import : TImportOptions();
  auto temporary = std::make_unique<TDocument>();
  TGsScopeExit release([&] { TDocument::Release(std::move(temporary)); });
  // Set before the scan, so that the file is read under the language of its texts and not as the
  // project's original.
  if (TLanguage* language = Document->GetLanguage(languageIndex)) temporary->DocumentLanguage().Assign(*language);
  // The temporary document owns the target from here on; scanned stays valid until the release
  // guard runs.
  TTarget* scanned = temporary->InsertTarget(std::move(localized), false);
  {
    // The scan is a run of its own inside the import; it keeps its log.
    temporary->Scan();
  }
  TTask* task = GlobalTask();
  TGsScopeExit finish([&] { task->Finish(); });
  task->Start(LoadResString(SImportingData), scanned->TotalRowCount(), true);
  // A target with child nodes is matched node by node, by name and class; one without is merged as
  // a whole.
  if (scanned->GetNodeCount() > 0) {
    const bool sameClass = std::string_view(scanned->ClassName()) == projectTarget.ClassName();
    for (int i = 0; i < scanned->GetNodeCount(); ++i) {
      TNode* child = scanned->GetChild(i);
      // When the classes differ, one side may have wrapper levels the other lacks. Nodes without
      // rows and with a single child are passed through, so a group that holds one project that
      // holds several forms is entered down to the project.
      if (!sameClass)
        while (child->GetRowCount() == 0 && child->GetNodeCount() == 1) child = child->GetChild(0);
      if (TNode* match = FindNodeBelow(projectTarget, child->GetName(), child->ClassName()))
        MergeNodes(*child, *match, languageIndex, options);
    }
  } else {
    MergeNodes(*scanned, projectTarget, languageIndex, options);
  }
}

// Copies the native values of the scanned rows into one language of the project's rows, pairing
// them by context relative to the two nodes.
void TImporter::MergeNodes(TNode& scanned, TNode& project, int languageIndex, const TImportOptions& options) {
  Document->BeginUpdate(false);
  TGsScopeExit end([&] { Document->EndUpdate(); });
  TRowList source, destination;
  // All rows are collected, whatever OnlyStrings says; the loop applies that option itself, so the
  // progress still steps for every row.
  CollectRows(scanned, source, false);
  CollectRows(project, destination, false);
  const TTranslationStatus importStatus = ImportStatusSetting();
  TTask* task = GlobalTask();
  bool changed = false;
  for (int i = 0; i < source.Count(); ++i) {
    TRow& a = *source.GetRow(i);
    if (!options.OnlyStrings || a.IsString()) {
      // The relative context leaves out the path above the nodes, so a target with another file
      // name still matches.
      TRow* b = destination.Count() > 0 ? destination.FindByContext(a.GetRelativeContext(&scanned)) : nullptr;
      TTranslation* t = b ? b->GetTranslation(languageIndex) : nullptr;
      if (b && t) {
        const TField* value = a.GetNative();
        const bool empty = !value || value->GetAsText().empty();
        // ifNotEmpty rejects a missing or empty text and ifDiffers one equal to the project's
        // native. Without the flags an empty text may be written, but a missing field is not.
        const bool skip = (options.Flags.Has(ifNotEmpty) && empty) ||
                          (options.Flags.Has(ifDiffers) && value && b->GetNative() && SameValue(*value, *b->GetNative()));
        if (!skip && value && MayReplace(options.Overwrite, *t, importStatus)) {
          if (!t->GetValue()) t->CreateValue();
          if (TField* target = t->GetValue()) {
            // Fields of the same class are assigned whole, which keeps data that is more than
            // text; different classes can pass on just their text.
            if (std::string_view(target->ClassName()) == value->ClassName())
              target->Assign(*value);
            else
              target->SetAsText(value->GetAsText());
          }
          t->SetStatus(importStatus);
          changed = true;
        }
        ApplyRowComment(options.Comment, *b, a.GetComment());
        if (options.RowFlags.Has(irMaxLength)) {
          // Zero means that the file sets no limit, so the project's own limit is kept.
          if (a.GetMaxChars() > 0) b->SetMaxChars(a.GetMaxChars());
          if (a.GetMaxPixels() > 0) b->SetMaxPixels(a.GetMaxPixels());
        }
        // Works in both directions: a row enabled in the file is enabled in the project again.
        if (options.RowFlags.Has(irDoNotTranslate)) b->SetEnabled(a.IsEnabled());
      }
    }
    task->Step();
  }
  if (changed) Document->Modified();
}

// A negative languageIndex offers the import for the whole project, any other for that language.
// The worker lives for this one run.
bool ImportIntoDocument(TDocument& document, int languageIndex) {
  TImporter importer;
  importer.Document = &document;
  importer.LanguageIndex = languageIndex;
  return importer.Run();
}

void InstallDocumentWorkerCommands() {
  TDocumentWorkerCommands commands;
  commands.Import = ImportIntoDocument;
  commands.Exchange = ExchangeDocument;
  SetDocumentWorkerCommands(commands);
}

bool ImportIntoMemory(TTranslationMemory& memory) {
  // Document stays null, so Run and ImportTarget take their memory branches and no project is
  // held.
  TImporter importer;
  importer.Memory = &memory;
  return importer.Run();
}

}  // namespace gs
