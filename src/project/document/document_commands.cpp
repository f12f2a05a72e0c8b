// The document's target, language, exclusion, run, report and print
// commands, and the start of a new project.
#include "project/document/document_commands.h"

#include <algorithm>
#include <filesystem>

#include "foundation/file_utils.h"
#include "foundation/fonts.h"
#include "foundation/scope_exit.h"
#include "foundation/shell_utils.h"
#include "project/document/document.h"
#include "project/document/document_strings.h"
#include "project/options/options.h"
#include "project/document/task.h"
#include "project/document/undo.h"
#include "project/document/validation_settings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {


// The busy cursor for the length of a scope, through the task.
class TBusyCursor {
 public:
  // The task pointer is kept so that the destructor restores the cursor on the very task that
  // showed it, on early returns and exceptions alike. Copying is deleted because a copy would
  // restore the cursor a second time.
  TBusyCursor() : task_(GlobalTask()) { task_->ShowBusyCursor(); }
  ~TBusyCursor() { task_->RestoreCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  TTask* task_;
};

// Runs the global task around fn.
template <class Fn>
void RunTask(const ResourceString& title, int steps, Fn fn) {
  TTask* task = GlobalTask();
  task->Start(LoadResString(title), steps, true);
  {
    // The guard finishes the task when the block ends, so a throwing fn cannot leave it running.
    TGsScopeExit cleanUp([&] { task->Finish(); });
    fn();
  }
}

// std::unique drops only neighbouring equals, so the sort must come first: {b, a, b} becomes {a,
// b, b} and then {a, b}.
std::vector<WideString> SortedUnique(std::vector<WideString> list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

}  // namespace

// The pointer leads into the global options object, which keeps ownership; callers must not delete
// it.
TTemplates* GlobalTemplates() {
  TOptions* options = GlobalOptions();
  return options ? &options->Templates : nullptr;
}

// A registered opener has the last word: when its Open returns false, the desktop's handler is not
// tried as well.
bool OpenWithViewer(const std::string& fileName) {
  if (std::unique_ptr<IFileOpener> opener = Dialogs().TryCreate<IFileOpener>()) return opener->Open(fileName);
  return ShellExecuteFile(fileName, "open");
}

// ---------------------------------------------------------------------------
// New projects and the popup menu

void TDocument::InitNew() {
  // Languages go in before the templates run, so a target made from a template joins a document
  // that already has them.
  if (TOptions* options = GlobalOptions())
    for (const WideString& code : options->Languages.Languages) AddLanguageCode(WideToUtf8(code));
  TTemplates* templates = GlobalTemplates();
  if (!templates || templates->GetCount() == 0) return;
  // A template that yields no target is skipped. The scan waits until the loop is done, so one
  // pass covers the new targets; without templates the method has returned before it.
  for (int i = 0; i < templates->GetCount(); ++i)
    if (TTarget* target = templates->Get(i).CreateTarget(*this)) target->FileNameChanged();
  Scan();
}

void TDocument::BuildPopupMenu(IGsPopupMenu& menu) {
  TNode::BuildPopupMenu(menu);
  menu.AddSeparator();
  // An exchanged project gets the inherited items and the separator, but no commands that change
  // its set of targets.
  if (exchanged_) return;
  menu.AddItem({LoadResString(SNewTargetMenu), "DocumentNewTarget", [this] { NewTargetWizard(true); }});
  menu.AddItem({LoadResString(SAddTargetMenu), "DocumentAddTarget", [this] { AddTargetDialog(true); }});
  TNode* selected = GetSelectedNode();
  if (selected && selected->AsTarget()) {
    TTarget* target = selected->AsTarget();
    // The action holds a plain pointer to the target selected when the menu was built, so that
    // target must still exist when the item is chosen.
    menu.AddItem({LoadResString(SRemoveTargetMenu), "DocumentRemoveTarget", [this, target] { RemoveTargetAsk(*target); }});
  }
}

// ---------------------------------------------------------------------------
// Targets

bool TDocument::EditTargets() {
  // Edit keys tie the dialog's copies to the project's own targets, since positions shift while
  // the user edits. With A, B, C keyed 0, 1, 2, removing B and adding D leaves keys 0, 2 and -1: B
  // is deleted, A and C take over the edited values, and D is moved in.
  for (int i = 0; i < GetTargetCount(); ++i) GetTarget(i)->SetEditKey(i);
  std::unique_ptr<ITargetsDialog> dialog = Dialogs().Create<ITargetsDialog>();
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  // The undo history is dropped only after OK, so a cancelled dialog leaves it intact.
  undo_->Clear();
  BeginUpdate(true);
  {
    // Pairs with BeginUpdate above, so the update is closed even if a step below throws.
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    TDocument& edited = dialog->GetDocument();
    // Runs from the end because a deletion shifts the indexes behind it. It must also come before
    // the insertions, as the inserted targets carry key -1 and are not to be matched here.
    for (int i = GetTargetCount() - 1; i >= 0; --i)
      if (!edited.FindTargetByKey(GetTarget(i)->GetEditKey())) DeleteTarget(i);
    // Backwards again: detaching a new target removes it from the edited document and would make a
    // forward loop skip its neighbour.
    for (int i = edited.GetTargetCount() - 1; i >= 0; --i) {
      TTarget* target = edited.GetTarget(i);
      if (target->GetEditKey() == -1) {
        // SetParent(nullptr) detaches the target and returns its ownership, which passes straight
        // on to InsertTarget.
        InsertTarget(target->SetParent(nullptr), true);
      } else if (TTarget* own = FindTargetByKey(target->GetEditKey())) {
        own->SetName(target->GetName());
        own->Assign(*target);
      }
    }
  }
  return true;
}

void TDocument::NewTargetWizard(bool scan) {
  // Stays in force until the method returns, so the insertion of the new targets is covered too.
  TBusyCursor cursor;
  std::unique_ptr<IProjectWizard> wizard = Dialogs().Create<IProjectWizard>();
  wizard->SetFileName(fileName_);
  wizard->SetDocument(*this);
  for (int i = 0; i < LanguageCount(); ++i) wizard->AddLanguage(*GetLanguage(i));
  if (!wizard->Execute()) return;
  // The returned list lives until the loop ends; each target is moved out of it into the project,
  // and null entries are skipped.
  for (std::unique_ptr<TTarget>& target : wizard->TakeTargets())
    if (target) InsertTarget(std::move(target), scan);
}

bool TDocument::AddTargetDialog(bool scan) {
  std::unique_ptr<ISelectTargetDialog> dialog = Dialogs().Create<ISelectTargetDialog>();
  TTargetFactory* factory = TTargetFactory::Instance();
  TTarget* first = GetFirstTarget();
  // The kind of the project's first target is offered as the default; an empty project or a
  // missing factory preselects nothing.
  dialog->Preselect(first && factory ? factory->FindClass(first->ClassName()) : nullptr);
  if (!dialog->Execute()) return false;
  TTargetClass targetClass = dialog->GetSelected();
  // OK without a chosen kind ends like Cancel.
  if (!targetClass) return false;

  // The new target is edited inside a document of its own, so that its
  // properties dialog sees the project's languages before it joins.
  std::unique_ptr<TDocument> scratch = std::make_unique<TDocument>();
  bool added = false;
  {
    // Hands the scratch document to Release on each way out, including an exception from the
    // dialog. A target that was not accepted is still its child then, and goes with it.
    TGsScopeExit cleanUp([&] { Release(std::move(scratch)); });
    scratch->CopyLanguages(*this);
    std::unique_ptr<TTarget> created = targetClass->Create();
    // The plain pointer is taken first because the next line moves the ownership into the scratch
    // document.
    TTarget* target = created.get();
    target->SetParent(scratch.get(), std::move(created));
    TOptions* options = GlobalOptions();
    if (options && !options->Languages.Native.empty())
      target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(WideToUtf8(options->Languages.Native)));
    if (target->EditProperties()) {
      // The target must leave the scratch document before that is released; detaching gives back
      // the ownership that InsertTarget takes.
      InsertTarget(target->SetParent(nullptr), scan);
      added = true;
    }
  }
  return added;
}

// ---------------------------------------------------------------------------
// Exclusions

bool TDocument::EditExcludedContexts() {
  std::unique_ptr<IExcludedContextsDialog> dialog = Dialogs().Create<IExcludedContextsDialog>();
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  // The list is brought into sorted form without duplicates before the comparison, so an entry
  // typed twice does not count as a change of its own.
  std::vector<WideString> contexts = SortedUnique(dialog->GetContexts());
  if (contexts != excludedContexts_) SetExcludedContexts(contexts);
  Modified();
  NotifyChange();
  AskRescan();
  return true;
}

bool TDocument::EditExcludedNatives() {
  std::unique_ptr<IExcludedNativesDialog> dialog = Dialogs().Create<IExcludedNativesDialog>();
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  // This is a reference to the dialog's own list, so the dialog has to stay alive until Assign has
  // run.
  const TFieldList& natives = dialog->GetNatives();
  if (!natives.IsEqual(excludedNatives_)) excludedNatives_.Assign(natives);
  Modified();
  NotifyChange();
  AskRescan();
  return true;
}

bool TDocument::EditExcludedValidations() {
  std::unique_ptr<IExcludedValidationsDialog> dialog = Dialogs().Create<IExcludedValidationsDialog>();
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  // The edited list is assigned without a comparison, and no rescan is offered here, unlike for
  // contexts and natives.
  excludedValidations_->Assign(dialog->GetValidations());
  Modified();
  NotifyChange();
  return true;
}

// ---------------------------------------------------------------------------
// Languages

bool TDocument::EditLanguageProperties(const TGsFont* font) {
  std::unique_ptr<ILanguageDialog> dialog = Dialogs().Create<ILanguageDialog>();
  if (font) dialog->SetFont(font->Name, font->Size);
  for (int i = 0; i < LanguageCount(); ++i) dialog->AddLanguage(*GetLanguage(i));
  TLanguage* current = GetCurrentLanguage();
  if (current) dialog->Select(*current);
  if (!dialog->Execute()) return false;
  // Without a current language the dialog had nothing to edit.
  if (!current) return true;
  // Store overwrites the current language in place, so a copy of the old values is needed to tell
  // what changed.
  TLanguage before;
  before.Assign(*current);
  dialog->Store(*current);
  // OK without a change returns true but leaves the project unmodified.
  if (current->IsEqual(before)) return true;
  const TGsTestType type = current->Test.Type;
  if (type != before.Test.Type) {
    // The step count follows the passes over the tree. If nodes is 100, switching to ttNone only
    // clears and takes 100 steps; another type clears and applies, which takes 200.
    const int nodes = TotalNodeCount() + 1;
    RunTask(SUpdatePseudoTask, type == ttNone ? nodes : 2 * nodes, [&] {
      // The old pseudo translations are cleared first, so the new type does not build on the
      // results of the previous one.
      ClearPseudoTranslation();
      if (type != ttNone) ApplyPseudoTranslation();
    });
  }
  Modified();
  return true;
}

// ---------------------------------------------------------------------------
// Running, reports and printing

void TDocument::RunOriginal() {
  if (TTarget* target = GetCurrentTarget()) target->RunOriginal();
}

void TDocument::RunLocalized() {
  TTarget* target = GetCurrentTarget();
  if (!target) return;
  if (fileName_.empty()) {
    UserInterface().ShowInformation(LoadResString(SSaveBeforeRun));
    return;
  }
  TOptions* options = GlobalOptions();
  // Saving comes before the date test below, because it renews the date of the project file that
  // the test compares.
  if (IsModified() && options && options->Settings.AutoSave) Save();
  // Builds only when the output is older than the project: output of 10:00 and a project saved at
  // 10:05 trigger a build, equal times do not. Only the current language is built.
  if (options && options->Settings.AutoBuild && target->GetLocalizedDate() < GetFileDateTime(fileName_, true))
    BuildTarget(target, GetCurrentLanguageIndex());
  target->RunLocalized();
}

namespace {
// The static local is constructed on the first call, so a writer can be installed during the
// start-up of another unit without depending on initialization order.
TDocumentReportWriter& ReportWriter() {
  static TDocumentReportWriter writer;
  return writer;
}
}  // namespace

void SetDocumentReportWriter(TDocumentReportWriter writer) { ReportWriter() = std::move(writer); }
const TDocumentReportWriter& GetDocumentReportWriter() { return ReportWriter(); }

bool TDocument::Report() {
  const TDocumentReportWriter& writer = GetDocumentReportWriter();
  if (!writer) return false;
  std::unique_ptr<IDocumentReportDialog> dialog = Dialogs().Create<IDocumentReportDialog>();
  // An unsaved project has no folder: its report is offered in the current
  // folder rather than in the root.
  const std::string stem = std::filesystem::path(WideToUtf8(GetFileName())).stem().string();
  // A project with the stem Demo in the folder /work is offered /work/Demo_Report.xml.
  dialog->SetFileName((std::filesystem::path(GetProjectFolder()) / (stem + "_Report.xml")).string());
  if (!dialog->Execute()) return false;
  // The writer returns nothing, so true means that the dialog was accepted and the writer returned
  // without throwing.
  writer(*this, dialog->GetOptions(), dialog->GetFileName());
  return true;
}

namespace {

TDocumentWorkerCommands& WorkerCommands() {
  static TDocumentWorkerCommands commands;
  return commands;
}

}  // namespace

void SetDocumentWorkerCommands(const TDocumentWorkerCommands& commands) {
  // Empty functions are passed over: a struct with only Import set leaves Export and Exchange as
  // they were. A command can thus be replaced this way, but not removed.
  TDocumentWorkerCommands& installed = WorkerCommands();
  if (commands.Import) installed.Import = commands.Import;
  if (commands.Export) installed.Export = commands.Export;
  if (commands.Exchange) installed.Exchange = commands.Exchange;
}
const TDocumentWorkerCommands& GetDocumentWorkerCommands() { return WorkerCommands(); }

bool TDocument::Import() {
  const auto& run = GetDocumentWorkerCommands().Import;
  // The test before the call matters, as calling an empty std::function throws; without a worker
  // the command just returns false.
  return run && run(*this, GetCurrentLanguageIndex());
}

bool TDocument::ImportAll() {
  const auto& run = GetDocumentWorkerCommands().Import;
  return run && run(*this, -1);
}

bool TDocument::Export() {
  const auto& run = GetDocumentWorkerCommands().Export;
  return run && run(*this);
}

bool TDocument::Exchange() {
  const auto& run = GetDocumentWorkerCommands().Exchange;
  return run && run(*this);
}

void TDocument::ValidateCommand() {
  PostEdit();
  // With a report file name already set, validation starts at once; otherwise the options are
  // asked for first, and ValidateDialog runs Validate itself after OK.
  if (!Validator().GetReportFileName().empty())
    Validate();
  else
    ValidateDialog();
}

bool TDocument::ValidateDialog() {
  std::unique_ptr<IValidationOptionsDialog> dialog = Dialogs().Create<IValidationOptionsDialog>();
  // The dialog works directly on the document's validator, so Validate below already uses the
  // accepted settings.
  if (!dialog->Execute(Validator())) return false;
  Validate();
  return true;
}

void TDocument::NotifyCopy() {
  if (OnCopy) OnCopy(*this);
}

void TDocument::ClipboardChanged() {
  if (OnClipboardChange) OnClipboardChange(*this);
}

void TDocument::SelectLanguageByCode(const AnsiString& code) {
  const int index = IndexOfLanguage(code);
  // A code that yields a negative index leaves the current language as it is.
  if (index >= 0) SelectLanguage(index);
}

void TDocument::InvalidateTree() { RepaintTree(); }

bool TDocument::Print() {
  // The cast gives null both without a view and for a view that has no printable grid; either way
  // nothing is printed.
  auto* grid = dynamic_cast<IPrintableGrid*>(view_);
  if (!grid) return false;
  std::unique_ptr<IPagePrinter> printer = Dialogs().Create<IPagePrinter>();
  // The callback keeps a plain pointer to the view's grid, which must outlive the printing; the
  // printer itself ends with this method.
  printer->OnPrint = [grid](IPagePrinter& p) { grid->PrintRows(p, IPrintableGrid::kDocumentPrintOptions); };
  return printer->PrintWithDialog();
}

void TDocument::MarkChangedFonts(TPurposeFonts& fonts) const {
  // Old marks go first, so a font set back to its default does not stay marked.
  fonts.ClearChanged();
  std::unique_ptr<TPurposeFonts> defaults = fonts.CreateOfPurpose(fonts.Purpose());
  for (int i = 0; i < LanguageCount(); ++i) {
    // Fonts are kept by script, so languages that share one check the same font again with the
    // same result. Scripts that no project language uses stay unmarked.
    const TGsScriptIndex script = GetLanguage(i)->GetScript();
    TPurposeFont* font = fonts.GetFont(script);
    const TPurposeFont* standard = defaults->GetFont(script);
    if (font && standard && !font->IsEqual(*standard)) font->Changed = true;
  }
}

}  // namespace gs
