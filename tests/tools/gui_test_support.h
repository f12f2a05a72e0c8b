// The frame of every GUI test program (one per GUI library):
//   - its main (GS_GUI_TEST_MAIN): the offscreen platform unless
//     QT_QPA_PLATFORM says otherwise, one QApplication with the Fusion style
//     and a fixed font, and the XDG folders in a temporary folder of the run;
//   - driving dialogs without their event loop: TModalScript answers each
//     modal dialog the code under test runs (ExecModal) with a handler, in
//     order; a dialog nobody expected fails the test;
//   - looking at a form: the focus chain, texts cut off by their widget, and
//     the gallery, which grabs a form into a PNG under $GS_TEST_ARTIFACTS
//     (default <build>/test-artifacts/<library>/) for a reviewer.
// The programs link Qt6::Test beside their library.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/test_files.h"
#include "uikit/forms.h"
#include "uikit/qt_text.h"

namespace gs::gui_testing {

// ---- the test program ---------------------------------------------------------------

// The folder the program's XDG folders live in, removed when it ends.
inline std::filesystem::path& XdgRoot() {
  static std::filesystem::path root;
  return root;
}

inline void SetUpXdgFolders() {
  XdgRoot() = testing_tools::MakeUniqueTestDir("gui-xdg");
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const std::filesystem::path dir = XdgRoot() / name;
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv(name, dir.c_str(), 1);
  }
}

// The offscreen platform's note that windows cannot tell it their sizes is
// no news to a test.
inline QtMessageHandler& PreviousMessageHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}
inline void FilterPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  if (PreviousMessageHandler()) PreviousMessageHandler()(type, context, message);
}

inline int RunGuiTests(int argc, char** argv) {
  // The platform must be known before the first Qt object, the test listing
  // of the build included.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  SetUpXdgFolders();
  PreviousMessageHandler() = qInstallMessageHandler(FilterPlatformNotes);
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // One font on every machine, so that widths and the gallery agree.
  if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}

#define GS_GUI_TEST_MAIN() \
  int main(int argc, char** argv) { return gs::gui_testing::RunGuiTests(argc, argv); }

// ---- driving modal dialogs -------------------------------------------------------------

// Answers one modal dialog: looks at it, drives its widgets and gives the
// result its event loop would have returned.
using TModalHandler = std::function<int(QDialog& dialog)>;

// The modal dialogs run while it lives are answered by its handlers in turn.
class TModalScript {
 public:
  TModalScript() : previous_(CurrentModalRunner()) {
    SetModalRunner([this](QDialog& dialog) { return Answer(dialog); });
  }
  ~TModalScript() {
    SetModalRunner(previous_);
    EXPECT_TRUE(handlers_.empty()) << handlers_.size() << " expected dialog(s) never came";
  }
  TModalScript(const TModalScript&) = delete;
  TModalScript& operator=(const TModalScript&) = delete;

  TModalScript& Then(TModalHandler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  // The window titles of the dialogs answered, in order.
  const std::vector<std::string>& Titles() const { return titles_; }
  // The texts of the message boxes among them.
  const std::vector<std::string>& BoxTexts() const { return boxTexts_; }

 private:
  int Answer(QDialog& dialog) {
    titles_.push_back(dialog.windowTitle().toStdString());
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) boxTexts_.push_back(box->text().toStdString());
    if (handlers_.empty()) {
      ADD_FAILURE() << "unexpected modal dialog \"" << dialog.windowTitle().toStdString() << "\" ("
                    << dialog.objectName().toStdString() << ")";
      dialog.reject();
      return QDialog::Rejected;
    }
    TModalHandler handler = std::move(handlers_.front());
    handlers_.pop_front();
    return handler(dialog);
  }

  TModalRunner previous_;
  std::deque<TModalHandler> handlers_;
  std::vector<std::string> titles_;
  std::vector<std::string> boxTexts_;
};

// A child button by object name; fails the test when there is none.
inline QAbstractButton* FindButton(QWidget& parent, const char* objectName) {
  auto* button = parent.findChild<QAbstractButton*>(QString::fromUtf8(objectName));
  EXPECT_NE(button, nullptr) << "no button " << objectName << " in " << parent.objectName().toStdString();
  return button;
}

// A handler that clicks the named button (of a message box: OkButton,
// YesButton, NoButton, HelpButton) and gives the dialog's result.
inline TModalHandler Click(const char* objectName) {
  return [objectName](QDialog& dialog) {
    if (QAbstractButton* button = FindButton(dialog, objectName)) button->click();
    return dialog.result();
  };
}

// Closes a form as its OK button would (its close query asked); true when it
// closed with mrOk. The way a test confirms a dialog it drove without a loop.
inline bool AcceptDialog(TGsForm& form) {
  form.SetModalResult(mrOk);
  return form.ModalResult() == mrOk && !form.isVisible();
}

// A handler that chooses files in a file dialog (all in one folder) and
// accepts it as its OK button would.
inline TModalHandler ChooseFiles(std::vector<std::string> files) {
  return [files](QDialog& dialog) {
    auto& fileDialog = static_cast<QFileDialog&>(dialog);
    if (files.empty()) return static_cast<int>(QDialog::Rejected);
    const std::filesystem::path first(files.front());
    fileDialog.setDirectory(QString::fromStdString(first.parent_path().string()));
    QString names;
    if (files.size() == 1) {
      names = QString::fromStdString(first.filename().string());
    } else {
      for (const std::string& file : files)
        names += u'"' + QString::fromStdString(std::filesystem::path(file).filename().string()) + QStringLiteral("\" ");
    }
    fileDialog.selectFile(names.trimmed());
    dialog.accept();  // QFileDialog's own, which checks the names as OK does
    return dialog.result();
  };
}

// ---- looking at forms ----------------------------------------------------------------------

// Shows a form without a modal loop and waits until it is on the screen.
inline bool ShowForTest(QWidget& form) {
  form.show();
  return QTest::qWaitForWindowExposed(&form);
}

// Shows and activates it, for tests that type into it.
inline bool ActivateForTest(QWidget& form) {
  if (!ShowForTest(form)) return false;
  form.activateWindow();
  return QTest::qWaitForWindowActive(&form);
}

// The object names of the widgets Tab visits, in order, from the first
// focusable one inside the form.
inline std::vector<std::string> FocusChain(QWidget& form) {
  std::vector<std::string> chain;
  for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
    if (!form.isAncestorOf(w)) continue;
    // A widget that hands its focus on (the edit of an editable combo box)
    // is no stop of its own.
    if (w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&form))
      chain.push_back(w->objectName().toStdString());
  }
  return chain;
}

inline int TextWidth(const QWidget& widget, const QString& text) {
  int widest = 0;
  for (const QString& line : WithoutHotkey(text).split(u'\n')) widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

// The texts of labels, buttons, check boxes, radio buttons and group titles
// under the root that are wider than the room their widget gives them
// (each as "name: text (needed > room)"). The root is shown first, so its
// layouts have placed everything.
inline std::vector<std::string> FindCutOffTexts(QWidget& root) {
  if (!root.isVisible()) ShowForTest(root);
  if (root.layout()) root.layout()->activate();
  QApplication::processEvents();
  std::vector<std::string> cut;
  auto report = [&cut](const QWidget& w, const QString& text, int needed, int room) {
    if (needed > room)
      cut.push_back(w.objectName().toStdString() + ": " + text.toStdString() + " (" + std::to_string(needed) + " > " +
                    std::to_string(room) + ")");
  };
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&root)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text())) continue;
      const int margins = 2 * label->margin() + (label->indent() > 0 ? label->indent() : 0);
      report(*label, label->text(), TextWidth(*label, label->text()) + margins, label->contentsRect().width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      QStyle::SubElement contents = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
      if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
      const QRect room = button->style()->subElementRect(contents, &option, button);
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      report(*button, button->text(), TextWidth(*button, button->text()) + icon, room.width());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      report(*group, group->title(), TextWidth(*group, group->title()) + 2 * group->fontMetrics().height(),
             group->width());
    }
  }
  return cut;
}

// The artifacts folder of a library's tests, made on demand.
inline std::filesystem::path ArtifactFolder(const std::string& library) {
  const char* env = std::getenv("GS_TEST_ARTIFACTS");
  // Beside the tests' temporary folder (the build's under ctest).
  const std::filesystem::path root = env && *env ? std::filesystem::path(env)
                                                 : std::filesystem::absolute(testing_tools::TestTempRoot()).parent_path() /
                                                       "test-artifacts";
  const std::filesystem::path dir = root / library;
  std::filesystem::create_directories(dir);
  return dir;
}

// Grabs the form (shown first) into <artifacts>/<library>/<name>.png; the
// file's path, '' when it could not be written.
inline std::string GrabToGallery(QWidget& form, const std::string& library, const std::string& name) {
  if (!form.isVisible()) ShowForTest(form);
  if (form.layout()) form.layout()->activate();
  QApplication::processEvents();
  const std::filesystem::path file = ArtifactFolder(library) / (name + ".png");
  return form.grab().save(QString::fromStdString(file.string()), "PNG") ? file.string() : std::string();
}

}  // namespace gs::gui_testing
