// Choosing the documents a retrieval loads and its options: the statuses,
// whose locks to pass over and whether the retrieved rows are locked.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "memvault/memvault_forms.h"
#include "memvault/tm_browser.h"

namespace gs {

// The retrieval options the caller owns: byte 0 the statuses (bit 0
// Invalid, 1 Translated, 2 QAed, 3 Ready), byte 1 the locks to ignore (bit
// 0 the current user's, bit 1 other users'), byte 2 lock what is read.
using TTmRetrievalOptions = std::uint8_t[3];

class TTmDocSelectDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  explicit TTmDocSelectDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;

  // The lists the cells are shown from; set before the documents.
  void SetUsers(const std::vector<std::unique_ptr<TTmUserObject>>* users) { users_ = users; }
  void SetLanguages(const std::vector<TTmLanguageEntry>* languages) { languages_ = languages; }
  void SetDocuments(const std::vector<TTmDocumentEntry>& documents);
  void CheckDocuments(const std::vector<WideString>& names);
  void GetSelected(std::vector<TTmDocumentEntry>& list) const;
  void SetOptions(TTmRetrievalOptions* options);
  int CheckedCount() const { return checked_; }
  void SelectAll(bool checked);

  QTreeWidget* DocumentTree() const { return tree_; }
  QCheckBox* StatusCheck(int bit) const { return statusChecks_[static_cast<std::size_t>(bit)]; }
  QCheckBox* UserLockCheck() const { return userLock_; }
  QCheckBox* OtherLockCheck() const { return otherLock_; }
  QCheckBox* LockCheck() const { return lock_; }
  QPushButton* SelectAllButton() const { return selectAllBtn_; }
  QPushButton* ClearSelectionButton() const { return clearBtn_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  QString CellText(const TTmDocumentObject& document, int column) const;

  const std::vector<std::unique_ptr<TTmUserObject>>* users_ = nullptr;
  const std::vector<TTmLanguageEntry>* languages_ = nullptr;
  std::vector<std::unique_ptr<TTmDocumentObject>> documents_;
  TTmRetrievalOptions* options_ = nullptr;
  int checked_ = 0;
  bool filling_ = false;
  QTabWidget* pages_;
  QTreeWidget* tree_;
  std::vector<QCheckBox*> statusChecks_;
  QGroupBox* statusBox_;
  QGroupBox* locksBox_;
  QCheckBox* userLock_;
  QCheckBox* otherLock_;
  QCheckBox* lock_;
  QPushButton* selectAllBtn_;
  QPushButton* clearBtn_;
};

}  // namespace gs
