/*
 * Offers the languages of a registry in a tree and keeps the user's choice as an ordered list.
 * FillTree builds the tree once, with one entry in entries_ behind each node; adding clones the
 * language of such an entry into languages_. Buttons, double clicks, keys and drops all end in
 * AddSelected, RemoveSelected, MoveSelected or DropListItemAt. Row i of list_ shows languages_[i],
 * so every change has to be made to both in the same order, with UpdateControls run once they
 * agree again. The dialog at the end wraps the frame, refuses OK on an empty list and hands out
 * copies of the chosen languages.
 */
#include "editor/properties/languages_frame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/properties/language_flags.h"
#include "editor/properties/properties_strings.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "project/model/rows.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Item data role that holds a tree node's index into entries_.
constexpr int kEntryRole = Qt::UserRole + 1;

// Widens text in the system code page; empty text skips the conversion, and callers test for the
// empty result to move on to their next source of a name.
WideString SystemAnsiWide(const AnsiString& text) { return text.empty() ? WideString() : AnsiToWideCP(text, kCpAcp); }

// Draws the selected languages with their flags: the item cleared, the
// flag at (2, 2) in its frame, the caption at (31, 1).
class TFlagItemDelegate : public QStyledItemDelegate {
 public:
  // flags is kept by reference and must outlive the delegate. The function maps a row to its
  // language and may return nullptr, in which case the item is drawn without a picture.
  TFlagItemDelegate(const TGsFlags& flags, std::function<const TGsProjectLanguage*(int)> language, QObject* parent)
      : QStyledItemDelegate(parent), flags_(flags), language_(std::move(language)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->setBrush(selected ? palette.highlight() : palette.base());
    painter->setPen(Qt::NoPen);
    painter->fillRect(option.rect, painter->brush());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const TGsProjectLanguage* language = language_(index.row());
    const QImage* picture =
        language ? flags_.GetFlagPicture(language->Language, language->Country, language->Script) : nullptr;
    // fill is false because the background is already painted above; the fill of DrawFlagItem
    // would also reach one pixel past the item to the right and bottom.
    DrawFlagItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), picture, false);
    painter->restore();
  }
  // The width stays Qt's own; the height is the larger of flag height + 4 and font height + 2.
  // With flags 14 high and a font 15 high that is max(18, 17) = 18. Without flags ItemHeight is 4,
  // so the font decides.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(flags_.ItemHeight(), option.fontMetrics.height() + 2));
    return size;
  }

 private:
  const TGsFlags& flags_;
  std::function<const TGsProjectLanguage*(int)> language_;
};

}  // namespace

// A registry or flags object that is passed in is kept by reference, not copied, so it must
// outlive the frame. All child widgets exist before the body runs, which FillTree, Retranslate and
// the signal handlers rely on when they call UpdateControls.
TLanguagesFrame::TLanguagesFrame(QWidget* parent, const TGsSystemLanguages* registry, const TGsFlags* flags)
    : TGsFrame(parent),
      registry_(registry ? *registry : SystemLanguages()),
      flags_(flags ? *flags : Flags()),
      treeLabel_(new QLabel(this)),
      tree_(new QTreeWidget(this)),
      listLabel_(new QLabel(this)),
      list_(new QListWidget(this)),
      addButton_(new TGsButton(this)),
      removeButton_(new TGsButton(this)),
      upButton_(new TGsButton(this)),
      downButton_(new TGsButton(this)) {
  setObjectName("LanguagesFrame");
  treeLabel_->setObjectName("SystemLanguagesLabel");
  tree_->setObjectName("SystemLanguagesView");
  listLabel_->setObjectName("LanguageLabel");
  list_->setObjectName("LanguageView");
  addButton_->setObjectName("AddLanguageButton");
  removeButton_->setObjectName("RemoveButton");
  upButton_->setObjectName("UpButton");
  downButton_->setObjectName("DownButton");
  treeLabel_->setBuddy(tree_);
  listLabel_->setBuddy(list_);
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view does not take ownership of a delegate, so list_ is also given as its parent. The row
  // is checked against languages_ because list_ can briefly have one row more than languages_, for
  // instance while InsertLanguage runs.
  list_->setItemDelegate(new TFlagItemDelegate(
      flags_,
      [this](int row) -> const TGsProjectLanguage* {
        return row >= 0 && row < LanguageCount() ? languages_[static_cast<std::size_t>(row)].get() : nullptr;
      },
      list_));
  // Lets Qt measure one item for all of them; this holds because the delegate's height depends on
  // the flags and the font, not on the language.
  list_->setUniformItemSizes(true);
  // Key presses arrive at the view itself and drag events at its viewport, so each view needs the
  // filter on both objects.
  tree_->installEventFilter(this);
  list_->installEventFilter(this);
  // Drags are handled here, not by the views' own models.
  tree_->setDragEnabled(true);
  // The views only start the drags; eventFilter answers every drag event on the viewports before
  // the views' own drop code sees it.
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  tree_->viewport()->setAcceptDrops(true);
  tree_->viewport()->installEventFilter(this);
  list_->setDragEnabled(true);
  list_->setDragDropMode(QAbstractItemView::DragDrop);
  list_->viewport()->setAcceptDrops(true);
  list_->viewport()->installEventFilter(this);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(removeButton_);
  buttons->addWidget(upButton_);
  buttons->addWidget(downButton_);
  buttons->addStretch(1);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(Spacing());
  grid->addWidget(treeLabel_, 0, 0);
  grid->addWidget(listLabel_, 0, 2);
  grid->addWidget(tree_, 1, 0);
  grid->addWidget(addButton_, 1, 1, Qt::AlignTop);
  grid->addWidget(list_, 1, 2);
  grid->addLayout(buttons, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  connect(addButton_, &QPushButton::clicked, this, [this] { AddSelected(); });
  connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveSelected(true); });
  connect(upButton_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(downButton_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(true); });
  // Must come after the child widgets are created and initialised, as it ends in UpdateControls,
  // which reads the current item of the tree and the current row of the list.
  FillTree();
  TLanguagesFrame::Retranslate();
  SetDesignSize(460, 260);
}

TLanguagesFrame::~TLanguagesFrame() = default;

// Renews captions and hints only. The language names in the tree and the list keep the text they
// were filled with.
void TLanguagesFrame::Retranslate() {
  SetCaption(treeLabel_, ToQString(SLanguagesAvailable));
  SetCaption(listLabel_, ToQString(SLanguagesSelected));
  list_->setToolTip(ToQString(SLanguagesSelectedHint));
  addButton_->setText(ToQString(SLanguagesAddButton));
  SetAccessibleName(addButton_, ToQString(SLanguagesAddHint));
  addButton_->setToolTip(ToQString(SLanguagesAddHint));
  SetCaption(removeButton_, ToQString(SLanguagesRemoveButton));
  removeButton_->setToolTip(ToQString(SLanguagesRemoveHint));
  SetCaption(upButton_, ToQString(SLanguagesUpButton));
  upButton_->setToolTip(ToQString(SLanguagesUpHint));
  SetCaption(downButton_, ToQString(SLanguagesDownButton));
  downButton_->setToolTip(ToQString(SLanguagesDownHint));
  UpdateControls();
}

// Creates one top node per registry language and, for a language with two or more locales, one
// child per locale. Each node gets an entry in entries_, which owns the language. Entries are only
// ever appended, so the index stored in a node stays valid, also after the sorting at the end.
void TLanguagesFrame::FillTree() {
  UserInterface().SetBusyCursor(true);
  tree_->setUpdatesEnabled(false);
  auto pictureOf = [this](const TGsProjectLanguage& language) {
    const int index = flags_.FlagIndex(language.Language, language.Country, language.Script);
    return index < 0 ? QIcon() : QIcon(flags_.FramedFlag(index));
  };
  // Ties an item to its language: the index is read before the push, so it is the position the
  // entry is about to take. The first item gets 0, the next 1.
  auto addEntry = [this](QTreeWidgetItem* item, std::unique_ptr<TGsProjectLanguage> language, WideString country) {
    auto entry = std::make_unique<TTreeEntry>();
    entry->Language = std::move(language);
    entry->CountryName = std::move(country);
    item->setData(0, kEntryRole, QVariant::fromValue<qulonglong>(entries_.size()));
    entries_.push_back(std::move(entry));
  };
  for (int i = 0; i < registry_.Count(); ++i) {
    const TGsSystemLanguage* l = registry_.GetLanguage(i);
    auto neutral = std::make_unique<TGsProjectLanguage>();
    neutral->AssignFromSystemLanguage(*l);
    // The top node stands for the language without a country. AddSelected recognises this neutral
    // form by its empty Country.
    neutral->Country.clear();
    // The name goes through the system code page and back, so it holds only characters that this
    // code page can represent.
    neutral->LocalizedName = SystemAnsiWide(WideToAnsiCP(l->GetDisplayName(false), kCpAcp));
    neutral->NativeName = l->NativeName.empty() ? neutral->GetDefaultNativeName() : l->NativeName;
    auto* node = new QTreeWidgetItem(tree_);
    node->setText(0, ToQString(neutral->LocalizedName));
    // With no locale or just one there is nothing to choose between, so the node gets the flag
    // itself and no children. With several, the flags stand on the children and the top node has
    // none.
    const bool single = l->Locales.Count() < 2;
    if (single) node->setIcon(0, pictureOf(*neutral));
    if (!single)
      for (int c = 0; c < l->Locales.Count(); ++c) {
        const TGsSystemLocale* locale = l->Locales.GetLocale(c);
        auto local = std::make_unique<TGsProjectLanguage>();
        local->AssignFromSystemLanguage(*l);
        local->SetCountryCode(locale->Country);
        // Zero means that the locale states no value; what AssignFromSystemLanguage and
        // SetCountryCode left in the language is then kept. The same goes for the code page below.
        if (locale->SubLanguage != 0) local->SetSubLanguageId(locale->SubLanguage);
        if (locale->GetCodePage() != 0) local->SetCodePage(locale->GetCodePage());
        // The country's name is taken from the first source that has one: the locale's own
        // localized name, its default name, the country table, and last the bare country code, so
        // the node has a caption even for a country the tables do not know.
        WideString country = locale->LocalizedName.empty() ? locale->GetDefaultLocalizedName() : locale->LocalizedName;
        if (country.empty()) country = SystemAnsiWide(GetCountryName(l->Language, locale->Country, l->Script));
        if (country.empty()) country = SystemAnsiWide(locale->Country);
        // The child shows just the country, but the language carries the full name for the list
        // and the questions: under "German" the node "Switzerland" holds "German (Switzerland)".
        local->LocalizedName = neutral->LocalizedName + u" (" + country + u")";
        local->NativeName = local->GetDefaultNativeName();
        auto* child = new QTreeWidgetItem(node);
        child->setText(0, ToQString(country));
        child->setIcon(0, pictureOf(*local));
        addEntry(child, std::move(local), country);
      }
    // Has to follow the loop over the locales: the move empties neutral, whose LocalizedName every
    // child's name is built from.
    addEntry(node, std::move(neutral), WideString());
  }
  // Sorts by the shown text, so the order of the nodes no longer matches that of entries_; the
  // stored index, not the position, leads to the entry.
  tree_->sortItems(0, Qt::AscendingOrder);
  tree_->setUpdatesEnabled(true);
  UserInterface().SetBusyCursor(false);
  UpdateControls();
}

// Returns nullptr for no item and for an index past the entries. The entry stays owned by the
// frame.
TLanguagesFrame::TTreeEntry* TLanguagesFrame::EntryOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const auto index = item->data(0, kEntryRole).toULongLong();
  return index < entries_.size() ? entries_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Walks the whole tree, each top node before its children, and returns the first node whose
// culture code is equal to the given one.
QTreeWidgetItem* TLanguagesFrame::FindTreeNode(const AnsiString& code) const {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if (const TTreeEntry* entry = EntryOf(*it); entry && GetCultureCode(*entry->Language) == code) return *it;
  return nullptr;
}

WideString TLanguagesFrame::CaptionOf(const TGsProjectLanguage& language) {
  return language.LocalizedName.empty() ? language.GetDefaultLocalizedName() : language.LocalizedName;
}

// Gives false for an index outside the list, so callers can ask about a neighbour or a missing
// selection without checking first.
bool TLanguagesFrame::IsNativeItem(int index) const {
  return index >= 0 && index < LanguageCount() && languages_[static_cast<std::size_t>(index)]->Language.empty();
}

// Stores a clone, so the caller keeps its own object and later edits to it do not reach the list.
// An index below 0 or above the count appends: with 3 languages, -1 and 7 both become 3. It calls
// neither UpdateControls nor Changed; that is left to the callers.
void TLanguagesFrame::InsertLanguage(int index, const TGsProjectLanguage& language) {
  std::unique_ptr<TGsProjectLanguage> copy = CloneAs<TGsProjectLanguage>(language);
  if (index < 0 || index > LanguageCount()) index = LanguageCount();
  list_->insertItem(index, ToQString(CaptionOf(*copy)));
  languages_.insert(languages_.begin() + index, std::move(copy));
}

// Appends without looking for duplicates and without calling Changed.
void TLanguagesFrame::AddLanguage(const TGsProjectLanguage& language) {
  InsertLanguage(-1, language);
  UpdateControls();
}

// Does nothing for a code that is already in the list. The new language gets its defaults
// completed before it is cloned into the list, so the caption is made from the completed data.
void TLanguagesFrame::AddLanguageCode(const AnsiString& code) {
  if (FindLanguage(code)) return;
  std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(code);
  language->CompleteDefaults();
  AddLanguage(*language);
}

// The result belongs to the frame and is valid until that language is removed or the list is
// cleared.
TGsProjectLanguage* TLanguagesFrame::FindLanguage(const AnsiString& code) const {
  for (const auto& language : languages_)
    if (GetCultureCode(*language) == code) return language.get();
  return nullptr;
}

// Clearing list_ may fire currentRowChanged while languages_ is still full, so the buttons are
// updated once more when both are empty.
void TLanguagesFrame::ClearLanguages() {
  list_->clear();
  languages_.clear();
  UpdateControls();
}

// Rebuilds result_ on each call. The reference stays usable, but the next call replaces its
// content, so a caller that needs the old state has to copy it.
const TGsProjectLanguages& TLanguagesFrame::GetLanguages() {
  result_.Clear();
  for (const auto& language : languages_) result_.AddCopy(*language, true);
  return result_;
}

// Replaces the whole list with copies. Neither step calls Changed, so filling the frame from a
// project differs from an edit by the user.
void TLanguagesFrame::SetLanguages(const TGsProjectLanguages& languages) {
  ClearLanguages();
  for (int i = 0; i < languages.Count(); ++i) AddLanguage(*languages.GetLanguage(i));
}

// Reordering counts as possible while the Up button is not hidden within the frame. isVisibleTo
// gives this answer even before the frame is shown, where isVisible would be false. Hiding the Up
// button therefore also turns off dragging within the list.
bool TLanguagesFrame::CanReorder() const { return upButton_->isVisibleTo(const_cast<TLanguagesFrame*>(this)); }

void TLanguagesFrame::AddSelected() {
  const TTreeEntry* selected = EntryOf(tree_->currentItem());
  if (!selected) return;
  const TGsProjectLanguage* language = selected->Language.get();
  const AnsiString code = GetCultureCode(*language);
  const bool hasCountry = !language->Country.empty();
  bool present = false;
  // One pass finds two things: whether the very same culture code is listed, and, for a country
  // form, whether the neutral form of the same language and script is. For German (Switzerland)
  // the latter is plain German.
  const TGsProjectLanguage* neutral = nullptr;
  for (const auto& item : languages_) {
    if (GetCultureCode(*item) == code) present = true;
    if (hasCountry && item->Language == language->Language && item->Script == language->Script && item->Country.empty())
      neutral = item.get();
  }
  if (!present) {
    // The neutral form is already listed, so the user is asked whether the country form should
    // join it; No leaves the list as it is.
    if (hasCountry && neutral) {
      if (!UserInterface().AskYesNo(
              Format(SLanguagesAskSublanguage, {CaptionOf(*language), CaptionOf(*neutral), selected->CountryName}),
              "LanguageVsSublanguage"))
        return;
    } else if (hasCountry) {
      // The name the tree gives the language's neutral form.
      WideString main;
      for (const auto& entry : entries_)
        if (entry->Language->Country.empty() && entry->Language->Language == language->Language &&
            entry->Language->Script == language->Script) {
          main = CaptionOf(*entry->Language);
          break;
        }
      if (main.empty()) main = SystemAnsiWide(GetLanguageName(language->Language, language->Script, ""));
      // Yes exchanges the country form for the neutral one of the tree, so German is added in
      // place of German (Switzerland). No keeps the country form that was selected.
      if (UserInterface().AskYesNo(Format(SLanguagesAskMainLanguage, {CaptionOf(*language), main}),
                                   "LanguageVsSublanguage")) {
        for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
          const TTreeEntry* entry = EntryOf(*it);
          if (entry && entry->Language->Country.empty() && entry->Language->Language == language->Language) {
            language = entry->Language.get();
            break;
          }
        }
      }
    }
    const int current = list_->currentRow();
    InsertLanguage(current < 0 ? -1 : current + 1, *language);
    list_->setCurrentRow(LanguageCount() - 1);
  }
  UpdateControls();
  Changed();
}

// Acts on the current row and does nothing without one. The question needs both ask and
// ConfirmRemove; a drop on the tree passes false, since the drag itself states the intent.
void TLanguagesFrame::RemoveSelected(bool ask) {
  const int index = list_->currentRow();
  if (index < 0 || index >= LanguageCount()) return;
  if (ask && ConfirmRemove && !UserInterface().AskYesNo(LoadResString(SLanguagesAskRemove), std::string())) return;
  // takeItem hands the item over to the caller, hence the delete. It may also fire
  // currentRowChanged while languages_ still holds the removed language; the UpdateControls below
  // works on the final state.
  delete list_->takeItem(index);
  languages_.erase(languages_.begin() + index);
  // The selection stays on the same row, or moves to the new last one. Of 3 languages, removing
  // row 0 selects row 0 again, removing row 2 selects row 1, and removing the only language leaves
  // -1.
  list_->setCurrentRow(LanguageCount() == 0 ? -1 : std::min(index, LanguageCount() - 1));
  UpdateControls();
  Changed();
}

// Moves the current language by one row; callers here pass -1 or 1. The native pseudo-language
// neither moves nor gives up its row. The swap below matches taking and reinserting the list item
// only for neighbours: with A, B, C and a delta of 2, languages_ would become C, B, A but the list
// B, C, A.
void TLanguagesFrame::MoveSelected(int delta) {
  const int index = list_->currentRow();
  const int target = index + delta;
  if (index < 0 || target < 0 || target >= LanguageCount() || IsNativeItem(index) || IsNativeItem(target)) return;
  std::swap(languages_[static_cast<std::size_t>(index)], languages_[static_cast<std::size_t>(target)]);
  QListWidgetItem* item = list_->takeItem(index);
  list_->insertItem(target, item);
  // Taking the item out moved the current row to another item, so the moved one is selected again;
  // repeated presses then carry the same language on.
  list_->setCurrentRow(target);
  UpdateControls();
}

void TLanguagesFrame::DropTreeNodeOnList() { AddSelected(); }

void TLanguagesFrame::DropListItemOnTree() { RemoveSelected(false); }

// Moves one language to the row it is dropped on; the rows between shift by one. A target outside
// the list, such as -1 for a drop on empty space, means the last row. The native pseudo-language
// cannot be moved, nor pushed out of row 0. Dropping an item on itself counts as success without a
// change.
bool TLanguagesFrame::DropListItemAt(int from, int to) {
  const int count = LanguageCount();
  if (!CanReorder() || from < 0 || from >= count || IsNativeItem(from)) return false;
  if (to < 0 || to >= count) to = count - 1;
  if (to == 0 && IsNativeItem(0)) return false;
  if (to == from) return true;
  std::unique_ptr<TGsProjectLanguage> moved = std::move(languages_[static_cast<std::size_t>(from)]);
  languages_.erase(languages_.begin() + from);
  // to is the final row, counted after the removal, so it needs no correction. With A, B, C,
  // moving 0 to 2 leaves B, C and then gives B, C, A; moving 2 to 0 gives C, A, B. The list item
  // below takes the same two steps.
  languages_.insert(languages_.begin() + to, std::move(moved));
  QListWidgetItem* item = list_->takeItem(from);
  list_->insertItem(to, item);
  list_->setCurrentRow(to);
  UpdateControls();
  return true;
}

// Also runs from selection signals in the middle of a change, when list_ and languages_ can differ
// by a row, so the row is checked against the count as well. Up stays off in row 1 below a native
// entry in row 0, as the swap would displace that entry.
void TLanguagesFrame::UpdateControls() {
  const int index = list_->currentRow();
  const int count = LanguageCount();
  addButton_->setEnabled(tree_->currentItem() != nullptr);
  removeButton_->setEnabled(index >= 0 && index < count);
  upButton_->setEnabled(index > 0 && index < count && !IsNativeItem(index) && !IsNativeItem(index - 1));
  downButton_->setEnabled(index >= 0 && index < count - 1 && !IsNativeItem(index));
}

bool TLanguagesFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == list_->viewport() || watched == tree_->viewport()) &&
      (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
    // Valid for all three types: the drag enter and drag move events of Qt derive from QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    const bool onList = watched == list_->viewport();
    QObject* source = drop->source();
    // From the tree only while it has nodes; from the list only with a
    // selected item that has a language code.
    const bool fromTree = source == tree_ && tree_->currentItem();
    const int row = list_->currentRow();
    const bool fromList = source == list_ && row >= 0 && !IsNativeItem(row);
    // The list takes nodes of the tree and, while reordering is possible, its own items; the tree
    // takes only items of the list. Drags from other widgets or programs match neither source and
    // are refused.
    const bool wanted = onList ? (fromTree || (fromList && CanReorder())) : fromList;
    if (!wanted) {
      drop->ignore();
      // The event is refused but still consumed; passed on, it would reach the view's own drop
      // handling, which could accept it.
      return true;
    }
    // Entering and moving only answer whether a drop would be taken; the lists change on the drop
    // itself. Over empty space itemAt finds no item and the row becomes -1, which DropListItemAt
    // reads as the last row.
    if (type == QEvent::Drop) {
      if (!onList)
        DropListItemOnTree();
      else if (fromTree)
        DropTreeNodeOnList();
      else
        DropListItemAt(row, list_->row(list_->itemAt(drop->position().toPoint())));
    }
    // The change is already made above. With a move action the view that started the drag would
    // remove its selected rows afterwards, and list_ would lose a row that languages_ still has.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (watched == tree_) {
      if (control && key->key() == Qt::Key_A) {
        AddSelected();
        return true;
      }
      // Qt's codes for the letter keys are the upper-case ASCII letters, so the key converts
      // directly to the letter to search for. Consuming the key keeps the view's own keyboard
      // search from running as well.
      if (!control && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        SelectTreeNodeByLetter(tree_, static_cast<char16_t>(key->key()));
        return true;
      }
    } else if (watched == list_) {
      if (key->key() == Qt::Key_Delete) {
        RemoveSelected(true);
        return true;
      }
      if (control && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
      }
      if (!control && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        SelectListBoxByLetter(list_, static_cast<char16_t>(key->key()));
        return true;
      }
    }
  }
  return TGsFrame::eventFilter(watched, event);
}

// ---- TLanguagesDialog ---------------------------------------------------------------------------

TLanguagesDialog::TLanguagesDialog(QWidget* parent, const TGsSystemLanguages* registry, const TGsFlags* flags)
    : TGsStandardDialog(parent), frame_(new TLanguagesFrame(ClientArea(), registry, flags)) {
  setObjectName("LanguagesDialog");
  frame_->setObjectName("Frame");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  SetDesignSize(560, 320);
  TLanguagesDialog::Retranslate();
}

TLanguagesDialog::~TLanguagesDialog() = default;

void TLanguagesDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SLanguagesDialogCaption));
}

void TLanguagesDialog::AddLanguage(const TLanguage& language) { frame_->AddLanguage(language); }

// Drops the copies of an earlier run, so that Get cannot return languages from before the dialog
// was shown again.
bool TLanguagesDialog::Execute() {
  result_.clear();
  return ShowModal() == mrOk;
}

int TLanguagesDialog::Count() const { return frame_->LanguageCount(); }

// Copies a language on the first request and returns the same copy afterwards, so changes in the
// frame after that are not seen until Execute clears the copies. The slots hold pointers, so a
// later resize does not move a copy already handed out. An index outside the list throws
// std::out_of_range.
const TLanguage& TLanguagesDialog::Get(int index) const {
  result_.resize(static_cast<std::size_t>(std::max(Count(), 0)));
  auto& slot = result_.at(static_cast<std::size_t>(index));
  if (!slot) {
    slot = std::make_unique<TLanguage>();
    slot->Assign(*frame_->GetLanguage(index));
  }
  return *slot;
}

// Keeps the dialog open only for OK with an empty list; Cancel closes it in either case.
void TLanguagesDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk || frame_->LanguageCount() > 0) return;
  UserInterface().ShowInformation(LoadResString(SLanguagesNoLanguage));
  canClose = false;
}

}  // namespace gs
