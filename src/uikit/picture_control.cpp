/*
 * Shows one picture and runs its commands from the context menu and the keyboard. Both routes go
 * through Run, which shows an error as a message, while code calling Load, Paste or Copy directly
 * gets the exception. Changes of the picture come back through its OnChange, which repaints the
 * control. The menu is built anew each time it is shown, so its items match the picture, the
 * clipboard and the read-only flag of that moment.
 */
#include "uikit/picture_control.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/picture_formats.h"
#include "foundation/rgx_image.h"
#include "platform/ui_services.h"
#include "uikit/browse_dialogs.h"
#include "uikit/popup_menu.h"
#include "uikit/qt_text.h"
#include "uikit/toolkit_strings.h"

namespace gs {

namespace {

QImage ToQImage(const TGsImage& image) {
  // This QImage only points at the pixels of the image, in rows of Width * 4 bytes without
  // padding. The copy below owns its memory and stays valid when the source is gone.
  QImage result(image.Pixels.data(), image.Width, image.Height, image.Width * 4, QImage::Format_RGBA8888);
  return result.copy();
}

}  // namespace

TMyImage::TMyImage(QWidget* parent) : TMyFocusControl(parent) {
  setObjectName(QStringLiteral("Image"));
  SetAccessibleName(this, ToQString(SPictureControlName));
  SetColor(Qt::white);
  // SetPicture, Clear, Paste and LoadFromFile rely on this for their repaint and do not call
  // update themselves.
  picture_.OnChange = [this] { RepaintControl(); };
}

TMyImage::~TMyImage() = default;

void TMyImage::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  update();
}

void TMyImage::SetPicture(const TGsPicture& picture) { picture_.Assign(picture); }

void TMyImage::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  update();
}

void TMyImage::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  // A menu that is already built keeps its enabled states; the flag counts from the next
  // BuildMenu.
  readOnly_ = value;
  update();
}

void TMyImage::Clear() { picture_.Clear(); }

void TMyImage::Copy() {
  if (!HasGraphic()) return;
  // If this raises, the image clipboard call below is not reached.
  if (const auto* rgx = dynamic_cast<const TRgxImage*>(picture_.Graphic())) rgx->SaveToClipboardFormat();
  QApplication::clipboard()->setImage(ToQImage(picture_.Graphic()->Image()));
}

void TMyImage::Cut() {
  // Copy comes first: when it raises, Clear is skipped and the picture is not lost.
  Copy();
  Clear();
}

bool TMyImage::ClipboardHasBitmap() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasImage();
}

void TMyImage::Paste() {
  if (!ClipboardHasBitmap()) return;
  const QImage image = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  // The clipboard can announce an image and still fail to deliver one; the present picture then
  // stays.
  if (image.isNull()) return;
  // The bitmap as the bytes of a bitmap file, as the picture holder keeps them.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
  }
  auto graphic = std::make_unique<TBitmapGraphic>();
  // The length is passed along because bitmap bytes contain zeros, at which a plain C string would
  // end.
  graphic->LoadFromBytes(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "clipboard");
  picture_.SetGraphic(std::move(graphic));
}

void TMyImage::LoadFromFile(const std::string& fileName) {
  // The file is read into a local picture first, so a file that fails leaves the shown picture as
  // it was.
  TGsPicture loaded;
  if (!LoadPictureFile(loaded, fileName)) throw EInvalidGraphic(SPictureNone);
  picture_.Assign(loaded);
}

bool TMyImage::Load() {
  std::string fileName;
  if (!BrowseOpenFile(LoadResString(SPictureLoadItem), LoadResString(SPictureFilesFilter), fileName, this))
    return false;
  LoadFromFile(fileName);
  return true;
}

bool TMyImage::Save() {
  if (!HasGraphic()) return false;
  std::string chosen;
  BrowseSaveFile(LoadResString(SPictureSaveItem), LoadResString(SPictureFilesFilter), "bmp", chosen, this);
  // The chosen name alone decides: an empty one counts as Cancel and nothing is written.
  if (chosen.empty()) return false;
  picture_.SaveToFile(chosen);
  return true;
}

// A cancel exception goes on to the caller, an Exception ends here as a message, and other types
// pass through uncaught.
void TMyImage::Run(void (TMyImage::*command)()) {
  try {
    (this->*command)();
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
}

// Run takes only commands without a result, so these two wrappers drop the bool of Load and Save.
void TMyImage::RunLoad() { (void)Load(); }
void TMyImage::RunSave() { (void)Save(); }

void TMyImage::BuildMenu() {
  // The previous menu is destroyed here, so a pointer taken earlier from Menu() is no longer
  // valid.
  menu_ = std::make_unique<TGsPopupMenu>();
  const bool has = HasGraphic();
  menu_->AddItem(LoadResString(SPictureLoadItem), "MyImageLoad", [this] { Run(&TMyImage::RunLoad); }, !readOnly_);
  menu_->AddItem(LoadResString(SPictureSaveItem), "MyImageSave", [this] { Run(&TMyImage::RunSave); }, has);
  menu_->AddSeparator();
  menu_->AddItem(LoadResString(SPictureCutItem), "MyImageCut", [this] { Run(&TMyImage::Cut); }, has && !readOnly_);
  menu_->AddItem(LoadResString(SPictureCopyItem), "MyImageCopy", [this] { Run(&TMyImage::Copy); }, has);
  menu_->AddItem(LoadResString(SPicturePasteItem), "MyImagePaste", [this] { Run(&TMyImage::Paste); },
                 ClipboardHasBitmap() && !readOnly_);
  menu_->AddItem(LoadResString(SPictureClearItem), "MyImageClear", [this] { Run(&TMyImage::Clear); },
                 has && !readOnly_);
}

void TMyImage::ShowMenu(int x, int y) {
  BuildMenu();
  menu_->PopupAt(this, x, y);
}

// Shared by painting and the focus box, in the control's coordinates. Centred, a picture 301 wide
// in a control 100 wide starts at (100 - 301) / 2 = -100, so both its sides are cut off.
QRect TMyImage::PictureRect() const {
  QSize size;
  if (HasGraphic()) {
    size = QSize(picture_.Width(), picture_.Height());
  } else {
    size = fontMetrics().size(Qt::TextSingleLine, ToQString(SPictureNone));
  }
  if (!center_) return QRect(QPoint(0, 0), size);
  // Division toward zero: a picture larger than the control shows its middle.
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TMyImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRect r = PictureRect();
  if (HasGraphic()) {
    try {
      painter.drawImage(r.topLeft(), ToQImage(picture_.Graphic()->Image()));
    } catch (const Exception&) {
      // Damaged pixels: the frame alone.
    }
    // The box lies one pixel outside the picture on each side, hence 1 off the corner and 2 more
    // in each size.
    if (hasFocus()) DrawFocusBox(painter, r.left() - 1, r.top() - 1, r.width() + 2, r.height() + 2);
  } else {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(SPictureNone));
    if (hasFocus()) DrawFocusBox(painter, r.left() - 2, r.top() - 1, r.width() + 6, r.height() + 3);
  }
}

void TMyImage::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_C: Run(&TMyImage::Copy); return;
      case Qt::Key_V:
        if (!readOnly_) Run(&TMyImage::Paste);
        // A read-only control still consumes Ctrl+V, and Ctrl+X below, so the base class does not
        // see them.
        return;
      case Qt::Key_X:
        if (!readOnly_) Run(&TMyImage::Cut);
        return;
      default: break;
    }
  }
  TMyFocusControl::keyPressEvent(event);
}

void TMyImage::mouseReleaseEvent(QMouseEvent* event) {
  TMyFocusControl::mouseReleaseEvent(event);
  // The position is relative to this control, as PopupAt expects.
  if (event->button() == Qt::RightButton) ShowMenu(event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace gs
