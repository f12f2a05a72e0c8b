#include "tm/bridge/tm_front_end.h"

#include <cmath>
#include <functional>

#include "project/document/document.h"
#include "project/document/translation_commands.h"
#include "project/options/machine_translation.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {


TTmTranslateRun::TTmTranslateRun(TDocument& document, TTranslationMemories& memories, TTask* task)
    : document_(document),
      task_(task),
      memory_(memories.GetActive()),
      maxCount_(memories.MaxTranslationCount),
      overwrite_(memories.OverwriteMode),
      overwriteStatus_(memories.OverwriteStatus),
      overwriteLog_(memories.OverwriteLog) {}

void TTmTranslateRun::TranslateRow(TRow& row) {
  if (stop_ || !row.IsEnabled() || !row.IsString() || !row.GetNative()) return;
  if (languageIndex_ < 0 || languageIndex_ >= row.GetTranslationCount()) return;
  TTranslation& translation = *row.GetTranslation(languageIndex_);
  if (translation.GetStatus() == tsReady) return;
  if (!translation.IsEmpty()) {
    if (overwrite_ == toNever) return;
    if (overwrite_ == toStatus && translation.GetStatus() > overwriteStatus_) return;
  }
  skip_ = false;
  const WideString native = row.GetNative()->GetAsText();
  WideString found;
  double percent = 0;
  if (!Lookup(row, native, found, percent)) {
    if (stop_ || skip_) return;
    WideString stripped = StripTextMarks(native);
    if (stripped.empty() || !Lookup(row, stripped, found, percent)) return;
  }
  if (overwrite_ == toPrompt) {
    const WideString current = translation.IsValueEmpty() ? WideString() : translation.GetValue()->GetAsText();
    switch (AskYesNoAll(Format(SAskOverwriteTranslation, {current, row.GetContext(), found}), std::string())) {
      case yaNo:
        return;
      case yaNoToAll:
        overwrite_ = toNever;
        return;
      case yaYesToAll:
        overwrite_ = toAlways;
        break;
      case yaYes:
        break;
    }
  }
  Write(translation, native, found, percent);
}

bool TTmTranslateRun::Lookup(TRow& row, const WideString& text, WideString& found, double& percent) {
  if (stop_ || skip_) return false;
  const AnsiString nativeCode = RowNativeCode(row);
  const AnsiString translationCode = ProjectLanguageCode(document_, languageIndex_);
  try {
    if (!memory_) throw TmException(STmNotAvailable);
    if (memory_->FindAnswer(text, nativeCode, percent, found, translationCode)) return true;
    TTmTranslationList matches;
    int count = memory_->Lookup(text, nativeCode, matches, translationCode);
    if (count <= 0) return false;
    if (maxCount_ < 2 || count == 1) {
      found = matches.Get(0).Text;
      percent = matches.Get(0).Percent;
      return true;
    }
    return Choose(row, text, matches, nativeCode, translationCode, found, percent);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  } catch (const std::exception& e) {
    UserInterface().ShowError(Utf8ToWide(e.what()));
  }
  stop_ = true;
  return false;
}

bool TTmTranslateRun::Choose(TRow& row, const WideString& text, const TTmTranslationList& matches,
                             const AnsiString& nativeCode, const AnsiString& translationCode, WideString& found,
                             double& percent) {
  std::unique_ptr<ISelectTranslationDialog> dialog = Dialogs().TryCreate<ISelectTranslationDialog>();
  if (!dialog) {
    // Nobody to ask (the console): the row is skipped, as the console's
    // translate command does unless told to take the first match.
    skip_ = true;
    return false;
  }
  dialog->SetLanguage(ProjectLanguageName(document_, languageIndex_));
  dialog->SetContext(row.GetContext());
  dialog->SetNative(row.GetNative()->GetAsText());
  for (int i = 0; i < matches.Count(); ++i) dialog->AddMatch(matches.Get(i).Text, matches.Get(i).Percent);
  dialog->SetRemember(false);
  switch (dialog->Execute()) {
    case srOk:
      found = dialog->GetText();
      // A chosen text is a guess whatever its score.
      percent = 0;
      if (dialog->GetRemember())
        memory_->RememberAnswer(text, found, dialog->GetPercent(), nativeCode, translationCode);
      return true;
    case srCancel:
      stop_ = true;
      return false;
    case srSkip:
      skip_ = true;
      return false;
    case srFirstForAll:
      found = dialog->GetText();
      percent = dialog->GetPercent();
      maxCount_ = 1;
      return true;
  }
  return false;
}

void TTmTranslateRun::Write(TTranslation& translation, const WideString& native, const WideString& found,
                            double percent) {
  const WideString text = RestoreTextMarks(native, found);
  if (!translation.IsValueEmpty() && overwriteLog_)
    task_->WriteLine(Format(STranslationOverwritten, {translation.GetValue()->GetAsText(), text}));
  if (!translation.GetValue()) translation.CreateValue();
  if (!translation.GetValue()) return;
  translation.GetValue()->SetAsText(text);
  // Rounded half to even: 99.5 is stored as 100 and counts as exact.
  const int stored = static_cast<int>(std::nearbyint(percent));
  translation.SetPercent(stored);
  translation.SetStatus(stored == 100 ? tsAutoTranslated : tsBestGuess);
  ++count_;
}

namespace {

// Walks the subtree, rows of a node before its children; a false answer of
// the node callback ends the walk.
bool WalkNodes(TNode& node, const std::function<bool(TNode&)>& onNode) {
  if (!onNode(node)) return false;
  for (int i = 0; i < node.GetNodeCount(); ++i)
    if (!WalkNodes(*node.GetChild(i), onNode)) return false;
  return true;
}

struct TLanguageRange {
  int First, Last;
};
TLanguageRange LanguagesOf(const TDocument& document, int languageIndex) {
  if (languageIndex < 0) return {0, document.LanguageCount() - 1};
  return {languageIndex, languageIndex};
}

}  // namespace

void TranslateDocumentWithMemory(TDocument& document, int languageIndex) {
  TTranslationMemories none;
  TTranslationMemories& memories = GlobalTranslationMemories() ? *GlobalTranslationMemories() : none;
  TTask* task = GlobalTask();
  TTmTranslateRun run(document, memories, task);
  const TLanguageRange range = LanguagesOf(document, languageIndex);
  const int languages = languageIndex < 0 ? document.LanguageCount() : 1;
  task->Start(Format(STranslateWithMemoryTask, {run.GetMemory() ? run.GetMemory()->Name : WideString()}),
              document.TotalNodeCount() * languages, true);
  document.BeginUpdate(false);
  task->WriteLine(WideString());
  try {
    for (int language = range.First; language <= range.Last && !run.IsStopped(); ++language) {
      task->WriteLine(Format(STranslateLanguage, {ProjectLanguageName(document, language)}));
      run.SetLanguageIndex(language);
      WalkNodes(document, [&](TNode& node) {
        task->StepBy(1);
        for (int i = 0; i < node.GetRowCount() && !run.IsStopped(); ++i) run.TranslateRow(*node.GetRow(i));
        return !run.IsStopped();
      });
    }
  } catch (const std::exception& e) {
    task->LogException(e);
  }
  document.ReloadGrid();
  document.EndUpdate();
  task->WriteLine(WideString());
  task->WriteLine(Format(STranslationCount, {run.GetCount()}));
  task->Finish();
}

void RegisterMemoryFrontEnd() { SetMemoryTranslationRun(TranslateDocumentWithMemory); }

}  // namespace gs
