// A focusable picture control: shows its picture unscaled (centred or at the
// top-left corner) or "(None)", with a context menu and keys to load, save,
// cut, copy, paste and clear it. Read-only keeps Save and Copy.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "foundation/picture.h"
#include "uikit/control_bases.h"

namespace gs {

class TGsPopupMenu;

class TMyImage : public TMyFocusControl {
 public:
  explicit TMyImage(QWidget* parent = nullptr);
  ~TMyImage() override;

  TGsPicture& Picture() { return picture_; }
  const TGsPicture& Picture() const { return picture_; }
  // Shows a copy of the picture.
  void SetPicture(const TGsPicture& picture);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  void SetColor(const QColor& color);

  bool HasGraphic() const { return picture_.HasGraphic(); }
  void Clear();
  // The picture to the clipboard as an image; an RGX picture has no
  // clipboard form and raises its error.
  void Copy();
  void Cut();
  // A bitmap of the clipboard, when it holds one; text is ignored.
  void Paste();
  static bool ClipboardHasBitmap();
  // The picture file the open dialog chose (by its extension's format, else
  // by its first bytes); false on Cancel. Errors of the file pass on.
  bool Load();
  bool Save();
  // The file itself, without a dialog.
  void LoadFromFile(const std::string& fileName);

  // Builds the context menu anew and shows it at the point of the control.
  void ShowMenu(int x, int y);
  TGsPopupMenu* Menu() const { return menu_.get(); }
  // The menu's items without showing it (for the keys and tests).
  void BuildMenu();

  // Where the picture (or "(None)") is drawn.
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Runs a command of the menu or the keys; its error is shown, not passed on.
  void Run(void (TMyImage::*command)());
  void RunLoad();
  void RunSave();

  TGsPicture picture_;
  bool center_ = true;
  bool readOnly_ = false;
  std::unique_ptr<TGsPopupMenu> menu_;
};

}  // namespace gs
