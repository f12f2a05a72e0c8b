// The info page beside the log: statistics of the grid's rows, the selected
// node's information, the validation findings with their Fix buttons, and
// the order of the sheets.
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "editor/views/document_view.h"
#include "editor/views/environment.h"
#include "editor/views/info_views.h"
#include "exchange/program_classes.h"
#include "platform/unicode.h"
#include "project/document_double.h"
#include "project/model/fields.h"
#include "project/model/rows.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using testing::TTestTarget;

// A grid that shows a given list of rows.
class TRowsGrid : public IGridView {
 public:
  std::vector<TRow*> Rows;
  int Current = -1;
  QWidget* Widget() override { return nullptr; }
  void SetDocument(TDocument*) override {}
  void SetNode(TNode*) override {}
  TNode* GetNode() const override { return nullptr; }
  void StoreEnvironment(TEnvironment&) const override {}
  void ApplyEnvironment(const TEnvironment&) override {}
  void StoreDesktop(TDesktop&) const override {}
  void ApplyDesktop(const TDesktop&) override {}
  int GetColumnCount() const override { return 2; }
  int GetCurrentColumn() const override { return 1; }
  void SetCurrentColumn(int) override {}
  int GetRowCount() const override { return static_cast<int>(Rows.size()); }
  int GetCurrentRow() const override { return Current; }
  void SetCurrentRow(int row) override { Current = row; }
  TRow* GetCurrentRowObject() const override { return Current >= 0 ? Rows[static_cast<std::size_t>(Current)] : nullptr; }
  WideString GetCurrentRowContext() const override { return {}; }
  int FindRowByContext(const WideString&) override { return -1; }
  int FindRow(TRow&) override { return -1; }
  bool IsLanguageVisible(int) const override { return true; }
  void SetLanguageVisible(int, bool) override {}
  void Refresh() override {}
  void Reload() override {}
  void UpdateColumns() override {}
  void SwitchLanguage(int, int) override {}
  void PostEdit() override {}
  bool CanCut() const override { return false; }
  bool CanCopy() const override { return false; }
  bool CanPaste() const override { return false; }
  void Clear() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void PasteNative() override {}
  TRow* GetRowObject(int index) const override { return Rows.at(static_cast<std::size_t>(index)); }
};

class InfoViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    testing::RegisterTestClasses();
    doc_ = std::make_unique<TDocument>();
    doc_->AddLanguageCode("de");
    doc_->SetCurrentLanguageIndex(0);
    target_ = doc_->FindOrCreateNodeOf<TTestTarget>(u"App");
  }
  TRow* AddRow(const WideString& name, const WideString& native) {
    doc_->SetState(dsScan);
    TRow* row = target_->AddStringLink(name, native)->GetRow();
    doc_->SetState(dsIdle);
    return row;
  }
  static void Translate(TRow* row, const WideString& text) {
    TTranslation* t = row->GetTranslation(0);
    if (!t->GetValue()) t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatusDirect(tsTranslated);
  }
  std::unique_ptr<TDocument> doc_;
  TTestTarget* target_ = nullptr;
};

TEST_F(InfoViewsTest, ThreeTranslatedRowsOfEightAreThirtyEightPercent) {
  std::vector<TRow*> rows;
  for (int i = 0; i < 8; ++i) rows.push_back(AddRow(u"r" + Utf8ToWide(std::to_string(i)), u"two words"));
  for (int i = 0; i < 3; ++i) Translate(rows[static_cast<std::size_t>(i)], u"zwei Worte");
  const TRowStatistics s = CountRowStatistics(rows);
  EXPECT_EQ(s.RowCount, 8);
  EXPECT_EQ(s.TranslatedCount, 3);
  EXPECT_EQ(s.Percent, 38);
  EXPECT_EQ(s.StringCount, 8);
  EXPECT_EQ(s.WordCount, 16);
  EXPECT_EQ(s.CharCount, 8 * 9);
  EXPECT_EQ(s.KeyCount, 8 * 8);
  EXPECT_EQ(s.StatusCounts[rsNew] + s.StatusCounts[rsInUse] + s.StatusCounts[rsChanged] + s.StatusCounts[rsUnused], 8);
  EXPECT_EQ(CountRowStatistics({}).Percent, 0);
}

TEST_F(InfoViewsTest, ADisabledStringRowIsTranslatedAndDoNotTranslateButNoString) {
  TRow* on = AddRow(u"a", u"Hello");
  TRow* off = AddRow(u"b", u"World");
  off->SetEnabled(false);
  const TRowStatistics s = CountRowStatistics({on, off});
  EXPECT_EQ(s.StringCount, 1);
  EXPECT_EQ(s.WordCount, 1);
  EXPECT_EQ(s.TranslatedCount, 1);
  EXPECT_EQ(s.DoNotTranslateCount, 1);
  EXPECT_EQ(s.Percent, 50);
}

TEST_F(InfoViewsTest, TheStatisticsViewCountsTheGridsRowsAndItsCurrentRow) {
  TRowsGrid grid;
  for (int i = 0; i < 8; ++i) grid.Rows.push_back(AddRow(u"r" + Utf8ToWide(std::to_string(i)), u"Text"));
  for (int i = 0; i < 3; ++i) Translate(grid.Rows[static_cast<std::size_t>(i)], u"Texte");
  TStatusView view;
  view.resize(800, 120);
  view.SetDocument(doc_.get());
  view.SetGrid(&grid);
  view.Recount();
  grid.Current = 0;
  view.UpdateSelectedRow();
  const auto blocks = view.Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(WideToUtf8(blocks[0][0].first), "Native");
  EXPECT_EQ(WideToUtf8(blocks[1][1].first), "Translated rows:");
  EXPECT_EQ(WideToUtf8(blocks[1][1].second), "3");
  EXPECT_EQ(WideToUtf8(blocks[1][2].second), "5");
  EXPECT_EQ(WideToUtf8(blocks[1].back().second), "38%");
  EXPECT_FALSE(view.LanguageName().empty());
  EXPECT_EQ(blocks[1][0].first, view.LanguageName());
  EXPECT_EQ(view.NativeLength(), 4);
  EXPECT_EQ(view.TranslationLength(), 5);
  // The selected row's block: type, native length and, translated, the translation's.
  ASSERT_EQ(blocks[3].size(), 4u);
  EXPECT_EQ(WideToUtf8(blocks[3][1].first), "Data type:");
  EXPECT_EQ(WideToUtf8(blocks[3][3].first), "Translation length:");
  view.SetShowProgressBar(false);
  EXPECT_EQ(view.Blocks()[1].size(), 3u);
  gui_testing::GrabToGallery(view, "editor", "info_statistics");
}

TEST_F(InfoViewsTest, AMessageIsCutAtItsQuotesAndEndsWithAFullStop) {
  const auto pieces = SplitValidationMessage(u"Hotkey 'A' is used twice");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(WideToUtf8(pieces[0].Text), "Hotkey ");
  EXPECT_FALSE(pieces[0].Quoted);
  EXPECT_EQ(WideToUtf8(pieces[1].Text), "'A'");
  EXPECT_TRUE(pieces[1].Quoted);
  EXPECT_EQ(WideToUtf8(pieces[2].Text), " is used twice.");
  EXPECT_EQ(SplitValidationMessage(u"Done.").size(), 1u);
  EXPECT_EQ(WideToUtf8(SplitValidationMessage(u"Done.")[0].Text), "Done.");
  EXPECT_TRUE(SplitValidationMessage(u"").empty());
  // An unmatched quote marks nothing.
  const auto open = SplitValidationMessage(u"it's");
  ASSERT_EQ(open.size(), 2u);
  EXPECT_FALSE(open[1].Quoted);
}

// A view that only keeps the selected node.
class TSelectionView : public IDocumentView {
 public:
  TNode* Selected = nullptr;
  TNode* GetSelectedNode() const override { return Selected; }
  void SelectNode(TNode* node) override { Selected = node; }
};

TEST_F(InfoViewsTest, TheNodeViewShowsOriginalAndCaptionOnlyForACaptionedNode) {
  TSelectionView selection;
  doc_->SetView(&selection);
  TNodeInfoView view;
  view.SetDocument(doc_.get());
  EXPECT_TRUE(view.Header().empty());
  auto* node = target_->FindOrCreateNodeOf<testing::TTestNode>(u"MainForm");
  selection.Selected = node;
  EXPECT_EQ(WideToUtf8(view.Header()), "MainForm");
  EXPECT_TRUE(view.Lines().empty());
  node->SetCaption(u"Application");
  node->SetDescription(u"The main program");
  const auto lines = view.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(WideToUtf8(lines[0].first), "Original:");
  EXPECT_EQ(WideToUtf8(lines[0].second), "MainForm");
  EXPECT_EQ(WideToUtf8(lines[1].second), "Application");
  EXPECT_EQ(WideToUtf8(lines[2].first), "Description:");
  EXPECT_EQ(WideToUtf8(view.Header()), "Application");
  view.resize(400, 100);
  gui_testing::GrabToGallery(view, "editor", "info_node");
  view.SetOptions(0);
  EXPECT_TRUE(view.Lines().empty());
  doc_->SetView(nullptr);
}

// ---- the validation view --------------------------------------------------------------

class TFixableFinding : public TValidation {
  GS_OBJECT(TFixableFinding)
 public:
  TRow* Row = nullptr;
  bool Fixable = true;
  TTarget* GetTarget() const override { return nullptr; }
  WideString GetName() const override { return u"Hotkey"; }
  TRow* GetRow() const override { return Row; }
  WideString GetMessage() const override { return u"Hotkey 'A' is used twice"; }
  bool NeedsTranslation() const override { return false; }
  bool CanFix() const override { return Fixable; }
  void Fix() override { MarkFixed(); }
  void Assign(const TGsObject& source) override {
    TValidation::Assign(source);
    Fixable = GsCast<TFixableFinding>(source).Fixable;
  }
};

class ValidateViewTest : public InfoViewsTest {
 protected:
  void SetUp() override {
    InfoViewsTest::SetUp();
    if (!TGsObject::ClassRegistry().IsRegistered("TFixableFinding")) TGsObject::RegisterClass<TFixableFinding>();
    TFixableFinding fixable;
    doc_->Validator().AddValidation(fixable);
    TFixableFinding notFixable;
    notFixable.Fixable = false;
    doc_->Validator().AddValidation(notFixable);
    view_.resize(500, 100);
    view_.SetValidator(&doc_->Validator());
    ASSERT_TRUE(gui_testing::ShowForTest(view_));
  }
  QPoint ButtonCentre(int index) const {
    const QRect r = view_.ItemRect(index);
    return QPoint(view_.ButtonX() + view_.ButtonWidth() / 2, r.center().y());
  }
  TValidation* Finding(int index) const { return doc_->Validator().GetValidation(index); }
  TValidateView view_;
};

TEST_F(ValidateViewTest, TheFirstFindingIsCurrentAndOnlyFixableOnesHaveAButton) {
  EXPECT_EQ(view_.ItemCount(), 2);
  EXPECT_EQ(view_.CurrentIndex(), 0);
  EXPECT_EQ(view_.FixButtonAt(ButtonCentre(0)), Finding(0));
  EXPECT_EQ(view_.FixButtonAt(ButtonCentre(1)), nullptr);
  gui_testing::GrabToGallery(view_, "editor", "info_validate");
}

TEST_F(ValidateViewTest, ReleasingOffTheButtonFixesNothingReleasingOnItFixes) {
  QTest::mousePress(&view_, Qt::LeftButton, {}, ButtonCentre(0));
  EXPECT_TRUE(view_.IsPressedLook());
  QMouseEvent away(QEvent::MouseMove, QPointF(view_.width() - 5, 5), view_.mapToGlobal(QPointF(view_.width() - 5, 5)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(&view_, &away);
  EXPECT_FALSE(view_.IsPressedLook());
  QTest::mouseRelease(&view_, Qt::LeftButton, {}, QPoint(view_.width() - 5, 5));
  EXPECT_FALSE(Finding(0)->IsFixed());

  QTest::mousePress(&view_, Qt::LeftButton, {}, ButtonCentre(0));
  QTest::mouseRelease(&view_, Qt::LeftButton, {}, ButtonCentre(0));
  EXPECT_TRUE(Finding(0)->IsFixed());
  // A fixed finding has no button any more.
  EXPECT_EQ(view_.FixButtonAt(ButtonCentre(0)), nullptr);
}

TEST_F(ValidateViewTest, ThePopupMenuEndsWithTheValidatorsCommands) {
  QMenu menu;
  view_.FillMenu(menu, QPoint(5, view_.ItemRect(0).center().y()));
  std::vector<std::string> names;
  for (QAction* item : menu.actions())
    if (!item->isSeparator()) names.push_back(item->objectName().toStdString());
  ASSERT_GE(names.size(), 5u);
  const std::vector<std::string> tail(names.end() - 5, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ProjectValidateMenu", "ProjectValidateOptionsMenu",
                                            "ProjectValidationReportMenu", "ProjectClearValidationsMenu",
                                            "ValidateOptions"}));
  // No report file: Report is disabled; there are findings: Clear is not.
  const QList<QAction*> items = menu.actions();
  EXPECT_FALSE(items[items.size() - 4]->isEnabled());
  EXPECT_TRUE(items[items.size() - 3]->isEnabled());
  // The view's own options come after a separator.
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
}

TEST(InfoPage, SheetsKeepTheirOrderAndThePageModeChoosesOne) {
  TDocumentPage page;
  ASSERT_EQ(page.count(), 4);
  EXPECT_EQ(page.tabText(0).toStdString(), "Log");
  EXPECT_EQ(page.tabText(1).toStdString(), "Validate");
  EXPECT_EQ(page.tabText(2).toStdString(), "Statistics");
  EXPECT_EQ(page.tabText(3).toStdString(), "Node info");
  EXPECT_EQ(page.widget(1), page.GetValidateView());
  EXPECT_EQ(page.widget(2), page.GetStatusView());
  EXPECT_EQ(page.widget(3), page.GetNodeInfoView());
  TEnvironment environment;
  environment.Page.Mode = pmNode;
  page.ApplyEnvironment(environment);
  EXPECT_EQ(page.currentWidget(), page.GetNodeInfoView());
}

// The "Options..." items of the info views and of the tree open the view's
// settings dialog on the view settings; OK applies them, Cancel leaves them.
class ViewOptionsItemsTest : public ::testing::Test {
 protected:
  // Ticks or unticks every item of the dialog's check list and gives the
  // modal result.
  static gui_testing::TModalHandler TickAll(bool on, int result, std::string* title = nullptr) {
    return [on, result, title](QDialog& dialog) {
      if (title) *title = dialog.windowTitle().toStdString();
      auto* list = dialog.findChild<QListWidget*>();
      EXPECT_NE(list, nullptr);
      for (int i = 0; list && i < list->count(); ++i) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      if (result == QDialog::Accepted) {
        static_cast<TGsForm&>(dialog).SetModalResult(mrOk);
        return static_cast<int>(QDialog::Accepted);
      }
      return static_cast<int>(QDialog::Rejected);
    };
  }
  static QAction* Item(QMenu& menu, const char* name) {
    for (QAction* item : menu.actions())
      if (item->objectName() == QLatin1String(name)) return item;
    return nullptr;
  }
  TEnvironment environment;
  TDocumentView view;
};

TEST_F(ViewOptionsItemsTest, WithoutViewSettingsTheItemsAreOfferedDisabled) {
  QMenu status, node;
  view.GetPage()->GetStatusView()->FillMenu(status);
  view.GetPage()->GetNodeInfoView()->FillMenu(node);
  ASSERT_EQ(status.actions().size(), 1);
  EXPECT_EQ(status.actions()[0]->text().toStdString(), "Options...");
  EXPECT_EQ(status.actions()[0]->objectName().toStdString(), "StatusViewOptions");
  EXPECT_FALSE(status.actions()[0]->isEnabled());
  ASSERT_EQ(node.actions().size(), 1);
  EXPECT_EQ(node.actions()[0]->objectName().toStdString(), "NodeViewOptions");
  EXPECT_FALSE(node.actions()[0]->isEnabled());
}

TEST_F(ViewOptionsItemsTest, OkAppliesTheDialogAndCancelKeepsTheSettings) {
  view.SetEnvironment(&environment);
  struct Case {
    const char* Name;
    std::function<void(QMenu&)> Fill;
    std::function<std::uint32_t()> Options;
    std::uint32_t All;
    const char* Title;
  };
  TDocumentPage* page = view.GetPage();
  const Case cases[] = {
      {"StatusViewOptions", [&](QMenu& m) { page->GetStatusView()->FillMenu(m); },
       [&] { return environment.Page.StatusView.Options; }, (1u << StatusViewOptionTable.Count) - 1,
       "Statistics View Options"},
      {"NodeViewOptions", [&](QMenu& m) { page->GetNodeInfoView()->FillMenu(m); },
       [&] { return environment.Page.NodeView.Options; }, (1u << NodeViewOptionTable.Count) - 1, "Node View Options"},
      {"ValidateOptions", [&](QMenu& m) { page->GetValidateView()->FillMenu(m, QPoint(-1, -1)); },
       [&] { return environment.Page.ValidateView.Options; }, (1u << ValidateViewOptionTable.Count) - 1,
       "Validate View Options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QMenu menu;
    c.Fill(menu);
    QAction* item = Item(menu, c.Name);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    std::string title;
    {
      gui_testing::TModalScript script;
      script.Then(TickAll(true, QDialog::Accepted, &title));
      item->trigger();
    }
    EXPECT_EQ(title, c.Title);
    EXPECT_EQ(c.Options(), c.All);
    {
      gui_testing::TModalScript script;
      script.Then(TickAll(false, QDialog::Rejected));
      item->trigger();
    }
    EXPECT_EQ(c.Options(), c.All);
  }
  // The node view shows what the dialog set: all its lines are on.
  EXPECT_EQ(environment.Page.NodeView.Options, 7u);
}

TEST_F(ViewOptionsItemsTest, TheTreesItemStartsFromTheTreeAndAppliesOk) {
  environment.Tree.Options = 0;
  view.GetTree()->ApplyEnvironment(environment);
  view.SetEnvironment(&environment);
  ASSERT_TRUE(static_cast<bool>(view.GetTree()->OnShowOptions));
  gui_testing::TModalScript script;
  std::string title;
  script.Then([&](QDialog& dialog) {
    title = dialog.windowTitle().toStdString();
    auto* list = dialog.findChild<QListWidget*>();
    // The dialog shows the tree's state: nothing ticked.
    for (int i = 0; list && i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    if (list) list->item(etoAutoExpand)->setCheckState(Qt::Checked);
    static_cast<TGsForm&>(dialog).SetModalResult(mrOk);
    return static_cast<int>(QDialog::Accepted);
  });
  view.GetTree()->ShowOptionsDialog();
  EXPECT_EQ(title, "Tree Options");
  EXPECT_EQ(environment.Tree.Options, 1u << etoAutoExpand);
  TEnvironment stored;
  view.GetTree()->StoreEnvironment(stored);
  EXPECT_EQ(stored.Tree.Options, 1u << etoAutoExpand);
}

}  // namespace
}  // namespace gs
