// Trying a Palm database out: the choice of the Palm OS Emulator or
// Simulator for a run, the "Palm Run Options" dialog the choice falls back
// to, and the models behind the settings frame of a tester and the dialog
// that edits one session or ROM image entry. The testers themselves are
// outside programs started with an argument vector (options_palm.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "project/options/options_palm.h"
#include "platform/text_types.h"

namespace gs {

// "Palm Run Options": the emulator and simulator settings on two sheets and
// whether to use the emulator when both exist. On OK (true) the dialog has
// checked them with CheckPalmRunOptions and leaves the user's choice in
// its arguments; Cancel leaves them as they were.
class IPalmRunOptionsDialog {
 public:
  static constexpr const char* kDialogName = "PalmPRCRun";
  virtual ~IPalmRunOptionsDialog() = default;
  virtual bool Execute(TPalmEmulator& emulator, TPalmSimulator& simulator, bool& useEmulatorFirst) = 0;
};

enum TPalmTesterMode { ptmEmulator, ptmSimulator };

// The dialog's check on OK: empty when the tester to use is set and exists,
// else the text to show; sheet receives the mode of the sheet to show.
WideString CheckPalmRunOptions(bool useEmulatorFirst, const TPalmEmulator& emulator, const TPalmSimulator& simulator,
                               TPalmTesterMode& sheet);

// The tester a run uses: the emulator when the target prefers it and it
// exists, else the simulator when it exists, else what "Palm Run Options"
// gives (stored into the options on OK). nullptr when the run ends there:
// Cancel, or no dialog in this program (then the text of the missing
// application is shown).
TPalmTester* ChoosePalmTester(bool targetUsesEmulator, TPalmOptions& options);

// The run itself: the choice above, then the tester runs the database with
// the application name (the file's name without folder and extension) and
// the language code. False when nothing was started.
bool RunPalmDatabase(bool targetUsesEmulator, TPalmOptions& options, const std::string& databaseFile,
                     const std::string& applicationFile, const WideString& languageCode);

// ---------------------------------------------------------------------------
// The settings frame of one tester.
class TPalmTesterFrameModel {
 public:
  explicit TPalmTesterFrameModel(TPalmTesterMode mode) : mode_(mode) {}

  TPalmTesterMode GetMode() const { return mode_; }
  // Clears the rows, takes the path, the close flag and one row per entry.
  void LoadTester(const TPalmTester& tester);
  // Resets the settings, then writes path, close flag and rows; a row whose
  // language is already there is not added again.
  void SaveTester(TPalmTester& tester) const;
  // A fresh tester of the mode with the defaults it looks up.
  void LoadDefaults();

  int Count() const { return static_cast<int>(rows_.size()); }
  const TPalmItem& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  // The row's caption: its language name ("Default language" for none).
  WideString RowCaption(int index) const { return Row(index).GetLanguageName(); }
  void AddRow(const TPalmItem& item) { rows_.push_back(item); }
  void SetRow(int index, const TPalmItem& item) { rows_.at(static_cast<std::size_t>(index)) = item; }
  // Edit and Remove work on a selected row only.
  bool EditEnabled(int selected) const { return selected >= 0 && selected < Count(); }
  // The entry dialog opens in default mode: Add on an empty list, Edit on a
  // row without language.
  bool AddOpensDefault() const { return rows_.empty(); }
  bool EditOpensDefault(int index) const { return Row(index).Language.empty(); }
  // The entries of all rows but one (-1: all), for the duplicate check.
  std::vector<TPalmItem> OtherRows(int except) const;
  // Allowed with fewer than two rows or for a row with a language; else
  // false with the text to show.
  bool Remove(int index, WideString& refusal);

  std::string Application;
  bool Close = true;

 private:
  TPalmTesterMode mode_;
  std::vector<TPalmItem> rows_;
};

// The dialog that edits one entry: a session file (emulator) or a ROM
// image (simulator) and its language.
class TPalmItemDialogModel {
 public:
  explicit TPalmItemDialogModel(TPalmTesterMode mode) : mode_(mode) {}

  // The file dialog's filter and the texts of the entry kind.
  WideString FileFilter() const;
  WideString BrowseTitle() const;
  // The combo entry the chosen file's name suggests; -1 for none. Session
  // files are named like a language; ROM images carry a locale after "_"
  // (Palm_enUS.rom gives en_US, jpJP stands for jaJP).
  int GuessLanguage(const std::string& fileName, const TGsValueList& languages) const;
  // The checks of OK in order; empty when the entry can be taken, else
  // the text to show. field receives 0 for the file, 1 for the language.
  WideString Check(const std::string& fileName, bool defaultMode, const WideString& languageCode,
                   const WideString& languageName, const std::vector<TPalmItem>& others, int& field) const;

 private:
  TPalmTesterMode mode_;
};

}  // namespace gs
