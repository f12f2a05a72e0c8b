#include "tm/bridge/tm_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "project/document/document.h"
#include "project/document/translation_commands.h"
#include "project/options/machine_translation.h"
#include "project/model/rows.h"
#include "project/targets/source_target.h"
#include "tm/engine/tm_common.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {

std::u16string_view TrimmedView(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool SameStoredText(const WideString& source, const WideString& text) {
  const std::u16string_view a = TrimmedView(source), b = TrimmedView(text);
  if (a == b) return true;
  // The memory keeps a text without its hotkey marker and the hotkey's
  // character: where the marker stood is not kept, which letter it marks is.
  WideChar keyA = 0, keyB = 0;
  const WideString plainA = StripHotkey(a, keyA), plainB = StripHotkey(b, keyB);
  return keyA != 0 && keyA == keyB && plainA == plainB;
}

bool TargetUsesHotkeys(const TTarget* target) {
  if (!target) return true;
  if (const auto* source = dynamic_cast<const TSourceTarget*>(target)) {
    switch (source->SourceCode().Language) {
      case sclCpp:
      case sclJava:
      case sclJavaScript:
      case sclPerl:
        return false;
      default:
        return true;
    }
  }
  // The Java and XML families live in the target libraries above this one:
  // they are known by their class names.
  static const char* const kWithout[] = {"TXmlTarget",         "TXliffTarget",        "TBundleTarget",
                                         "TBundleScanTarget",  "TJavaBinaryTarget",   "TJavaResourceTarget",
                                         "TJavaProjectTarget", "TJBuilderTarget"};
  const char* name = target->ClassName();
  for (const char* without : kWithout)
    if (std::strcmp(name, without) == 0) return false;
  return true;
}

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
  const bool hit = Lookup(row, native, found, percent);
  const bool ownPair = hit && tookExact_;
  if (!hit) {
    if (stop_ || skip_) return;
    // Once more without the native's decorations, when it had any.
    WideString stripped = StripTextMarks(native);
    if (stripped.empty() || stripped == native || !Lookup(row, stripped, found, percent)) return;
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
  Write(translation, native, found, percent, ownPair);
}

bool TTmTranslateRun::Lookup(TRow& row, const WideString& text, WideString& found, double& percent) {
  tookExact_ = false;
  found.clear();
  if (stop_ || skip_) return false;
  const AnsiString nativeCode = RowNativeCode(row);
  const AnsiString translationCode = ProjectLanguageCode(document_, languageIndex_);
  try {
    if (!memory_) throw TmException(STmNotAvailable);
    if (memory_->FindAnswer(text, nativeCode, percent, found, translationCode)) return true;
    TTmTranslationList looked;
    int count = memory_->Lookup(text, nativeCode, looked, translationCode);
    if (count <= 0) return false;
    // A match is worth 100 % only for the very text: a correlator may rate
    // texts that differ in case, a digit or a placeholder as equal, and
    // such a match is a guess. The matches of the text itself come first.
    std::vector<TTmTranslation> ranked;
    std::vector<bool> exact;
    for (int i = 0; i < looked.Count(); ++i) ranked.push_back(looked.Get(i));
    std::stable_partition(ranked.begin(), ranked.end(),
                          [&](const TTmTranslation& m) { return SameStoredText(m.Source, text); });
    for (TTmTranslation& m : ranked) {
      exact.push_back(SameStoredText(m.Source, text));
      if (!exact.back()) m.Percent = std::min(m.Percent, 99.0);
    }
    TTmTranslationList matches;
    for (TTmTranslation& m : ranked) matches.Add(m);
    // The text's own pair wins over near ones, unless the memory holds it
    // with several translations.
    bool oneExact = exact[0];
    for (std::size_t i = 1; i < ranked.size() && oneExact; ++i)
      if (exact[i] && ranked[i].Text != ranked[0].Text) oneExact = false;
    if (maxCount_ < 2 || count == 1 || oneExact) {
      found = matches.Get(0).Text;
      percent = matches.Get(0).Percent;
      tookExact_ = exact[0];
      return true;
    }
    return Choose(row, text, matches, nativeCode, translationCode, found, percent);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    Failed(e.Message());
  } catch (const std::exception& e) {
    Failed(Utf8ToWide(e.what()));
  }
  stop_ = true;
  return false;
}

void TTmTranslateRun::Failed(const WideString& message) {
  // An engine failure (a damaged memory, a lost server) is an error of the
  // run: counted and logged by its task, so the run ends as failed.
  if (task_)
    task_->Error(message);
  else
    UserInterface().ShowError(message);
}

bool TTmTranslateRun::Choose(TRow& row, const WideString& text, const TTmTranslationList& matches,
                             const AnsiString& nativeCode, const AnsiString& translationCode, WideString& found,
                             double& percent) {
  std::unique_ptr<ISelectTranslationDialog> dialog = Dialogs().TryCreate<ISelectTranslationDialog>();
  if (!dialog) {
    // Nobody to ask (the console): the row is skipped, unless the run was
    // told to take the first match.
    if (useFirstMatch_) {
      found = matches.Get(0).Text;
      percent = matches.Get(0).Percent;
      return true;
    }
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
                            double percent, bool ownPair) {
  // The memory's own pair of the native is the translator's text as it was
  // stored; marks are carried only onto a text found for another form.
  const WideString text =
      ownPair ? found : RestoreTextMarks(native, found, TargetUsesHotkeys(translation.GetRow()->GetTarget()));
  if (!translation.IsValueEmpty() && overwriteLog_)
    task_->WriteLine(Format(STranslationOverwritten, {translation.GetValue()->GetAsText(), text}));
  if (!translation.GetValue()) translation.CreateValue();
  if (!translation.GetValue()) return;
  translation.GetValue()->SetAsText(text);
  // Rounded half to even: 99.5 is stored as 100 and counts as exact.
  const int stored = static_cast<int>(std::nearbyint(percent));
  translation.SetPercent(stored);
  translation.SetStatus(stored == 100 ? tsAutoTranslated : tsBestGuess);
  NoteMemoryResult(translation);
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

}  // namespace

void TranslateDocumentWithMemory(TDocument& document, int languageIndex) {
  TMemoryRunOptions options;
  if (languageIndex >= 0) options.Languages.push_back(languageIndex);
  TranslateDocumentWithMemory(document, options);
}

void TranslateDocumentWithMemory(TDocument& document, const TMemoryRunOptions& options) {
  TTranslationMemories none;
  TTranslationMemories& memories = GlobalTranslationMemories() ? *GlobalTranslationMemories() : none;
  TTask* task = GlobalTask();
  TTmTranslateRun run(document, memories, task);
  run.SetUseFirstMatch(options.UseFirstMatch);
  std::vector<int> languages = options.Languages;
  if (languages.empty())
    for (int i = 0; i < document.LanguageCount(); ++i) languages.push_back(i);
  task->Start(Format(STranslateWithMemoryTask, {run.GetMemory() ? run.GetMemory()->Name : WideString()}),
              document.TotalNodeCount() * static_cast<int>(languages.size()), true);
  document.BeginUpdate(false);
  task->WriteLine(WideString());
  try {
    for (std::size_t l = 0; l < languages.size() && !run.IsStopped(); ++l) {
      const int language = languages[l];
      if (language < 0 || language >= document.LanguageCount()) continue;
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

namespace {

// The document's row-by-row run: the per-row step over the active memory.
class TDocumentRowRun : public IMemoryRowRun {
 public:
  TDocumentRowRun(TDocument& document, TTranslationMemories& memories, int languageIndex)
      : run_(document, memories, GlobalTask()) {
    run_.SetLanguageIndex(languageIndex);
  }
  void TranslateRow(TRow& row) override { run_.TranslateRow(row); }
  int GetCount() const override { return run_.GetCount(); }
  bool IsStopped() const override { return run_.IsStopped(); }

 private:
  TTmTranslateRun run_;
};

}  // namespace

void RegisterMemoryFrontEnd() {
  SetMemoryTranslationRun([](TDocument& document, int languageIndex) { TranslateDocumentWithMemory(document, languageIndex); });
  SetMemoryRowRunFactory([](TDocument& document, int languageIndex) -> std::unique_ptr<IMemoryRowRun> {
    TTranslationMemories none;
    TTranslationMemories& memories = GlobalTranslationMemories() ? *GlobalTranslationMemories() : none;
    return std::make_unique<TDocumentRowRun>(document, memories, languageIndex);
  });
}

}  // namespace gs
