/*
 * Lets the user hide whole tool bars or take single commands off them, and turns a bar's state
 * into a text line and back. The commands a bar started with are kept as a property on the bar
 * itself, and restoring, saving and listing commands all work from that list. The dialog keeps no
 * copy of the state: its check boxes act on the bars directly, and Reload and ShowItems read the
 * bars again. While the lists are being filled, loading_ keeps their change signals from being
 * taken for user input.
 */
#include "memvault/customize_dialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVariant>

#include <sstream>
#include <utility>

#include "memvault/memvault_forms.h"
#include "memvault/memvault_strings.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

const char kDesignItems[] = "designItems";

// Gives null for a bar name not in the table; Reload then shows the object name instead.
const ResourceString* BarCaption(const QString& name) {
  const std::pair<const char*, const ResourceString*> captions[] = {
      {"Standard", &SToolbarStandard}, {"Native", &SToolbarNative}, {"Translation", &SToolbarTranslation},
      {"Find", &SToolbarFind},         {"Tools", &SToolbarTools},   {"View", &SToolbarView}};
  for (const auto& [n, caption] : captions)
    if (name == QLatin1String(n)) return caption;
  return nullptr;
}

}  // namespace

std::vector<QAction*> ToolbarDesignItems(QToolBar* bar) {
  // Taken the first time it is asked, before anything came off the bar.
  if (!bar->property(kDesignItems).isValid()) {
    // The property stores plain object pointers, so the actions must live as long as this list is
    // used. Actions added to the bar later do not enter it.
    QVariantList items;
    for (QAction* a : bar->actions()) items.push_back(QVariant::fromValue(static_cast<QObject*>(a)));
    bar->setProperty(kDesignItems, items);
  }
  std::vector<QAction*> out;
  for (const QVariant& v : bar->property(kDesignItems).toList())
    if (auto* a = qobject_cast<QAction*>(v.value<QObject*>())) out.push_back(a);
  return out;
}

bool ToolbarItemShown(QToolBar* bar, QAction* item) { return bar->actions().contains(item); }

bool ToolbarShown(const QToolBar* bar) {
  // A bar of a form not shown yet counts as shown unless it was hidden.
  return bar->parentWidget() ? bar->isVisibleTo(bar->parentWidget()) : !bar->isHidden();
}

void SetToolbarItemShown(QToolBar* bar, QAction* item, bool shown) {
  // Asked before the removal below: on a first call this records the design order while the item
  // is still on the bar.
  const std::vector<QAction*> design = ToolbarDesignItems(bar);
  if (shown == ToolbarItemShown(bar, item)) return;
  if (!shown) {
    bar->removeAction(item);
    return;
  }
  // In front of the first later design item still on the bar.
  bool after = false;
  QAction* before = nullptr;
  // With the design order A, B, C, D and only A and D on the bar, putting B back passes over C,
  // which is off, and stops at D.
  for (QAction* a : design) {
    if (a == item) {
      after = true;
      continue;
    }
    if (after && ToolbarItemShown(bar, a)) {
      before = a;
      break;
    }
  }
  if (!after) return;  // not one of the bar's commands
  // When no later design item is on the bar, before is null and the action goes to the end.
  bar->insertAction(before, item);
}

// A visible bar "Tools" without its command "X" gives "Tools 1 X". The parts are split at blanks
// when read back, so object names must not contain any. Separators and unnamed actions are left
// out, as a name is all that identifies an item in the line.
std::string ToolbarLayoutLine(QToolBar* bar) {
  std::string line = bar->objectName().toStdString() + (ToolbarShown(bar) ? " 1" : " 0");
  for (QAction* a : ToolbarDesignItems(bar))
    if (!a->isSeparator() && !a->objectName().isEmpty() && !ToolbarItemShown(bar, a))
      line += " " + a->objectName().toStdString();
  return line;
}

void ApplyToolbarLayoutLine(const std::vector<QToolBar*>& bars, const std::string& line) {
  std::istringstream in(line);
  std::string name, shown;
  // A line with fewer than two words changes nothing.
  if (!(in >> name >> shown)) return;
  QToolBar* bar = nullptr;
  for (QToolBar* b : bars)
    if (b->objectName() == QString::fromStdString(name)) bar = b;
  if (!bar) return;
  bar->setVisible(shown != "0");
  std::vector<std::string> hidden;
  for (std::string item; in >> item;) hidden.push_back(item);
  // Each named command is set one way or the other, so a command missing from the line is put back
  // on the bar. The line describes the whole bar, not a change to it.
  for (QAction* a : ToolbarDesignItems(bar)) {
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    bool off = false;
    for (const std::string& h : hidden) off = off || a->objectName() == QString::fromStdString(h);
    SetToolbarItemShown(bar, a, !off);
  }
}

TTmCustomizeDialog::TTmCustomizeDialog(std::vector<QToolBar*> bars, QWidget* parent)
    : TGsForm(parent),
      bars_(std::move(bars)),
      toolbarLabel_(new QLabel(this)),
      toolbarList_(new QListWidget(this)),
      itemLabel_(new QLabel(this)),
      itemList_(new QListWidget(this)),
      closeBtn_(new TGsButton(this)) {
  setObjectName("CustomizeDlg");
  toolbarList_->setObjectName("ToolbarList");
  itemList_->setObjectName("ItemList");
  closeBtn_->setObjectName("CloseBtn");
  toolbarLabel_->setBuddy(toolbarList_);
  itemLabel_->setBuddy(itemList_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(toolbarLabel_, 0, 0);
  layout->addWidget(toolbarList_, 1, 0);
  layout->addWidget(itemLabel_, 0, 1);
  layout->addWidget(itemList_, 1, 1);
  layout->setColumnStretch(1, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  closeBtn_->setMinimumSize(75, 25);
  row->addWidget(closeBtn_);
  layout->addLayout(row, 2, 0, 1, 2);
  SetButtonModalResult(closeBtn_, mrCancel);
  SetCancelControl(closeBtn_);
  setModal(false);
  // It stays above the main form while the bars are changed.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetDesignSize(420, 320);

  connect(toolbarList_, &QListWidget::currentRowChanged, this, [this] { ShowItems(); });
  connect(toolbarList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (loading_) return;
    // Reload adds one row per bar in the order of bars_, so the row is also the index; sorting the
    // list would break this.
    const int row = toolbarList_->row(item);
    if (row >= 0 && row < static_cast<int>(bars_.size()))
      bars_[static_cast<std::size_t>(row)]->setVisible(item->checkState() == Qt::Checked);
  });
  connect(itemList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    QToolBar* bar = CurrentBar();
    if (loading_ || !bar) return;
    // The cast relies on ShowItems storing only actions under this role, as QObject pointers.
    auto* action = static_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>());
    if (action) SetToolbarItemShown(bar, action, item->checkState() == Qt::Checked);
  });
  TTmCustomizeDialog::Retranslate();
  Reload();
}

void TTmCustomizeDialog::Retranslate() {
  setWindowTitle(ToQString(SCustomizeCaption));
  SetCaption(toolbarLabel_, ToQString(SCustomizeToolbars));
  SetCaption(itemLabel_, ToQString(SCustomizeItems));
  SetCaption(closeBtn_, ToQString(SCloseButton));
  // During construction the list is still empty and the constructor calls Reload itself; later
  // calls rebuild the rows in the new language.
  if (toolbarList_->count() > 0) Reload();
}

QToolBar* TTmCustomizeDialog::CurrentBar() const {
  const int row = toolbarList_->currentRow();
  return row >= 0 && row < static_cast<int>(bars_.size()) ? bars_[static_cast<std::size_t>(row)] : nullptr;
}

void TTmCustomizeDialog::Reload() {
  // Clearing the list moves its current row, which refills the items.
  const bool wasLoading = std::exchange(loading_, true);
  // Read before clear(), which loses the current row.
  const int row = toolbarList_->currentRow();
  toolbarList_->clear();
  for (QToolBar* bar : bars_) {
    const ResourceString* caption = BarCaption(bar->objectName());
    auto* item = new QListWidgetItem(caption ? ToQString(*caption) : bar->objectName(), toolbarList_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ToolbarShown(bar) ? Qt::Checked : Qt::Unchecked);
  }
  loading_ = wasLoading;
  toolbarList_->setCurrentRow(row >= 0 ? row : 0);
  // The row signal comes only when the row changes, and not at all without bars, so the items are
  // refreshed explicitly too.
  ShowItems();
}

void TTmCustomizeDialog::ShowItems() {
  const bool wasLoading = std::exchange(loading_, true);
  itemList_->clear();
  if (QToolBar* bar = CurrentBar()) {
    for (QAction* a : ToolbarDesignItems(bar)) {
      if (a->isSeparator()) continue;
      // The ampersand marks the shortcut letter; it is removed from a copy, and the action keeps
      // its text.
      auto* item = new QListWidgetItem(a->text().remove(u'&'), itemList_);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(a)));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(ToolbarItemShown(bar, a) ? Qt::Checked : Qt::Unchecked);
    }
  }
  // Puts back the former value instead of false: when clear() in Reload leads here, the rest of
  // that fill must stay guarded.
  loading_ = wasLoading;
}

void TTmCustomizeDialog::hideEvent(QHideEvent* event) {
  TGsForm::hideEvent(event);
  // Tied to hiding, so it also runs when code hides the window without closing it. An empty
  // OnClose is skipped, since calling it would throw.
  if (OnClose) OnClose();
}

}  // namespace gs
