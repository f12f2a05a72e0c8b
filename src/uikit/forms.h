// The bases of every form, dialog and frame: help tied to the form's name,
// sizes scaled to the screen, the buttons every dialog has (OK, Cancel, Help,
// Default) with their captions and modal results, and the protocol between a
// form or frame and its descendants: UpdateControls after every change,
// SetDefaults for the Default button, GetHelpTopic for help and Retranslate
// for every caption.
//
// How a descendant is written:
//   class TMyDialog : public TGsStandardDialog {
//    public:
//     explicit TMyDialog(QWidget* parent = nullptr) : TGsStandardDialog(parent) {
//       setObjectName("MyDialog");                // the help topic
//       auto* grid = new QGridLayout(ClientArea());
//       ... controls, each with an objectName ...
//       TMyDialog::Retranslate();                  // every caption, once
//     }
//     void Retranslate() override {
//       TGsStandardDialog::Retranslate();          // the inherited captions first
//       setWindowTitle(ToQString(SMyDialogCaption));
//       SetCaption(nameLabel_, ToQString(SMyNameLabel));
//     }
//     void UpdateControls() override { ... enabled states from the data ... }
//   };
// The constructor calls its own class's Retranslate (a virtual call there
// would not reach further down); a language change calls the virtual one on
// every open form (ReinitializeForms).
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/text_types.h"

class QBoxLayout;
class QLineEdit;
class QAbstractButton;

namespace gs {

// The modal results of the system's dialogs.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10
};

// Every modal dialog of the toolkit and the programs runs through here: the
// installed runner, else the dialog's own event loop (exec). Tests install a
// runner that drives the dialog and returns its result without a loop.
using TModalRunner = std::function<int(QDialog& dialog)>;
int ExecModal(QDialog& dialog);
// nullptr returns to exec.
void SetModalRunner(TModalRunner runner);
TModalRunner CurrentModalRunner();

// The modal result a button gives its form when clicked (0 for none).
int ButtonModalResult(const QAbstractButton* button);

// A dialog button: 75 by 25 pixels at 96 dpi, wider when its caption needs it.
class TGsButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TGsButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// A form is a window of its own; one embedded in another window (a page of
// the main window) sets the window flags Qt::Widget after construction.
class TGsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGsForm(QWidget* parent = nullptr);
  ~TGsForm() override;

  // The topic of the form's help; the base gives the form's name.
  virtual std::string GetHelpTopic() const;
  // The keyword F1 opens: the one set last, else GetHelpTopic (asked when
  // needed, so a descendant's topic counts from its construction on).
  std::string HelpKeyword() const;
  void SetHelpKeyword(const std::string& keyword);
  void UpdateHelpKeyword();

  // Refreshes the enabled state and contents of the controls from the data;
  // empty in the base. Runs before the form is shown.
  virtual void UpdateControls() {}
  // Sets every caption from the resource strings; the inherited one first.
  virtual void Retranslate() {}

  // The standard gap between controls: 8 pixels, scaled.
  static int Spacing();

  // A file dialog on the edit's text ("exe" the default extension); a chosen
  // file replaces the text and gives true.
  bool BrowseExecutable(QLineEdit* edit, const WideString& title, const std::string& initialFolder,
                        const WideString& filter);

  // Shows the form modally and returns its modal result.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // Closes the form with the result (a result of mrNone does nothing), as a
  // button with that modal result does; FormCloseQuery may keep it open.
  void SetModalResult(int result);

  // Tab visits the widgets in this order, after the ones before the first.
  void SetTabOrderChain(std::initializer_list<QWidget*> widgets);

  // The button Escape clicks (none: Escape does nothing).
  QPushButton* CancelControl() const { return cancelControl_; }
  void SetCancelControl(QPushButton* button) { cancelControl_ = button; }
  // Gives a button a modal result: clicking it closes the form with it.
  void SetButtonModalResult(QPushButton* button, int modalResult);

  void done(int result) override;
  void reject() override;

 protected:
  // Runs each time the form is shown: UpdateControls.
  virtual void FormShow();
  // Asked before the form closes with ModalResult; clearing CanClose keeps
  // it open.
  virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
  // The size the form is designed for (pixels at 96 dpi); its layout may ask
  // for more.
  void SetDesignSize(int width, int height);

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string helpKeyword_;
  bool helpKeywordSet_ = false;
  int modalResult_ = mrNone;
  QPushButton* cancelControl_ = nullptr;
};

// Where a dialog's buttons stand: a column at the right (OK, Cancel, Help from
// the top) or a row along the bottom (from the left).
enum class TButtonPlacement { RightColumn, BottomRow };

class TGsDialog : public TGsForm {
  Q_OBJECT

 public:
  explicit TGsDialog(QWidget* parent = nullptr, TButtonPlacement placement = TButtonPlacement::RightColumn);

  // The widget descendants lay their controls out in.
  QWidget* ClientArea() const { return clientArea_; }
  // The buttons' column or row.
  QBoxLayout* ButtonLayout() const { return buttonLayout_; }
  TButtonPlacement ButtonPlacement() const { return placement_; }
  // Puts a button into the column or row: at the end, or before the item
  // (button, gap or stretch) that stands at the index.
  void AddButton(QPushButton* button, int index = -1);
  void AddButtonGap(int pixels);
  void AddButtonStretch();
  // Where the buttons gather: at the start of the column or row (the
  // default), at its end, or spread by the stretches among them.
  enum class TButtonAlignment { Start, End, Spread };
  void AlignButtons(TButtonAlignment alignment);

 private:
  void InsertButtonItem(int index, const std::function<void(int at)>& insert);

  TButtonPlacement placement_;
  QWidget* clientArea_;
  QBoxLayout* buttonLayout_;
  TButtonAlignment alignment_ = TButtonAlignment::Start;
  int buttonItems_ = 0;
};

class TGsOkDialog : public TGsDialog {
  Q_OBJECT

 public:
  explicit TGsOkDialog(QWidget* parent = nullptr, TButtonPlacement placement = TButtonPlacement::RightColumn);
  QPushButton* OkButton() const { return okButton_; }
  void Retranslate() override;

 private:
  QPushButton* okButton_;
};

class TGsOkCancelDialog : public TGsOkDialog {
  Q_OBJECT

 public:
  explicit TGsOkCancelDialog(QWidget* parent = nullptr, TButtonPlacement placement = TButtonPlacement::RightColumn);
  QPushButton* CancelButton() const { return cancelButton_; }
  void Retranslate() override;

 private:
  QPushButton* cancelButton_;
};

class TGsStandardDialog : public TGsOkCancelDialog {
  Q_OBJECT

 public:
  explicit TGsStandardDialog(QWidget* parent = nullptr, TButtonPlacement placement = TButtonPlacement::RightColumn);
  QPushButton* HelpButton() const { return helpButton_; }
  void Retranslate() override;

 protected:
  // Shows the form's help topic.
  virtual void HelpButtonClick();

 private:
  QPushButton* helpButton_;
};

class TGsDefaultDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TGsDefaultDialog(QWidget* parent = nullptr);
  QPushButton* DefaultButton() const { return defaultButton_; }
  void Retranslate() override;

  // Asked (Yes, No) before the defaults come back; empty: not asked.
  WideString ConfirmationText;

  // Puts the dialog's settings back to their defaults; empty in the base.
  virtual void SetDefaults() {}

 protected:
  void DefaultButtonClick();

 private:
  QPushButton* defaultButton_;
};

class TGsFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TGsFrame(QWidget* parent = nullptr);

  // Fired by Changed, with the frame.
  std::function<void(TGsFrame& sender)> OnChange;

  // OnChange, then UpdateControls; descendants call it whenever the user
  // changes a value.
  virtual void Changed();
  virtual void UpdateControls() {}
  virtual void SetDefaults() {}
  virtual void Retranslate() {}
  void RefreshControls() { UpdateControls(); }

  static int Spacing();
  // Fills the control's client area right of and below the frame, less one
  // spacing; the second sets the width alone.
  virtual void FitToControl(const QWidget* control);
  virtual void FitWidthToControl(const QWidget* control);

 protected:
  void SetDesignSize(int width, int height);
};

// The frames of a form or frame: it (when it is one) and every frame inside
// it, outer frames first.
void CollectFrames(QWidget* component, std::vector<TGsFrame*>& list);
// Retranslates the frames, each keeping its name and position.
void ReloadFrames(const std::vector<TGsFrame*>& list);
// Retranslates every open form in place: its frames, then the form, then its
// controls' state (UpdateControls), so texts that follow the data are
// rewritten in the new language too. Size and position stay.
void ReinitializeForms();

}  // namespace gs
