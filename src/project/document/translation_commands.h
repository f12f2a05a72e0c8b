// The project-wide translation commands of the document (translation
// memory, machine translation, duplicates, pseudo translation, merging
// another project) are TDocument members defined in translation_commands.cpp;
// this header holds the undo events the duplicate commands push.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/model/rows.h"
#include "project/document/undo.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TTarget;

// The translations of one row that a command changed: for each language its
// state before and after.
class TDuplicateRow {
 public:
  explicit TDuplicateRow(TRow& row) : row_(&row) {}
  TRow& GetRow() const { return *row_; }
  bool IsEmpty() const { return changes_.empty(); }
  int Count() const { return static_cast<int>(changes_.size()); }
  // Keeps a copy of the translation as it is now; call before changing it.
  void AddTranslation(int languageIndex, const TTranslation& before);
  // Keeps the changed translations as they are now.
  void Complete();
  void Restore(bool after) const;

 private:
  struct Change {
    int Language;
    std::unique_ptr<TTranslation> Before, After;
  };
  TRow* row_;
  std::vector<Change> changes_;
};

// An event that restores and reapplies the recorded rows.
class TTranslationRowsEvent : public TUndoEvent {
 public:
  bool IsEmpty() const override { return rows_.empty(); }
  void Undo() override { Apply(false); }
  void Redo() override { Apply(true); }
  void AddRow(std::unique_ptr<TDuplicateRow> row);
  int RowCount() const { return static_cast<int>(rows_.size()); }

 private:
  void Apply(bool after);
  std::vector<std::unique_ptr<TDuplicateRow>> rows_;
};

class TTranslateDuplicatesEvent : public TTranslationRowsEvent {
 public:
  WideString GetCaption() const override;
};

class TAutoTranslateEvent : public TTranslationRowsEvent {
 public:
  TAutoTranslateEvent(WideString native, WideString translation)
      : native_(std::move(native)), translation_(std::move(translation)) {}
  WideString GetCaption() const override;
  const WideString& GetNative() const { return native_; }
  const WideString& GetTranslation() const { return translation_; }

 private:
  WideString native_;
  WideString translation_;
};

enum TYesNoAllAnswer : std::uint8_t { yaYes, yaNo, yaNoToAll, yaYesToAll };

// A question with the buttons Yes, No, No to All and Yes to All.
class IYesNoAllQuestion {
 public:
  static constexpr const char* kDialogName = "TYesNoAllQuestion";
  virtual ~IYesNoAllQuestion() = default;
  virtual TYesNoAllAnswer Ask(const WideString& message, const std::string& helpTopic) = 0;
};

// The registered question; a program without one (the console) asks a
// plain yes/no question through the user-interface services.
TYesNoAllAnswer AskYesNoAll(const WideString& message, const std::string& helpTopic);

// The translations a translation-memory run wrote, as it wrote them. The
// save to the memory passes over those still as the run left them (same
// text, same status), so a memory never takes its own results back as new
// pairs; a translation a person or an import changed since is saved as any
// other. A best guess that carries a match percentage below 100 is one of
// the memory's too, whenever it was made: it is never saved.
void NoteMemoryResult(const TTranslation& translation);
bool IsMemoryResult(const TTranslation& translation);

// The full locale code of the native language of the row's target (the
// document language for a target that names none, and for rows outside a
// target), and of a project language.
AnsiString TargetNativeCode(const TTarget& target);
AnsiString RowNativeCode(const TRow& row);
AnsiString ProjectLanguageCode(const TDocument& document, int index);
// The display name of a project language; its code when it has none.
WideString ProjectLanguageName(const TDocument& document, int index);

// The lookups of a memory run the document drives row by row
// (TDocument::BeginMemoryTranslation and the calls after it), made by the
// translation-memory front end: the same rules as the whole-project run.
class IMemoryRowRun {
 public:
  virtual ~IMemoryRowRun() = default;
  // Translates the row in the run's language when the rules let it.
  virtual void TranslateRow(TRow& row) = 0;
  virtual int GetCount() const = 0;
  // A cancelled choice or a failing lookup ends the run's lookups.
  virtual bool IsStopped() const = 0;
};
using TMemoryRowRunFactory =
    std::function<std::unique_ptr<IMemoryRowRun>(TDocument& document, int languageIndex)>;
void SetMemoryRowRunFactory(TMemoryRowRunFactory factory);
const TMemoryRowRunFactory& GetMemoryRowRunFactory();

// The run behind TDocument::TranslateWithMemory, set by the translation-
// memory front end at start-up; without one the command does nothing.
using TMemoryTranslationRun = std::function<void(TDocument& document, int languageIndex)>;
void SetMemoryTranslationRun(TMemoryTranslationRun run);
const TMemoryTranslationRun& GetMemoryTranslationRun();

}  // namespace gs
