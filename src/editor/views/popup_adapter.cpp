/*
 * Translates abstract menu entries into Qt actions on a target menu, nesting one further adapter
 * for each submenu.
 */
#include "editor/views/popup_adapter.h"

#include <QMenu>

#include "uikit/popup_menu.h"
#include "uikit/qt_text.h"

namespace gs {

void TPopupMenuAdapter::AddItem(const TEntry& entry) {
  auto* item = new TGsMenuItem(target_);
  item->setText(ToQString(entry.Caption));
  item->SetHelpName(entry.HelpTopic);
  item->setEnabled(entry.Enabled);
  if (entry.Checked) {
    item->setCheckable(true);
    item->setChecked(true);
  }
  item->Tag = entry.Tag;
  // The callback is copied into the connection, so it outlives the entry; with target_ as context,
  // the connection ends when that menu is destroyed.
  if (entry.Action) QObject::connect(item, &QAction::triggered, target_, [action = entry.Action] { action(); });
  target_->addAction(item);
}

void TPopupMenuAdapter::AddSeparator() { target_->addSeparator(); }

IGsPopupMenu& TPopupMenuAdapter::AddSubmenu(const WideString& caption, const std::string& helpTopic) {
  auto* sub = new QMenu(target_);
  sub->setTitle(ToQString(caption));
  auto* item = new TGsMenuItem(target_);
  item->setText(ToQString(caption));
  item->SetHelpName(helpTopic);
  item->setMenu(sub);
  target_->addAction(item);
  // Held by pointer, the nested adapters stay in place as the vector grows, so returned references
  // remain valid as long as this adapter lives.
  submenus_.push_back(std::make_unique<TPopupMenuAdapter>(*sub));
  return *submenus_.back();
}

}  // namespace gs
