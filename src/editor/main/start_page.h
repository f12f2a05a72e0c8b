// The start page the main window shows while no project is open: the
// recent projects, each a button that opens it, and buttons for a new
// project, another project and the manual.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace gs {

class TStartPage : public QWidget {
 public:
  explicit TStartPage(QWidget* parent = nullptr);

  int MaxCount = 16;
  void Clear();
  // Duplicates and entries past MaxCount are dropped.
  void Append(const std::string& path);
  int Count() const { return static_cast<int>(paths_.size()); }
  const std::string& GetPath(int index) const { return paths_.at(static_cast<std::size_t>(index)); }
  QPushButton* GetButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  // An empty name: open another project.
  std::function<void(const std::string&)> OnOpen;
  std::function<void()> OnNew;
  std::function<void(const std::string&)> OnRemove;
  // Wired only when the manual exists.
  std::function<void()> OnHelp;
  void UpdateHelpButton();
  void Retranslate();

 private:
  std::vector<std::string> paths_;
  std::vector<QPushButton*> buttons_;
  QLabel* title_;
  QVBoxLayout* list_;
  QPushButton* newButton_;
  QPushButton* openButton_;
  QPushButton* helpButton_;
};

}  // namespace gs
