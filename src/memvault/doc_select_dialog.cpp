/*
 * Lets the user choose documents and the options for retrieving them, on two tab pages.
 * SetDocuments clones the given documents and makes a checkable row for each; GetSelected clones
 * the checked ones out again, so the dialog and its caller share no document objects. Rows find
 * their document by a stored index, because sorting moves them. A running count of checked rows
 * drives the buttons and the check on closing. SetOptions loads the option boxes from the caller's
 * data, which is written again only when OK is accepted.
 */
#include "memvault/doc_select_dialog.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>

#include <cmath>

#include "memvault/memvault_strings.h"
#include "platform/ui_services.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

TTmDocSelectDialog::TTmDocSelectDialog(QWidget* parent)
    : TTmBaseDialog(parent), pages_(new QTabWidget(ClientArea())), tree_(new QTreeWidget) {
  setObjectName("TmDocSelectDialog");
  pages_->setObjectName("PageControl");
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(pages_);
  auto* docs = new QWidget(pages_);
  docs->setObjectName("DocumentsSheet");
  auto* dl = new QVBoxLayout(docs);
  // The tree was created without a parent, since its page did not exist yet; from here the page
  // owns it.
  tree_->setParent(docs);
  tree_->setObjectName("DocumentTree");
  tree_->setColumnCount(4);
  tree_->setColumnWidth(0, 294);
  tree_->setColumnWidth(1, 60);
  tree_->setColumnWidth(2, 94);
  tree_->setSortingEnabled(true);
  tree_->setWordWrap(true);
  dl->addWidget(tree_, 1);
  auto* row = new QHBoxLayout;
  selectAllBtn_ = new QPushButton(docs);
  selectAllBtn_->setObjectName("DocSelectSelectAllButton");
  clearBtn_ = new QPushButton(docs);
  clearBtn_->setObjectName("DocSelectClearSelectionButton");
  row->addWidget(selectAllBtn_);
  row->addWidget(clearBtn_);
  row->addStretch(1);
  dl->addLayout(row);
  pages_->addTab(docs, QString());

  auto* options = new QWidget(pages_);
  options->setObjectName("OptionsSheet");
  auto* ol = new QVBoxLayout(options);
  statusBox_ = new QGroupBox(options);
  statusBox_->setObjectName("StatusGroupBox");
  auto* sl = new QVBoxLayout(statusBox_);
  // The order matters: box i stands for bit i of the first option byte, and Retranslate assigns
  // the captions by the same index.
  for (const char* name : {"InvalidCheck", "TranslatedCheck", "QACheck", "ReadyCheck"}) {
    auto* box = new QCheckBox(statusBox_);
    box->setObjectName(name);
    sl->addWidget(box);
    statusChecks_.push_back(box);
  }
  ol->addWidget(statusBox_);
  locksBox_ = new QGroupBox(options);
  locksBox_->setObjectName("LocksGroupBox");
  auto* ll = new QVBoxLayout(locksBox_);
  userLock_ = new QCheckBox(locksBox_);
  userLock_->setObjectName("UserLockCheckBox");
  otherLock_ = new QCheckBox(locksBox_);
  otherLock_->setObjectName("OtherLockCheckBox");
  ll->addWidget(userLock_);
  ll->addWidget(otherLock_);
  ol->addWidget(locksBox_);
  lock_ = new QCheckBox(options);
  lock_->setObjectName("LockCheckBox");
  ol->addWidget(lock_);
  ol->addStretch(1);
  pages_->addTab(options, QString());

  auto* selectAll = new QAction(this);
  selectAll->setObjectName("DocSelectSelectAllAction");
  selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  // Adding the action to the dialog makes its shortcut work without a menu or tool bar.
  addAction(selectAll);
  auto* clear = new QAction(this);
  clear->setObjectName("DocSelectClearSelectionAction");
  clear->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  addAction(clear);
  connect(selectAll, &QAction::triggered, this, [this] { SelectAll(true); });
  connect(clear, &QAction::triggered, this, [this] { SelectAll(false); });
  connect(selectAllBtn_, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(clearBtn_, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Rows under construction and the description rows below a document must not touch the count.
    if (filling_ || column != 0 || item->parent()) return;
    const bool now = item->checkState(0) == Qt::Checked;
    // The signal also comes for changes other than the check mark, so the last counted state is
    // kept in the item. A new row has no such value, which reads as false and matches its
    // unchecked start. Storing the new state signals again, and that nested call ends at the
    // comparison.
    const bool was = item->data(0, Qt::UserRole + 1).toBool();
    if (now == was) return;
    item->setData(0, Qt::UserRole + 1, now);
    checked_ += now ? 1 : -1;
    UpdateControls();
  });
  SetDesignSize(512, 415);
  setMinimumHeight(447);
  TTmDocSelectDialog::Retranslate();
  UpdateControls();
}

void TTmDocSelectDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SDocSelectCaption));
  pages_->setTabText(0, ToQString(SDocSheet));
  pages_->setTabText(1, ToQString(SDocOptionsSheet));
  tree_->setHeaderLabels({ToQString(SDocColName), ToQString(SDocColLanguage), ToQString(SDocColAuthor),
                          ToQString(SDocColCreated)});
  const ResourceString* statuses[] = {&SNodeStatusInvalid, &SNodeStatusTranslated, &SNodeStatusQAed, &SNodeStatusReady};
  for (int i = 0; i < 4; ++i) SetCaption(statusChecks_[static_cast<std::size_t>(i)], ToQString(*statuses[i]));
  SetCaption(statusBox_, ToQString(SDocStatusGroup));
  SetCaption(locksBox_, ToQString(SDocLocksGroup));
  SetCaption(userLock_, ToQString(SDocUserLock));
  SetCaption(otherLock_, ToQString(SDocOtherLock));
  SetCaption(lock_, ToQString(SDocLockRetrieved));
  SetCaption(selectAllBtn_, ToQString(SDocSelectAll));
  SetCaption(clearBtn_, ToQString(SDocClearSelection));
}

QString TTmDocSelectDialog::CellText(const TTmDocumentObject& document, int column) const {
  switch (column) {
    case 0: return ToQString(document.Name);
    case 1:
      if (languages_)
        for (const auto& l : *languages_)
          if (l.Language && l.Language->Id == document.LangId) return ToQString(l.Text);
      return QString();
    case 2:
      // Throws without a user list, so the list must be set before SetDocuments is given any
      // document. An author id missing from the list only gives the "not available" text.
      if (!users_) throw Exception(LoadResString(SUserListUnassigned));
      for (const auto& u : *users_)
        if (u->Id == document.AuthorId) return ToQString(u->Name);
      return ToQString(SNotAvailable);
    default: {
      // Zero means no date and leaves the cell blank.
      if (document.Created == 0) return QString();
      // Created counts days, with day 25569 at the start of 1970. A value of 25570.5 gives 1.5 *
      // 86400000 = 129600000 ms; the date is then taken in local time.
      const qint64 ms = std::llround((document.Created - 25569.0) * 86400000.0);
      return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(ms).date(), QLocale::ShortFormat);
    }
  }
}

void TTmDocSelectDialog::SetDocuments(const std::vector<TTmDocumentEntry>& documents) {
  // Keeps the itemChanged handler out while rows are built; the count is set to 0 afterwards, as
  // all new rows are unchecked.
  filling_ = true;
  tree_->clear();
  documents_.clear();
  for (const TTmDocumentEntry& d : documents) {
    if (!d.Document) continue;
    // The clone is released from its own pointer and wrapped again under the concrete type, so
    // documents_ owns it.
    documents_.push_back(
        std::unique_ptr<TTmDocumentObject>(static_cast<TTmDocumentObject*>(d.Document->Clone().release())));
    const TTmDocumentObject& doc = *documents_.back();
    auto* item = new QTreeWidgetItem(tree_);
    for (int c = 0; c < 4; ++c) item->setText(c, CellText(doc, c));
    // The index counts the documents kept, not the entries given: if the second of three entries
    // is null, the third gets index 1.
    item->setData(0, Qt::UserRole, static_cast<int>(documents_.size() - 1));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    if (!doc.Description.empty()) {
      // A long description wraps in its own row.
      auto* child = new QTreeWidgetItem(item);
      child->setText(0, ToQString(doc.Description));
      child->setFirstColumnSpanned(true);
    }
  }
  tree_->sortItems(0, Qt::AscendingOrder);
  checked_ = 0;
  filling_ = false;
  UpdateControls();
}

// Only adds check marks: rows not named keep their state, and names without a row are ignored.
// Documents sharing a name are all checked.
void TTmDocSelectDialog::CheckDocuments(const std::vector<WideString>& names) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    const WideString name = FromQString(item->text(0));
    if (std::find(names.begin(), names.end(), name) != names.end()) item->setCheckState(0, Qt::Checked);
  }
}

// Every real change passes through the itemChanged handler, which keeps the count and the buttons
// right without a recount here.
void TTmDocSelectDialog::SelectAll(bool checked) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    tree_->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Replaces the list's former content. The entries come in the tree's current sort order, not in
// the order given to SetDocuments.
void TTmDocSelectDialog::GetSelected(std::vector<TTmDocumentEntry>& list) const {
  list.clear();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    const TTmDocumentObject& doc = *documents_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
    list.push_back({doc.Name, std::unique_ptr<TTmDocumentObject>(static_cast<TTmDocumentObject*>(doc.Clone().release()))});
  }
}

void TTmDocSelectDialog::SetOptions(TTmRetrievalOptions* options) {
  // The pointer is kept for writing back on OK, so the options must outlive its use here. With
  // null the boxes stay as they are and nothing is written.
  options_ = options;
  if (!options) return;
  // A first byte of 5 has bits 0 and 2 set and so checks InvalidCheck and QACheck.
  for (int i = 0; i < 4; ++i) statusChecks_[static_cast<std::size_t>(i)]->setChecked((*options)[0] & (1u << i));
  userLock_->setChecked((*options)[1] & 1);
  otherLock_->setChecked((*options)[1] & 2);
  lock_->setChecked((*options)[2] != 0);
}

void TTmDocSelectDialog::UpdateControls() {
  const int count = tree_->topLevelItemCount();
  selectAllBtn_->setEnabled(count > 0 && checked_ < count);
  clearBtn_->setEnabled(count > 0 && checked_ > 0);
  // The shortcuts follow their buttons. With three rows all checked, Ctrl+A is off and Ctrl+Q is
  // on.
  for (QAction* a : actions()) {
    if (a->objectName() == QLatin1String("DocSelectSelectAllAction")) a->setEnabled(selectAllBtn_->isEnabled());
    if (a->objectName() == QLatin1String("DocSelectClearSelectionAction")) a->setEnabled(clearBtn_->isEnabled());
  }
}

void TTmDocSelectDialog::FormCloseQuery(bool& canClose) {
  // Closing in another way than OK needs no valid choice and leaves the caller's options alone.
  if (ModalResult() != mrOk) return;
  std::uint8_t statuses = 0;
  for (int i = 0; i < 4; ++i)
    if (statusChecks_[static_cast<std::size_t>(i)]->isChecked()) statuses = static_cast<std::uint8_t>(statuses | (1u << i));
  // OK needs at least one document and one status; otherwise the error is shown and the dialog
  // stays open.
  if (checked_ < 1 || statuses == 0) {
    UserInterface().ShowError(LoadResString(SDocSelectEmpty));
    canClose = false;
    return;
  }
  // Written only after the check above, so a refused OK changes nothing. With TranslatedCheck and
  // ReadyCheck set, the first byte becomes 2 | 8 = 10.
  if (options_) {
    (*options_)[0] = statuses;
    (*options_)[1] = static_cast<std::uint8_t>((userLock_->isChecked() ? 1 : 0) | (otherLock_->isChecked() ? 2 : 0));
    (*options_)[2] = lock_->isChecked() ? 1 : 0;
  }
}

}  // namespace gs
