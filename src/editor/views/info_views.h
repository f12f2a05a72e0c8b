// The info page's views beside the log: the findings of the last
// validation with their Fix buttons, the statistics of the rows the grid
// shows, and what is known about the selected node.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "project/document/validation_settings.h"
#include "platform/text_types.h"

class QMenu;

namespace gs {

class IGridView;
class TDocument;
class TNode;
class TRow;

// The counts of the statistics view.
struct TRowStatistics {
  int RowCount = 0;
  // Over the enabled string rows.
  int StringCount = 0, WordCount = 0, CharCount = 0, KeyCount = 0;
  // A "do not translate" row counts as translated.
  int TranslatedCount = 0;
  int DoNotTranslateCount = 0;
  int StatusCounts[4] = {0, 0, 0, 0};
  // Translated rows in percent of all, to the nearest whole number.
  int Percent = 0;
};
TRowStatistics CountRowStatistics(const std::vector<TRow*>& rows);

// The cuts of a finding's message: a full stop appended when missing, split
// at single quotes; the quoted pieces (quotes included) are the marked ones.
struct TMessagePiece {
  WideString Text;
  bool Quoted = false;
};
std::vector<TMessagePiece> SplitValidationMessage(const WideString& message);

class TStatusView : public QWidget {
 public:
  explicit TStatusView(QWidget* parent = nullptr);
  void SetDocument(TDocument* document) { document_ = document; }
  void SetGrid(IGridView* grid) { grid_ = grid; }
  void Recount();
  void UpdateSelectedRow();
  const TRowStatistics& Statistics() const { return statistics_; }
  const WideString& LanguageName() const { return languageName_; }
  int NativeLength() const { return nativeLength_; }
  int TranslationLength() const { return translationLength_; }
  void SetShowProgressBar(bool show);
  // The lines a paint draws, block by block ("Native", label and value ...),
  // so their content can be read without pixels.
  std::vector<std::vector<std::pair<WideString, WideString>>> Blocks() const;
  // The view's options dialog, where the owner installs one.
  std::function<void()> OnShowOptions;
  void ShowOptionsDialog();
  // The popup menu: its one "Options..." item.
  void FillMenu(QMenu& menu);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TDocument* document_ = nullptr;
  IGridView* grid_ = nullptr;
  TRowStatistics statistics_;
  WideString languageName_;
  int nativeLength_ = 0;
  int translationLength_ = 0;
  bool showProgressBar_ = true;
};

class TNodeInfoView : public QWidget {
 public:
  explicit TNodeInfoView(QWidget* parent = nullptr);
  void SetDocument(TDocument* document);
  // Bits: 0 show the original name, 1 the caption, 2 the description.
  void SetOptions(std::uint32_t options);
  // The header and the lines a paint draws for the selected node.
  WideString Header() const;
  std::vector<std::pair<WideString, WideString>> Lines() const;
  std::function<void()> OnShowOptions;
  void ShowOptionsDialog();
  void FillMenu(QMenu& menu);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TNode* SelectedNode() const;
  TDocument* document_ = nullptr;
  std::uint32_t options_ = 7;
};

class TValidateView : public QWidget, public TValidationView {
 public:
  explicit TValidateView(QWidget* parent = nullptr);
  ~TValidateView() override;
  void SetValidator(TValidator* validator);
  TValidator* GetValidator() const { return validator_; }
  void Refresh() override;
  void Repaint() override { update(); }
  void MeasureColumns();
  int ItemCount() const;
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index);
  // The finding on the row under a point, and the one whose Fix button is there.
  TValidation* ValidationAt(const QPoint& point) const;
  TValidation* FixButtonAt(const QPoint& point) const;
  QRect ItemRect(int index) const;
  int ButtonX() const { return buttonX_; }
  int ButtonWidth() const { return buttonWidth_; }
  bool IsPressedLook() const { return pressedLook_; }
  // The popup menu of a point, built afresh.
  void FillMenu(QMenu& menu, const QPoint& point);
  std::function<void()> OnShowOptions;
  void ShowOptionsDialog();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int ItemHeight() const;
  TValidator* validator_ = nullptr;
  int current_ = -1;
  int typeX_ = 4, buttonX_ = 0, messageX_ = 0, buttonWidth_ = 0;
  TValidation* pressed_ = nullptr;
  bool pressedLook_ = false;
};

}  // namespace gs
