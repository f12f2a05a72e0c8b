// The model's popup-menu interface over a popup menu of the toolkit, so
// nodes and documents add their commands to the menus the views show.
#pragma once

#include <memory>
#include <vector>

#include "project/model/items.h"

class QMenu;

namespace gs {

class TPopupMenuAdapter : public IGsPopupMenu {
 public:
  explicit TPopupMenuAdapter(QMenu& menu) : target_(&menu) {}
  void AddItem(const TEntry& entry) override;
  void AddSeparator() override;
  IGsPopupMenu& AddSubmenu(const WideString& caption, const std::string& helpTopic) override;

 private:
  QMenu* target_;
  std::vector<std::unique_ptr<TPopupMenuAdapter>> submenus_;
};

}  // namespace gs
