/*
 * Builds a menu tree from a sequence of calls and ties each item to its help topic. A cursor,
 * currentParent_, names the menu that receives the next item: BeginSubMenu moves it down and
 * EndSubMenu up again, so the two must be paired. Items and sub-menus are Qt children of the menu
 * they sit in and are deleted with it.
 */
#include "uikit/popup_menu.h"

#include <QActionGroup>
#include <QWidget>

#include "uikit/html_help.h"
#include "uikit/qt_text.h"

namespace gs {

void TGsMenuItem::SetHelpName(const std::string& value) {
  if (value == helpName_) return;
  helpName_ = value;
  // The help map finds an item's topic by the item's name.
  setObjectName(QString::fromStdString(value));
  HtmlHelp().AssignMenuItemHelp(this);
}

int TGsMenuItem::HelpContext() const { return ActionHelpContext(this); }

TGsPopupMenu::TGsPopupMenu(QWidget* parent) : QMenu(parent), currentParent_(this) { HtmlHelp().AssignMenuHelp(this); }

TGsMenuItem* TGsPopupMenu::AddItem(const WideString& caption, const std::string& helpName, std::function<void()> onClick,
                                   bool enabled, bool checked, bool radioItem, int tag) {
  auto* item = new TGsMenuItem(currentParent_);
  item->setText(ToQString(caption));
  item->SetHelpName(helpName);
  item->setEnabled(enabled);
  // A radio item is checkable even when it starts unchecked, or it could not be chosen later.
  if (checked || radioItem) {
    item->setCheckable(true);
    item->setChecked(checked);
  }
  if (radioItem) {
    // Radio items of one menu level exclude each other.
    auto* group = currentParent_->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    // The group becomes a child of the menu, where the next radio item finds it. A separator
    // therefore does not start a new group.
    if (!group) group = new QActionGroup(currentParent_);
    group->addAction(item);
  }
  item->Tag = tag;
  // An empty function is not connected, since calling one throws.
  if (onClick) connect(item, &QAction::triggered, item, [onClick = std::move(onClick)] { onClick(); });
  currentParent_->addAction(item);
  return item;
}

QAction* TGsPopupMenu::AddSeparator() { return currentParent_->addSeparator(); }

TGsMenuItem* TGsPopupMenu::BeginSubMenu(const WideString& caption, const std::string& helpName, bool enabled) {
  // The parent set here is the way back for EndSubMenu.
  auto* sub = new QMenu(currentParent_);
  sub->setTitle(ToQString(caption));
  HtmlHelp().AssignMenuHelp(sub);
  auto* item = new TGsMenuItem(currentParent_);
  item->setText(ToQString(caption));
  item->SetHelpName(helpName);
  item->setEnabled(enabled);
  item->setMenu(sub);
  currentParent_->addAction(item);
  currentParent_ = sub;
  return item;
}

void TGsPopupMenu::EndSubMenu() {
  // The root may itself have a parent; without this check the cursor could climb out of the menu.
  if (currentParent_ == this) return;
  currentParent_ = qobject_cast<QMenu*>(currentParent_->parent());
  if (!currentParent_) currentParent_ = this;
}

void TGsPopupMenu::PopupAt(QWidget* control, int x, int y) {
  QWidget* surface = control;
  // popup returns at once, so the menu object has to outlive this call.
  popup(surface->mapToGlobal(QPoint(x, y)));
}

}  // namespace gs
