// The picture shown while the program starts: borderless, above the other
// windows, in the middle of the screen, until the main window is shown.
#pragma once

#include <QWidget>

#include <memory>

namespace gs {

class TSplashForm : public QWidget {
 public:
  explicit TSplashForm(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Shows the splash form and paints it at once.
void ShowSplashForm();
// Frees it (the main window's first showing); nothing when none is shown.
void FreeSplashForm();
TSplashForm* CurrentSplashForm();

}  // namespace gs
