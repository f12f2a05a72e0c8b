/*
 * Drives the picture control and the two translation dialogs through their menus, keys and
 * buttons. The clipboard is the state they share: test bitmaps are made by pasting from it, and
 * what it holds decides whether Paste is offered, so a test has to put the right content there
 * before it looks at a menu or sends a key. Errors reach the caller as exceptions when a method is
 * called directly, but end in a message box when a key set the action off.
 */
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>

#include "foundation/rgx_image.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"
#include "uikit/popup_menu.h"
#include "uikit/qt_services.h"
#include "uikit/translation_dialogs.h"

namespace gs {
namespace {

// A picture of the given size (a bitmap made through the clipboard's way in).
TGsPicture BitmapPicture(int width, int height) {
  // The image stays on the clipboard after this returns. The menu test counts on that: Paste is
  // enabled there because making the picture replaced the text.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QApplication::clipboard()->setImage(image);
  TMyImage holder;
  holder.Paste();
  return holder.Picture();
}

// Makes a picture whose graphic is not a bitmap. The 8 * 2 pixels of 4 bytes each are encoded in
// memory and loaded back, so no file is read and the name is just passed along.
TGsPicture RgxPicture() {
  TGsImage pixels;
  pixels.Width = 8;
  pixels.Height = 2;
  pixels.Pixels.assign(8 * 2 * 4, 0xFF);
  const std::vector<std::uint8_t> file = EncodeRgx(pixels);
  auto graphic = std::make_unique<TRgxImage>();
  graphic->LoadFromBytes(std::string(file.begin(), file.end()), "test.rgx");
  TGsPicture picture;
  picture.SetGraphic(std::move(graphic));
  return picture;
}

// The enabled state of each item of the control's menu by caption.
std::map<std::string, bool> MenuState(TMyImage& image) {
  // The menu is built anew so that its states reflect the present picture, read-only flag and
  // clipboard. The map sorts by caption, so the order of the items is not checked.
  image.BuildMenu();
  std::map<std::string, bool> state;
  for (QAction* a : image.Menu()->actions())
    if (!a->isSeparator()) state[a->text().toStdString()] = a->isEnabled();
  return state;
}

TEST(MyImageTest, MenuFollowsPictureReadOnlyAndClipboard) {
  TMyImage image;
  QApplication::clipboard()->setText(QStringLiteral("text only"));
  EXPECT_EQ(MenuState(image), (std::map<std::string, bool>{{"Load...", true}, {"Save...", false}, {"Cut", false},
                                                           {"Copy", false}, {"Paste", false}, {"Clear", false}}));
  image.SetPicture(BitmapPicture(4, 3));
  EXPECT_EQ(MenuState(image), (std::map<std::string, bool>{{"Load...", true}, {"Save...", true}, {"Cut", true},
                                                           {"Copy", true}, {"Paste", true}, {"Clear", true}}));
  // Read-only switches off what would change the picture; saving and copying just read it and stay
  // enabled.
  image.SetReadOnly(true);
  EXPECT_EQ(MenuState(image), (std::map<std::string, bool>{{"Load...", false}, {"Save...", true}, {"Cut", false},
                                                           {"Copy", true}, {"Paste", false}, {"Clear", false}}));
}

TEST(MyImageTest, ReadOnlyIgnoresPasteAndCutKeys) {
  TMyImage image;
  image.SetPicture(BitmapPicture(4, 3));
  image.SetReadOnly(true);
  // The pixels are left unset, since the width alone tells the pictures apart: 4 is the one shown,
  // 9 the one on the clipboard.
  QApplication::clipboard()->setImage(QImage(9, 9, QImage::Format_RGB32));
  QTest::keyClick(&image, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(image.Picture().Width(), 4);
  QTest::keyClick(&image, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(image.HasGraphic());
  image.SetReadOnly(false);
  QTest::keyClick(&image, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(image.Picture().Width(), 9);
  QTest::keyClick(&image, Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(image.HasGraphic());
  EXPECT_EQ(QApplication::clipboard()->image().width(), 9);
}

TEST(MyImageTest, PasteTakesOnlyABitmap) {
  TMyImage image;
  QApplication::clipboard()->setText(QStringLiteral("not a picture"));
  image.Paste();
  EXPECT_FALSE(image.HasGraphic());
}

TEST(MyImageTest, CopyingAnRgxPictureFailsAndKeepsIt) {
  TQtServices services;
  TMyImage image;
  image.SetPicture(RgxPicture());
  // A direct call passes the exception on to its caller, and the picture must still be there
  // afterwards.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { image.Copy(); })) {
    EXPECT_EQ(e->Message(), u"TRgxImage.SaveToClipboardFormat not implemented!");
  }
  EXPECT_EQ(image.Picture().GraphicClassName(), "TRgxImage");
  // From the keys the error is shown, not passed on.
  gui_testing::TModalScript script;
  // The answer is prepared before the key is sent, because the message box is modal and keyClick
  // does not return until it is closed.
  script.Then(gui_testing::Click("OkButton"));
  QTest::keyClick(&image, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(script.BoxTexts().size(), 1u);
  EXPECT_EQ(script.BoxTexts()[0], "TRgxImage.SaveToClipboardFormat not implemented!");
  EXPECT_TRUE(image.HasGraphic());
}

TEST(MyImageTest, PicturesAndNoneAreCentredOrAtTheCorner) {
  TMyImage image;
  image.resize(100, 80);
  const QRect none = image.PictureRect();
  // The size of the rectangle without a picture is left open; its centre is compared with that of
  // the control, so both are rounded alike.
  EXPECT_EQ(none.center().x(), QRect(0, 0, 100, 80).center().x());
  image.SetCenter(false);
  EXPECT_EQ(image.PictureRect().topLeft(), QPoint(0, 0));
  image.SetCenter(true);
  image.SetPicture(BitmapPicture(20, 10));
  // Centred by halving the free space: (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35.
  EXPECT_EQ(image.PictureRect(), QRect(40, 35, 20, 10));
  // Larger than the control: its middle shows.
  image.SetPicture(BitmapPicture(121, 80));
  // The free width is negative, (100 - 121) / 2 = -10.5, and is rounded towards zero to -10. The
  // height fits exactly and gives 0.
  EXPECT_EQ(image.PictureRect().topLeft(), QPoint(-10, 0));
}

TEST(TranslationDialogsTest, PictureClearEmptiesOnlyTheTranslation) {
  TPictureTranslationDialog dialog;
  TGsProjectLanguage german;
  german.LocalizedName = u"German (Germany)";
  dialog.SetLanguage(&german);
  EXPECT_EQ(dialog.TranslationGroupBox()->title(), QStringLiteral("German (Germany)"));
  dialog.SetNativePicture(BitmapPicture(5, 5));
  dialog.SetTranslationPicture(BitmapPicture(6, 6));
  dialog.ClearButton()->click();
  EXPECT_TRUE(dialog.NativeImage()->HasGraphic());
  EXPECT_FALSE(dialog.GetTranslationPicture().HasGraphic());
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture"));
  // Filled again after the Clear, so that the gallery image shows a picture on both sides.
  dialog.SetTranslationPicture(BitmapPicture(6, 6));
  gui_testing::GrabToGallery(dialog, "uikit", "picture_translation_dialog");
}

TEST(TranslationDialogsTest, BinaryNativeIsReadOnlyAndClearEmptiesTheTranslation) {
  TBinaryTranslationDialog dialog;
  dialog.SetNativeText("native bytes");
  dialog.SetTranslationText("translated bytes");
  EXPECT_TRUE(dialog.NativeMemo()->isReadOnly());
  EXPECT_FALSE(dialog.TranslationMemo()->isReadOnly());
  EXPECT_EQ(dialog.GetTranslationText(), "translated bytes");
  dialog.ClearButton()->click();
  EXPECT_EQ(dialog.GetTranslationText(), "");
  EXPECT_EQ(dialog.NativeMemo()->toPlainText(), QStringLiteral("native bytes"));
  // No language has been set in this dialog, so the group keeps its general title in place of a
  // language name.
  EXPECT_EQ(dialog.TranslationGroupBox()->title(), QStringLiteral("Translation"));
  EXPECT_FALSE(dialog.OkButton()->isDefault());
  // OK, Cancel, Clear, Help from the left.
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // The buttons get their final positions when the dialog is laid out, so it has to be shown
  // before their x values are compared.
  EXPECT_LT(dialog.OkButton()->x(), dialog.CancelButton()->x());
  EXPECT_LT(dialog.CancelButton()->x(), dialog.ClearButton()->x());
  EXPECT_LT(dialog.ClearButton()->x(), dialog.HelpButton()->x());
  dialog.SetTranslationText("translated bytes");
  gui_testing::GrabToGallery(dialog, "uikit", "binary_translation_dialog");
  EXPECT_TRUE(gui_testing::FindCutOffTexts(dialog).empty());
}

}  // namespace
}  // namespace gs
