// The gallery of the list, tree, bar, common, picture, data, header, report,
// sample and tab-set controls: one form per family with every class, as a
// PNG for review and a golden log of the recording canvas.
#include <gtest/gtest.h>

#include "control_gallery_support.h"
#include "platform/format.h"

namespace gs {
namespace {

using formmodel_testing::As;
using formmodel_testing::ControlGalleryTest;
using formmodel_testing::TGalleryControl;

// A child control of the class under the control.
template <class T>
T* Child(TRadControl& parent, const WideString& name, int left, int top, int width, int height) {
  // The unique_ptr is empty once Adopt has taken it, so the bounds are set through the pointer
  // Adopt returns. The caller only borrows that pointer.
  auto child = std::make_unique<T>();
  child->SetNode(parent.GetNode());
  child->SetName(name);
  T* raw = parent.Adopt(std::move(child));
  raw->SetNativeLeft(left);
  raw->SetNativeTop(top);
  raw->SetNativeWidth(width);
  raw->SetNativeHeight(height);
  return raw;
}

// The sample content; bars stay where the gallery puts them.
auto Sample() {
  // The alignment is set after CreateSample so that alNone holds whatever the sample chose. A
  // status bar, for one, starts as alBottom and would otherwise be laid out along an edge.
  return [](TRadControl& c) {
    c.CreateSample();
    c.AlignProperty()->SetValue(alNone);
  };
}

// An entry is a class name, a width, a height and a setup for the new control; nullptr leaves the
// control with its defaults. A class listed twice shows two of its states.
std::vector<TGalleryControl> ListsTreesAndBars() {
  return {
      {"TRadListView", 250, 150, Sample()},
      {"TRadListView", 200, 100, As<TRadListView>([](TRadListView& l) {
         // After CreateSample the list is in report view, as in the entry before; the change to
         // vsList comes last so that it stands.
         l.CreateSample();
         l.ViewStyleProperty()->SetValue(vsList);
       })},
      {"TRadProgressBar", 150, 16, As<TRadProgressBar>([](TRadProgressBar& p) { p.SetPosition(60); })},
      {"TRadTreeView", 121, 150, Sample()},
      {"TRadToolBar", 200, 34, As<TRadToolBar>([](TRadToolBar& bar) {
         bar.CreateSample();
         bar.AlignProperty()->SetValue(alNone);
         // The four buttons are created at 0,0, because the tool bar gives its buttons their
         // places in a row at layout. The third, Tool2, becomes a separator.
         for (int i = 0; i < 4; ++i) {
           auto* b = Child<TRadToolButton>(bar, Format(u"Tool%d", {i}), 0, 0, 23, 22);
           if (i == 2) b->StyleProperty()->SetValue(tbsSeparator);
         }
       })},
      {"TRadStatusBar", 250, 19, Sample()},
      {"TRadStatusBar", 200, 19, [](TRadControl& c) { c.AlignProperty()->SetValue(alNone); }},
  };
}

std::vector<TGalleryControl> CommonControls() {
  return {
      {"TRadUpDown", 16, 24, nullptr},
      {"TRadAnimate", 100, 80, nullptr},
      {"TRadDateTimePicker", 186, 21, As<TRadDateTimePicker>([](TRadDateTimePicker& d) { d.SetShowCheckbox(true); })},
      {"TRadMonthCalendar", 191, 154, nullptr},
      {"TRadCoolBar", 200, 29, [](TRadControl& c) { c.AlignProperty()->SetValue(alNone); }},
      {"TRadPageScroller", 150, 45, nullptr},
      {"TRadPaintBox", 105, 105, nullptr},
      {"TRadMediaPlayer", 270, 30, nullptr},
      {"TRadOleContainer", 121, 121, nullptr},
      {"TRadTrackBar", 150, 45, nullptr},
      {"TRadOutline", 121, 97, Sample()},
      {"TRadFileListBox", 121, 97, nullptr},
      {"TRadDirectoryListBox", 121, 97, nullptr},
      {"TRadDriveComboBox", 145, 21, nullptr},
      {"TRadFilterComboBox", 145, 21, nullptr},
  };
}

std::vector<TGalleryControl> PicturesAndShapes() {
  // Builds the setup for one shape kind. The kind is captured by value because the setup runs
  // after this lambda has returned. Frames and rectangles can share it, since it reaches both
  // through TRadShapePicture.
  auto kind = [](TRadShapeKind k) { return As<TRadShapePicture>([k](TRadShapePicture& s) { s.SetKind(k); }); };
  return {
      {"TRadFramePicture", 75, 75, kind(skBlack)},   {"TRadFramePicture", 75, 75, kind(skGray)},
      {"TRadFramePicture", 75, 2, kind(skEtched)},   {"TRadRectanglePicture", 75, 75, kind(skGray)},
      {"TRadRectanglePicture", 75, 75, kind(skWhite)}, {"TRadIconPicture", 75, 75, nullptr},
      {"TRadBitmapPicture", 75, 75, nullptr},        {"TRadMetafilePicture", 75, 75, nullptr},
  };
}

std::vector<TGalleryControl> DataAndHeaders() {
  return {
      {"TRadDataGrid", 240, 100, nullptr},
      {"TRadDataNavigator", 240, 25, nullptr},
      {"TRadDataNavigator", 120, 25, As<TRadDataNavigator>([](TRadDataNavigator& n) {
         // Only two buttons stay visible, so each gets half of the width, 120 / 2 = 60 pixels.
         n.VisibleButtonsProperty()->SetFromNames({u"nbFirst", u"nbLast"});
         n.FlatProperty()->SetValue(true);
       })},
      {"TRadColorListBox", 121, 97, nullptr},
      {"TRadColorComboBox", 145, 21, nullptr},
      {"TRadFontComboBox", 145, 21, nullptr},
      {"TRadComboEdit", 121, 21, nullptr},
      {"TRadHeader", 250, 25, Sample()},
      {"TRadHeaderControl", 250, 17, As<TRadHeaderControl>([](TRadHeaderControl& h) {
         h.CreateSample();
         h.AlignProperty()->SetValue(alNone);
       })},
      {"TRadWebBrowser", 200, 100, nullptr},
  };
}

std::vector<TGalleryControl> ReportsSamplesAndTabSet() {
  return {
      {"TRadQuickRep", 200, 120, nullptr},
      {"TRadQRBand", 240, 90, As<TRadQRBand>([](TRadQRBand& band) {
         band.BandTypeProperty()->SetValue(2);
         // The children stand side by side in the 240 pixel band without overlap: 8 to 68, 80 to
         // 140, 150 to 180 and 190 to 220. The first label has a caption, the second a data field
         // in its place.
         Child<TRadQRLabel>(band, u"QRLabel1", 8, 8, 60, 17)->GetCaptionLink()->SetNative(u"Total");
         auto* field = Child<TRadQRLabel>(band, u"QRLabel2", 80, 8, 60, 17);
         field->DataFieldProperty()->SetValue(u"Amount");
         Child<TRadQRShape>(band, u"QRShape1", 150, 8, 30, 30);
         Child<TRadQRImage>(band, u"QRImage1", 190, 8, 30, 30)->TransparentProperty()->SetValue(true);
       })},
      {"TRadQRMemo", 120, 50, nullptr},
      {"TRadQRRichText", 60, 20, nullptr},
      {"TRadQRLine", 65, 30, nullptr},
      {"TRadQRVerticalDivider", 30, 30, nullptr},
      {"TRadQRPreview", 150, 100, nullptr},
      {"TRadGauge", 100, 100, nullptr},
      {"TRadColorGrid", 100, 100, nullptr},
      {"TRadCalendar", 100, 100, nullptr},
      {"TRadTabSet", 185, 21, Sample()},
      {"TRadTabSet", 185, 21, As<TRadTabSet>([](TRadTabSet& t) {
         // Without dithering the tab set fills its background plainly, while the entry before
         // paints it as a picture, so the two cover both ways.
         t.CreateSample();
         t.DitherBackgroundProperty()->SetValue(false);
       })},
  };
}

// Each test passes a family name of its own with a freshly built list, so a change to one list
// leaves the input of the other tests as it was.
TEST_F(ControlGalleryTest, ListViewsTreesToolBarsAndStatusBars) { CheckFamily("lists_trees_bars", ListsTreesAndBars()); }
TEST_F(ControlGalleryTest, CommonControlsOfTheWin32SystemAndWin31Pages) { CheckFamily("common", CommonControls()); }
TEST_F(ControlGalleryTest, PicturesAndShapes) { CheckFamily("pictures", PicturesAndShapes()); }
TEST_F(ControlGalleryTest, DataControlsExtendedListsHeadersAndTheWebBrowser) {
  CheckFamily("data_headers", DataAndHeaders());
}
TEST_F(ControlGalleryTest, ReportComponentsSampleControlsAndTheTabSet) {
  CheckFamily("reports_samples", ReportsSamplesAndTabSet());
}

}  // namespace
}  // namespace gs
