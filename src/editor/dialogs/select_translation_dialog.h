// The choice among several translation-memory matches of one row: the
// matches grouped by the memory's source segment, with Skip, First for All
// and a check box that remembers the answer for the same native text.
#pragma once

#include "tm/bridge/tm_front_end.h"
#include "uikit/forms.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TSelectTranslationDialog : public TGsStandardDialog, public ISelectTranslationDialog {
  Q_OBJECT

 public:
  explicit TSelectTranslationDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  void SetLanguage(const WideString& languageName) override;
  void SetContext(const WideString& context) override;
  void SetNative(const WideString& native) override;
  // One match below the entry of its source segment (made when the
  // segment's identifier is new; its caption shows this first match).
  void AddTranslation(const WideString& sourceId, const WideString& sourceText, const WideString& text,
                      double percent);
  // A match whose source segment is not known: matches of the same score
  // share one entry, shown with the row's native text.
  void AddMatch(const WideString& text, double percent) override;
  void SetRemember(bool remember) override;
  bool GetRemember() const override;
  TSelectTranslationResult Execute() override;
  // The caption of the selected entry.
  WideString GetText() const override { return GetTranslation(); }
  WideString GetTranslation() const;
  // The match of the selected translation's source segment.
  double GetPercent() const override { return GetMatch(); }
  double GetMatch() const;
  // The modal result of a closing button as the translation loop reads it.
  static TSelectTranslationResult ResultOf(int modalResult);

  QTreeWidget* TreeView() const { return tree_; }
  QPushButton* SkipButton() const { return skipButton_; }
  QPushButton* FirstButton() const { return firstButton_; }
  QCheckBox* RememberTranslationCheck() const { return rememberCheck_; }
  QLabel* NativeLabel() const { return nativeLabel_; }
  QLabel* ContextLabel() const { return contextLabel_; }

 protected:
  void FormShow() override;

 private:
  void TreeViewClick(QTreeWidgetItem* item);
  QTreeWidgetItem* SourceEntry(const WideString& sourceId) const;

  QLabel* nativeLabel_;
  QLabel* messageLabel_;
  QLabel* contextLabel_;
  QTreeWidget* tree_;
  QCheckBox* rememberCheck_;
  QPushButton* skipButton_;
  QPushButton* firstButton_;
  QString baseCaption_;
  WideString native_;
};

}  // namespace gs
