// Wizards: a page control whose tabs are hidden, a Back and a Next button,
// and the controller that drives the three (TGsWizard). It remembers the
// pages the user came through, turns Next into Finish on the last page, lets
// the owner veto or redirect each step through events, keeps Next disabled
// while the page's input is invalid, keeps the owner's caption in step with
// the page and moves the focus to the page's first control.
// TGsWizardDialog is the dialog every wizard descends from: the pages, the
// buttons and a controller already wired together, with help that follows
// the page.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "foundation/lists.h"
#include "uikit/forms.h"

class QStackedLayout;

namespace gs {

// A page of a page control, with the caption the wizard puts into the
// owner's caption.
class TGsTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TGsTabSheet(const QString& name, QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_;
};

// Pages of which one at most is shown; no tabs.
class TGsPageControl : public QWidget {
  Q_OBJECT

 public:
  explicit TGsPageControl(QWidget* parent = nullptr);
  TGsTabSheet* AddPage(const QString& name);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TGsTabSheet* Page(int index) const;
  // -1 when no page is active.
  int ActivePageIndex() const { return active_; }
  TGsTabSheet* ActivePage() const { return Page(active_); }
  // An index outside the pages leaves no page active.
  void SetActivePageIndex(int index);

 private:
  QStackedLayout* stack_;
  QWidget* blank_;
  std::vector<TGsTabSheet*> pages_;
  int active_ = -1;
};

// A button that shows the wizard's glyphs.
class TGsBitButton : public TGsButton {
  Q_OBJECT

 public:
  using TGsButton::TGsButton;
};

// A programming error of the wiring: the same button twice, a page that is
// not there, no page control, no history to go back to.
class EGsWizardError : public Exception {
 public:
  using Exception::Exception;
};

enum TGsWizardOption : unsigned {
  woAutoFocusControl = 1,
  woUseDefaultBitmaps = 2,
  woDisableBackOnFinish = 4,
};
using TGsWizardOptions = unsigned;

class TGsWizard : public QObject {
  Q_OBJECT

 public:
  explicit TGsWizard(QObject* owner = nullptr);
  ~TGsWizard() override;

  TGsWizardOptions Options = woAutoFocusControl | woUseDefaultBitmaps;
  QIcon BackBitmap;
  QIcon NextBitmap;
  QIcon FinishBitmap;
  WideString BackText;
  WideString NextText;
  WideString FinishText;
  // The owner's caption: "%s" stands for the active page's caption; empty
  // leaves the caption alone.
  WideString Caption() const { return caption_; }
  void SetCaption(const WideString& caption);
  int FirstPage = 0;

  QPushButton* BackButton() const { return backButton_; }
  QPushButton* NextButton() const { return nextButton_; }
  // Hooks the button's click to Back or Next, replacing what it did. The same
  // button as the other one raises.
  void SetBackButton(QPushButton* button);
  void SetNextButton(QPushButton* button);
  TGsPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TGsPageControl* pageControl) { pageControl_ = pageControl; }

  std::function<void(TGsWizard& sender, int page, bool& allow)> OnBeforeNext;
  std::function<void(TGsWizard& sender)> OnAfterNext;
  std::function<void(TGsWizard& sender, int page, bool& allow)> OnBeforeBack;
  std::function<void(TGsWizard& sender)> OnAfterBack;
  // After a page was shown; OldPage is the one shown before (-1 the first time).
  std::function<void(TGsWizard& sender, int oldPage)> OnPageChange;
  std::function<void(TGsWizard& sender, int page, bool& valid)> OnValidatePage;
  // Finish was pressed, or a step chose no next page.
  std::function<void(TGsWizard& sender)> OnFinish;
  // May send a forward step elsewhere; a negative page finishes.
  std::function<void(TGsWizard& sender, int page, int& nextPage)> OnNext;

  int PageIndex() const;
  void SetPageIndex(int index);
  int PageCount() const;
  bool IsValidPage(int index) const;
  bool IsLastPage() const;

  void Next();
  void Back();
  void ShowPage(int index, bool validate);
  void UpdatePage(bool validate) { ShowPage(PageIndex(), validate); }
  void Validate() { ValidatePage(PageIndex()); }
  void ValidatePage(int page);
  void Restart();
  void Reset();
  void ClearHistory() { history_.Clear(); }
  void PushHistory() { history_.Push(PageIndex()); }
  void PopHistory();
  int HistoryCount() const { return history_.Count(); }
  void UpdateCaption();
  // The buttons' captions and glyphs again for the page shown (after the
  // texts changed), nothing else.
  void UpdateButtonTexts();
  // Run once the pages and buttons are in place: the default glyphs, then
  // Reset.
  void Loaded();

 private:
  bool ShowsLastPage(int index) const;
  void ApplyButtonTexts(bool last);

  WideString caption_;
  QPointer<QPushButton> backButton_;
  QPointer<QPushButton> nextButton_;
  QPointer<TGsPageControl> pageControl_;
  QMetaObject::Connection backConnection_;
  QMetaObject::Connection nextConnection_;
  TGsIntegerStack history_;
  int lastShown_ = -1;
  bool loading_ = false;
};

class TGsWizardDialog : public TGsDialog {
  Q_OBJECT

 public:
  explicit TGsWizardDialog(QWidget* parent = nullptr);

  QPushButton* HelpButton() const { return helpButton_; }
  QPushButton* BackButton() const { return backButton_; }
  QPushButton* NextButton() const { return nextButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  TGsPageControl* PageControl() const { return pageControl_; }
  TGsWizard* Wizard() const { return wizard_; }

  TGsTabSheet* AddPage(const QString& name) { return pageControl_->AddPage(name); }

  // The form's name followed by the active page's (ImportWizardSourcePage).
  std::string GetHelpTopic() const override;
  // Every refresh re-evaluates whether Next may be pressed.
  void UpdateControls() override;
  void Retranslate() override;
  void ValidateWizard() { wizard_->Validate(); }
  // Starts the wizard on its first page once the descendant's pages are in
  // place; showing the dialog starts it when this was not called.
  void Start();
  bool Started() const { return started_; }

 protected:
  void FormShow() override;
  virtual void HelpButtonClick();
  void WizardFinish();
  void WizardPageChange();

 private:
  QPushButton* helpButton_;
  TGsBitButton* backButton_;
  TGsBitButton* nextButton_;
  QPushButton* cancelButton_;
  TGsPageControl* pageControl_;
  TGsWizard* wizard_;
  bool started_ = false;
};

}  // namespace gs
