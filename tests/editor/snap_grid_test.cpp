// The form editor's snap grid as the options file keeps it and as a graph
// view takes it.
#include <gtest/gtest.h>

#include <string>

#include "editor/views/environment.h"
#include "foundation/xml_document.h"
#include "project/options/options.h"
#include "tools/test_files.h"

namespace gs {
namespace {

TEST(SnapGridTest, RoundsToTheNearestStepHalvesDown) {
  struct Case {
    int value, step, rounded;
  };
  const Case cases[] = {
      {4, 8, 0}, {5, 8, 8}, {12, 8, 8}, {13, 8, 16}, {16, 8, 16},
      // Negative coordinates and steps of 0 or below leave values alone.
      {0, 8, 0}, {-5, 8, -5}, {13, 0, 13}, {13, -8, 13},
      {2, 3, 3}, {1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " by " + std::to_string(c.step));
    EXPECT_EQ(RoundToStep(c.value, c.step), c.rounded);
  }
}

// The grid element of the options file after a save with the given grid.
std::string SavedGridElement(const TGraphGrid& grid, TEnvironment& back) {
  OmitDefaultAttributes = true;
  const auto dir = testing_tools::MakeUniqueTestDir("snap-grid");
  TEnvironment environment;
  environment.Graph.Values.Grid = grid;
  TOptions options(omEditor);
  options.FileName = (dir / "glossant.gso").string();
  StoreEnvironmentInOptions(environment, options);
  EXPECT_TRUE(options.Save());
  TOptions reread(omEditor);
  reread.FileName = options.FileName;
  reread.Load();
  LoadEnvironmentFromOptions(back, reread);
  const std::string file = testing_tools::ReadFileBytes(options.FileName);
  const std::size_t at = file.find("<grid");
  if (at == std::string::npos) return {};
  return file.substr(at, file.find('>', at) + 1 - at);
}

TEST(SnapGridTest, SettingsRoundTripThroughTheOptionsFile) {
  struct Case {
    const char* name;
    TGraphGrid grid;
    const char* element;  // '' when none is written
  };
  TGraphGrid visible;
  visible.Visible = true;
  TGraphGrid changed;
  changed.Snap = false;
  changed.HorzSpacing = 5;
  changed.VertSpacing = 12;
  const Case cases[] = {
      {"defaults", TGraphGrid{}, ""},
      {"visible", visible, "<grid visible=\"1\"/>"},
      {"no snap, other steps", changed, "<grid snap=\"0\" cx=\"5\" cy=\"12\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironment back;
    EXPECT_EQ(SavedGridElement(c.grid, back), c.element);
    EXPECT_TRUE(back.Graph.Values.Grid == c.grid);
  }
}

TEST(SnapGridTest, AGraphElementWithoutGridReadsAFreshGrid) {
  TEnvironment environment;
  environment.Graph.Values.Grid.Visible = true;
  environment.Graph.Values.Grid.HorzSpacing = 3;
  environment.LoadFromString("<environment version=\"6.2.17\"><graph><options/></graph></environment>");
  EXPECT_TRUE(environment.Graph.Values.Grid == TGraphGrid{});
}

TEST(SnapGridTest, AStepThatIsNoNumberReadsAsZeroAndSwitchesSnappingOff) {
  TEnvironment environment;
  environment.LoadFromString(
      "<environment version=\"6.2.17\"><graph><grid cx=\"wide\" snap=\"1\"/></graph></environment>");
  const TGraphGrid& grid = environment.Graph.Values.Grid;
  EXPECT_EQ(grid.HorzSpacing, 0);
  EXPECT_EQ(grid.VertSpacing, 8);
  int x = 13, y = 13;
  grid.SnapPoint(x, y);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 16);
}

// What a graph view offers the binding: its own grid, set by copy.
class TFakeGraphView {
 public:
  int Repaints = 0;
  TGraphGrid& GetGrid() { return grid_; }
  const TGraphGrid& GetGrid() const { return grid_; }
  void SetGrid(const TGraphGrid& grid) {
    grid_.Assign(grid);
    ++Repaints;
  }

 private:
  TGraphGrid grid_;
};

TEST(SnapGridTest, AViewTakesTheStoredGridAndGivesItBack) {
  TEnvironment environment;
  environment.Graph.Values.Grid.Visible = true;
  environment.Graph.Values.Grid.HorzSpacing = 10;
  TFakeGraphView view;
  ApplyGraphGrid(environment, view);
  EXPECT_TRUE(view.GetGrid() == environment.Graph.Values.Grid);
  EXPECT_EQ(view.Repaints, 1);
  // The view snaps with its own copy.
  int x = 14, y = 13;
  view.GetGrid().SnapPoint(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 16);
  // Changed in the view, stored back into the settings.
  view.GetGrid().Snap = false;
  view.GetGrid().VertSpacing = 4;
  EXPECT_TRUE(environment.Graph.Values.Grid.Snap);
  StoreGraphGrid(environment, view);
  EXPECT_FALSE(environment.Graph.Values.Grid.Snap);
  EXPECT_EQ(environment.Graph.Values.Grid.VertSpacing, 4);
  EXPECT_EQ(environment.Graph.Values.Grid.HorzSpacing, 10);
}

}  // namespace
}  // namespace gs
