// The view settings as the options file keeps them: what is left out at its
// defaults, what is always written, how damaged values read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/views/environment.h"
#include "foundation/xml_document.h"
#include "project/options/options.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// Pins the XML form of TEnvironment in both directions. Two tables do most of the work: one
// changes a default environment and searches the text written, the other loads a fragment into a
// fresh environment and checks its fields. Further tests take the settings through a real options
// file, through a full round trip, and check the off-screen rule and the option labels. Leaving
// out defaults hangs on the global OmitDefaultAttributes, so it is set before each save rather
// than taken from whatever ran earlier.
std::string Xml(const TEnvironment& environment) {
  OmitDefaultAttributes = true;
  return environment.SaveToString();
}

// The element's own text, without the declaration.
std::string ElementText(const std::string& xml) { return xml.substr(xml.find("<environment")); }

TEST(EnvironmentTest, DefaultsWriteOnlyTheVersion) {
  TEnvironment environment;
  // Saved on its own, the empty element gets an opening and a closing tag on separate lines.
  // Inside the options file, tested next, the same element closes itself.
  EXPECT_EQ(ElementText(Xml(environment)), "<environment version=\"6.2.17\">\r\n</environment>\r\n");
}

TEST(EnvironmentTest, DefaultsSavedThroughTheOptionsFileStayMinimal) {
  // This test saves through TOptions and does not go through Xml, so it has to set the flag
  // itself.
  OmitDefaultAttributes = true;
  const auto dir = testing_tools::MakeUniqueTestDir("environment");
  TOptions options(omEditor);
  options.FileName = (dir / "glossant.gso").string();
  StoreEnvironmentInOptions(TEnvironment(), options);
  ASSERT_TRUE(options.Save());
  const std::string file = testing_tools::ReadFileBytes(options.FileName);
  const std::size_t at = file.find("<environment");
  ASSERT_NE(at, std::string::npos) << file;
  // Lines end in CR LF, so cutting at the CR leaves the element's line alone, and the comparison
  // proves that no further attribute was written.
  const std::size_t end = file.find('\r', at);
  EXPECT_EQ(file.substr(at, end - at), "<environment version=\"6.2.17\"/>") << file;

  TOptions reread(omEditor);
  reread.FileName = options.FileName;
  reread.Load();
  TEnvironment back;
  // Attributes read back with their defaults.
  back.Restore = false;
  LoadEnvironmentFromOptions(back, reread);
  EXPECT_TRUE(back.IsEqual(TEnvironment()));
}

// One change to a default environment, with a piece of text that must then appear and one that
// must not. The pieces include line breaks and indentation where the nesting matters.
struct WriteCase {
  const char* name;
  std::function<void(TEnvironment&)> change;
  const char* present;  // in the element's text
  const char* absent;   // '' for none
};

TEST(EnvironmentTest, WhatIsWritten) {
  const WriteCase cases[] = {
      {"edit height always goes with the element",
       [](TEnvironment& e) { e.Edit.Focused = true; }, "<edit focused=\"1\" height=\"75\"", ""},
      {"grid without options writes an empty options element",
       [](TEnvironment& e) { e.Grid.Options = 0; }, "<grid>\r\n    <options/>", ""},
      {"tree without options is its default", [](TEnvironment& e) {
         // Zero is the tree's default, so no options element appears. For the grid zero is a
         // change and is written as an empty element. The width is changed as well so that there
         // is a tree element to look at.
         e.Tree.Options = 0;
         e.Tree.Width = 30;
       },
       "<tree width=\"30\">", "<options"},
      {"a tree option by its key", [](TEnvironment& e) { e.Tree.Set(etoAutoExpand, true); },
       "<options autoexpand=\"1\"/>", ""},
      {"the misspelt row status key", [](TEnvironment& e) { e.Grid.Set(egoAutoIme, false); },
       "showrowstaus=\"1\"", "autoime"},
      {"only the info page's sheet changed", [](TEnvironment& e) { e.Page.Mode = pmStatus; },
       "<page mode=\"pmStatus\">", "height="},
      {"a changed font name alone", [](TEnvironment& e) { e.Grid.Font.Name = u"Tahoma"; },
       "<font name=\"Tahoma\"/>", "size="},
      {"a log font under the page", [](TEnvironment& e) { e.Page.TaskView.Font.Size = 12; },
       "<taskview>\r\n      <font size=\"12\"/>", "validateview"},
      {"window state by name and bounds", [](TEnvironment& e) {
         // Of the bounds, the changed one is written and the untouched top stays out.
         e.WindowState = wsMaximized;
         e.Left = 5;
       },
       "windowstate=\"wsMaximized\" left=\"5\"", "top="},
      {"a colour without a name", [](TEnvironment& e) { e.Graph.Values.TranslatedBoundsLowColor = 0x123456; },
       "translatedboundslowcolor=\"$00123456\"", "translatedboundshighcolor"},
      {"a visible snap grid", [](TEnvironment& e) { e.Graph.Values.Grid.Visible = true; },
       "<grid visible=\"1\"/>", "cx="},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironment environment;
    c.change(environment);
    const std::string text = ElementText(Xml(environment));
    EXPECT_NE(text.find(c.present), std::string::npos) << text;
    // An empty text must be skipped, because find succeeds at position 0 for it and the check
    // would fail.
    if (*c.absent) {
      EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    }
  }
}

// A fragment and the check of what it gives. It is loaded into a fresh environment, so a field the
// fragment does not mention shows how a missing value reads.
struct ReadCase {
  const char* name;
  const char* xml;
  std::function<void(const TEnvironment&)> check;
};

TEST(EnvironmentTest, WhatIsRead) {
  const ReadCase cases[] = {
      {"an option that is not 1 is cleared",
       "<environment><tree><options autoexpand=\"yes\" autosize=\"1\"/></tree></environment>",
       [](const TEnvironment& e) {
         // Once the options element is there, its attributes decide each bit: "yes" is not "1" and
         // clears autoexpand, although the attribute is present.
         EXPECT_FALSE(e.Tree.Has(etoAutoExpand));
         EXPECT_TRUE(e.Tree.Has(etoAutoSize));
       }},
      {"no options element gives the default set", "<environment><grid longtreshold=\"40\"/></environment>",
       [](const TEnvironment& e) {
         // A missing options element means the default set, an empty one means zero, as the next
         // case shows. The writer relies on this difference to keep a grid without options.
         EXPECT_EQ(e.Grid.Options, TEnvironmentGrid::kDefaultOptions);
         EXPECT_EQ(e.Grid.LongThreshold, 40);
       }},
      {"an empty options element clears every bit", "<environment><grid><options/></grid></environment>",
       [](const TEnvironment& e) { EXPECT_EQ(e.Grid.Options, 0u); }},
      {"window state by number", "<environment windowstate=\"2\"/>",
       [](const TEnvironment& e) { EXPECT_EQ(e.WindowState, wsMaximized); }},
      {"window state out of range", "<environment windowstate=\"7\"/>",
       [](const TEnvironment& e) { EXPECT_EQ(e.WindowState, wsNormal); }},
      {"a missing font element means the class's font",
       "<environment><grid><options/></grid></environment>",
       [](const TEnvironment& e) {
         // The grid element is present but holds no font, so the font falls back to Arial 10
         // rather than to an empty name.
         EXPECT_EQ(e.Grid.Font.Name, u"Arial");
         EXPECT_EQ(e.Grid.Font.Size, 10);
       }},
      {"an edit element without height reads 75", "<environment><edit focused=\"1\"/></environment>",
       [](const TEnvironment& e) { EXPECT_EQ(e.Edit.Height, 75); }},
      {"page mode by name, views by name",
       "<environment><page mode=\"pmNode\" visible=\"0\"><nodeview><options showcaption=\"1\"/></nodeview></page>"
       "</environment>",
       [](const TEnvironment& e) {
         EXPECT_EQ(e.Page.Mode, pmNode);
         EXPECT_FALSE(e.Page.Visible);
         // One attribute set to 1 gives exactly 2, so showcaption is the bit of value 2 and the
         // options not named are cleared.
         EXPECT_EQ(e.Page.NodeView.Options, 2u);
       }},
      {"colours by name and a step that is no number",
       "<environment><graph translatedboundslowcolor=\"clLime\"><grid cx=\"x\"/></graph></environment>",
       [](const TEnvironment& e) {
         EXPECT_EQ(e.Graph.Values.TranslatedBoundsLowColor, clLime);
         // A damaged value and a missing one read differently: cx="x" becomes 0, while the absent
         // vertical step keeps its default of 8.
         EXPECT_EQ(e.Graph.Values.Grid.HorzSpacing, 0);
         EXPECT_EQ(e.Graph.Values.Grid.VertSpacing, 8);
         EXPECT_EQ(e.Graph.Values.Options, TEnvironmentGraph::kDefaultOptions);
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironment environment;
    environment.LoadFromString(c.xml);
    c.check(environment);
  }
}

// Mixes plain attributes, option sets, a font and nested elements, so that one save and load
// passes through many parts of the format at once.
TEST(EnvironmentTest, ChangedSettingsRoundTrip) {
  TEnvironment environment;
  environment.Restore = false;
  environment.WindowState = wsMinimized;
  environment.Left = 10;
  environment.Top = 20;
  environment.Width = 640;
  environment.Height = 480;
  environment.ToolBar = false;
  environment.Tree.Width = 33;
  environment.Tree.Set(etoHideSelection, true);
  environment.Edit.Height = 60;
  // Zero has to come back as zero. If the empty options element were left out on saving, the
  // default set would be read instead.
  environment.Grid.Options = 0;
  environment.Grid.Font.Name = u"Tahoma";
  environment.Page.Height = 35;
  environment.Page.StatusView.Options = 0;
  environment.Graph.Values.Options = 1;
  environment.Graph.Values.Grid.HorzSpacing = 4;
  const std::string xml = Xml(environment);
  TEnvironment back;
  back.LoadFromString(xml);
  EXPECT_TRUE(back.IsEqual(environment)) << xml;
  // Saving the copy again must give the same text, which also catches a difference that IsEqual
  // does not compare.
  EXPECT_EQ(Xml(back), xml);
}

TEST(EnvironmentTest, OffScreen) {
  struct Case {
    int left, top, width, height;
    bool off;
  };
  // A window counts as off screen as soon as one edge crosses the screen's: 900 + 125 = 1025 is
  // past 1024, and 700 + 69 = 769 is past 768. Touching the edge is allowed, as 924 + 100 = 1024
  // and 668 + 100 = 768 show.
  const Case cases[] = {
      {0, 0, 1024, 768, false},  {-1, 0, 100, 100, true}, {0, -1, 100, 100, true},
      {900, 0, 125, 100, true},  {0, 700, 100, 69, true},  // fits the width, not the height
      {924, 668, 100, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    TEnvironment environment;
    environment.Left = c.left;
    environment.Top = c.top;
    environment.Width = c.width;
    environment.Height = c.height;
    EXPECT_EQ(environment.IsOffScreen(1024, 768), c.off);
  }
}

TEST(EnvironmentTest, EveryOptionHasItsLabel) {
  // An option added to one of these tables without a label fails here. The message gives its index
  // but not its table.
  for (const TViewOptionTable* table : {&TreeOptionTable, &GridOptionTable, &TaskViewOptionTable,
                                        &ValidateViewOptionTable, &StatusViewOptionTable, &NodeViewOptionTable,
                                        &GraphOptionTable})
    for (int i = 0; i < table->Count; ++i) EXPECT_FALSE(ViewOptionLabel(*table, i).empty()) << i;
  EXPECT_EQ(ViewOptionLabel(GraphOptionTable, 8), u"Show unnamed component hint");
  EXPECT_EQ(ViewOptionLabel(GridOptionTable, 1), u"Auto keyborad");
}

}  // namespace
}  // namespace gs
