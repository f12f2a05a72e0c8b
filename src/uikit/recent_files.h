// The start page's list of recently used projects: a title, a header bar,
// one row per project with its file name shortened to the name column and
// its modification date, and up to three buttons below (new project,
// another project, the manual). Each entry's file is checked on a thread of
// its own, so a slow or missing drive never holds up the window: the date
// appears when the check is done, and an entry whose file is gone leaves the
// list.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_types.h"

class QPushButton;

namespace gs {

class TGsRecentFiles;

struct TGsRecentFile {
  std::string FileName;
  AnsiString DisplayName;  // empty until the first layout
  // Seconds since the epoch of the file's last change; 0 until checked.
  double Modified = 0;
};

// What the file checks of one list share with it: the list while it lives.
struct TRecentFilesLink;

class TGsRecentFiles : public QWidget {
 public:
  explicit TGsRecentFiles(QWidget* parent = nullptr);
  ~TGsRecentFiles() override;

  int MaxCount = 16;
  int HotIndex() const { return hotIndex_; }
  // An empty file name: the user is to choose a file.
  std::function<void(TGsRecentFiles& sender, const std::string& fileName)> OnOpen;
  std::function<void(TGsRecentFiles& sender)> OnNew;
  std::function<void(TGsRecentFiles& sender)> OnHelp;
  // An entry left the list because its file no longer exists.
  std::function<void(TGsRecentFiles& sender, const std::string& fileName)> OnRemove;

  int ItemHeight() const;
  int RowHeight() const { return ItemHeight() + 7; }
  int ModifiedStart() const { return width() - 150; }

  // Appends an entry and starts its file check, unless the list is full or
  // holds exactly that name already.
  void AddFile(const std::string& fileName);
  void Clear();
  int GetCount() const { return static_cast<int>(files_.size()); }
  const TGsRecentFile& GetFile(int index) const { return *files_.at(static_cast<std::size_t>(index)); }
  const TGsRecentFile* FindFile(const std::string& fileName) const;
  void RemoveFile(const std::string& fileName);
  void SetModified(const std::string& fileName, double modified);
  // Centres the list in the form's client area at two fifths of the free
  // height; shown only when asked and when it fits.
  void Arrange(const QWidget& form, bool show, int topMargin, int bottomMargin);
  // Buttons shown by the events assigned, widths shared, names shortened.
  void LayoutControls();
  // The entry whose name is under the point, -1 for none.
  int HotIndexAt(int x, int y) const;
  // The text of an entry's date column.
  QString ModifiedText(const TGsRecentFile& file) const;
  void Retranslate();

  QPushButton* NewButton() const { return newButton_; }
  QPushButton* OpenButton() const { return openButton_; }
  QPushButton* ManualButton() const { return manualButton_; }

  // Tests hold the checks back: runs on each check's thread before the file
  // is looked at.
  static void SetFileCheckHook(std::function<void(const std::string& fileName)> hook);
  // Where a file check reports (on this list's thread).
  void FileCheckedForLink(const std::string& fileName, bool exists, double modified);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void UpdateHeight();
  int NameWidth(const AnsiString& text) const;
  AnsiString ShortenPathOfFile(const std::string& fileName) const;

  int hotIndex_ = -1;
  std::vector<std::unique_ptr<TGsRecentFile>> files_;
  QPushButton* newButton_;
  QPushButton* openButton_;
  QPushButton* manualButton_;
  std::shared_ptr<TRecentFilesLink> link_;
};

}  // namespace gs
