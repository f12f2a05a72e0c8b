/*
 * Fills rows of a project from the active translation memory. TTmTranslateRun takes its settings
 * at construction, and TranslateRow then carries one row through the filters, the lookup, the
 * overwrite question and the write. Lookup and Choose report through two flags: skip_ gives up the
 * current row and is cleared for the next, while stop_ makes later TranslateRow calls return at
 * once. The free functions supply the language codes and names that the lookups and the match
 * dialog need.
 */
#include "project/tm_front_end.h"

#include <cmath>

#include "project/document.h"
#include "project/machine_translation.h"
#include "project/rows.h"
#include "project/targets.h"
#include "project/task.h"
#include "project/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

// Without a registered four-way dialog the plain question can give just yaYes or yaNo, so a
// prompting run then asks again for each row it would write.
TYesNoAllAnswer AskYesNoAll(const WideString& message, const std::string& helpTopic) {
  if (std::unique_ptr<IYesNoAllQuestion> question = Dialogs().TryCreate<IYesNoAllQuestion>())
    return question->Ask(message, helpTopic);
  return UserInterface().AskYesNo(message, helpTopic) ? yaYes : yaNo;
}

// Falls back step by step: the target's own native language, then the document's, then "en" for a
// target without a document.
AnsiString TargetNativeCode(const TTarget& target) {
  // A target that names no native language has the document's.
  if (!target.NativeLanguage().IsNative()) return target.NativeLanguage().GetFullLocaleCode();
  if (TDocument* document = target.GetDocument()) return document->DocumentLanguage().GetFullLocaleCode();
  return "en";
}

AnsiString RowNativeCode(const TRow& row) {
  if (const TTarget* target = row.GetTarget()) return TargetNativeCode(*target);
  if (TDocument* document = row.GetDocument()) return document->DocumentLanguage().GetFullLocaleCode();
  return "en";
}

AnsiString ProjectLanguageCode(const TDocument& document, int index) {
  return WideToUtf8(document.GetLanguageCode(index));
}

// An index out of range, or a language with neither a display name nor a language name, ends up as
// the bare code.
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

// A missing active memory is not rejected here; Lookup raises STmNotAvailable for it at the first
// row that needs a translation. overwrite_ and maxCount_ start from the memories' settings and
// change during the run when an answer covers all rows.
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
  // A ready translation is left alone in every overwrite mode, toAlways included.
  if (translation.GetStatus() == tsReady) return;
  if (!translation.IsEmpty()) {
    if (overwrite_ == toNever) return;
    // Statuses are compared by their order: one above overwriteStatus_ is kept, one equal to it or
    // below may be replaced.
    if (overwrite_ == toStatus && translation.GetStatus() > overwriteStatus_) return;
  }
  skip_ = false;
  const WideString native = row.GetNative()->GetAsText();
  WideString found;
  double percent = 0;
  if (!Lookup(row, native, found, percent)) {
    // After a skip or a stop the second lookup must not run, or the user would be asked twice
    // about the same row.
    if (stop_ || skip_) return;
    WideString stripped = StripTextMarks(native);
    if (stripped.empty() || !Lookup(row, stripped, found, percent)) return;
  }
  // Asked after the lookup because the question shows the found text next to the current one.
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

// Remembered answers come first, so a text already answered does not reach the memory's engine or
// the dialog again. Returning false alone means no match; with skip_ or stop_ set it also ends the
// work on this row.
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
    // The memory still collects up to its own limit; maxCount_ just decides whether to ask. With 3
    // matches and maxCount_ 1, the first is taken silently.
    if (maxCount_ < 2 || count == 1) {
      found = matches.Get(0).Text;
      percent = matches.Get(0).Percent;
      return true;
    }
    return Choose(row, text, matches, nativeCode, translationCode, found, percent);
  } catch (const ECancelException&) {
    // A cancel passes through to the caller instead of being shown as an error.
    throw;
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  } catch (const std::exception& e) {
    UserInterface().ShowError(Utf8ToWide(e.what()));
  }
  // Reached after an error was shown: stopping here keeps the same failure from being reported for
  // every remaining row.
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
      // Stored under the looked-up text, which may be the one without marks, since FindAnswer will
      // search by that key.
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
      // From here on Lookup takes the first match without opening the dialog.
      maxCount_ = 1;
      return true;
  }
  return false;
}

void TTmTranslateRun::Write(TTranslation& translation, const WideString& native, const WideString& found,
                            double percent) {
  const WideString text = RestoreTextMarks(native, found);
  // Logged before SetAsText below replaces the old text.
  if (!translation.IsValueEmpty() && overwriteLog_)
    task_->WriteLine(Format(STranslationOverwritten, {translation.GetValue()->GetAsText(), text}));
  if (!translation.GetValue()) translation.CreateValue();
  // When no value could be created the row is neither marked nor counted.
  if (!translation.GetValue()) return;
  translation.GetValue()->SetAsText(text);
  // Rounded half to even: 99.5 is stored as 100 and counts as exact.
  const int stored = static_cast<int>(std::nearbyint(percent));
  translation.SetPercent(stored);
  translation.SetStatus(stored == 100 ? tsAutoTranslated : tsBestGuess);
  ++count_;
}

}  // namespace gs
