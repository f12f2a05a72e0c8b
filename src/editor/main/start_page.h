// The start page the main window shows while no project is open: the
// toolkit's list of recent projects, centred in the page, with buttons for
// a new project, another project and the manual. An entry whose file is gone
// leaves the list once its check reports (OnRemove).
#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace gs {

class TGsRecentFiles;

class TStartPage : public QWidget {
 public:
  explicit TStartPage(QWidget* parent = nullptr);

  int MaxCount = 16;
  void Clear();
  // Duplicates and entries past MaxCount are dropped.
  void Append(const std::string& path);
  int Count() const;
  const std::string& GetPath(int index) const;
  TGsRecentFiles* List() const { return list_; }

  // An empty name: open another project.
  std::function<void(const std::string&)> OnOpen;
  std::function<void()> OnNew;
  std::function<void(const std::string&)> OnRemove;
  // Wired only when the manual exists.
  std::function<void()> OnHelp;
  void UpdateHelpButton();
  void Retranslate();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  TGsRecentFiles* list_;
};

}  // namespace gs
