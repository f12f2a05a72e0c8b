/*
 * Shows a database's tables and text fields as a tree in which the user marks what is localized,
 * and converts between that tree and a table configuration. Each item stores its kind, name,
 * language and field type in data roles; captions, colours and menus are derived from them.
 * Analyze and SetTables read the database, arrange the items and apply the stored configuration.
 * GetTables goes the other way and rebuilds the configuration from the tree. Moves made by
 * dragging, by the menu or by the configuration share Place and UndoPlacement.
 */
#include "editor/wizard/fields_frame.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QGroupBox>
#include <QDropEvent>
#include <QScrollBar>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "db/database.h"
#include "db/dataset.h"
#include "db/login_dialogs.h"
#include "editor/wizard/frames_strings.h"
#include "foundation/language_tables.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/forms.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

namespace {

// The tree items are the only store of this state. Code that writes a kind, name or language role
// must call UpdateCaption afterwards, because the caption is computed from them.
constexpr int kKindRole = Qt::UserRole + 11;
constexpr int kNameRole = Qt::UserRole + 12;
constexpr int kLanguageRole = Qt::UserRole + 13;
constexpr int kTypeRole = Qt::UserRole + 14;

// Fields of other types never enter the tree, so they cannot be marked either.
bool IsTextField(TFieldType type) { return type == ftString || type == ftWideString || type == ftMemo; }

// The cast is needed because isalpha is undefined for negative char values. Empty text gives true,
// so callers check the length first.
bool AllLetters(std::string_view text) {
  for (char c : text)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// A language column is deliberately not counted: it sits below a field and has to be undone before
// it can be marked like one.
bool IsFieldKind(TFieldNodeKind kind) {
  return kind == fnField || kind == fnLocalizableField || kind == fnLanguageIdField || kind == fnCommentField;
}

bool IsTableKind(TFieldNodeKind kind) { return kind == fnTable || kind == fnLanguageTable; }

// An empty code and a code without a display name both show the "no language" text.
QString LanguageCaption(const AnsiString& code) {
  const AnsiString name = code.empty() ? AnsiString() : GetLocaleDisplayName(code);
  return name.empty() ? ToQString(SFieldsNoLanguage) : QString::fromStdString(name);
}

// The language without its script: "sr_RS.Latn" gives "sr_RS".
AnsiString WithoutScript(const AnsiString& code) { return code.substr(0, code.find('.')); }

void UpdateCaption(QTreeWidgetItem* item) {
  const QString name = item->data(0, kNameRole).toString();
  const AnsiString language = item->data(0, kLanguageRole).toString().toStdString();
  switch (static_cast<TFieldNodeKind>(item->data(0, kKindRole).toInt())) {
    // The database node keeps the text that ReadTree gives it.
    case fnDatabase: break;
    case fnTable: item->setText(0, ToQString(Format(SFieldsTableCaption, {FromQString(name)}))); break;
    case fnLanguageTable:
      item->setText(0, ToQString(Format(SFieldsLanguageTableCaption, {FromQString(name), FromQString(LanguageCaption(language))})));
      break;
    case fnLanguageColumn:
      item->setText(0, ToQString(Format(SFieldsLanguageColumnCaption, {FromQString(name), FromQString(LanguageCaption(language))})));
      break;
    default: item->setText(0, name); break;
  }
}

// The item has no parent yet, so the caller owns it until it is added to the tree.
QTreeWidgetItem* NewFieldNode(TFieldNodeKind kind, const std::string& name) {
  auto* item = new QTreeWidgetItem();
  item->setData(0, kKindRole, static_cast<int>(kind));
  item->setData(0, kNameRole, QString::fromStdString(name));
  UpdateCaption(item);
  return item;
}

// Returns a copy of the child list. Loops use it so that they can move or remove items without
// skipping any.
std::vector<QTreeWidgetItem*> Children(QTreeWidgetItem* item) {
  std::vector<QTreeWidgetItem*> list;
  for (int i = 0; i < item->childCount(); ++i) list.push_back(item->child(i));
  return list;
}

}  // namespace

// Recognizes a language code after the base name, in any letter case. For the base "Name",
// "Name_de" gives "de", while "NameENUS" and "Name_en_us" both give "en_US". Other lengths, as in
// "Name2", give an empty result. Any two letters pass, so "NameId" gives "id"; the callers
// therefore need a second test before they trust a match.
AnsiString MatchLanguageSuffix(const std::string& base, const std::string& name) {
  if (base.empty() || name.size() <= base.size() || name.find(base) == std::string::npos) return {};
  std::string rest = AsciiLowerCase(std::string_view(name).substr(base.size()));
  if (!rest.empty() && rest[0] == '_') rest.erase(0, 1);
  if (rest.size() == 2 && AllLetters(rest)) return rest;
  if (rest.size() == 4 && AllLetters(rest)) return rest.substr(0, 2) + "_" + AsciiUpperCase(rest.substr(2));
  if (rest.size() == 5 && rest[2] == '_' && AllLetters(rest.substr(0, 2)) && AllLetters(rest.substr(3)))
    return rest.substr(0, 2) + "_" + AsciiUpperCase(rest.substr(3));
  return {};
}

TFieldsFrame::TFieldsFrame(QWidget* parent) : TGsFrame(parent), tree_(new QTreeWidget(this)), menu_(new QMenu(this)) {
  setObjectName("FieldsFrame");
  tree_->setObjectName("TreeView");
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  menu_->setObjectName("PopupMenu");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowMenu(pos); });
  // Dragging a node onto another places it there; the drop rules decide,
  // the view's own moving never runs.
  tree_->setDragEnabled(true);
  tree_->setAcceptDrops(true);
  tree_->viewport()->setAcceptDrops(true);
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  tree_->setDefaultDropAction(Qt::MoveAction);
  // Drag and drop events of an item view arrive at its viewport, so the filter has to sit there
  // and not on the tree.
  tree_->viewport()->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // A double click obeys the same rule as the menu entry, so it does nothing where the menu
    // would not offer the mark.
    if (MenuItemsFor(item).Localizable) ToggleLocalizable(item);
  });
}

TFieldsFrame::~TFieldsFrame() = default;

bool TFieldsFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
    // The drag enter and drag move events are subclasses of QDropEvent, so one cast serves all
    // three.
    auto* drop = static_cast<QDropEvent*>(event);
    // Only the current item is moved, even when several are selected.
    QTreeWidgetItem* moved = tree_->currentItem();
    QTreeWidgetItem* target = tree_->itemAt(drop->position().toPoint());
    // Entering is accepted in every case, because a refused enter event would stop the move events
    // that decide over each target.
    const bool allowed = event->type() == QEvent::DragEnter || CanDrop(moved, target);
    if (event->type() == QEvent::Drop && allowed) {
      Drop(moved, target);
      tree_->horizontalScrollBar()->setValue(0);
    }
    if (allowed) {
      // On a drop the item has already been moved by Drop. Reporting IgnoreAction keeps the view
      // from removing the dragged row as it does after a move.
      drop->setDropAction(event->type() == QEvent::Drop ? Qt::IgnoreAction : Qt::MoveAction);
      drop->accept();
    } else {
      drop->ignore();
    }
    // Returning true keeps the event from the view's own handling.
    return true;
  }
  return TGsFrame::eventFilter(watched, event);
}

TFieldNodeKind TFieldsFrame::KindOf(const QTreeWidgetItem* item) {
  return static_cast<TFieldNodeKind>(item->data(0, kKindRole).toInt());
}

AnsiString TFieldsFrame::LanguageOf(const QTreeWidgetItem* item) {
  return item->data(0, kLanguageRole).toString().toStdString();
}

std::string TFieldsFrame::NameOf(const QTreeWidgetItem* item) { return item->data(0, kNameRole).toString().toStdString(); }

QTreeWidgetItem* TFieldsFrame::Find(QTreeWidgetItem* parent, const std::string& name) {
  if (!parent) return nullptr;
  // Nearest first: a table's own field before its namesake in a language
  // table below it.
  for (int i = 0; i < parent->childCount(); ++i)
    if (NameOf(parent->child(i)) == name) return parent->child(i);
  for (int i = 0; i < parent->childCount(); ++i)
    if (QTreeWidgetItem* below = Find(parent->child(i), name)) return below;
  return nullptr;
}

QTreeWidgetItem* TFieldsFrame::Root() const { return tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr; }

// Covers the tables below the root and the language tables one level further down. A table is
// compared before its own language tables. Null means no tree or no match.
QTreeWidgetItem* TFieldsFrame::FindTable(const std::string& name) const {
  QTreeWidgetItem* root = Root();
  if (!root) return nullptr;
  for (QTreeWidgetItem* table : Children(root)) {
    if (NameOf(table) == name) return table;
    for (QTreeWidgetItem* child : Children(table))
      if (KindOf(child) == fnLanguageTable && NameOf(child) == name) return child;
  }
  return nullptr;
}

// Deletes the items, so item pointers held from before are invalid afterwards.
void TFieldsFrame::ClearTree() {
  tree_->clear();
  loaded_ = false;
}

void TFieldsFrame::SetLanguages(const std::vector<AnsiString>& codes) {
  languages_.clear();
  for (const AnsiString& code : codes) AddLanguage(code);
}

// Keeps the order of first use and drops empty and repeated codes. The list feeds the language
// menu and is excluded from the language dialog, which offers the remaining ones.
void TFieldsFrame::AddLanguage(const AnsiString& code) {
  if (code.empty()) return;
  for (const AnsiString& listed : languages_)
    if (listed == code) return;
  languages_.push_back(code);
}

// ---- reading ----------------------------------------------------------------------------

void TFieldsFrame::ReadTree() {
  if (!Database) throw Exception(LoadResString(SFieldsNoDatabase));
  ClearTree();
  // A closed database leaves an empty tree and loaded_ false, which tells Analyze and SetTables to
  // stop.
  if (!Database->IsConnected()) return;
  loaded_ = true;
  // The "Please wait..." window stays until the caller has sorted and
  // expanded the tree (CloseWait).
  wait_ = Dialogs().TryCreate<IGsConnectingDialog>();
  if (wait_) wait_->Show();
  UserInterface().SetBusyCursor(true);
  // The destructor restores the cursor on each way out, including the abort below and a rethrown
  // cancel.
  struct TRestore {
    ~TRestore() { UserInterface().SetBusyCursor(false); }
  } restore;
  auto* root = NewFieldNode(fnDatabase, "");
  root->setText(0, ToQString(Database->GetDatabaseName()));
  tree_->addTopLevelItem(root);
  std::vector<std::string> names;
  Database->GetTableNames(names);
  const int count = static_cast<int>(names.size());
  for (int index = 0; index < count; ++index) {
    const std::string& name = names[static_cast<std::size_t>(index)];
    if (wait_) wait_->SetMessage(Format(SFieldsAnalyzing, {Utf8ToWide(name), index + 1, count}));
    QTreeWidgetItem* table = NewFieldNode(fnTable, name);
    try {
      // The table is only inspected, so its transaction is rolled back. The inner block destroys
      // the data set before that happens.
      TGsTransactionPtr transaction = Database->StartTransaction();
      {
        std::unique_ptr<TGsTableDataSet> data = Database->CreateTableDataSet(name, true);
        if (!data->Active()) data->Open();
        for (int i = 0; i < data->FieldCount(); ++i) {
          const TFieldType type = data->Field(i).Def().DataType;
          if (!IsTextField(type)) continue;
          QTreeWidgetItem* field = NewFieldNode(fnField, data->Field(i).FieldName());
          // Kept for BuildTable, which writes the type into the configuration without asking the
          // database again.
          field->setData(0, kTypeRole, static_cast<int>(type));
          table->addChild(field);
        }
      }
      Database->Rollback(std::move(transaction));
    } catch (const ECancelException&) {
      // The node is not in the tree yet, so it must be freed here. The cancel then goes on to the
      // caller.
      delete table;
      throw;
    } catch (const std::exception& e) {
      // One unreadable table need not end the reading: OK skips it and goes on, Abort gives up the
      // whole tree.
      delete table;
      QMessageBox box(QMessageBox::Warning, QString(),
                      ToQString(Format(SFieldsOpenFailed, {Utf8ToWide(name), Utf8ToWide(e.what())})), QMessageBox::NoButton,
                      this);
      QPushButton* ok = box.addButton(ToQString(SOkButton), QMessageBox::AcceptRole);
      ok->setObjectName("OkButton");
      QPushButton* abort = box.addButton(ToQString(SFieldsAbortButton), QMessageBox::RejectRole);
      abort->setObjectName("AbortButton");
      ExecModal(box);
      if (box.clickedButton() == abort) {
        ClearTree();
        // Set again because ClearTree reset it. The callers go on with an empty tree, where the
        // steps that need a root return at once, and GetTables then keeps the stored
        // configuration.
        loaded_ = true;
        return;
      }
      continue;
    }
    // A table without text fields has nothing to localize.
    if (table->childCount() == 0) {
      delete table;
      continue;
    }
    root->addChild(table);
  }
  if (wait_) wait_->SetMessage(LoadResString(SFieldsUpdating));
}

void TFieldsFrame::CloseWait() {
  if (!wait_) return;
  wait_->Close();
  wait_.reset();
}

// Compares each pair of tables below the root. "Items_de" goes under "Items" with the language
// "de" if every field it has also exists by name in "Items". The field test is what separates a
// real language table from a table whose name merely ends in two letters.
void TFieldsFrame::DetectLanguageTables() {
  QTreeWidgetItem* root = Root();
  if (!root) return;
  for (QTreeWidgetItem* a : Children(root)) {
    for (QTreeWidgetItem* b : Children(root)) {
      // Both lists are copies made before anything moved; the parent tests skip tables that an
      // earlier step has already placed below another.
      if (a == b || b->parent() != root || a->parent() != root || b->childCount() == 0) continue;
      const AnsiString code = MatchLanguageSuffix(NameOf(a), NameOf(b));
      if (code.empty()) continue;
      bool namesakes = true;
      for (QTreeWidgetItem* field : Children(b)) {
        bool found = false;
        for (QTreeWidgetItem* other : Children(a)) found = found || (IsFieldKind(KindOf(other)) && NameOf(other) == NameOf(field));
        namesakes = namesakes && found;
      }
      // A table that has language tables itself is not moved, which keeps the nesting one level
      // deep.
      if (namesakes && !HasLanguageTables(b)) Place(b, a, code);
    }
  }
}

// The same search for fields inside one table: "Title_de" goes under "Title". A field that already
// holds columns is not moved, and one that was moved can no longer take any.
void TFieldsFrame::DetectLanguageColumns() {
  QTreeWidgetItem* root = Root();
  if (!root) return;
  for (QTreeWidgetItem* table : Children(root)) {
    for (QTreeWidgetItem* f : Children(table)) {
      for (QTreeWidgetItem* g : Children(table)) {
        if (f == g || g->parent() != table || f->parent() != table || KindOf(f) != fnField || KindOf(g) != fnField ||
            g->childCount() > 0)
          continue;
        const AnsiString code = MatchLanguageSuffix(NameOf(f), NameOf(g));
        // The suffix alone is weak evidence, so the code must also be in the locale table and have
        // a WinCode there.
        const TGsLocaleData* locale = code.empty() ? nullptr : FindLocaleDataOfCode(code);
        if (!locale || locale->WinCode.empty()) continue;
        Place(g, f, code);
      }
    }
  }
}

void TFieldsFrame::Analyze() {
  // The destructor closes the wait window even when reading throws or returns early.
  struct TClose {
    TFieldsFrame& Frame;
    ~TClose() { Frame.CloseWait(); }
  } close{*this};
  ReadTree();
  if (!loaded_) return;
  if (MultilingualArchitecture) {
    // Tables come first: a table placed as a language table leaves the root level and so is not
    // searched for columns of its own.
    DetectLanguageTables();
    DetectLanguageColumns();
  }
  // Applied after the detection, so the stored configuration has the last word and can undo a
  // guess.
  ApplyConfiguration();
  SortTree();
  tree_->expandAll();
  tree_->scrollToTop();
  UpdateLook();
}

void TFieldsFrame::SetTables(const TGsDatabaseTables& tables) {
  // The copy is taken before reading, so that GetTables can return it while no database is
  // connected.
  tables_.CopyFrom(tables);
  struct TClose {
    TFieldsFrame& Frame;
    ~TClose() { Frame.CloseWait(); }
  } close{*this};
  ReadTree();
  if (!loaded_) return;
  // Without a stored configuration only language columns are looked for; language tables are
  // detected by Analyze alone.
  if (tables_.Count() == 0) {
    if (MultilingualArchitecture) DetectLanguageColumns();
  } else {
    // The markings come back with the placements, so that building the
    // configuration at once gives the stored one.
    ApplyConfiguration();
  }
  SortTree();
  tree_->expandAll();
  UpdateLook();
}

// Brings the tree into the arrangement the configuration describes, matching tables and fields by
// name. What the database no longer has is skipped. The tree may already hold detected placements,
// so each method first undoes those that conflict with it.
void TFieldsFrame::ApplyConfiguration() {
  QTreeWidgetItem* root = Root();
  if (!root) return;
  for (int t = 0; t < tables_.Count(); ++t) {
    const TGsDatabaseTable& config = *tables_.GetTable(t);
    QTreeWidgetItem* table = FindTable(WideToUtf8(config.Name));
    if (!table) continue;
    // Captures the table variable by reference, so it follows the reassignment in the excluded
    // case. Direct children win over language columns of the same name.
    auto child = [&](const WideString& name) -> QTreeWidgetItem* {
      for (QTreeWidgetItem* c : Children(table))
        if (NameOf(c) == WideToUtf8(name)) return c;
      // A language column placed under another field of the table.
      for (QTreeWidgetItem* c : Children(table))
        for (QTreeWidgetItem* g : Children(c))
          if (KindOf(g) == fnLanguageColumn && NameOf(g) == WideToUtf8(name)) return g;
      return nullptr;
    };
    switch (config.Method) {
      case dmExcluded:
        // Excluded means no placement: a language table returns to the root, and an ordinary table
        // gets its language columns back as plain fields.
        if (KindOf(table) == fnLanguageTable) {
          table = UndoPlacement(table);
        } else {
          for (QTreeWidgetItem* field : Children(table))
            for (QTreeWidgetItem* column : Children(field))
              if (KindOf(column) == fnLanguageColumn) UndoPlacement(column);
        }
        break;
      case dmLocalizedColumns:
        PlaceLanguageTables(table, config);
        for (TGsDatabaseField* configured : config.Fields()) {
          QTreeWidgetItem* field = child(configured->Name);
          if (!field) continue;
          // Detection may have placed this field under another one; it must be a direct field
          // again before it can take columns.
          if (KindOf(field) == fnLanguageColumn) field = UndoPlacement(field);
          for (int c = 0; c < configured->ChildCount(); ++c) {
            const auto* sub = static_cast<const TGsDatabaseField*>(configured->GetChild(c));
            QTreeWidgetItem* column = child(sub->Name);
            if (!column || column == field) continue;
            if (KindOf(column) == fnLanguageColumn) {
              // Already in the right place, so only the language is taken from the configuration.
              if (column->parent() == field) {
                SetNodeLanguage(column, WideToUtf8(sub->Lang));
                continue;
              }
              column = UndoPlacement(column);
            }
            Place(column, field, WideToUtf8(sub->Lang));
          }
        }
        break;
      case dmLanguageTable: {
        // Language tables and language columns are not combined in this method, so detected
        // columns become fields again before the marks are set.
        for (QTreeWidgetItem* field : Children(table))
          for (QTreeWidgetItem* column : Children(field))
            if (KindOf(column) == fnLanguageColumn) UndoPlacement(column);
        PlaceLanguageTables(table, config);
        for (TGsDatabaseField* configured : config.TaggedFields()) {
          QTreeWidgetItem* field = child(configured->Name);
          // Toggling also marks the namesakes in the language tables, which were placed just
          // before. The kind test keeps a field that is already localizable from being switched
          // off.
          if (field && KindOf(field) == fnField) ToggleLocalizable(field);
        }
        break;
      }
      case dmLanguageRows:
        PlaceLanguageTables(table, config);
        if (QTreeWidgetItem* id = child(config.LangId)) SetKind(id, fnLanguageIdField);
        // Language rows mark their localizable fields just as a database copy does.
        [[fallthrough]];
      case dmDatabaseCopy:
        for (TGsDatabaseField* configured : config.TaggedFields())
          if (QTreeWidgetItem* field = child(configured->Name); field && IsFieldKind(KindOf(field)))
            SetKind(field, fnLocalizableField);
        break;
      default: break;
    }
    // The comment field applies to every method, so it is set after the switch. A language column
    // cannot become one.
    if (!config.Comment.empty())
      if (QTreeWidgetItem* comment = child(config.Comment); comment && IsFieldKind(KindOf(comment)))
        SetKind(comment, fnCommentField);
    if (KindOf(table) == fnTable || KindOf(table) == fnLanguageTable) {
      if (!config.Lang.empty() && config.Method != dmExcluded) table->setData(0, kLanguageRole, QString::fromStdU16String(config.Lang));
    }
  }
}

void TFieldsFrame::PlaceLanguageTables(QTreeWidgetItem* table, const TGsDatabaseTable& config) {
  for (int c = 0; c < config.ChildCount(); ++c) {
    // The children of a table can be fields as well as tables; the cast picks the tables.
    const auto* sub = dynamic_cast<const TGsDatabaseTable*>(config.GetChild(c));
    if (!sub) continue;
    QTreeWidgetItem* languageTable = FindTable(WideToUtf8(sub->Name));
    if (!languageTable || languageTable == table) continue;
    if (languageTable->parent() == table) {
      SetNodeLanguage(languageTable, WideToUtf8(sub->Lang));
    } else {
      // Under another table at the moment, so that placement is undone before the new one.
      if (KindOf(languageTable) == fnLanguageTable) languageTable = UndoPlacement(languageTable);
      Place(languageTable, table, WideToUtf8(sub->Lang));
    }
    for (TGsDatabaseField* configured : sub->TaggedFields())
      for (QTreeWidgetItem* field : Children(languageTable))
        if (NameOf(field) == WideToUtf8(configured->Name) && KindOf(field) == fnField) SetKind(field, fnLocalizableField);
  }
}

// Orders each level by caption, ignoring case, with items that have children after those without.
// "Title", "Name" with a column, and "city" become "city", "Title", "Name".
void TFieldsFrame::SortTree() {
  std::function<void(QTreeWidgetItem*)> sortChildren = [&](QTreeWidgetItem* item) {
    std::vector<QTreeWidgetItem*> children;
    while (item->childCount() > 0) children.push_back(item->takeChild(0));
    // All children are taken out first, because the order is made by adding them again.
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
      const bool ac = a->childCount() > 0, bc = b->childCount() > 0;
      if (ac != bc) return !ac;
      return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    for (QTreeWidgetItem* child : children) {
      item->addChild(child);
      sortChildren(child);
    }
  };
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) sortChildren(tree_->topLevelItem(i));
}

// ---- relations -------------------------------------------------------------------------

QTreeWidgetItem* TFieldsFrame::TableOf(QTreeWidgetItem* item) const {
  // The walk starts at the item itself, so a table is its own result.
  for (QTreeWidgetItem* p = item; p; p = p->parent())
    if (IsTableKind(KindOf(p))) return p;
  return nullptr;
}

// Columns hang below fields, so this looks two levels down, while HasLanguageTables and HasKind
// look at direct children only.
bool TFieldsFrame::HasLanguageColumns(QTreeWidgetItem* table) const {
  for (QTreeWidgetItem* field : Children(table))
    for (QTreeWidgetItem* column : Children(field))
      if (KindOf(column) == fnLanguageColumn) return true;
  return false;
}

bool TFieldsFrame::HasLanguageTables(QTreeWidgetItem* table) const {
  for (QTreeWidgetItem* child : Children(table))
    if (KindOf(child) == fnLanguageTable) return true;
  return false;
}

bool TFieldsFrame::HasKind(QTreeWidgetItem* table, TFieldNodeKind kind) const {
  for (QTreeWidgetItem* child : Children(table))
    if (KindOf(child) == kind) return true;
  return false;
}

// Finds the fields of the same name in the language tables below the field's table. It works only
// from the main table downwards: for a field inside a language table the list is empty.
std::vector<QTreeWidgetItem*> TFieldsFrame::Namesakes(QTreeWidgetItem* field) const {
  std::vector<QTreeWidgetItem*> list;
  QTreeWidgetItem* table = field->parent();
  if (!table || !IsTableKind(KindOf(table))) return list;
  for (QTreeWidgetItem* languageTable : Children(table)) {
    if (KindOf(languageTable) != fnLanguageTable) continue;
    for (QTreeWidgetItem* other : Children(languageTable))
      if (IsFieldKind(KindOf(other)) && NameOf(other) == NameOf(field)) list.push_back(other);
  }
  return list;
}

// Flags half-finished markings: language tables without a localizable field, a localizable field
// with neither language tables nor a language id, or a language id without a localizable field. An
// untouched table is complete.
bool TFieldsFrame::IsIncompleteTable(QTreeWidgetItem* item) const {
  if (!MultilingualArchitecture || KindOf(item) != fnTable) return false;
  const bool languageTables = HasLanguageTables(item);
  const bool localizable = HasKind(item, fnLocalizableField);
  const bool languageId = HasKind(item, fnLanguageIdField);
  return (languageTables && !localizable) || (localizable && !languageTables && !languageId) ||
         (languageId && !localizable);
}

void TFieldsFrame::UpdateLook() {
  QTreeWidgetItem* root = Root();
  if (!root) return;
  // The empty brush takes an earlier red away once the table is complete.
  for (QTreeWidgetItem* table : Children(root))
    table->setForeground(0, IsIncompleteTable(table) ? QBrush(Qt::red) : QBrush());
  std::function<void(QTreeWidgetItem*)> mark = [&](QTreeWidgetItem* item) {
    QFont font = item->font(0);
    font.setBold(KindOf(item) == fnLocalizableField);
    font.setItalic(KindOf(item) == fnLanguageIdField || KindOf(item) == fnCommentField);
    item->setFont(0, font);
    for (QTreeWidgetItem* child : Children(item)) mark(child);
  };
  mark(root);
}

void TFieldsFrame::Modified() {
  // The look comes first, so listeners of Changed see a tree that is already up to date.
  UpdateLook();
  Changed();
}

// Does not report the change; operations of the user call Modified once after all their SetKind
// calls.
void TFieldsFrame::SetKind(QTreeWidgetItem* item, TFieldNodeKind kind) {
  item->setData(0, kKindRole, static_cast<int>(kind));
  UpdateCaption(item);
}

// ---- the user's operations ---------------------------------------------------------------

TFieldMenuItems TFieldsFrame::MenuItemsFor(QTreeWidgetItem* item) const {
  TFieldMenuItems items;
  if (!item) return items;
  const TFieldNodeKind kind = KindOf(item);
  if (kind == fnLanguageColumn || kind == fnLanguageTable) {
    items.Language = items.Delete = true;
    return items;
  }
  if (!IsFieldKind(kind)) return items;
  QTreeWidgetItem* table = item->parent();
  const bool inLanguageTable = table && KindOf(table) == fnLanguageTable;
  // Plain means that no other localization method is in use in this table, so marking a field
  // cannot mix two methods.
  const bool plainTable = table && !inLanguageTable && !HasLanguageColumns(table) && !HasLanguageTables(table);
  const bool namesakes = !Namesakes(item).empty();
  // In a table with language tables a field can be marked only if one of them has a field of the
  // same name.
  items.Localizable = plainTable || namesakes;
  items.LanguageId = plainTable && MultilingualArchitecture;
  // An id or comment field keeps the entry so that it can be changed back or switched. An ordinary
  // field gets it only outside language tables, without columns and without namesakes.
  items.Comment = kind == fnCommentField || kind == fnLanguageIdField || (kind == fnLocalizableField && !namesakes) ||
                  (kind == fnField && !inLanguageTable && item->childCount() == 0 && !namesakes);
  return items;
}

// Gives the field and its namesakes in the language tables the same new kind, even where one of
// them differed before. A comment field is left alone, while a language id field becomes
// localizable.
void TFieldsFrame::ToggleLocalizable(QTreeWidgetItem* item) {
  const TFieldNodeKind kind = KindOf(item);
  if (kind == fnCommentField || !IsFieldKind(kind)) return;
  const TFieldNodeKind to = kind == fnLocalizableField ? fnField : fnLocalizableField;
  SetKind(item, to);
  for (QTreeWidgetItem* namesake : Namesakes(item)) SetKind(namesake, to);
  Modified();
}

void TFieldsFrame::ToggleLanguageId(QTreeWidgetItem* item) {
  if (!IsFieldKind(KindOf(item))) return;
  if (KindOf(item) == fnLanguageIdField) {
    SetKind(item, fnField);
  } else {
    // A table has at most one language id, since BuildTable stores a single name, so the former
    // one becomes an ordinary field.
    for (QTreeWidgetItem* sibling : Children(item->parent()))
      if (KindOf(sibling) == fnLanguageIdField) SetKind(sibling, fnField);
    SetKind(item, fnLanguageIdField);
  }
  Modified();
}

void TFieldsFrame::ToggleComment(QTreeWidgetItem* item) {
  if (!IsFieldKind(KindOf(item))) return;
  if (KindOf(item) == fnCommentField) {
    SetKind(item, fnField);
  } else {
    // Likewise a table keeps a single comment field; choosing a new one releases the old.
    for (QTreeWidgetItem* sibling : Children(item->parent()))
      if (KindOf(sibling) == fnCommentField) SetKind(sibling, fnField);
    SetKind(item, fnCommentField);
  }
  Modified();
}

// Stores the code without its script and adds it to the known languages. It reports nothing; the
// caller calls Modified when the change comes from the user.
void TFieldsFrame::SetNodeLanguage(QTreeWidgetItem* item, const AnsiString& code) {
  const AnsiString language = WithoutScript(code);
  item->setData(0, kLanguageRole, QString::fromStdString(language));
  AddLanguage(language);
  UpdateCaption(item);
}

bool TFieldsFrame::ChooseOtherLanguage(QTreeWidgetItem* item) {
  TGsLanguageCodeDialog dialog(this);
  // Languages already known are offered by the popup menu, so the dialog leaves them out.
  dialog.SetExcluded(languages_);
  if (dialog.ShowModal() != mrOk || dialog.GetCode().empty()) return false;
  SetNodeLanguage(item, dialog.GetCode());
  Modified();
  return true;
}

// Makes an item a language column or language table of the target. It neither checks the drop
// rules nor reports a change: Drop asks CanDrop first, and detection and configuration make their
// own tests. The same item is returned, only moved.
QTreeWidgetItem* TFieldsFrame::Place(QTreeWidgetItem* moved, QTreeWidgetItem* target, const AnsiString& language) {
  QTreeWidgetItem* parent = moved->parent();
  if (parent)
    parent->removeChild(moved);
  else
    tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(moved));
  const bool table = IsTableKind(KindOf(moved));
  SetKind(moved, table ? fnLanguageTable : fnLanguageColumn);
  // The target becomes the original, so a language of its own is cleared. ApplyConfiguration sets
  // a stored table language again afterwards.
  target->setData(0, kLanguageRole, QString());
  UpdateCaption(target);
  moved->setData(0, kLanguageRole, QString());
  if (!language.empty()) {
    moved->setData(0, kLanguageRole, QString::fromStdString(language));
    AddLanguage(language);
  }
  UpdateCaption(moved);
  target->addChild(moved);
  // If the main table already has localizable fields, the new language table takes over the marks
  // of the same names, so both stay in step.
  if (table && HasKind(target, fnLocalizableField)) {
    for (QTreeWidgetItem* field : Children(moved))
      if (QTreeWidgetItem* own = Find(target, NameOf(field)); own && own->parent() == target && KindOf(own) == fnLocalizableField)
        SetKind(field, fnLocalizableField);
  }
  target->setExpanded(true);
  return moved;
}

// Takes back one step, depending on the kind: a marked field becomes an ordinary one, a language
// column goes from its field up to the table, a language table goes back to the root. Other kinds
// are returned unchanged. The item stays the same object, so callers may keep using the pointer.
QTreeWidgetItem* TFieldsFrame::UndoPlacement(QTreeWidgetItem* item) {
  const TFieldNodeKind kind = KindOf(item);
  if (kind == fnLocalizableField || kind == fnLanguageIdField || kind == fnCommentField) {
    SetKind(item, fnField);
    Modified();
    return item;
  }
  if (kind != fnLanguageColumn && kind != fnLanguageTable) return item;
  QTreeWidgetItem* parent = item->parent();
  QTreeWidgetItem* newParent = kind == fnLanguageColumn ? (parent ? parent->parent() : nullptr) : Root();
  if (!parent || !newParent) return item;
  parent->removeChild(item);
  SetKind(item, kind == fnLanguageColumn ? fnField : fnTable);
  item->setData(0, kLanguageRole, QString());
  UpdateCaption(item);
  // Marks made while it was a language table do not carry over to the independent table.
  if (kind == fnLanguageTable)
    for (QTreeWidgetItem* field : Children(item))
      if (KindOf(field) != fnField && IsFieldKind(KindOf(field))) SetKind(field, fnField);
  newParent->addChild(item);
  Modified();
  return item;
}

// Without multilingual architecture nothing can be moved. The rules keep each table to one method
// and the nesting flat.
bool TFieldsFrame::CanDrop(QTreeWidgetItem* moved, QTreeWidgetItem* target) const {
  if (!MultilingualArchitecture || !moved || !target || moved == target) return false;
  const TFieldNodeKind kind = KindOf(moved);
  const TFieldNodeKind targetKind = KindOf(target);
  // A placed column can only go back, by being dropped on the table that contains it; a language
  // table likewise goes back on the database node.
  if (kind == fnLanguageColumn) return target == TableOf(moved);
  if (kind == fnLanguageTable) return targetKind == fnDatabase;
  if (kind == fnTable && targetKind == fnTable) {
    if (HasLanguageTables(moved) || HasLanguageColumns(target)) return false;
    // Fields marked without language tables mean that the table works with language rows or
    // copies, which a new language table would contradict.
    if (HasKind(target, fnLocalizableField) && !HasLanguageTables(target)) return false;
    // Each field of the moved table needs a namesake in the target, and neither side may hold
    // language columns.
    for (QTreeWidgetItem* field : Children(moved)) {
      if (field->childCount() > 0) return false;
      bool found = false;
      for (QTreeWidgetItem* other : Children(target)) {
        if (!IsFieldKind(KindOf(other)) || NameOf(other) != NameOf(field)) continue;
        if (other->childCount() > 0) return false;
        found = true;
      }
      if (!found) return false;
    }
    return true;
  }
  if (IsFieldKind(kind) && IsFieldKind(targetKind)) {
    QTreeWidgetItem* table = moved->parent();
    // Columns are formed only among fields of the same table, and never inside a language table.
    if (!table || table != target->parent() || KindOf(table) == fnLanguageTable) return false;
    if (moved->childCount() > 0 || HasLanguageTables(table)) return false;
    if (HasKind(table, fnLocalizableField) && !HasLanguageColumns(table)) return false;
    return true;
  }
  return false;
}

QTreeWidgetItem* TFieldsFrame::Drop(QTreeWidgetItem* moved, QTreeWidgetItem* target) {
  // The rules are checked again here, so a direct call cannot break them; a refused move returns
  // the item unchanged.
  if (!CanDrop(moved, target)) return moved;
  const TFieldNodeKind kind = KindOf(moved);
  QTreeWidgetItem* result =
      kind == fnLanguageColumn || kind == fnLanguageTable ? UndoPlacement(moved) : Place(moved, target, AnsiString());
  SortTree();
  Modified();
  return result;
}

// The two modes do not share markings, so a real change resets the method, language, comment and
// id of each stored table and then clears the tree.
void TFieldsFrame::SetMultilingualArchitecture(bool value) {
  if (value == MultilingualArchitecture) return;
  MultilingualArchitecture = value;
  for (int i = 0; i < tables_.Count(); ++i) {
    TGsDatabaseTable& table = *tables_.GetTable(i);
    table.Method = value ? dmExcluded : dmDatabaseCopy;
    table.Lang.clear();
    table.Comment.clear();
    table.LangId.clear();
  }
  if (QTreeWidgetItem* root = Root()) {
    std::function<void(QTreeWidgetItem*)> undo = [&](QTreeWidgetItem* item) {
      // Children are undone before their parent, and over a copied list, since undoing moves items
      // to a higher level.
      for (QTreeWidgetItem* child : Children(item)) undo(child);
      const TFieldNodeKind kind = KindOf(item);
      if (kind != fnDatabase && kind != fnTable && kind != fnField) UndoPlacement(item);
    };
    undo(root);
    SortTree();
  }
  Modified();
}

// ---- the configuration ------------------------------------------------------------------

std::unique_ptr<TGsDatabaseTable> TFieldsFrame::BuildTable(QTreeWidgetItem* node, bool subTable) const {
  auto table = std::make_unique<TGsDatabaseTable>();
  table->Name = Utf8ToWide(NameOf(node));
  const std::vector<QTreeWidgetItem*> children = Children(node);
  // The children are scanned once before any is converted, because the method depends on all of
  // them and decides which fields are written.
  bool columns = false, languageTables = false, localizable = false, languageId = false;
  for (QTreeWidgetItem* child : children) {
    if (IsFieldKind(KindOf(child)) && child->childCount() > 0) columns = true;
    if (KindOf(child) == fnLanguageTable) languageTables = true;
    if (KindOf(child) == fnLocalizableField) localizable = true;
    if (KindOf(child) == fnLanguageIdField) languageId = true;
  }
  // The first match wins: a sub-table is always a language table, then columns, then language
  // tables, then marked fields. Marks alone give language rows in multilingual mode or with an id
  // field, otherwise a database copy. Nothing marked means excluded.
  if (subTable)
    table->Method = dmLanguageTable;
  else if (columns)
    table->Method = dmLocalizedColumns;
  else if (languageTables)
    table->Method = dmLanguageTable;
  else if (localizable)
    table->Method = languageId || MultilingualArchitecture ? dmLanguageRows : dmDatabaseCopy;
  else
    table->Method = dmExcluded;
  auto newField = [](QTreeWidgetItem* item) {
    auto field = std::make_unique<TGsDatabaseField>();
    field->Name = Utf8ToWide(NameOf(item));
    field->Lang = Utf8ToWide(LanguageOf(item));
    field->Type = static_cast<std::uint8_t>(item->data(0, kTypeRole).toInt());
    return field;
  };
  for (QTreeWidgetItem* child : children) {
    const TFieldNodeKind kind = KindOf(child);
    if (kind == fnLanguageTable) {
      // Language tables are built by the same method one level down, and their language is set
      // here because BuildTable leaves it out for them.
      std::unique_ptr<TGsDatabaseTable> sub = BuildTable(child, true);
      sub->Lang = Utf8ToWide(LanguageOf(child));
      table->AddChild(std::move(sub));
      continue;
    }
    if (kind == fnLanguageIdField) table->LangId = Utf8ToWide(NameOf(child));
    if (kind == fnCommentField) table->Comment = Utf8ToWide(NameOf(child));
    if (kind == fnLocalizableField) {
      auto field = newField(child);
      field->Tagged = true;
      table->AddChild(std::move(field));
    } else if (table->Method == dmLocalizedColumns && IsFieldKind(kind)) {
      // With localized columns the ordinary fields are written too, each with its language columns
      // as children. In the other methods only marked fields are.
      auto field = newField(child);
      for (QTreeWidgetItem* column : Children(child)) field->AddChild(newField(column));
      table->AddChild(std::move(field));
    }
  }
  if (table->Method != dmExcluded && !subTable) table->Lang = Utf8ToWide(LanguageOf(node));
  return table;
}

const TGsDatabaseTables& TFieldsFrame::GetTables() {
  // Without an open database or a tree there is nothing to build from, so the stored configuration
  // is returned as it is.
  if (!Database || !Database->IsConnected() || !Root()) return tables_;
  // Rebuilding would lose the keys of the tables, so they are saved by table name and given back
  // to tables that still exist.
  std::map<WideString, WideString> keys;
  for (int i = 0; i < tables_.Count(); ++i) keys[tables_.GetTable(i)->Name] = tables_.GetTable(i)->GetKey();
  tables_.Clear();
  for (QTreeWidgetItem* node : Children(Root())) {
    if (KindOf(node) != fnTable) continue;
    std::unique_ptr<TGsDatabaseTable> table = BuildTable(node, false);
    if (auto it = keys.find(table->Name); it != keys.end()) table->SetKey(it->second);
    tables_.Add(std::move(table));
  }
  return tables_;
}

// True if at least one table is localized and every localized table is complete for its method.
// Excluded tables are passed over, so a configuration of only excluded tables is not valid.
bool TFieldsFrame::IsValid() {
  const TGsDatabaseTables& tables = GetTables();
  bool localized = false;
  for (int i = 0; i < tables.Count(); ++i) {
    const TGsDatabaseTable& table = *tables.GetTable(i);
    const bool tagged = !table.TaggedFields().empty();
    switch (table.Method) {
      case dmExcluded: continue;
      case dmLocalizedColumns:
        if (table.Fields().empty()) return false;
        break;
      case dmLanguageTable:
        if (table.ChildCount() == 0 || !tagged) return false;
        break;
      case dmLanguageRows:
        // Language rows need both an id field that tells the rows apart and a marked field.
        if (table.ChildCount() == 0 || table.LangId.empty() || !tagged) return false;
        break;
      case dmDatabaseCopy:
        if (!tagged) return false;
        break;
      default: break;
    }
    localized = true;
  }
  return localized;
}

// ---- the popup menu ----------------------------------------------------------------------

void TFieldsFrame::ShowMenu(const QPoint& pos) {
  QTreeWidgetItem* item = tree_->itemAt(pos);
  if (!item) return;
  tree_->setCurrentItem(item);
  const TFieldMenuItems items = MenuItemsFor(item);
  // One menu object is reused, so the entries of the previous item have to go first.
  menu_->clear();
  if (items.Language) {
    QMenu* languages = menu_->addMenu(ToQString(SFieldsMenuLanguage));
    // Sorted by display name, as the user sees them, with the code carried along.
    std::vector<std::pair<QString, AnsiString>> sorted;
    for (const AnsiString& code : languages_) sorted.emplace_back(QString::fromStdString(GetLocaleDisplayName(code)), code);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [name, code] : sorted) {
      QAction* action = languages->addAction(name);
      action->setCheckable(true);
      // Nodes store codes without a script, so the listed code is shortened in the same way before
      // comparing.
      action->setChecked(WithoutScript(code) == LanguageOf(item));
      // The code is copied by name because a plain capture of a structured binding is not allowed
      // before C++20.
      connect(action, &QAction::triggered, this, [this, item, code = code] {
        SetNodeLanguage(item, code);
        Modified();
      });
    }
    languages->addSeparator();
    connect(languages->addAction(ToQString(SFieldsMenuOther)), &QAction::triggered, this,
            [this, item] { ChooseOtherLanguage(item); });
  }
  if (items.Delete) connect(menu_->addAction(ToQString(SFieldsMenuDelete)), &QAction::triggered, this, [this, item] {
      UndoPlacement(item);
      SortTree();
    });
  // The three marks differ only in caption, state and operation, so the operation is passed as a
  // member pointer and called on this item.
  auto toggle = [this, item](const ResourceString& caption, bool checked, void (TFieldsFrame::*op)(QTreeWidgetItem*)) {
    QAction* action = menu_->addAction(ToQString(caption));
    action->setCheckable(true);
    action->setChecked(checked);
    connect(action, &QAction::triggered, this, [this, item, op] { (this->*op)(item); });
  };
  const TFieldNodeKind kind = KindOf(item);
  if (items.Localizable) toggle(SFieldsMenuLocalizable, kind == fnLocalizableField, &TFieldsFrame::ToggleLocalizable);
  if (items.LanguageId) toggle(SFieldsMenuLanguageId, kind == fnLanguageIdField, &TFieldsFrame::ToggleLanguageId);
  if (items.Comment) toggle(SFieldsMenuComment, kind == fnCommentField, &TFieldsFrame::ToggleComment);
  if (!menu_->isEmpty()) menu_->popup(tree_->viewport()->mapToGlobal(pos));
}

// ---- the language dialog --------------------------------------------------------------------

TGsLanguageCodeDialog::TGsLanguageCodeDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName("LanguageCodeDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(ClientArea());
  group_->setObjectName("LanguageGroup");
  auto* inner = new QVBoxLayout(group_);
  combo_ = new QComboBox(group_);
  combo_->setObjectName("Combo");
  combo_->setMaxVisibleItems(24);
  inner->addWidget(combo_);
  layout->addWidget(group_);
  layout->addStretch(1);
  // The texts are set once all widgets exist; the list is filled after that and again by
  // SetExcluded.
  TGsLanguageCodeDialog::Retranslate();
  Fill();
}

void TGsLanguageCodeDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SFieldsLanguageDialogCaption));
  SetCaption(group_, ToQString(SFieldsLanguageDialogGroup));
}

void TGsLanguageCodeDialog::SetExcluded(const std::vector<AnsiString>& codes) {
  excluded_ = codes;
  Fill();
}

// Offers each language both alone and with country, variant and script. Many rows share a
// language, so the codes are sorted and made unique before the excluded and unnamed ones are
// dropped.
void TGsLanguageCodeDialog::Fill() {
  combo_->clear();
  std::vector<AnsiString> codes;
  for (const TGsLocaleData& row : LocaleTable()) {
    codes.push_back(row.Language);
    codes.push_back(MakeLocaleCode(row.Language, row.Country, row.Variant, row.Script));
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<std::pair<QString, QString>> entries;
  for (const AnsiString& code : codes) {
    if (code.empty() || std::find(excluded_.begin(), excluded_.end(), code) != excluded_.end()) continue;
    const AnsiString name = GetLocaleDisplayName(code);
    if (!name.empty()) entries.emplace_back(QString::fromStdString(name), QString::fromStdString(code));
  }
  std::sort(entries.begin(), entries.end());
  // The name is shown and the code kept as item data, which GetCode and SetCode use.
  for (const auto& [name, code] : entries) combo_->addItem(name, code);
}

AnsiString TGsLanguageCodeDialog::GetCode() const {
  // With nothing selected the code is empty, which ChooseOtherLanguage treats like a cancel.
  return combo_->currentIndex() < 0 ? AnsiString() : combo_->currentData().toString().toStdString();
}

void TGsLanguageCodeDialog::SetCode(const AnsiString& code) {
  // An unknown or excluded code is not found, and the index -1 then clears the selection.
  combo_->setCurrentIndex(combo_->findData(QString::fromStdString(code)));
}

}  // namespace gs
