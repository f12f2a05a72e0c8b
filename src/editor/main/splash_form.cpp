/*
 * Draws the start-up picture, a gradient with the program's name and version, and keeps the single
 * instance of it. ShowSplashForm creates and paints it, FreeSplashForm destroys it, and both reach
 * it through one static pointer.
 */
#include "editor/main/splash_form.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "editor/main/main_strings.h"
#include "gs_version.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

std::unique_ptr<TSplashForm>& Splash() {
  // Empty until the first ShowSplashForm and again after FreeSplashForm.
  static std::unique_ptr<TSplashForm> splash;
  return splash;
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(400, 300);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (199, 149), so the
    // form moves to (760, 390).
    move(area.center() - rect().center());
  }
}

void TSplashForm::paintEvent(QPaintEvent*) {
  // The one picture: the product's name on its colours.
  QPainter painter(this);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QColor(0, 0, 128));
  fill.setColorAt(1, QColor(32, 96, 192));
  painter.fillRect(rect(), fill);
  QFont title = font();
  title.setPixelSize(48);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  const QString caption = ToQString(Format(SMainCaption, {kProgramVersionMajor, kProgramVersionMinor}));
  painter.drawText(rect(), Qt::AlignCenter, caption);
}

void ShowSplashForm() {
  Splash() = std::make_unique<TSplashForm>();
  Splash()->show();
  // Paints immediately instead of waiting for the event loop, which may not be running yet during
  // start-up.
  Splash()->repaint();
}

void FreeSplashForm() { Splash().reset(); }

TSplashForm* CurrentSplashForm() { return Splash().get(); }

}  // namespace gs
