/*
 * Turns an XML file into a check tree with one node per distinct path, and converts between the
 * marks in that tree and key rules. LoadFile parses the file, BuildElement merges its elements
 * into nodes, and UpdatePicture then sets the icons. GetKey walks the tree into key_ through
 * AddKeys, and SetKey goes the other way through MarkFromKey, so a file has to be loaded before
 * SetKey has an effect. Tree items hold raw pointers to data owned by nodes_, and both are emptied
 * together. While updating_ is set, ItemChanged ignores the signals that the frame's own changes
 * raise.
 */
#include "editor/wizard/xml_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/properties/progress_dialog.h"
#include "editor/wizard/frames_strings.h"
#include "editor/wizard/xml_element_dialog.h"
#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"

namespace gs {

// What a tree item stands for, owned by nodes_ and reached through Data. HasValue becomes true
// once some occurrence of the path has content; it decides whether the node gets a picture and
// whether a tag with child tags may be marked.
struct TXmlFrame::TNodeData {
  WideString Name;
  bool Attribute = false;
  bool HasValue = false;
  TXmlData Data;
};

namespace {
constexpr int kNodeRole = Qt::UserRole + 7;
constexpr int kPictureRole = Qt::UserRole + 8;
}  // namespace

TXmlFrame::TXmlFrame(QWidget* parent) : TGsFrame(parent), tree_(new QTreeWidget(this)), menu_(new QMenu(this)) {
  setObjectName("XmlFrame");
  tree_->setObjectName("XmlTree");
  tree_->setHeaderHidden(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  menu_->setObjectName("PopupMenu");
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    // The clicked node becomes current first, so the selection shows which node the menu acts on.
    if (item) tree_->setCurrentItem(item);
    if (PreparePopup(item)) menu_->popup(tree_->viewport()->mapToGlobal(pos));
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ItemChanged(item); });
}

TXmlFrame::~TXmlFrame() = default;

// Gives null for a null item, which lets callers pass the result of a failed lookup or a click on
// empty space.
TXmlFrame::TNodeData* TXmlFrame::Data(QTreeWidgetItem* item) const {
  return item ? static_cast<TNodeData*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

// A null parent searches the top level. Both kind and name must match, so an attribute and a child
// element that are both called "id" keep separate nodes.
QTreeWidgetItem* TXmlFrame::FindChild(QTreeWidgetItem* parent, const WideString& name, bool attribute) const {
  const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = parent ? parent->child(i) : tree_->topLevelItem(i);
    const TNodeData* data = Data(child);
    if (data->Attribute == attribute && data->Name == name) return child;
  }
  return nullptr;
}

QTreeWidgetItem* TXmlFrame::AddNode(QTreeWidgetItem* parent, const WideString& name, bool attribute) {
  auto data = std::make_unique<TNodeData>();
  data->Name = name;
  data->Attribute = attribute;
  auto* item = new QTreeWidgetItem(
      QStringList{attribute ? QStringLiteral("%1 attribute").arg(ToQString(name)) : ToQString(name)});
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // The item gets a plain pointer. It stays valid when nodes_ grows, because the vector moves the
  // unique_ptr and not the data it owns.
  item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(data.get())));
  // Qt draws a check box only once a check state is set. The item is not in the tree yet, so none
  // of these settings raises itemChanged.
  item->setCheckState(0, Qt::Unchecked);
  nodes_.push_back(std::move(data));
  if (parent)
    parent->addChild(item);
  else
    tree_->addTopLevelItem(item);
  return item;
}

// Calls itself for child elements, with the merged node as their parent. If "list" holds three
// "item" elements, the first creates the node and the other two find it and add whatever
// attributes and children they bring.
void TXmlFrame::BuildElement(const TGsXmlTag& element, QTreeWidgetItem* parent) {
  const WideString name = element.Name.Str();
  QTreeWidgetItem* node = FindChild(parent, name, false);
  if (!node) node = AddNode(parent, name, false);
  TNodeData* data = Data(node);
  // The first occurrence with text decides the guessed type; later ones on the same path leave it
  // alone.
  if (element.HasText && !data->HasValue) {
    data->HasValue = true;
    data->Data.GuessForElement(element);
  }
  for (int i = 0; i < element.Attributes.Count(); ++i) {
    const TGsXmlAttribute& attribute = *element.Attributes.GetItem(i);
    const WideString attributeName = attribute.Name.Str();
    // This attribute names the language, which is collected below, and so gets no node of its own.
    if (attributeName == u"xml:lang") continue;
    QTreeWidgetItem* child = FindChild(node, attributeName, true);
    if (!child) child = AddNode(node, attributeName, true);
    TNodeData* childData = Data(child);
    // An empty attribute leaves HasValue unset, so a later occurrence with a value can still
    // supply the guess.
    if (!attribute.Value.View().empty() && !childData->HasValue) {
      childData->HasValue = true;
      childData->Data.GuessForAttribute(attribute);
    }
  }
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TGsXmlNodeKind kind = element.ChildKind(i);
    if (kind == xnElement || kind == xnEmptyElement) {
      BuildElement(*element.GetChild(i), node);
    } else if (kind == xnText || kind == xnCData) {
      data->HasValue = true;
    }
  }
  const WideString language = element.GetLanguage();
  if (!language.empty()) {
    // Repeated elements share the node, so the last occurrence with a language decides this mark.
    node->setCheckState(0, element.ChildCount() == 0 ? Qt::Checked : Qt::Unchecked);
    // Keeps each language once, in the order met. Child elements were handled above, so their
    // languages come before that of their parent.
    if (std::find(languages_.begin(), languages_.end(), language) == languages_.end()) languages_.push_back(language);
  }
  // Building fills the range from 95 to 100: with 50 of 200 nodes done, 50 * 5 / 200 gives 1 and
  // the bar shows 96. The wide type keeps the product from overflowing, and the check of
  // nodeCount_ avoids a division by zero.
  if (progress_ && nodeCount_ > 0) ShowProgress(95 + static_cast<int>(static_cast<long long>(++nodesDone_) * 5 / nodeCount_));
}

namespace {

// Files above this size are read with a progress window that Escape stops.
constexpr std::uintmax_t kProgressFileSize = 100000;

// Counts the element itself, its descendants and other child nodes such as text: an element
// holding one empty element and one text gives 3. BuildElement advances once per element, so its
// progress cannot pass this total.
int CountNodes(const TGsXmlTag& element) {
  int count = 1;
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TGsXmlNodeKind kind = element.ChildKind(i);
    count += kind == xnElement || kind == xnEmptyElement ? CountNodes(*element.GetChild(i)) : 1;
  }
  return count;
}

}  // namespace

void TXmlFrame::LoadFile(const std::string& fileName) {
  updating_ = true;
  // The items go before nodes_, so no item is left with a pointer to freed data.
  tree_->clear();
  nodes_.clear();
  languages_.clear();
  updating_ = false;
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return;
  UserInterface().SetBusyCursor(true);
  // Undoes the busy state on every way out below, including early returns and exceptions. It is
  // declared before the file object and so destroyed after it, which keeps progress_ alive for as
  // long as the file's callback exists.
  struct TRestore {
    TXmlFrame& Frame;
    ~TRestore() {
      Frame.progress_.reset();
      Frame.updating_ = false;
      UserInterface().SetBusyCursor(false);
    }
  } restore{*this};
  TGsXmlFile file;
  const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
  // When the size cannot be read, the file is still loaded, just without a progress window.
  if (!ec && size > kProgressFileSize) {
    progress_ = std::make_unique<TGsProgressDialog>(window());
    // No percentage equals -1, so the first report is shown even when it is 0.
    shownPercent_ = -1;
    progress_->Start(LoadResString(SXmlFrameAnalyzing), 100);
    // Reading takes the first 95 per cent, building the tree the rest.
    file.OnProgress = [this](TGsXmlFile&, int percent, bool& cancel, std::int64_t) {
      // Scales the reader's own percentage: 50 becomes 47. Showing it first lets a waiting key
      // press be handled before the cancel state is tested.
      ShowProgress(percent * 95 / 100);
      if (progress_->IsCancelled()) cancel = true;
    };
  }
  try {
    if (!file.LoadFromFile(fileName)) return;
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    // An unreadable file gives an empty tree.
    return;
  }
  if (!file.Root) return;
  nodeCount_ = CountNodes(*file.Root);
  nodesDone_ = 0;
  // The nodes join the tree as they are made, and setting their marks would otherwise report user
  // changes.
  updating_ = true;
  BuildElement(*file.Root, nullptr);
  // Pictures wait until the whole tree is built, since a later occurrence can still give a node
  // its value and type.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) UpdatePicture(*it);
  updating_ = false;
  tree_->expandAll();
  tree_->viewport()->update();
}

void TXmlFrame::ShowProgress(int percent) {
  // Only a change is shown: every report lets pending events through.
  if (!progress_ || percent == shownPercent_) return;
  shownPercent_ = percent;
  progress_->SetProgress(percent);
}

// A tag without a value is refused at its first child tag; one that holds nothing but attributes
// passes. This limits the marks set by SelectAll and MarkFromKey, while a user can still check a
// refused container, which ItemChanged handles.
bool TXmlFrame::MayBeMarked(QTreeWidgetItem* item) const {
  const TNodeData* data = Data(item);
  if (!data) return false;
  if (data->Attribute || data->HasValue) return true;
  for (int i = 0; i < item->childCount(); ++i)
    if (!Data(item->child(i))->Attribute) return false;
  return true;
}

void TXmlFrame::ItemChanged(QTreeWidgetItem* item) {
  // Also stops the unchecking below from entering this method again for each node it changes.
  if (updating_) return;
  if (item->checkState(0) != Qt::Checked) {
    Changed();
    return;
  }
  const TNodeData* data = Data(item);
  if (data && !data->Attribute && !data->HasValue) {
    // A marked container localizes everything below it.
    updating_ = true;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    while (!stack.empty()) {
      QTreeWidgetItem* child = stack.back();
      stack.pop_back();
      // Tag marks below are cleared because the container's mark covers them; attribute marks stay
      // as they are.
      if (!Data(child)->Attribute) child->setCheckState(0, Qt::Unchecked);
      for (int i = 0; i < child->childCount(); ++i) stack.push_back(child->child(i));
    }
    updating_ = false;
  }
  Changed();
}

int TXmlFrame::GetDataTypeIndex(QTreeWidgetItem* item) const {
  const TNodeData* data = Data(item);
  return data ? data->Data.GetChoiceIndex() : 0;
}

void TXmlFrame::SetDataTypeIndex(QTreeWidgetItem* item, int index) {
  if (TNodeData* data = Data(item)) {
    data->Data.SetChoiceIndex(index);
    UpdatePicture(item);
    tree_->viewport()->update();
  }
}

QString TXmlFrame::PictureOf(const QTreeWidgetItem* item) { return item->data(0, kPictureRole).toString(); }

// A new picture or icon on a node in the tree makes Qt send itemChanged, just as a check does.
// Outside updating_ this runs ItemChanged, and so Changed, after a new data type is chosen.
void TXmlFrame::UpdatePicture(QTreeWidgetItem* item) {
  const TNodeData* data = Data(item);
  QString picture;
  QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
  if (data && data->HasValue) {
    switch (data->Data.GetDataType()) {
      case xdtBinary:
        picture = QStringLiteral("Raw");
        icon = QStyle::SP_DriveHDIcon;
        break;
      case xdtImage:
        picture = QStringLiteral("Bitmap");
        icon = QStyle::SP_DesktopIcon;
        break;
      case xdtSource:
        picture = QStringLiteral("Code");
        icon = QStyle::SP_FileDialogContentsView;
        break;
      // Data types without a case of their own count as text and keep the file icon set above.
      default: picture = QStringLiteral("String"); break;
    }
  }
  item->setData(0, kPictureRole, picture);
  item->setIcon(0, picture.isEmpty() ? QIcon() : style()->standardIcon(icon));
}

// The menu is rebuilt for the given node on each call. Its actions capture the item pointer, so
// they must not be triggered after LoadFile has replaced the tree.
bool TXmlFrame::PreparePopup(QTreeWidgetItem* item) {
  menu_->clear();
  if (!item || !(item->flags() & Qt::ItemIsEnabled) || !Data(item)) return false;
  // The group makes the choices exclusive, so one check mark shows the current type.
  auto* group = new QActionGroup(menu_);
  const int current = GetDataTypeIndex(item);
  for (int i = 0; i < kXmlDataChoiceCount; ++i) {
    QAction* action = menu_->addAction(ToQString(XmlDataChoiceName(i)));
    action->setCheckable(true);
    action->setChecked(i == current);
    action->setData(i);
    group->addAction(action);
    // Qt sends triggered when an action is chosen and not from setChecked, so filling the menu
    // does not change the node.
    connect(action, &QAction::triggered, this, [this, item, i] { SetDataTypeIndex(item, i); });
  }
  menu_->addSeparator();
  connect(menu_->addAction(ToQString(SXmlMenuProperties)), &QAction::triggered, this,
          [this, item] { ShowProperties(item); });
  return true;
}

bool TXmlFrame::ShowProperties(QTreeWidgetItem* item) {
  TNodeData* data = Data(item);
  if (!data) return false;
  TXmlElementDialog dialog(this);
  dialog.SetLocalize(item->checkState(0) == Qt::Checked);
  dialog.SetData(data->Data);
  // Anything but OK leaves the node's data and mark as they were.
  if (dialog.ShowModal() != mrOk) return false;
  // The reference from GetData ends with the dialog, so the data is taken over while the dialog
  // still exists.
  data->Data.Assign(dialog.GetData());
  // With updating_ unset, marking a container here clears the tag marks below it, as a click in
  // the tree does.
  item->setCheckState(0, dialog.GetLocalize() ? Qt::Checked : Qt::Unchecked);
  UpdatePicture(item);
  tree_->viewport()->update();
  return true;
}

// Children are pushed last to first, so nodes are visited in tree order. Marks run through
// ItemChanged but clear nothing: a tag without a value passes MayBeMarked only when it has no
// child tags.
void TXmlFrame::SelectAll() {
  std::vector<QTreeWidgetItem*> stack;
  for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree_->topLevelItem(i));
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    if (MayBeMarked(item)) item->setCheckState(0, Qt::Checked);
    for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
  }
}

int TXmlFrame::MarkCount() const {
  int count = 0;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->checkState(0) == Qt::Checked) ++count;
  return count;
}

// True when the node or anything below it is marked or has a data type set. An unmarked parent is
// thus kept as the path to a marked node.
bool TXmlFrame::Matters(QTreeWidgetItem* item) const {
  if (item->checkState(0) == Qt::Checked || Data(item)->Data.HasDataType()) return true;
  for (int i = 0; i < item->childCount(); ++i)
    if (Matters(item->child(i))) return true;
  return false;
}

// Nodes that do not matter are skipped with all that lies below them. The top node writes into the
// given key itself, since that key is the root rule; other tags add a key under it. With only "b"
// marked in a/b, "a" gets Checked false and holds a key "b" with Checked true.
void TXmlFrame::AddKeys(QTreeWidgetItem* item, TXmlTagKey& current, bool top) {
  if (!Matters(item)) return;
  TNodeData* data = Data(item);
  const bool marked = item->checkState(0) == Qt::Checked;
  if (data->Attribute) {
    TXmlAttributeKey* key = current.AddAttributeKey(data->Name);
    key->SetData(data->Data);
    return;
  }
  TXmlTagKey* key = top ? &current : current.AddTagKey(data->Name);
  key->Name = data->Name;
  key->SetData(data->Data);
  key->Checked = marked;
  for (int i = 0; i < item->childCount(); ++i) AddKeys(item->child(i), *key, false);
}

// Rebuilds key_ on each call, so an earlier reference then shows the new content. An empty tree
// gives the cleared key.
const TXmlTagKey& TXmlFrame::GetKey() {
  key_.Clear();
  if (tree_->topLevelItemCount() > 0) AddKeys(tree_->topLevelItem(0), key_, true);
  return key_;
}

void TXmlFrame::MarkFromKey(QTreeWidgetItem* item, const TXmlTagKey& key) {
  TNodeData* data = Data(item);
  // A key without tag keys ends its path and counts as marked even when Checked is false. The mark
  // is provisional: the last line removes it from a container that may not carry one.
  if (key.Checked || key.TagKeyCount() == 0) item->setCheckState(0, Qt::Checked);
  data->Data.Assign(key.Data());
  item->setFlags(item->flags() | Qt::ItemIsEnabled);
  UpdatePicture(item);
  for (int i = 0; i < key.AttributeKeyCount(); ++i)
    if (QTreeWidgetItem* attribute = FindChild(item, key.GetAttributeKey(i)->Name, true))
      attribute->setCheckState(0, Qt::Checked);
  for (int i = 0; i < key.TagKeyCount(); ++i)
    if (QTreeWidgetItem* child = FindChild(item, key.GetTagKey(i)->Name, false)) MarkFromKey(child, *key.GetTagKey(i));
  if (!MayBeMarked(item)) item->setCheckState(0, Qt::Unchecked);
}

// The root node takes the root rule without a comparison of names, and nodes the key does not
// mention keep their marks. Changed is not called, because updating_ is set.
void TXmlFrame::SetKey(const TXmlTagKey& key) {
  if (tree_->topLevelItemCount() == 0) return;
  updating_ = true;
  MarkFromKey(tree_->topLevelItem(0), key);
  updating_ = false;
}

}  // namespace gs
