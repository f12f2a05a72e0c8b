// The bases of the manager's windows: the form (help topic from its name,
// UpdateControls when shown, the spacing unit), the form with one base
// panel, the form with a status bar, the dialog with its Ok, Cancel and
// Help row, and the frame.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <string>

#include "uikit/forms.h"

namespace gs {

class TGsWForm : public TGsForm {
  Q_OBJECT

 public:
  explicit TGsWForm(QWidget* parent = nullptr);
};

class TTmBaseForm : public TGsWForm {
  Q_OBJECT

 public:
  explicit TTmBaseForm(QWidget* parent = nullptr);
  // The panel filling the form that descendants lay their controls on.
  QWidget* BasePanel() const { return basePanel_; }
  void Retranslate() override;

 private:
  QWidget* basePanel_;
};

class TTmForm : public TTmBaseForm {
  Q_OBJECT

 public:
  explicit TTmForm(QWidget* parent = nullptr);
  QStatusBar* StatusBar() const { return statusBar_; }
  // Where the form's own controls go (the base panel above the status bar).
  QWidget* ClientPanel() const { return clientPanel_; }
  void Retranslate() override;

 private:
  QWidget* clientPanel_;
  QStatusBar* statusBar_;
};

class TTmBaseDialog : public TTmBaseForm {
  Q_OBJECT

 public:
  explicit TTmBaseDialog(QWidget* parent = nullptr);
  // The area above the button row.
  QWidget* ClientArea() const { return clientArea_; }
  QPushButton* OkBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QPushButton* HelpBtn() const { return helpBtn_; }
  // A dialog that does without its OK button (it closes with Cancel).
  void RemoveOkButton();
  void Retranslate() override;
  // The dialog's font takes the name; so do the frames placed on it.
  void SetFontName(const QString& name);

 protected:
  void HelpBtnClick();

 private:
  QWidget* clientArea_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
};

class TGsWFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TGsWFrame(QWidget* parent = nullptr);
};

}  // namespace gs
