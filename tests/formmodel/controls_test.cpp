/*
 * Checks how form controls combine native and translated values, and how they paint and act on a
 * selection. A fixture builds a form with children under a node, fills in natives between Scan()
 * and Idle(), then switches the document's language and reads the effective values back. Index 0
 * is Arabic, which mirrors positions, and index 1 is German, which does not. The paint tests show
 * the form in a view over a recording canvas and compare the recorded lines. Views, environment
 * settings and the user interface are locals of a test, so they are detached again before it ends.
 */
#include "formmodel/components/controls.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel_test_support.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/components/platform_properties.h"
#include "foundation/statuses.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TTestForm;

// The form is built by MakeForm or by the test itself, not in a SetUp, because several tests need
// a different set of children or none at all.
class ControlsTest : public FormFixture {
 protected:
  // A form 300 wide with a child at native (10, 20) sized 50 x 30, read in
  // a scan so that every bound has a row.
  void MakeForm() {
    // With no parent given, ownership goes to root; form and child are plain pointers into that
    // tree.
    form = Make<TTestForm>(u"Form1", nullptr, &root);
    node->Form = form;
    child = Make<TRadBorderControl>(u"Panel1", form);
    Scan();
    form->SetNativeLeft(0);
    form->SetNativeTop(0);
    form->SetNativeWidth(300);
    form->SetNativeHeight(200);
    child->SetNativeLeft(10);
    child->SetNativeTop(20);
    child->SetNativeWidth(50);
    child->SetNativeHeight(30);
    Idle();
  }
  // Owns the form and, through it, the children; the two pointers below only borrow and stay null
  // until a test builds its form.
  std::unique_ptr<TRadComponent> root;
  TTestForm* form = nullptr;
  TRadBorderControl* child = nullptr;
};

// The mirrored left is computed on reading as parent width - left - width and is never stored, so
// switching to German, viewing natives or saving shows the 10 that was read.
TEST_F(ControlsTest, RightToLeftMirrorsOnlyTheNativeLeft) {
  MakeForm();
  doc->SetCurrentLanguageIndex(1);  // German
  EXPECT_EQ(child->GetLeft(), 10);
  doc->SetCurrentLanguageIndex(0);  // Arabic
  ASSERT_TRUE(doc->IsRightToLeft());
  EXPECT_EQ(child->GetLeft(), 240);  // 300 - 10 - 50
  EXPECT_EQ(child->GetNativeLeft(), 240);
  EXPECT_EQ(form->GetLeft(), 0);  // the root has no parent to mirror in
  // Viewing natives turns the mirroring off even though the current language is still Arabic.
  doc->SetViewNatives(true);
  EXPECT_EQ(child->GetLeft(), 10);
  doc->SetViewNatives(false);

  // A translated position is shown as translated, and revert brings the
  // mirrored native back.
  child->SetBounds(30, 20, 50, 30);
  EXPECT_TRUE(child->LeftLink()->IsTranslated());
  // The position passed in is kept as it is: 30, not the 300 - 30 - 50 = 220 that mirroring would
  // make of it.
  EXPECT_EQ(Translation(child->LeftLink(), 0)->GetAsInteger(), 30);
  EXPECT_EQ(child->GetLeft(), 30);
  child->RevertPosition();
  EXPECT_EQ(child->GetLeft(), 240);

  // The project file keeps the native as read, whatever the language shown.
  doc->SetState(dsSave);
  EXPECT_EQ(child->GetNativeLeft(), 10);
  doc->SetState(dsIdle);
}

// Here the parent is a picture and not a control. Mirroring inside its width of 300 would give
// 240, but the left stays 10 in Arabic.
TEST_F(ControlsTest, ControlOnTheEditorBackgroundIsNotMirrored) {
  auto background = TGraphPicture::CreateShowing();
  background->SetBounds(0, 0, 300, 200);
  TRadBorderControl shown;
  shown.SetNode(node);
  shown.SetName(u"Shown");
  Scan();
  shown.SetNativeLeft(10);
  shown.SetNativeWidth(50);
  Idle();
  background->AddChild(&shown);
  doc->SetCurrentLanguageIndex(0);
  EXPECT_EQ(shown.GetLeft(), 10);
  // The control lives on the stack, so it has to leave its parent before either of them is
  // destroyed.
  background->RemoveChild(&shown);
}

// Mirroring always shows in the editor, but a build writes it into the form only when the target's
// foMirrorForms option is set and the language reads right to left.
TEST_F(ControlsTest, MirroredLeftIsWrittenOnlyWithMirrorForms) {
  MakeForm();
  doc->SetCurrentLanguageIndex(0);
  struct Case {
    bool mirror;
    int written;
  } cases[] = {{false, 10}, {true, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirror);
    // The option values are bit positions, hence the shifts. foScanImages is set in both cases, so
    // the mirror bit alone makes the difference.
    target->Options = (1u << foScanImages) | (c.mirror ? 1u << foMirrorForms : 0u);
    TVclProperty left("Left", vkInteger);
    left.Integer = 10;
    left.SetComponent(child);
    // ApplyVclProperty replaces the property's value in place while the document builds; the
    // property starts with the native 10 as if it came from the form.
    Build();
    child->ApplyVclProperty(left);
    Idle();
    EXPECT_EQ(left.Integer, c.written);
    // The property counts as handled even when the value written equals the one read.
    EXPECT_TRUE(left.IsHandled());
  }
  // German reads left to right: nothing to mirror even with the option.
  doc->SetCurrentLanguageIndex(1);
  // The target still has foMirrorForms from the last pass of the loop, so the language is what
  // keeps the 10 here.
  TVclProperty left("Left", vkInteger);
  left.Integer = 10;
  left.SetComponent(child);
  Build();
  child->ApplyVclProperty(left);
  Idle();
  EXPECT_EQ(left.Integer, 10);
}

// When a client size is read, the outer size follows from it and the outer natives 200 x 100 are
// ignored: 150 + 2 * 3 = 156 and 80 + 2 * 3 = 86.
TEST_F(ControlsTest, ClientSizeWinsOverOuterSize) {
  form = Make<TTestForm>(u"Form1", nullptr, &root);
  form->BorderWidthProperty()->SetValue(3);  // inset 3 on each side without a look
  Scan();
  form->SetNativeWidth(200);
  form->SetNativeHeight(100);
  form->SetNativeClientWidth(150);
  form->SetNativeClientHeight(80);
  Idle();
  doc->SetCurrentLanguageIndex(1);
  EXPECT_EQ(form->GetWidth(), 156);
  EXPECT_EQ(form->GetHeight(), 86);
  EXPECT_EQ(form->GetClientWidth(), 150);
  EXPECT_EQ(form->GetNativeWidth(), 156);
  // A new outer width is stored back in the client link less the border, 176 - 6 = 170, and the
  // outer width link stays untranslated. The height of 86 is the present one, so the width is the
  // real change.
  form->SetBounds(0, 0, 176, 86);
  EXPECT_EQ(Translation(form->ClientWidthLink(), 1)->GetAsInteger(), 170);
  EXPECT_FALSE(form->WidthLink()->IsTranslated());
  EXPECT_EQ(form->GetWidth(), 176);
  EXPECT_TRUE(form->SizeChanged());
  EXPECT_FALSE(form->PositionChanged());
}

// With goCanReduce off, a width below the native 50 is dropped instead of stored, while a larger
// one is kept. With it on, the same 40 is accepted.
TEST_F(ControlsTest, SmallerTranslatedSizeIsDiscardedUnlessReducingIsAllowed) {
  MakeForm();
  doc->SetCurrentLanguageIndex(1);
  TEnvironmentGraph settings;
  settings.Set(goCanReduce, false);
  // The environment keeps a pointer to this local object, so it is reset to null before the test
  // returns.
  SetEnvironmentGraph(&settings);
  child->SetBounds(10, 20, 40, 30);
  EXPECT_FALSE(child->WidthLink()->IsTranslated());
  child->SetBounds(10, 20, 70, 30);
  EXPECT_EQ(child->GetWidth(), 70);
  settings.Set(goCanReduce, true);
  child->SetBounds(10, 20, 40, 30);
  EXPECT_EQ(child->GetWidth(), 40);
  SetEnvironmentGraph(nullptr);
}

// Children with the same alignment are stacked by native top, not by creation: First (top 5) lies
// above Second (top 50) although it was made later.
TEST_F(ControlsTest, AlignedChildrenFollowTheirNativeOrder) {
  form = Make<TTestForm>(u"Form1", nullptr, &root);
  auto* second = Make<TRadBorderControl>(u"Second", form);
  auto* first = Make<TRadBorderControl>(u"First", form);
  auto* bottom = Make<TRadBorderControl>(u"Bottom", form);
  auto* client = Make<TRadBorderControl>(u"Client", form);
  Scan();
  form->SetNativeWidth(300);
  form->SetNativeHeight(200);
  struct Init {
    TRadBorderControl* control;
    TAlign align;
    int top, height;
  } inits[] = {{second, alTop, 50, 20}, {first, alTop, 5, 30}, {bottom, alBottom, 150, 25}, {client, alClient, 0, 10}};
  for (const Init& i : inits) {
    i.control->AlignProperty()->SetValue(i.align);
    i.control->SetNativeLeft(7);
    i.control->SetNativeTop(i.top);
    i.control->SetNativeWidth(40);
    i.control->SetNativeHeight(i.height);
  }
  Idle();
  doc->SetCurrentLanguageIndex(1);
  first->SetBounds(9, 9, 40, 30);  // an aligned child keeps no translated position
  // Top controls are placed from 0 down, 0-30 and 30-50. The bottom one takes 200 - 25 = 175 to
  // 200, and the client one fills what remains, 50-175. Each spans the form's 300, whatever its
  // native left and width were.
  form->AlignChildren();
  struct Expect {
    TRadBorderControl* control;
    TRect rect;
  } expected[] = {{first, {0, 0, 300, 30}},
                  {second, {0, 30, 300, 50}},
                  {bottom, {0, 175, 300, 200}},
                  {client, {0, 50, 300, 175}}};
  for (const Expect& e : expected) {
    SCOPED_TRACE(WideToUtf8(e.control->GetName()));
    EXPECT_EQ(e.control->GetRect(), e.rect);
  }
  // The 9, 9 passed to SetBounds left no translation behind, since alignment alone decides where
  // this control goes.
  EXPECT_FALSE(first->LeftLink()->IsTranslated());
}

// Bounds translated to fit a longer caption lose their purpose once the caption equals its native
// again, so the change drops them: the width returns from 90 to the native 50.
TEST_F(ControlsTest, CaptionBackToNativeRevertsTheBounds) {
  MakeForm();
  Scan();
  child->GetCaptionLink()->SetNative(u"Open");
  Idle();
  doc->SetCurrentLanguageIndex(1);
  Translation(child->GetCaptionLink(), 1)->SetAsText(u"Datei öffnen");
  child->SetBounds(10, 20, 90, 30);
  EXPECT_EQ(child->GetWidth(), 90);
  Translation(child->GetCaptionLink(), 1)->SetAsText(u"Open");
  // The change has to be announced on the caption link; the control has reverted its bounds by the
  // time the call returns.
  child->GetCaptionLink()->DoChange();
  EXPECT_EQ(child->GetWidth(), 50);
  EXPECT_TRUE(child->BoundsAreNative());
}

TEST_F(ControlsTest, BoundsOutsideAClientAreNative) {
  // Outside a node the own values move; Color starts as clBtnFace.
  TRadBorderControl control;
  EXPECT_EQ(control.GetWidth(), 100);
  EXPECT_EQ(control.GetHeight(), 50);
  control.SetBounds(5, 6, 70, 80);
  // TRect holds edges and not sizes: 5 + 70 = 75 and 6 + 80 = 86.
  EXPECT_EQ(control.GetRect(), (TRect{5, 6, 75, 86}));
  EXPECT_EQ(control.GetColor(), static_cast<TColor>(0x80000005));  // clWindow of window controls
  TRadDefaultControl unmapped;
  EXPECT_EQ(unmapped.GetWidth(), 28);
  EXPECT_EQ(unmapped.GetColor(), static_cast<TColor>(0x8000000F));
  EXPECT_FALSE(unmapped.IsUnmapped());
  // An inline prefix alone makes a default control unmapped, and so does the frame kind. The
  // prefix goes back to cpObject before the kind is set, so each condition is tested by itself.
  unmapped.SetPrefix(cpInline);
  EXPECT_TRUE(unmapped.IsUnmapped());
  unmapped.SetPrefix(cpObject);
  unmapped.SetKind(rdkFrame);
  EXPECT_TRUE(unmapped.IsUnmapped());
  EXPECT_EQ(unmapped.GetZLayer(), 1);
  EXPECT_TRUE(TRadBasicControl().IsGeneric());
  EXPECT_EQ(control.GetStyleFlags(), kStyleClientEdgeFlag | kStyleEnabledFlag);
}

// FillFont starts at the control and goes up to the parents until one has a font of its own; with
// none set the result is the standard font.
TEST_F(ControlsTest, FontComesFromTheFirstControlWithItsOwn) {
  MakeForm();
  TValueFont font;
  // Nothing set: the standard font.
  ASSERT_TRUE(form->FillFont("TForm", font));
  EXPECT_EQ(font.Name, u"MS Sans Serif");
  EXPECT_EQ(font.GetRoundedSize(), 8);
  EXPECT_TRUE(child->GetParentFont());
  // Natives are set in a scan of their own, as MakeForm has already returned the document to idle.
  Scan();
  child->FontNameLink()->SetNative("Tahoma");
  child->FontSizeLink()->SetNative(11);
  Idle();
  EXPECT_FALSE(child->GetParentFont());  // a font name of its own
  ASSERT_TRUE(child->FillFont("TPanel", font));
  EXPECT_EQ(font.Name, u"Tahoma");
  EXPECT_EQ(font.GetRoundedSize(), 11);
  // The current font is read after a refresh, which brings it in line with the links set above.
  child->Refresh();
  EXPECT_EQ(child->GetCurrentFont().Name, u"Tahoma");
}

// Kind, pen and brush must survive a round trip through the XML, with enum values written by name,
// such as 15 as pmNotXor.
TEST_F(ControlsTest, PenBrushAndKindAreStored) {
  form = Make<TTestForm>(u"Form1", nullptr, &root);
  auto* shape = Make<TRadDefaultControl>(u"Shape1", form);
  shape->SetKind(rdkFrame);
  shape->CreatePen();
  shape->GetPen()->Color = clRed;
  shape->GetPen()->Mode = 15;  // pmNotXor
  shape->GetPen()->Width = 2;
  shape->CreateBrush();
  shape->GetBrush()->Style = 1;  // bsClear
  const std::string xml = testing::WriteXml(*shape, u"component");
  EXPECT_NE(xml.find("kind=\"rdkFrame\""), std::string::npos) << xml;
  // The pen's style was left at 0 and gets no attribute; reading the tag back must therefore yield
  // 0 for it, which is checked below.
  EXPECT_NE(xml.find("<pen color=\"clRed\" mode=\"pmNotXor\" width=\"2\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<brush color=\"clWhite\" style=\"bsClear\"/>"), std::string::npos) << xml;

  TGsXmlFile file;
  file.LoadFromString(xml);
  TRadDefaultControl again;
  again.LoadFromTag(file.Root);
  EXPECT_EQ(again.GetKind(), rdkFrame);
  ASSERT_NE(again.GetPen(), nullptr);
  EXPECT_EQ(again.GetPen()->Color, clRed);
  EXPECT_EQ(again.GetPen()->Mode, 15);
  EXPECT_EQ(again.GetPen()->Style, 0);
  EXPECT_EQ(again.GetPen()->Width, 2);
  ASSERT_NE(again.GetBrush(), nullptr);
  EXPECT_EQ(again.GetBrush()->Style, 1);
}

// A block and its control know each other. Moving the block or destroying either side has to
// update both, or one would keep a pointer to a freed object.
TEST_F(ControlsTest, BlocksFollowTheirControl) {
  TRadBorderControl a, b;
  {
    TRadBlock block;
    block.SetName(u"Columns[0]");
    block.SetControl(&a);
    a.SetName(u"ListView1");
    EXPECT_EQ(a.BlockCount(), 1);
    // The full name is put together on request, so it picks up a control name set after the block
    // was attached.
    EXPECT_EQ(block.GetFullName(), u"ListView1.Columns[0]");
    // Setting another control takes the block off the old one first: the counts go from 1 and 0 to
    // 0 and 1.
    block.SetControl(&b);
    EXPECT_EQ(a.BlockCount(), 0);
    EXPECT_EQ(b.BlockCount(), 1);
  }
  EXPECT_EQ(b.BlockCount(), 0);  // a freed block leaves its control
  auto owner = std::make_unique<TRadBorderControl>();
  TRadBlock survivor;
  survivor.SetControl(owner.get());
  owner.reset();
  EXPECT_EQ(survivor.GetControl(), nullptr);  // and a freed control its blocks
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

using formmodel_testing::LinesStarting;
using formmodel_testing::TViewOnCanvas;

// Gives each paint test a form that controls can take their font from and that the node knows as
// its form.
class ControlPaintTest : public formmodel_testing::FormFixture {
 protected:
  // The base has to run first, since Make and the node come from it.
  void SetUp() override {
    FormFixture::SetUp();
    form = Make<formmodel_testing::TTestForm>(u"Form1", nullptr, &root);
    // Without a font of its own on the form, children that use the parent font would find none and
    // PrepareCanvas would throw.
    form->SetParentFont(false);
    node->Form = form;
  }
  std::unique_ptr<TRadComponent> root;
  formmodel_testing::TTestForm* form = nullptr;
};

// An edge is drawn in the low colour when the translated bound is below the native. Just the width
// differs here, 60 against 80, so a single line marks the right edge.
TEST_F(ControlPaintTest, TranslatedBoundsAreMarkedByTheirEdges) {
  auto* edit = Make<TRadBorderControl>(u"Edit1", form);
  Scan();
  form->SetNativeWidth(300);
  form->SetNativeHeight(200);
  edit->SetNativeLeft(10);
  edit->SetNativeTop(10);
  edit->SetNativeWidth(80);
  edit->SetNativeHeight(20);
  Idle();
  doc->SetCurrentLanguageIndex(1);
  TEnvironmentGraph settings;
  // Without this the narrower width would be discarded and there would be nothing to mark.
  settings.Set(goCanReduce, true);
  settings.TranslatedBoundsLowColor = clBlue;
  settings.TranslatedBoundsHighColor = clRed;
  SetEnvironmentGraph(&settings);
  edit->SetBounds(10, 10, 60, 20);  // narrower than the native
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  v.View.SetViewDocument(doc.get());
  v.View.ShowGraph(form);
  // Showing the form may already have painted, so the record is cleared to hold the overlay alone.
  canvas.Lines.clear();
  edit->PaintOverlay();
  const TRect r = edit->GetViewRect();
  const std::vector<std::string> lines = LinesStarting(canvas, "LineTo");
  ASSERT_EQ(lines.size(), 1u);
  // Right lies just past the control, so the line runs down the last column inside it, at Right -
  // 1.
  EXPECT_EQ(lines[0], "LineTo " + std::to_string(r.Right - 1) + "," + std::to_string(r.Top) + "-" +
                          std::to_string(r.Right - 1) + "," + std::to_string(r.Bottom) + " clBlue");
  // Natives viewed: no marks.
  doc->SetViewNatives(true);
  canvas.Lines.clear();
  edit->PaintOverlay();
  EXPECT_TRUE(LinesStarting(canvas, "LineTo").empty());
  doc->SetViewNatives(false);
  v.View.ShowGraph(nullptr);
  SetEnvironmentGraph(nullptr);
}

TEST_F(ControlPaintTest, UnmappedDefaultControlPaintsNothingOfItsOwn) {
  auto* shown = Make<TRadDefaultControl>(u"Chart1", form);
  shown->SetTypeName("TChart");
  auto* inlined = Make<TRadDefaultControl>(u"Frame1", form);
  inlined->SetTypeName("TFrame1");
  inlined->SetPrefix(cpInline);
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  v.View.ShowGraph(form);
  canvas.Lines.clear();
  shown->PaintControl();
  EXPECT_EQ(LinesStarting(canvas, "Rectangle").size(), 1u);
  EXPECT_NE(LinesStarting(canvas, "TextOut").size(), 0u);
  canvas.Lines.clear();
  inlined->PaintControl();
  EXPECT_TRUE(canvas.Lines.empty());
  v.View.ShowGraph(nullptr);
}

// PrepareCanvas looks for a font from the inner control up through panel and form. Once the form
// also defers to its parent, the search ends without one and raises an error naming the control it
// started from.
TEST_F(ControlPaintTest, FontsMustComeFromSomeControl) {
  auto* panel = Make<TRadBorderControl>(u"Panel1", form);
  auto* inner = Make<TRadBorderControl>(u"Inner1", panel);
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  v.View.ShowGraph(form);
  // Inner and panel take the parent font; the form has its own.
  EXPECT_NO_THROW(inner->PrepareCanvas());
  EXPECT_EQ(canvas.Font.Name, u"MS Sans Serif");
  form->SetParentFont(true);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { inner->PrepareCanvas(); }, "no exception")) {
    EXPECT_EQ(WideToUtf8(e->Message()).rfind("Fonts must be assigned for Inner1", 0), 0u) << e->what();
  }
  v.View.ShowGraph(nullptr);
}

// The revert submenu appears for a single selected control and enables the entries that have a
// translation to undo. All asks for confirmation and then includes the children.
TEST_F(ControlPaintTest, RevertMenuOffersWhatIsTranslated) {
  auto* edit = Make<TRadBorderControl>(u"Edit1", form);
  auto* inner = Make<TRadBorderControl>(u"Inner1", edit);
  Scan();
  edit->SetNativeWidth(80);
  edit->GetCaptionLink()->SetNative(u"Name");
  inner->GetCaptionLink()->SetNative(u"Inner");
  Idle();
  doc->SetCurrentLanguageIndex(1);
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  v.View.ShowGraph(form);
  // Nothing selected: only the status submenu (and no new-status command
  // once the status is not new).
  edit->SetStatus(rsInUse);
  testing::TRecordingMenu unselected;
  edit->BuildPopupMenu(unselected);
  EXPECT_EQ(unselected.Captions(), (std::vector<WideString>{u"Status"}));
  edit->SelectOnly(false);
  Translation(edit->GetCaptionLink(), 1)->SetAsText(u"Name (de)");
  // The child is translated too, so that reverting all can be seen to reach below the selected
  // control.
  Translation(inner->GetCaptionLink(), 1)->SetAsText(u"Innen");
  testing::TRecordingMenu menu;
  edit->BuildPopupMenu(menu);
  testing::TRecordingMenu* revert = menu.Submenu(u"Revert");
  ASSERT_NE(revert, nullptr);
  EXPECT_EQ(revert->Captions(), (std::vector<WideString>{u"Bounds", u"Text", u"Color", u"-", u"All"}));
  EXPECT_FALSE(revert->Entries[0].Enabled);  // bounds and colour are native
  EXPECT_TRUE(revert->Entries[1].Enabled);
  EXPECT_FALSE(revert->Entries[2].Enabled);
  // All is enabled as soon as one part is translated, here the text.
  EXPECT_TRUE(revert->Entries[4].Enabled);
  EXPECT_EQ(menu.Captions(), (std::vector<WideString>{u"Map component...", u"Properties...", u"Status", u"Revert"}));

  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // The answers are scripted: a refusal must leave the translation alone, and the next run of the
  // same command is accepted.
  ui.answers = {false};
  revert->Entries[4].Action();
  EXPECT_TRUE(edit->GetCaptionLink()->IsTranslated());
  ui.answers = {true};
  revert->Entries[4].Action();
  // Both runs asked, so the refused one counts as well and the accepted question is the second.
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].message, u"Revert control Edit1 and all children of it?");
  EXPECT_FALSE(edit->GetCaptionLink()->IsTranslated());
  EXPECT_FALSE(inner->GetCaptionLink()->IsTranslated());
  SetUserInterface(nullptr);
  v.View.ShowGraph(nullptr);
}

// The component commands: the properties of a single selection through the
// editor's dialog, and status changes over every selected graph.
class RecordingPropertiesDialog : public IComponentPropertiesDialog {
 public:
  // Static because the factory hands each dialog away in a unique_ptr; the record has to be
  // readable after that object is gone.
  static inline std::vector<std::pair<WideString, int>> shown;
  void Execute(TRadComponent& component, int languageIndex) override { shown.emplace_back(component.GetName(), languageIndex); }
};

// Status commands change each selected control, while properties and mapping need a single
// selection.
TEST_F(ControlPaintTest, ComponentCommandsActOnTheSelection) {
  auto* first = Make<TRadBorderControl>(u"First1", form);
  auto* second = Make<TRadBorderControl>(u"Second1", form);
  Scan();
  doc->SetCurrentLanguageIndex(1);
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  v.View.ShowGraph(form);
  first->SetStatus(rsNew);
  second->SetStatus(rsNew);
  first->SelectOnly(false);
  // Adds to the selection, where SelectOnly would replace it.
  v.View.Select(second, false);
  ASSERT_EQ(v.View.SelectionCount(), 2);

  testing::TRecordingMenu menu;
  first->BuildPopupMenu(menu);
  // Two selected: no mapping, properties or revert.
  EXPECT_EQ(menu.Captions(), (std::vector<WideString>{u"Clear New Status", u"Status"}));
  testing::TRecordingMenu* statuses = menu.Submenu(u"Status");
  ASSERT_NE(statuses, nullptr);
  ASSERT_EQ(statuses->Entries.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(statuses->Entries[i].Caption, RowStatusNames[i]);
    // Status values double as indexes into the names and the menu entries, so a reordered enum
    // would have to keep both in step. The current status is checked and rsUnused cannot be
    // chosen.
    EXPECT_EQ(statuses->Entries[i].Checked, i == rsNew);
    EXPECT_EQ(statuses->Entries[i].Enabled, i != rsUnused);
  }
  statuses->Entries[rsChanged].Action();
  EXPECT_EQ(first->GetStatus(), rsChanged);
  EXPECT_EQ(second->GetStatus(), rsChanged);
  first->SetStatus(rsNew);
  second->SetStatus(rsNew);
  // The first entry clears the new status, which means moving both controls from rsNew to rsInUse.
  menu.Entries[0].Action();
  EXPECT_EQ(first->GetStatus(), rsInUse);
  EXPECT_EQ(second->GetStatus(), rsInUse);

  first->SelectOnly(false);
  testing::TRecordingMenu single;
  first->BuildPopupMenu(single);
  ASSERT_GE(single.Entries.size(), 2u);
  EXPECT_EQ(single.Entries[1].Caption, u"Properties...");
  single.Entries[1].Action();  // no dialog registered: nothing happens
  {
    // The dialog is registered only for this block, so the same menu entry that did nothing a
    // moment ago now opens it.
    TScopedDialog<IComponentPropertiesDialog> factory(
        [] { return std::unique_ptr<IComponentPropertiesDialog>(new RecordingPropertiesDialog); });
    single.Entries[1].Action();
  }
  ASSERT_EQ(RecordingPropertiesDialog::shown.size(), 1u);
  // The dialog gets the selected component and the current language index, 1 for German.
  EXPECT_EQ(RecordingPropertiesDialog::shown[0], (std::pair<WideString, int>{u"First1", 1}));
  single.Entries[0].Action();  // a target without a mapping: nothing
  v.View.ShowGraph(nullptr);
}

}  // namespace
}  // namespace gs
