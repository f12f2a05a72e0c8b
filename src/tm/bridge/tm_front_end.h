// The per-row step of a translation-memory run, shared by the document's
// run over the project and the grid's translation of selected rows: the
// lookup (remembered answers first, then the memory, then once more with
// the native's decorations stripped), the choice among several matches,
// the overwrite rules and the writing of the found text. Also the two
// dialogs the step opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "project/document/translation_commands.h"
#include "project/options/translation_memory.h"
#include "platform/dialog_registry.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TRow;
class TTarget;
class TTask;
class TTranslation;

enum TSelectTranslationResult : std::uint8_t { srOk, srCancel, srSkip, srFirstForAll };

// "Select Translation": the row's context and native text with the matches;
// the user picks one, skips the row, stops the run or takes the first match
// for the rest of the run.
class ISelectTranslationDialog {
 public:
  static constexpr const char* kDialogName = "TSelectTranslationDialog";
  virtual ~ISelectTranslationDialog() = default;
  virtual void SetLanguage(const WideString& languageName) = 0;
  virtual void SetContext(const WideString& context) = 0;
  virtual void SetNative(const WideString& native) = 0;
  virtual void AddMatch(const WideString& text, double percent) = 0;
  // "Remember my answer for this translation".
  virtual void SetRemember(bool remember) = 0;
  virtual TSelectTranslationResult Execute() = 0;
  virtual WideString GetText() const = 0;
  virtual double GetPercent() const = 0;
  virtual bool GetRemember() const = 0;
};



// How a run over the document goes besides the list's settings.
struct TMemoryRunOptions {
  // The project languages to translate, by index; empty: every language.
  std::vector<int> Languages;
  // Where several matches are left to choose from and nobody can be asked
  // (the console), the first is taken; without it such rows are skipped.
  bool UseFirstMatch = false;
};

// Whether the found text may get the native's hotkey marker: texts of C,
// Java and JavaScript sources, Java and XML files have no hotkeys.
bool TargetUsesHotkeys(const TTarget* target);
// Whether a match's source is the text looked up exactly (letter case,
// digits, placeholders and hotkey included; outer blanks are not stored).
// Only such a match is worth 100 %.
bool SameStoredText(const WideString& source, const WideString& text);

// One run over translations of one language at a time. The settings are
// taken from the list when the run is made.
class TTmTranslateRun {
 public:
  TTmTranslateRun(TDocument& document, TTranslationMemories& memories, TTask* task);

  TTranslationMemory* GetMemory() const { return memory_; }
  int GetLanguageIndex() const { return languageIndex_; }
  void SetLanguageIndex(int index) { languageIndex_ = index; }
  int GetCount() const { return count_; }
  bool IsStopped() const { return stop_; }
  int GetMaxCount() const { return maxCount_; }
  TTranslationOverwrite GetOverwriteMode() const { return overwrite_; }
  void SetUseFirstMatch(bool useFirst) { useFirstMatch_ = useFirst; }

  // Translates the row's translation of the run's language when the rules
  // let it; stops the run on Cancel and on a failing lookup (an error of
  // the run).
  void TranslateRow(TRow& row);

 private:
  // The found text and percentage; false when nothing was found, or the
  // run was stopped or told to skip the row.
  bool Lookup(TRow& row, const WideString& text, WideString& found, double& percent);
  bool Choose(TRow& row, const WideString& text, const TTmTranslationList& matches, const AnsiString& nativeCode,
              const AnsiString& translationCode, WideString& found, double& percent);
  void Write(TTranslation& translation, const WideString& native, const WideString& found, double percent,
             bool ownPair);

  // A failing lookup: an error of the run's task (the user is shown it
  // when the run has no task).
  void Failed(const WideString& message);

  TDocument& document_;
  TTask* task_;
  TTranslationMemory* memory_;
  int languageIndex_ = 0;
  int maxCount_;
  int count_ = 0;
  TTranslationOverwrite overwrite_;
  TTranslationStatus overwriteStatus_;
  bool overwriteLog_;
  bool stop_ = false;
  bool skip_ = false;
  bool useFirstMatch_ = false;
  // The last lookup took a match of the very text it looked up.
  bool tookExact_ = false;
};



// The document's translation with the current memory (TDocument::
// TranslateWithMemory): every row of every node, language by language (one
// language, or all for -1), with the task's progress and log.
void TranslateDocumentWithMemory(TDocument& document, int languageIndex);
void TranslateDocumentWithMemory(TDocument& document, const TMemoryRunOptions& options);
// Makes TranslateWithMemory of every document run through this front end.
void RegisterMemoryFrontEnd();

}  // namespace gs
