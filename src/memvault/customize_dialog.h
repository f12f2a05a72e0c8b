// Customizing the main form's tool bars: which bars are shown and which of
// a bar's commands it carries. A command taken off a bar goes back to its
// place in the bar's design order when it is put on again.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

#include "uikit/forms.h"

namespace gs {

// The commands (separators included) a bar was built with, in order.
std::vector<QAction*> ToolbarDesignItems(QToolBar* bar);
bool ToolbarItemShown(QToolBar* bar, QAction* item);
// Shown, or to be shown with its form.
bool ToolbarShown(const QToolBar* bar);
void SetToolbarItemShown(QToolBar* bar, QAction* item, bool shown);
// The layout of one bar as a line of the tool-bar file: its name, 1 or 0
// for shown, then the object names of the commands taken off it.
std::string ToolbarLayoutLine(QToolBar* bar);
// Applies such a line to the bar of that name among the bars; lines of
// bars or commands that do not exist are passed over.
void ApplyToolbarLayoutLine(const std::vector<QToolBar*>& bars, const std::string& line);

class TTmCustomizeDialog : public TGsForm {
  Q_OBJECT

 public:
  explicit TTmCustomizeDialog(std::vector<QToolBar*> bars, QWidget* parent = nullptr);
  void Retranslate() override;
  // Shows the bars' current state again.
  void Reload();

  // Runs when the window closes.
  std::function<void()> OnClose;

  QListWidget* ToolbarList() const { return toolbarList_; }
  QListWidget* ItemList() const { return itemList_; }
  QPushButton* CloseBtn() const { return closeBtn_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowItems();
  QToolBar* CurrentBar() const;

  std::vector<QToolBar*> bars_;
  bool loading_ = false;
  QLabel* toolbarLabel_;
  QListWidget* toolbarList_;
  QLabel* itemLabel_;
  QListWidget* itemList_;
  QPushButton* closeBtn_;
};

}  // namespace gs
