// The form editor's windows: the Properties window of a component (lines,
// in-place editing, the drop list of a value's choices) and the window that
// hosts the form editor of a node. The form model's headers are included
// here, so the toolkit's (and the GUI test helpers over them) are not.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/forms/node_editor_host.h"
#include "editor/forms/property_grid.h"
#include "forms_fixture.h"
#include "platform/process.h"
#include "tools/test_files.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

using forms_testing::TFormSample;

class FormsTest : public ::testing::Test, public TFormSample {};

bool ShowForTest(QWidget& widget) {
  widget.show();
  return QTest::qWaitForWindowExposed(&widget);
}

bool ActivateForTest(QWidget& widget) {
  if (!ShowForTest(widget)) return false;
  widget.activateWindow();
  return QTest::qWaitForWindowActive(&widget);
}

// Into the editor's artifacts folder, beside the tests' temporary one.
bool GrabToArtifacts(QWidget& widget, const std::string& name) {
  const char* env = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path root = env && *env ? std::filesystem::path(env)
                                                 : std::filesystem::absolute(testing_tools::TestTempRoot()).parent_path() /
                                                       "test-artifacts";
  const std::filesystem::path dir = root / "editor";
  std::filesystem::create_directories(dir);
  QApplication::processEvents();
  return widget.grab().save(QString::fromStdString((dir / (name + ".png")).string()), "PNG");
}

// A grid of the panel's Left, Top and Width in German, shown.
class PropertyGridTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    grid.SetLanguage(doc->GetCurrentLanguage(), 1);
    grid.resize(360, 200);
    ShowForTest(grid);
  }
  void ThreeLinks() {
    grid.AddLink(panel->LeftLink());
    grid.AddLink(panel->TopLink());
    grid.AddLink(panel->WidthLink());
  }
  TPropertyGrid grid;
};

TEST_F(PropertyGridTest, OneLinePerLinkWithARowAndLinesByPosition) {
  TIntegerLink unbound;  // no row: not shown
  ThreeLinks();
  grid.AddLink(&unbound);
  ASSERT_EQ(grid.LinkCount(), 3);
  EXPECT_EQ(grid.Link(1), panel->TopLink());
  EXPECT_EQ(grid.Column(2).Caption, doc->GetCurrentLanguage()->GetDisplayName(false));
  // The columns share the width, the last takes the rest.
  EXPECT_EQ(grid.Column(1).Left, 120);
  EXPECT_EQ(grid.Column(2).Left + grid.Column(2).Width, 360);
  const int header = grid.HeaderHeight(), line = grid.LineHeight();
  EXPECT_EQ(grid.LineAt(0), 0);  // the header gives the first line
  EXPECT_EQ(grid.LineAt(header + line + 1), 1);
  // Below the last line: the last line is selected.
  grid.SelectLine(grid.LineAt(header + 10 * line));
  EXPECT_EQ(grid.GetSelected(), 2);
  EXPECT_EQ(grid.GetSelectedLink(), panel->WidthLink());
}

TEST_F(PropertyGridTest, WithoutRowsNothingIsSelectedOrEdited) {
  TIntegerLink unbound;
  grid.AddLink(&unbound);
  EXPECT_EQ(grid.LineAt(50), -1);
  grid.SelectLine(0);
  EXPECT_EQ(grid.GetSelected(), -1);
  EXPECT_EQ(grid.GetSelectedValue(), nullptr);
  EXPECT_FALSE(grid.Editor()->isVisible());
}

TEST_F(PropertyGridTest, EditingCommitsTheTranslationWhenTheLineChanges) {
  ThreeLinks();
  grid.SelectLine(0);
  TPropertyEdit* edit = grid.Editor();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text(), QString());  // untranslated: empty
  EXPECT_EQ(edit->Link, panel->LeftLink());
  // The editor sits in the translation cell of the line.
  EXPECT_EQ(edit->x(), grid.Column(2).Left + TPropertyGrid::kMargin);
  EXPECT_EQ(edit->y(), grid.HeaderHeight() + TPropertyGrid::kSpacing);
  edit->setFocus();
  QTest::keyClicks(edit, "17");
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(grid.GetSelected(), 1);
  ASSERT_TRUE(GermanTranslated(panel->LeftLink()));
  EXPECT_EQ(German(panel->LeftLink())->GetAsInteger(), 17);
  EXPECT_EQ(panel->GetNativeLeft(), 3);
  EXPECT_FALSE(panel->LeftLink()->GetRow()->FindTranslation(0) &&
               !panel->LeftLink()->GetRow()->FindTranslation(0)->IsValueEmpty());  // Arabic untouched
  // Back on the line, the editor shows the translation.
  QTest::keyClick(grid.Editor(), Qt::Key_Up);
  EXPECT_EQ(grid.GetSelected(), 0);
  EXPECT_EQ(grid.Editor()->text(), QStringLiteral("17"));
}

// A value that takes typed text follows the editor at once; Escape shows the
// link's text again and leaves nothing pending.
TEST_F(PropertyGridTest, TypedTextIsStoredAtOnceAndEscapeReloads) {
  ThreeLinks();
  German(panel->TopLink())->SetAsInteger(40);
  grid.SelectLine(1);
  EXPECT_EQ(grid.Editor()->text(), QStringLiteral("40"));
  grid.Editor()->setFocus();
  grid.Editor()->selectAll();
  QTest::keyClicks(grid.Editor(), "9");
  EXPECT_EQ(German(panel->TopLink())->GetAsInteger(), 9);
  QTest::keyClick(grid.Editor(), Qt::Key_Escape);
  EXPECT_EQ(grid.Editor()->text(), QStringLiteral("9"));
  EXPECT_FALSE(grid.Editor()->isModified());
  EXPECT_EQ(grid.GetSelected(), 1);
  // The stored text was reported as a change, as a commit reports one.
  TTranslation* top = panel->TopLink()->GetRow()->FindTranslation(1);
  grid.SelectLine(0);
  grid.Editor()->setFocus();
  QTest::keyClicks(grid.Editor(), "5");
  QTest::keyClick(grid.Editor(), Qt::Key_Down);
  TTranslation* left = panel->LeftLink()->GetRow()->FindTranslation(1);
  ASSERT_NE(left->GetStatus(), panel->WidthLink()->GetRow()->GetTranslation(1)->GetStatus());
  EXPECT_EQ(top->GetStatus(), left->GetStatus());
}

TEST_F(PropertyGridTest, TheDropListShowsAtMostEightChoicesAndAcceptsOne) {
  grid.AddLink(panel->LeftLink());
  grid.AddLink(panel->ColorLink());
  ASSERT_EQ(grid.LinkCount(), 2);
  grid.SelectLine(0);
  EXPECT_FALSE(grid.Button()->isVisible());  // an integer has no list
  grid.SelectLine(1);
  ASSERT_TRUE(grid.Button()->isVisible());
  EXPECT_EQ(grid.Button()->Kind, 1);
  EXPECT_EQ(grid.Button()->width(), 15);
  EXPECT_EQ(grid.Button()->geometry().right(), grid.Column(2).Left + grid.Column(2).Width - 2);

  grid.ButtonClicked();
  TPropertyList* drop = grid.DropList();
  TFieldListBox* list = drop->ListBox();
  ASSERT_TRUE(grid.IsDropped());
  ASSERT_GT(list->count(), 8);
  EXPECT_EQ(grid.DropRows(), 8);
  EXPECT_EQ(list->height(), 8 * list->sizeHintForRow(0) + 2);
  EXPECT_EQ(drop->width(), grid.Column(2).Width);
  const QString chosen = list->item(3)->text();
  list->SetItemIndex(3);
  grid.HandleKey(Qt::Key_Return);
  EXPECT_FALSE(grid.IsDropped());
  EXPECT_FALSE(drop->isVisible());
  ASSERT_TRUE(GermanTranslated(panel->ColorLink()));
  EXPECT_EQ(ToQString(German(panel->ColorLink())->GetDisplayText()), chosen);
  EXPECT_EQ(grid.Editor()->text(), chosen);
}

TEST_F(PropertyGridTest, ChangingTheLineWithTheListOpenDiscardsItsChoice) {
  grid.AddLink(panel->ColorLink());
  grid.AddLink(panel->LeftLink());
  grid.SelectLine(0);
  grid.ButtonClicked();
  ASSERT_TRUE(grid.IsDropped());
  grid.DropList()->ListBox()->SetItemIndex(2);
  grid.SelectLine(1);
  EXPECT_FALSE(grid.IsDropped());
  EXPECT_FALSE(GermanTranslated(panel->ColorLink()));
  // A second click on the button closes the list without a choice.
  grid.SelectLine(0);
  grid.ButtonClicked();
  grid.ButtonClicked();
  EXPECT_FALSE(grid.IsDropped());
  EXPECT_FALSE(GermanTranslated(panel->ColorLink()));
}

// --- the window hosting the node's editor -----------------------------------------

class FormEditorWindowTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    window.resize(480, 320);
    ASSERT_TRUE(ShowForTest(window));
  }
  TNodeEditorWidget window;
};

TEST_F(FormEditorWindowTest, AFormNodeGivesTheFormEditorShowingItsForm) {
  ASSERT_TRUE(window.SetNode(node));
  TRadFormEditor* editor = window.GetFormEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetForm(), form);
  EXPECT_EQ(editor->GetNode(), node);
  EXPECT_EQ(editor->ClientWidth(), 480);
  // A node without an editor gives none; the old editor is gone.
  TNode* plain = target->FindOrCreateNodeOf<formmodel_testing::TFormNode>(u"Plain");
  EXPECT_FALSE(window.SetNode(plain));
  EXPECT_EQ(window.GetEditor(), nullptr);
}

TEST_F(FormEditorWindowTest, DraggingOneSnapStepStoresTheGermanLeft) {
  ASSERT_TRUE(window.SetNode(node));
  TRadFormEditor* editor = window.GetFormEditor();
  ASSERT_EQ(editor->GetGrid().HorzSpacing, 8);
  const QPoint from(panel->GetViewLeft() + 10, panel->GetViewTop() + 10);
  const QPoint to = from + QPoint(8, 0);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, window.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &move);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(panel->GetLeft(), 11);
  ASSERT_TRUE(GermanTranslated(panel->LeftLink()));
  EXPECT_EQ(German(panel->LeftLink())->GetAsInteger(), 11);
  EXPECT_EQ(panel->GetNativeLeft(), 3);
  EXPECT_FALSE(GermanTranslated(panel->TopLink()));
}

TEST_F(FormEditorWindowTest, ArrowKeysWithCtrlMoveTheSelection) {
  ASSERT_TRUE(window.SetNode(node));
  window.GetFormEditor()->Select(other, false);
  ASSERT_TRUE(ActivateForTest(window));
  window.setFocus();
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(other->GetLeft(), 101);
  EXPECT_EQ(German(other->LeftLink())->GetAsInteger(), 101);
}

TEST_F(FormEditorWindowTest, PropertiesWindowListsTheComponentsLinksAndCommits) {
  ASSERT_TRUE(window.SetNode(node));
  TPropertiesForm* properties = window.ShowProperties(*panel);
  ASSERT_NE(properties, nullptr);
  TPropertyGrid* grid = properties->Grid();
  int withRows = 0;
  for (int i = 0; i < panel->LinkCount(); ++i) withRows += panel->GetLink(i)->GetRow() ? 1 : 0;
  EXPECT_EQ(grid->LinkCount(), withRows);
  EXPECT_GE(grid->LinkCount(), 4);
  EXPECT_EQ(grid->GetSelected(), 0);  // line 0 on show
  EXPECT_TRUE(properties->ObjectPanel()->text().startsWith(QStringLiteral(" Panel1: ")));
  EXPECT_EQ(properties->windowTitle(), QStringLiteral("Properties"));
  // The same component again replaces the window.
  EXPECT_NE(window.ShowProperties(*panel), nullptr);
  EXPECT_EQ(window.GetPropertiesForm()->Grid()->LinkCount(), withRows);
}

TEST_F(FormEditorWindowTest, GalleryOfTheFormEditorWithItsPropertiesWindow) {
  ASSERT_TRUE(window.SetNode(node));
  window.GetFormEditor()->Select(panel, false);
  TPropertiesForm* properties = window.ShowProperties(*panel);
  ASSERT_NE(properties, nullptr);
  properties->Grid()->SelectLine(1);
  EXPECT_TRUE(GrabToArtifacts(window, "form_editor"));
  EXPECT_TRUE(GrabToArtifacts(*properties, "form_editor_properties"));
}

// Under a real display: the form editor with its Properties window beside
// it. Run by the test below in a child of this program under xvfb-run; on
// its own it does nothing.
TEST_F(FormEditorWindowTest, ScreenOfTheFormEditorWithItsProperties) {
  const char* shot = std::getenv("GS_FORMS_SCREEN");
  if (!shot || !*shot) GTEST_SKIP() << "taken only under a virtual display";
  ASSERT_TRUE(window.SetNode(node));
  window.move(20, 20);
  window.GetFormEditor()->Select(panel, false);
  TPropertiesForm* properties = window.ShowProperties(*panel);
  ASSERT_NE(properties, nullptr);
  properties->move(window.geometry().right() + 30, 20);
  properties->Grid()->SelectLine(1);
  QTest::qWait(500);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(shot), "PNG"));
}

TEST(FormsXvfbTest, XvfbFormEditorWithThePropertiesWindowBeside) {
  const std::string xvfb = testing_tools::FindTool("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("forms-xvfb-");
  const std::string shot = (dir / "form_editor_xvfb.png").string();
  TProcessResult r = ExecuteProcess(
      xvfb,
      {"-a", "-n", "250", "-s", "-screen 0 1024x768x24", "env", "QT_QPA_PLATFORM=xcb", "GS_FORMS_SCREEN=" + shot,
       std::filesystem::read_symlink("/proc/self/exe").string(),
       "--gtest_filter=FormEditorWindowTest.ScreenOfTheFormEditorWithItsProperties"},
      "", rpWait, true);
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(std::filesystem::exists(shot)) << r.standardError;
  EXPECT_GT(std::filesystem::file_size(shot), 5000u) << "a screen with the windows on it";
  const char* env = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path root = env && *env ? std::filesystem::path(env)
                                                 : std::filesystem::absolute(testing_tools::TestTempRoot()).parent_path() /
                                                       "test-artifacts";
  std::filesystem::create_directories(root / "editor");
  std::filesystem::copy_file(shot, root / "editor" / "form_editor_xvfb.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace gs
