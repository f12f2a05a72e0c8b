// A language's block list: the words with their counts, edited locally,
// imported from and exported to "word=count" text files, and written back
// to the memory on Update.
#pragma once

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;

struct TBlockListRow {
  WideString Word;
  std::int32_t Count = 0;
  std::uint8_t State = 0;  // 0 unchanged, 1 new or changed, 2 deleted (hidden)
};

// The text file: "word=count" lines, UTF-8 without a byte-order mark,
// CR LF after each line.
std::string BlockListToText(const std::vector<TBlockListRow>& rows);
// One row (state 1) per non-empty line: the text before the first "=" is
// the word, the text after it the count (0 when not a number).
std::vector<TBlockListRow> BlockListFromText(std::string_view text);

class TTmBlockListDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  TTmBlockListDialog(IGsTranslationMemory* tm, int languageId, QWidget* parent = nullptr);
  void Retranslate() override;

  void LoadWords();
  void UpdateStatus();
  bool Modified() const { return modified_; }
  const std::vector<TBlockListRow>& Rows() const { return rows_; }

  // The commands; Import and Export take the file the dialog would ask for.
  void AddWord();
  void DeleteSelected();
  void ImportFile(const std::string& fileName);
  void ExportFile(const std::string& fileName) const;
  void UpdateDatabase();
  // A new text typed into a row's column (0 word, 1 count).
  void NewText(int row, int column, const WideString& text);

  QTreeWidget* VT() const { return vt_; }
  QAction* Action(const char* name) const;
  // A header click sorts by that column, the direction reversed.
  void VTHeaderClick(int column);
  QPushButton* UpdateButton() const { return updateBtn_; }
  QPushButton* DeleteButton() const { return deleteBtn_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  void ShowRows();
  // Asks about unsaved changes: false when the user cancelled.
  bool AskCommit();

  IGsTranslationMemory* tm_;
  int languageId_;
  std::vector<TBlockListRow> rows_;
  bool modified_ = false;
  bool showing_ = false;
  int sortColumn_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QTreeWidget* vt_;
  QPushButton* importBtn_;
  QPushButton* exportBtn_;
  QPushButton* addBtn_;
  QPushButton* deleteBtn_;
  QPushButton* updateBtn_;
};

}  // namespace gs
