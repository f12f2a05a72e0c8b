/*
 * Fills, saves, merges and clears the translations of a document, drawing on translation memory,
 * machine translation, duplicate rows, pseudo translation and another project. The long operations
 * report to the global task and hold the document between BeginUpdate and EndUpdate while they
 * walk its nodes or rows. A cancel comes out of a task step as ECancelException: handlers around a
 * single row rethrow it so that it ends the whole run, while another exception costs only that
 * row. Filling from duplicates or from a row with the same native text records before and after
 * states in an undo event.
 */
#include "project/document/translation_commands.h"

#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/pseudo_translation.h"
#include "foundation/scope_exit.h"
#include "project/document/document.h"
#include "project/document/document_strings.h"
#include "project/options/machine_translation.h"
#include "project/options/options.h"
#include "project/options/options_import.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "platform/dialog_registry.h"
#include "project/options/translation_memory.h"
#include "project/document/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

// ---------------------------------------------------------------------------
// Undo events

void TDuplicateRow::AddTranslation(int languageIndex, const TTranslation& before) {
  // Takes a copy of the old state, so this has to run before the translation is changed. The after
  // state stays null until Complete.
  auto copy = std::make_unique<TTranslation>();
  copy->Assign(before);
  changes_.push_back(Change{languageIndex, std::move(copy), nullptr});
}

// Reads the after states from the row as it stands now, so it must run once the new values are in
// place. States already recorded are kept.
void TDuplicateRow::Complete() {
  for (Change& change : changes_) {
    if (change.After) continue;
    change.After = std::make_unique<TTranslation>();
    change.After->Assign(*row_->GetTranslation(change.Language));
  }
}

// Writes one side of each change back into the row. A change is skipped when its language column
// no longer exists or when the wanted state was not recorded.
void TDuplicateRow::Restore(bool after) const {
  for (const Change& change : changes_) {
    if (change.Language >= row_->GetTranslationCount()) continue;
    const TTranslation* state = after ? change.After.get() : change.Before.get();
    if (state) row_->GetTranslation(change.Language)->Assign(*state);
  }
}

// Completes the record on entry, so callers change the row first and add it afterwards. The event
// then owns the record.
void TTranslationRowsEvent::AddRow(std::unique_ptr<TDuplicateRow> row) {
  row->Complete();
  rows_.push_back(std::move(row));
}

void TTranslationRowsEvent::Apply(bool after) {
  for (const auto& row : rows_) row->Restore(after);
  if (TDocument* document = GetDocument()) {
    document->Modified();
    document->RefreshGrid();
  }
}

WideString TTranslateDuplicatesEvent::GetCaption() const { return LoadResString(SUndoTranslateDuplicates); }
WideString TAutoTranslateEvent::GetCaption() const { return Format(SUndoAutoTranslate, {native_, translation_}); }

// ---------------------------------------------------------------------------
// Helpers

namespace {

// Walks the subtree, rows of a node before its children; a false answer of
// the node callback ends the walk.
bool WalkNodes(TNode& node, const std::function<bool(TNode&)>& onNode) {
  // A false answer here travels up through all levels, since each one checks the answer of its
  // child.
  if (!onNode(node)) return false;
  for (int i = 0; i < node.GetNodeCount(); ++i)
    if (!WalkNodes(*node.GetChild(i), onNode)) return false;
  return true;
}

void StepTaskBy(TTask* task, int count = 1) {
  task->StepBy(count);
}

void WriteLog(TTask* task, const WideString& line) {
  task->WriteLine(line);
}

WideString RowNativeText(const TRow& row) { return row.GetNative() ? row.GetNative()->GetAsText() : WideString(); }

// Gives an empty text for an empty value; the test comes first because the value is dereferenced
// without a null check.
WideString ValueText(const TTranslation& translation) {
  return translation.IsValueEmpty() ? WideString() : translation.GetValue()->GetAsText();
}

// The language part of a locale code ("de" of "de_DE.lat").
AnsiString LanguagePart(const AnsiString& code) { return code.substr(0, code.find_first_of("_.")); }

// Creates the value object on first use. The second test covers a translation for which
// CreateValue made none; the text is then dropped.
void SetValueText(TTranslation& translation, const WideString& text) {
  if (!translation.GetValue()) translation.CreateValue();
  if (translation.GetValue()) translation.GetValue()->SetAsText(text);
}

// Both ends are inclusive.
struct TLanguageRange {
  int First, Last;
};
// A negative index stands for all languages: with three of them -1 gives {0, 2}, while index 1
// gives {1, 1}. A document without languages gives {0, -1}, over which a loop from First to Last
// does not run.
TLanguageRange LanguagesOf(const TDocument& document, int languageIndex) {
  if (languageIndex < 0) return {0, document.LanguageCount() - 1};
  return {languageIndex, languageIndex};
}

}  // namespace

// ---------------------------------------------------------------------------
// Translation memory

namespace {
// A static inside a function is built at first use, so a run can be registered during static
// initialisation of another file.
TMemoryTranslationRun& MemoryRun() {
  static TMemoryTranslationRun run;
  return run;
}
}  // namespace

void SetMemoryTranslationRun(TMemoryTranslationRun run) { MemoryRun() = std::move(run); }
const TMemoryTranslationRun& GetMemoryTranslationRun() { return MemoryRun(); }

// An empty function tests false, so nothing happens until a run has been set.
void TDocument::TranslateWithMemory(int languageIndex) {
  if (const TMemoryTranslationRun& run = GetMemoryTranslationRun()) run(*this, languageIndex);
}

namespace {
TMemoryRowRunFactory& RowRunFactory() {
  static TMemoryRowRunFactory factory;
  return factory;
}

// A run without a front end: nothing is looked up, nothing translated.
class TNoMemoryRowRun : public IMemoryRowRun {
 public:
  void TranslateRow(TRow&) override {}
  int GetCount() const override { return 0; }
  // Stopped from the start, so TranslateRowWithMemory returns before it asks this run for
  // anything.
  bool IsStopped() const override { return true; }
};
}  // namespace

void SetMemoryRowRunFactory(TMemoryRowRunFactory factory) { RowRunFactory() = std::move(factory); }
const TMemoryRowRunFactory& GetMemoryRowRunFactory() { return RowRunFactory(); }

// Opens a bracket that EndMemoryTranslation closes: the task and the document update both stay
// open in between, also when a row is cancelled. A run still open is ended first, which keeps
// BeginUpdate and EndUpdate paired.
void TDocument::BeginMemoryTranslation(int total, int languageIndex) {
  if (memoryRowRun_) EndMemoryTranslation();
  TTranslationMemories* memories = GlobalTranslationMemories();
  TTranslationMemory* memory = memories ? memories->GetActive() : nullptr;
  if (memory && !memory->IsOpen()) {
    // The active memory is read again after opening, so the task title names the one in force
    // then; with none the name is empty.
    memories->OpenCurrent(true, true);
    memory = memories->GetActive();
  }
  const TMemoryRowRunFactory& factory = GetMemoryRowRunFactory();
  std::unique_ptr<IMemoryRowRun> run = factory ? factory(*this, languageIndex) : nullptr;
  // Leaves memoryRowRun_ set in every case, because EndMemoryTranslation takes a null run to mean
  // that there is no bracket to close.
  memoryRowRun_ = run ? std::move(run) : std::make_unique<TNoMemoryRowRun>();
  TTask* task = GlobalTask();
  task->Start(Format(STranslateWithMemoryTask, {memory ? memory->Name : WideString()}), total, true);
  BeginUpdate(false);
  WriteLog(task, WideString());
}

// Pass step as false when the caller advances the task itself. The step comes before the stopped
// test, so the progress still moves through the remaining rows of a stopped run.
void TDocument::TranslateRowWithMemory(TRow& row, bool step) {
  TTask* task = GlobalTask();
  if (step) StepTaskBy(task);
  if (!memoryRowRun_ || memoryRowRun_->IsStopped()) return;
  try {
    memoryRowRun_->TranslateRow(row);
  } catch (const ECancelException&) {
    // A cancel is a std::exception too; without this handler the next one would swallow it and the
    // caller would go on with the next row.
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
  }
}

int TDocument::EndMemoryTranslation() {
  if (!memoryRowRun_) return 0;
  // The count has to be read before reset destroys the run that holds it.
  const int count = memoryRowRun_->GetCount();
  memoryRowRun_.reset();
  EndUpdate();
  TTask* task = GlobalTask();
  WriteLog(task, WideString());
  WriteLog(task, Format(STranslationCount, {count}));
  task->Finish();
  return count;
}

// Without a list of memories the answer is no; otherwise the save mode decides, and only taPrompt
// gets past the switch.
bool TDocument::AskSaveToMemory() const {
  TTranslationMemories* memories = GlobalTranslationMemories();
  if (!memories) return false;
  switch (memories->SaveMode) {
    case taManual:
      return false;
    case taAutomatic:
      return true;
    case taPrompt:
      break;
  }
  TOptions* options = GlobalOptions();
  // In console mode the prompt counts as a yes and no question is put.
  if (options && options->Mode() == omConsole) return true;
  return UserInterface().AskYesNo(LoadResString(SAskSaveToMemory), std::string());
}

namespace {

struct TMemoryResult {
  WideString Text;
  TTranslationStatus Status;
};
// Notes keyed by the address of the translation, which is compared but never dereferenced. Lock
// guards each access to the map.
struct TMemoryResults {
  std::mutex Lock;
  std::unordered_map<const TTranslation*, TMemoryResult> ByTranslation;
};
TMemoryResults& MemoryResults() {
  static TMemoryResults results;
  return results;
}

}  // namespace

// Takes a snapshot of text and status, so it belongs after both have been set. A later edit of
// either makes the note stop matching in IsMemoryResult, and a new note replaces the old one.
void NoteMemoryResult(const TTranslation& translation) {
  TMemoryResults& results = MemoryResults();
  std::lock_guard<std::mutex> lock(results.Lock);
  results.ByTranslation[&translation] = TMemoryResult{ValueText(translation), translation.GetStatus()};
}

bool IsMemoryResult(const TTranslation& translation) {
  const TTranslationStatus status = translation.GetStatus();
  if (status != tsBestGuess && status != tsAutoTranslated) return false;
  // A best guess at 85 percent counts as a memory result without any note. At 100 percent, or when
  // auto-translated, it needs a note that still matches.
  if (status == tsBestGuess && translation.GetPercent() < 100) return true;
  TMemoryResults& results = MemoryResults();
  std::lock_guard<std::mutex> lock(results.Lock);
  auto it = results.ByTranslation.find(&translation);
  // The note of a translation freed since may stand for another one at the
  // same place: only one with the very text and status it noted counts.
  return it != results.ByTranslation.end() && it->second.Status == status &&
         it->second.Text == ValueText(translation);
}

// Steps the current task but does not start or finish it; SaveToMemoryTask wraps it for that.
// Returns without a word in the log when there is no list of memories.
void TDocument::SaveToMemory() {
  TTranslationMemories* memories = GlobalTranslationMemories();
  if (!memories) return;
  if (!memories->IsCurrentOpen()) memories->OpenCurrent(true, false);
  TTranslationMemory* memory = memories->GetActive();
  // The list has reported why the memory could not be opened.
  if (!memory || !memory->IsOpen()) return;
  TTask* task = GlobalTask();
  BeginUpdate(false);
  memory->SetErrorHandler([task](const WideString& message) {
    task->Error(message);
  });
  // Set only after BeginBatch has returned, so that the clean-up does not end a batch that never
  // began when one of the calls before it throws.
  bool inBatch = false;
  // Runs on every way out, a cancel included. The batch ends before the document it belongs to,
  // and the error handler goes last, so errors raised while closing still reach the task.
  TGsScopeExit finish([&] {
    EndUpdate();
    if (inBatch) memory->EndBatch();
    memory->EndDocument();
    memory->SetErrorHandler({});
  });
  memory->BeginDocument(GetFileNameValue(), DocumentLanguage().GetFullLocaleCode());
  // A project's pairs go in as an import's do, many to a commit.
  memory->BeginBatch();
  inBatch = true;
  // Only the pairs the memory stored count as saved; those the add rules
  // pass over (too long, equal to the native) are told apart.
  int count = 0, passedOver = 0;
  bool sameLanguageReported = false;
  WalkNodes(*this, [&](TNode& node) {
    // One step a node, which matches the TotalNodeCount that SaveToMemoryTask announces.
    StepTaskBy(task);
    for (int r = 0; r < node.GetRowCount(); ++r) {
      TRow& row = *node.GetRow(r);
      if (!row.IsString() || !row.IsEnabled()) continue;
      const WideString native = RowNativeText(row);
      const AnsiString nativeCode = RowNativeCode(row);
      // Bounded by both counts, as a row may hold fewer or more translations than the document has
      // languages.
      for (int i = 0; i < row.GetTranslationCount() && i < LanguageCount(); ++i) {
        const TTranslation& translation = *row.GetTranslation(i);
        if (translation.IsValueEmpty()) continue;
        const WideString text = ValueText(translation);
        // Statuses are compared by their order: those below SaveStatus stay out of the memory.
        if (text == native || translation.GetStatus() < memories->SaveStatus) continue;
        // Text that came out of the memory is not stored again; otherwise a partial match would
        // return as a full pair for this native text.
        if (IsMemoryResult(translation)) continue;
        const AnsiString code = ProjectLanguageCode(*this, i);
        // Only the language parts count: "de_AT" and "de_DE" both shorten to "de", so such a
        // column is skipped. The error is written once for the whole run, not for each row.
        if (CompareLocaleCodes(LanguagePart(code), LanguagePart(nativeCode)) == 0) {
          if (!sameLanguageReported) task->Error(LoadResString(SSameLanguageAsNative));
          sameLanguageReported = true;
          continue;
        }
        switch (memory->AddPair(native, nativeCode, translation.GetStatus(), code, text)) {
          case TTranslationMemory::arAdded:
            ++count;
            break;
          case TTranslationMemory::arPassedOver:
            ++passedOver;
            break;
          // A refused pair enters neither total.
          case TTranslationMemory::arRefused:
            break;
        }
      }
    }
    // The walk is never ended by its answer; a cancel leaves it as an exception from the step.
    return true;
  });
  WriteLog(task, Format(STranslationsSavedToMemory, {count}));
  if (passedOver > 0) WriteLog(task, Format(STranslationsNotSavedToMemory, {passedOver}));
  // The count is that of the whole task, so errors logged earlier in the same run bring up this
  // warning as well.
  if (task->GetErrors() > 0) task->Warning(LoadResString(SSaveToMemoryHadErrors));
}

void TDocument::SaveToMemoryTask() {
  TTask* task = GlobalTask();
  task->Start(LoadResString(SSaveToMemoryTask), TotalNodeCount(), true);
  try {
    SaveToMemory();
  } catch (const std::exception& e) {
    // LogException writes nothing for a cancel, so a cancelled save goes quietly on to Finish.
    task->LogException(e);
  }
  task->Finish();
}

// ---------------------------------------------------------------------------
// Machine translation

void TDocument::MachineTranslate(int languageIndex) {
  TMachineTranslators none;
  // The empty local set takes the place of a missing global one, which spares the rest of the
  // method its null checks.
  TMachineTranslators& translators = GlobalMachineTranslators() ? *GlobalMachineTranslators() : none;
  TTask* task = GlobalTask();
  const TLanguageRange range = LanguagesOf(*this, languageIndex);
  const int languages = languageIndex < 0 ? LanguageCount() : 1;
  translators.ResetCount();
  // Each row is stepped once for each language: 200 rows in 3 languages make 600 steps.
  task->Start(LoadResString(SMachineTranslateTask), TotalRowCount() * languages, true);
  BeginUpdate(false);
  WriteLog(task, WideString());
  try {
    for (int language = range.First; language <= range.Last; ++language) {
      WriteLog(task, Format(STranslateLanguage, {ProjectLanguageName(*this, language)}));
      const AnsiString code = ProjectLanguageCode(*this, language);
      for (int t = 0; t < GetTargetCount(); ++t) {
        TTarget& target = *GetTarget(t);
        // The pair is chosen again for each target because targets can differ in their native
        // language.
        translators.SelectPair(TargetNativeCode(target), code);
        ForEachRow(target, [&](TRow& row) {
          StepTaskBy(task);
          try {
            // A return inside the callback leaves only this row; the walk goes on with the next.
            // The step above has been counted by then, so skipped rows move the progress too.
            if (!row.IsString() || !row.GetNative() || language >= row.GetTranslationCount()) return;
            TTranslation& translation = *row.GetTranslation(language);
            // Only empty translations are filled, so existing work is never replaced.
            if (!translation.IsEmpty()) return;
            WideString result = translators.Translate(RowNativeText(row));
            if (result.empty()) return;
            SetValueText(translation, result);
            translation.SetStatus(tsBestGuess);
          } catch (const ECancelException&) {
            throw;
          } catch (const std::exception& e) {
            task->LogException(e);
          }
        });
      }
    }
  } catch (const std::exception& e) {
    // A cancel ends up here as well. What was translated so far stays, and the update is closed
    // and the count written as after a full run.
    task->LogException(e);
  }
  EndUpdate();
  WriteLog(task, WideString());
  WriteLog(task, Format(STranslationCount, {translators.GetCount()}));
  task->Finish();
}

// ---------------------------------------------------------------------------
// Duplicates

int TDocument::TranslateDuplicates(int languageIndex, TRowStatuses statuses) {
  const TLanguageRange range = LanguagesOf(*this, languageIndex);
  // The bounds are tested first, since a row may hold fewer translations than the document has
  // languages.
  auto hasData = [&](const TRow& row, int language) {
    if (language >= row.GetTranslationCount()) return false;
    const TTranslation* t = row.FindTranslation(language);
    return t && t->HasData();
  };
  BeginUpdate(true);
  int copied = 0;
  {
    // Ends the update on the early return below and on exceptions too.
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    // A row that lacks data (in the language asked, or in any for all)
    // and passes the status filter is filled from a source row.
    auto wantsCopy = [&](const TRow& row) {
      // An empty set of statuses means no filter.
      if (!statuses.Empty() && !statuses.Has(row.GetStatus())) return false;
      return !(languageIndex >= 0 ? hasData(row, languageIndex) : row.AllTranslationsHaveData());
    };
    TRowList sources;
    std::vector<TRow*> wanting;
    ForEachRow(*this, [&](TRow& row) {
      if (!row.IsString() || !row.GetNative() || row.GetNative()->IsEmpty()) return;
      bool any = false;
      for (int language = range.First; language <= range.Last && !any; ++language) any = hasData(row, language);
      // A row can land in both lists: in a run over all languages, one with German but no French
      // offers its German and asks for French.
      if (any) sources.Add(&row);
      if (wantsCopy(row)) wanting.push_back(&row);
    });
    // Without a translated row there is nothing to copy (a first scan), and
    // without a row to fill the sources need no order (a build of a project
    // whose every row is translated).
    if (sources.Count() == 0 || wanting.empty()) return 0;
    // Sorted before the loop, for the lookups by FindByNative.
    sources.SortByNative();
    auto event = std::make_unique<TTranslateDuplicatesEvent>();
    for (TRow* wanted : wanting) {
      TRow& row = *wanted;
      TRow* source = sources.FindByNative(*row.GetNative());
      // The lookup can return the very row to be filled, which has nothing to give itself.
      if (!source || source == &row) continue;
      auto record = std::make_unique<TDuplicateRow>(row);
      for (int language = range.First; language <= range.Last; ++language) {
        // Works language by language: only a gap that the source can fill is touched, and data
        // already in the row stays.
        if (language >= row.GetTranslationCount() || hasData(row, language) || !hasData(*source, language)) continue;
        TTranslation& target = *row.GetTranslation(language);
        // Has to come before Assign, which overwrites the state that undo needs.
        record->AddTranslation(language, target);
        target.Assign(*source->GetTranslation(language));
        // Set after Assign, which brings the status of the source along.
        target.SetStatusDirect(tsAutoTranslated);
        ++copied;
      }
      if (!record->IsEmpty()) event->AddRow(std::move(record));
    }
    if (copied > 0) Modified();
    UndoStack().Push(std::move(event));
  }
  return copied;
}

// Spreads the text of one translation to the rows with the same native text. An emptied
// translation is not spread.
void TDocument::TranslateSameNative(TTranslation& translation) {
  TRow* row = translation.GetRow();
  if (!row || translation.IsValueEmpty()) return;
  TranslateSameNative(RowNativeText(*row), ValueText(translation));
}

int TDocument::TranslateSameNative(const WideString& native, const WideString& translation) {
  // Does nothing inside an update, so values set during a bulk operation are not spread one by
  // one. The update opened next also turns away a nested call.
  if (IsUpdating()) return 0;
  BeginUpdate(false);
  int count = 0;
  {
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    auto event = std::make_unique<TAutoTranslateEvent>(native, translation);
    ForEachRow(*this, [&](TRow& row) {
      // The native texts must be identical, including case and spaces.
      if (!row.IsEnabled() || !row.IsString() || RowNativeText(row) != native) return;
      TTranslation* current = row.GetCurrentTranslation();
      // Only the current language is considered, and only where it is still empty.
      if (!current || !current->IsValueEmpty()) return;
      auto record = std::make_unique<TDuplicateRow>(row);
      record->AddTranslation(current->GetLanguageIndex(), *current);
      SetValueText(*current, translation);
      current->SetStatus(tsAutoTranslated);
      // Added after the new text and status are set, because AddRow records the after state at
      // this point.
      event->AddRow(std::move(record));
      ++count;
    });
    UndoStack().Push(std::move(event));
  }
  RefreshGrid();
  return count;
}

// ---------------------------------------------------------------------------
// Pseudo translation

WideString TDocument::PseudoTranslate(int index, const WideString& native) const {
  const TGsTest* test = GetLanguageTest(index);
  // A language without a test gives the native text back unchanged.
  return test ? test->Apply(native, static_cast<TGsScriptIndex>(GetLanguageScript(index))) : native;
}

void TDocument::ApplyPseudoTranslation() {
  if (TLanguage* language = GetCurrentLanguage()) language->Pseudo = true;
  BeginUpdate(true);
  {
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    PseudoTranslateRows();
  }
  Modified();
}

void TDocument::ClearPseudoTranslation() {
  if (TLanguage* language = GetCurrentLanguage()) language->Pseudo = false;
  BeginUpdate(true);
  {
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    ClearPseudoRows();
  }
  Modified();
}

void TDocument::FillPseudoTranslation() {
  TLanguage* language = GetCurrentLanguage();
  if (!language) return;
  // Settings that differ from the defaults are applied at once, without the dialog and without
  // starting a task.
  if (!language->Test.IsEqual(TGsTest())) {
    ApplyPseudoTranslation();
    return;
  }
  TGsTest settings(ttPseudo);
  if (!ExecuteTestSettingsDialog(settings, language->GetScript())) return;
  // Stored in the language before the rows are filled, and only once the dialog was confirmed.
  language->Test.Assign(settings);
  TTask* task = GlobalTask();
  task->Start(LoadResString(SFillPseudoTask), TotalNodeCount(), true);
  try {
    ApplyPseudoTranslation();
  } catch (const std::exception& e) {
    task->LogException(e);
  }
  task->Finish();
}

void TDocument::RemovePseudoTranslation() {
  TTask* task = GlobalTask();
  task->Start(LoadResString(SRemovePseudoTask), TotalNodeCount(), true);
  try {
    // With the settings back at their defaults, the next FillPseudoTranslation opens the dialog
    // again.
    if (TLanguage* language = GetCurrentLanguage()) language->Test.SetDefaults();
    ClearPseudoTranslation();
  } catch (const std::exception& e) {
    task->LogException(e);
  }
  task->Finish();
}

// ---------------------------------------------------------------------------
// Merging another project

namespace {

// Carries translations from other_ into document_, by name and context in ContextPass and by
// native text in ValuePass; both hand their matches to MergeRow. It keeps references, so the
// documents, options and languages must outlive it. An answer given "to all" lasts as long as the
// object and so holds across both passes.
class TDocumentMerge {
 public:
  TDocumentMerge(TDocument& document, TDocument& other, const TImportOptions& options,
                 const TImportLanguages& languages, TTask* task)
      : document_(document), other_(other), options_(options), languages_(languages), task_(task) {}

  void ContextPass() {
    // Reorders the rows of the other document in place, ahead of the FindRow lookups in
    // MergeNodes.
    ForEachNode(other_, [](TNode& node) { node.SortRows(); });
    for (int t = 0; t < document_.GetTargetCount(); ++t) {
      TTarget& target = *document_.GetTarget(t);
      StepTaskBy(task_, 20);
      if (TNode* source = other_.FindNode(target.GetName())) MergeNodes(*source, target);
    }
  }

  void ValuePass() {
    TRowList mine, theirs;
    // Builds a callback that holds the list by reference, so the list has to live until the walk
    // is over.
    auto collect = [this](TRowList& list) {
      return [this, &list](TRow& row) {
        StepTaskBy(task_);
        if (row.IsString() && row.GetNative()) list.Add(&row);
      };
    };
    ForEachRow(document_, collect(mine));
    ForEachRow(other_, collect(theirs));
    mine.SortByNative();
    theirs.SortByNative();
    for (int i = 0; i < mine.Count(); ++i) {
      StepTaskBy(task_);
      TRow& row = *mine.GetRow(i);
      // Passes false for the context match, so the ContextAndNativeMatch option has no effect in
      // this pass.
      if (TRow* source = theirs.Count() > 0 ? theirs.FindByNative(*row.GetNative()) : nullptr)
        MergeRow(*source, row, false);
    }
  }

 private:
  // Walks the destination and looks up each counterpart in the source. Rows and nodes found only
  // in the source are therefore not added.
  void MergeNodes(const TNode& source, TNode& destination) {
    for (int i = 0; i < destination.GetRowCount(); ++i) {
      TRow& row = *destination.GetRow(i);
      if (options_.OnlyStrings && !row.IsString()) continue;
      if (TRow* match = source.FindRow(row.GetLocalContext())) MergeRow(*match, row, true);
    }
    for (int i = 0; i < destination.GetNodeCount(); ++i) {
      TNode& child = *destination.GetChild(i);
      if (TNode* match = source.FindNode(child.GetName())) MergeNodes(*match, child);
    }
  }

  // The index of the project language an import language stands for: its
  // column when it has one, else the project language it names.
  int DestinationIndex(const TImportLanguage& entry) const {
    if (entry.HasColumn) return entry.Column;
    // Looks for the same language object first and goes by the locale code only when none is
    // found.
    for (int i = 0; i < document_.LanguageCount(); ++i)
      if (entry.Language && document_.GetLanguage(i) == entry.Language) return i;
    return document_.IndexOfLanguage(entry.Code);
  }

  void MergeRow(TRow& source, TRow& destination, bool contextMatch) {
    // FindRow matched on the local context alone; with this option the full context and the native
    // text must agree as well.
    if (contextMatch && options_.ContextAndNativeMatch) {
      if (source.GetContext() != destination.GetContext()) return;
      if (!source.GetNative() || !destination.GetNative() ||
          source.GetNative()->GetAsText() != destination.GetNative()->GetAsText())
        return;
    }
    // The index i is a column of the other document, target one of this document: German may be
    // column 0 there and column 2 here. Languages that are not listed for the import are skipped.
    for (int i = 0; i < other_.LanguageCount() && i < source.GetTranslationCount(); ++i) {
      const int entryIndex = languages_.IndexOfLanguage(other_.GetLanguageCode(i));
      if (entryIndex < 0) continue;
      const int target = DestinationIndex(const_cast<TImportLanguages&>(languages_).GetItem(entryIndex));
      if (target < 0 || target >= destination.GetTranslationCount()) continue;
      MergeTranslation(*source.GetTranslation(i), *destination.GetTranslation(target), destination, target);
    }
    if (options_.RowFlags.Has(irMaxLength)) {
      // Only a positive limit is taken over, so a source row without one does not remove the limit
      // set here.
      if (source.GetMaxChars() > 0) destination.SetMaxChars(source.GetMaxChars());
      if (source.GetMaxPixels() > 0) destination.SetMaxPixels(source.GetMaxPixels());
    }
    if (options_.RowFlags.Has(irDoNotTranslate)) destination.SetEnabled(source.IsEnabled());
    // icEmpty fills a missing comment only; icAll replaces the comment even when the one of the
    // source is empty.
    if ((options_.Comment == icEmpty && destination.GetComment().empty()) || options_.Comment == icAll)
      destination.SetComment(source.GetComment());
  }

  // Three gates in turn: the flags that reject the source, the overwrite rule, then the question
  // to the user. A translation stopped at any of them keeps its status and comment too.
  void MergeTranslation(const TTranslation& source, TTranslation& destination, TRow& row, int language) {
    if (options_.Flags.Has(ifNotEmpty) && source.IsEmpty()) return;
    const WideString sourceText = ValueText(source);
    if (options_.Flags.Has(ifDiffers) && sourceText == RowNativeText(row)) return;
    const bool empty = destination.IsEmpty();
    bool mayChange = false;
    // An empty destination is open under every rule. With equal statuses on both sides
    // ioAtLeastEqualStatus replaces the text, while ioGreaterStatus keeps it.
    switch (options_.Overwrite) {
      case ioNever:
        mayChange = empty;
        break;
      case ioAtLeastEqualStatus:
        mayChange = empty || source.GetStatus() >= destination.GetStatus();
        break;
      case ioGreaterStatus:
        mayChange = empty || source.GetStatus() > destination.GetStatus();
        break;
      case ioAlways:
        mayChange = true;
        break;
    }
    if (!mayChange) return;
    const WideString current = ValueText(destination);
    // With equal texts there is nothing to ask or copy, yet the status and comment below are still
    // brought over.
    if (sourceText != current) {
      if (options_.Flags.Has(ifPromptOverwrite) && !destination.IsValueEmpty() && row.IsString() && !yesToAll_) {
        // Tested only where a question would be due, so after "no to all" empty translations are
        // still filled.
        if (noToAll_) return;
        // Brings the row into view before the question about it appears.
        document_.ShowRow(row, true, language, true);
        const WideString question =
            Format(SAskOverwriteImported, {ProjectLanguageName(document_, language), RowNativeText(row), row.GetContext(),
                                           current, sourceText});
        switch (AskYesNoAll(question, std::string())) {
          case yaNo:
            return;
          case yaNoToAll:
            noToAll_ = true;
            return;
          case yaYesToAll:
            yesToAll_ = true;
            break;
          case yaYes:
            break;
        }
      }
      CopyValue(source, destination);
      document_.Modified();
    }
    // Any other setting leaves the status alone at this point.
    if (options_.Status == isYes)
      destination.SetStatus(source.GetStatus());
    else if (options_.Status == isSet)
      destination.SetStatus(static_cast<TTranslationStatus>(options_.TranslationStatus));
    if ((options_.Comment == icEmpty && destination.GetComment().empty()) || options_.Comment == icAll)
      destination.SetComment(source.GetComment());
  }

  static void CopyValue(const TTranslation& source, TTranslation& destination) {
    if (source.IsValueEmpty()) {
      // An empty source clears an existing value but does not create one just to hold nothing.
      if (destination.GetValue()) destination.GetValue()->Clear();
      return;
    }
    if (!destination.GetValue()) destination.CreateValue();
    TField* value = destination.GetValue();
    if (!value) return;
    // Compares the characters of the class names, not their pointers. Values of one class are
    // assigned whole; between classes only the text is carried over.
    if (std::string_view(value->ClassName()) == source.GetValue()->ClassName())
      value->Assign(*source.GetValue());
    else
      value->SetAsText(source.GetValue()->GetAsText());
  }

  TDocument& document_;
  TDocument& other_;
  const TImportOptions& options_;
  const TImportLanguages& languages_;
  TTask* task_;
  bool yesToAll_ = false;
  bool noToAll_ = false;
};

}  // namespace

void TDocument::ImportFromDocument(TDocument& other, const TImportOptions& options,
                                   const TImportLanguages& languages) {
  TTask* task = GlobalTask();
  const bool byContext = options.Method == imContext || options.Method == imContextFirstThenValue;
  const bool byValue = options.Method == imValue || options.Method == imContextFirstThenValue;
  int steps = 0;
  if (byContext) steps += 20 * other.TotalNodeCount() + 1;
  // Own rows are stepped when collected and again when matched, the others only when collected:
  // 100 own and 50 other rows allow for 250 steps. Rows that are not collected use fewer.
  if (byValue) steps += 2 * TotalRowCount() + other.TotalRowCount();
  task->Start(LoadResString(SImportingData), steps, true);
  BeginUpdate(false);
  try {
    TDocumentMerge merge(*this, other, options, languages, task);
    if (byContext) merge.ContextPass();
    // Runs second, so it meets what the context pass filled in, and the overwrite rule decides
    // whether a match by value may replace that.
    if (byValue) merge.ValuePass();
  } catch (const std::exception& e) {
    // A cancel is caught here too; the rows merged before it keep their new values.
    task->LogException(e);
  }
  EndUpdate();
  task->Finish();
}

TYesNoAllAnswer AskYesNoAll(const WideString& message, const std::string& helpTopic) {
  // Without a registered dialog the plain question is asked instead. It can only answer yes or no,
  // so the caller goes on asking for each conflict.
  if (std::unique_ptr<IYesNoAllQuestion> question = Dialogs().TryCreate<IYesNoAllQuestion>())
    return question->Ask(message, helpTopic);
  return UserInterface().AskYesNo(message, helpTopic) ? yaYes : yaNo;
}

AnsiString TargetNativeCode(const TTarget& target) {
  // A target that names no native language has the document's.
  if (!target.NativeLanguage().IsNative()) return target.NativeLanguage().GetFullLocaleCode();
  if (TDocument* document = target.GetDocument()) return document->DocumentLanguage().GetFullLocaleCode();
  // Last resort for a target that belongs to no document.
  return "en";
}

// The target decides first, since it may name a native language of its own; a row outside any
// target takes that of the document.
AnsiString RowNativeCode(const TRow& row) {
  if (const TTarget* target = row.GetTarget()) return TargetNativeCode(*target);
  if (TDocument* document = row.GetDocument()) return document->DocumentLanguage().GetFullLocaleCode();
  return "en";
}

AnsiString ProjectLanguageCode(const TDocument& document, int index) {
  return WideToUtf8(document.GetLanguageCode(index));
}

// Tries the display name, then the language name, and ends with the locale code, which also serves
// an index out of range.
WideString ProjectLanguageName(const TDocument& document, int index) {
  if (index >= 0 && index < document.LanguageCount()) {
    if (TLanguage* language = document.GetLanguage(index)) {
      WideString name = language->GetDisplayName(false);
      if (name.empty()) name = language->GetLanguageName();
      if (!name.empty()) return name;
    }
  }
  return document.GetLanguageCode(index);
}

}  // namespace gs
