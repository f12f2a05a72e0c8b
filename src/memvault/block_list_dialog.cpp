/*
 * Edits the blocked words of one language, each with a count, in a list that is written to the
 * translation memory only on request. rows_ is the working copy: LoadWords or ImportFile fills it,
 * ShowRows draws it, and the edits change it and set modified_. Each row has a State: 0 needs no
 * writing, 1 is to be written, 2 is to be deleted. UpdateDatabase carries the States out, and
 * AskCommit offers that before an import or on closing. The functions at the top convert rows to
 * and from "word=count" text.
 */
#include "memvault/block_list_dialog.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <tuple>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "memvault/connecting_dialog.h"
#include "memvault/memvault_strings.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The whole text has to be a number in the range of int: "12" gives 12, while "12x", "+5", an
// empty text and an overflowing number give 0.
int CountOfText(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string TrimmedBytes(std::string_view s) {
  AnsiString copy(s);
  TrimInPlace(copy);
  return copy;
}

}  // namespace

std::string BlockListToText(const std::vector<TBlockListRow>& rows) {
  std::string out;
  for (const TBlockListRow& r : rows) out += WideToUtf8(Format(u"%s=%d", {r.Word, r.Count})) + "\r\n";
  return out;
}

// The line "cat=5" becomes the word "cat" with count 5. Blank lines are skipped, both kinds of
// line end are accepted, and the last line needs none.
std::vector<TBlockListRow> BlockListFromText(std::string_view text) {
  std::vector<TBlockListRow> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (TrimmedBytes(line).empty()) continue;
    const std::size_t eq = line.find('=');
    TBlockListRow row;
    // Marked as changed, so that the next UpdateDatabase writes every imported row.
    row.State = 1;
    // Without "=" the whole line is the count's text.
    row.Word = eq == std::string_view::npos ? WideString() : Utf8ToWide(TrimmedBytes(line.substr(0, eq)));
    row.Count = CountOfText(TrimmedBytes(eq == std::string_view::npos ? line : line.substr(eq + 1)));
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// A row of the list: words sort without regard to case, counts as numbers.
class TBlockWordItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Qt calls this while sorting. Comparing counts as numbers puts 9 before 10, which a comparison
  // of their texts would not. An item outside a tree is compared by its word.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == 1) return text(1).toLongLong() < other.text(1).toLongLong();
    return CompareTextNoCase(FromQString(text(0)), FromQString(other.text(0))) < 0;
  }
};

}  // namespace

TTmBlockListDialog::TTmBlockListDialog(IGsTranslationMemory* tm, int languageId, QWidget* parent)
    : TTmBaseDialog(parent), tm_(tm), languageId_(languageId), vt_(new QTreeWidget(ClientArea())) {
  setObjectName("TmBlockListDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  // Creates the button and adds it to the bar at once, so the order of the calls below is the
  // order on screen.
  auto button = [this, bar](const char* name) {
    auto* b = new QPushButton(ClientArea());
    b->setObjectName(name);
    bar->addWidget(b);
    return b;
  };
  importBtn_ = button("BlockListImportButton");
  exportBtn_ = button("BlockListExportButton");
  addBtn_ = button("BlockListAddButton");
  deleteBtn_ = button("BlockListDeleteButton");
  updateBtn_ = button("BlockListUpdateButton");
  bar->addStretch(1);
  layout->addLayout(bar);
  vt_->setObjectName("VT");
  vt_->setColumnCount(2);
  vt_->setRootIsDecorated(false);
  vt_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vt_->setColumnWidth(0, 240);
  vt_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  layout->addWidget(vt_, 1);
  setMinimumSize(337, 391);
  // The commands, with the keys the list answers to.
  const std::pair<const char*, const char*> actions[] = {{"BlockListImportAction", ""},
                                                         {"BlockListExportAction", ""},
                                                         {"BlockListAddAction", "Ins"},
                                                         {"BlockListDeleteAction", "Ctrl+Del"},
                                                         {"BlockListUpdateAction", ""}};
  for (const auto& [name, shortcut] : actions) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // Lets the keys work while the focus is in the list or on a button of this dialog.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  // Wraps a command so that its errors are shown here, because an exception must not travel
  // through Qt's signal delivery. A cancelled command ends without a message.
  auto run = [this](auto f) {
    return [this, f] {
      try {
        f();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    };
  };
  connect(Action("BlockListAddAction"), &QAction::triggered, this, run([this] { AddWord(); }));
  // The action stays enabled when the button is not, so the key can arrive with nothing selected.
  // Without this test that would mark the list as modified.
  connect(Action("BlockListDeleteAction"), &QAction::triggered, this, run([this] {
            if (!vt_->selectedItems().isEmpty()) DeleteSelected();
          }));
  connect(Action("BlockListUpdateAction"), &QAction::triggered, this, run([this] { UpdateDatabase(); }));
  // The buttons trigger the actions instead of calling the commands, so button and key take the
  // same path.
  connect(addBtn_, &QPushButton::clicked, Action("BlockListAddAction"), &QAction::trigger);
  connect(deleteBtn_, &QPushButton::clicked, Action("BlockListDeleteAction"), &QAction::trigger);
  connect(updateBtn_, &QPushButton::clicked, Action("BlockListUpdateAction"), &QAction::trigger);
  vt_->header()->setSectionsClickable(true);
  vt_->header()->setSortIndicatorShown(true);
  connect(vt_->header(), &QHeaderView::sectionClicked, this, [this](int column) { VTHeaderClick(column); });
  connect(vt_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateStatus(); });
  // The signal also comes when ShowRows fills the items; showing_ tells that apart from an edit by
  // the user.
  connect(vt_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (showing_) return;
    try {
      NewText(item->data(0, Qt::UserRole).toInt(), column, FromQString(item->text(column)));
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
      // Draws the list again from rows_, which puts the old count back in place of text that is no
      // number.
      ShowRows();
    }
  });
  connect(importBtn_, &QPushButton::clicked, Action("BlockListImportAction"), &QAction::trigger);
  connect(exportBtn_, &QPushButton::clicked, Action("BlockListExportAction"), &QAction::trigger);
  connect(Action("BlockListImportAction"), &QAction::triggered, this, [this] {
    // Importing replaces all rows, so pending edits are offered for saving first. Yes and No both
    // go on to the file; only Cancel stops here.
    if (!AskCommit()) return;
    const QString file = QFileDialog::getOpenFileName(this, ToQString(SBlockImportTitle), QString(),
                                                      QStringLiteral("Text (*.txt);;All files (*)"));
    if (!file.isEmpty()) ImportFile(QStringToUtf8(file));
  });
  connect(Action("BlockListExportAction"), &QAction::triggered, this, [this] {
    const QString file = QFileDialog::getSaveFileName(this, ToQString(SBlockExportTitle), QString(),
                                                      QStringLiteral("Text (*.txt);;All files (*)"));
    if (!file.isEmpty()) ExportFile(QStringToUtf8(file));
  });
  // Has to follow the creation of buttons and actions, as it looks each action up by name and uses
  // the result unchecked.
  TTmBlockListDialog::Retranslate();
  LoadWords();
  UpdateStatus();
}

// Sets captions and hints from one table, so a button and its action show the same text.
// UpdateStatus at the end renews the column headers, which hold translated text as well.
void TTmBlockListDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SBlockListNone));
  SetCaption(importBtn_, ToQString(SBlockImport));
  SetCaption(exportBtn_, ToQString(SBlockExport));
  SetCaption(addBtn_, ToQString(SBlockAdd));
  SetCaption(deleteBtn_, ToQString(SBlockDelete));
  SetCaption(updateBtn_, ToQString(SBlockUpdate));
  const std::tuple<const char*, const ResourceString*, const ResourceString*, QPushButton*> texts[] = {
      {"BlockListImportAction", &SBlockImport, &SHintBlockImport, importBtn_},
      {"BlockListExportAction", &SBlockExport, &SHintBlockExport, exportBtn_},
      {"BlockListAddAction", &SBlockAdd, &SHintBlockAdd, addBtn_},
      {"BlockListDeleteAction", &SBlockDelete, &SHintBlockDelete, deleteBtn_},
      {"BlockListUpdateAction", &SBlockUpdate, &SHintBlockUpdate, updateBtn_}};
  for (const auto& [name, caption, hint, button] : texts) {
    Action(name)->setText(ToQString(*caption));
    Action(name)->setToolTip(ToQString(*hint));
    button->setToolTip(ToQString(*hint));
  }
  UpdateStatus();
}

QAction* TTmBlockListDialog::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TTmBlockListDialog::VTHeaderClick(int column) {
  // The column clicked sorts, the other way round from before.
  sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  sortColumn_ = column;
  vt_->sortItems(sortColumn_, sortOrder_);
}

// Reads the records of this language into rows_ with State 0, as they already match the memory.
// Without a memory the list is simply empty.
void TTmBlockListDialog::LoadWords() {
  rows_.clear();
  if (tm_) {
    tm_->EnumerateByKey("TTmBlockWordObject", "LANGID", {TGsValue::Integer(languageId_)}, nullptr,
                        [this](void*, IGsTranslationMemory&, TTmBaseObject& record) {
                          if (auto* w = dynamic_cast<TTmBlockWordObject*>(&record))
                            rows_.push_back({w->Data, w->Count, 0});
                          return true;
                        },
                        false, false);
  }
  ShowRows();
}

// Rebuilds the whole list from rows_, which also drops the selection. Whoever changes rows_ other
// than through the list has to call this, as the items refer to rows by index.
void TTmBlockListDialog::ShowRows() {
  showing_ = true;
  vt_->clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows to be deleted stay in rows_ but are not shown.
    if (rows_[i].State == 2) continue;
    auto* item = new TBlockWordItem(vt_);
    item->setText(0, ToQString(rows_[i].Word));
    item->setText(1, QString::number(rows_[i].Count));
    // Sorting and hidden rows make the position on screen differ from the index in rows_, so each
    // item carries its index.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  vt_->sortItems(sortColumn_, sortOrder_);
  showing_ = false;
}

// Renews all that depends on the rows, the selection or modified_: the header with the number of
// words, and which buttons can be used. Rows marked for deletion are not counted.
void TTmBlockListDialog::UpdateStatus() {
  if (!vt_ || !updateBtn_) return;
  int shown = 0;
  for (const auto& r : rows_) shown += r.State != 2;
  vt_->setHeaderLabels({ToQString(Format(SBlockListWords, {shown})), ToQString(SBlockCountColumn)});
  deleteBtn_->setEnabled(!vt_->selectedItems().isEmpty());
  updateBtn_->setEnabled(modified_);
}

// Takes over a text typed into the list: column 0 is the word, the other one the count. Only a
// real change marks the row for writing.
void TTmBlockListDialog::NewText(int row, int column, const WideString& text) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  TBlockListRow& r = rows_[static_cast<std::size_t>(row)];
  // Taken before the row changes, for the comparison below.
  const WideString old = column == 0 ? r.Word : Utf8ToWide(std::to_string(r.Count));
  if (column == 0) {
    r.Word = text;
  } else {
    r.Count = StrToInt(text);  // raises the conversion error, the row unchanged
  }
  // A change of letter case alone is no change.
  if (CompareTextNoCase(old, text) != 0) {
    r.State = 1;
    modified_ = true;
  }
  UpdateStatus();
}

void TTmBlockListDialog::AddWord() {
  // State 0 keeps a row that never gets a text out of the database: UpdateDatabase writes only
  // State 1, which NewText sets once something is typed.
  rows_.push_back({WideString(), 0, 0});
  modified_ = true;
  ShowRows();
  for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = vt_->topLevelItem(i);
    // The new row is the last in rows_, but sorting decides where it appears, so its item is found
    // by the index it carries.
    if (item->data(0, Qt::UserRole).toInt() == static_cast<int>(rows_.size()) - 1) {
      vt_->setCurrentItem(item);
      vt_->editItem(item, 0);
    }
  }
  UpdateStatus();
}

// Only marks the rows. They must stay in rows_, because the items hold indexes into it and
// UpdateDatabase needs the words to find their records.
void TTmBlockListDialog::DeleteSelected() {
  for (QTreeWidgetItem* item : vt_->selectedItems()) rows_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())].State = 2;
  modified_ = true;
  ShowRows();
  UpdateStatus();
}

void TTmBlockListDialog::ImportFile(const std::string& fileName) {
  std::string bytes;
  // Raised before rows_ is touched, so a file that cannot be read leaves the list as it was.
  if (const int err = ReadFileContents(fileName, bytes))
    throw EInOutError(SCannotOpenFile, {Utf8ToWide(fileName), Utf8ToWide(std::strerror(err))});
  rows_ = BlockListFromText(bytes);
  ShowRows();
  modified_ = true;
  UpdateStatus();
}

void TTmBlockListDialog::ExportFile(const std::string& fileName) const {
  if (const int err = WriteFileAtomically(fileName, BlockListToText(rows_)))
    throw EInOutError(SCannotWriteFile, {Utf8ToWide(fileName), Utf8ToWide(std::strerror(err))});
}

// Works in two passes, deletions before writes. A word that was deleted and then entered again
// thus loses its old record and gets a new one; the other way round, the deletion would take the
// new record.
void TTmBlockListDialog::UpdateDatabase() {
  if (!tm_) return;
  TTmPleaseWait wait(this, Format(SBlockListUpdating, {0}));
  // At least 1, so that the division is defined for an empty list.
  const double total = static_cast<double>(std::max<std::size_t>(rows_.size(), 1));
  std::size_t done = 0;
  auto progress = [&] {
    ++done;
    // With 3 of 8 rows done this is 37.5, which lround makes 38.
    wait.Window().SetMessage(Format(SBlockListUpdating, {static_cast<int>(std::lround(100.0 * done / total))}));
  };
  auto find = [this](const WideString& word) {
    return tm_->Find("TTmBlockWordObject", "DATA;LANGID", {TGsValue::Wide(word), TGsValue::Integer(languageId_)}, false);
  };
  std::vector<TBlockListRow> kept;
  for (const TBlockListRow& r : rows_) {
    if (r.State != 2) {
      kept.push_back(r);
      continue;
    }
    // A word without a record, such as one added and deleted before any update, is passed over.
    if (std::unique_ptr<TTmBaseObject> word = find(r.Word)) tm_->DeleteObject(*word, nullptr, nullptr);
    progress();
  }
  // From here the indexes in the items no longer fit rows_, until ShowRows below rebuilds them.
  rows_ = std::move(kept);
  for (const TBlockListRow& r : rows_) {
    if (r.State != 1) continue;
    // Looked up by word and language first, so an existing record is updated and no second one is
    // added beside it.
    std::unique_ptr<TTmBaseObject> object = find(r.Word);
    const bool found = object != nullptr;
    if (!found) object = tm_->CreateObject("TTmBlockWordObject");
    auto* word = dynamic_cast<TTmBlockWordObject*>(object.get());
    if (!word) continue;
    word->Data = r.Word;
    word->Count = r.Count;
    word->LangId = languageId_;
    if (found)
      tm_->UpdateObject(*word);
    else
      tm_->AddObject(*word);
    progress();
  }
  modified_ = false;
  ShowRows();
  UpdateStatus();
}

// Returns false only for Cancel. No returns true without writing, and modified_ stays set.
bool TTmBlockListDialog::AskCommit() {
  if (!modified_) return true;
  QMessageBox box(QMessageBox::Question, windowTitle(), ToQString(SBlockListEdited),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  const int answer = ExecModal(box);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) UpdateDatabase();
  return true;
}

void TTmBlockListDialog::FormCloseQuery(bool& canClose) {
  // Leaving with Cancel drops the edits without a question.
  if (ModalResult() == mrCancel) return;
  // canClose is only ever set to false here, so a refusal made elsewhere is not undone.
  if (!AskCommit()) canClose = false;
}

}  // namespace gs
