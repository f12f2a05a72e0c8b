// The log view of the info page: the lines of the task it shows, one a row,
// scrolled by pixels across and by lines down, with a popup menu to save,
// print, copy and clear the log.
#pragma once

#include <QFont>

#include <memory>
#include <string>

#include "platform/canvas.h"
#include "project/document/task.h"
#include "uikit/control_bases.h"

class QPaintEvent;

namespace gs {

class TGsPopupMenu;

// The Qt font of a view setting's font (name and size).
QFont QtFontOf(const TCanvasFont& font);

class TTaskView : public TMyScrollControl, public ITaskView {
 public:
  static constexpr int kMargin = 4;

  explicit TTaskView(QWidget* parent = nullptr);
  ~TTaskView() override;

  // ---- what the task asks ----
  void SetTask(TTask* task) override;
  TTask* GetTask() const { return task_; }
  void TaskStarted() override;
  void TaskFinished() override;
  void ScrollToEnd() override;
  void UpdateScrollBars() override { TMyScrollModel::UpdateScrollBars(); }
  void Repaint() override { RepaintControl(); }

  // The widest line in pixels (measured when a task finishes).
  int GetMaxWidth() const { return maxWidth_; }
  void MeasureWidth();
  int RowHeight() const;

  // ---- scroll model ----
  int GetHorzCount() const override { return maxWidth_; }
  int GetHorzPageSize() const override { return std::max(1, ClientWidth() - 2 * kMargin); }
  int GetHorzLineStep() const override { return 8; }
  int GetVertCount() const override;
  int GetVertCurrent() const override { return VertPos(); }
  int GetVertPageSize() const override;

  // ---- commands ----
  // Separator, Save, Print, Copy, Clear when there are lines; always
  // separator and Options.
  void FillMenu(TGsPopupMenu& menu);
  void SaveAs();
  bool SaveToFile(const std::string& fileName) const;
  void PrintWithDialog();
  void CopyToClipboard();
  void Clear();
  void ShowOptions();
  void StoreFont(TCanvasFont& font) const;
  void ApplyFont(const TCanvasFont& font);
  TGsPopupMenu* GetPopupMenu() const { return popup_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TTask* task_ = nullptr;
  int maxWidth_ = 0;
  TCanvasFont font_;
  std::unique_ptr<TGsPopupMenu> popup_;
};

}  // namespace gs
