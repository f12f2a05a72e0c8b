// No registered control class is a shell: every class of the control
// families paints something of its own and keeps the properties its model
// names, unless its model leaves both to its base.
#include <gtest/gtest.h>

#include <set>

#include "extended_control_support.h"

namespace gs {
namespace {

using formmodel_testing::ExtendedControlsTest;

// Classes whose model gives them nothing to paint of their own.
const std::set<std::string> kDrawsNothingByItsModel = {
    "TRadTabSheet",       // a sheet shows only its children; its page control draws the tabs
    "TRadNotebookPage",   // likewise for the notebook's pages
};

// Classes of other parts of the form model (forms, frames, menus, image
// lists, actions and the generic stand-ins), which the walk leaves out.
bool OutsideTheControlFamilies(const TRadComponent& c) {
  const std::string name = c.ClassName();
  return c.IsForm() || c.IsGeneric() || c.IsNonVisual() || !dynamic_cast<const TRadControl*>(&c) ||
         name == "TRadDefaultControl" || name == "TRadBorderControl" || name == "TTestForm" ||
         name == "TCountedControl" || name.rfind("TRad", 0) != 0 || name == "TRadFrame" || name == "TRadDataModule";
}

// One property or link per class that its model gives it beyond its base.
const std::map<std::string, std::vector<const char16_t*>> kOwnMembers = {
    {"TRadListView", {u"ViewStyle"}},
    {"TRadProgressBar", {u"Max", u"Min", u"Orientation", u"Position", u"Smooth", u"Step"}},
    {"TRadTreeView", {}},
    {"TRadToolButton", {u"ImageIndex", u"Style"}},
    {"TRadToolBar", {u"ButtonHeight", u"ButtonWidth", u"Flat", u"Images", u"ShowCaptions"}},
    {"TRadStatusBar", {u"SimplePanel", u"SimpleText"}},
    {"TRadDateTimePicker", {u"ShowCheckbox"}},
    {"TRadPageScroller", {u"Orientation"}},
    {"TRadMediaPlayer", {u"VisibleButtons"}},
    {"TRadTrackBar", {u"EnableSelection", u"Max", u"Min", u"Position", u"Orientation", u"TickMarks", u"TickStyle"}},
    {"TRadFramePicture", {u"Kind"}},
    {"TRadRectanglePicture", {u"Kind"}},
    {"TRadIconPicture", {u"IconName", u"Icon"}},
    {"TRadBitmapPicture", {u"BitmapName", u"Bitmap"}},
    {"TRadDataNavigator", {u"Flat", u"VisibleButtons"}},
    {"TRadHeaderControl", {u"Style"}},
    {"TRadQRBand", {u"BandType"}},
    {"TRadQRLabel", {u"DataField"}},
    {"TRadQRMemo", {u"DataField"}},
    {"TRadQRRichText", {u"DataField"}},
    {"TRadTabSet",
     {u"DitherBackground", u"EndMargin", u"SoftTop", u"StartMargin", u"TabHeight", u"TabIndex", u"SelectedColor",
      u"UnselectedColor"}},
};

TEST_F(ExtendedControlsTest, NoRegisteredControlClassIsAShell) {
  const TRadComponentFactory& factory = TRadComponentFactory::Instance();
  std::vector<std::string> shells;
  int walked = 0;
  for (int i = 0; i < factory.GetCount(); ++i) {
    const std::string name = factory.GetClass(i)->Name;
    std::unique_ptr<TRadComponent> made = CreateRadComponent(name);
    if (OutsideTheControlFamilies(*made)) continue;
    ++walked;
    SCOPED_TRACE(name);
    if (auto it = kOwnMembers.find(name); it != kOwnMembers.end()) {
      for (const char16_t* member : it->second)
        EXPECT_TRUE(made->FindProperty(member) || made->FindLink(member)) << WideToUtf8(member);
    }
    if (kDrawsNothingByItsModel.count(name)) continue;
    made->SetNode(node);
    made->SetName(Utf8ToWide(name.substr(4)) + u"1");
    auto* control = static_cast<TRadControl*>(form->Adopt(std::move(made)));
    Scan();
    form->SetNativeWidth(640);
    form->SetNativeHeight(480);
    control->SetNativeWidth(120);
    control->SetNativeHeight(60);
    control->CreateSample();
    control->AlignProperty()->SetValue(alNone);
    Idle();
    Show();
    canvas.Lines.clear();
    control->Paint();
    int drawn = 0;
    for (const std::string& line : canvas.Lines)
      if (line.rfind("Clip", 0) != 0 && line.rfind("SaveState", 0) != 0 && line.rfind("RestoreState", 0) != 0) ++drawn;
    if (drawn == 0) shells.push_back(name);
    control->SetVisible(false);
  }
  EXPECT_GT(walked, 90);
  EXPECT_TRUE(shells.empty()) << "classes that paint nothing of their own: " << ::testing::PrintToString(shells);
}

}  // namespace
}  // namespace gs
