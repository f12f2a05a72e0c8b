// Context menus built in code when they are needed: a sequence of items,
// separators and sub-menus, each item tied to a help topic by name so that
// F1 on a highlighted item opens its topic.
#pragma once

#include <QAction>
#include <QMenu>

#include <functional>
#include <string>

#include "platform/text_types.h"

class QWidget;

namespace gs {

class TGsMenuItem : public QAction {
 public:
  explicit TGsMenuItem(QObject* parent) : QAction(parent) {}
  const std::string& HelpName() const { return helpName_; }
  // Looks the topic up in the program's help map when the name changes.
  void SetHelpName(const std::string& value);
  int HelpContext() const;
  int Tag = 0;

 private:
  std::string helpName_;
};

class TGsPopupMenu : public QMenu {
 public:
  explicit TGsPopupMenu(QWidget* parent = nullptr);

  // The menu the next items go to: the root, or the open sub-menu.
  QMenu* CurrentParent() const { return currentParent_; }
  TGsMenuItem* AddItem(const WideString& caption, const std::string& helpName, std::function<void()> onClick,
                       bool enabled = true, bool checked = false, bool radioItem = false, int tag = 0);
  QAction* AddSeparator();
  TGsMenuItem* BeginSubMenu(const WideString& caption, const std::string& helpName, bool enabled = true);
  // Back to the level above; at the root it stays at the root.
  void EndSubMenu();
  // Shows the menu at a point of the control's client area.
  void PopupAt(QWidget* control, int x, int y);

 private:
  QMenu* currentParent_;
};

}  // namespace gs
