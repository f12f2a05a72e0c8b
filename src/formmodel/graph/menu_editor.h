// The menu editor: a node editor that opens a whole menu (main or popup) as
// a menu bar with drop-down and cascading sub-menus, lays it out, paints it
// and lets the user browse it with the mouse and the arrow keys; the
// current item's row is shown in the translation grid.
#pragma once

#include "formmodel/graph/menu_model.h"
#include "project/targets/hotspot_editor.h"

namespace gs {

class TMenuEditor : public TNodeEditor {
 public:
  TMenuEditor();
  ~TMenuEditor() override;

  static constexpr int kMargin = 10;

  // Ties the menu and the editor to each other, lays the menu out, opens
  // its own bar and makes the first item current.
  void SetMenu(TRadMenu* menu);
  TRadMenu* GetMenu() const { return menu_; }
  TMenuBar* GetCurrent() const { return current_; }
  // Makes the bar current; closes the other branch first.
  void Select(TMenuBar* bar);
  // The bar under a client point; nil when none.
  TMenuBar* HitTest(int x, int y) const;
  void RefreshContent() override { Layout(); }
  void Layout();
  void Paint() override;
  // Arrow keys move through the menu.
  void KeyDown(int& key, int shift);
  void MouseDown(TMouseButton button, int x, int y) override;
  bool IsSelectingFromGrid() const { return selectingFromGrid_; }
  // The grid focused a row of the item: its bar becomes current without
  // showing the row again.
  void SelectFromGrid(TMenuBar* bar);
  // The menu is being freed.
  void MenuDestroyed() { menu_ = nullptr; current_ = nullptr; }

 private:
  void LayoutBar(TMenuBar& bar);
  void PaintBar(TMenuBar& bar);
  TMenuBar* HitBar(TMenuBar& bar, int x, int y) const;
  void GoToParent(TMenuBar& parent);
  TMenuBar* Sibling(TMenuBar& bar, int delta) const;
  TMenuBar* FirstChild(TMenuBar& bar) const;

  TRadMenu* menu_ = nullptr;
  TMenuBar* current_ = nullptr;
  bool selectingFromGrid_ = false;
};

}  // namespace gs
