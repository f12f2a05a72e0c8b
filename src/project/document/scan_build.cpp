/*
 * Runs a scan or a build over one target of a document or over all of them, and puts targets back
 * when a scan is cancelled. The entry methods choose a mode, a target (null for all) and a
 * language, and Process works down through languages, targets and output kinds to ProcessTarget.
 * Progress and text go to the global task, whose progress calls throw ECancelException once the
 * user has cancelled. That exception ends the whole run, while another standard exception from a
 * target's work is logged and ends only that target's pass.
 */
#include "project/document/scan_build.h"

#include <sstream>

#include "foundation/scope_exit.h"
#include "foundation/xml_document.h"
#include "project/document/document_strings.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/undo.h"
#include "project/document/validation_settings.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

namespace {
TUnknownComponentReport& ReportSlot() {
  static TUnknownComponentReport report = nullptr;
  return report;
}

TTask& ScanTask() { return *GlobalTask(); }

// The targets a scan may change, as the project file holds them, so that a
// cancelled scan leaves the project as it was: the one target scanned, or
// all of them (-1).
struct TScanSnapshot {
  int Index = -1;
  std::string Xml;
};

TScanSnapshot SnapshotTargets(const TDocument& document, const TTarget* target) {
  TScanSnapshot snapshot;
  snapshot.Index = target ? target->GetIndex() : -1;
  std::ostringstream out;
  TGsXmlFile xml;
  // Texts keep their blanks, as in the project file.
  xml.FormatOptions = TGsXmlFormatOptions{};
  xml.BeginWriteStream(out);
  xml.WriteStartTag(u"targets");
  // Elements are written in index order, because RestoreTargets matches them to targets by
  // position alone.
  for (int i = 0; i < document.GetTargetCount(); ++i)
    if (snapshot.Index < 0 || i == snapshot.Index) document.GetTarget(i)->WriteToXml(xml);
  xml.WriteEndTag();
  xml.EndWrite();
  snapshot.Xml = out.str();
  return snapshot;
}

// Puts the snapshotted targets back in their places; the others stay.
void RestoreTargets(TDocument& document, const TScanSnapshot& snapshot) {
  TGsXmlFile xml;
  xml.FormatOptions = TGsXmlFormatOptions{};
  // Text that cannot be read back ends the restore here, before any node has been taken out of the
  // document.
  if (!xml.LoadFromString(snapshot.Xml) || !xml.Root) return;
  std::vector<TGsXmlTag*> saved;
  for (int i = 0; i < xml.Root->ChildCount(); ++i)
    if (TGsXmlTag* child = xml.Root->GetChild(i); child->Kind == xnElement || child->Kind == xnEmptyElement)
      saved.push_back(child);
  // Nodes are taken from the end and inserted at the front, so kept holds them in their original
  // order.
  std::vector<std::unique_ptr<TNode>> kept;
  while (document.GetNodeCount() > 0)
    kept.insert(kept.begin(), document.RemoveChild(document.GetChild(document.GetNodeCount() - 1)));
  TTargetFactory* factory = TTargetFactory::Instance();
  // Read as a project file is read.
  const TDocumentState state = document.GetState();
  document.SetState(dsLoad);
  // Puts the earlier state back on every way out, also when loading a target throws.
  TGsScopeExit idle([&] { document.SetState(state); });
  std::vector<TTarget*> fresh;
  std::size_t next = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // With Index 2 and four nodes, only i = 2 takes a tag, and it takes saved[0]; with Index -1
    // each position takes the next tag.
    const bool restored = snapshot.Index < 0 || static_cast<int>(i) == snapshot.Index;
    TGsXmlTag* tag = restored && next < saved.size() ? saved[next++] : nullptr;
    // Only the registry's target classes are made; anything else stays as it is.
    TTargetClass targetClass =
        tag && factory ? factory->FindClass(WideToUtf8(tag->Attributes.ReadString(u"class"))) : nullptr;
    if (!targetClass) {
      document.AddChild(std::move(kept[i]));
      continue;
    }
    kept[i].reset();
    std::unique_ptr<TTarget> owned = targetClass->Create();
    // The plain pointer is kept because SetParent takes over the ownership on the next line.
    TTarget* target = owned.get();
    target->SetParent(&document, std::move(owned));
    const WideString name = tag->Attributes.ReadString(u"name");
    if (!name.empty()) target->SetName(name);
    target->LoadFromTag(tag);
    fresh.push_back(target);
  }
  // Loaded waits until every node is back in the document, so no target finishes loading among
  // half of its siblings.
  for (TTarget* target : fresh) target->Loaded();
  document.Renumber();
}

// Returns the document to idle however a run ends.
class TStateGuard {
 public:
  explicit TStateGuard(TDocument& document) : document_(document) {}
  ~TStateGuard() {
    // After a normal run the state is already dsIdle and nothing happens here; this matters when
    // an exception leaves the run in dsScan.
    if (document_.GetState() == dsScan) document_.SetState(dsIdle);
  }

 private:
  TDocument& document_;
};
}  // namespace

// Null switches the report off, since Process tests the slot before calling it.
void SetUnknownComponentReport(TUnknownComponentReport report) { ReportSlot() = report; }

// The five steps are those of ProcessTarget: one Step and four EndSubSteps. Three targets built in
// all of four languages (index -1) count 3 * 5 * 4 = 60; built in one language they count 15.
int ProcessStepCount(int targets, int languages, TProcessMode mode, int languageIndex) {
  int steps = targets * 5;
  if (mode == pmBuild && languageIndex == -1) steps *= languages;
  return steps;
}

void TDocument::ScanTarget(TTarget* target) { Process(pmScan, target, currentLanguage_); }

void TDocument::BuildTarget(TTarget* target, int languageIndex) { Process(pmBuild, target, languageIndex); }

void TDocument::Build() {
  // One target whose sole output is the multilingual file is enough to build all languages (-1);
  // otherwise just the current language is built.
  bool all = false;
  for (int i = 0; i < GetTargetCount() && !all; ++i)
    all = GetTarget(i)->GetOutputItems() == TOutputItems{oiMultilingualFile};
  BuildTarget(nullptr, all ? -1 : currentLanguage_);
}

void TDocument::BuildLanguage(const TGsCulture& culture) {
  const auto* language = dynamic_cast<const TGsProjectLanguage*>(&culture);
  AnsiString code = language ? language->GetFullLocaleCode() : GetCultureCode(culture);
  // A language the document does not have gives a negative index, and nothing is built.
  int index = IndexOfLanguage(code);
  if (index >= 0) BuildTarget(nullptr, index);
}

void TDocument::Process(TProcessMode mode, TTarget* target, int languageIndex) {
  PostEdit();
  undo_->Clear();
  const bool wasModified = modified_;
  // Taken before the first change of the run. A build gets an empty snapshot, which is never read,
  // as only a cancelled scan restores.
  const TScanSnapshot before = mode == pmScan ? SnapshotTargets(*this, target) : TScanSnapshot{};
  TTask& task = ScanTask();
  task.Start(LoadResString(mode == pmScan ? SScanTask : SBuildTask),
             ProcessStepCount(target ? 1 : GetTargetCount(), LanguageCount(), mode, languageIndex), true);
  {
    // Ends the task on every way out. After a cancelled scan it is the second call, which Finish
    // ignores because the task no longer runs.
    TGsScopeExit cleanUp([&] { task.Finish(); });
    validator_->ClearResults();
    SaveBookmark();
    int remembered = currentLanguage_;
    try {
      TStateGuard guard(*this);
      SetState(dsScan);
      mode_ = mode;
      TOptions* options = GlobalOptions();
      if (mode == pmScan && options) {
        // With both settings off the set stays empty and the rows keep their statuses.
        TRowStatuses clear;
        if (options->Settings.AutoClearNewStatus) clear.Include(rsNew);
        if (options->Settings.AutoClearChangedStatus) clear.Include(rsChanged);
        if (!clear.Empty())
          for (int i = 0; i < GetTargetCount(); ++i)
            if (GetTarget(i)->GetNodeCount() > 0) GetTarget(i)->AcceptStatuses(clear);
      }
      if (mode == pmBuild && languageIndex == -1 && LanguageCount() > 0) {
        for (int i = 0; i < LanguageCount(); ++i) {
          if (i > 0) task.WriteLine({});
          SetCurrentLanguageIndex(i);
          ProcessLanguage(mode, target, languageIndex);
        }
      } else {
        SetCurrentLanguageIndex(languageIndex);
        ProcessLanguage(mode, target, languageIndex);
      }
      // Called while the state is still dsScan, and skipped by a cancelled run, which has already
      // left this block.
      if (TUnknownComponentReport report = ReportSlot()) report(*this);
      ReloadGrid();
      Renumber();
      SetState(dsIdle);
    } catch (const ECancelException&) {
      // The guard was destroyed before this handler was entered, so the document is idle again and
      // RestoreTargets returns it to idle after its loading.
      if (mode == pmScan) {
        // The task ends first: a cancelled task stops every step, and reading
        // the targets back takes steps.
        task.Finish();
        RestoreTargets(*this, before);
        SetCurrentLanguageIndex(remembered);
        RestoreBookmark();
        RefreshView();
        // Comes last, so that whatever the restoring steps did to the flag is overwritten.
        SetModified(wasModified);
      }
      throw;
    }
    if (GetTranslationSettings().AutoTranslateDuplicates) TranslateDuplicates(-1, TRowStatuses{rsNew});
    SetCurrentLanguageIndex(remembered);
    RestoreBookmark();
    RefreshView();

    // Indexed by row status, so each TRowStatus value must stay below 4.
    int counts[4] = {0, 0, 0, 0};
    ForEachRow(*this, [&counts](TRow& row) { ++counts[row.GetStatus()]; });
    bool first = true;
    // Writes a line only for a count above zero, with one blank line before the first. Counts of 3
    // new, 0 unused and 2 changed give a blank line and two lines.
    auto report = [&](TRowStatus status, const ResourceString& text) {
      if (counts[status] <= 0) return;
      if (first) task.WriteLine({});
      first = false;
      task.WriteLine(Format(text, {counts[status]}));
    };
    report(rsNew, SNewItems);
    report(rsUnused, SUnusedItems);
    report(rsChanged, SChangedItems);
  }
}

void TDocument::ProcessLanguage(TProcessMode mode, TTarget* target, int requestedLanguage) {
  if (target) {
    ProcessTargetPass(mode, *target, requestedLanguage);
    return;
  }
  for (int i = 0; i < GetTargetCount(); ++i) ProcessTargetPass(mode, *GetTarget(i), requestedLanguage);
}

void TDocument::ProcessTargetPass(TProcessMode mode, TTarget& target, int requestedLanguage) {
  if (mode == pmScan) {
    // A scan reads a target once, whatever outputs it has.
    ProcessTarget(target, false);
    return;
  }
  TOutputItems items = target.GetOutputItems();
  for (TOutputItem item : {oiLocalizedFile, oiResourceLibrary, oiMultilingualFile}) {
    if (!items.Has(item)) continue;
    outputItem_ = item;
    if (item != oiMultilingualFile) {
      ProcessTarget(target, true);
      continue;
    }
    bool onlyMultilingual = items == TOutputItems{oiMultilingualFile};
    // A multilingual file made in one pass is built with the first language only, or with the
    // requested one if it is the target's sole output. Requesting index 2 thus builds it at index
    // 2 for such a target, but not for one that also has localized files. Without one-pass support
    // it is built for each language.
    if (currentLanguage_ == 0 || (onlyMultilingual && requestedLanguage != -1 && currentLanguage_ == requestedLanguage) ||
        !target.MultilingualInOnePass())
      ProcessTarget(target, true);
  }
}

void TDocument::ProcessTarget(TTarget& target, bool build) {
  if (state_ != dsScan) throw Exception(SNotInScanMode);
  // Without a current language only a target with a multilingual file has something to build.
  if (build && !GetCurrentLanguage() && !target.GetOutputItems().Has(oiMultilingualFile)) return;
  TTask& task = ScanTask();
  int subSteps = 100;
  try {
    target.BeginTask();
    task.Step();
    if (!target.Prepare(build, subSteps)) {
      task.WriteLine(LoadResString(SScanningCancelled));
      // Leaves this target alone; the run goes on with the next one, unlike after
      // ECancelException.
      return;
    }
    int count = 0;
    target.CountScanSteps(count);
    task.BeginSubSteps(count);
    target.BeginScan();
    task.EndSubSteps();
    task.BeginSubSteps(subSteps);
    target.Process(build);
    task.EndSubSteps();
    // Checked after Process, so a native language found there wins over the one in the options.
    if (target.NativeLanguage().GetFullLocaleCode().empty()) {
      TOptions* options = GlobalOptions();
      if (options && !options->Languages.Native.empty())
        target.SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(WideToUtf8(options->Languages.Native)));
    }
    target.MarkUsed();
    count = 0;
    target.CountEndScanSteps(count);
    task.BeginSubSteps(count);
    target.EndScan();
    task.EndSubSteps();
    // The extra one keeps the sub-maximum above zero for a target without nodes; at zero, StepBy
    // would move the main position instead.
    task.BeginSubSteps(target.TotalNodeCount() + 1);
    target.Loaded();
    task.EndSubSteps();
  } catch (const ECancelException&) {
    throw;  // ends the whole run, not just this target
  } catch (const std::exception& e) {
    task.LogException(e);
  }
}

// Copies the native text into empty translations of enabled string rows, for one language or, with
// a negative index, for all. Translations that have a value are left alone.
void TDocument::TranslateWithNative(int languageIndex) {
  TTask& task = ScanTask();
  int first = languageIndex < 0 ? 0 : languageIndex;
  int last = languageIndex < 0 ? LanguageCount() - 1 : languageIndex;
  BeginUpdate(false);
  for (int i = first; i <= last && i < LanguageCount(); ++i) {
    SetCurrentLanguageIndex(i);
    ForEachRow(*this, [i, &task](TRow& row) {
      // Caught per row, so that one failing row is logged and the others are still translated.
      try {
        if (!row.IsEnabled() || !row.IsString() || !row.GetNative()) return;
        TTranslation* translation = i < row.GetTranslationCount() ? row.GetTranslation(i) : nullptr;
        if (!translation || !translation->IsValueEmpty()) return;
        translation->CreateValue();
        translation->GetValue()->SetAsText(row.GetNative()->GetAsText());
        translation->SetStatus(tsAutoTranslated);
      } catch (const std::exception& e) {
        task.LogException(e);
      }
    });
  }
  EndUpdate();
}

}  // namespace gs
