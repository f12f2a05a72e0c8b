// The manager's modeless find dialog: the text, the conditions and the
// direction of a search in the trees. The owner searches; the dialog keeps
// its options as one bit set and hands its match function over.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdint>
#include <functional>

#include "platform/text_types.h"
#include "uikit/forms.h"

namespace gs {

class TFindDialogW : public TGsForm {
  Q_OBJECT

 public:
  using TMatchFunction = bool (*)(const WideString& pattern, const WideString& text, std::uint8_t options);

  explicit TFindDialogW(QWidget* parent = nullptr);
  void Retranslate() override;

  // Bits: 0 up, 1 down, 2 whole word, 3 match case, 4 exact phrase, 5 wrap.
  std::uint8_t Options() const { return options_; }
  TMatchFunction MatchText = nullptr;
  // Find Next (false) and Mark All (true), when no action is bound to Find Next.
  std::function<void(TFindDialogW& sender, bool markAll)> OnFind;
  WideString SearchText() const;
  void SetSearchText(const WideString& text);
  // Find Next then runs the action, and the action's shortcut (one without
  // modifiers, such as F3) clicks the button from inside the dialog.
  void SetFindNextAction(QAction* action) { findNextAction_ = action; }
  QAction* FindNextAction() const { return findNextAction_; }
  // The opacity while inactive; the owner lightens it when it is active.
  void SetInactiveOpacity(int alpha);

  QLineEdit* FindTextEdit() const { return findTextEdit_; }
  QPushButton* FindNextBtn() const { return findNextBtn_; }
  QPushButton* MarkAllBtn() const { return markAllBtn_; }
  QPushButton* CloseBtn() const { return closeBtn_; }
  QCheckBox* MatchWordCheckBox() const { return matchWordCheck_; }
  QCheckBox* MatchCaseCheckBox() const { return matchCaseCheck_; }
  QCheckBox* WrapCheckBox() const { return wrapCheck_; }
  QCheckBox* MatchExactCheckBox() const { return matchExactCheck_; }
  QRadioButton* UpRadio() const { return upRadio_; }
  QRadioButton* DownRadio() const { return downRadio_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetBit(std::uint8_t bit, bool on);
  void DirectionRadioGroupClick();
  void FindNextBtnClick();

  std::uint8_t options_ = 2;
  int inactiveAlpha_ = 124;
  QAction* findNextAction_ = nullptr;
  QLabel* findLabel_;
  QLineEdit* findTextEdit_;
  QPushButton* findNextBtn_;
  QPushButton* markAllBtn_;
  QPushButton* closeBtn_;
  QGroupBox* conditionsGroup_;
  QCheckBox* matchWordCheck_;
  QCheckBox* matchCaseCheck_;
  QCheckBox* wrapCheck_;
  QCheckBox* matchExactCheck_;
  QGroupBox* directionGroup_;
  QRadioButton* upRadio_;
  QRadioButton* downRadio_;
};

}  // namespace gs
