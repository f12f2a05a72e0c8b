/*
 * Edits the languages of a translation memory through two trees: the locales of the built-in
 * table, and the languages the memory holds. The dialog owns the nodes in system_ and database_,
 * while the tree items keep bare pointers to them, so a view is rebuilt with ShowTree after its
 * nodes change. A language added by command or by dragging first becomes a node in database_;
 * Commit stores the nodes whose Id is -1 and gives them their new ids. Dropping a language deletes
 * it in the memory and reads the list again.
 */
#include "memvault/language_editor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QDrag>
#include <QDropEvent>
#include <QTreeWidgetItemIterator>

#include <tuple>

#include <algorithm>
#include <functional>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/language_tables.h"
#include "foundation/scope_exit.h"
#include "memvault/tree_images.h"
#include "memvault/memvault_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

// The child keeps a bare pointer to its parent. Nodes are held by unique_ptr, so growing or
// sorting the list moves the pointers and not the nodes, and both Parent and the returned pointer
// stay good.
TTmLangNode* TTmLangNode::Add(std::unique_ptr<TTmLangNode> child) {
  child->Parent = this;
  Children.push_back(std::move(child));
  return Children.back().get();
}

// A top node shows its language name. A child shows its country, with script and variant added
// where they differ from the parent's: Serbia with a script displayed as Latin, under a parent of
// another script, reads "Serbia (Latin)". The text depends on Parent, so a node must be linked
// before it is sorted or shown.
AnsiString LangNodeText(const TTmLangNode& node) {
  if (!node.Parent) return node.LanguageName;
  AnsiString text = node.CountryName;
  if (node.Script != node.Parent->Script) text += " (" + GetScriptData(node.Script).DisplayName + ")";
  if (node.Variant != node.Parent->Variant) text += " (" + node.Variant + ")";
  return text;
}

namespace {

bool SameLangText(const AnsiString& a, const AnsiString& b) {
  return CompareTextNoCase(Utf8ToWide(a), Utf8ToWide(b)) == 0;
}

void SortLangTree(TTmLangTree& tree) {
  // Orders by the shown text without regard to case; the stable sort keeps nodes with equal texts
  // in the order they were added.
  std::stable_sort(tree.begin(), tree.end(), [](const auto& a, const auto& b) {
    return CompareTextNoCase(Utf8ToWide(LangNodeText(*a)), Utf8ToWide(LangNodeText(*b))) < 0;
  });
  for (auto& node : tree) SortLangTree(node->Children);
}

void ForEachLangNode(const TTmLangTree& tree, const std::function<void(const TTmLangNode&)>& visit) {
  for (const auto& node : tree) {
    visit(*node);
    ForEachLangNode(node->Children, visit);
  }
}

// The ids a Drop or an Info acts on: a group's locales, else the node's own.
std::vector<int> LangIdsOf(const TTmLangNode& node) {
  // The list can hold -1 for a language not stored yet; the callers skip it. A group's own Id is
  // not included.
  std::vector<int> ids;
  if (node.IsGroup())
    for (const auto& c : node.Children) ids.push_back(c->Id);
  else
    ids.push_back(node.Id);
  return ids;
}

}  // namespace

TTmEditorLangDialog::TTmEditorLangDialog(IGsTranslationMemory* tm, QWidget* parent)
    : TTmBaseDialog(parent),
      tm_(tm),
      systemView_(new TLangTreeWidget),
      databaseView_(new TLangTreeWidget),
      toolBar_(new QToolBar),
      popup_(new QMenu(this)),
      addItem_(nullptr),
      dropItem_(nullptr),
      infoBox_(new QGroupBox),
      documentsLabel_(new QLabel),
      segmentsLabel_(new QLabel),
      documentValue_(new QLabel),
      segmentValue_(new QLabel) {
  setObjectName("TmEditorLangDialog");
  RemoveOkButton();
  // The commands; Info and Commit run from code only.
  const std::pair<const char*, const char*> actions[] = {{"LangEditorAddLanguageAction", "Ctrl+A"},
                                                         {"LangEditorDropLanguageAction", "Ctrl+D"},
                                                         {"LangEditorInfoAction", ""},
                                                         {"LangEditorCommitAction", ""}};
  // The actions must exist before the tool bar, the menu and the connections below, which find
  // them by object name through Action().
  for (const auto& [name, shortcut] : actions) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  toolBar_->setObjectName("ToolBar");
  toolBar_->addAction(Action("LangEditorAddLanguageAction"));
  toolBar_->addAction(Action("LangEditorDropLanguageAction"));
  layout->addWidget(toolBar_);
  auto* top = new QHBoxLayout;
  systemView_->setObjectName("SystemFrame");
  databaseView_->setObjectName("DatabaseFrame");
  systemView_->setMinimumWidth(260);
  top->addWidget(systemView_);
  auto* right = new QVBoxLayout;
  right->addWidget(databaseView_, 1);
  infoBox_->setObjectName("DatabaseGroupBox");
  infoBox_->setMinimumHeight(52);
  auto* grid = new QGridLayout(infoBox_);
  documentValue_->setObjectName("DocumentValueLabel");
  segmentValue_->setObjectName("SegmentValueLabel");
  grid->addWidget(documentsLabel_, 0, 0);
  grid->addWidget(documentValue_, 0, 1);
  grid->addWidget(segmentsLabel_, 1, 0);
  grid->addWidget(segmentValue_, 1, 1);
  grid->setColumnMinimumWidth(0, 112);
  grid->setColumnStretch(1, 1);
  right->addWidget(infoBox_);
  top->addLayout(right, 1);
  layout->addLayout(top, 1);
  for (QTreeWidget* v : {static_cast<QTreeWidget*>(systemView_), static_cast<QTreeWidget*>(databaseView_)}) {
    v->setColumnCount(1);
    v->setParent(ClientArea());
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->header()->setStretchLastSection(true);
    // The menu is shared by both trees, so its items are switched to suit this tree before it
    // opens. The position arrives in viewport coordinates and is mapped from there.
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& at) {
      PopupMenuPopup(v);
      popup_->popup(v->viewport()->mapToGlobal(at));
    });
    connect(v, &QTreeWidget::itemClicked, this, [this, v] { TreeClick(v); });
  }
  toolBar_->setParent(ClientArea());
  infoBox_->setParent(ClientArea());
  popup_->setObjectName("PopupMenu");
  addItem_ = popup_->addAction(Action("LangEditorAddLanguageAction")->text());
  addItem_->setObjectName("AddLanguageItem");
  dropItem_ = popup_->addAction(QString());
  dropItem_->setObjectName("DropLanguageItem");
  // The menu items are actions of their own that pass the trigger on. While the command is
  // disabled, trigger() does nothing, so the menu item has no effect either.
  connect(addItem_, &QAction::triggered, Action("LangEditorAddLanguageAction"), &QAction::trigger);
  connect(dropItem_, &QAction::triggered, Action("LangEditorDropLanguageAction"), &QAction::trigger);

  connect(Action("LangEditorAddLanguageAction"), &QAction::triggered, this,
          [this] { Guarded([this] { AddLanguage(SelectedNode(systemView_)); }); });
  connect(Action("LangEditorDropLanguageAction"), &QAction::triggered, this,
          [this] { Guarded([this] { DropLanguage(SelectedNode(databaseView_)); }); });
  connect(Action("LangEditorInfoAction"), &QAction::triggered, this,
          [this] { Guarded([this] { ShowInfo(SelectedNode(databaseView_)); }); });
  connect(Action("LangEditorCommitAction"), &QAction::triggered, this, [this] {
    Guarded([this] {
      Commit();
      ShowTree(databaseView_, database_);
    });
  });
  connect(systemView_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    Action("LangEditorAddLanguageAction")->setEnabled(CanAddLanguage(NodeOf(item)));
  });
  // A move to another language refreshes the counts. ShowTree blocks the view's signals, so a
  // rebuild does not start this.
  connect(databaseView_, &QTreeWidget::currentItemChanged, this,
          [this] { Action("LangEditorInfoAction")->trigger(); });

  // Dragging a system language over to the memory's languages adds it.
  systemView_->setDragEnabled(true);
  systemView_->setDragDropMode(QAbstractItemView::DragOnly);
  systemView_->setDefaultDropAction(Qt::CopyAction);
  databaseView_->setAcceptDrops(true);
  databaseView_->setDragDropMode(QAbstractItemView::DropOnly);
  databaseView_->setDropIndicatorShown(true);
  // The same test as for the Add command: a group, or a language the memory already has, cannot be
  // dragged.
  systemView_->CanStartDrag = [this] { return CanAddLanguage(SelectedNode(systemView_)); };
  // The node travels as bytes; the source tree is noted beside them so that FromSystemTree can
  // recognise it. The QDrag made in startDrag takes ownership of the returned data.
  systemView_->MakeDragData = [this]() -> QMimeData* {
    const TTmLangNode* node = SelectedNode(systemView_);
    if (!node) return nullptr;
    std::string bytes;
    WriteLangDragNode(bytes, *node);
    auto* data = new TLangDragData;
    data->Source = systemView_;
    data->setData(QString::fromLatin1(kLangDragFormat), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return data;
  };
  // Judges the node selected in the system tree, not the dragged bytes. An empty spot under the
  // cursor gives a null target, which stands for the top level.
  databaseView_->DragOver = [this](QDropEvent* event) {
    if (!FromSystemTree(event)) return false;
    const QTreeWidgetItem* item = databaseView_->itemAt(event->position().toPoint());
    return CanDrop(SelectedNode(systemView_), NodeOf(item));
  };
  databaseView_->Drop = [this](QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kLangDragFormat))) return;
    const QByteArray bytes = event->mimeData()->data(QString::fromLatin1(kLangDragFormat));
    const TTmLangNode* target = NodeOf(databaseView_->itemAt(event->position().toPoint()));
    const bool fromSystem = FromSystemTree(event);
    // Decoding happens inside Guarded, so an Exception raised over malformed bytes ends in an
    // error message instead of leaving the event handler.
    Guarded([&] {
      DropNodes(ReadLangDragNodes(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))), target,
                fromSystem);
    });
  };
  SetDesignSize(531, 456);
  TTmEditorLangDialog::Retranslate();
  // The system languages come first: AddDatabaseLanguage consults system_ to decide whether a
  // language is shown as a group.
  LoadSystemLanguages();
  LoadDatabaseLanguages();
}

TTmEditorLangDialog::~TTmEditorLangDialog() = default;

void TTmEditorLangDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SLangEditorCaption));
  // Set after the base class has put in its own texts, so that this caption is the one that stays.
  SetCaption(CancelBtn(), ToQString(SCloseButton));
  systemView_->setHeaderLabels({ToQString(SLangSystemColumn)});
  databaseView_->setHeaderLabels({ToQString(SLangDatabaseColumn)});
  const std::tuple<const char*, const ResourceString*, const ResourceString*> captions[] = {
      {"LangEditorAddLanguageAction", &SLangAdd, &SLangAddHint},
      {"LangEditorDropLanguageAction", &SLangDrop, &SLangDropHint},
      {"LangEditorInfoAction", &SLangInfoAction, &SLangInfoHint},
      {"LangEditorCommitAction", &SLangCommitAction, &SLangCommitHint}};
  for (const auto& [name, caption, hint] : captions) {
    Action(name)->setText(ToQString(*caption));
    Action(name)->setToolTip(ToQString(*hint));
    Action(name)->setStatusTip(ToQString(*hint));
  }
  addItem_->setText(ToQString(SLangAddItem));
  dropItem_->setText(ToQString(SLangDropItem));
  SetCaption(infoBox_, ToQString(SLangInfoGroup));
  SetCaption(documentsLabel_, ToQString(SLangDocuments));
  SetCaption(segmentsLabel_, ToQString(SLangSegments));
}

// Gives null for a name that no direct child action has; the callers use the result unchecked, so
// the names must match the constructor's table.
QAction* TTmEditorLangDialog::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Runs a command so that a cancel ends it quietly and another Exception is shown to the user. The
// cancel handler stands first so that it gets its own case before the general one. Exceptions of
// other types pass through.
template <class F>
void TTmEditorLangDialog::Guarded(F f) {
  try {
    f();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
}

// Compares the whole shown text, case included, among the top nodes only. The pointer is good
// until the tree is cleared or that node is removed.
const TTmLangNode* TTmEditorLangDialog::FindTopNode(const TTmLangTree& tree, const AnsiString& text) const {
  for (const auto& node : tree)
    if (LangNodeText(*node) == text) return node.get();
  return nullptr;
}

// The first table row of a language makes its top node with the bare code, and later rows with the
// same language name become its locales. If the first row is "en" and a later one is US, the tree
// gets a node "en" with a child "en_US".
void TTmEditorLangDialog::LoadSystemLanguages() {
  system_.clear();
  for (const TGsLocaleData& r : LocaleTable()) {
    // A row without a language marks the end of the table.
    if (r.Language.empty()) break;
    auto node = std::make_unique<TTmLangNode>();
    node->Script = static_cast<std::uint8_t>(r.Script);
    node->Variant = r.VariantName;
    // FindTopNode returns a const pointer, but the node belongs to system_, which is being built
    // here, so it may be changed.
    if (auto* top = const_cast<TTmLangNode*>(FindTopNode(system_, r.LanguageName))) {
      node->CountryName = r.CountryName;
      node->Code = JoinLocaleCode(r.Language, r.Country, r.Variant, "_");
      top->Add(std::move(node));
    } else {
      node->LanguageName = r.LanguageName;
      node->Code = r.Language;
      system_.push_back(std::move(node));
    }
  }
  // A language with locales also offers its bare code, twice.
  for (auto& top : system_) {
    // A language without locales stays a single node that can be added as it is.
    if (top->Children.empty()) continue;
    // The first extra child takes the country name the table gives for the bare code, or an empty
    // one when there is no such entry. Both extras carry the top node's code, so once either is in
    // the memory CanAddLanguage refuses the other as well.
    const TGsLocaleData* first = FindLocaleData(top->Code, "", "", 0);
    for (const AnsiString& country : {first ? first->CountryName : AnsiString(), AnsiString(" (Neutral)")}) {
      auto extra = std::make_unique<TTmLangNode>();
      extra->CountryName = country;
      extra->Script = top->Script;
      extra->Variant = top->Variant;
      extra->Code = top->Code;
      top->Add(std::move(extra));
    }
  }
  SortLangTree(system_);
  ShowTree(systemView_, system_);
}

// Reads the list afresh from the memory, so nodes that were not stored disappear. Pointers into
// database_ taken before this call are no longer good afterwards.
void TTmEditorLangDialog::LoadDatabaseLanguages() {
  languages_.clear();
  database_.clear();
  if (tm_) tm_->GetLanguages(languages_, true);
  for (const auto& l : languages_) AddDatabaseLanguage(*l);
  SortLangTree(database_);
  ShowTree(databaseView_, database_);
}

// Places one language in database_ without sorting or showing it; the callers do that. Where the
// system tree groups English, "en_US" opens a group with code "en" and goes under it, and a later
// plain "en" joins as " Neutral".
void TTmEditorLangDialog::AddDatabaseLanguage(const TTmLanguageObject& l) {
  const TGsScriptIndex script = ScriptFromName(l.Script, 1);
  // Null when the table does not know the locale. Its name is then made from the code, so that
  // "xx_YY" shows as that code followed by the user-defined label in brackets.
  const TGsLocaleData* r = FindLocaleData(l.Lang, l.Country, l.Variant, script);
  const AnsiString fullCode = JoinLocaleCode(l.Lang, l.Country, l.Variant, "_");
  const AnsiString name =
      r ? r->LanguageName : WideToUtf8(Format(u"%s (%s)", {Utf8ToWide(fullCode), LoadResString(SLangUserDefined)}));
  auto node = std::make_unique<TTmLangNode>();
  node->Id = l.Id;
  node->Variant = l.Variant;
  node->Script = static_cast<std::uint8_t>(script);
  TTmLangNode* parent = nullptr;
  for (auto& top : database_)
    if (LangNodeText(*top) == name) parent = top.get();
  if (!parent) {
    const TTmLangNode* systemTop = FindTopNode(system_, name);
    // A group is opened only for a language that has locales in the system tree; others become
    // single top nodes.
    if (systemTop && !systemTop->Children.empty()) {
      auto group = std::make_unique<TTmLangNode>();
      group->LanguageName = name;
      // The group takes script and variant from the language that opened it. LangNodeText
      // therefore leaves them off for that child and shows them for siblings that differ.
      group->Script = static_cast<std::uint8_t>(script);
      group->Variant = l.Variant;
      group->Code = l.Lang;
      database_.push_back(std::move(group));
      // Fetched from the list because the move above has emptied group.
      parent = database_.back().get();
    }
  }
  if (parent) {
    if (!l.Country.empty()) {
      node->CountryName = r ? r->CountryName : l.Country;
      node->Code = fullCode;
    } else {
      node->CountryName = " Neutral";
      node->Code = l.Lang;
    }
    parent->Add(std::move(node));
  } else {
    node->LanguageName = name;
    node->CountryName = r ? r->CountryName : l.Country;
    node->Code = fullCode;
    database_.push_back(std::move(node));
  }
}

// Codes are compared without regard to case, and with single languages only. Groups are passed
// over because their code is the bare language: with just "en_US" stored, the group's "en" must
// not make the neutral "en" look taken.
bool TTmEditorLangDialog::CanAddLanguage(const TTmLangNode* node) const {
  if (!node || node->IsGroup()) return false;
  bool present = false;
  ForEachLangNode(database_, [&](const TTmLangNode& n) {
    if (!n.IsGroup() && SameLangText(n.Code, node->Code)) present = true;
  });
  return !present;
}

// The object made here serves to split the code into its parts for the new node; Commit creates
// another one to store. If storing is refused, the node remains in the tree as unstored.
void TTmEditorLangDialog::AddLanguage(const TTmLangNode* systemNode) {
  if (!tm_ || !CanAddLanguage(systemNode)) return;
  std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
  auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
  if (!language) return;
  // -1 marks a language the memory does not hold yet, and Commit selects its nodes by it.
  language->Id = -1;
  language->SetLocaleCode(systemNode->Code);
  AddDatabaseLanguage(*language);
  SortLangTree(database_);
  Commit();
  ShowTree(databaseView_, database_);
  // Set by hand, because the current item of the system tree has not changed and its signal does
  // not come.
  Action("LangEditorAddLanguageAction")->setEnabled(CanAddLanguage(systemNode));
}

void TTmEditorLangDialog::Commit() {
  if (!tm_) return;
  // The nodes are collected first and stored afterwards. The tree keeps its shape in between, so
  // the pointers hold.
  std::vector<TTmLangNode*> unstored;
  std::function<void(TTmLangTree&)> collect = [&](TTmLangTree& tree) {
    for (auto& n : tree) {
      if (!n->IsGroup() && n->Id == -1) unstored.push_back(n.get());
      collect(n->Children);
    }
  };
  collect(database_);
  for (TTmLangNode* node : unstored) {
    std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
    auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
    if (!language) continue;
    language->Id = -1;
    language->SetLocaleCode(node->Code);
    const int id = tm_->AddObject(*language);
    // A refusal (no right to insert) leaves the node unstored for the next try.
    if (id == -1) continue;
    // With a real id the node is skipped by the next Commit, and Info and Drop can act on it.
    node->Id = id;
    changed_ = true;
  }
}

// Asks once, also for a group, whose locales are then deleted one after another.
void TTmEditorLangDialog::DropLanguage(const TTmLangNode* node) {
  if (!tm_ || !node) return;
  if (!UserInterface().AskYesNo(LoadResString(SLangDropWarning), "LangEditorDropLanguageAction")) return;
  std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmLanguageObject");
  auto* language = dynamic_cast<TTmLanguageObject*>(object.get());
  if (!language) return;
  bool dropped = false;
  for (int id : LangIdsOf(*node)) {
    if (id == -1) continue;
    language->Id = id;
    // The deletion must stand before the ||. The other way round, the first success would
    // short-circuit the calls for the remaining locales.
    dropped = tm_->DeleteObject(*language, nullptr, nullptr) || dropped;
  }
  // Reloads whether or not a deletion succeeded, so the tree shows what the memory really holds.
  // The node passed in is destroyed here and must not be used below.
  LoadDatabaseLanguages();
  if (dropped) changed_ = true;
}

// Without a memory or a node the labels keep their former numbers.
void TTmEditorLangDialog::ShowInfo(const TTmLangNode* node) {
  if (!tm_ || !node) return;
  // The wait cursor goes again also when a count fails.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const TGsScopeExit restore([] { QApplication::restoreOverrideCursor(); });
  int documents = 0, segments = 0;
  for (int id : LangIdsOf(*node)) {
    if (id == -1) continue;
    // A negative count is taken as 0, so it cannot lower a group's total: 5, -1 and 3 add up to 8.
    documents += std::max(0, tm_->Count(tiDocument, "LANGID", "", {TGsValue::Integer(id)}));
    segments += std::max(0, tm_->Count(tiSegment, "LANGID", "", {TGsValue::Integer(id)}));
  }
  documentValue_->setText(QString::number(documents));
  segmentValue_->setText(QString::number(segments));
}

void TTmEditorLangDialog::ShowTree(QTreeWidget* view, const TTmLangTree& tree) {
  // The node that had the focus keeps it when it is still there.
  const TTmLangNode* current = NodeOf(view->currentItem());
  // Clearing the view and setting its current item would otherwise emit currentItemChanged, and in
  // the memory's tree that starts a count.
  const QSignalBlocker quiet(view);
  view->clear();
  QTreeWidgetItem* again = nullptr;
  std::function<void(QTreeWidgetItem*, const TTmLangTree&)> add = [&](QTreeWidgetItem* parent, const TTmLangTree& nodes) {
    for (const auto& n : nodes) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
      item->setText(0, Utf8ToQString(LangNodeText(*n)));
      // A bare pointer to a node the dialog owns; NodeOf reads it back. It is good as long as the
      // node lives, hence the rebuild after changes.
      item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(n.get())));
      item->setIcon(0, FlagOf(*n));
      // Languages that group locales stand out in blue.
      if (n->IsGroup()) item->setForeground(0, QColor(Qt::blue));
      if (n.get() == current) again = item;
      add(item, n->Children);
    }
  };
  add(nullptr, tree);
  if (again) view->setCurrentItem(again);
}

// A group asks for the flag of an empty country. A code under three characters is a bare language
// and gets its default country; otherwise the two characters after the separator are used, so
// "en_US" gives "US". This relies on a two-letter language code.
QIcon TTmEditorLangDialog::FlagOf(const TTmLangNode& node) const {
  std::string country;
  if (!node.IsGroup()) {
    if (node.Code.size() < 3)
      country = GetDefaultCountryCode(node.Code, static_cast<TGsScriptIndex>(node.Script));
    else
      country = node.Code.substr(3, 2);
  }
  return QIcon(TTmEditData::Instance().Flag(country));
}

const TTmLangNode* TTmEditorLangDialog::NodeOf(const QTreeWidgetItem* item) const {
  return item ? static_cast<const TTmLangNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* TTmEditorLangDialog::ItemOf(QTreeWidget* view, const TTmLangNode* node) const {
  for (QTreeWidgetItemIterator it(view); *it; ++it)
    if (NodeOf(*it) == node) return *it;
  return nullptr;
}

const TTmLangNode* TTmEditorLangDialog::SelectedNode(QTreeWidget* view) const {
  // The first selected node in tree order; the current one without a selection.
  QTreeWidgetItemIterator it(view, QTreeWidgetItemIterator::Selected);
  if (*it) return NodeOf(*it);
  return NodeOf(view->currentItem());
}

// Drop is enabled by a click in the memory's tree with something selected, and a click in the
// system tree disables it. Moving with the keyboard does not come through here.
void TTmEditorLangDialog::TreeClick(QTreeWidget* view) {
  Action("LangEditorDropLanguageAction")->setEnabled(view == databaseView_ && !databaseView_->selectedItems().isEmpty());
}

void TTmEditorLangDialog::PopupMenuPopup(QTreeWidget* view) {
  addItem_->setVisible(view == systemView_);
  dropItem_->setVisible(view == databaseView_);
}

bool TTmEditorLangDialog::IsSystemGroup(const AnsiString& name) const {
  const TTmLangNode* top = FindTopNode(system_, name);
  return top && !top->Children.empty();
}

// Finds the top node that has a locale with exactly this code. The bare code matches too, since
// the extra neutral children carry it.
const TTmLangNode* TTmEditorLangDialog::FindSystemGroup(const AnsiString& code) const {
  for (const auto& top : system_)
    for (const auto& child : top->Children)
      if (child->Code == code) return top.get();
  return nullptr;
}

// Accepts either the widget Qt names as the source or the tree noted in the drag data. Data of
// another type fails the cast and counts as foreign.
bool TTmEditorLangDialog::FromSystemTree(const QDropEvent* event) const {
  if (event->source() == systemView_) return true;
  const auto* data = dynamic_cast<const TLangDragData*>(event->mimeData());
  return data && data->Source == systemView_;
}

bool TTmEditorLangDialog::CanDrop(const TTmLangNode* s, const TTmLangNode* target) const {
  if (!s) return false;
  // A top node carries the language name itself, while a locale has it from its parent.
  const AnsiString language = !s->LanguageName.empty() ? s->LanguageName
                              : s->Parent                ? s->Parent->LanguageName
                                                         : AnsiString();
  bool taken = false;
  if (target) {
    // A locale goes under its own language's node, once.
    if (target->Parent || !s->Parent) return false;
    ForEachLangNode(database_, [&](const TTmLangNode& n) {
      // All four values must match, since the two bare-code children of a language share their
      // code and can differ in country name alone.
      if (n.Parent && n.CountryName == s->CountryName && n.Script == s->Script && n.Variant == s->Variant &&
          n.Code == s->Code)
        taken = true;
    });
    return !taken && target->LanguageName == language;
  }
  // At the top only a language the memory has no node of yet.
  ForEachLangNode(database_, [&](const TTmLangNode& n) {
    if (n.LanguageName == language) taken = true;
  });
  for (const auto& top : database_)
    if (LangNodeText(*top) == s->LanguageName) taken = true;
  return !taken;
}

// Links the decoded nodes into database_, under the target or at the top, then sorts, shows and
// stores them. Their Id travels in the stream, and Commit picks up those with -1.
void TTmEditorLangDialog::DropNodes(std::vector<std::unique_ptr<TTmLangNode>> nodes, const TTmLangNode* target,
                                    bool fromSystem) {
  if (target) {
    TTmLangNode* parent = nullptr;
    // Looks the target up among the top nodes, which yields a pointer that may be changed and
    // rejects a target that is not at the top.
    for (auto& top : database_)
      if (top.get() == target) parent = top.get();
    if (!parent) return;
    for (auto& n : nodes) parent->Add(std::move(n));
  } else {
    if (!fromSystem) return;
    for (auto& n : nodes) {
      n->Parent = nullptr;
      database_.push_back(std::move(n));
    }
  }
  // A locale dropped at the top goes under a node of its language.
  for (auto it = database_.begin(); it != database_.end(); ++it) {
    // Locales have no language name of their own, so a top node without one is a locale that still
    // needs a parent.
    if (!(*it)->LanguageName.empty()) continue;
    const TTmLangNode* group = fromSystem ? FindSystemGroup((*it)->Code) : nullptr;
    if (group) {
      auto top = std::make_unique<TTmLangNode>();
      top->LanguageName = group->LanguageName;
      top->CountryName = group->CountryName;
      top->Script = group->Script;
      top->Variant = group->Variant;
      top->Code = group->Code;
      // The locale is taken out before its slot is erased, or it would be destroyed along with it.
      std::unique_ptr<TTmLangNode> locale = std::move(*it);
      database_.erase(it);
      top->Add(std::move(locale));
      database_.push_back(std::move(top));
    }
    // The loop has to end here, because erase and push_back have made the iterator invalid.
    break;
  }
  SortLangTree(database_);
  ShowTree(databaseView_, database_);
  // Storing may follow the display, because the shown text does not depend on the ids that Commit
  // fills in.
  Commit();
}

// ---- the drag stream ----

const char kLangDragFormat[] = "application/x-glossant-virtual-tree-data";

namespace {

// A four-byte little-endian length in bytes, then the text without a terminator: "US" becomes 02
// 00 00 00 55 53.
void WriteDragString(ByteWriter& w, const AnsiString& text) {
  w.WriteU32LE(static_cast<std::uint32_t>(text.size()));
  w.WriteString(text);
}

AnsiString ReadDragString(ByteReader& r, const char* what) {
  const std::int32_t length = r.ReadI32LE(what);
  // A language's names and codes are short; anything longer is no node.
  constexpr std::int32_t kMaxLength = 1024;
  // The length is checked before the text is read. It is read as signed, so FF FF FF FF arrives as
  // -1 and is refused; the reported position is that of the length field, four bytes back.
  if (length < 0 || length > kMaxLength) r.Fail(r.Position() - 4, what, u"string length out of range");
  return r.ReadString(static_cast<std::size_t>(length), what);
}

}  // namespace

// The order of the fields is the format, and ReadLangDragNodes must read them in the same order. A
// node takes 21 bytes plus its texts, so "Canada" with code "fr_CA" makes 32. Parent and children
// are not written.
void WriteLangDragNode(std::string& out, const TTmLangNode& node) {
  ByteWriter w;
  w.WriteU32LE(static_cast<std::uint32_t>(node.Id));
  WriteDragString(w, node.LanguageName);
  WriteDragString(w, node.CountryName);
  w.WriteU8(node.Script);
  WriteDragString(w, node.Code);
  WriteDragString(w, node.Variant);
  out.append(reinterpret_cast<const char*>(w.Data().data()), w.Size());
}

// There is no count in front: nodes are read until the data ends, and empty data gives an empty
// list. The nodes come back unlinked; DropNodes gives them their place.
std::vector<std::unique_ptr<TTmLangNode>> ReadLangDragNodes(const std::string& data) {
  ByteReader r(ByteSpan(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), "language drag data");
  std::vector<std::unique_ptr<TTmLangNode>> nodes;
  while (!r.Eof()) {
    auto n = std::make_unique<TTmLangNode>();
    n->Id = r.ReadI32LE("Id");
    n->LanguageName = ReadDragString(r, "LanguageName");
    n->CountryName = ReadDragString(r, "CountryName");
    n->Script = r.ReadU8("Script");
    n->Code = ReadDragString(r, "Code");
    n->Variant = ReadDragString(r, "Variant");
    nodes.push_back(std::move(n));
  }
  return nodes;
}

// ---- the trees' dragging ----

void TLangTreeWidget::startDrag(Qt::DropActions) {
  // Stands in for Qt's own item dragging, which is not called. A tree without these callbacks
  // starts no drag.
  if (!CanStartDrag || !CanStartDrag() || !MakeDragData) return;
  QMimeData* data = MakeDragData();
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // Blocks until the drag ends. Copy is the sole action offered, so the source tree keeps its
  // language.
  drag->exec(Qt::CopyAction);
}

// Checks the format alone; whether the spot under the cursor will do is decided in dragMoveEvent
// as the cursor moves.
void TLangTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (DragOver && event->mimeData()->hasFormat(QString::fromLatin1(kLangDragFormat))) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TLangTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
  // The base class runs first for its scrolling and drop indicator. Its verdict on the event is
  // then replaced by that of DragOver.
  QTreeWidget::dragMoveEvent(event);
  const bool ok = DragOver && DragOver(event);
  event->setDropAction(Qt::CopyAction);
  event->setAccepted(ok);
}

void TLangTreeWidget::dropEvent(QDropEvent* event) {
  // Asks again for the position of the drop itself. The base handler is not called, so Qt inserts
  // no items of its own and the tree changes through Drop alone.
  if (!Drop || !DragOver || !DragOver(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  Drop(event);
}

}  // namespace gs
