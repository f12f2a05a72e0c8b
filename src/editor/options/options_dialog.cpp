/*
 * Shows the options as a tree of pages beside a host area, where a page's frame is built the first
 * time its node is selected. Tree nodes carry raw pointers to page records that the dialog owns,
 * and a group's pointer names the page it opens. Options flow into a frame when it is created or
 * when they are handed over, and flow back only from frames that exist. The SDK pages differ: they
 * are built at once, can be added, renamed and deleted, and their tree order becomes the order of
 * the stored list. Callers hand over the options, run the dialog and collect the result in that
 * order.
 */
#include "editor/options/options_dialog.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/options/environment_pages.h"
#include "editor/options/options_dialog_strings.h"
#include "editor/options/platform_pages.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"

namespace gs {

namespace {

constexpr int kDataRole = Qt::UserRole + 7;

// Returns a factory rather than a frame, so BuildTree can describe a page without paying for its
// controls until CreateFrame calls it.
template <class F>
std::function<TOptionsFrame*(QWidget*)> PageOf() {
  return [](QWidget* parent) -> TOptionsFrame* { return new F(parent); };
}

// A page whose frame another part of the program registers; without one
// the page loads and saves nothing.
std::function<TOptionsFrame*(QWidget*)> OtherPartsPage(const char* name) {
  // The lookup runs when the page is first created, not when the tree is built, so a frame
  // registered in between is still found. The name is captured as a pointer and must outlive the
  // dialog, as the string literals passed in BuildTree do.
  return [name](QWidget* parent) -> TOptionsFrame* {
    if (TOptionsPageFactory registered = FindOptionsPage(name)) return registered(parent);
    auto* frame = new TOptionsFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
  };
}

std::function<TOptionsFrame*(QWidget*)> ComponentsPage(TRadPlatform platform) {
  return [platform](QWidget* parent) -> TOptionsFrame* { return new TOptionsComponentsFrame(platform, parent); };
}

std::function<TOptionsFrame*(QWidget*)> KeywordsPage(TRadPlatform platform) {
  return [platform](QWidget* parent) -> TOptionsFrame* { return new TOptionsKeywordsFrame(platform, parent); };
}

std::function<TOptionsFrame*(QWidget*)> ViewPage(TViewPageKind kind) {
  return [kind](QWidget* parent) -> TOptionsFrame* { return new TOptionsEnvironmentViewPage(kind, parent); };
}

// The kind comes as a function and is called only when the frame is created. Pages for several
// platforms share one frame class, so the object name is what tells their frames apart.
std::function<TOptionsFrame*(QWidget*)> FontsPage(TFontsPageKind (*kind)(), const char* name) {
  return [kind, name](QWidget* parent) -> TOptionsFrame* {
    auto* frame = new TOptionsFontsFrame(kind(), parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
  };
}

// The marker of the page shown, and the picture of a group.
QIcon PageShownIcon() { return QApplication::style()->standardIcon(QStyle::SP_ArrowRight); }
QIcon GroupIcon() { return QApplication::style()->standardIcon(QStyle::SP_DirIcon); }

QTreeWidgetItem* TopLevelOf(QTreeWidgetItem* node) {
  while (node && node->parent()) node = node->parent();
  return node;
}

}  // namespace

TOptionsDialog::TOptionsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("OptionsDialog"));
  auto* layout = new QHBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  tree_ = new QTreeWidget(ClientArea());
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setHeaderHidden(true);
  tree_->setFixedWidth(161);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets the dialog see the Delete key before the tree handles it.
  tree_->installEventFilter(this);
  layout->addWidget(tree_);
  pageHost_ = new QWidget(ClientArea());
  pageHost_->setObjectName(QStringLiteral("PageHost"));
  new QVBoxLayout(pageHost_);
  pageHost_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageHost_, 1);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  AddMenu = popupMenu_->addAction(QString());
  DeleteMenu = popupMenu_->addAction(QString());
  RenameMenu = popupMenu_->addAction(QString());
  SetDefaultMenu = popupMenu_->addAction(QString());
  ExportMenu = popupMenu_->addAction(QString());
  ImportMenu = popupMenu_->addAction(QString());
  connect(AddMenu, &QAction::triggered, this, [this] { AddMenuClick(); });
  connect(DeleteMenu, &QAction::triggered, this, [this] { DeleteSdkPage(false); });
  connect(RenameMenu, &QAction::triggered, this, [this] { RenameMenuClick(); });
  connect(SetDefaultMenu, &QAction::triggered, this, [this] { SetDefaultMenuClick(); });
  connect(popupMenu_, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
  connect(tree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu_->popup(tree_->viewport()->mapToGlobal(at)); });
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) { TreeViewChange(node, previous); });
  // In-place editing ends here with the new text already in the node. The signal also fires for
  // icon, font and flag changes, so the handler compares the text with the frame's SDK name and
  // goes on only when they differ. The renaming_ test keeps RenameSdkPage from being entered again
  // by its own text changes.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    if (renaming_ || !IsSdkPage(node)) return;
    TOptionsFrameData* data = DataOf(node);
    auto* frame = data && data->Frame ? dynamic_cast<TOptionsSymbianSdkFrame*>(data->Frame) : nullptr;
    if (!frame) return;
    const QString name = node->text(0);
    if (name == ToQString(frame->Sdk().Name)) return;
    RenameSdkPage(node, name);
  });

  // The tree must be filled before its width is measured, since TreeWidthNeeded reads the captions
  // of the nodes.
  BuildTree();
  // The tree is as wide as the form's design makes it, or as its widest
  // caption needs ("Delphi and C++Builder" in a larger font); the dialog
  // grows by what the tree takes beyond the design.
  const int designed = ScaleToScreen(161);
  const int tree = std::max(designed, TreeWidthNeeded());
  tree_->setFixedWidth(tree);
  SetDesignSize(754, 457);
  // Only the excess is added to the dialog, so the page area keeps its designed width. Example:
  // with a designed tree of 161 and a needed width of 190, the dialog grows by 29.
  resize(width() + tree - designed, height());
  Retranslate();
}

// Walks every node with an explicit stack, closed branches included, and keeps the widest row.
// Example: at level 2 with an indentation of 20, an icon of 16, a focus margin of 2 and a caption
// of 90, the row takes 40 + 20 + 10 + 90 = 160, before the frame and the scroll bar are added.
int TOptionsDialog::TreeWidthNeeded() const {
  const QFontMetrics metrics(tree_->font());
  // An icon size that was never set is invalid, and then the style's small icon size stands in for
  // it.
  const int icon = tree_->iconSize().isValid() ? tree_->iconSize().width()
                                               : tree_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree_);
  // Each caption stands past its level's indentation (and the branch
  // marks of the top level), its picture and the item's margins.
  const int margins = 2 * (tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 1) + 4;
  int widest = 0;
  std::vector<std::pair<const QTreeWidgetItem*, int>> stack;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) stack.emplace_back(tree_->topLevelItem(i), 1);
  while (!stack.empty()) {
    const auto [item, level] = stack.back();
    stack.pop_back();
    // A page shows a picture while it is the page shown.
    const int pictured = icon + 4;
    widest = std::max(widest, level * tree_->indentation() + pictured + margins + metrics.horizontalAdvance(item->text(0)));
    for (int i = 0; i < item->childCount(); ++i) stack.emplace_back(item->child(i), level + 1);
  }
  // Room for the scroll bar a tree opened further down shows.
  return widest + 2 * tree_->frameWidth() + tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
}

TOptionsDialog::~TOptionsDialog() = default;

void TOptionsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SOptionsCaption));
  AddMenu->setText(ToQString(SOptionsAddMenu));
  DeleteMenu->setText(ToQString(SOptionsDeleteMenu));
  RenameMenu->setText(ToQString(SOptionsRenameMenu));
  SetDefaultMenu->setText(ToQString(SOptionsSetDefaultMenu));
  ExportMenu->setText(ToQString(SOptionsExportMenu));
  ImportMenu->setText(ToQString(SOptionsImportMenu));
  ExportMenu->setVisible(false);
  ImportMenu->setVisible(false);
}

QTreeWidgetItem* TOptionsDialog::AddGroup(const ResourceString& caption, QTreeWidgetItem* parent) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  node->setText(0, ToQString(caption));
  node->setIcon(0, GroupIcon());
  return node;
}

// The record is owned by pages_ through a unique_ptr, so its address stays the same when the
// vector grows and the raw pointers in the nodes remain usable. A node must drop its pointer
// before its record is erased, as DeleteSdkPage does.
TOptionsFrameData* TOptionsDialog::AddPage(QTreeWidgetItem* parent, const QString& caption, bool createNow,
                                           bool numbered, std::function<TOptionsFrame*(QWidget*)> frameClass) {
  auto data = std::make_unique<TOptionsFrameData>();
  data->Parent = parent;
  data->Numbered = numbered;
  data->FrameClass = std::move(frameClass);
  auto* node = new QTreeWidgetItem(parent);
  node->setText(0, caption);
  data->Node = node;
  TOptionsFrameData* raw = data.get();
  node->setData(0, kDataRole, QVariant::fromValue(static_cast<void*>(raw)));
  // A group refers to its first page.
  for (QTreeWidgetItem* up = parent; up && !DataOf(up); up = up->parent())
    up->setData(0, kDataRole, QVariant::fromValue(static_cast<void*>(raw)));
  pages_.push_back(std::move(data));
  if (createNow) CreateFrame(*raw);
  return raw;
}

// No frame is built here, as each page passes false for createNow. The order of the calls is the
// order in the tree, and the first page added under a group is the one the group opens at first.
// The SDK group gets no page here, so it and its parent refer to none until an SDK is added.
void TOptionsDialog::BuildTree() {
  QTreeWidgetItem* g = AddGroup(SOptionsGroupEnvironment, nullptr);
  AddPage(g, ToQString(SOptionsPageSettings), false, false, PageOf<TOptionsEnvironmentSettingsFrame>());
  AddPage(g, ToQString(SOptionsPageStyleSheets), false, false, PageOf<TOptionsEnvironmentStyleSheetsFrame>());
  AddPage(g, ToQString(SOptionsPageDefaultLanguages), false, false, PageOf<TOptionsEnvironmentLanguagesFrame>());
  AddPage(g, ToQString(SOptionsPageTranslation), false, false, PageOf<TOptionsEnvironmentTranslationStatusFrame>());
  AddPage(g, ToQString(SOptionsPageGraph), false, false, PageOf<TOptionsEnvironmentGraphFrame>());
  AddPage(g, ToQString(SOptionsPageTree), false, false, ViewPage(vpTree));
  AddPage(g, ToQString(SOptionsPageGrid), false, false, PageOf<TOptionsEnvironmentGridPage>());
  AddPage(g, ToQString(SOptionsPageLog), false, false, PageOf<TOptionsEnvironmentTaskPage>());
  AddPage(g, ToQString(SOptionsPageValidate), false, false, ViewPage(vpValidate));
  AddPage(g, ToQString(SOptionsPageStatistics), false, false, ViewPage(vpStatus));
  AddPage(g, ToQString(SOptionsPageNodeInfo), false, false, ViewPage(vpNode));
  g = AddGroup(SOptionsGroupNet, nullptr);
  AddPage(g, ToQString(SOptionsPageOptions), false, false, PageOf<TOptionsNetOptionsFrame>());
  AddPage(g, ToQString(SOptionsPageComponents), false, false, ComponentsPage(rpNet));
  AddPage(g, ToQString(SOptionsPageKeywords), false, false, KeywordsPage(rpNet));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(NetFontsKind, "OptionsNetFontsFrame"));
  AddPage(g, ToQString(SOptionsPageTools), false, false, PageOf<TOptionsNetToolsFrame>());
  g = AddGroup(SOptionsGroupDatabase, nullptr);
  AddPage(g, ToQString(SOptionsPageSettings), false, false, PageOf<TOptionsDatabaseFrame>());
  g = AddGroup(SOptionsGroupVcl, nullptr);
  AddPage(g, ToQString(SOptionsPageOptions), false, false, PageOf<TOptionsVclOptionsFrame>());
  AddPage(g, ToQString(SOptionsPageComponents), false, false, ComponentsPage(rpVcl));
  AddPage(g, ToQString(SOptionsPageKeywords), false, false, KeywordsPage(rpVcl));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(VclFontsKind, "OptionsVclFontsFrame"));
  AddPage(g, ToQString(SOptionsPageNetFonts), false, false, FontsPage(NetVclFontsKind, "OptionsNetVclFontsFrame"));
  g = AddGroup(SOptionsGroupJava, nullptr);
  AddPage(g, ToQString(SOptionsPageJ2me), false, false, OtherPartsPage("OptionsJ2MeFrame"));
  AddPage(g, ToQString(SOptionsPageJ2se), false, false, OtherPartsPage("OptionsJavaFrame"));
  g = AddGroup(SOptionsGroupPalm, nullptr);
  AddPage(g, ToQString(SOptionsPageEmulator), false, false, OtherPartsPage("OptionsPalmEmulatorFrame"));
  AddPage(g, ToQString(SOptionsPageSimulator), false, false, OtherPartsPage("OptionsPalmSimulatorFrame"));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(PalmFontsKind, "OptionsPalmFontsFrame"));
  g = AddGroup(SOptionsGroupSymbian, nullptr);
  sdksNode_ = AddGroup(SOptionsGroupSdks, g);
  g = AddGroup(SOptionsGroupVb, nullptr);
  AddPage(g, ToQString(SOptionsPageComponents), false, false, ComponentsPage(rpVb));
  AddPage(g, ToQString(SOptionsPageKeywords), false, false, KeywordsPage(rpVb));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(VbFontsKind, "OptionsVbFontsFrame"));
  AddPage(g, ToQString(SOptionsPageTools), false, false, PageOf<TOptionsVbToolsFrame>());
  g = AddGroup(SOptionsGroupWindows, nullptr);
  AddPage(g, ToQString(SOptionsPageComponents), false, false, ComponentsPage(rpWindows));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(WindowsFontsKind, "OptionsWindowsFontsFrame"));
  g = AddGroup(SOptionsGroupXliff, nullptr);
  AddPage(g, ToQString(SOptionsPageComponents), false, false, ComponentsPage(rpXliff));
  AddPage(g, ToQString(SOptionsPageFonts), false, false, FontsPage(XliffFontsKind, "OptionsXliffFontsFrame"));
}

// A node without stored data gives an empty variant and thus a null pointer, which callers read as
// a group that has no page yet.
TOptionsFrameData* TOptionsDialog::DataOf(QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  return static_cast<TOptionsFrameData*>(node->data(0, kDataRole).value<void*>());
}

// Goes down one level for each caption, taking the first child whose text matches exactly. A
// caption without a match gives null, and so does an empty path.
QTreeWidgetItem* TOptionsDialog::FindNode(const std::vector<QString>& path) const {
  QTreeWidgetItem* found = nullptr;
  for (const QString& caption : path) {
    QTreeWidgetItem* next = nullptr;
    const int count = found ? found->childCount() : tree_->topLevelItemCount();
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* child = found ? found->child(i) : tree_->topLevelItem(i);
      if (child->text(0) == caption) next = child;
    }
    if (!next) return nullptr;
    found = next;
  }
  return found;
}

// The data test isn't enough by itself, because the SDK group also carries the pointer of one of
// its pages; the parent decides.
bool TOptionsDialog::IsSdkPage(QTreeWidgetItem* node) const {
  return node && node->parent() == sdksNode_ && DataOf(node);
}

std::vector<TOptionsFrameData*> TOptionsDialog::SdkPages() const {
  std::vector<TOptionsFrameData*> list;
  for (int i = 0; i < sdksNode_->childCount(); ++i) list.push_back(DataOf(sdksNode_->child(i)));
  return list;
}

// Builds the frame once; later calls return at once. The order matters: the name and Tag come
// first, then OnCreated may override them, and only then are the options loaded, so an SDK page
// already knows its index when it loads. Before SetOptions has been called there is nothing to
// load, and SetOptions catches up through created_.
void TOptionsDialog::CreateFrame(TOptionsFrameData& data) {
  if (data.Frame) return;
  UserInterface().SetBusyCursor(true);
  TOptionsFrame* frame = data.FrameClass(pageHost_);
  if (data.Numbered) {
    // The smallest number no sibling's frame carries after the same name.
    const QString base = frame->objectName();
    // Example: with siblings named base0 and base2 the new frame becomes base1. Siblings whose
    // frame isn't built yet hold no number.
    int n = 0;
    for (bool used = true; used; ) {
      used = false;
      for (int i = 0; i < data.Parent->childCount() && !used; ++i) {
        TOptionsFrameData* sibling = DataOf(data.Parent->child(i));
        if (sibling && sibling != &data && sibling->Frame &&
            sibling->Frame->objectName() == base + QString::number(n))
          used = true;
      }
      if (used) ++n;
    }
    frame->setObjectName(base + QString::number(n));
    data.Index = n;
  }
  frame->Tag = data.Index;
  frame->hide();
  pageHost_->layout()->addWidget(frame);
  data.Frame = frame;
  if (data.OnCreated) data.OnCreated(*frame);
  if (options_) {
    frame->LoadOptions(*options_);
    frame->RefreshPage();
  }
  // Only pages in this list are saved by GetOptions, so a page that was never opened leaves its
  // options untouched.
  created_.push_back(&data);
  UserInterface().SetBusyCursor(false);
}

// The new frame is created before the old one is hidden, and current_ changes before the help
// keyword is updated, because GetHelpTopic reads the caption of the current page.
void TOptionsDialog::ShowPage(TOptionsFrameData& data) {
  if (current_ == &data) return;
  CreateFrame(data);
  if (current_ && current_->Frame) current_->Frame->hide();
  current_ = &data;
  data.Frame->show();
  UpdateHelpKeyword();
}

// Reacts to a new current node in a fixed order: show the page, move the marker, point the parent
// groups at the page, then open the branches. The opening step finds its nodes by comparing their
// pointers with this page, so it depends on the pointers being up to date. A node without a page,
// such as an empty SDK group, ends the work early and leaves the former page on view.
void TOptionsDialog::TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous) {
  // Leaving a group closes it.
  if (previous && node && TopLevelOf(previous) != TopLevelOf(node)) TopLevelOf(previous)->setExpanded(false);
  TOptionsFrameData* data = DataOf(node);
  if (!data) return;
  ShowPage(*data);
  // The marker goes to the leaves of the page shown in this group.
  std::vector<QTreeWidgetItem*> stack{TopLevelOf(node)};
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    if (item->childCount() == 0) item->setIcon(0, QIcon());
  }
  // The search starts at the selected node, so choosing a page marks that page, and choosing a
  // group marks the one leaf below it that carries the group's page.
  stack = {node};
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    if (item->childCount() == 0 && DataOf(item) == data) item->setIcon(0, PageShownIcon());
  }
  // Selecting a group later shows the page last shown in it.
  for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
    up->setData(0, kDataRole, QVariant::fromValue(static_cast<void*>(data)));
  if (node->isExpanded() && !node->parent()) {
    node->setExpanded(false);
  } else if (!node->isExpanded() && node->childCount() > 0) {
    // Every node that leads to the page opens, so the page's leaf shows.
    std::vector<QTreeWidgetItem*> all;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) all.push_back(tree_->topLevelItem(i));
    while (!all.empty()) {
      QTreeWidgetItem* item = all.back();
      all.pop_back();
      for (int i = 0; i < item->childCount(); ++i) all.push_back(item->child(i));
      if (item->childCount() > 0 && DataOf(item) == data) item->setExpanded(true);
    }
  }
  for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
  UpdateSdkLooks();
  UpdateControls();
}

// The frame is created right away, unlike those of other pages, because GetOptions empties the SDK
// list and refills it from existing frames; an SDK without a frame would be lost. OnCreated puts
// the list index into Tag in place of the number CreateFrame gave it, so the frame loads the right
// entry.
TOptionsFrameData* TOptionsDialog::AddSdkPage(const WideString& name, int index) {
  TOptionsFrameData* data = AddPage(sdksNode_, ToQString(name), false, true, PageOf<TOptionsSymbianSdkFrame>());
  data->OnCreated = [index](TOptionsFrame& frame) { frame.Tag = index; };
  CreateFrame(*data);
  data->Index = index;
  data->Node->setFlags(data->Node->flags() | Qt::ItemIsEditable);
  return data;
}

// Keeps a pointer to the options, not a copy, because pages opened later load from it; the object
// must live as long as the dialog is in use.
void TOptionsDialog::SetOptions(TOptions& options) {
  options_ = &options;
  TSymbianSdks& sdks = options.Symbian.Sdks;
  const int defaultIndex = sdks.DefaultIndex;
  for (int i = 0; i < sdks.Count(); ++i) {
    TOptionsFrameData* page = AddSdkPage(sdks.GetSdk(i)->Name, i);
    // The first SDK page gets the marker because the SDK group refers to the first page added
    // under it.
    if (i == 0) page->Node->setIcon(0, PageShownIcon());
    if (i == defaultIndex) defaultSdk_ = page;
  }
  // Covers the frames built before the options were known as well as the SDK pages just added.
  for (TOptionsFrameData* page : created_) {
    page->Frame->LoadOptions(options);
    page->Frame->RefreshPage();
  }
  UpdateSdkLooks();
}

// The list is emptied first and each SDK frame is renumbered by its position before any page
// saves, so deletions leave no gaps. Example: with SDKs A, B and C, C being the default, deleting
// A makes B write at 0 and C at 1, and the default index becomes 1.
void TOptionsDialog::GetOptions(TOptions& options) {
  TSymbianSdks& sdks = options.Symbian.Sdks;
  sdks.Clear();
  // The SDK pages write at their place in the tree.
  const std::vector<TOptionsFrameData*> sdkPages = SdkPages();
  int defaultPosition = -1;
  for (size_t i = 0; i < sdkPages.size(); ++i) {
    if (sdkPages[i]->Frame) sdkPages[i]->Frame->Tag = static_cast<int>(i);
    if (sdkPages[i] == defaultSdk_) defaultPosition = static_cast<int>(i);
  }
  for (TOptionsFrameData* page : created_) page->Frame->SaveOptions(options);
  // Set after the pages have saved, so the position found in the tree has the last word.
  if (defaultPosition >= 0)
    sdks.DefaultIndex = defaultPosition;
  else if (sdkPages.empty())
    sdks.DefaultIndex = 0;
}

// A page with an empty caption falls back to the topic of the base dialog.
std::string TOptionsDialog::GetHelpTopic() const {
  if (current_ && current_->Frame) {
    const std::string caption = current_->Frame->GetCaption();
    if (!caption.empty()) return caption;
  }
  return TGsDefaultDialog::GetHelpTopic();
}

// Resets just the page on view; the others keep their settings.
void TOptionsDialog::SetDefaults() {
  if (current_ && current_->Frame) current_->Frame->SetDefaults();
}

// Asks the pages only when closing with OK; any other result closes without checks. The first page
// that refuses stops the search, so the user deals with one problem at a time.
void TOptionsDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  // Every created page, in tree order.
  std::vector<QTreeWidgetItem*> stack;
  // Nodes are pushed last to first, so that the stack hands them out from top to bottom.
  for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree_->topLevelItem(i));
  while (!stack.empty()) {
    QTreeWidgetItem* node = stack.back();
    stack.pop_back();
    for (int i = node->childCount() - 1; i >= 0; --i) stack.push_back(node->child(i));
    TOptionsFrameData* data = DataOf(node);
    // Comparing the record's own node keeps a group that merely refers to a page from asking that
    // page a second time. Pages without a frame were never opened and are skipped.
    if (node->childCount() == 0 && data && data->Node == node && data->Frame && !data->Frame->CanLeave(node)) {
      canClose = false;
      return;
    }
  }
}

void TOptionsDialog::PopupMenuPopup() {
  QTreeWidgetItem* node = tree_->currentItem();
  const bool sdkPage = IsSdkPage(node);
  AddMenu->setVisible(node && (node == sdksNode_ || sdkPage));
  DeleteMenu->setVisible(sdkPage);
  RenameMenu->setVisible(sdkPage);
  SetDefaultMenu->setVisible(sdkPage);
  ExportMenu->setVisible(false);
  ImportMenu->setVisible(false);
}

// The order of steps matters: OnCreated has to be set before the node becomes current, because
// that selection runs TreeViewChange, which creates the frame and calls it.
void TOptionsDialog::AddMenuClick() {
  const QString base = ToQString(SOptionsUnknownSdk);
  QString name = base;
  // Tries the plain name first, then appends 1, 2 and so on until no SDK has it, ignoring case. If
  // the plain name and the one ending in 1 are taken, the result ends in 2.
  for (int n = 1;; ++n) {
    bool used = false;
    for (int i = 0; i < sdksNode_->childCount() && !used; ++i)
      used = sdksNode_->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0;
    if (!used) break;
    name = base + QString::number(n);
  }
  TOptionsFrameData* data = AddPage(sdksNode_, name, false, true, PageOf<TOptionsSymbianSdkFrame>());
  data->Node->setFlags(data->Node->flags() | Qt::ItemIsEditable);
  data->OnCreated = [name](TOptionsFrame& frame) {
    auto& sdk = static_cast<TOptionsSymbianSdkFrame&>(frame);
    sdk.StartsEmpty = true;
    sdk.SetSdkName(FromQString(name));
  };
  // The first SDK of an empty list becomes the default, so a list with SDKs gains one without the
  // user choosing it.
  if (!defaultSdk_) defaultSdk_ = data;
  sdksNode_->setExpanded(true);
  tree_->setCurrentItem(data->Node);
  UpdateSdkLooks();
}

// Removes the current SDK page in an order that leaves no pointer behind: groups, created_,
// current_ and defaultSdk_ let go first, then the node, the frame and finally the record go. The
// record must go last because the frame is reached through it. The key asks for confirmation, the
// menu command doesn't.
void TOptionsDialog::DeleteSdkPage(bool ask) {
  QTreeWidgetItem* node = tree_->currentItem();
  if (!IsSdkPage(node)) return;
  if (ask && !UserInterface().AskYesNo(LoadResString(SOptionsDeleteSdkQuestion), GetHelpTopic())) return;
  TOptionsFrameData* data = DataOf(node);
  const int at = sdksNode_->indexOfChild(node);
  // Groups that referred to the page lose it.
  for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
    if (DataOf(up) == data) up->setData(0, kDataRole, QVariant());
  std::erase(created_, data);
  const bool wasDefault = defaultSdk_ == data;
  if (current_ == data) current_ = nullptr;
  if (wasDefault) defaultSdk_ = nullptr;
  {
    // Deleting the current node makes the tree choose another one; with signals on, TreeViewChange
    // would run in the middle of the removal.
    const QSignalBlocker block(tree_);
    delete node;
  }
  delete data->Frame;
  std::erase_if(pages_, [data](const std::unique_ptr<TOptionsFrameData>& p) { return p.get() == data; });
  if (wasDefault && sdksNode_->childCount() > 0) defaultSdk_ = DataOf(sdksNode_->child(0));
  if (sdksNode_->childCount() > 0) {
    // The page that moves into the gap is selected, or the last one when the end was removed. Of
    // three pages, deleting position 1 selects position 1 again, while deleting position 2 also
    // selects 1.
    const int next = at < sdksNode_->childCount() ? at : sdksNode_->childCount() - 1;
    tree_->setCurrentItem(sdksNode_->child(next));
    // Called directly because the tree may have made this node current while its signals were
    // blocked, and then setCurrentItem reports no change. If it did report one, the second call
    // finds the page already shown.
    TreeViewChange(sdksNode_->child(next), nullptr);
  } else {
    tree_->setCurrentItem(sdksNode_);
  }
  UpdateSdkLooks();
}

void TOptionsDialog::RenameMenuClick() {
  QTreeWidgetItem* node = tree_->currentItem();
  if (IsSdkPage(node)) tree_->editItem(node, 0);
}

// Serves both in-place edits, where the node already shows the new text, and direct calls. Names
// are compared without case but not with the node itself, so changing only the case of a name is
// allowed. When another SDK has the name, the text goes back to the one the frame holds.
bool TOptionsDialog::RenameSdkPage(QTreeWidgetItem* node, const QString& name) {
  TOptionsFrameData* data = DataOf(node);
  auto* frame = data ? dynamic_cast<TOptionsSymbianSdkFrame*>(data->Frame) : nullptr;
  if (!IsSdkPage(node) || !frame) return false;
  const QSignalBlocker block(tree_);
  renaming_ = true;
  bool taken = false;
  for (int i = 0; i < sdksNode_->childCount() && !taken; ++i)
    taken = sdksNode_->child(i) != node && sdksNode_->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0;
  if (taken) {
    node->setText(0, ToQString(frame->Sdk().Name));
    // Cleared before the message is shown, so the flag isn't left set while the user reads it.
    renaming_ = false;
    UserInterface().ShowInformation(Format(SOptionsSdkExists, {FromQString(name)}));
    return false;
  }
  node->setText(0, name);
  frame->SetSdkName(FromQString(name));
  renaming_ = false;
  return true;
}

void TOptionsDialog::SetDefaultMenuClick() {
  QTreeWidgetItem* node = tree_->currentItem();
  if (!IsSdkPage(node)) return;
  defaultSdk_ = DataOf(node);
  UpdateSdkLooks();
}

// The default SDK is bold and never grey; another one turns grey when its frame says it can't be
// used. Signals are blocked because each font or colour change would otherwise arrive as an item
// change.
void TOptionsDialog::UpdateSdkLooks() {
  const QSignalBlocker block(tree_);
  for (TOptionsFrameData* page : SdkPages()) {
    QFont font = page->Node->font(0);
    font.setBold(page == defaultSdk_);
    page->Node->setFont(0, font);
    auto* frame = dynamic_cast<TOptionsSymbianSdkFrame*>(page->Frame);
    const bool unusable = page != defaultSdk_ && frame && !frame->IsUsable();
    // An empty variant removes the colour, so a page that has become usable returns to the normal
    // text colour.
    page->Node->setData(0, Qt::ForegroundRole, unusable ? QVariant(QColor(128, 128, 128)) : QVariant());
  }
}

bool TOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteSdkPage(true);
    // The key is consumed even when the current node isn't an SDK page and nothing was deleted.
    return true;
  }
  return TGsDefaultDialog::eventFilter(watched, event);
}

// --- Registration ----------------------------------------------------------------

namespace {

// Adapts the dialog to the interface the registry hands out, reducing the modal result to true for
// OK and false for anything else.
class TQtOptionsDialog : public IOptionsDialog {
 public:
  void SetOptions(TOptions& options) override { dialog_.SetOptions(options); }
  bool Execute() override { return dialog_.ShowModal() == mrOk; }
  void GetOptions(TOptions& options) override { dialog_.GetOptions(options); }

 private:
  TOptionsDialog dialog_;
};

}  // namespace

void RegisterOptionsDialogs(TDialogRegistry& registry) {
  registry.Register<IOptionsDialog>([] { return std::make_unique<TQtOptionsDialog>(); });
}

// The busy cursor covers creation and loading, since the SDK frames are built then. It is switched
// off on the error path too, before the exception travels on, and before Execute waits for the
// user. Collecting and saving the options happen only after OK.
bool ExecuteOptionsDialog(TOptions& options, TDialogRegistry& registry) {
  std::unique_ptr<IOptionsDialog> dialog;
  UserInterface().SetBusyCursor(true);
  try {
    dialog = registry.Create<IOptionsDialog>();
    dialog->SetOptions(options);
  } catch (...) {
    UserInterface().SetBusyCursor(false);
    throw;
  }
  UserInterface().SetBusyCursor(false);
  if (!dialog->Execute()) return false;
  dialog->GetOptions(options);
  options.Save();
  return true;
}

}  // namespace gs
